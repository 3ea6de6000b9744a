/*
 * Gives a caller direct access to a rectangle of a bitmap's memory and ends that access when
 * destroyed.
 */
#include "platform/wic/bitmap_lock.h"

#include "platform/wic/pixel_rect.h"

namespace tessalind::platform::wic {

BitmapLock::BitmapLock(Bitmap* bitmap, const WICRect& rect, bool write)
    : bitmap_(bitmap), rect_(rect), write_(write) {}

// The body runs before the members are destroyed, so bitmap_ still holds the bitmap during unlock.
BitmapLock::~BitmapLock() { bitmap_->unlock(write_); }

HRESULT BitmapLock::GetSize(UINT* width, UINT* height) {
  if (!width || !height) return E_INVALIDARG;
  *width = static_cast<UINT>(rect_.Width);
  *height = static_cast<UINT>(rect_.Height);
  return S_OK;
}

// This is the stride of the whole bitmap, not of the rectangle, because the pointer leads into the
// bitmap's own rows.
HRESULT BitmapLock::GetStride(UINT* stride) {
  if (!stride) return E_INVALIDARG;
  *stride = static_cast<UINT>(bitmap_->stride());
  return S_OK;
}

HRESULT BitmapLock::GetDataPointer(UINT* bufferSize, WICInProcPointer* data) {
  if (!bufferSize || !data) return E_INVALIDARG;
  const PixelFormatInfo& format = bitmap_->format();
  // Works in bits because a rectangle may start or end inside a byte. At 1 bit a pixel, X 10 and
  // Width 7 cover bits 10 to 16, so row is (17 + 7) / 8 - 10 / 8 = 2 bytes.
  const std::uint64_t first_bit = std::uint64_t(rect_.X) * format.bits_per_pixel;
  const std::uint64_t end_bit = first_bit + std::uint64_t(rect_.Width) * format.bits_per_pixel;
  const std::uint64_t row = (end_bit + 7) / 8 - first_bit / 8;
  *data = bitmap_->pixels() + std::uint64_t(rect_.Y) * bitmap_->stride() + first_bit / 8;
  *bufferSize =
      static_cast<UINT>(bytes_for_rows(static_cast<std::uint64_t>(rect_.Height), row, bitmap_->stride()));
  return S_OK;
}

HRESULT BitmapLock::GetPixelFormat(WICPixelFormatGUID* format) {
  if (!format) return E_INVALIDARG;
  *format = bitmap_->format().guid;
  return S_OK;
}

}  // namespace tessalind::platform::wic
