// The software graphics device: Direct3D 11 and DXGI views of one object whose surfaces
// live in memory.
#pragma once

#include <atomic>

#include "platform/com/com_object.h"
#include "platform/d2d/pass/worker_pool.h"
#include "tessalind/platform/d3d11.h"

namespace tessalind::platform {

class SoftwareDevice final : public ComObject<SoftwareDevice, ID3D11Device1, IDXGIDevice, IAgileObject> {
 public:
  static constexpr IID own_iid = {
      0x3FE150B4, 0x2249, 0x4565, {0xA8, 0xCF, 0xED, 0xD0, 0x54, 0x5B, 0x5F, 0x94}};
  // This platform's device behind any of its interfaces, or null.
  static ComPtr<SoftwareDevice> from(IUnknown* object);

  void* query_extra(REFIID riid);

  HRESULT SetPrivateData(REFGUID name, UINT dataSize, const void* data) override;
  HRESULT SetPrivateDataInterface(REFGUID name, const IUnknown* unknown) override;
  HRESULT GetPrivateData(REFGUID name, UINT* dataSize, void* data) override;
  HRESULT GetParent(REFIID riid, void** parent) override;
  HRESULT GetAdapter(IDXGIAdapter** adapter) override;
  HRESULT CreateSurface(const DXGI_SURFACE_DESC* desc, UINT numSurfaces, DXGI_USAGE usage,
                        const DXGI_SHARED_RESOURCE* sharedResource, IDXGISurface** surface) override;
  HRESULT QueryResourceResidency(IUnknown* const* resources, DXGI_RESIDENCY* residencyStatus,
                                 UINT numResources) override;
  HRESULT SetGPUThreadPriority(INT priority) override;
  HRESULT GetGPUThreadPriority(INT* priority) override;

  void remove() { removed_.store(true, std::memory_order_release); }
  bool removed() const { return removed_.load(std::memory_order_acquire); }

  // Workers that share the large copies between the device's surfaces and what an image
  // presents, as many as the workers of a factory made at the same time.
  d2d::WorkerPool& copy_workers() { return copy_workers_; }

 private:
  d2d::WorkerPool copy_workers_{d2d::WorkerPool::machine_workers()};
  std::atomic<bool> removed_{false};
  INT thread_priority_ = 0;
};

// The device's immediate context. Drawing goes through the 2D renderer, so it only keeps
// its device.
class ImmediateContext final : public ComObject<ImmediateContext, ID3D11DeviceContext, IAgileObject> {
 public:
  explicit ImmediateContext(ComPtr<SoftwareDevice> device) : device_(std::move(device)) {}

  void* query_extra(REFIID riid);

  void GetDevice(ID3D11Device** device) override;
  HRESULT GetPrivateData(REFGUID guid, UINT* dataSize, void* data) override;
  HRESULT SetPrivateData(REFGUID guid, UINT dataSize, const void* data) override;
  HRESULT SetPrivateDataInterface(REFGUID guid, const IUnknown* data) override;

 private:
  ComPtr<SoftwareDevice> device_;
};

}  // namespace tessalind::platform
