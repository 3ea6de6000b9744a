// A DXGI surface of the software device: a B8G8R8A8 pixel buffer that Map hands out.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/com/com_object.h"
#include "tessalind/platform/dxgi.h"

namespace tessalind::platform {

class DxgiSurface final : public ComObject<DxgiSurface, IDXGISurface, IAgileObject> {
 public:
  static constexpr IID own_iid = {
      0x3B0E5C21, 0x7A4D, 0x4C8E, {0x9F, 0x12, 0x6D, 0x51, 0xE8, 0x0A, 0x37, 0xC4}};
  static ComPtr<DxgiSurface> from(IUnknown* object);

  // Rows of the surface that are to start as a copy of other pixels: `width` x `height` at
  // (x, y), from `source`, whose rows are `source_stride` bytes apart.
  struct DeferredCopy {
    const std::uint8_t* source;
    std::size_t source_stride;
    UINT x, y, width, height;
    // Copies the part in rows top..bottom (exclusive) into pixels rows `stride` apart.
    void copy_rows(std::uint8_t* pixels, std::size_t stride, int top, int bottom) const;
  };

  // A zeroed surface, or null when its pixels cannot be had.
  static ComPtr<DxgiSurface> make(ComPtr<IDXGIDevice> device, UINT width, UINT height);

  DxgiSurface(ComPtr<IDXGIDevice> device, UINT width, UINT height, std::uint8_t* pixels);

  void* query_extra(REFIID riid);

  HRESULT SetPrivateData(REFGUID name, UINT dataSize, const void* data) override;
  HRESULT SetPrivateDataInterface(REFGUID name, const IUnknown* unknown) override;
  HRESULT GetPrivateData(REFGUID name, UINT* dataSize, void* data) override;
  HRESULT GetParent(REFIID riid, void** parent) override;
  HRESULT GetDevice(REFIID riid, void** device) override;
  HRESULT GetDesc(DXGI_SURFACE_DESC* desc) override;
  HRESULT Map(DXGI_MAPPED_RECT* lockedRect, UINT mapFlags) override;
  HRESULT Unmap() override;

  // The largest side a surface may have.
  static constexpr UINT max_side = TESSALIND_MAX_SURFACE_SIDE;

  // The copy is made when the pixels are first looked at: by Map, by settle, or by a drawing
  // pass that takes it over and copies each band's share, none where it clears the band first.
  // `source` must stay as it is until then.
  void defer_copy(const DeferredCopy& copy);
  bool has_deferred_copy() const { return deferred_waiting_.load(std::memory_order_acquire); }
  // The deferred copy, now the caller's to make, or nothing when none is waiting.
  std::optional<DeferredCopy> take_deferred_copy();
  // Makes the deferred copy, if one is waiting.
  void settle();

  // The storage as it is, deferred copy or not.
  std::uint8_t* pixels() { return pixels_.get(); }
  std::size_t stride() const { return std::size_t{width_} * 4; }
  UINT width() const { return width_; }
  UINT height() const { return height_; }
  IDXGIDevice* device() const { return device_.get(); }

 private:
  struct FreePixels {
    void operator()(std::uint8_t* p) const;
  };

  ComPtr<IDXGIDevice> device_;
  UINT width_;
  UINT height_;
  std::unique_ptr<std::uint8_t, FreePixels> pixels_;
  std::mutex deferred_lock_;
  std::optional<DeferredCopy> deferred_;
  std::atomic<bool> deferred_waiting_{false};
};

}  // namespace tessalind::platform
