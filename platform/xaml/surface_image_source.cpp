/*
 * Keeps one buffer of presented pixels per image, four bytes a pixel, and lets a device change it
 * one rectangle at a time. The factory creates the image, SetDevice gives it a device, BeginDraw
 * hands out a surface for the update area, and EndDraw brings the drawn pixels back into the
 * buffer. One draw can be open at a time, and its state lies in drawing_, update_ and offset_
 * under lock_. The two exported functions at the end set where the next draw lands in its surface
 * and read the presented pixels out.
 */
#include "platform/xaml/surface_image_source.h"

#include <cstring>
#include <optional>

#include "platform/d3d/own_object.h"
#include "platform/xaml/pixel_row_copy.h"

namespace tessalind::platform {

ComPtr<SurfaceImageSource> SurfaceImageSource::from(IUnknown* object) {
  return find_own<SurfaceImageSource, ISurfaceImageSource>(object);
}

HRESULT SurfaceImageSource::make(std::int32_t width, std::int32_t height, bool opaque,
                                 ComPtr<SurfaceImageSource>* made) {
  // Tested while still signed: -1 cast to UINT would become 4294967295.
  if (width <= 0 || height <= 0) return E_INVALIDARG;
  const auto w = static_cast<UINT>(width), h = static_cast<UINT>(height);
  if (w > DxgiSurface::max_side || h > DxgiSurface::max_side) return E_OUTOFMEMORY;
  // calloc gives zeroed pixels, so the image starts fully transparent, and it pairs with the
  // std::free deleter set in the constructor. The product is taken in size_t, so it does not wrap
  // at 32 bits.
  auto* presented = static_cast<std::uint8_t*>(std::calloc(std::size_t{w} * h, 4));
  if (!presented) return E_OUTOFMEMORY;
  SurfaceImageSource* image = make_object<SurfaceImageSource>(w, h, opaque, presented);
  // No image took over the buffer, so it is still owned here and has to be freed by hand.
  if (!image) {
    std::free(presented);
    return E_OUTOFMEMORY;
  }
  *made = ComPtr<SurfaceImageSource>::attach(image);
  return S_OK;
}

SurfaceImageSource::SurfaceImageSource(UINT width, UINT height, bool opaque, std::uint8_t* presented)
    : width_(width), height_(height), opaque_(opaque), presented_(presented, std::free) {}

// Taking the copy removes it from the surface. Nothing happens when none is waiting.
void SurfaceImageSource::settle(DxgiSurface& surface) {
  const std::optional<DxgiSurface::SharedRows> copy = surface.take_deferred_copy();
  if (!copy) return;
  copy_pixel_rows(SoftwareDevice::from(surface.device())->copy_workers(),
                  copy->into(surface.pixels(), surface.stride()));
}

// Reads update_ and offset_, so both must describe the open draw before this is called. In an
// image 100 pixels wide, an update at left 10, top 5 starts at byte 5 * 100 * 4 + 10 * 4 = 2040,
// with rows 400 bytes apart. Passing presented_ itself shares ownership, which keeps the buffer
// alive for a surface that outlives the image.
DxgiSurface::SharedRows SurfaceImageSource::update_rows() const {
  return {presented_,
          presented_.get() + std::size_t(update_.top) * width_ * 4 + std::size_t(update_.left) * 4,
          std::size_t{width_} * 4,
          UINT(offset_.x),
          UINT(offset_.y),
          UINT(update_.right - update_.left),
          UINT(update_.bottom - update_.top),
          opaque_};
}

void* SurfaceImageSource::query_extra(REFIID riid) { return riid == own_iid ? identity() : nullptr; }

// A device that is not a SoftwareDevice is refused, while null passes this check. An open draw is
// not disturbed, since EndDraw asks the surface for its device.
HRESULT SurfaceImageSource::SetDevice(IDXGIDevice* device) {
  ComPtr<SoftwareDevice> own = SoftwareDevice::from(device);
  if (device && !own) return E_INVALIDARG;
  std::lock_guard hold(lock_);
  device_ = std::move(own);
  return S_OK;
}

HRESULT SurfaceImageSource::BeginDraw(RECT updateRect, IDXGISurface** surface, POINT* offset) {
  if (!surface || !offset) return E_POINTER;
  *surface = nullptr;
  std::lock_guard hold(lock_);
  // The order matters: once left and top are known to be non-negative and smaller than right and
  // bottom, those two are positive and can be cast to UINT. An empty rectangle is refused too.
  if (updateRect.left < 0 || updateRect.top < 0 || updateRect.left >= updateRect.right ||
      updateRect.top >= updateRect.bottom || static_cast<UINT>(updateRect.right) > width_ ||
      static_cast<UINT>(updateRect.bottom) > height_)
    return E_INVALIDARG;
  if (!device_ || drawing_) return DXGI_ERROR_INVALID_CALL;
  if (device_->removed()) return DXGI_ERROR_DEVICE_REMOVED;
  const UINT update_width = static_cast<UINT>(updateRect.right - updateRect.left);
  const UINT update_height = static_cast<UINT>(updateRect.bottom - updateRect.top);
  const auto at_x = static_cast<UINT>(next_offset_.x), at_y = static_cast<UINT>(next_offset_.y);
  // The surface spans the offset as well as the update area: an update 200 wide at x offset 30
  // needs a surface 230 wide.
  if (update_width + at_x > DxgiSurface::max_side || update_height + at_y > DxgiSurface::max_side)
    return E_OUTOFMEMORY;
  // The last draw's surface serves again when it fits: a surface handed back at EndDraw is
  // the image's, not the caller's, as on the platform this stands for.
  ComPtr<DxgiSurface> made = std::move(spare_);
  // A spare serves only with exactly the same size and device. Otherwise it is released here, as
  // spare_ was already emptied by the move.
  if (!made || made->width() != update_width + at_x || made->height() != update_height + at_y ||
      made->device() != static_cast<IDXGIDevice*>(device_.get()))
    made = DxgiSurface::make(ComPtr<IDXGIDevice>(device_.get()), update_width + at_x, update_height + at_y);
  if (!made) return E_OUTOFMEMORY;
  // These three are set before update_rows() is called below, because it computes the area from
  // them. drawing_ keeps its own reference beside the one handed to the caller.
  drawing_ = made;
  update_ = updateRect;
  offset_ = next_offset_;
  // The update area starts as what was presented there, so a partial update keeps the rest.
  // The copy waits until the pixels are looked at: a pass that clears them first skips it.
  made->defer_copy(update_rows());
  // A pass that ends while drawing the update area may copy it out band by band.
  made->expect_copy_out(update_rows());
  *offset = offset_;
  *surface = made.detach();
  return S_OK;
}

HRESULT SurfaceImageSource::EndDraw() {
  std::lock_guard hold(lock_);
  if (!drawing_) return DXGI_ERROR_INVALID_CALL;
  // The draw's own device: the image's may have changed since BeginDraw.
  const ComPtr<SoftwareDevice> device = SoftwareDevice::from(drawing_->device());
  // If nobody looked at the pixels, the copy from BeginDraw is still waiting. Without it the copy
  // back would overwrite the presented area with whatever the surface held before. The copy back
  // itself is skipped when end_copy_out reports true.
  settle(*drawing_.get());
  // An opaque image shows no transparency: its alpha is full whatever was drawn.
  if (!drawing_->end_copy_out())
    copy_pixel_rows(device->copy_workers(), update_rows().out_of(drawing_->pixels(), drawing_->stride()));
  // The move also empties drawing_, which is what allows the next BeginDraw.
  spare_ = std::move(drawing_);
  return S_OK;
}

// Takes effect at the next BeginDraw; an open draw keeps the offset it started with. An offset
// equal to max_side is accepted here, but BeginDraw then returns E_OUTOFMEMORY, as even a
// one-pixel update goes past the limit.
HRESULT SurfaceImageSource::set_offset(std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || x > static_cast<std::int32_t>(DxgiSurface::max_side) ||
      y > static_cast<std::int32_t>(DxgiSurface::max_side))
    return E_INVALIDARG;
  std::lock_guard hold(lock_);
  next_offset_ = {x, y};
  return S_OK;
}

