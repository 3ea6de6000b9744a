// The 36 runtime classes of the C++ projection, each member one call through its
// interface. Written by scripts/projection/generate.py from the interfaces and the
// description beside it: edit those and run the script, not this file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/projection/enums.h"
#include "tessalind/projection/factory_cache.h"
#include "tessalind/projection/marshal.h"
#include "tessalind/projection/object.h"
#include "tessalind/projection/streams.h"
#include "tessalind/projection/strings.h"
#include "tessalind/projection/values.h"

namespace tessalind {

class Graphics;
class Layer;
class Bitmap;
class LocalizedStrings;
class Font;
class FontList;
class FontFamily;
class FontCollection;
class GlyphRun;
class FontFace;
class FontFile;
class StrokeStyle;
class Matrix;
class GraphicBrush;
class LayerParameters;
class GeometrySink;
class PathGeometry;
class GeometryGroup;
class DrawingStateBlock;
class Geometry;
class TextFormat;
class TextLayout;
class TextLayout1;
class PixelFormat;
class ImageStream;
class Palette;
class BitmapLock;
class WicBitmap;
class BitmapFrameDecode;
class BitmapDecoder;
class FormatConverter;
class BitmapFrameEncode;
class PngBitmapEncoder;
class JpegBitmapEncoder;
class ImageFactory;
class Graphics2D;

/// The entry point to fonts: the installed fonts, and font faces read from font files. Close() releases what
/// it holds at once; members called after it throw RO_E_CLOSED.
class Graphics : public projection::closable_class_base<
                     Graphics, ::ABI::Quorvantel::Tessalind::WinRT::__IGraphicsPublicNonVirtuals> {
 public:
  /// A null object.
  Graphics(std::nullptr_t) noexcept {}
  /// A font entry point.
  Graphics();
  /// The installed fonts, as fontconfig lists them, in a new collection object each call; checkForUpdates
  /// asks for fonts installed since the last look.
  FontCollection GetSystemFontCollection(bool checkForUpdates) const;
  /// A face of the font file at filePath: fontFaceType is the file's kind, faceIndex the face in a collection
  /// (0 otherwise), fontFaceSimulationFlags what to simulate. A missing file throws DWRITE_E_FILENOTFOUND.
  FontFace CreateFontFace(std::int32_t fontFaceType, const string_param& filePath, std::uint32_t faceIndex,
                          std::int32_t fontFaceSimulationFlags) const;
  /// The same, with the scoped enumerations.
  FontFace CreateFontFace(FontFaceType fontFaceType, const string_param& filePath, std::uint32_t faceIndex,
                          FontSimulations fontFaceSimulationFlags) const;
};

/// The Layer class id: no object of it exists; layers are pushed with Graphics2D::PushLayer.
class Layer
    : public projection::class_base<Layer, ::ABI::Quorvantel::Tessalind::WinRT::__ILayerPublicNonVirtuals> {
 public:
  /// A null object.
  Layer(std::nullptr_t) noexcept {}
};

/// A device bitmap made by Graphics2D::CreateBitmapFromWicBitmap, drawn with Graphics2D::DrawBitmap.
class Bitmap
    : public projection::class_base<Bitmap, ::ABI::Quorvantel::Tessalind::WinRT::__IBitmapPublicNonVirtuals> {
 public:
  /// A null object.
  Bitmap(std::nullptr_t) noexcept {}
  /// The bitmap's size in DIPs.
  Size GetSize() const;
};

/// A name in several locales, such as a family's or a face's names.
class LocalizedStrings
    : public projection::class_base<
          LocalizedStrings, ::ABI::Quorvantel::Tessalind::WinRT::__ILocalizedStringsPublicNonVirtuals> {
 public:
  /// A null object.
  LocalizedStrings(std::nullptr_t) noexcept {}
  /// The index of localeName (such as "en-us") and whether it is there; a missing locale gives (UINT32_MAX,
  /// false).
  std::tuple<std::uint32_t, bool> FindLocaleName(const string_param& localeName) const;
  /// The locale name at index; length is its length in UTF-16 code units, without the terminating zero.
  std::u16string GetLocaleName(std::uint32_t index, std::uint32_t length) const;
  /// The string at index.
  std::u16string GetString(std::uint32_t index) const;
  /// The number of locales.
  std::uint32_t GetCount() const;
};

/// One font of a family.
class Font
    : public projection::class_base<Font, ::ABI::Quorvantel::Tessalind::WinRT::__IFontPublicNonVirtuals> {
 public:
  /// A null object.
  Font(std::nullptr_t) noexcept {}
  /// The face's names (such as "Regular" or "Bold Italic") by locale.
  LocalizedStrings GetFaceNames() const;
  /// The font's metrics, in font design units.
  FontMetrics GetMetrics() const;
  /// The FontSimulations the font has, as an int.
  std::int32_t GetSimulations() const;
  /// The font's FontStretch, as an int.
  std::int32_t GetStretch() const;
  /// The font's FontWeight, as an int (400 normal, 700 bold).
  std::int32_t GetWeight() const;
  /// The font's FontStyle, as an int.
  std::int32_t GetStyle() const;
};

/// The fonts a family matched (FontFamily::GetMatchingFonts): a handle with no members.
class FontList
    : public projection::class_base<FontList,
                                    ::ABI::Quorvantel::Tessalind::WinRT::__IFontListPublicNonVirtuals> {
 public:
  /// A null object.
  FontList(std::nullptr_t) noexcept {}
};

/// The fonts of one family.
class FontFamily
    : public projection::class_base<FontFamily,
                                    ::ABI::Quorvantel::Tessalind::WinRT::__IFontFamilyPublicNonVirtuals> {
 public:
  /// A null object.
  FontFamily(std::nullptr_t) noexcept {}
  /// The number of fonts in the family.
  std::uint32_t GetFontCount() const;
  /// The family's names by locale.
  LocalizedStrings GetFamilyNames() const;
  /// The font at index (0 to GetFontCount() - 1).
  Font GetFont(std::uint32_t index) const;
  /// The family's font closest to weight, stretch and style (in that order).
  Font GetFirstMatchingFont(std::int32_t weight, std::int32_t stretch, std::int32_t style) const;
  /// The same, with the scoped enumerations.
  Font GetFirstMatchingFont(FontWeight weight, FontStretch stretch, FontStyle style) const;
  /// The family's fonts that match weight, stretch and style, best first.
  FontList GetMatchingFonts(std::int32_t weight, std::int32_t stretch, std::int32_t style) const;
  /// The same, with the scoped enumerations.
  FontList GetMatchingFonts(FontWeight weight, FontStretch stretch, FontStyle style) const;
};

/// A set of font families, such as the installed fonts.
class FontCollection
    : public projection::class_base<FontCollection,
                                    ::ABI::Quorvantel::Tessalind::WinRT::__IFontCollectionPublicNonVirtuals> {
 public:
  /// A null object.
  FontCollection(std::nullptr_t) noexcept {}
  /// The number of families.
  std::uint32_t GetFontFamilyCount() const;
  /// The index of the family named familyName and whether it is there; a missing family gives (UINT32_MAX,
  /// false).
  std::tuple<std::uint32_t, bool> FindFamilyName(const string_param& familyName) const;
  /// The family at index.
  FontFamily GetFontFamily(std::uint32_t index) const;
  /// The collection's font of fontFace.
  Font GetFontFromFontFace(const FontFace& fontFace) const;
};

/// A run of positioned glyphs of one face at one size, for Graphics2D::DrawGlyphRun. The glyph count is the
/// length of GlyphIndices; setting an array copies it.
class GlyphRun
    : public projection::class_base<GlyphRun,
                                    ::ABI::Quorvantel::Tessalind::WinRT::__IGlyphRunPublicNonVirtuals> {
 public:
  /// A null object.
  GlyphRun(std::nullptr_t) noexcept {}
  /// An empty run: no face, size 0, no glyphs.
  GlyphRun();
  /// The face the glyphs are of.
  ::tessalind::FontFace FontFace() const;
  void FontFace(const ::tessalind::FontFace& value) const;
  /// The size of the em, in DIPs.
  float FontEmSize() const;
  void FontEmSize(float value) const;
  /// The glyphs, as indices into the face (FontFace::GetGlyphIndices gives them).
  std::vector<std::int16_t> GlyphIndices() const;
  void GlyphIndices(std::span<const std::int16_t> value) const;
  /// Each glyph's advance in DIPs; empty means the face's own advances.
  std::vector<float> GlyphAdvances() const;
  void GlyphAdvances(std::span<const float> value) const;
  /// Each glyph's offset from its nominal position; empty means none.
  std::vector<GlyphOffset> GlyphOffsets() const;
  void GlyphOffsets(std::span<const GlyphOffset> value) const;
  /// Whether the glyphs are rotated a quarter turn, for vertical text.
  bool IsSideways() const;
  void IsSideways(bool value) const;
  /// The run's bidirectional level: even runs go left to right, odd right to left.
  std::uint32_t BidiLevel() const;
  void BidiLevel(std::uint32_t value) const;
};

/// One face of a font, read from a file (Graphics::CreateFontFace). Metrics are in font design units.
class FontFace
    : public projection::class_base<FontFace,
                                    ::ABI::Quorvantel::Tessalind::WinRT::__IFontFacePublicNonVirtuals> {
 public:
  /// A null object.
  FontFace(std::nullptr_t) noexcept {}
  /// The number of glyphs in the face.
  std::uint16_t GetGlyphCount() const;
  /// The face's metrics, in font design units.
  FontMetrics GetMetrics() const;
  /// Whether the face is a symbol font.
  bool IsSymbolFont() const;
  /// The FontSimulations the face was made with, as an int.
  std::int32_t GetSimulations() const;
  /// The metrics of each glyph of glyphIndices, in font design units; isSideways asks for the vertical ones.
  std::vector<GlyphMetrics> GetDesignGlyphMetrics(std::span<const std::int16_t> glyphIndices,
                                                  bool isSideways) const;
  /// The glyph index of each code point of codePoints (0 for one the face lacks).
  std::vector<std::int16_t> GetGlyphIndices(std::span<const std::int32_t> codePoints) const;
  /// The metrics of each glyph of glyphIndices at emSize DIPs and pixelsPerDip, under transform (null for
  /// none), rounded to whole pixels as GDI would.
  std::vector<GlyphMetrics> GetGdiCompatibleGlyphMetrics(float emSize, float pixelsPerDip,
                                                         const Matrix& transform, bool useGdiNatural,
                                                         std::span<const std::int16_t> glyphIndices,
                                                         bool isSideways) const;
  /// The face's metrics at emSize DIPs and pixelsPerDip, under transform (null for none), rounded to whole
  /// pixels as GDI would.
  FontMetrics GetGdiCompatibleMetrics(float emSize, float pixelsPerDip, const Matrix& transform) const;
};

/// The FontFile class id: no member makes or takes one.
class FontFile
    : public projection::class_base<FontFile,
                                    ::ABI::Quorvantel::Tessalind::WinRT::__IFontFilePublicNonVirtuals> {
 public:
  /// A null object.
  FontFile(std::nullptr_t) noexcept {}
};

/// How a stroke is drawn (caps, join, dashes), made by Graphics2D::CreateStrokeStyle. No members.
class StrokeStyle
    : public projection::class_base<StrokeStyle,
                                    ::ABI::Quorvantel::Tessalind::WinRT::__IStrokeStylePublicNonVirtuals> {
 public:
  /// A null object.
  StrokeStyle(std::nullptr_t) noexcept {}
};

/// An immutable 2D affine transform in the row-vector convention: (x, y) maps to (x * M11 + y * M21 + Dx, x *
/// M12 + y * M22 + Dy). translation_matrix, scale_matrix and rotation_matrix make the common ones.
class Matrix
    : public projection::class_base<Matrix, ::ABI::Quorvantel::Tessalind::WinRT::__IMatrixPublicNonVirtuals> {
 public:
  /// A null object.
  Matrix(std::nullptr_t) noexcept {}
  /// The transform of the six values, in the order M11, M12, M21, M22, Dx, Dy.
  explicit Matrix(float m11, float m12, float m21, float m22, float dx, float dy);
  /// The x scale (and rotation) term.
  float M11() const;
  /// The shear of y by x (and rotation) term.
  float M12() const;
  /// The shear of x by y (and rotation) term.
  float M21() const;
  /// The y scale (and rotation) term.
  float M22() const;
  /// The horizontal translation, in DIPs.
  float Dx() const;
  /// The vertical translation, in DIPs.
  float Dy() const;
};

/// A solid colour, and an Opacity value that drawing does not apply as opacity: the colour's alpha is what
/// makes a brush transparent. DrawRectangleWithStyle reads Opacity as its stroke width. Close() releases what
/// it holds at once; members called after it throw RO_E_CLOSED.
class GraphicBrush
    : public projection::closable_class_base<
          GraphicBrush, ::ABI::Quorvantel::Tessalind::WinRT::__IGraphicBrushPublicNonVirtuals> {
 public:
  /// A null object.
  GraphicBrush(std::nullptr_t) noexcept {}
  /// Transparent black ({0, 0, 0, 0}), Opacity 1.0.
  GraphicBrush();
  /// The colour color ({A, R, G, B}; color_from_argb(0xAARRGGBB) makes one), Opacity 1.0.
  explicit GraphicBrush(::tessalind::Color color);
  /// The colour color ({A, R, G, B}) and the value opacity, stored as Opacity.
  explicit GraphicBrush(::tessalind::Color color, float opacity);
  /// The brush's colour, {A, R, G, B}.
  ::tessalind::Color Color() const;
  /// The stored Opacity value: not applied when drawing, read by Graphics2D::DrawRectangleWithStyle as the
  /// stroke width.
  float Opacity() const;
};

/// The description of a layer for Graphics2D::PushLayer: where it applies, its mask, its opacity.
class LayerParameters
    : public projection::class_base<
          LayerParameters, ::ABI::Quorvantel::Tessalind::WinRT::__ILayerParametersPublicNonVirtuals> {
 public:
  /// A null object.
  LayerParameters(std::nullptr_t) noexcept {}
  /// Every value zero or null: ContentBounds {0, 0, 0, 0} and Opacity 0, so that a layer shows nothing until
  /// both are set.
  LayerParameters();
  /// Where the layer applies; X, Y, Width and Height are read as left, top, right and bottom.
  Rect ContentBounds() const;
  void ContentBounds(Rect value) const;
  /// A PathGeometry or GeometryGroup outside which the layer shows nothing, or null for none.
  Object GeometricMask() const;
  void GeometricMask(const Object& value) const;
  /// The AntialiasMode of the mask's edges, as an int.
  std::int32_t MaskAntialiasMode() const;
  void MaskAntialiasMode(std::int32_t value) const;
  /// The same, with the scoped enumerations.
  void MaskAntialiasMode(AntialiasMode value) const;
  /// The transform of the mask; null means the identity.
  Matrix MaskTransform() const;
  void MaskTransform(const Matrix& value) const;
  /// The opacity of what is drawn in the layer, 0 to 1.
  float Opacity() const;
  void Opacity(float value) const;
  /// A brush whose alpha scales the layer's opacity, or null.
  GraphicBrush OpacityBrush() const;
  void OpacityBrush(const GraphicBrush& value) const;
  /// The layer's LayerOptions, as an int.
  std::int32_t LayerOptions() const;
  void LayerOptions(std::int32_t value) const;
  /// The same, with the scoped enumerations.
  void LayerOptions(::tessalind::LayerOptions value) const;
};

/// Receives the figures of a path opened with PathGeometry::Open: BeginFigure, segments, EndFigure, as many
/// figures as wanted, then Close.
class GeometrySink
    : public projection::class_base<GeometrySink,
                                    ::ABI::Quorvantel::Tessalind::WinRT::__IGeometrySinkPublicNonVirtuals> {
 public:
  /// A null object.
  GeometrySink(std::nullptr_t) noexcept {}
  /// A line from the current point to point.
  void AddLine(Point point) const;
  /// Lines through the first count points of points. A count past the array throws E_BOUNDS, a negative one
  /// E_INVALIDARG; the path then gains nothing.
  void AddLines(std::span<const Point> points, std::int32_t count) const;
  /// An elliptical arc from the current point to point, of radii size, its x axis turned by rotationAngle
  /// degrees, turning sweepDirection, the small or large one of the two by arcSize.
  void AddArc(Point point, Size size, float rotationAngle, std::int32_t sweepDirection,
              std::int32_t arcSize) const;
  /// The same, with the scoped enumerations.
  void AddArc(Point point, Size size, float rotationAngle, SweepDirection sweepDirection,
              ArcSize arcSize) const;
  /// A cubic Bezier segment from the current point.
  void AddBezier(BezierSegment bezier) const;
  /// The first count cubic Bezier segments of beziers; count is checked as AddLines checks it.
  void AddBeziers(std::span<const BezierSegment> beziers, std::int32_t count) const;
  /// A quadratic Bezier segment from the current point.
  void AddQuadraticBezier(QuadraticBezierSegment bezier) const;
  /// The first count quadratic Bezier segments of beziers; count is checked as AddLines checks it.
  void AddQuadraticBeziers(std::span<const QuadraticBezierSegment> beziers, std::int32_t count) const;
  /// Starts a figure at startPoint, filled or hollow.
  void BeginFigure(Point startPoint, std::int32_t figureBegin) const;
  /// The same, with the scoped enumerations.
  void BeginFigure(Point startPoint, FigureBegin figureBegin) const;
  /// Ends the figure, open or closed back to its start.
  void EndFigure(std::int32_t figureEnd) const;
  /// The same, with the scoped enumerations.
  void EndFigure(FigureEnd figureEnd) const;
  /// The fill mode of the path, set before the first figure.
  void SetFillMode(std::int32_t fillMode) const;
  /// The same, with the scoped enumerations.
  void SetFillMode(FillMode fillMode) const;
  /// The PathSegment flags of the segments that follow.
  void SetSegmentFlags(std::int32_t vertexFlags) const;
  /// The same, with the scoped enumerations.
  void SetSegmentFlags(PathSegment vertexFlags) const;
  /// Completes the path: after it the path can be drawn and the sink takes nothing more. An ordinary member,
  /// not IClosable.
  void Close() const;
};

/// A path of figures, written through the sink that Open returns. Graphics2D strokes it with
/// DrawPathGeometry; to fill one, fill a group of one (Graphics2D::CreateGeometryGroup, FillGeometryGroup).
/// Close() releases what it holds at once; members called after it throw RO_E_CLOSED.
class PathGeometry
    : public projection::closable_class_base<
          PathGeometry, ::ABI::Quorvantel::Tessalind::WinRT::__IPathGeometryPublicNonVirtuals> {
 public:
  /// A null object.
  PathGeometry(std::nullptr_t) noexcept {}
  /// A path with no renderer behind it: its Open throws E_ILLEGAL_METHOD_CALL. Make paths with
  /// Graphics2D::CreatePathGeometry.
  PathGeometry();
  /// Starts the path anew and returns the sink that takes its figures; throws E_ILLEGAL_METHOD_CALL on a path
  /// not made by Graphics2D::CreatePathGeometry.
  GeometrySink Open() const;
  /// Writes this path combined with inputGeometry by combineMode into geometrySink (the sink of another path,
  /// opened for it).
  void CombineWithGeometry(const PathGeometry& inputGeometry, std::int32_t combineMode,
                           const GeometrySink& geometrySink) const;
  /// The same, with the scoped enumerations.
  void CombineWithGeometry(const PathGeometry& inputGeometry, CombineMode combineMode,
                           const GeometrySink& geometrySink) const;
  /// The number of segments in the closed path.
  std::uint32_t GetSegmentCount() const;
  /// The number of figures in the closed path.
  std::uint32_t GetFigureCount() const;
};

/// A fixed group of geometries under one fill mode, made by Graphics2D::CreateGeometryGroup or
/// CreateGeometryGroupFromGroups. No members.
class GeometryGroup
    : public projection::class_base<GeometryGroup,
                                    ::ABI::Quorvantel::Tessalind::WinRT::__IGeometryGroupPublicNonVirtuals> {
 public:
  /// A null object.
  GeometryGroup(std::nullptr_t) noexcept {}
};

/// A drawing state (transform, antialiasing) saved by Graphics2D::SaveDrawingState and put back by
/// RestoreDrawingState. No members.
class DrawingStateBlock
    : public projection::class_base<
          DrawingStateBlock, ::ABI::Quorvantel::Tessalind::WinRT::__IDrawingStateBlockPublicNonVirtuals> {
 public:
  /// A null object.
  DrawingStateBlock(std::nullptr_t) noexcept {}
};

/// The Geometry class id: no object of it exists.
class Geometry
    : public projection::class_base<Geometry,
                                    ::ABI::Quorvantel::Tessalind::WinRT::__IGeometryPublicNonVirtuals> {
 public:
  /// A null object.
  Geometry(std::nullptr_t) noexcept {}
};

/// The font of text: family name, size, style and weight.
class TextFormat
    : public projection::class_base<TextFormat,
                                    ::ABI::Quorvantel::Tessalind::WinRT::__ITextFormatPublicNonVirtuals> {
 public:
  /// A null object.
  TextFormat(std::nullptr_t) noexcept {}
  /// "Courier" at 12.0 DIPs, normal style and weight.
  TextFormat();
  /// The family fontFamilyName at fontSize DIPs, of fontStyle and fontWeight: style before weight.
  explicit TextFormat(const string_param& fontFamilyName, float fontSize, std::int32_t fontStyle,
                      std::int32_t fontWeight);
  /// The same, with the scoped enumerations.
  explicit TextFormat(const string_param& fontFamilyName, float fontSize, ::tessalind::FontStyle fontStyle,
                      ::tessalind::FontWeight fontWeight);
  /// The family fontFamilyName at fontSize DIPs, normal style and weight.
  explicit TextFormat(const string_param& fontFamilyName, float fontSize);
  /// The family name, as fontconfig matches it.
  std::u16string FontFamilyName() const;
  void FontFamilyName(const string_param& value) const;
  /// The size of the em, in DIPs.
  float FontSize() const;
  void FontSize(float value) const;
  /// The FontStyle, as an int.
  std::int32_t FontStyle() const;
  void FontStyle(std::int32_t value) const;
  /// The same, with the scoped enumerations.
  void FontStyle(::tessalind::FontStyle value) const;
  /// The FontWeight, as an int (400 normal, 700 bold).
  std::int32_t FontWeight() const;
  void FontWeight(std::int32_t value) const;
  /// The same, with the scoped enumerations.
  void FontWeight(::tessalind::FontWeight value) const;
};

/// A text and its format, to measure (GetMetrics) or draw (Graphics2D::DrawTextLayout). It is always laid out
/// in a box 400 DIPs wide and 300 high: MaxWidth and MaxHeight are stored and returned, and change neither
/// measuring nor drawing.
class TextLayout
    : public projection::class_base<TextLayout,
                                    ::ABI::Quorvantel::Tessalind::WinRT::__ITextLayoutPublicNonVirtuals> {
 public:
  /// A null object.
  TextLayout(std::nullptr_t) noexcept {}
  /// An empty text in a new default TextFormat, MaxWidth and MaxHeight 0.
  TextLayout();
  /// The text text in format; maxWidth and maxHeight are stored only.
  explicit TextLayout(const string_param& text, const TextFormat& format, float maxWidth, float maxHeight);
  /// The text's metrics as laid out in the 400 x 300 box: the box of its lines (Left, Top, Width, Height)
  /// from the layout's origin, the box's own size and the line count.
  TextMetrics GetMetrics() const;
  /// The text's format; the layout keeps the object itself.
  TextFormat Format() const;
  void Format(const TextFormat& value) const;
  /// The text.
  std::u16string Text() const;
  void Text(const string_param& value) const;
  /// A stored width; the layout box stays 400 wide.
  float MaxWidth() const;
  void MaxWidth(float value) const;
  /// A stored height; the layout box stays 300 high.
  float MaxHeight() const;
  void MaxHeight(float value) const;
};

/// A TextLayout with character spacing over a range of its text, applied when drawn
/// (Graphics2D::DrawTextLayout1).
class TextLayout1
    : public projection::class_base<TextLayout1,
                                    ::ABI::Quorvantel::Tessalind::WinRT::__ITextLayout1PublicNonVirtuals> {
 public:
  /// A null object.
  TextLayout1(std::nullptr_t) noexcept {}
  /// A layout over the text and format of textLayout.
  explicit TextLayout1(const TextLayout& textLayout);
  /// Spacing before (leadingSpacing) and after (trailingSpacing) each character and its least advance
  /// (minimumAdvanceWidth), in DIPs, over length UTF-16 code units from startPosition.
  void SetCharacterSpacing(float leadingSpacing, float trailingSpacing, float minimumAdvanceWidth,
                           std::uint32_t startPosition, std::uint32_t length) const;
};

/// The pixel formats, as WIC GUIDs (PixelFormat::Format32bppPBGRA(), ...), and their bits per pixel and
/// strides.
class PixelFormat
    : public projection::class_base<PixelFormat,
                                    ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatPublicNonVirtuals> {
 public:
  /// A null object.
  PixelFormat(std::nullptr_t) noexcept {}
  /// An object with no state: the pixel formats are statics.
  PixelFormat();
  /// The "any format" identifier, which asks a member to choose.
  static Guid FormatDontCare();
  /// The identifier of the 1bppIndexed pixel format (a WIC GUID).
  static Guid Format1bppIndexed();
  /// The identifier of the 2bppIndexed pixel format (a WIC GUID).
  static Guid Format2bppIndexed();
  /// The identifier of the 4bppIndexed pixel format (a WIC GUID).
  static Guid Format4bppIndexed();
  /// The identifier of the 8bppIndexed pixel format (a WIC GUID).
  static Guid Format8bppIndexed();
  /// The identifier of the BlackWhite pixel format (a WIC GUID).
  static Guid FormatBlackWhite();
  /// The identifier of the 2bppGray pixel format (a WIC GUID).
  static Guid Format2bppGray();
  /// The identifier of the 4bppGray pixel format (a WIC GUID).
  static Guid Format4bppGray();
  /// The identifier of the 8bppGray pixel format (a WIC GUID).
  static Guid Format8bppGray();
  /// The identifier of the 8bppAlpha pixel format (a WIC GUID).
  static Guid Format8bppAlpha();
  /// The identifier of the 16bppBGR555 pixel format (a WIC GUID).
  static Guid Format16bppBGR555();
  /// The identifier of the 16bppBGR565 pixel format (a WIC GUID).
  static Guid Format16bppBGR565();
  /// The identifier of the 16bppBGRA5551 pixel format (a WIC GUID).
  static Guid Format16bppBGRA5551();
  /// The identifier of the 16bppGray pixel format (a WIC GUID).
  static Guid Format16bppGray();
  /// The identifier of the 24bppBGR pixel format (a WIC GUID).
  static Guid Format24bppBGR();
  /// The identifier of the 24bppRGB pixel format (a WIC GUID).
  static Guid Format24bppRGB();
  /// The identifier of the 32bppBGR pixel format (a WIC GUID).
  static Guid Format32bppBGR();
  /// The identifier of the 32bppBGRA pixel format (a WIC GUID).
  static Guid Format32bppBGRA();
  /// The identifier of the 32bppPBGRA pixel format (a WIC GUID).
  static Guid Format32bppPBGRA();
  /// The identifier of the 32bppGrayFloat pixel format (a WIC GUID).
  static Guid Format32bppGrayFloat();
  /// The identifier of the 32bppRGB pixel format (a WIC GUID).
  static Guid Format32bppRGB();
  /// The identifier of the 32bppRGBA pixel format (a WIC GUID).
  static Guid Format32bppRGBA();
  /// The identifier of the 32bppPRGBA pixel format (a WIC GUID).
  static Guid Format32bppPRGBA();
  /// The identifier of the 48bppRGB pixel format (a WIC GUID).
  static Guid Format48bppRGB();
  /// The identifier of the 48bppBGR pixel format (a WIC GUID).
  static Guid Format48bppBGR();
  /// The identifier of the 64bppRGB pixel format (a WIC GUID).
  static Guid Format64bppRGB();
  /// The identifier of the 64bppRGBA pixel format (a WIC GUID).
  static Guid Format64bppRGBA();
  /// The identifier of the 64bppBGRA pixel format (a WIC GUID).
  static Guid Format64bppBGRA();
  /// The identifier of the 64bppPRGBA pixel format (a WIC GUID).
  static Guid Format64bppPRGBA();
  /// The identifier of the 64bppPBGRA pixel format (a WIC GUID).
  static Guid Format64bppPBGRA();
  /// The identifier of the 16bppGrayFixedPoint pixel format (a WIC GUID).
  static Guid Format16bppGrayFixedPoint();
  /// The identifier of the 32bppBGR101010 pixel format (a WIC GUID).
  static Guid Format32bppBGR101010();
  /// The identifier of the 48bppRGBFixedPoint pixel format (a WIC GUID).
  static Guid Format48bppRGBFixedPoint();
  /// The identifier of the 48bppBGRFixedPoint pixel format (a WIC GUID).
  static Guid Format48bppBGRFixedPoint();
  /// The identifier of the 96bppRGBFixedPoint pixel format (a WIC GUID).
  static Guid Format96bppRGBFixedPoint();
  /// The identifier of the 96bppRGBFloat pixel format (a WIC GUID).
  static Guid Format96bppRGBFloat();
  /// The identifier of the 128bppRGBAFloat pixel format (a WIC GUID).
  static Guid Format128bppRGBAFloat();
  /// The identifier of the 128bppPRGBAFloat pixel format (a WIC GUID).
  static Guid Format128bppPRGBAFloat();
  /// The identifier of the 128bppRGBFloat pixel format (a WIC GUID).
  static Guid Format128bppRGBFloat();
  /// The identifier of the 32bppCMYK pixel format (a WIC GUID).
  static Guid Format32bppCMYK();
  /// The identifier of the 64bppRGBAFixedPoint pixel format (a WIC GUID).
  static Guid Format64bppRGBAFixedPoint();
  /// The identifier of the 64bppBGRAFixedPoint pixel format (a WIC GUID).
  static Guid Format64bppBGRAFixedPoint();
  /// The identifier of the 64bppRGBFixedPoint pixel format (a WIC GUID).
  static Guid Format64bppRGBFixedPoint();
  /// The identifier of the 128bppRGBAFixedPoint pixel format (a WIC GUID).
  static Guid Format128bppRGBAFixedPoint();
  /// The identifier of the 128bppRGBFixedPoint pixel format (a WIC GUID).
  static Guid Format128bppRGBFixedPoint();
  /// The identifier of the 64bppRGBAHalf pixel format (a WIC GUID).
  static Guid Format64bppRGBAHalf();
  /// The identifier of the 64bppPRGBAHalf pixel format (a WIC GUID).
  static Guid Format64bppPRGBAHalf();
  /// The identifier of the 64bppRGBHalf pixel format (a WIC GUID).
  static Guid Format64bppRGBHalf();
  /// The identifier of the 48bppRGBHalf pixel format (a WIC GUID).
  static Guid Format48bppRGBHalf();
  /// The identifier of the 32bppRGBE pixel format (a WIC GUID).
  static Guid Format32bppRGBE();
  /// The identifier of the 16bppGrayHalf pixel format (a WIC GUID).
  static Guid Format16bppGrayHalf();
  /// The identifier of the 32bppGrayFixedPoint pixel format (a WIC GUID).
  static Guid Format32bppGrayFixedPoint();
  /// The identifier of the 32bppRGBA1010102 pixel format (a WIC GUID).
  static Guid Format32bppRGBA1010102();
  /// The identifier of the 32bppRGBA1010102XR pixel format (a WIC GUID).
  static Guid Format32bppRGBA1010102XR();
  /// The identifier of the 64bppCMYK pixel format (a WIC GUID).
  static Guid Format64bppCMYK();
  /// The identifier of the 24bpp3Channels pixel format (a WIC GUID).
  static Guid Format24bpp3Channels();
  /// The identifier of the 32bpp4Channels pixel format (a WIC GUID).
  static Guid Format32bpp4Channels();
  /// The identifier of the 40bpp5Channels pixel format (a WIC GUID).
  static Guid Format40bpp5Channels();
  /// The identifier of the 48bpp6Channels pixel format (a WIC GUID).
  static Guid Format48bpp6Channels();
  /// The identifier of the 56bpp7Channels pixel format (a WIC GUID).
  static Guid Format56bpp7Channels();
  /// The identifier of the 64bpp8Channels pixel format (a WIC GUID).
  static Guid Format64bpp8Channels();
  /// The identifier of the 48bpp3Channels pixel format (a WIC GUID).
  static Guid Format48bpp3Channels();
  /// The identifier of the 64bpp4Channels pixel format (a WIC GUID).
  static Guid Format64bpp4Channels();
  /// The identifier of the 80bpp5Channels pixel format (a WIC GUID).
  static Guid Format80bpp5Channels();
  /// The identifier of the 96bpp6Channels pixel format (a WIC GUID).
  static Guid Format96bpp6Channels();
  /// The identifier of the 112bpp7Channels pixel format (a WIC GUID).
  static Guid Format112bpp7Channels();
  /// The identifier of the 128bpp8Channels pixel format (a WIC GUID).
  static Guid Format128bpp8Channels();
  /// The identifier of the 40bppCMYKAlpha pixel format (a WIC GUID).
  static Guid Format40bppCMYKAlpha();
  /// The identifier of the 80bppCMYKAlpha pixel format (a WIC GUID).
  static Guid Format80bppCMYKAlpha();
  /// The identifier of the 32bpp3ChannelsAlpha pixel format (a WIC GUID).
  static Guid Format32bpp3ChannelsAlpha();
  /// The identifier of the 40bpp4ChannelsAlpha pixel format (a WIC GUID).
  static Guid Format40bpp4ChannelsAlpha();
  /// The identifier of the 48bpp5ChannelsAlpha pixel format (a WIC GUID).
  static Guid Format48bpp5ChannelsAlpha();
  /// The identifier of the 56bpp6ChannelsAlpha pixel format (a WIC GUID).
  static Guid Format56bpp6ChannelsAlpha();
  /// The identifier of the 64bpp7ChannelsAlpha pixel format (a WIC GUID).
  static Guid Format64bpp7ChannelsAlpha();
  /// The identifier of the 72bpp8ChannelsAlpha pixel format (a WIC GUID).
  static Guid Format72bpp8ChannelsAlpha();
  /// The identifier of the 64bpp3ChannelsAlpha pixel format (a WIC GUID).
  static Guid Format64bpp3ChannelsAlpha();
  /// The identifier of the 80bpp4ChannelsAlpha pixel format (a WIC GUID).
  static Guid Format80bpp4ChannelsAlpha();
  /// The identifier of the 96bpp5ChannelsAlpha pixel format (a WIC GUID).
  static Guid Format96bpp5ChannelsAlpha();
  /// The identifier of the 112bpp6ChannelsAlpha pixel format (a WIC GUID).
  static Guid Format112bpp6ChannelsAlpha();
  /// The identifier of the 128bpp7ChannelsAlpha pixel format (a WIC GUID).
  static Guid Format128bpp7ChannelsAlpha();
  /// The identifier of the 144bpp8ChannelsAlpha pixel format (a WIC GUID).
  static Guid Format144bpp8ChannelsAlpha();
  /// The bits per pixel of pixelFormat; 32 for a GUID that is no listed format.
  static std::int32_t GetBitsPerPixel(Guid pixelFormat);
  /// The bytes of a row of width pixels of pixelFormat, rounded up to a multiple of 4, counting a whole byte
  /// per pixel below 8 bits per pixel.
  static std::int32_t GetStride(Guid pixelFormat, std::int32_t width);
};

/// An imaging stream over a caller's stream (ImageFactory::CreateStream), for encoders to write into. Close()
/// releases what it holds at once; members called after it throw RO_E_CLOSED.
class ImageStream : public projection::closable_class_base<
                        ImageStream, ::ABI::Quorvantel::Tessalind::WinRT::__IImageStreamPublicNonVirtuals> {
 public:
  /// A null object.
  ImageStream(std::nullptr_t) noexcept {}
  /// Flushes what the encoder wrote into the caller's stream: the last of the seven steps of an encode.
  void Commit() const;
};

/// A colour table, colours as 0xAARRGGBB. Close() releases what it holds at once; members called after it
/// throw RO_E_CLOSED.
class Palette : public projection::closable_class_base<
                    Palette, ::ABI::Quorvantel::Tessalind::WinRT::__IPalettePublicNonVirtuals> {
 public:
  /// A null object.
  Palette(std::nullptr_t) noexcept {}
  /// Sets the palette's colours, 0xAARRGGBB each.
  void InitializeCustom(std::span<const std::int32_t> colors) const;
  /// The palette's colours, 0xAARRGGBB each.
  std::vector<std::int32_t> GetColors() const;
};

/// A lock on a rectangle of a WicBitmap's pixels (WicBitmap::Lock). Close it to let other locks in. Close()
/// releases what it holds at once; members called after it throw RO_E_CLOSED.
class BitmapLock : public projection::closable_class_base<
                       BitmapLock, ::ABI::Quorvantel::Tessalind::WinRT::__IBitmapLockPublicNonVirtuals> {
 public:
  /// A null object.
  BitmapLock(std::nullptr_t) noexcept {}
  /// The locked rectangle's size in pixels.
  Size GetSize() const;
  /// The bytes from one locked row to the next.
  std::uint32_t GetStride() const;
  /// The size of the locked bytes (-1 when it does not fit in 31 bits) and their address, valid while the
  /// lock lives.
  std::tuple<std::int32_t, PixelDataAddress> GetDataPointer() const;
};

/// A bitmap in memory whose pixels can be locked; a source for conversion, encoding and drawing. Close()
/// releases what it holds at once; members called after it throw RO_E_CLOSED.
class WicBitmap : public projection::closable_class_base<
                      WicBitmap, ::ABI::Quorvantel::Tessalind::WinRT::__IWicBitmapPublicNonVirtuals> {
 public:
  /// A null object.
  WicBitmap(std::nullptr_t) noexcept {}
  /// The bitmap's size in pixels.
  Size GetSize() const;
  /// Locks the pixels of rect (x, y, width, height in pixels, truncated toward zero) for the flags' reading,
  /// writing or both. A rect outside the bitmap throws E_INVALIDARG; a second write lock while one lives
  /// throws WINCODEC_ERR_ALREADYLOCKED.
  BitmapLock Lock(Rect rect, std::int32_t flags) const;
  /// The same, with the scoped enumerations.
  BitmapLock Lock(Rect rect, BitmapLockFlags flags) const;
};

/// One decoded frame: a source for conversion, encoding and Graphics2D::CreateBitmapFromWicBitmap. No members
/// of its own. Close() releases what it holds at once; members called after it throw RO_E_CLOSED.
class BitmapFrameDecode
    : public projection::closable_class_base<
          BitmapFrameDecode, ::ABI::Quorvantel::Tessalind::WinRT::__IBitmapFrameDecodePublicNonVirtuals> {
 public:
  /// A null object.
  BitmapFrameDecode(std::nullptr_t) noexcept {}
};

/// A decoder of an image stream (ImageFactory::CreateDecoderFromStream). Close() releases what it holds at
/// once; members called after it throw RO_E_CLOSED.
class BitmapDecoder
    : public projection::closable_class_base<
          BitmapDecoder, ::ABI::Quorvantel::Tessalind::WinRT::__IBitmapDecoderPublicNonVirtuals> {
 public:
  /// A null object.
  BitmapDecoder(std::nullptr_t) noexcept {}
  /// The number of frames (more than one for an animated GIF or a multi-page TIFF).
  std::uint32_t GetFrameCount() const;
  /// The frame at index.
  BitmapFrameDecode GetFrame(std::uint32_t index) const;
};

/// Converts a source to another pixel format, itself a source. Close() releases what it holds at once;
/// members called after it throw RO_E_CLOSED.
class FormatConverter
    : public projection::closable_class_base<
          FormatConverter, ::ABI::Quorvantel::Tessalind::WinRT::__IFormatConverterPublicNonVirtuals> {
 public:
  /// A null object.
  FormatConverter(std::nullptr_t) noexcept {}
  /// Converts source (a frame, converter or WicBitmap) to dstFormat, dithering by dither; palette is the
  /// palette of an indexed target when paletteTranslate is Custom, else null; alphaThresholdPercent the alpha
  /// under which an indexed target's pixel is transparent. Throws for a conversion it cannot make.
  void Initialize(const Object& source, Guid dstFormat, std::int32_t dither, const Palette& palette,
                  double alphaThresholdPercent, std::int32_t paletteTranslate) const;
  /// The same, with the scoped enumerations.
  void Initialize(const Object& source, Guid dstFormat, BitmapDitherType dither, const Palette& palette,
                  double alphaThresholdPercent, BitmapPaletteType paletteTranslate) const;
};

/// One frame being encoded: Initialize, SetSize, SetPixelFormat, WritePixels, Commit. Close() releases what
/// it holds at once; members called after it throw RO_E_CLOSED.
class BitmapFrameEncode
    : public projection::closable_class_base<
          BitmapFrameEncode, ::ABI::Quorvantel::Tessalind::WinRT::__IBitmapFrameEncodePublicNonVirtuals> {
 public:
  /// A null object.
  BitmapFrameEncode(std::nullptr_t) noexcept {}
  /// Readies the frame with the container's default options: step three of an encode.
  void Initialize() const;
  /// Ends the frame once all its rows are written: step five of an encode.
  void Commit() const;
  /// The frame's size in pixels.
  void SetSize(std::uint32_t width, std::uint32_t height) const;
  /// The pixel format of the pixels to come; the encoder may keep the nearest one it writes.
  void SetPixelFormat(Guid pixelFormat) const;
  /// Writes lineCount rows of stride bytes each from pixels; bufferSize is the bytes to read and may not
  /// exceed pixels' size.
  void WritePixels(std::uint32_t lineCount, std::uint32_t stride, std::uint32_t bufferSize,
                   std::span<const std::uint8_t> pixels) const;
  /// Writes lineCount rows of stride bytes each from a live lock's address (BitmapLock::GetDataPointer),
  /// bufferSize bytes in all.
  void WritePixelsFromPointer(std::uint32_t lineCount, std::uint32_t stride, std::int64_t pixelsAddress,
                              std::uint32_t bufferSize) const;
  /// The palette last set (the same object), or null.
  Palette GetPalette() const;
  /// The palette of an indexed frame.
  void SetPalette(const Palette& palette) const;
};

/// An encoder of PNG images (ImageFactory::CreatePngEncoder). Close() releases what it holds at once; members
/// called after it throw RO_E_CLOSED.
class PngBitmapEncoder
    : public projection::closable_class_base<
          PngBitmapEncoder, ::ABI::Quorvantel::Tessalind::WinRT::__IPngBitmapEncoderPublicNonVirtuals> {
 public:
  /// A null object.
  PngBitmapEncoder(std::nullptr_t) noexcept {}
  /// Finishes the image after its frames' commits: step six of an encode.
  void Commit() const;
  /// Sets the ImageStream to write into: step one of an encode.
  void Initialize(const ImageStream& stream) const;
  /// The frame to encode: step two of an encode.
  BitmapFrameEncode CreateNewFrame() const;
};

/// An encoder of JPEG images (ImageFactory::CreateJpegEncoder): the PNG encoder's members, another container.
/// Close() releases what it holds at once; members called after it throw RO_E_CLOSED.
class JpegBitmapEncoder
    : public projection::closable_class_base<
          JpegBitmapEncoder, ::ABI::Quorvantel::Tessalind::WinRT::__IJpegBitmapEncoderPublicNonVirtuals> {
 public:
  /// A null object.
  JpegBitmapEncoder(std::nullptr_t) noexcept {}
  /// Finishes the image after its frame's commit: step six of an encode.
  void Commit() const;
  /// Sets the ImageStream to write into: step one of an encode.
  void Initialize(const ImageStream& stream) const;
  /// The frame to encode: step two of an encode.
  BitmapFrameEncode CreateNewFrame() const;
};

/// The entry point to imaging: decoders, converters, bitmaps, palettes, encoders and their streams. Close()
/// releases what it holds at once; members called after it throw RO_E_CLOSED.
class ImageFactory
    : public projection::closable_class_base<
          ImageFactory, ::ABI::Quorvantel::Tessalind::WinRT::__IImageFactoryPublicNonVirtuals> {
 public:
  /// A null object.
  ImageFactory(std::nullptr_t) noexcept {}
  /// An imaging factory.
  ImageFactory();
  /// A WicBitmap of source's pixels; option says when they are copied.
  WicBitmap CreateBitmapFromSource(const Object& source, std::int32_t option) const;
  /// The same, with the scoped enumerations.
  WicBitmap CreateBitmapFromSource(const Object& source, BitmapCreateCacheOption option) const;
  /// A new bitmap of width x height pixels of pixelFormat, all bytes zero.
  WicBitmap CreateBitmap(std::uint32_t width, std::uint32_t height, Guid pixelFormat,
                         std::int32_t option) const;
  /// The same, with the scoped enumerations.
  WicBitmap CreateBitmap(std::uint32_t width, std::uint32_t height, Guid pixelFormat,
                         BitmapCreateCacheOption option) const;
  /// An empty palette, to fill with Palette::InitializeCustom.
  Palette CreatePalette() const;
  /// A PNG encoder, to initialise on an ImageStream.
  PngBitmapEncoder CreatePngEncoder() const;
  /// A JPEG encoder, to initialise on an ImageStream.
  JpegBitmapEncoder CreateJpegEncoder() const;
  /// A converter, to initialise with FormatConverter::Initialize.
  FormatConverter CreateFormatConverter() const;
  /// An ImageStream over stream (a FileStream or InMemoryStream), for an encoder.
  ImageStream CreateStream(const RandomAccessStream& stream) const;
  /// A decoder of the image in stream, its kind (PNG, JPEG, GIF, BMP, TIFF, ICO) found from its bytes,
  /// whatever the file's name, read from the stream's position (Seek(0) a stream just written); options says
  /// when its metadata is read. Bytes of no known kind throw WINCODEC_ERR_COMPONENTNOTFOUND; a damaged or cut
  /// image throws when it is read.
  BitmapDecoder CreateDecoderFromStream(const RandomAccessStream& stream, std::int32_t options) const;
  /// The same, with the scoped enumerations.
  BitmapDecoder CreateDecoderFromStream(const RandomAccessStream& stream, DecodeOptions options) const;
};

/// The drawing context: one drawing area of a fixed pixel size, drawn in passes (BeginDraw ... EndDraw) on
/// its surface image source or, after CreateOffscreenTarget, off screen and saved with SaveAsPng. Drawing
/// members outside a pass throw E_ILLEGAL_METHOD_CALL; except in DrawPolyline, a null brush draws nothing.
/// Close() releases what it holds at once; members called after it throw RO_E_CLOSED.
class Graphics2D : public projection::closable_class_base<
                       Graphics2D, ::ABI::Quorvantel::Tessalind::WinRT::__IGraphics2DPublicNonVirtuals> {
 public:
  /// A null object.
  Graphics2D(std::nullptr_t) noexcept {}
  /// A drawing area of width x height pixels.
  explicit Graphics2D(std::int32_t width, std::int32_t height);
  /// Writes the off-screen target as a PNG image into stream (a FileStream or InMemoryStream), then returns
  /// drawing to the surface. It throws E_ILLEGAL_METHOD_CALL during a pass or before CreateOffscreenTarget
  /// and a pass.
  void SaveAsPng(const RandomAccessStream& stream) const;
  /// Sends the next passes into a bitmap of the drawing area's size, for SaveAsPng. Call it before BeginDraw.
  void CreateOffscreenTarget() const;
  /// The surface image source, for a XAML element to show.
  Object ImageSource() const;
  /// The last matrix set, or null. Setting one replaces the pass's transform until the next EndDraw.
  Matrix Transform() const;
  void Transform(const Matrix& value) const;
  /// The drawing area's width in pixels.
  float Width() const;
  /// The drawing area's height in pixels.
  float Height() const;
  /// The dots per inch of the target (96 makes a DIP one pixel).
  void SetDpi(float dpi) const;
  /// Pops the layer PushLayer pushed last; when the last push was no layer it throws
  /// D2DERR_POP_CALL_DID_NOT_MATCH_PUSH and pops nothing.
  void PopLayer() const;
  /// Lines through the points (xs[i], ys[i]) in color, strokeWidth wide; xs decides the count and ys must be
  /// as long. No color draws nothing.
  void DrawPolyline(std::span<const float> xs, std::span<const float> ys, std::optional<Color> color,
                    float strokeWidth) const;
  /// Draws text in format with brush, laid out in layoutRect, whose X, Y, Width and Height are read as left,
  /// top, right and bottom.
  void DrawTextRect(const string_param& text, const TextFormat& format, const GraphicBrush& brush,
                    Rect layoutRect) const;
  /// Draws text in format with brush, laid out in the box left, top, right, bottom.
  void DrawText(const string_param& text, const TextFormat& format, const GraphicBrush& brush, float left,
                float top, float right, float bottom) const;
  /// Draws layout with brush at (x, y); width and height are not used: the layout box is always 400 x 300.
  void DrawTextLayout(const TextLayout& layout, const GraphicBrush& brush, float x, float y, float width,
                      float height) const;
  /// Draws layout with brush at (rect.X, rect.Y), in the layout's 400 x 300 box.
  void DrawTextLayoutRect(const TextLayout& layout, const GraphicBrush& brush, Rect rect) const;
  /// Draws layout, with its character spacing, with brush at (rect.X, rect.Y).
  void DrawTextLayout1(const TextLayout1& layout, const GraphicBrush& brush, Rect rect) const;
  /// Pushes a layer described by parameters: what follows is drawn into it until PopLayer.
  void PushLayer(const LayerParameters& parameters) const;
  /// Strokes the rectangle x, y, width, height, 1 DIP wide, with brush.
  void DrawRectangle(const GraphicBrush& brush, float x, float y, float width, float height) const;
  /// Strokes rect (X, Y, Width, Height), 1 DIP wide, with brush.
  void DrawRectangleRect(const GraphicBrush& brush, Rect rect) const;
  /// Strokes the rectangle x, y, width, height with brush and strokeStyle; the stroke width is the brush's
  /// Opacity value.
  void DrawRectangleWithStyle(const GraphicBrush& brush, float x, float y, float width, float height,
                              const StrokeStyle& strokeStyle) const;
  /// Fills the rectangle x, y, width, height with brush.
  void FillRectangle(const GraphicBrush& brush, float x, float y, float width, float height) const;
  /// Fills rect (X, Y, Width, Height) with brush.
  void FillRectangleRect(const GraphicBrush& brush, Rect rect) const;
  /// Fills the ellipse centred at (centerX, centerY) with radii radiusX and radiusY.
  void FillEllipse(const GraphicBrush& brush, float centerX, float centerY, float radiusX,
                   float radiusY) const;
  /// Draws glyphRun with brush, its baseline starting at (baselineOriginX, baselineOriginY). A run without a
  /// face, or with fewer advances or offsets than glyphs, throws.
  void DrawGlyphRun(float baselineOriginX, float baselineOriginY, const GlyphRun& glyphRun,
                    const GraphicBrush& brush, std::int32_t measuringMode) const;
  /// The same, with the scoped enumerations.
  void DrawGlyphRun(float baselineOriginX, float baselineOriginY, const GlyphRun& glyphRun,
                    const GraphicBrush& brush, MeasuringMode measuringMode) const;
  /// Strokes geometry, 1 DIP wide, with brush.
  void DrawPathGeometry(const PathGeometry& geometry, const GraphicBrush& brush) const;
  /// Strokes geometry, strokeWidth wide, with brush.
  void DrawPathGeometryWithWidth(const PathGeometry& geometry, const GraphicBrush& brush,
                                 float strokeWidth) const;
  /// Strokes geometry, strokeWidth wide, with brush and strokeStyle.
  void DrawPathGeometryWithStyle(const PathGeometry& geometry, const GraphicBrush& brush, float strokeWidth,
                                 const StrokeStyle& strokeStyle) const;
  /// Strokes group's geometries, 1 DIP wide, with brush.
  void DrawGeometryGroup(const GeometryGroup& group, const GraphicBrush& brush) const;
  /// Strokes group's geometries, strokeWidth wide, with brush.
  void DrawGeometryGroupWithWidth(const GeometryGroup& group, const GraphicBrush& brush,
                                  float strokeWidth) const;
  /// Strokes group's geometries, strokeWidth wide, with brush and strokeStyle.
  void DrawGeometryGroupWithStyle(const GeometryGroup& group, const GraphicBrush& brush, float strokeWidth,
                                  const StrokeStyle& strokeStyle) const;
  /// Fills group by its fill mode with brush: the way to fill a path (a group of one).
  void FillGeometryGroup(const GeometryGroup& group, const GraphicBrush& brush) const;
  /// A group of the closed paths geometries under fillMode.
  GeometryGroup CreateGeometryGroup(std::int32_t fillMode, std::span<const PathGeometry> geometries) const;
  /// The same, with the scoped enumerations.
  GeometryGroup CreateGeometryGroup(FillMode fillMode, std::span<const PathGeometry> geometries) const;
  /// A group of the groups under fillMode.
  GeometryGroup CreateGeometryGroupFromGroups(std::int32_t fillMode,
                                              std::span<const GeometryGroup> groups) const;
  /// The same, with the scoped enumerations.
  GeometryGroup CreateGeometryGroupFromGroups(FillMode fillMode, std::span<const GeometryGroup> groups) const;
  /// The current drawing state (transform, antialiasing), for RestoreDrawingState.
  DrawingStateBlock SaveDrawingState() const;
  /// A stroke style: the caps at the start, end and of each dash, the join, the dash style and how the
  /// transform applies, then the miter limit (in stroke widths), the dashes' offset and, for
  /// DashStyle::Custom, the dash and gap lengths (in stroke widths).
  StrokeStyle CreateStrokeStyle(std::int32_t startCap, std::int32_t endCap, std::int32_t dashCap,
                                std::int32_t lineJoin, std::int32_t dashStyle, std::int32_t transformType,
                                float miterLimit, float dashOffset, std::span<const float> dashes) const;
  /// The same, with the scoped enumerations.
  StrokeStyle CreateStrokeStyle(CapStyle startCap, CapStyle endCap, CapStyle dashCap, LineJoin lineJoin,
                                DashStyle dashStyle, StrokeTransformType transformType, float miterLimit,
                                float dashOffset, std::span<const float> dashes) const;
  /// The product of first and second: first applied first, then second.
  Matrix Multiply(const Matrix& first, const Matrix& second) const;
  /// An empty path, to open and write.
  PathGeometry CreatePathGeometry() const;
  /// A device bitmap of source (a BitmapFrameDecode, FormatConverter or WicBitmap), for DrawBitmap.
  Bitmap CreateBitmapFromWicBitmap(const Object& source) const;
  /// Draws bitmap into destinationRect, whose X, Y, Width and Height are read as left, top, right and bottom,
  /// at opacity (0 to 1), sampled by interpolationMode.
  void DrawBitmap(const Bitmap& bitmap, Rect destinationRect, float opacity,
                  std::int32_t interpolationMode) const;
  /// The same, with the scoped enumerations.
  void DrawBitmap(const Bitmap& bitmap, Rect destinationRect, float opacity,
                  BitmapInterpolationMode interpolationMode) const;
  /// Clips what follows to clipRect (X, Y, Width, Height) until PopAxisAlignedClip.
  void PushAxisAlignedClip(Rect clipRect, std::int32_t antialiasMode) const;
  /// The same, with the scoped enumerations.
  void PushAxisAlignedClip(Rect clipRect, AntialiasMode antialiasMode) const;
  /// Puts back the drawing state block holds.
  void RestoreDrawingState(const DrawingStateBlock& block) const;
  /// Pops the clip PushAxisAlignedClip pushed last; when the last push was no clip it throws
  /// D2DERR_POP_CALL_DID_NOT_MATCH_PUSH and pops nothing.
  void PopAxisAlignedClip() const;
  /// Opens a drawing pass: the area is cleared to transparent and drawing members may run until EndDraw.
  void BeginDraw() const;
  /// Closes the pass: on screen, the surface is presented; off screen, SaveAsPng may follow. Pushes left open
  /// are popped first, then reported as D2DERR_PUSH_POP_UNBALANCED.
  void EndDraw() const;
};

// The members' definitions, once every class is complete.

inline Graphics::Graphics()
    : Graphics(projection::activate<Graphics>(
          projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_Graphics,
                              IActivationFactory>())) {}
inline FontCollection Graphics::GetSystemFontCollection(bool checkForUpdates) const {
  FontCollection::abi_type* result = nullptr;
  const HRESULT hr =
      checked()->GetSystemFontCollection(static_cast<boolean>(checkForUpdates ? 1 : 0), &result);
  FontCollection result_object = FontCollection::attach(result);
  check(hr);
  return result_object;
}
inline FontFace Graphics::CreateFontFace(std::int32_t fontFaceType, const string_param& filePath,
                                         std::uint32_t faceIndex,
                                         std::int32_t fontFaceSimulationFlags) const {
  FontFace::abi_type* result = nullptr;
  const HRESULT hr =
      checked()->CreateFontFace(fontFaceType, filePath.get(), faceIndex, fontFaceSimulationFlags, &result);
  FontFace result_object = FontFace::attach(result);
  check(hr);
  return result_object;
}
inline FontFace Graphics::CreateFontFace(FontFaceType fontFaceType, const string_param& filePath,
                                         std::uint32_t faceIndex,
                                         FontSimulations fontFaceSimulationFlags) const {
  return CreateFontFace(static_cast<std::int32_t>(fontFaceType), filePath, faceIndex,
                        static_cast<std::int32_t>(fontFaceSimulationFlags));
}
inline Size Bitmap::GetSize() const {
  Size result{};
  check(checked()->GetSize(&result));
  return result;
}
inline std::tuple<std::uint32_t, bool> LocalizedStrings::FindLocaleName(
    const string_param& localeName) const {
  std::uint32_t index{};
  boolean result = 0;
  check(checked()->FindLocaleName(localeName.get(), &index, &result));
  return {index, result != 0};
}
inline std::u16string LocalizedStrings::GetLocaleName(std::uint32_t index, std::uint32_t length) const {
  projection::string_result result;
  check(checked()->GetLocaleName(index, length, result.put()));
  return result.take();
}
inline std::u16string LocalizedStrings::GetString(std::uint32_t index) const {
  projection::string_result result;
  check(checked()->GetString(index, result.put()));
  return result.take();
}
inline std::uint32_t LocalizedStrings::GetCount() const {
  std::uint32_t result{};
  check(checked()->GetCount(&result));
  return result;
}
inline LocalizedStrings Font::GetFaceNames() const {
  LocalizedStrings::abi_type* result = nullptr;
  const HRESULT hr = checked()->GetFaceNames(&result);
  LocalizedStrings result_object = LocalizedStrings::attach(result);
  check(hr);
  return result_object;
}
inline FontMetrics Font::GetMetrics() const {
  FontMetrics result{};
  check(checked()->GetMetrics(&result));
  return result;
}
inline std::int32_t Font::GetSimulations() const {
  std::int32_t result{};
  check(checked()->GetSimulations(&result));
  return result;
}
inline std::int32_t Font::GetStretch() const {
  std::int32_t result{};
  check(checked()->GetStretch(&result));
  return result;
}
inline std::int32_t Font::GetWeight() const {
  std::int32_t result{};
  check(checked()->GetWeight(&result));
  return result;
}
inline std::int32_t Font::GetStyle() const {
  std::int32_t result{};
  check(checked()->GetStyle(&result));
  return result;
}
inline std::uint32_t FontFamily::GetFontCount() const {
  std::uint32_t result{};
  check(checked()->GetFontCount(&result));
  return result;
}
inline LocalizedStrings FontFamily::GetFamilyNames() const {
  LocalizedStrings::abi_type* result = nullptr;
  const HRESULT hr = checked()->GetFamilyNames(&result);
  LocalizedStrings result_object = LocalizedStrings::attach(result);
  check(hr);
  return result_object;
}
inline Font FontFamily::GetFont(std::uint32_t index) const {
  Font::abi_type* result = nullptr;
  const HRESULT hr = checked()->GetFont(index, &result);
  Font result_object = Font::attach(result);
  check(hr);
  return result_object;
}
inline Font FontFamily::GetFirstMatchingFont(std::int32_t weight, std::int32_t stretch,
                                             std::int32_t style) const {
  Font::abi_type* result = nullptr;
  const HRESULT hr = checked()->GetFirstMatchingFont(weight, stretch, style, &result);
  Font result_object = Font::attach(result);
  check(hr);
  return result_object;
}
inline Font FontFamily::GetFirstMatchingFont(FontWeight weight, FontStretch stretch, FontStyle style) const {
  return GetFirstMatchingFont(static_cast<std::int32_t>(weight), static_cast<std::int32_t>(stretch),
                              static_cast<std::int32_t>(style));
}
inline FontList FontFamily::GetMatchingFonts(std::int32_t weight, std::int32_t stretch,
                                             std::int32_t style) const {
  FontList::abi_type* result = nullptr;
  const HRESULT hr = checked()->GetMatchingFonts(weight, stretch, style, &result);
  FontList result_object = FontList::attach(result);
  check(hr);
  return result_object;
}
inline FontList FontFamily::GetMatchingFonts(FontWeight weight, FontStretch stretch, FontStyle style) const {
  return GetMatchingFonts(static_cast<std::int32_t>(weight), static_cast<std::int32_t>(stretch),
                          static_cast<std::int32_t>(style));
}
inline std::uint32_t FontCollection::GetFontFamilyCount() const {
  std::uint32_t result{};
  check(checked()->GetFontFamilyCount(&result));
  return result;
}
inline std::tuple<std::uint32_t, bool> FontCollection::FindFamilyName(const string_param& familyName) const {
  std::uint32_t index{};
  boolean exists = 0;
  check(checked()->FindFamilyName(familyName.get(), &index, &exists));
  return {index, exists != 0};
}
inline FontFamily FontCollection::GetFontFamily(std::uint32_t index) const {
  FontFamily::abi_type* result = nullptr;
  const HRESULT hr = checked()->GetFontFamily(index, &result);
  FontFamily result_object = FontFamily::attach(result);
  check(hr);
  return result_object;
}
inline Font FontCollection::GetFontFromFontFace(const FontFace& fontFace) const {
  Font::abi_type* result = nullptr;
  const HRESULT hr = checked()->GetFontFromFontFace(fontFace.abi(), &result);
  Font result_object = Font::attach(result);
  check(hr);
  return result_object;
}
inline GlyphRun::GlyphRun()
    : GlyphRun(projection::activate<GlyphRun>(
          projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_GlyphRun,
                              IActivationFactory>())) {}
inline ::tessalind::FontFace GlyphRun::FontFace() const {
  ::tessalind::FontFace::abi_type* value = nullptr;
  const HRESULT hr = checked()->get_FontFace(&value);
  ::tessalind::FontFace value_object = ::tessalind::FontFace::attach(value);
  check(hr);
  return value_object;
}
inline void GlyphRun::FontFace(const ::tessalind::FontFace& value) const {
  check(checked()->put_FontFace(value.abi()));
}
inline float GlyphRun::FontEmSize() const {
  float value{};
  check(checked()->get_FontEmSize(&value));
  return value;
}
inline void GlyphRun::FontEmSize(float value) const { check(checked()->put_FontEmSize(value)); }
inline std::vector<std::int16_t> GlyphRun::GlyphIndices() const {
  projection::array_result<std::int16_t> value;
  check(checked()->get_GlyphIndices(value.length(), value.put()));
  return value.take();
}
inline void GlyphRun::GlyphIndices(std::span<const std::int16_t> value) const {
  check(checked()->put_GlyphIndices(projection::array_length(value.size()),
                                    const_cast<std::int16_t*>(value.data())));
}
inline std::vector<float> GlyphRun::GlyphAdvances() const {
  projection::array_result<float> value;
  check(checked()->get_GlyphAdvances(value.length(), value.put()));
  return value.take();
}
inline void GlyphRun::GlyphAdvances(std::span<const float> value) const {
  check(
      checked()->put_GlyphAdvances(projection::array_length(value.size()), const_cast<float*>(value.data())));
}
inline std::vector<GlyphOffset> GlyphRun::GlyphOffsets() const {
  projection::array_result<GlyphOffset> value;
  check(checked()->get_GlyphOffsets(value.length(), value.put()));
  return value.take();
}
inline void GlyphRun::GlyphOffsets(std::span<const GlyphOffset> value) const {
  check(checked()->put_GlyphOffsets(projection::array_length(value.size()),
                                    const_cast<GlyphOffset*>(value.data())));
}
inline bool GlyphRun::IsSideways() const {
  boolean value = 0;
  check(checked()->get_IsSideways(&value));
  return value != 0;
}
inline void GlyphRun::IsSideways(bool value) const {
  check(checked()->put_IsSideways(static_cast<boolean>(value ? 1 : 0)));
}
inline std::uint32_t GlyphRun::BidiLevel() const {
  std::uint32_t value{};
  check(checked()->get_BidiLevel(&value));
  return value;
}
inline void GlyphRun::BidiLevel(std::uint32_t value) const { check(checked()->put_BidiLevel(value)); }
inline std::uint16_t FontFace::GetGlyphCount() const {
  std::uint16_t result{};
  check(checked()->GetGlyphCount(&result));
  return result;
}
inline FontMetrics FontFace::GetMetrics() const {
  FontMetrics result{};
  check(checked()->GetMetrics(&result));
  return result;
}
inline bool FontFace::IsSymbolFont() const {
  boolean result = 0;
  check(checked()->IsSymbolFont(&result));
  return result != 0;
}
inline std::int32_t FontFace::GetSimulations() const {
  std::int32_t result{};
  check(checked()->GetSimulations(&result));
  return result;
}
inline std::vector<GlyphMetrics> FontFace::GetDesignGlyphMetrics(std::span<const std::int16_t> glyphIndices,
                                                                 bool isSideways) const {
  projection::array_result<GlyphMetrics> result;
  check(checked()->GetDesignGlyphMetrics(
      projection::array_length(glyphIndices.size()), const_cast<std::int16_t*>(glyphIndices.data()),
      static_cast<boolean>(isSideways ? 1 : 0), result.length(), result.put()));
  return result.take();
}
inline std::vector<std::int16_t> FontFace::GetGlyphIndices(std::span<const std::int32_t> codePoints) const {
  projection::array_result<std::int16_t> result;
  check(checked()->GetGlyphIndices(projection::array_length(codePoints.size()),
                                   const_cast<std::int32_t*>(codePoints.data()), result.length(),
                                   result.put()));
  return result.take();
}
inline std::vector<GlyphMetrics> FontFace::GetGdiCompatibleGlyphMetrics(
    float emSize, float pixelsPerDip, const Matrix& transform, bool useGdiNatural,
    std::span<const std::int16_t> glyphIndices, bool isSideways) const {
  projection::array_result<GlyphMetrics> result;
  check(checked()->GetGdiCompatibleGlyphMetrics(
      emSize, pixelsPerDip, transform.abi(), static_cast<boolean>(useGdiNatural ? 1 : 0),
      projection::array_length(glyphIndices.size()), const_cast<std::int16_t*>(glyphIndices.data()),
      static_cast<boolean>(isSideways ? 1 : 0), result.length(), result.put()));
  return result.take();
}
inline FontMetrics FontFace::GetGdiCompatibleMetrics(float emSize, float pixelsPerDip,
                                                     const Matrix& transform) const {
  FontMetrics result{};
  check(checked()->GetGdiCompatibleMetrics(emSize, pixelsPerDip, transform.abi(), &result));
  return result;
}
inline Matrix::Matrix(float m11, float m12, float m21, float m22, float dx, float dy) : Matrix(nullptr) {
  Matrix::abi_type* result = nullptr;
  const HRESULT hr = projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_Matrix,
                                         ::ABI::Quorvantel::Tessalind::WinRT::__IMatrixFactory>()
                         ->CreateInstance1(m11, m12, m21, m22, dx, dy, &result);
  *this = Matrix::attach(result);
  check(hr);
}
inline float Matrix::M11() const {
  float value{};
  check(checked()->get_M11(&value));
  return value;
}
inline float Matrix::M12() const {
  float value{};
  check(checked()->get_M12(&value));
  return value;
}
inline float Matrix::M21() const {
  float value{};
  check(checked()->get_M21(&value));
  return value;
}
inline float Matrix::M22() const {
  float value{};
  check(checked()->get_M22(&value));
  return value;
}
inline float Matrix::Dx() const {
  float value{};
  check(checked()->get_Dx(&value));
  return value;
}
inline float Matrix::Dy() const {
  float value{};
  check(checked()->get_Dy(&value));
  return value;
}
inline GraphicBrush::GraphicBrush()
    : GraphicBrush(projection::activate<GraphicBrush>(
          projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_GraphicBrush,
                              IActivationFactory>())) {}
inline GraphicBrush::GraphicBrush(::tessalind::Color color) : GraphicBrush(nullptr) {
  GraphicBrush::abi_type* result = nullptr;
  const HRESULT hr = projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_GraphicBrush,
                                         ::ABI::Quorvantel::Tessalind::WinRT::__IGraphicBrushFactory>()
                         ->CreateInstance1(color, &result);
  *this = GraphicBrush::attach(result);
  check(hr);
}
inline GraphicBrush::GraphicBrush(::tessalind::Color color, float opacity) : GraphicBrush(nullptr) {
  GraphicBrush::abi_type* result = nullptr;
  const HRESULT hr = projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_GraphicBrush,
                                         ::ABI::Quorvantel::Tessalind::WinRT::__IGraphicBrushFactory>()
                         ->CreateInstance2(color, opacity, &result);
  *this = GraphicBrush::attach(result);
  check(hr);
}
inline ::tessalind::Color GraphicBrush::Color() const {
  ::tessalind::Color value{};
  check(checked()->get_Color(&value));
  return value;
}
inline float GraphicBrush::Opacity() const {
  float value{};
  check(checked()->get_Opacity(&value));
  return value;
}
inline LayerParameters::LayerParameters()
    : LayerParameters(projection::activate<LayerParameters>(
          projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_LayerParameters,
                              IActivationFactory>())) {}
inline Rect LayerParameters::ContentBounds() const {
  Rect value{};
  check(checked()->get_ContentBounds(&value));
  return value;
}
inline void LayerParameters::ContentBounds(Rect value) const { check(checked()->put_ContentBounds(value)); }
inline Object LayerParameters::GeometricMask() const {
  Object::abi_type* value = nullptr;
  const HRESULT hr = checked()->get_GeometricMask(&value);
  Object value_object = Object::attach(value);
  check(hr);
  return value_object;
}
inline void LayerParameters::GeometricMask(const Object& value) const {
  check(checked()->put_GeometricMask(value.abi()));
}
inline std::int32_t LayerParameters::MaskAntialiasMode() const {
  std::int32_t value{};
  check(checked()->get_MaskAntialiasMode(&value));
  return value;
}
inline void LayerParameters::MaskAntialiasMode(std::int32_t value) const {
  check(checked()->put_MaskAntialiasMode(value));
}
inline void LayerParameters::MaskAntialiasMode(AntialiasMode value) const {
  MaskAntialiasMode(static_cast<std::int32_t>(value));
}
inline Matrix LayerParameters::MaskTransform() const {
  Matrix::abi_type* value = nullptr;
  const HRESULT hr = checked()->get_MaskTransform(&value);
  Matrix value_object = Matrix::attach(value);
  check(hr);
  return value_object;
}
inline void LayerParameters::MaskTransform(const Matrix& value) const {
  check(checked()->put_MaskTransform(value.abi()));
}
inline float LayerParameters::Opacity() const {
  float value{};
  check(checked()->get_Opacity(&value));
  return value;
}
inline void LayerParameters::Opacity(float value) const { check(checked()->put_Opacity(value)); }
inline GraphicBrush LayerParameters::OpacityBrush() const {
  GraphicBrush::abi_type* value = nullptr;
  const HRESULT hr = checked()->get_OpacityBrush(&value);
  GraphicBrush value_object = GraphicBrush::attach(value);
  check(hr);
  return value_object;
}
inline void LayerParameters::OpacityBrush(const GraphicBrush& value) const {
  check(checked()->put_OpacityBrush(value.abi()));
}
inline std::int32_t LayerParameters::LayerOptions() const {
  std::int32_t value{};
  check(checked()->get_LayerOptions(&value));
  return value;
}
inline void LayerParameters::LayerOptions(std::int32_t value) const {
  check(checked()->put_LayerOptions(value));
}
inline void LayerParameters::LayerOptions(::tessalind::LayerOptions value) const {
  LayerOptions(static_cast<std::int32_t>(value));
}
inline void GeometrySink::AddLine(Point point) const { check(checked()->AddLine(point)); }
inline void GeometrySink::AddLines(std::span<const Point> points, std::int32_t count) const {
  check(
      checked()->AddLines(projection::array_length(points.size()), const_cast<Point*>(points.data()), count));
}
inline void GeometrySink::AddArc(Point point, Size size, float rotationAngle, std::int32_t sweepDirection,
                                 std::int32_t arcSize) const {
  check(checked()->AddArc(point, size, rotationAngle, sweepDirection, arcSize));
}
inline void GeometrySink::AddArc(Point point, Size size, float rotationAngle, SweepDirection sweepDirection,
                                 ArcSize arcSize) const {
  AddArc(point, size, rotationAngle, static_cast<std::int32_t>(sweepDirection),
         static_cast<std::int32_t>(arcSize));
}
inline void GeometrySink::AddBezier(BezierSegment bezier) const { check(checked()->AddBezier(bezier)); }
inline void GeometrySink::AddBeziers(std::span<const BezierSegment> beziers, std::int32_t count) const {
  check(checked()->AddBeziers(projection::array_length(beziers.size()),
                              const_cast<BezierSegment*>(beziers.data()), count));
}
inline void GeometrySink::AddQuadraticBezier(QuadraticBezierSegment bezier) const {
  check(checked()->AddQuadraticBezier(bezier));
}
inline void GeometrySink::AddQuadraticBeziers(std::span<const QuadraticBezierSegment> beziers,
                                              std::int32_t count) const {
  check(checked()->AddQuadraticBeziers(projection::array_length(beziers.size()),
                                       const_cast<QuadraticBezierSegment*>(beziers.data()), count));
}
inline void GeometrySink::BeginFigure(Point startPoint, std::int32_t figureBegin) const {
  check(checked()->BeginFigure(startPoint, figureBegin));
}
inline void GeometrySink::BeginFigure(Point startPoint, FigureBegin figureBegin) const {
  BeginFigure(startPoint, static_cast<std::int32_t>(figureBegin));
}
inline void GeometrySink::EndFigure(std::int32_t figureEnd) const { check(checked()->EndFigure(figureEnd)); }
inline void GeometrySink::EndFigure(FigureEnd figureEnd) const {
  EndFigure(static_cast<std::int32_t>(figureEnd));
}
inline void GeometrySink::SetFillMode(std::int32_t fillMode) const {
  check(checked()->SetFillMode(fillMode));
}
inline void GeometrySink::SetFillMode(FillMode fillMode) const {
  SetFillMode(static_cast<std::int32_t>(fillMode));
}
inline void GeometrySink::SetSegmentFlags(std::int32_t vertexFlags) const {
  check(checked()->SetSegmentFlags(vertexFlags));
}
inline void GeometrySink::SetSegmentFlags(PathSegment vertexFlags) const {
  SetSegmentFlags(static_cast<std::int32_t>(vertexFlags));
}
inline void GeometrySink::Close() const { check(checked()->Close()); }
inline PathGeometry::PathGeometry()
    : PathGeometry(projection::activate<PathGeometry>(
          projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PathGeometry,
                              IActivationFactory>())) {}
inline GeometrySink PathGeometry::Open() const {
  GeometrySink::abi_type* result = nullptr;
  const HRESULT hr = checked()->Open(&result);
  GeometrySink result_object = GeometrySink::attach(result);
  check(hr);
  return result_object;
}
inline void PathGeometry::CombineWithGeometry(const PathGeometry& inputGeometry, std::int32_t combineMode,
                                              const GeometrySink& geometrySink) const {
  check(checked()->CombineWithGeometry(inputGeometry.abi(), combineMode, geometrySink.abi()));
}
inline void PathGeometry::CombineWithGeometry(const PathGeometry& inputGeometry, CombineMode combineMode,
                                              const GeometrySink& geometrySink) const {
  CombineWithGeometry(inputGeometry, static_cast<std::int32_t>(combineMode), geometrySink);
}
inline std::uint32_t PathGeometry::GetSegmentCount() const {
  std::uint32_t result{};
  check(checked()->GetSegmentCount(&result));
  return result;
}
inline std::uint32_t PathGeometry::GetFigureCount() const {
  std::uint32_t result{};
  check(checked()->GetFigureCount(&result));
  return result;
}
inline TextFormat::TextFormat()
    : TextFormat(projection::activate<TextFormat>(
          projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_TextFormat,
                              IActivationFactory>())) {}
inline TextFormat::TextFormat(const string_param& fontFamilyName, float fontSize, std::int32_t fontStyle,
                              std::int32_t fontWeight)
    : TextFormat(nullptr) {
  TextFormat::abi_type* result = nullptr;
  const HRESULT hr = projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_TextFormat,
                                         ::ABI::Quorvantel::Tessalind::WinRT::__ITextFormatFactory>()
                         ->CreateInstance1(fontFamilyName.get(), fontSize, fontStyle, fontWeight, &result);
  *this = TextFormat::attach(result);
  check(hr);
}
inline TextFormat::TextFormat(const string_param& fontFamilyName, float fontSize,
                              ::tessalind::FontStyle fontStyle, ::tessalind::FontWeight fontWeight)
    : TextFormat(fontFamilyName, fontSize, static_cast<std::int32_t>(fontStyle),
                 static_cast<std::int32_t>(fontWeight)) {}
inline TextFormat::TextFormat(const string_param& fontFamilyName, float fontSize) : TextFormat(nullptr) {
  TextFormat::abi_type* result = nullptr;
  const HRESULT hr = projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_TextFormat,
                                         ::ABI::Quorvantel::Tessalind::WinRT::__ITextFormatFactory>()
                         ->CreateInstance2(fontFamilyName.get(), fontSize, &result);
  *this = TextFormat::attach(result);
  check(hr);
}
inline std::u16string TextFormat::FontFamilyName() const {
  projection::string_result value;
  check(checked()->get_FontFamilyName(value.put()));
  return value.take();
}
inline void TextFormat::FontFamilyName(const string_param& value) const {
  check(checked()->put_FontFamilyName(value.get()));
}
inline float TextFormat::FontSize() const {
  float value{};
  check(checked()->get_FontSize(&value));
  return value;
}
inline void TextFormat::FontSize(float value) const { check(checked()->put_FontSize(value)); }
inline std::int32_t TextFormat::FontStyle() const {
  std::int32_t value{};
  check(checked()->get_FontStyle(&value));
  return value;
}
inline void TextFormat::FontStyle(std::int32_t value) const { check(checked()->put_FontStyle(value)); }
inline void TextFormat::FontStyle(::tessalind::FontStyle value) const {
  FontStyle(static_cast<std::int32_t>(value));
}
inline std::int32_t TextFormat::FontWeight() const {
  std::int32_t value{};
  check(checked()->get_FontWeight(&value));
  return value;
}
inline void TextFormat::FontWeight(std::int32_t value) const { check(checked()->put_FontWeight(value)); }
inline void TextFormat::FontWeight(::tessalind::FontWeight value) const {
  FontWeight(static_cast<std::int32_t>(value));
}
inline TextLayout::TextLayout()
    : TextLayout(projection::activate<TextLayout>(
          projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_TextLayout,
                              IActivationFactory>())) {}
inline TextLayout::TextLayout(const string_param& text, const TextFormat& format, float maxWidth,
                              float maxHeight)
    : TextLayout(nullptr) {
  TextLayout::abi_type* result = nullptr;
  const HRESULT hr = projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_TextLayout,
                                         ::ABI::Quorvantel::Tessalind::WinRT::__ITextLayoutFactory>()
                         ->CreateInstance1(text.get(), format.abi(), maxWidth, maxHeight, &result);
  *this = TextLayout::attach(result);
  check(hr);
}
inline TextMetrics TextLayout::GetMetrics() const {
  TextMetrics result{};
  check(checked()->GetMetrics(&result));
  return result;
}
inline TextFormat TextLayout::Format() const {
  TextFormat::abi_type* value = nullptr;
  const HRESULT hr = checked()->get_Format(&value);
  TextFormat value_object = TextFormat::attach(value);
  check(hr);
  return value_object;
}
inline void TextLayout::Format(const TextFormat& value) const { check(checked()->put_Format(value.abi())); }
inline std::u16string TextLayout::Text() const {
  projection::string_result value;
  check(checked()->get_Text(value.put()));
  return value.take();
}
inline void TextLayout::Text(const string_param& value) const { check(checked()->put_Text(value.get())); }
inline float TextLayout::MaxWidth() const {
  float value{};
  check(checked()->get_MaxWidth(&value));
  return value;
}
inline void TextLayout::MaxWidth(float value) const { check(checked()->put_MaxWidth(value)); }
inline float TextLayout::MaxHeight() const {
  float value{};
  check(checked()->get_MaxHeight(&value));
  return value;
}
inline void TextLayout::MaxHeight(float value) const { check(checked()->put_MaxHeight(value)); }
inline TextLayout1::TextLayout1(const TextLayout& textLayout) : TextLayout1(nullptr) {
  TextLayout1::abi_type* result = nullptr;
  const HRESULT hr = projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_TextLayout1,
                                         ::ABI::Quorvantel::Tessalind::WinRT::__ITextLayout1Factory>()
                         ->CreateInstance1(textLayout.abi(), &result);
  *this = TextLayout1::attach(result);
  check(hr);
}
inline void TextLayout1::SetCharacterSpacing(float leadingSpacing, float trailingSpacing,
                                             float minimumAdvanceWidth, std::uint32_t startPosition,
                                             std::uint32_t length) const {
  check(checked()->SetCharacterSpacing(leadingSpacing, trailingSpacing, minimumAdvanceWidth, startPosition,
                                       length));
}
inline PixelFormat::PixelFormat()
    : PixelFormat(projection::activate<PixelFormat>(
          projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                              IActivationFactory>())) {}
inline Guid PixelFormat::FormatDontCare() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_FormatDontCare(&value));
  return value;
}
inline Guid PixelFormat::Format1bppIndexed() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format1bppIndexed(&value));
  return value;
}
inline Guid PixelFormat::Format2bppIndexed() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format2bppIndexed(&value));
  return value;
}
inline Guid PixelFormat::Format4bppIndexed() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format4bppIndexed(&value));
  return value;
}
inline Guid PixelFormat::Format8bppIndexed() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format8bppIndexed(&value));
  return value;
}
inline Guid PixelFormat::FormatBlackWhite() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_FormatBlackWhite(&value));
  return value;
}
inline Guid PixelFormat::Format2bppGray() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format2bppGray(&value));
  return value;
}
inline Guid PixelFormat::Format4bppGray() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format4bppGray(&value));
  return value;
}
inline Guid PixelFormat::Format8bppGray() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format8bppGray(&value));
  return value;
}
inline Guid PixelFormat::Format8bppAlpha() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format8bppAlpha(&value));
  return value;
}
inline Guid PixelFormat::Format16bppBGR555() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format16bppBGR555(&value));
  return value;
}
inline Guid PixelFormat::Format16bppBGR565() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format16bppBGR565(&value));
  return value;
}
inline Guid PixelFormat::Format16bppBGRA5551() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format16bppBGRA5551(&value));
  return value;
}
inline Guid PixelFormat::Format16bppGray() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format16bppGray(&value));
  return value;
}
inline Guid PixelFormat::Format24bppBGR() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format24bppBGR(&value));
  return value;
}
inline Guid PixelFormat::Format24bppRGB() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format24bppRGB(&value));
  return value;
}
inline Guid PixelFormat::Format32bppBGR() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format32bppBGR(&value));
  return value;
}
inline Guid PixelFormat::Format32bppBGRA() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format32bppBGRA(&value));
  return value;
}
inline Guid PixelFormat::Format32bppPBGRA() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format32bppPBGRA(&value));
  return value;
}
inline Guid PixelFormat::Format32bppGrayFloat() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format32bppGrayFloat(&value));
  return value;
}
inline Guid PixelFormat::Format32bppRGB() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format32bppRGB(&value));
  return value;
}
inline Guid PixelFormat::Format32bppRGBA() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format32bppRGBA(&value));
  return value;
}
inline Guid PixelFormat::Format32bppPRGBA() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format32bppPRGBA(&value));
  return value;
}
inline Guid PixelFormat::Format48bppRGB() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format48bppRGB(&value));
  return value;
}
inline Guid PixelFormat::Format48bppBGR() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format48bppBGR(&value));
  return value;
}
inline Guid PixelFormat::Format64bppRGB() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format64bppRGB(&value));
  return value;
}
inline Guid PixelFormat::Format64bppRGBA() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format64bppRGBA(&value));
  return value;
}
inline Guid PixelFormat::Format64bppBGRA() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format64bppBGRA(&value));
  return value;
}
inline Guid PixelFormat::Format64bppPRGBA() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format64bppPRGBA(&value));
  return value;
}
inline Guid PixelFormat::Format64bppPBGRA() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format64bppPBGRA(&value));
  return value;
}
inline Guid PixelFormat::Format16bppGrayFixedPoint() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format16bppGrayFixedPoint(&value));
  return value;
}
inline Guid PixelFormat::Format32bppBGR101010() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format32bppBGR101010(&value));
  return value;
}
inline Guid PixelFormat::Format48bppRGBFixedPoint() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format48bppRGBFixedPoint(&value));
  return value;
}
inline Guid PixelFormat::Format48bppBGRFixedPoint() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format48bppBGRFixedPoint(&value));
  return value;
}
inline Guid PixelFormat::Format96bppRGBFixedPoint() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format96bppRGBFixedPoint(&value));
  return value;
}
inline Guid PixelFormat::Format96bppRGBFloat() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format96bppRGBFloat(&value));
  return value;
}
inline Guid PixelFormat::Format128bppRGBAFloat() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format128bppRGBAFloat(&value));
  return value;
}
inline Guid PixelFormat::Format128bppPRGBAFloat() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format128bppPRGBAFloat(&value));
  return value;
}
inline Guid PixelFormat::Format128bppRGBFloat() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format128bppRGBFloat(&value));
  return value;
}
inline Guid PixelFormat::Format32bppCMYK() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format32bppCMYK(&value));
  return value;
}
inline Guid PixelFormat::Format64bppRGBAFixedPoint() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format64bppRGBAFixedPoint(&value));
  return value;
}
inline Guid PixelFormat::Format64bppBGRAFixedPoint() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format64bppBGRAFixedPoint(&value));
  return value;
}
inline Guid PixelFormat::Format64bppRGBFixedPoint() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format64bppRGBFixedPoint(&value));
  return value;
}
inline Guid PixelFormat::Format128bppRGBAFixedPoint() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format128bppRGBAFixedPoint(&value));
  return value;
}
inline Guid PixelFormat::Format128bppRGBFixedPoint() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format128bppRGBFixedPoint(&value));
  return value;
}
inline Guid PixelFormat::Format64bppRGBAHalf() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format64bppRGBAHalf(&value));
  return value;
}
inline Guid PixelFormat::Format64bppPRGBAHalf() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format64bppPRGBAHalf(&value));
  return value;
}
inline Guid PixelFormat::Format64bppRGBHalf() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format64bppRGBHalf(&value));
  return value;
}
inline Guid PixelFormat::Format48bppRGBHalf() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format48bppRGBHalf(&value));
  return value;
}
inline Guid PixelFormat::Format32bppRGBE() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format32bppRGBE(&value));
  return value;
}
inline Guid PixelFormat::Format16bppGrayHalf() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format16bppGrayHalf(&value));
  return value;
}
inline Guid PixelFormat::Format32bppGrayFixedPoint() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format32bppGrayFixedPoint(&value));
  return value;
}
inline Guid PixelFormat::Format32bppRGBA1010102() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format32bppRGBA1010102(&value));
  return value;
}
inline Guid PixelFormat::Format32bppRGBA1010102XR() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format32bppRGBA1010102XR(&value));
  return value;
}
inline Guid PixelFormat::Format64bppCMYK() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format64bppCMYK(&value));
  return value;
}
inline Guid PixelFormat::Format24bpp3Channels() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format24bpp3Channels(&value));
  return value;
}
inline Guid PixelFormat::Format32bpp4Channels() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format32bpp4Channels(&value));
  return value;
}
inline Guid PixelFormat::Format40bpp5Channels() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format40bpp5Channels(&value));
  return value;
}
inline Guid PixelFormat::Format48bpp6Channels() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format48bpp6Channels(&value));
  return value;
}
inline Guid PixelFormat::Format56bpp7Channels() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format56bpp7Channels(&value));
  return value;
}
inline Guid PixelFormat::Format64bpp8Channels() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format64bpp8Channels(&value));
  return value;
}
inline Guid PixelFormat::Format48bpp3Channels() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format48bpp3Channels(&value));
  return value;
}
inline Guid PixelFormat::Format64bpp4Channels() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format64bpp4Channels(&value));
  return value;
}
inline Guid PixelFormat::Format80bpp5Channels() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format80bpp5Channels(&value));
  return value;
}
inline Guid PixelFormat::Format96bpp6Channels() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format96bpp6Channels(&value));
  return value;
}
inline Guid PixelFormat::Format112bpp7Channels() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format112bpp7Channels(&value));
  return value;
}
inline Guid PixelFormat::Format128bpp8Channels() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format128bpp8Channels(&value));
  return value;
}
inline Guid PixelFormat::Format40bppCMYKAlpha() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format40bppCMYKAlpha(&value));
  return value;
}
inline Guid PixelFormat::Format80bppCMYKAlpha() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format80bppCMYKAlpha(&value));
  return value;
}
inline Guid PixelFormat::Format32bpp3ChannelsAlpha() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format32bpp3ChannelsAlpha(&value));
  return value;
}
inline Guid PixelFormat::Format40bpp4ChannelsAlpha() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format40bpp4ChannelsAlpha(&value));
  return value;
}
inline Guid PixelFormat::Format48bpp5ChannelsAlpha() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format48bpp5ChannelsAlpha(&value));
  return value;
}
inline Guid PixelFormat::Format56bpp6ChannelsAlpha() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format56bpp6ChannelsAlpha(&value));
  return value;
}
inline Guid PixelFormat::Format64bpp7ChannelsAlpha() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format64bpp7ChannelsAlpha(&value));
  return value;
}
inline Guid PixelFormat::Format72bpp8ChannelsAlpha() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format72bpp8ChannelsAlpha(&value));
  return value;
}
inline Guid PixelFormat::Format64bpp3ChannelsAlpha() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format64bpp3ChannelsAlpha(&value));
  return value;
}
inline Guid PixelFormat::Format80bpp4ChannelsAlpha() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format80bpp4ChannelsAlpha(&value));
  return value;
}
inline Guid PixelFormat::Format96bpp5ChannelsAlpha() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format96bpp5ChannelsAlpha(&value));
  return value;
}
inline Guid PixelFormat::Format112bpp6ChannelsAlpha() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format112bpp6ChannelsAlpha(&value));
  return value;
}
inline Guid PixelFormat::Format128bpp7ChannelsAlpha() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format128bpp7ChannelsAlpha(&value));
  return value;
}
inline Guid PixelFormat::Format144bpp8ChannelsAlpha() {
  Guid value{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->get_Format144bpp8ChannelsAlpha(&value));
  return value;
}
inline std::int32_t PixelFormat::GetBitsPerPixel(Guid pixelFormat) {
  std::int32_t result{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->GetBitsPerPixel(pixelFormat, &result));
  return result;
}
inline std::int32_t PixelFormat::GetStride(Guid pixelFormat, std::int32_t width) {
  std::int32_t result{};
  check(projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat,
                            ::ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics>()
            ->GetStride(pixelFormat, width, &result));
  return result;
}
inline void ImageStream::Commit() const { check(checked()->Commit()); }
inline void Palette::InitializeCustom(std::span<const std::int32_t> colors) const {
  check(checked()->InitializeCustom(projection::array_length(colors.size()),
                                    const_cast<std::int32_t*>(colors.data())));
}
inline std::vector<std::int32_t> Palette::GetColors() const {
  projection::array_result<std::int32_t> result;
  check(checked()->GetColors(result.length(), result.put()));
  return result.take();
}
inline Size BitmapLock::GetSize() const {
  Size result{};
  check(checked()->GetSize(&result));
  return result;
}
inline std::uint32_t BitmapLock::GetStride() const {
  std::uint32_t result{};
  check(checked()->GetStride(&result));
  return result;
}
inline std::tuple<std::int32_t, PixelDataAddress> BitmapLock::GetDataPointer() const {
  std::int32_t bufferSize{};
  PixelDataAddress result{};
  check(checked()->GetDataPointer(&bufferSize, &result));
  return {bufferSize, result};
}
inline Size WicBitmap::GetSize() const {
  Size result{};
  check(checked()->GetSize(&result));
  return result;
}
inline BitmapLock WicBitmap::Lock(Rect rect, std::int32_t flags) const {
  BitmapLock::abi_type* result = nullptr;
  const HRESULT hr = checked()->Lock(rect, flags, &result);
  BitmapLock result_object = BitmapLock::attach(result);
  check(hr);
  return result_object;
}
inline BitmapLock WicBitmap::Lock(Rect rect, BitmapLockFlags flags) const {
  return Lock(rect, static_cast<std::int32_t>(flags));
}
inline std::uint32_t BitmapDecoder::GetFrameCount() const {
  std::uint32_t result{};
  check(checked()->GetFrameCount(&result));
  return result;
}
inline BitmapFrameDecode BitmapDecoder::GetFrame(std::uint32_t index) const {
  BitmapFrameDecode::abi_type* result = nullptr;
  const HRESULT hr = checked()->GetFrame(index, &result);
  BitmapFrameDecode result_object = BitmapFrameDecode::attach(result);
  check(hr);
  return result_object;
}
inline void FormatConverter::Initialize(const Object& source, Guid dstFormat, std::int32_t dither,
                                        const Palette& palette, double alphaThresholdPercent,
                                        std::int32_t paletteTranslate) const {
  check(checked()->Initialize(source.abi(), dstFormat, dither, palette.abi(), alphaThresholdPercent,
                              paletteTranslate));
}
inline void FormatConverter::Initialize(const Object& source, Guid dstFormat, BitmapDitherType dither,
                                        const Palette& palette, double alphaThresholdPercent,
                                        BitmapPaletteType paletteTranslate) const {
  Initialize(source, dstFormat, static_cast<std::int32_t>(dither), palette, alphaThresholdPercent,
             static_cast<std::int32_t>(paletteTranslate));
}
inline void BitmapFrameEncode::Initialize() const { check(checked()->Initialize()); }
inline void BitmapFrameEncode::Commit() const { check(checked()->Commit()); }
inline void BitmapFrameEncode::SetSize(std::uint32_t width, std::uint32_t height) const {
  check(checked()->SetSize(width, height));
}
inline void BitmapFrameEncode::SetPixelFormat(Guid pixelFormat) const {
  check(checked()->SetPixelFormat(pixelFormat));
}
inline void BitmapFrameEncode::WritePixels(std::uint32_t lineCount, std::uint32_t stride,
                                           std::uint32_t bufferSize,
                                           std::span<const std::uint8_t> pixels) const {
  check(checked()->WritePixels(lineCount, stride, bufferSize, projection::array_length(pixels.size()),
                               const_cast<std::uint8_t*>(pixels.data())));
}
inline void BitmapFrameEncode::WritePixelsFromPointer(std::uint32_t lineCount, std::uint32_t stride,
                                                      std::int64_t pixelsAddress,
                                                      std::uint32_t bufferSize) const {
  check(checked()->WritePixelsFromPointer(lineCount, stride, pixelsAddress, bufferSize));
}
inline Palette BitmapFrameEncode::GetPalette() const {
  Palette::abi_type* result = nullptr;
  const HRESULT hr = checked()->GetPalette(&result);
  Palette result_object = Palette::attach(result);
  check(hr);
  return result_object;
}
inline void BitmapFrameEncode::SetPalette(const Palette& palette) const {
  check(checked()->SetPalette(palette.abi()));
}
inline void PngBitmapEncoder::Commit() const { check(checked()->Commit()); }
inline void PngBitmapEncoder::Initialize(const ImageStream& stream) const {
  check(checked()->Initialize(stream.abi()));
}
inline BitmapFrameEncode PngBitmapEncoder::CreateNewFrame() const {
  BitmapFrameEncode::abi_type* result = nullptr;
  const HRESULT hr = checked()->CreateNewFrame(&result);
  BitmapFrameEncode result_object = BitmapFrameEncode::attach(result);
  check(hr);
  return result_object;
}
inline void JpegBitmapEncoder::Commit() const { check(checked()->Commit()); }
inline void JpegBitmapEncoder::Initialize(const ImageStream& stream) const {
  check(checked()->Initialize(stream.abi()));
}
inline BitmapFrameEncode JpegBitmapEncoder::CreateNewFrame() const {
  BitmapFrameEncode::abi_type* result = nullptr;
  const HRESULT hr = checked()->CreateNewFrame(&result);
  BitmapFrameEncode result_object = BitmapFrameEncode::attach(result);
  check(hr);
  return result_object;
}
inline ImageFactory::ImageFactory()
    : ImageFactory(projection::activate<ImageFactory>(
          projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_ImageFactory,
                              IActivationFactory>())) {}
