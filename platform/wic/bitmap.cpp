/*
 * Implements a WIC bitmap whose pixels sit in one zeroed block, filled at creation or copied later
 * from another bitmap source. While source_ is set the pixels are still to be fetched;
 * cache_source fetches them and drops the source, and from then on pixels_ serves every copy and
 * lock. The create functions check format and size before building a bitmap, and hand it out only
 * once it is fully set up. mutex_ guards the caching state, palette, resolution and lock counts,
 * while size and format are read without it.
 */
#include "platform/wic/bitmap.h"

#include <cmath>

#include "platform/wic/bitmap_lock.h"
#include "platform/wic/memory_guard.h"
#include "platform/wic/palette.h"
#include "platform/wic/pixel_rect.h"

namespace tessalind::platform::wic {

namespace {

// Sizes whose pixels a lock can hand out with a 32-bit byte count.
HRESULT check_size(UINT width, UINT height, const PixelFormatInfo& format) {
  // The upper bound lets the sizes fit the signed fields of a WICRect, which Lock and
  // create_bitmap_from_memory fill by casting.
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return E_INVALIDARG;
  // At 4 bytes per pixel, 40000 x 40000 needs 6,400,000,000 bytes and is refused.
  if (Bitmap::stride_for(format, width) * height > 0xFFFFFFFFu) return WINCODEC_ERR_VALUEOVERFLOW;
  return S_OK;
}

}  // namespace

// Allocates nothing, so allocate or attach_source has to follow before the bitmap is used.
Bitmap::Bitmap(UINT width, UINT height, const PixelFormatInfo& format)
    : width_(width), height_(height), format_(format), stride_(stride_for(format, width)) {}

Bitmap::~Bitmap() { std::free(pixels_); }

// Replaces pixels_ without freeing it, so call it only while pixels_ is null.
HRESULT Bitmap::allocate() {
  // calloc: the pages of a large bitmap cost nothing until they are written.
  pixels_ = static_cast<std::uint8_t*>(std::calloc(stride_ * height_, 1));
  return pixels_ ? S_OK : E_OUTOFMEMORY;
}

// Runs before create_bitmap_from_source hands the bitmap out, so the fields are set without
// mutex_. Resolution and palette are copied at once; only the pixels may wait.
HRESULT Bitmap::attach_source(IWICBitmapSource* source, WICBitmapCreateCacheOption option) {
  if (option > WICBitmapCacheOnLoad) return E_INVALIDARG;
  if (HRESULT hr = source->GetResolution(&dpi_x_, &dpi_y_); FAILED(hr)) return hr;
  if (format_.indexed()) {
    ComPtr<IWICPalette> palette;
    HRESULT hr = create_palette(palette.put());
    if (SUCCEEDED(hr)) hr = source->CopyPalette(palette.get());
    if (SUCCEEDED(hr)) hr = read_palette(palette.get(), palette_);
    // A source without a palette gives a copy without one.
    if (FAILED(hr) && hr != WINCODEC_ERR_PALETTEUNAVAILABLE) return hr;
    has_palette_ = SUCCEEDED(hr);
  }
  source_ = ComPtr<IWICBitmapSource>(source);
  // On demand, the first CopyPixels or Lock fetches the pixels. On load, they are fetched just
  // below. With no caching, CopyPixels keeps reading through the source until a Lock needs memory.
  cache_on_demand_ = option == WICBitmapCacheOnDemand;
  if (option != WICBitmapCacheOnLoad) return S_OK;
  std::lock_guard lock(mutex_);
  return cache_source();
}

// The caller holds mutex_. Does nothing once the source is gone, so it can be called before each
// use of the pixels.
HRESULT Bitmap::cache_source() {
  if (!source_) return S_OK;
  if (const HRESULT hr = allocate(); FAILED(hr)) return hr;
  const HRESULT hr =
      source_->CopyPixels(nullptr, static_cast<UINT>(stride_), static_cast<UINT>(stride_ * height_), pixels_);
  if (FAILED(hr)) {
    // With pixels_ null again and source_ kept, a later call can try afresh.
    std::free(std::exchange(pixels_, nullptr));
    return hr;
  }
  source_.reset();
  return S_OK;
}

HRESULT Bitmap::GetSize(UINT* width, UINT* height) {
  if (!width || !height) return E_INVALIDARG;
  *width = width_;
  *height = height_;
  return S_OK;
}

HRESULT Bitmap::GetPixelFormat(WICPixelFormatGUID* format) {
  if (!format) return E_INVALIDARG;
  *format = format_.guid;
  return S_OK;
}

HRESULT Bitmap::GetResolution(double* dpiX, double* dpiY) {
  if (!dpiX || !dpiY) return E_INVALIDARG;
  std::lock_guard lock(mutex_);
  *dpiX = dpi_x_;
  *dpiY = dpi_y_;
  return S_OK;
}

HRESULT Bitmap::CopyPalette(IWICPalette* palette) {
  return guard_memory([&]() -> HRESULT {
    if (!palette) return E_INVALIDARG;
    std::vector<WICColor> colors;
    {
      std::lock_guard lock(mutex_);
      if (!has_palette_) return WINCODEC_ERR_PALETTEUNAVAILABLE;
      // Copied so that the caller's palette object is called without mutex_ held; it is outside
      // code and could call back into this bitmap.
      colors = palette_;
    }
    return write_palette(palette, colors);
  });
}

HRESULT Bitmap::CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) {
  WICRect resolved;
  if (const HRESULT hr = check_copy(format_, width_, height_, rect, stride, bufferSize, buffer, resolved);
      FAILED(hr))
    return hr;
  std::unique_lock lock(mutex_);
  if (cache_on_demand_)
    if (const HRESULT hr = cache_source(); FAILED(hr)) return hr;
  if (source_) {
    // Not cached: read through.
    ComPtr<IWICBitmapSource> source = source_;
    // The local reference keeps the source alive once the mutex is released, as a Lock on another
    // thread may reset source_ meanwhile. A slow source then holds up no other caller.
    lock.unlock();
    return source->CopyPixels(&resolved, stride, bufferSize, buffer);
  }
  copy_rect(format_, pixels_, stride_, resolved, buffer, stride);
  return S_OK;
}

