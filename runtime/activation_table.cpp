/*
 * Finds the activation factory for a class id. Each constant row pairs an id with a create_factory
 * instantiation; get_activation_factory walks the rows and calls the creator of the first match,
 * so every request builds a new factory and lookups share no mutable state. A new class needs its
 * row added and the asserted row count raised in the same change.
 */
#include "runtime/activation_table.h"

#include "drawing/graphics2d.h"
#include "imaging/image_factory.h"
#include "imaging/pixel_format.h"
#include "resources/graphic_brush.h"
#include "resources/layer_parameters.h"
#include "resources/matrix.h"
#include "resources/path_geometry.h"
#include "text/glyph_run.h"
#include "text/graphics.h"
#include "text/text_format.h"
#include "text/text_layout.h"
#include "text/text_layout1.h"

namespace tessalind::runtime {

namespace {
// One row a class, in the published order. Classes without a default constructor or a
// factory interface of their own get NoConstructorFactory.
// clang-format off
constexpr ActivationRow rows[] = {
    row<text::GraphicsFactory>(),
    row<NoConstructorFactory<u"Layer">>(),
    row<NoConstructorFactory<u"Bitmap">>(),
    row<NoConstructorFactory<u"FontCollection">>(),
    row<NoConstructorFactory<u"FontFamily">>(),
    row<NoConstructorFactory<u"FontList">>(),
    row<NoConstructorFactory<u"Font">>(),
    row<NoConstructorFactory<u"LocalizedStrings">>(),
    row<text::GlyphRunFactory>(),
    row<NoConstructorFactory<u"FontFace">>(),
    row<NoConstructorFactory<u"FontFile">>(),
    row<NoConstructorFactory<u"StrokeStyle">>(),
    row<resources::LayerParametersFactory>(),
    row<resources::PathGeometryFactory>(),
    row<NoConstructorFactory<u"GeometryGroup">>(),
    row<NoConstructorFactory<u"GeometrySink">>(),
    row<NoConstructorFactory<u"DrawingStateBlock">>(),
    row<NoConstructorFactory<u"Geometry">>(),
    row<resources::GraphicBrushFactory>(),
    row<resources::MatrixFactory>(),
    row<imaging::ImageFactoryFactory>(),
    row<NoConstructorFactory<u"FormatConverter">>(),
    row<NoConstructorFactory<u"BitmapDecoder">>(),
    row<NoConstructorFactory<u"BitmapFrameDecode">>(),
    row<NoConstructorFactory<u"JpegBitmapEncoder">>(),
    row<NoConstructorFactory<u"PngBitmapEncoder">>(),
    row<NoConstructorFactory<u"BitmapFrameEncode">>(),
    row<NoConstructorFactory<u"ImageStream">>(),
    row<NoConstructorFactory<u"Palette">>(),
    row<NoConstructorFactory<u"WicBitmap">>(),
    row<NoConstructorFactory<u"BitmapLock">>(),
    row<imaging::PixelFormatFactory>(),
    row<drawing::Graphics2DFactory>(),
    row<text::TextFormatFactory>(),
    row<text::TextLayout1Factory>(),
    row<text::TextLayoutFactory>(),
};
// clang-format on
static_assert(std::size(rows) == 36);
}  // namespace

// The span views the static array, so it stays valid while the module is loaded and its holder
// owns nothing.
std::span<const ActivationRow> activation_table() { return rows; }

// The whole id must match, case included: the id ending in Font does not match the FontFace row,
// whatever the row order. An unknown id returns an error with *factory already null.
HRESULT get_activation_factory(HSTRING class_id, IActivationFactory** factory) {
  if (!factory) return E_POINTER;
  *factory = nullptr;
  std::uint32_t length = 0;
  // A null HSTRING is the empty string and yields length 0, which equals no row because class ids
  // carry the namespace prefix.
  const char16_t* chars = WindowsGetStringRawBuffer(class_id, &length);
  const std::u16string_view wanted(chars, length);
  // A class without a default constructor still gets its factory here; the refusal comes later,
  // from ActivateInstance. The creator's own failure code is returned unchanged.
  for (const ActivationRow& r : rows)
    if (r.class_id == wanted)
      return r.create_factory(IActivationFactory::iid, reinterpret_cast<void**>(factory));
  constexpr HRESULT class_not_available = make_hresult(0x80040111);
  return class_not_available;
}

}  // namespace tessalind::runtime
