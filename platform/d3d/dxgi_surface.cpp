/*
 * Keeps a surface's pixels in one zeroed heap block and moves shared rows between it and outside
 * buffers as late as it can. defer_copy only records rows to bring in; settle, or whoever calls
 * take_deferred_copy, makes the copy, and Map settles before handing out the block. For the way
 * out, expect_copy_out records the rows, copied_out stamps them with the change count, and
 * end_copy_out tells whether that stamp still matches. rows_lock_ guards both records.
 */
#include "platform/d3d/dxgi_surface.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/d3d/own_object.h"

namespace tessalind::platform {

ComPtr<DxgiSurface> DxgiSurface::from(IUnknown* object) {
  return find_own<DxgiSurface, IDXGISurface>(object);
}

// The block starts at byte y * surface_stride + x * 4: with x 3, y 2 and a stride of 400, at 812.
// Alpha comes in as it is, whatever full_alpha says.
PixelRows DxgiSurface::SharedRows::into(std::uint8_t* surface, std::size_t surface_stride) const {
  return {pixels, stride, surface + y * surface_stride + std::size_t{x} * 4, surface_stride, width,
          height, false};
}

PixelRows DxgiSurface::SharedRows::out_of(const std::uint8_t* surface, std::size_t surface_stride) const {
  return {surface + y * surface_stride + std::size_t{x} * 4,
          surface_stride,
          pixels,
          stride,
          width,
          height,
          full_alpha};
}

namespace {

// The rows of a shared block that surface rows top..bottom (exclusive) hold: first..end.
std::pair<std::size_t, std::size_t> block_rows(const DxgiSurface::SharedRows& rows, int top, int bottom) {
  // Signed, so that a band that misses the block gives first >= end instead of wrapping. With y 10
  // and height 20, surface rows 0..16 give block rows 0..6, and rows 40..50 give the empty 0..0.
  const int first = std::max(top, int(rows.y)), end = std::min(bottom, int(rows.y + rows.height));
  return first < end ? std::pair{std::size_t(first - int(rows.y)), std::size_t(end - int(rows.y))}
                     : std::pair{std::size_t{0}, std::size_t{0}};
}

}  // namespace

void DxgiSurface::SharedRows::copy_in(std::uint8_t* surface, std::size_t surface_stride, int top,
                                      int bottom) const {
  const auto [first, end] = block_rows(*this, top, bottom);
  copy_rows(into(surface, surface_stride), first, end);
}

void DxgiSurface::SharedRows::copy_out(const std::uint8_t* surface, std::size_t surface_stride, int top,
                                       int bottom) const {
  const auto [first, end] = block_rows(*this, top, bottom);
  copy_rows(out_of(surface, surface_stride), first, end);
}

void DxgiSurface::FreePixels::operator()(std::uint8_t* p) const { std::free(p); }

ComPtr<DxgiSurface> DxgiSurface::make(ComPtr<IDXGIDevice> device, UINT width, UINT height) {
  if (width == 0 || height == 0 || width > max_side || height > max_side) return {};
  // calloc: large surfaces get fresh zero pages from the system, touched only where drawn.
  auto* pixels = static_cast<std::uint8_t*>(std::calloc(std::size_t{width} * height, 4));
  if (!pixels) return {};
  DxgiSurface* surface = make_object<DxgiSurface>(std::move(device), width, height, pixels);
  // No surface took the pixels over, so they are still this function's to free.
  if (!surface) std::free(pixels);
  return ComPtr<DxgiSurface>::attach(surface);
}

DxgiSurface::DxgiSurface(ComPtr<IDXGIDevice> device, UINT width, UINT height, std::uint8_t* pixels)
    : device_(std::move(device)), width_(width), height_(height), pixels_(pixels) {}

void* DxgiSurface::query_extra(REFIID riid) {
  // Both are bases of IDXGISurface, so its pointer serves them too.
  if (riid == IDXGIDeviceSubObject::iid || riid == IDXGIObject::iid) return static_cast<IDXGISurface*>(this);
  return riid == own_iid ? identity() : nullptr;
}

void DxgiSurface::defer_copy(const SharedRows& rows) {
  const std::lock_guard hold(rows_lock_);
  // A copy still waiting is replaced, not queued.
  deferred_ = rows;
  deferred_waiting_.store(true, std::memory_order_release);
}

std::optional<DxgiSurface::SharedRows> DxgiSurface::take_deferred_copy() {
  const std::lock_guard hold(rows_lock_);
  deferred_waiting_.store(false, std::memory_order_release);
  // Emptied under the lock, so one caller at most gets the copy.
  return std::exchange(deferred_, std::nullopt);
}

void DxgiSurface::settle() {
  if (!has_deferred_copy()) return;
  const std::lock_guard hold(rows_lock_);
  // Another thread may have made or taken the copy between the flag's check and the lock.
  if (!deferred_) return;
  // Copied with the lock held and the flag still set: a second settle waits here for the pixels
  // instead of returning before they are in.
  deferred_->copy_in(pixels_.get(), stride(), 0, int(height_));
  deferred_.reset();
  deferred_waiting_.store(false, std::memory_order_release);
}

void DxgiSurface::expect_copy_out(const SharedRows& rows) {
  const std::lock_guard hold(rows_lock_);
  copy_out_ = rows;
  copied_out_at_.reset();
}

std::optional<DxgiSurface::SharedRows> DxgiSurface::expected_copy_out() {
  const std::lock_guard hold(rows_lock_);
  return copy_out_;
}

void DxgiSurface::copied_out(std::uint64_t changes_before) {
  const std::lock_guard hold(rows_lock_);
  // A change during the pass leaves no stamp: begun at 5 and now at 6, the rows outside may be
  // stale.
  if (copy_out_ && changes() == changes_before) copied_out_at_ = changes_before;
}

bool DxgiSurface::end_copy_out() {
  const std::lock_guard hold(rows_lock_);
  // An empty stamp equals no count, so rows that no pass copied out give false.
  const bool out = copy_out_ && copied_out_at_ == changes();
  copy_out_.reset();
  copied_out_at_.reset();
  return out;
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
  // Whoever maps may write.
  mark_changed();
  lockedRect->Pitch = static_cast<INT>(stride());
  lockedRect->pBits = pixels_.get();
  return S_OK;
}

// Map handed out the storage itself, so there is nothing to write back.
HRESULT DxgiSurface::Unmap() { return S_OK; }

}  // namespace tessalind::platform
