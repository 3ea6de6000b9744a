// BitmapDecoder: a decoder over a caller's stream; its frame count and its frames.
#pragma once

#include "imaging/imaging_wrapper.h"

namespace tessalind::imaging {

class BitmapDecoder final : public ImagingWrapper<BitmapDecoder, u"BitmapDecoder",
                                                  __IBitmapDecoderPublicNonVirtuals, IWICBitmapDecoder> {
 public:
  using ImagingWrapper::ImagingWrapper;
  HRESULT GetFrameCount(std::uint32_t* result) override;
  // A new BitmapFrameDecode on every call; an index with no frame raises the decoder's error.
  HRESULT GetFrame(std::uint32_t index, __IBitmapFrameDecodePublicNonVirtuals** result) override;
};

}  // namespace tessalind::imaging