inline WicBitmap ImageFactory::CreateBitmapFromSource(const Object& source, std::int32_t option) const {
  WicBitmap::abi_type* result = nullptr;
  const HRESULT hr = checked()->CreateBitmapFromSource(source.abi(), option, &result);
  WicBitmap result_object = WicBitmap::attach(result);
  check(hr);
  return result_object;
}
inline WicBitmap ImageFactory::CreateBitmapFromSource(const Object& source,
                                                      BitmapCreateCacheOption option) const {
  return CreateBitmapFromSource(source, static_cast<std::int32_t>(option));
}
inline WicBitmap ImageFactory::CreateBitmap(std::uint32_t width, std::uint32_t height, Guid pixelFormat,
                                            std::int32_t option) const {
  WicBitmap::abi_type* result = nullptr;
  const HRESULT hr = checked()->CreateBitmap(width, height, pixelFormat, option, &result);
  WicBitmap result_object = WicBitmap::attach(result);
  check(hr);
  return result_object;
}
inline WicBitmap ImageFactory::CreateBitmap(std::uint32_t width, std::uint32_t height, Guid pixelFormat,
                                            BitmapCreateCacheOption option) const {
  return CreateBitmap(width, height, pixelFormat, static_cast<std::int32_t>(option));
}
inline Palette ImageFactory::CreatePalette() const {
  Palette::abi_type* result = nullptr;
  const HRESULT hr = checked()->CreatePalette(&result);
  Palette result_object = Palette::attach(result);
  check(hr);
  return result_object;
}
inline PngBitmapEncoder ImageFactory::CreatePngEncoder() const {
  PngBitmapEncoder::abi_type* result = nullptr;
  const HRESULT hr = checked()->CreatePngEncoder(&result);
  PngBitmapEncoder result_object = PngBitmapEncoder::attach(result);
  check(hr);
  return result_object;
}
inline JpegBitmapEncoder ImageFactory::CreateJpegEncoder() const {
  JpegBitmapEncoder::abi_type* result = nullptr;
  const HRESULT hr = checked()->CreateJpegEncoder(&result);
  JpegBitmapEncoder result_object = JpegBitmapEncoder::attach(result);
  check(hr);
  return result_object;
}
inline FormatConverter ImageFactory::CreateFormatConverter() const {
  FormatConverter::abi_type* result = nullptr;
  const HRESULT hr = checked()->CreateFormatConverter(&result);
  FormatConverter result_object = FormatConverter::attach(result);
  check(hr);
  return result_object;
}
inline ImageStream ImageFactory::CreateStream(const RandomAccessStream& stream) const {
  ImageStream::abi_type* result = nullptr;
  const HRESULT hr = checked()->CreateStream(stream.abi(), &result);
  ImageStream result_object = ImageStream::attach(result);
  check(hr);
  return result_object;
}
inline BitmapDecoder ImageFactory::CreateDecoderFromStream(const RandomAccessStream& stream,
                                                           std::int32_t options) const {
  BitmapDecoder::abi_type* result = nullptr;
  const HRESULT hr = checked()->CreateDecoderFromStream(stream.abi(), options, &result);
  BitmapDecoder result_object = BitmapDecoder::attach(result);
  check(hr);
  return result_object;
}
inline BitmapDecoder ImageFactory::CreateDecoderFromStream(const RandomAccessStream& stream,
                                                           DecodeOptions options) const {
  return CreateDecoderFromStream(stream, static_cast<std::int32_t>(options));
}
inline Graphics2D::Graphics2D(std::int32_t width, std::int32_t height) : Graphics2D(nullptr) {
  Graphics2D::abi_type* result = nullptr;
  const HRESULT hr = projection::factory<::ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_Graphics2D,
                                         ::ABI::Quorvantel::Tessalind::WinRT::__IGraphics2DFactory>()
                         ->CreateInstance1(width, height, &result);
  *this = Graphics2D::attach(result);
  check(hr);
}
inline void Graphics2D::SaveAsPng(const RandomAccessStream& stream) const {
  check(checked()->SaveAsPng(stream.abi()));
}
inline void Graphics2D::CreateOffscreenTarget() const { check(checked()->CreateOffscreenTarget()); }
inline Object Graphics2D::ImageSource() const {
  Object::abi_type* value = nullptr;
  const HRESULT hr = checked()->get_ImageSource(&value);
  Object value_object = Object::attach(value);
  check(hr);
  return value_object;
}
inline Matrix Graphics2D::Transform() const {
  Matrix::abi_type* value = nullptr;
  const HRESULT hr = checked()->get_Transform(&value);
  Matrix value_object = Matrix::attach(value);
  check(hr);
  return value_object;
}
inline void Graphics2D::Transform(const Matrix& value) const { check(checked()->put_Transform(value.abi())); }
inline float Graphics2D::Width() const {
  float value{};
  check(checked()->get_Width(&value));
  return value;
}
inline float Graphics2D::Height() const {
  float value{};
  check(checked()->get_Height(&value));
  return value;
}
inline void Graphics2D::SetDpi(float dpi) const { check(checked()->SetDpi(dpi)); }
inline void Graphics2D::PopLayer() const { check(checked()->PopLayer()); }
inline void Graphics2D::DrawPolyline(std::span<const float> xs, std::span<const float> ys,
                                     std::optional<Color> color, float strokeWidth) const {
  const projection::float_vector xs_abi(xs);
  const projection::float_vector ys_abi(ys);
  const projection::color_reference color_abi(color);
  check(checked()->DrawPolyline(xs_abi.get(), ys_abi.get(), color_abi.get(), strokeWidth));
}
inline void Graphics2D::DrawTextRect(const string_param& text, const TextFormat& format,
                                     const GraphicBrush& brush, Rect layoutRect) const {
  check(checked()->DrawTextRect(text.get(), format.abi(), brush.abi(), layoutRect));
}
inline void Graphics2D::DrawText(const string_param& text, const TextFormat& format,
                                 const GraphicBrush& brush, float left, float top, float right,
                                 float bottom) const {
  check(checked()->DrawText(text.get(), format.abi(), brush.abi(), left, top, right, bottom));
}
inline void Graphics2D::DrawTextLayout(const TextLayout& layout, const GraphicBrush& brush, float x, float y,
                                       float width, float height) const {
  check(checked()->DrawTextLayout(layout.abi(), brush.abi(), x, y, width, height));
}
inline void Graphics2D::DrawTextLayoutRect(const TextLayout& layout, const GraphicBrush& brush,
                                           Rect rect) const {
  check(checked()->DrawTextLayoutRect(layout.abi(), brush.abi(), rect));
}
inline void Graphics2D::DrawTextLayout1(const TextLayout1& layout, const GraphicBrush& brush,
                                        Rect rect) const {
  check(checked()->DrawTextLayout1(layout.abi(), brush.abi(), rect));
}
inline void Graphics2D::PushLayer(const LayerParameters& parameters) const {
  check(checked()->PushLayer(parameters.abi()));
}
inline void Graphics2D::DrawRectangle(const GraphicBrush& brush, float x, float y, float width,
                                      float height) const {
  check(checked()->DrawRectangle(brush.abi(), x, y, width, height));
}
inline void Graphics2D::DrawRectangleRect(const GraphicBrush& brush, Rect rect) const {
  check(checked()->DrawRectangleRect(brush.abi(), rect));
}
inline void Graphics2D::DrawRectangleWithStyle(const GraphicBrush& brush, float x, float y, float width,
                                               float height, const StrokeStyle& strokeStyle) const {
  check(checked()->DrawRectangleWithStyle(brush.abi(), x, y, width, height, strokeStyle.abi()));
}
inline void Graphics2D::FillRectangle(const GraphicBrush& brush, float x, float y, float width,
                                      float height) const {
  check(checked()->FillRectangle(brush.abi(), x, y, width, height));
}
inline void Graphics2D::FillRectangleRect(const GraphicBrush& brush, Rect rect) const {
  check(checked()->FillRectangleRect(brush.abi(), rect));
}
inline void Graphics2D::FillEllipse(const GraphicBrush& brush, float centerX, float centerY, float radiusX,
                                    float radiusY) const {
  check(checked()->FillEllipse(brush.abi(), centerX, centerY, radiusX, radiusY));
}
inline void Graphics2D::DrawGlyphRun(float baselineOriginX, float baselineOriginY, const GlyphRun& glyphRun,
                                     const GraphicBrush& brush, std::int32_t measuringMode) const {
  check(
      checked()->DrawGlyphRun(baselineOriginX, baselineOriginY, glyphRun.abi(), brush.abi(), measuringMode));
}
inline void Graphics2D::DrawGlyphRun(float baselineOriginX, float baselineOriginY, const GlyphRun& glyphRun,
                                     const GraphicBrush& brush, MeasuringMode measuringMode) const {
  DrawGlyphRun(baselineOriginX, baselineOriginY, glyphRun, brush, static_cast<std::int32_t>(measuringMode));
}
inline void Graphics2D::DrawPathGeometry(const PathGeometry& geometry, const GraphicBrush& brush) const {
  check(checked()->DrawPathGeometry(geometry.abi(), brush.abi()));
}
inline void Graphics2D::DrawPathGeometryWithWidth(const PathGeometry& geometry, const GraphicBrush& brush,
                                                  float strokeWidth) const {
  check(checked()->DrawPathGeometryWithWidth(geometry.abi(), brush.abi(), strokeWidth));
}
inline void Graphics2D::DrawPathGeometryWithStyle(const PathGeometry& geometry, const GraphicBrush& brush,
                                                  float strokeWidth, const StrokeStyle& strokeStyle) const {
  check(checked()->DrawPathGeometryWithStyle(geometry.abi(), brush.abi(), strokeWidth, strokeStyle.abi()));
}
inline void Graphics2D::DrawGeometryGroup(const GeometryGroup& group, const GraphicBrush& brush) const {
  check(checked()->DrawGeometryGroup(group.abi(), brush.abi()));
}
inline void Graphics2D::DrawGeometryGroupWithWidth(const GeometryGroup& group, const GraphicBrush& brush,
                                                   float strokeWidth) const {
  check(checked()->DrawGeometryGroupWithWidth(group.abi(), brush.abi(), strokeWidth));
}
inline void Graphics2D::DrawGeometryGroupWithStyle(const GeometryGroup& group, const GraphicBrush& brush,
                                                   float strokeWidth, const StrokeStyle& strokeStyle) const {
  check(checked()->DrawGeometryGroupWithStyle(group.abi(), brush.abi(), strokeWidth, strokeStyle.abi()));
}
inline void Graphics2D::FillGeometryGroup(const GeometryGroup& group, const GraphicBrush& brush) const {
  check(checked()->FillGeometryGroup(group.abi(), brush.abi()));
}
inline GeometryGroup Graphics2D::CreateGeometryGroup(std::int32_t fillMode,
                                                     std::span<const PathGeometry> geometries) const {
  const projection::object_array<PathGeometry> geometries_abi(geometries);
  GeometryGroup::abi_type* result = nullptr;
  const HRESULT hr =
      checked()->CreateGeometryGroup(fillMode, geometries_abi.size(), geometries_abi.data(), &result);
  GeometryGroup result_object = GeometryGroup::attach(result);
  check(hr);
  return result_object;
}
inline GeometryGroup Graphics2D::CreateGeometryGroup(FillMode fillMode,
                                                     std::span<const PathGeometry> geometries) const {
  return CreateGeometryGroup(static_cast<std::int32_t>(fillMode), geometries);
}
inline GeometryGroup Graphics2D::CreateGeometryGroupFromGroups(std::int32_t fillMode,
                                                               std::span<const GeometryGroup> groups) const {
  const projection::object_array<GeometryGroup> groups_abi(groups);
  GeometryGroup::abi_type* result = nullptr;
  const HRESULT hr =
      checked()->CreateGeometryGroupFromGroups(fillMode, groups_abi.size(), groups_abi.data(), &result);
  GeometryGroup result_object = GeometryGroup::attach(result);
  check(hr);
  return result_object;
}
inline GeometryGroup Graphics2D::CreateGeometryGroupFromGroups(FillMode fillMode,
                                                               std::span<const GeometryGroup> groups) const {
  return CreateGeometryGroupFromGroups(static_cast<std::int32_t>(fillMode), groups);
}
inline DrawingStateBlock Graphics2D::SaveDrawingState() const {
  DrawingStateBlock::abi_type* result = nullptr;
  const HRESULT hr = checked()->SaveDrawingState(&result);
  DrawingStateBlock result_object = DrawingStateBlock::attach(result);
  check(hr);
  return result_object;
}
inline StrokeStyle Graphics2D::CreateStrokeStyle(std::int32_t startCap, std::int32_t endCap,
                                                 std::int32_t dashCap, std::int32_t lineJoin,
                                                 std::int32_t dashStyle, std::int32_t transformType,
                                                 float miterLimit, float dashOffset,
                                                 std::span<const float> dashes) const {
  StrokeStyle::abi_type* result = nullptr;
  const HRESULT hr = checked()->CreateStrokeStyle(
      startCap, endCap, dashCap, lineJoin, dashStyle, transformType, miterLimit, dashOffset,
      projection::array_length(dashes.size()), const_cast<float*>(dashes.data()), &result);
  StrokeStyle result_object = StrokeStyle::attach(result);
  check(hr);
  return result_object;
}
inline StrokeStyle Graphics2D::CreateStrokeStyle(CapStyle startCap, CapStyle endCap, CapStyle dashCap,
                                                 LineJoin lineJoin, DashStyle dashStyle,
                                                 StrokeTransformType transformType, float miterLimit,
                                                 float dashOffset, std::span<const float> dashes) const {
  return CreateStrokeStyle(static_cast<std::int32_t>(startCap), static_cast<std::int32_t>(endCap),
                           static_cast<std::int32_t>(dashCap), static_cast<std::int32_t>(lineJoin),
                           static_cast<std::int32_t>(dashStyle), static_cast<std::int32_t>(transformType),
                           miterLimit, dashOffset, dashes);
}
inline Matrix Graphics2D::Multiply(const Matrix& first, const Matrix& second) const {
  Matrix::abi_type* result = nullptr;
  const HRESULT hr = checked()->Multiply(first.abi(), second.abi(), &result);
  Matrix result_object = Matrix::attach(result);
  check(hr);
  return result_object;
}
inline PathGeometry Graphics2D::CreatePathGeometry() const {
  PathGeometry::abi_type* result = nullptr;
  const HRESULT hr = checked()->CreatePathGeometry(&result);
  PathGeometry result_object = PathGeometry::attach(result);
  check(hr);
  return result_object;
}
inline Bitmap Graphics2D::CreateBitmapFromWicBitmap(const Object& source) const {
  Bitmap::abi_type* result = nullptr;
  const HRESULT hr = checked()->CreateBitmapFromWicBitmap(source.abi(), &result);
  Bitmap result_object = Bitmap::attach(result);
  check(hr);
  return result_object;
}
inline void Graphics2D::DrawBitmap(const Bitmap& bitmap, Rect destinationRect, float opacity,
                                   std::int32_t interpolationMode) const {
  check(checked()->DrawBitmap(bitmap.abi(), destinationRect, opacity, interpolationMode));
}
inline void Graphics2D::DrawBitmap(const Bitmap& bitmap, Rect destinationRect, float opacity,
                                   BitmapInterpolationMode interpolationMode) const {
  DrawBitmap(bitmap, destinationRect, opacity, static_cast<std::int32_t>(interpolationMode));
}
inline void Graphics2D::PushAxisAlignedClip(Rect clipRect, std::int32_t antialiasMode) const {
  check(checked()->PushAxisAlignedClip(clipRect, antialiasMode));
}
inline void Graphics2D::PushAxisAlignedClip(Rect clipRect, AntialiasMode antialiasMode) const {
  PushAxisAlignedClip(clipRect, static_cast<std::int32_t>(antialiasMode));
}
inline void Graphics2D::RestoreDrawingState(const DrawingStateBlock& block) const {
  check(checked()->RestoreDrawingState(block.abi()));
}
inline void Graphics2D::PopAxisAlignedClip() const { check(checked()->PopAxisAlignedClip()); }
inline void Graphics2D::BeginDraw() const { check(checked()->BeginDraw()); }
inline void Graphics2D::EndDraw() const { check(checked()->EndDraw()); }

}  // namespace tessalind
