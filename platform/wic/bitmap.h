// The imaging service's bitmap: pixels in memory (zero when made), whose rectangles can be
// locked for reading or writing, with a palette and a resolution. Made from a size, from a
// source (copied at once, on first use, or read through until a lock needs the pixels) or
// from a caller's memory.
#pragma once

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/wic/pixel_format_info.h"
#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

class Bitmap final : public ComObject<Bitmap, IWICBitmap> {
 public:
  // Rows of the bitmap: the row's bytes rounded up to a multiple of 4.
  static std::uint64_t stride_for(const PixelFormatInfo& format, UINT width) {
    return (format.row_bytes(width) + 3) / 4 * 4;
  }

  Bitmap(UINT width, UINT height, const PixelFormatInfo& format);
  ~Bitmap();

  // Allocates the zeroed pixels; E_OUTOFMEMORY when they do not fit.
  HRESULT allocate();
  // Keeps source to read from: now (cache on load, which fails as the source does), on
  // first use (cache on demand), or on every CopyPixels until a lock needs memory (no cache).
  HRESULT attach_source(IWICBitmapSource* source, WICBitmapCreateCacheOption option);

  HRESULT GetSize(UINT* width, UINT* height) override;
  HRESULT GetPixelFormat(WICPixelFormatGUID* format) override;
  HRESULT GetResolution(double* dpiX, double* dpiY) override;
  HRESULT CopyPalette(IWICPalette* palette) override;
  HRESULT CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) override;
  HRESULT Lock(const WICRect* rect, DWORD flags, IWICBitmapLock** lock) override;
  HRESULT SetPalette(IWICPalette* palette) override;
  HRESULT SetResolution(double dpiX, double dpiY) override;

  // Called by a lock as it goes.
  void unlock(bool write);

  std::uint8_t* pixels() const { return pixels_; }
  std::uint64_t stride() const { return stride_; }
  const PixelFormatInfo& format() const { return format_; }

 private:
  // Under mutex_: reads the kept source into memory once.
  HRESULT cache_source();

  std::mutex mutex_;
  const UINT width_, height_;
  const PixelFormatInfo& format_;
  const std::uint64_t stride_;
  std::uint8_t* pixels_ = nullptr;   // calloc storage, null until allocated or cached
  ComPtr<IWICBitmapSource> source_;  // until its pixels are cached
  bool cache_on_demand_ = false;
  double dpi_x_ = 96.0, dpi_y_ = 96.0;
  std::vector<WICColor> palette_;
  bool has_palette_ = false;
  std::uint32_t read_locks_ = 0;
  bool write_locked_ = false;
};

HRESULT create_bitmap(UINT width, UINT height, REFGUID pixel_format, WICBitmapCreateCacheOption option,
                      IWICBitmap** out);
HRESULT create_bitmap_from_source(IWICBitmapSource* source, WICBitmapCreateCacheOption option,
                                  IWICBitmap** out);
// Copies height rows of stride bytes from pixels (buffer_size bytes readable).
HRESULT create_bitmap_from_memory(UINT width, UINT height, REFGUID pixel_format, UINT stride,
                                  UINT buffer_size, const BYTE* pixels, IWICBitmap** out);

}  // namespace tessalind::platform::wic
