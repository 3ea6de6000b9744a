/*
 * Sets up a native WIC converter from wrapper objects: the source and palette are turned into
 * their native counterparts, then one call hands them over, and a refusal is raised with the
 * argument rules.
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
    // A null palette is passed on as null; otherwise the pointer is borrowed from the Palette
    // wrapper, while native_source above holds a counted reference.
    IWICPalette* native_palette = palette ? palette_of(palette)->native() : nullptr;
    runtime::check_arguments(
        native()->Initialize(native_source.get(), dstFormat, static_cast<WICBitmapDitherType>(dither),
                             native_palette, alphaThresholdPercent,
                             static_cast<WICBitmapPaletteType>(paletteTranslate)),
        u"dither must be 0 to 8, paletteTranslate 0 to 12, alphaThresholdPercent from 0 to 100, and the "
        u"palette hold from 1 to as many colours as the target format indexes");
  });
}

}  // namespace tessalind::imaging
