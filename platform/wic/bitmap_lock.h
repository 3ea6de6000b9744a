// A lock on a rectangle of a bitmap's pixels: their address, size and stride while it lives.
// It keeps the bitmap alive and gives its lock back on the last release.
#pragma once

#include "platform/com/com_object.h"
#include "platform/wic/bitmap.h"

namespace tessalind::platform::wic {

class BitmapLock final : public ComObject<BitmapLock, IWICBitmapLock> {
 public:
  BitmapLock(Bitmap* bitmap, const WICRect& rect, bool write);
  ~BitmapLock();

  HRESULT GetSize(UINT* width, UINT* height) override;
  HRESULT GetStride(UINT* stride) override;
  // From the rectangle's first pixel (the byte holding it, for sub-byte formats) to the last.
  HRESULT GetDataPointer(UINT* bufferSize, WICInProcPointer* data) override;
  HRESULT GetPixelFormat(WICPixelFormatGUID* format) override;

 private:
  ComPtr<Bitmap> bitmap_;
  const WICRect rect_;
  const bool write_;
};

}  // namespace tessalind::platform::wic
