/*
 * Wraps a WIC lock and keeps its pixel range listed in live_locks from construction to destroy,
 * which is what lets WritePixelsFromPointer accept addresses inside it.
 */
#include "imaging/bitmap_lock.h"

#include "imaging/live_locks.h"
#include "runtime/boundary_values.h"

namespace tessalind::imaging {

// Listing comes last, so a lock whose data pointer cannot be had raises without being listed.
BitmapLock::BitmapLock(ComPtr<IWICBitmapLock> lock) : ImagingWrapper(std::move(lock)) {
  runtime::check(native_->GetDataPointer(&size_, &data_));
  live_locks::add(this, data_, size_);
}

// Unlisted first, because the address may stop being valid once the lock is released.
void BitmapLock::destroy() {
  live_locks::remove(this);
  native_.reset();
}

HRESULT BitmapLock::GetSize(ABI::Windows::Foundation::Size* result) {
  return runtime::invoke(this, result, [&] {
    UINT width = 0, height = 0;
    runtime::check(native()->GetSize(&width, &height));
    return runtime::size_from_pixels(width, height);
  });
}

HRESULT BitmapLock::GetStride(std::uint32_t* result) {
  return runtime::invoke(this, result, [&] {
    UINT stride = 0;
    runtime::check(native()->GetStride(&stride));
    return stride;
  });
}

HRESULT BitmapLock::GetDataPointer(std::int32_t* bufferSize, PixelDataAddress* result) {
  // A closed lock is reported ahead of a null bufferSize.
  if (disposed()) return runtime::closed_failure(this);
  if (!bufferSize) return runtime::missing_result(this);
  *bufferSize = 0;
  std::int32_t size = 0;
  const HRESULT hr = runtime::invoke(this, result, [&] {
    UINT bytes = 0;
    WICInProcPointer data = nullptr;
    runtime::check(native()->GetDataPointer(&bytes, &data));
    size = bytes > 0x7FFFFFFFu ? -1 : static_cast<std::int32_t>(bytes);
    return PixelDataAddress{static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(data)), 0};
  });
  // Set only on success, so a failure leaves the 0 written above.
  if (SUCCEEDED(hr)) *bufferSize = size;
  return hr;
}

}  // namespace tessalind::imaging