HRESULT Bitmap::Lock(const WICRect* rect, DWORD flags, IWICBitmapLock** lock) {
  if (!lock) return E_INVALIDARG;
  *lock = nullptr;
  const WICRect resolved = rect ? *rect : WICRect{0, 0, static_cast<INT>(width_), static_cast<INT>(height_)};
  // Negative values are refused first because the casts would turn them into huge numbers; the
  // sums are 64-bit so they cannot wrap. In a bitmap 100 wide, X 60 with Width 50 ends at 110 and
  // is refused.
  if (resolved.X < 0 || resolved.Y < 0 || resolved.Width <= 0 || resolved.Height <= 0 ||
      std::uint64_t(resolved.X) + std::uint64_t(resolved.Width) > width_ ||
      std::uint64_t(resolved.Y) + std::uint64_t(resolved.Height) > height_)
    return E_INVALIDARG;
  // Read, write or both are accepted; no flag at all, or any other bit, is refused.
  if ((flags & (WICBitmapLockRead | WICBitmapLockWrite)) == 0 || (flags & ~DWORD{3}) != 0)
    return E_INVALIDARG;
  const bool write = (flags & WICBitmapLockWrite) != 0;
  std::lock_guard guard(mutex_);
  // Many readers or one writer. A lock for both reading and writing counts as a writer.
  if (write_locked_ || (write && read_locks_ > 0)) return WINCODEC_ERR_ALREADYLOCKED;
  // A lock exposes the pixel block itself, so the pixels must be in memory whatever the cache
  // option was.
  if (const HRESULT hr = cache_source(); FAILED(hr)) return hr;
  auto* made = make_object<BitmapLock>(this, resolved, write);
  // The counts change only after this point, so a failed Lock leaves nothing to undo.
  if (!made) return E_OUTOFMEMORY;
  if (write)
    write_locked_ = true;
  else
    ++read_locks_;
  *lock = made;
  return S_OK;
}

// write must be the value the lock was made with, or the wrong count is changed.
void Bitmap::unlock(bool write) {
  std::lock_guard guard(mutex_);
  if (write)
    write_locked_ = false;
  else
    --read_locks_;
}

