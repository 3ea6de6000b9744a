// BitmapLock: a lock on a rectangle of a WicBitmap; its size, stride and pixel address.
// While it lives its pixels are listed among the live locks (see live_locks.h).
#pragma once

#include "imaging/imaging_wrapper.h"

namespace tessalind::imaging {

class BitmapLock final
    : public ImagingWrapper<BitmapLock, u"BitmapLock", __IBitmapLockPublicNonVirtuals, IWICBitmapLock> {
 public:
  explicit BitmapLock(ComPtr<IWICBitmapLock> lock);

  HRESULT GetSize(ABI::Windows::Foundation::Size* result) override;
  HRESULT GetStride(std::uint32_t* result) override;
  // bufferSize is -1 when the locked bytes pass 2^31 - 1.
  HRESULT GetDataPointer(std::int32_t* bufferSize, PixelDataAddress* result) override;

  // Unlists the pixels, then gives the lock back.
  void destroy();

 private:
  std::uint8_t* data_ = nullptr;
  UINT size_ = 0;
};

}  // namespace tessalind::imaging
