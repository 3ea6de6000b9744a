// ImageStream: an imaging stream over a caller's stream, for encoders to write into.
#pragma once

#include "imaging/imaging_wrapper.h"

namespace tessalind::imaging {

class ImageStream final
    : public ImagingWrapper<ImageStream, u"ImageStream", __IImageStreamPublicNonVirtuals, IWICStream> {
 public:
  using ImagingWrapper::ImagingWrapper;
  HRESULT Commit() override;
};

}  // namespace tessalind::imaging
