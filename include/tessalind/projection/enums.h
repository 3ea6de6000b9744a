// The enumerations the members take, as scoped enumerations with the platform's numeric
// values. Every member that takes one also takes the plain int, so either spelling works:
//   sink.EndFigure(tessalind::FigureEnd::Closed);  // or sink.EndFigure(1)
#pragma once

#include <concepts>
#include <cstdint>

namespace tessalind {

/// The shape at the end of a line or dash (Graphics2D::CreateStrokeStyle).
enum class CapStyle : std::int32_t {
  Flat = 0,      ///< Ends exactly at the end point.
  Square = 1,    ///< Half a stroke width past the end point, square.
  Round = 2,     ///< A half circle around the end point.
  Triangle = 3,  ///< A triangle half a stroke width long.
};

/// How two segments of a stroke meet (Graphics2D::CreateStrokeStyle).
enum class LineJoin : std::int32_t {
  Miter = 0,         ///< Pointed, cut to a bevel past the miter limit.
  Bevel = 1,         ///< Cut straight across.
  Round = 2,         ///< Rounded.
  MiterOrBevel = 3,  ///< Pointed, or beveled whole past the miter limit.
};

/// The pattern of a stroke's dashes (Graphics2D::CreateStrokeStyle).
enum class DashStyle : std::int32_t {
  Solid = 0,
  Dash = 1,
  Dot = 2,
  DashDot = 3,
  DashDotDot = 4,
  Custom = 5,  ///< The dashes given to CreateStrokeStyle, in stroke widths.
};

/// How the transform applies to a stroke (Graphics2D::CreateStrokeStyle).
enum class StrokeTransformType : std::int32_t {
  Normal = 0,    ///< The transform scales the stroke's width.
  Fixed = 1,     ///< The stroke keeps its width whatever the transform.
  Hairline = 2,  ///< One pixel wide whatever the width and transform.
};

/// Whether a figure is filled (GeometrySink::BeginFigure).
enum class FigureBegin : std::int32_t { Filled = 0, Hollow = 1 };

/// Whether a figure closes back to its start point (GeometrySink::EndFigure).
enum class FigureEnd : std::int32_t { Open = 0, Closed = 1 };

/// Which areas of overlapping figures are inside (GeometrySink::SetFillMode,
/// Graphics2D::CreateGeometryGroup).
enum class FillMode : std::int32_t {
  Alternate = 0,  ///< Even-odd: a point crossed an odd number of times is inside.
  Winding = 1,    ///< Non-zero winding.
};

/// Flags for the segments that follow (GeometrySink::SetSegmentFlags); combine with |.
enum class PathSegment : std::int32_t { None = 0, ForceUnstroked = 1, ForceRoundLineJoin = 2 };

/// The direction an arc turns (GeometrySink::AddArc).
enum class SweepDirection : std::int32_t { CounterClockwise = 0, Clockwise = 1 };

/// Which of the two possible arcs (GeometrySink::AddArc).
enum class ArcSize : std::int32_t { Small = 0, Large = 1 };

/// How two geometries combine (PathGeometry::CombineWithGeometry).
enum class CombineMode : std::int32_t { Union = 0, Intersect = 1, Xor = 2, Exclude = 3 };

/// Edge antialiasing of a clip or a layer's mask (Graphics2D::PushAxisAlignedClip,
/// LayerParameters::MaskAntialiasMode).
enum class AntialiasMode : std::int32_t { PerPrimitive = 0, Aliased = 1 };

/// Options of a pushed layer (LayerParameters::LayerOptions).
enum class LayerOptions : std::int32_t { None = 0, InitializeFromBackground = 1, IgnoreAlpha = 2 };

/// How a drawn bitmap is sampled (Graphics2D::DrawBitmap).
enum class BitmapInterpolationMode : std::int32_t { NearestNeighbor = 0, Linear = 1 };

/// How glyphs are measured (Graphics2D::DrawGlyphRun).
enum class MeasuringMode : std::int32_t { Natural = 0, GdiClassic = 1, GdiNatural = 2 };

/// A font's weight, 1 to 999 (TextFormat, FontFamily::GetFirstMatchingFont).
enum class FontWeight : std::int32_t {
  Thin = 100,
  ExtraLight = 200,
  Light = 300,
  SemiLight = 350,
  Normal = 400,
  Medium = 500,
  SemiBold = 600,
  Bold = 700,
  ExtraBold = 800,
  Black = 900,
  ExtraBlack = 950,
};

/// A font's width (FontFamily::GetFirstMatchingFont).
enum class FontStretch : std::int32_t {
  Undefined = 0,
  UltraCondensed = 1,
  ExtraCondensed = 2,
  Condensed = 3,
  SemiCondensed = 4,
  Normal = 5,
  SemiExpanded = 6,
  Expanded = 7,
  ExtraExpanded = 8,
  UltraExpanded = 9,
};

/// A font's slant (TextFormat, FontFamily::GetFirstMatchingFont).
enum class FontStyle : std::int32_t { Normal = 0, Oblique = 1, Italic = 2 };

/// What a font face simulates (Graphics::CreateFontFace); combine with |.
enum class FontSimulations : std::int32_t { None = 0, Bold = 1, Oblique = 2 };

/// The kind of font file a face is read from (Graphics::CreateFontFace).
enum class FontFaceType : std::int32_t {
  Cff = 0,
  TrueType = 1,
  TrueTypeCollection = 2,
  Type1 = 3,
  Vector = 4,
  Bitmap = 5,
  Unknown = 6,
  RawCff = 7,
};

/// The dithering of a conversion (FormatConverter::Initialize).
enum class BitmapDitherType : std::int32_t {
  None = 0,
  Solid = 0,
  Ordered4x4 = 1,
  Ordered8x8 = 2,
  Ordered16x16 = 3,
  Spiral4x4 = 4,
  Spiral8x8 = 5,
  DualSpiral4x4 = 6,
  DualSpiral8x8 = 7,
  ErrorDiffusion = 8,
};

/// The palette of a conversion to an indexed format (FormatConverter::Initialize).
enum class BitmapPaletteType : std::int32_t {
  Custom = 0,     ///< The palette passed to Initialize.
  MedianCut = 1,  ///< Chosen from the image's colours.
  FixedBW = 2,
  FixedHalftone8 = 3,
  FixedHalftone27 = 4,
  FixedHalftone64 = 5,
  FixedHalftone125 = 6,
  FixedHalftone216 = 7,
  FixedWebPalette = 7,
  FixedHalftone252 = 8,
  FixedHalftone256 = 9,
  FixedGray4 = 10,
  FixedGray16 = 11,
  FixedGray256 = 12,
};

/// Whether a new bitmap copies its source's pixels (ImageFactory::CreateBitmapFromSource,
/// ImageFactory::CreateBitmap).
enum class BitmapCreateCacheOption : std::int32_t { NoCache = 0, CacheOnDemand = 1, CacheOnLoad = 2 };

/// When a decoder reads the image's metadata (ImageFactory::CreateDecoderFromStream).
enum class DecodeOptions : std::int32_t { MetadataCacheOnDemand = 0, MetadataCacheOnLoad = 1 };

/// What a lock allows (WicBitmap::Lock); combine with |.
enum class BitmapLockFlags : std::int32_t { Read = 1, Write = 2 };

/// The enumerations of flags, which combine with |.
template <typename E>
concept flag_enumeration =
    std::same_as<E, PathSegment> || std::same_as<E, FontSimulations> || std::same_as<E, BitmapLockFlags>;

/// Both flags: `BitmapLockFlags::Read | BitmapLockFlags::Write`.
template <flag_enumeration E>
constexpr E operator|(E a, E b) noexcept {
  return static_cast<E>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

}  // namespace tessalind
