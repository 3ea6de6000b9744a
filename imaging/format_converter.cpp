/*
 * Sets up a WIC format converter from wrapped objects, resolving source and palette to their
 * native forms first, so a wrong or closed one raises before WIC is called.
 */
#include "imaging/format_converter.h"

#include "imaging/bitmap_source.h"
#include "imaging/palette.h"

namespace tessalind::imaging {

HRESULT FormatConverter::Initialize(IInspectable* source, GUID dstFormat, std::int32_t dither,
                                    __IPalettePublicNonVirtuals* palette, double alphaThresholdPercent,
                                    std::int32_t paletteTranslate) {
  return runtime::invoke(this, [&] {
    const ComPtr<IWICBitmapSource> native_source = bitmap_source_of(source);
    // This raw pointer holds no reference, so the caller's palette must stay open until Initialize
    // returns.
    IWICPalette* native_palette = palette ? palette_of(palette)->native() : nullptr;
    runtime::check(native()->Initialize(
        native_source.get(), dstFormat, static_cast<WICBitmapDitherType>(dither), native_palette,
        alphaThresholdPercent, static_cast<WICBitmapPaletteType>(paletteTranslate)));
  });
}

}  // namespace tessalind::imaging
