// A DXGI surface of the software device: a B8G8R8A8 pixel buffer that Map hands out.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/com/com_object.h"
#include "tessalind/platform/dxgi.h"

namespace tessalind::platform {

class DxgiSurface final : public ComObject<DxgiSurface, IDXGISurface, IAgileObject> {
 public:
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
};

}  // namespace tessalind::platform
