// The shapes the projection gives members, read from their ABI signatures, checked at
// compile time for each rule (and each exception to a rule) of the reading.
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "tests/projection/projection_test.h"

namespace tessalind::testing {
namespace {

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;
using projection::arity;
using projection::param_t;
using projection::result_t;

// A property: its getter's result and its setter's argument.
static_assert(std::same_as<result_t<&WinRT::__IMatrixPublicNonVirtuals::get_M11>, float>);
static_assert(std::same_as<param_t<&WinRT::__IGraphics2DPublicNonVirtuals::put_Transform, 0>, const Matrix&>);
static_assert(std::same_as<result_t<&WinRT::__IGraphics2DPublicNonVirtuals::get_Transform>, Matrix>);
// Strings in and out; the one-byte boolean in and out.
static_assert(std::same_as<param_t<&WinRT::__ITextFormatPublicNonVirtuals::put_FontFamilyName, 0>,
                           const string_param&>);
static_assert(
    std::same_as<result_t<&WinRT::__ITextFormatPublicNonVirtuals::get_FontFamilyName>, std::u16string>);
static_assert(std::same_as<param_t<&WinRT::__IGlyphRunPublicNonVirtuals::put_IsSideways, 0>, bool>);
static_assert(std::same_as<result_t<&WinRT::__IFontFacePublicNonVirtuals::IsSymbolFont>, bool>);
// Arrays in and out.
static_assert(std::same_as<param_t<&WinRT::__IGlyphRunPublicNonVirtuals::put_GlyphIndices, 0>,
                           std::span<const std::int16_t>>);
static_assert(
    std::same_as<result_t<&WinRT::__IGlyphRunPublicNonVirtuals::get_GlyphOffsets>, std::vector<GlyphOffset>>);
static_assert(arity<&WinRT::__IFontFacePublicNonVirtuals::GetGlyphIndices> == 1);
static_assert(
    std::same_as<result_t<&WinRT::__IFontFacePublicNonVirtuals::GetGlyphIndices>, std::vector<std::int16_t>>);
// An array in the middle, with the argument after it.
static_assert(
    std::same_as<param_t<&WinRT::__IGeometrySinkPublicNonVirtuals::AddLines, 0>, std::span<const Point>>);
static_assert(std::same_as<param_t<&WinRT::__IGeometrySinkPublicNonVirtuals::AddLines, 1>, std::int32_t>);
// Bytes are an array of bytes, not of booleans.
static_assert(std::same_as<param_t<&WinRT::__IBitmapFrameEncodePublicNonVirtuals::WritePixels, 3>,
                           std::span<const std::uint8_t>>);
// An array of objects, then an object result.
static_assert(std::same_as<param_t<&WinRT::__IGraphics2DPublicNonVirtuals::CreateGeometryGroup, 1>,
                           std::span<const PathGeometry>>);
static_assert(
    std::same_as<result_t<&WinRT::__IGraphics2DPublicNonVirtuals::CreateGeometryGroup>, GeometryGroup>);
// An index and an object result are no array; nor are a length and a string result.
static_assert(std::same_as<param_t<&WinRT::__IBitmapDecoderPublicNonVirtuals::GetFrame, 0>, std::uint32_t>);
static_assert(std::same_as<result_t<&WinRT::__IBitmapDecoderPublicNonVirtuals::GetFrame>, BitmapFrameDecode>);
static_assert(arity<&WinRT::__ILocalizedStringsPublicNonVirtuals::GetLocaleName> == 2);
static_assert(
    std::same_as<result_t<&WinRT::__ILocalizedStringsPublicNonVirtuals::GetLocaleName>, std::u16string>);
// Several results come as a tuple, in order.
static_assert(std::same_as<result_t<&WinRT::__IFontCollectionPublicNonVirtuals::FindFamilyName>,
                           std::tuple<std::uint32_t, bool>>);
static_assert(std::same_as<result_t<&WinRT::__IBitmapLockPublicNonVirtuals::GetDataPointer>,
                           std::tuple<std::int32_t, PixelDataAddress>>);
// Any object, a stream, a float vector and a boxed colour.
static_assert(
    std::same_as<param_t<&WinRT::__ILayerParametersPublicNonVirtuals::put_GeometricMask, 0>, const Object&>);
static_assert(
    std::same_as<param_t<&WinRT::__IGraphics2DPublicNonVirtuals::SaveAsPng, 0>, const RandomAccessStream&>);
static_assert(
    std::same_as<param_t<&WinRT::__IGraphics2DPublicNonVirtuals::DrawPolyline, 0>, std::span<const float>>);
static_assert(
    std::same_as<param_t<&WinRT::__IGraphics2DPublicNonVirtuals::DrawPolyline, 2>, std::optional<Color>>);
// A factory member's result is the class it constructs.
static_assert(std::same_as<result_t<&WinRT::__IGraphicBrushFactory::CreateInstance2>, GraphicBrush>);
static_assert(arity<&WinRT::__IGraphics2DPublicNonVirtuals::CreateStrokeStyle> == 9);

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
