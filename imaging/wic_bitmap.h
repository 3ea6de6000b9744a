// WicBitmap: an imaging bitmap in memory whose rectangles can be locked; also a bitmap source.
#pragma once

#include "imaging/imaging_wrapper.h"

namespace tessalind::imaging {

class WicBitmap final
    : public ImagingWrapper<WicBitmap, u"WicBitmap", __IWicBitmapPublicNonVirtuals, IWICBitmap> {
 public:
  using ImagingWrapper::ImagingWrapper;
  HRESULT GetSize(ABI::Windows::Foundation::Size* result) override;
  HRESULT Lock(ABI::Windows::Foundation::Rect rect, std::int32_t flags,
               __IBitmapLockPublicNonVirtuals** result) override;
};

}  // namespace tessalind::imaging
