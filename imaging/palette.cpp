/*
 * Fills a WIC palette from a caller's colour array, reads it back into a fresh array, and finds
 * the Palette behind an interface pointer.
 */
#include "imaging/palette.h"

#include "runtime/array.h"

namespace tessalind::imaging {

HRESULT Palette::InitializeCustom(std::uint32_t colorsLength, std::int32_t* colors) {
  return runtime::invoke(this, [&] {
    const auto copy = runtime::Array<std::int32_t>::copy_of(
        runtime::Array<std::int32_t>::wrap(colorsLength, colors), colorsLength);
    // The cast keeps all 32 bits of each colour, so -1 reaches WIC as 0xFFFFFFFF, opaque white.
    runtime::check_arguments(
        native()->InitializeCustom(reinterpret_cast<WICColor*>(copy.data()), colorsLength),
        u"colorsLength must be at most 256");
  });
}

HRESULT Palette::GetColors(std::uint32_t* resultLength, std::int32_t** result) {
  return runtime::invoke(this, resultLength, result, [&] {
    UINT count = 0;
    // The count comes first because it sizes the array; at zero the second call is skipped and an
    // empty array is returned.
    runtime::check(native()->GetColorCount(&count));
    auto colors = runtime::Array<std::int32_t>::allocate(count);
    UINT actual = 0;
    if (count)
      runtime::check(native()->GetColors(count, reinterpret_cast<WICColor*>(colors.data()), &actual));
    return colors;
  });
}

ComPtr<Palette> palette_of(IUnknown* palette) {
  ComPtr<Palette> found = runtime::implementation_of<Palette>(palette);
  if (!found) runtime::RaiseFromHResult(E_INVALIDARG, u"palette must be a Palette of this component");
  return found;
}

}  // namespace tessalind::imaging