HRESULT SurfaceImageSource::read_presented(std::uint32_t stride, std::uint32_t buffer_size,
                                           std::uint8_t* pixels, std::uint32_t* width,
                                           std::uint32_t* height) {
  // The size is const, so it is read without the lock. A caller can pass null pixels first to
  // learn the size, then call again with a buffer.
  if (width) *width = width_;
  if (height) *height = height_;
  if (!pixels) return S_OK;
  // The last row counts with its full stride: 50 rows at stride 512 need 25600 bytes even if the
  // image is only 100 pixels wide. The product is 64-bit so that a large stride cannot wrap and
  // pass.
  if (stride < width_ * 4 || std::uint64_t{buffer_size} < std::uint64_t{stride} * height_)
    return E_INVALIDARG;
  std::lock_guard hold(lock_);
  // Copied row by row because the caller's stride may be wider than the image; the padding bytes
  // are left untouched.
  for (UINT row = 0; row < height_; ++row)
    std::memcpy(pixels + std::size_t{row} * stride, presented_.get() + std::size_t{row} * width_ * 4,
                std::size_t{width_} * 4);
  return S_OK;
}

namespace {

class SurfaceImageSourceFactory final
    : public InspectableObject<SurfaceImageSourceFactory, ISurfaceImageSourceFactory, IActivationFactory,
                               IAgileObject> {
 public:
  static constexpr std::u16string_view class_name = SurfaceImageSource::class_name;

  // The image needs its dimensions.
  HRESULT ActivateInstance(IInspectable** instance) override {
    if (!instance) return E_POINTER;
    *instance = nullptr;
    return E_NOTIMPL;
  }
  HRESULT CreateInstanceWithDimensions(std::int32_t pixelWidth, std::int32_t pixelHeight, IInspectable* outer,
                                       IInspectable** inner, ISurfaceImageSource** instance) override {
    return create(pixelWidth, pixelHeight, false, outer, inner, instance);
  }
  HRESULT CreateInstanceWithDimensionsAndOpacity(std::int32_t pixelWidth, std::int32_t pixelHeight,
                                                 boolean isOpaque, IInspectable* outer, IInspectable** inner,
                                                 ISurfaceImageSource** instance) override {
    return create(pixelWidth, pixelHeight, isOpaque != 0, outer, inner, instance);
  }

 private:
  // Both outputs are cleared before the checks that follow, so a failed call leaves no stale
  // pointer. The image cannot be aggregated, hence a non-null outer is refused and inner stays
  // null.
  static HRESULT create(std::int32_t width, std::int32_t height, bool opaque, IInspectable* outer,
                        IInspectable** inner, ISurfaceImageSource** instance) {
    if (inner) *inner = nullptr;
    if (!instance) return E_POINTER;
    *instance = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    ComPtr<SurfaceImageSource> made;
    if (const HRESULT hr = SurfaceImageSource::make(width, height, opaque, &made); FAILED(hr)) return hr;
    *instance = made.detach();
    return S_OK;
  }
};

}  // namespace

HRESULT get_surface_image_source_factory(REFIID iid, void** factory) {
  return make_and_query<SurfaceImageSourceFactory>(iid, factory);
}

}  // namespace tessalind::platform

using tessalind::ComPtr;
using tessalind::platform::SurfaceImageSource;

extern "C" TESSALIND_EXPORT HRESULT TessalindSetSurfaceOffset(IUnknown* imageSource, std::int32_t x,
                                                              std::int32_t y) {
  ComPtr<SurfaceImageSource> own = SurfaceImageSource::from(imageSource);
  return own ? own->set_offset(x, y) : E_INVALIDARG;
}

// For an object that is not a SurfaceImageSource, width and height are left unwritten.
extern "C" TESSALIND_EXPORT HRESULT TessalindReadPresentedPixels(IUnknown* imageSource, std::uint32_t stride,
                                                                 std::uint32_t bufferSize,
                                                                 std::uint8_t* pixels, std::uint32_t* width,
                                                                 std::uint32_t* height) {
  ComPtr<SurfaceImageSource> own = SurfaceImageSource::from(imageSource);
  return own ? own->read_presented(stride, bufferSize, pixels, width, height) : E_INVALIDARG;
}
