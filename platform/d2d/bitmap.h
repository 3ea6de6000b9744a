// A Direct2D bitmap of this platform: premultiplied B8G8R8A8 pixels, its own or those of a
// DXGI surface. It answers IWICBitmapSource (32bppPBGRA) so that the imaging service can
// read a target's pixels.
#pragma once

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/d2d/device.h"
#include "platform/d2d/initial_rows.h"
#include "platform/d2d/raster/compose.h"
#include "platform/d2d/resource.h"
#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::d2d {

class Bitmap final : public Resource<Bitmap, ID2D1Bitmap1, IWICBitmapSource> {
 public:
  static constexpr IID own_iid = {
      0x85147C5A, 0xDF40, 0x4215, {0x91, 0x46, 0x08, 0xC5, 0xA2, 0x0B, 0x41, 0x49}};
  static ComPtr<Bitmap> from(IUnknown* object);

  struct Properties {
    D2D1_PIXEL_FORMAT format;  // B8G8R8A8, premultiplied or ignore
    float dpi_x, dpi_y;
    D2D1_BITMAP_OPTIONS options;
  };
  // The properties a caller asks for, completed with the defaults (B8G8R8A8 premultiplied,
  // the context's DPI). D2DERR_UNSUPPORTED_PIXEL_FORMAT or E_INVALIDARG when unusable.
  static HRESULT resolve(const D2D1_PIXEL_FORMAT* format, float dpi_x, float dpi_y,
                         D2D1_BITMAP_OPTIONS options, float default_dpi_x, float default_dpi_y,
                         Properties* out);

  // Own zeroed pixels, then `source` rows copied in when given. A target made without rows
  // may take the storage an earlier target of the device's, of the same size, left behind.
  static HRESULT make(ComPtr<ID2D1Factory> factory, Device* device, D2D1_SIZE_U size, const void* source,
                      UINT32 pitch, const Properties& properties, ComPtr<Bitmap>* made);
  // The pixels of a DXGI surface of device_dxgi, the DXGI device under `device`.
  static HRESULT over_surface(ComPtr<ID2D1Factory> factory, ID2D1Device* device, IDXGIDevice* device_dxgi,
                              IDXGISurface* surface, const Properties& properties, ComPtr<Bitmap>* made);

  Bitmap(ComPtr<ID2D1Factory> factory, ID2D1Device* device, UINT32 width, UINT32 height,
         const Properties& properties);
  ~Bitmap();

  void* query_extra(REFIID riid);

  D2D1_SIZE_F GetSize() override;
  D2D1_SIZE_U GetPixelSize() override { return {width_, height_}; }
  D2D1_PIXEL_FORMAT GetPixelFormat() override { return properties_.format; }
  void GetDpi(FLOAT* dpiX, FLOAT* dpiY) override;
  HRESULT CopyFromBitmap(const D2D1_POINT_2U* destPoint, ID2D1Bitmap* bitmap,
                         const D2D1_RECT_U* srcRect) override;
  // Reading back from a render target is not provided.
  HRESULT CopyFromRenderTarget(const D2D1_POINT_2U*, ID2D1RenderTarget*, const D2D1_RECT_U*) override {
    return E_NOTIMPL;
  }
  HRESULT CopyFromMemory(const D2D1_RECT_U* dstRect, const void* srcData, UINT32 pitch) override;
  void GetColorContext(ID2D1ColorContext** colorContext) override;
  D2D1_BITMAP_OPTIONS GetOptions() override { return properties_.options; }
  HRESULT GetSurface(IDXGISurface** dxgiSurface) override;
  HRESULT Map(D2D1_MAP_OPTIONS options, D2D1_MAPPED_RECT* mappedRect) override;
  HRESULT Unmap() override;

  // IWICBitmapSource: the pixels as 32bppPBGRA at the bitmap's DPI.
  HRESULT GetSize(UINT* width, UINT* height) override;
  HRESULT GetPixelFormat(WICPixelFormatGUID* format) override;
  HRESULT GetResolution(double* dpiX, double* dpiY) override;
  HRESULT CopyPalette(IWICPalette* palette) override;
  HRESULT CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) override;

  // The pixels, given first what they still owe (zeroes, a surface's deferred copy).
  tessalind::d2d::PixelBuffer buffer() const {
    if (owes_rows()) prepare_rows();
    return {pixels_, int(width_), int(height_), stride_};
  }
  // The pixels as they are, for a caller that has taken what they owe.
  tessalind::d2d::PixelBuffer storage() const { return {pixels_, int(width_), int(height_), stride_}; }
  // What the pixels still owe, handed to the caller (a pass that gives each band its share on
  // the workers, or skips it where the band is cleared first); nothing when they owe nothing.
  InitialRows take_initial_rows();
  bool owes_rows() const {
    return dirty_.load(std::memory_order_acquire) || (own_surface_ && own_surface_->has_deferred_copy());
  }
  const Properties& properties() const { return properties_; }
  // The platform's own surface the pixels are, or null.
  DxgiSurface* own_surface() const { return own_surface_; }
  ID2D1Device* device() const { return device_.get(); }
  bool ignores_alpha() const { return properties_.format.alphaMode == D2D1_ALPHA_MODE_IGNORE; }

 private:
  struct FreePixels {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  // Has the device's contexts render what they recorded, and gives the pixels what they owe,
  // before they are read or changed.
  void settle_pixels() const;
  void prepare_rows() const;
  // Copies a rectangle of rows in: the rectangle is checked against the bitmap first.
  HRESULT copy_in(const D2D1_RECT_U& rect, const std::uint8_t* source, std::ptrdiff_t pitch);

  ComPtr<ID2D1Device> device_;  // the device that made it: only its contexts draw it
  const UINT32 width_, height_;
  const Properties properties_;
  std::uint8_t* pixels_ = nullptr;
  std::ptrdiff_t stride_ = 0;
  std::unique_ptr<std::uint8_t, FreePixels> own_;
  std::shared_ptr<SparePixels> spare_;  // where own_ goes back to, for a target
  ComPtr<IDXGISurface> surface_;
  DxgiSurface* own_surface_ = nullptr;      // surface_, when it is this platform's: its deferred copy
  mutable std::atomic<bool> dirty_{false};  // storage taken over from an old target, not yet zeroed
  mutable std::mutex zeroing_;
};

}  // namespace tessalind::platform::d2d
