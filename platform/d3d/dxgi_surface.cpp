#include "platform/d3d/dxgi_surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/d3d/own_object.h"

namespace tessalind::platform {

ComPtr<DxgiSurface> DxgiSurface::from(IUnknown* object) {
  return find_own<DxgiSurface, IDXGISurface>(object);
}

void DxgiSurface::DeferredCopy::copy_rows(std::uint8_t* pixels, std::size_t stride, int top,
                                          int bottom) const {
  const int first = std::max(top, int(y)), end = std::min(bottom, int(y + height));
  for (int row = first; row < end; ++row)
    std::memcpy(pixels + std::size_t(row) * stride + std::size_t{x} * 4,
                source + std::size_t(row - int(y)) * source_stride, std::size_t{width} * 4);
}

void DxgiSurface::FreePixels::operator()(std::uint8_t* p) const { std::free(p); }

ComPtr<DxgiSurface> DxgiSurface::make(ComPtr<IDXGIDevice> device, UINT width, UINT height) {
  if (width == 0 || height == 0 || width > max_side || height > max_side) return {};
  // calloc: large surfaces get fresh zero pages from the system, touched only where drawn.
  auto* pixels = static_cast<std::uint8_t*>(std::calloc(std::size_t{width} * height, 4));
  if (!pixels) return {};
  DxgiSurface* surface = make_object<DxgiSurface>(std::move(device), width, height, pixels);
  if (!surface) std::free(pixels);
  return ComPtr<DxgiSurface>::attach(surface);
}

DxgiSurface::DxgiSurface(ComPtr<IDXGIDevice> device, UINT width, UINT height, std::uint8_t* pixels)
    : device_(std::move(device)), width_(width), height_(height), pixels_(pixels) {}

void* DxgiSurface::query_extra(REFIID riid) {
  if (riid == IDXGIDeviceSubObject::iid || riid == IDXGIObject::iid) return static_cast<IDXGISurface*>(this);
  return riid == own_iid ? identity() : nullptr;
}

void DxgiSurface::defer_copy(const DeferredCopy& copy) {
  const std::lock_guard hold(deferred_lock_);
  deferred_ = copy;
  deferred_waiting_.store(true, std::memory_order_release);
}

std::optional<DxgiSurface::DeferredCopy> DxgiSurface::take_deferred_copy() {
  const std::lock_guard hold(deferred_lock_);
  deferred_waiting_.store(false, std::memory_order_release);
  return std::exchange(deferred_, std::nullopt);
}

void DxgiSurface::settle() {
  if (!has_deferred_copy()) return;
  const std::lock_guard hold(deferred_lock_);
  if (!deferred_) return;
  deferred_->copy_rows(pixels_.get(), stride(), 0, int(height_));
  deferred_.reset();
  deferred_waiting_.store(false, std::memory_order_release);
}

// Private data is not kept by this device (order only).
HRESULT DxgiSurface::SetPrivateData(REFGUID, UINT, const void*) { return E_NOTIMPL; }
HRESULT DxgiSurface::SetPrivateDataInterface(REFGUID, const IUnknown*) { return E_NOTIMPL; }
HRESULT DxgiSurface::GetPrivateData(REFGUID, UINT*, void*) { return E_NOTIMPL; }

HRESULT DxgiSurface::GetParent(REFIID riid, void** parent) { return GetDevice(riid, parent); }

HRESULT DxgiSurface::GetDevice(REFIID riid, void** device) {
  if (!device) return E_POINTER;
  *device = nullptr;
  return device_->QueryInterface(riid, device);
}

HRESULT DxgiSurface::GetDesc(DXGI_SURFACE_DESC* desc) {
  if (!desc) return E_POINTER;
  *desc = {width_, height_, DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0}};
  return S_OK;
}

HRESULT DxgiSurface::Map(DXGI_MAPPED_RECT* lockedRect, UINT) {
  if (!lockedRect) return E_POINTER;
  settle();
  lockedRect->Pitch = static_cast<INT>(stride());
  lockedRect->pBits = pixels_.get();
  return S_OK;
}

HRESULT DxgiSurface::Unmap() { return S_OK; }

}  // namespace tessalind::platform