HRESULT Bitmap::SetPalette(IWICPalette* palette) {
  return guard_memory([&]() -> HRESULT {
    if (!palette) return E_INVALIDARG;
    std::vector<WICColor> colors;
    // Read into a local before taking mutex_, so a failure keeps the old palette and outside code
    // does not run under the mutex.
    if (const HRESULT hr = read_palette(palette, colors); FAILED(hr)) return hr;
    std::lock_guard lock(mutex_);
    palette_ = std::move(colors);
    has_palette_ = true;
    return S_OK;
  });
}

HRESULT Bitmap::SetResolution(double dpiX, double dpiY) {
  // The negated comparisons also catch NaN, which compares false with everything.
  if (!(dpiX > 0) || !(dpiY > 0) || !std::isfinite(dpiX) || !std::isfinite(dpiY)) return E_INVALIDARG;
  std::lock_guard lock(mutex_);
  dpi_x_ = dpiX;
  dpi_y_ = dpiY;
  return S_OK;
}

HRESULT create_bitmap(UINT width, UINT height, REFGUID pixel_format, WICBitmapCreateCacheOption option,
                      IWICBitmap** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  const PixelFormatInfo* format = find_pixel_format(pixel_format);
  if (!format) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
  if (option > WICBitmapCacheOnLoad) return E_INVALIDARG;
  if (const HRESULT hr = check_size(width, height, *format); FAILED(hr)) return hr;
  // attach takes over the first reference, so each early return below releases the bitmap, and
  // detach passes that reference to the caller.
  ComPtr<Bitmap> bitmap = ComPtr<Bitmap>::attach(make_object<Bitmap>(width, height, *format));
  if (!bitmap) return E_OUTOFMEMORY;
  if (const HRESULT hr = bitmap->allocate(); FAILED(hr)) return hr;
  *out = bitmap.detach();
  return S_OK;
}

HRESULT create_bitmap_from_source(IWICBitmapSource* source, WICBitmapCreateCacheOption option,
                                  IWICBitmap** out) {
  return guard_memory([&]() -> HRESULT {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!source) return E_INVALIDARG;
    UINT width = 0, height = 0;
    if (const HRESULT hr = source->GetSize(&width, &height); FAILED(hr)) return hr;
    GUID guid{};
    if (const HRESULT hr = source->GetPixelFormat(&guid); FAILED(hr)) return hr;
    const PixelFormatInfo* format = find_pixel_format(guid);
    if (!format) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    if (const HRESULT hr = check_size(width, height, *format); FAILED(hr)) return hr;
    ComPtr<Bitmap> bitmap = ComPtr<Bitmap>::attach(make_object<Bitmap>(width, height, *format));
    if (!bitmap) return E_OUTOFMEMORY;
    if (const HRESULT hr = bitmap->attach_source(source, option); FAILED(hr)) return hr;
    *out = bitmap.detach();
    return S_OK;
  });
}

HRESULT create_bitmap_from_memory(UINT width, UINT height, REFGUID pixel_format, UINT stride,
                                  UINT buffer_size, const BYTE* pixels, IWICBitmap** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  const PixelFormatInfo* format = find_pixel_format(pixel_format);
  if (!format) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
  if (const HRESULT hr = check_size(width, height, *format); FAILED(hr)) return hr;
  const std::uint64_t row = format->row_bytes(width);
  // Each source row must hold a full row of pixels, and the buffer must cover all the rows at the
  // caller's stride.
  if (!pixels || stride < row || bytes_for_rows(height, row, stride) > buffer_size) return E_INVALIDARG;
  ComPtr<Bitmap> bitmap = ComPtr<Bitmap>::attach(make_object<Bitmap>(width, height, *format));
  if (!bitmap) return E_OUTOFMEMORY;
  if (const HRESULT hr = bitmap->allocate(); FAILED(hr)) return hr;
  const WICRect all{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
  // Goes through copy_rect because the caller's stride may differ from the bitmap's own. No mutex
  // is needed, as nobody else has the bitmap yet.
  copy_rect(*format, pixels, stride, all, bitmap->pixels(), bitmap->stride());
  *out = bitmap.detach();
  return S_OK;
}

}  // namespace tessalind::platform::wic
