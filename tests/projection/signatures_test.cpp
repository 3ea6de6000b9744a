// The shapes the projection gives members, written from their ABI signatures, checked at
// compile time for each rule (and each exception to a rule) of the writing.
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "tests/projection/projection_test.h"

namespace tessalind::testing {
namespace {

// True where Member names a member of exactly the type Signature: the conversion picks that
// overload, and does not compile when there is none.
template <typename Signature>
constexpr bool has(Signature) {
  return true;
}

// A property: its getter's result and its setter's argument.
static_assert(has<float (Matrix::*)() const>(&Matrix::M11));
static_assert(has<void (Graphics2D::*)(const Matrix&) const>(&Graphics2D::Transform));
static_assert(has<Matrix (Graphics2D::*)() const>(&Graphics2D::Transform));
// Strings in and out; the one-byte boolean in and out.
static_assert(has<void (TextFormat::*)(const string_param&) const>(&TextFormat::FontFamilyName));
static_assert(has<std::u16string (TextFormat::*)() const>(&TextFormat::FontFamilyName));
static_assert(has<void (GlyphRun::*)(bool) const>(&GlyphRun::IsSideways));
static_assert(has<bool (FontFace::*)() const>(&FontFace::IsSymbolFont));
// Arrays in and out.
static_assert(has<void (GlyphRun::*)(std::span<const std::int16_t>) const>(&GlyphRun::GlyphIndices));
static_assert(has<std::vector<GlyphOffset> (GlyphRun::*)() const>(&GlyphRun::GlyphOffsets));
static_assert(has<std::vector<std::int16_t> (FontFace::*)(std::span<const std::int32_t>) const>(
    &FontFace::GetGlyphIndices));
// An array in the middle, with the argument after it.
static_assert(
    has<void (GeometrySink::*)(std::span<const Point>, std::int32_t) const>(&GeometrySink::AddLines));
// Bytes are an array of bytes, not of booleans.
static_assert(
    has<void (BitmapFrameEncode::*)(std::uint32_t, std::uint32_t, std::uint32_t,
                                    std::span<const std::uint8_t>) const>(&BitmapFrameEncode::WritePixels));
// An array of objects, then an object result.
static_assert(has<GeometryGroup (Graphics2D::*)(std::int32_t, std::span<const PathGeometry>) const>(
    &Graphics2D::CreateGeometryGroup));
// An index and an object result are no array; nor are a length and a string result.
static_assert(has<BitmapFrameDecode (BitmapDecoder::*)(std::uint32_t) const>(&BitmapDecoder::GetFrame));
static_assert(has<std::u16string (LocalizedStrings::*)(std::uint32_t, std::uint32_t) const>(
    &LocalizedStrings::GetLocaleName));
// Several results come as a tuple, in order.
static_assert(has<std::tuple<std::uint32_t, bool> (FontCollection::*)(const string_param&) const>(
    &FontCollection::FindFamilyName));
static_assert(
    has<std::tuple<std::int32_t, PixelDataAddress> (BitmapLock::*)() const>(&BitmapLock::GetDataPointer));
// Any object, a stream, a float vector and a boxed colour.
static_assert(has<void (LayerParameters::*)(const Object&) const>(&LayerParameters::GeometricMask));
static_assert(has<void (Graphics2D::*)(const RandomAccessStream&) const>(&Graphics2D::SaveAsPng));
static_assert(has<void (Graphics2D::*)(std::span<const float>, std::span<const float>, std::optional<Color>,
                                       float) const>(&Graphics2D::DrawPolyline));
// Statics are static.
static_assert(has<Guid (*)()>(&PixelFormat::Format32bppPBGRA));
static_assert(has<std::int32_t (*)(Guid, std::int32_t)>(&PixelFormat::GetStride));

// Each member that takes enumerations takes them scoped, all at once, beside the ints.
static_assert(has<StrokeStyle (Graphics2D::*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                              std::int32_t, std::int32_t, float, float,
                                              std::span<const float>) const>(&Graphics2D::CreateStrokeStyle));
static_assert(has<StrokeStyle (Graphics2D::*)(CapStyle, CapStyle, CapStyle, LineJoin, DashStyle,
                                              StrokeTransformType, float, float, std::span<const float>)
                      const>(&Graphics2D::CreateStrokeStyle));
static_assert(has<void (TextFormat::*)(FontWeight) const>(&TextFormat::FontWeight));
static_assert(has<void (TextFormat::*)(std::int32_t) const>(&TextFormat::FontWeight));
static_assert(has<std::int32_t (TextFormat::*)() const>(&TextFormat::FontWeight));
static_assert(
    has<Font (FontFamily::*)(FontWeight, FontStretch, FontStyle) const>(&FontFamily::GetFirstMatchingFont));
static_assert(
    has<void (GeometrySink::*)(Point, Size, float, SweepDirection, ArcSize) const>(&GeometrySink::AddArc));
static_assert(has<void (FormatConverter::*)(const Object&, Guid, BitmapDitherType, const Palette&, double,
                                            BitmapPaletteType) const>(&FormatConverter::Initialize));
static_assert(has<BitmapLock (WicBitmap::*)(Rect, BitmapLockFlags) const>(&WicBitmap::Lock));
static_assert(std::is_constructible_v<TextFormat, const char*, float, FontStyle, FontWeight> &&
              std::is_constructible_v<TextFormat, const char*, float, int, int>);
// A scoped enumeration is no int: only the overload that names it takes it.
static_assert(!std::is_convertible_v<FillMode, std::int32_t> &&
              !std::is_convertible_v<std::int32_t, FillMode>);
static_assert((PathSegment::ForceUnstroked | PathSegment::ForceRoundLineJoin) == static_cast<PathSegment>(3));

// Classes are value types of one pointer; only activatable ones construct from nothing.
static_assert(sizeof(Graphics2D) == sizeof(void*));
static_assert(std::is_nothrow_move_constructible_v<Matrix> && std::is_copy_constructible_v<Matrix>);
static_assert(std::is_default_constructible_v<GraphicBrush> && !std::is_default_constructible_v<Matrix>);
static_assert(std::is_constructible_v<TextLayout1, const TextLayout&> &&
              !std::is_convertible_v<const TextLayout&, TextLayout1>);
// Close() exactly on closable classes.
template <typename T>
concept closable = requires(const T& object) {
  object.Close();
};
static_assert(closable<GraphicBrush> && closable<Graphics2D> && !closable<Matrix> && !closable<TextFormat>);

}  // namespace
}  // namespace tessalind::testing
