// FormatConverter: converts a bitmap source to another pixel format; itself a bitmap source.
#pragma once

#include "imaging/imaging_wrapper.h"

namespace tessalind::imaging {

class FormatConverter final
    : public ImagingWrapper<FormatConverter, u"FormatConverter", __IFormatConverterPublicNonVirtuals,
                            IWICFormatConverter> {
 public:
  using ImagingWrapper::ImagingWrapper;
  // source: a bitmap source of this component; palette may be null.
  HRESULT Initialize(IInspectable* source, GUID dstFormat, std::int32_t dither,
                     __IPalettePublicNonVirtuals* palette, double alphaThresholdPercent,
                     std::int32_t paletteTranslate) override;
};

}  // namespace tessalind::imaging
