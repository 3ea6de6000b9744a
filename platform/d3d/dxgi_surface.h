// A DXGI surface of the software device: a B8G8R8A8 pixel buffer that Map hands out.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/com/com_object.h"
#include "platform/d3d/pixel_rows.h"
#include "tessalind/platform/dxgi.h"

namespace tessalind::platform {

class DxgiSurface final : public ComObject<DxgiSurface, IDXGISurface, IAgileObject> {
 public:
  static constexpr IID own_iid = {
      0x3B0E5C21, 0x7A4D, 0x4C8E, {0x9F, 0x12, 0x6D, 0x51, 0xE8, 0x0A, 0x37, 0xC4}};
  static ComPtr<DxgiSurface> from(IUnknown* object);

  // A rectangle of the surface's rows shared with a buffer outside it (what a surface image
  // source presents): `width` x `height` pixels at (x, y) of the surface, at `pixels` there,
  // rows `stride` apart, kept alive by `keep`.
  struct SharedRows {
    std::shared_ptr<std::uint8_t> keep;
    std::uint8_t* pixels;
    std::size_t stride;
    UINT x, y, width, height;
    bool full_alpha = false;  // copied out with alpha at 255 (an opaque image)
    // The shared rows as a block copied into or out of the surface.
    PixelRows into(std::uint8_t* surface, std::size_t surface_stride) const;
    PixelRows out_of(const std::uint8_t* surface, std::size_t surface_stride) const;
    // The part of surface rows top..bottom (exclusive), copied in or out.
    void copy_in(std::uint8_t* surface, std::size_t surface_stride, int top, int bottom) const;
    void copy_out(const std::uint8_t* surface, std::size_t surface_stride, int top, int bottom) const;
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

  // Rows the surface is to start with, copied in when its pixels are first looked at: by Map,
  // by settle, or by a drawing pass that takes the copy over and makes each band's share, none
  // where it clears the band first.
  void defer_copy(const SharedRows& rows);
  bool has_deferred_copy() const { return deferred_waiting_.load(std::memory_order_acquire); }
  // The deferred copy, now the caller's to make, or nothing when none is waiting.
  std::optional<SharedRows> take_deferred_copy();
  // Makes the deferred copy, if one is waiting.
  void settle();

  // Rows the surface's owner will copy out when its draw ends. A drawing pass that ends while
  // drawing them may copy each band out as it finishes it (while its rows are fresh in the
  // cache); the owner then need not, unless the pixels changed since.
  void expect_copy_out(const SharedRows& rows);
  std::optional<SharedRows> expected_copy_out();
  // Every change to the pixels but the drawing of a pass that copies out what it drew counts.
  void mark_changed() { changes_.fetch_add(1, std::memory_order_acq_rel); }
  std::uint64_t changes() const { return changes_.load(std::memory_order_acquire); }
  // A pass copied every expected row out, and the pixels had changed `changes` times before it.
  void copied_out(std::uint64_t changes);
  // Whether the expected rows are already out as the pixels are now; the expectation ends.
  bool end_copy_out();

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
  std::mutex rows_lock_;
  std::optional<SharedRows> deferred_;
  std::atomic<bool> deferred_waiting_{false};
  std::optional<SharedRows> copy_out_;
  std::optional<std::uint64_t> copied_out_at_;  // the change count when a pass last copied out
  std::atomic<std::uint64_t> changes_{0};
};

}  // namespace tessalind::platform
