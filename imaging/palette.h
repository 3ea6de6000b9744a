// Palette: a colour table filled from an array of 0xAARRGGBB colours and read back as one.
#pragma once

#include "imaging/imaging_wrapper.h"

namespace tessalind::imaging {

class Palette final : public ImagingWrapper<Palette, u"Palette", __IPalettePublicNonVirtuals, IWICPalette> {
 public:
  using ImagingWrapper::ImagingWrapper;
  HRESULT InitializeCustom(std::uint32_t colorsLength, std::int32_t* colors) override;
  // A new array on every call.
  HRESULT GetColors(std::uint32_t* resultLength, std::int32_t** result) override;
};

// The Palette of this component behind palette: E_INVALIDARG for any other object.
ComPtr<Palette> palette_of(IUnknown* palette);

}  // namespace tessalind::imaging
