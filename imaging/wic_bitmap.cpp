/*
 * Reports a bitmap's size and locks a rectangle of it, converting between Windows Runtime geometry
 * and WIC's pixel types on the way.
 */
#include "imaging/wic_bitmap.h"

#include "imaging/bitmap_lock.h"
#include "runtime/boundary_values.h"

namespace tessalind::imaging {

HRESULT WicBitmap::GetSize(ABI::Windows::Foundation::Size* result) {
  return runtime::invoke(this, result, [&] {
    UINT width = 0, height = 0;
    runtime::check(native()->GetSize(&width, &height));
    return runtime::size_from_pixels(width, height);
  });
}

HRESULT WicBitmap::Lock(ABI::Windows::Foundation::Rect rect, std::int32_t flags,
                        __IBitmapLockPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IBitmapLockPublicNonVirtuals* {
    const WICRect area = runtime::to_wic(rect);
    // flags combine as bits, so 3 is 1 | 2, read and write. WIC refuses a rectangle reaching past
    // the bitmap, and obtain raises that with this rule before any BitmapLock is made.
    ComPtr<IWICBitmapLock> lock = obtain<IWICBitmapLock>(
        [&](IWICBitmapLock** out) { return native()->Lock(&area, static_cast<DWORD>(flags), out); },
        u"rect must lie inside the bitmap with a width and height of at least 1, and flags be 1 (read), "
        u"2 (write) or 3 (both)");
    return wrap<BitmapLock>(std::move(lock));
  });
}

}  // namespace tessalind::imaging
