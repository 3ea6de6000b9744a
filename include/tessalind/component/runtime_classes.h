// The component's 36 runtime classes: their class names, in the order of the module's
// activation table, and forward declarations of their interfaces (the interfaces name
// one another across subsystems).
#pragma once

#include <array>
#include <string_view>

namespace ABI::Quorvantel::Tessalind::WinRT {

// Class names a client passes to DllGetActivationFactory.
inline constexpr char16_t RuntimeClass_Graphics[] = u"Quorvantel.Tessalind.WinRT.Graphics";
// Being constexpr arrays, these names keep a terminating zero that the views in RuntimeClassNames
// drop: this one has 33 elements, but its view has length 32. Take a length from the view, not
// from the array's size.
inline constexpr char16_t RuntimeClass_Layer[] = u"Quorvantel.Tessalind.WinRT.Layer";
// Not interchangeable with RuntimeClass_WicBitmap: this class is a device bitmap sized in
// device-independent pixels, while a WicBitmap lives in memory, is sized in pixels and can be
// locked.
inline constexpr char16_t RuntimeClass_Bitmap[] = u"Quorvantel.Tessalind.WinRT.Bitmap";
inline constexpr char16_t RuntimeClass_FontCollection[] = u"Quorvantel.Tessalind.WinRT.FontCollection";
inline constexpr char16_t RuntimeClass_FontFamily[] = u"Quorvantel.Tessalind.WinRT.FontFamily";
inline constexpr char16_t RuntimeClass_FontList[] = u"Quorvantel.Tessalind.WinRT.FontList";
inline constexpr char16_t RuntimeClass_Font[] = u"Quorvantel.Tessalind.WinRT.Font";
inline constexpr char16_t RuntimeClass_LocalizedStrings[] = u"Quorvantel.Tessalind.WinRT.LocalizedStrings";
inline constexpr char16_t RuntimeClass_GlyphRun[] = u"Quorvantel.Tessalind.WinRT.GlyphRun";
inline constexpr char16_t RuntimeClass_FontFace[] = u"Quorvantel.Tessalind.WinRT.FontFace";
inline constexpr char16_t RuntimeClass_FontFile[] = u"Quorvantel.Tessalind.WinRT.FontFile";
inline constexpr char16_t RuntimeClass_StrokeStyle[] = u"Quorvantel.Tessalind.WinRT.StrokeStyle";
inline constexpr char16_t RuntimeClass_LayerParameters[] = u"Quorvantel.Tessalind.WinRT.LayerParameters";
inline constexpr char16_t RuntimeClass_PathGeometry[] = u"Quorvantel.Tessalind.WinRT.PathGeometry";
inline constexpr char16_t RuntimeClass_GeometryGroup[] = u"Quorvantel.Tessalind.WinRT.GeometryGroup";
inline constexpr char16_t RuntimeClass_GeometrySink[] = u"Quorvantel.Tessalind.WinRT.GeometrySink";
inline constexpr char16_t RuntimeClass_DrawingStateBlock[] = u"Quorvantel.Tessalind.WinRT.DrawingStateBlock";
inline constexpr char16_t RuntimeClass_Geometry[] = u"Quorvantel.Tessalind.WinRT.Geometry";
inline constexpr char16_t RuntimeClass_GraphicBrush[] = u"Quorvantel.Tessalind.WinRT.GraphicBrush";
inline constexpr char16_t RuntimeClass_Matrix[] = u"Quorvantel.Tessalind.WinRT.Matrix";
inline constexpr char16_t RuntimeClass_ImageFactory[] = u"Quorvantel.Tessalind.WinRT.ImageFactory";
inline constexpr char16_t RuntimeClass_FormatConverter[] = u"Quorvantel.Tessalind.WinRT.FormatConverter";
inline constexpr char16_t RuntimeClass_BitmapDecoder[] = u"Quorvantel.Tessalind.WinRT.BitmapDecoder";
inline constexpr char16_t RuntimeClass_BitmapFrameDecode[] = u"Quorvantel.Tessalind.WinRT.BitmapFrameDecode";
// JPEG stands at index 24 and PNG at 25, the reverse of their order in imaging.h. The two
// interfaces have the same members but different IIDs, so a swap in the table would pair a name
// with the wrong class.
inline constexpr char16_t RuntimeClass_JpegBitmapEncoder[] = u"Quorvantel.Tessalind.WinRT.JpegBitmapEncoder";
inline constexpr char16_t RuntimeClass_PngBitmapEncoder[] = u"Quorvantel.Tessalind.WinRT.PngBitmapEncoder";
inline constexpr char16_t RuntimeClass_BitmapFrameEncode[] = u"Quorvantel.Tessalind.WinRT.BitmapFrameEncode";
inline constexpr char16_t RuntimeClass_ImageStream[] = u"Quorvantel.Tessalind.WinRT.ImageStream";
inline constexpr char16_t RuntimeClass_Palette[] = u"Quorvantel.Tessalind.WinRT.Palette";
inline constexpr char16_t RuntimeClass_WicBitmap[] = u"Quorvantel.Tessalind.WinRT.WicBitmap";
inline constexpr char16_t RuntimeClass_BitmapLock[] = u"Quorvantel.Tessalind.WinRT.BitmapLock";
inline constexpr char16_t RuntimeClass_PixelFormat[] = u"Quorvantel.Tessalind.WinRT.PixelFormat";
// Shares its first letters with RuntimeClass_Graphics, which is the entry point to fonts, so a
// name has to be compared whole. A prefix test would take this class for that one, which comes
// first in the table.
inline constexpr char16_t RuntimeClass_Graphics2D[] = u"Quorvantel.Tessalind.WinRT.Graphics2D";
inline constexpr char16_t RuntimeClass_TextFormat[] = u"Quorvantel.Tessalind.WinRT.TextFormat";
inline constexpr char16_t RuntimeClass_TextLayout1[] = u"Quorvantel.Tessalind.WinRT.TextLayout1";
// A new class needs its constant, an entry at the matching place in RuntimeClassNames and a larger
// array size. With the size left at 36 a 37th entry does not compile, but a size of 37 with 36
// entries compiles and leaves an empty view at the end.
inline constexpr char16_t RuntimeClass_TextLayout[] = u"Quorvantel.Tessalind.WinRT.TextLayout";

// All 36 class names, in activation-table order.
inline constexpr std::array<std::u16string_view, 36> RuntimeClassNames = {
    RuntimeClass_Graphics,
    RuntimeClass_Layer,
    RuntimeClass_Bitmap,
    RuntimeClass_FontCollection,
    RuntimeClass_FontFamily,
    RuntimeClass_FontList,
    RuntimeClass_Font,
    RuntimeClass_LocalizedStrings,
    RuntimeClass_GlyphRun,
    RuntimeClass_FontFace,
    RuntimeClass_FontFile,
    RuntimeClass_StrokeStyle,
    RuntimeClass_LayerParameters,
    RuntimeClass_PathGeometry,
    RuntimeClass_GeometryGroup,
    RuntimeClass_GeometrySink,
    RuntimeClass_DrawingStateBlock,
    RuntimeClass_Geometry,
    RuntimeClass_GraphicBrush,
    RuntimeClass_Matrix,
    RuntimeClass_ImageFactory,
    RuntimeClass_FormatConverter,
    RuntimeClass_BitmapDecoder,
    RuntimeClass_BitmapFrameDecode,
    RuntimeClass_JpegBitmapEncoder,
    RuntimeClass_PngBitmapEncoder,
    RuntimeClass_BitmapFrameEncode,
    RuntimeClass_ImageStream,
    RuntimeClass_Palette,
    RuntimeClass_WicBitmap,
    RuntimeClass_BitmapLock,
    RuntimeClass_PixelFormat,
    RuntimeClass_Graphics2D,
    RuntimeClass_TextFormat,
    RuntimeClass_TextLayout1,
    RuntimeClass_TextLayout,
};

// Each class's default interface.
struct __IGraphicsPublicNonVirtuals;
// Incomplete until its own header defines it: pointers to it can be declared, but calling a
// member, reading iid or converting to IInspectable needs the definition.
struct __ILayerPublicNonVirtuals;
struct __IBitmapPublicNonVirtuals;
struct __IFontCollectionPublicNonVirtuals;
struct __IFontFamilyPublicNonVirtuals;
struct __IFontListPublicNonVirtuals;
struct __IFontPublicNonVirtuals;
struct __ILocalizedStringsPublicNonVirtuals;
struct __IGlyphRunPublicNonVirtuals;
// FontCollection's GetFontFromFontFace takes this type before text.h defines it.
struct __IFontFacePublicNonVirtuals;
struct __IFontFilePublicNonVirtuals;
struct __IStrokeStylePublicNonVirtuals;
struct __ILayerParametersPublicNonVirtuals;
struct __IPathGeometryPublicNonVirtuals;
struct __IGeometryGroupPublicNonVirtuals;
// PathGeometry both returns a sink and takes one as the target of a combination, ahead of the
// sink's definition in resources.h.
struct __IGeometrySinkPublicNonVirtuals;
struct __IDrawingStateBlockPublicNonVirtuals;
struct __IGeometryPublicNonVirtuals;
struct __IGraphicBrushPublicNonVirtuals;
// Lets the GDI-compatible members of FontFace take a transform without text.h including
// resources.h, where the matrix is defined.
struct __IMatrixPublicNonVirtuals;
struct __IImageFactoryPublicNonVirtuals;
struct __IFormatConverterPublicNonVirtuals;
struct __IBitmapDecoderPublicNonVirtuals;
struct __IBitmapFrameDecodePublicNonVirtuals;
struct __IJpegBitmapEncoderPublicNonVirtuals;
struct __IPngBitmapEncoderPublicNonVirtuals;
struct __IBitmapFrameEncodePublicNonVirtuals;
struct __IImageStreamPublicNonVirtuals;
// Named by FormatConverter's Initialize before imaging.h reaches its definition.
struct __IPalettePublicNonVirtuals;
struct __IWicBitmapPublicNonVirtuals;
struct __IBitmapLockPublicNonVirtuals;
struct __IPixelFormatPublicNonVirtuals;
struct __IGraphics2DPublicNonVirtuals;
struct __ITextFormatPublicNonVirtuals;
// Derives from IInspectable, not from the TextLayout interface, so a pointer to one does not
// convert to the other in C++.
struct __ITextLayout1PublicNonVirtuals;
struct __ITextLayoutPublicNonVirtuals;

// Factory and statics interfaces, carried by the activation factories of their classes.
struct __IGraphicBrushFactory;
// Makes matrices from six floats; the matrix interface has getters only, so a changed transform
// means a new object.
struct __IMatrixFactory;
struct __IGraphics2DFactory;
struct __ITextFormatFactory;
// Its CreateInstance1 starts from an existing TextLayout, so that object has to be made first.
struct __ITextLayout1Factory;
struct __ITextLayoutFactory;
// Unlike the factories above, it creates no objects: its members return pixel-format GUIDs and
// compute bits per pixel and stride.
struct __IPixelFormatStatics;

}  // namespace ABI::Quorvantel::Tessalind::WinRT
