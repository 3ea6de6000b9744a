// The Direct2D device over a DXGI device of this platform: it makes device contexts.
#pragma once

#include <memory>

#include "platform/d2d/pass/pending_drawings.h"
#include "platform/d2d/resource.h"
#include "platform/d2d/spare_pixels.h"

namespace tessalind::platform::d2d {

class Device final : public Resource<Device, ID2D1Device> {
 public:
  Device(ComPtr<ID2D1Factory> factory, ComPtr<IDXGIDevice> dxgi)
      : Resource(std::move(factory)), dxgi_(std::move(dxgi)) {}

  void* query_extra(REFIID riid) {
    return riid == ID2D1Resource::iid ? static_cast<ID2D1Device*>(this) : nullptr;
  }

  HRESULT CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS options,
                              ID2D1DeviceContext** deviceContext) override;
  // Order only: printing is not part of this renderer.
  HRESULT CreatePrintControl(IWICImagingFactory*, IPrintDocumentPackageTarget*,
                             const D2D1_PRINT_CONTROL_PROPERTIES*, ID2D1PrintControl**) override {
    return E_NOTIMPL;
  }
  void SetMaximumTextureMemory(UINT64 maximumInBytes) override { texture_memory_ = maximumInBytes; }
  UINT64 GetMaximumTextureMemory() override { return texture_memory_; }
  // Nothing is cached between draws.
  void ClearResources(UINT32) override {}

  IDXGIDevice* dxgi() const { return dxgi_.get(); }
  // Where its targets' pixels go when they are released, for the next target of that size.
  const std::shared_ptr<SparePixels>& spare_pixels() const { return spare_pixels_; }
  // Its contexts' passes with drawing recorded and not yet rendered.
  PendingDrawings& pending_drawings() { return pending_drawings_; }

 private:
  ComPtr<IDXGIDevice> dxgi_;
  std::shared_ptr<SparePixels> spare_pixels_ = std::make_shared<SparePixels>();
  UINT64 texture_memory_ = UINT64{1} << 30;
  PendingDrawings pending_drawings_;
};

}  // namespace tessalind::platform::d2d
