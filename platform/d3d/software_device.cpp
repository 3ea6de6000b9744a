/*
 * Provides the entry point that creates a Direct3D 11 device and its context, both plain objects
 * in memory, and the device's DXGI side. D3D11CreateDevice checks its arguments, picks a feature
 * level and builds the device, then a context that holds a reference to it. CreateSurface makes
 * pixel surfaces that hold the device in turn. Removing a device sets a one-way flag, after which
 * CreateSurface reports the device as removed.
 */
#include "platform/d3d/software_device.h"

#include "platform/d3d/dxgi_surface.h"
#include "platform/d3d/own_object.h"

namespace tessalind::platform {

ComPtr<SoftwareDevice> SoftwareDevice::from(IUnknown* object) {
  // ID3D11Device1 must stay the first interface the class lists, because find_own casts the
  // identity pointer back through it.
  return find_own<SoftwareDevice, ID3D11Device1>(object);
}

void* SoftwareDevice::query_extra(REFIID riid) {
  // Base interfaces missing from the class's own list are answered here. The cast picks one
  // branch, since the object inherits IUnknown through several interfaces.
  if (riid == ID3D11Device::iid) return static_cast<ID3D11Device1*>(this);
  if (riid == IDXGIObject::iid) return static_cast<IDXGIDevice*>(this);
  if (riid == own_iid) return identity();
  return nullptr;
}

// Private data is not kept by this device (order only).
HRESULT SoftwareDevice::SetPrivateData(REFGUID, UINT, const void*) { return E_NOTIMPL; }
HRESULT SoftwareDevice::SetPrivateDataInterface(REFGUID, const IUnknown*) { return E_NOTIMPL; }
HRESULT SoftwareDevice::GetPrivateData(REFGUID, UINT*, void*) { return E_NOTIMPL; }

// The software device has no adapter object to hand out.
HRESULT SoftwareDevice::GetParent(REFIID, void** parent) {
  if (!parent) return E_POINTER;
  *parent = nullptr;
  return E_NOINTERFACE;
}
HRESULT SoftwareDevice::GetAdapter(IDXGIAdapter** adapter) {
  if (!adapter) return E_POINTER;
  *adapter = nullptr;
  return DXGI_ERROR_UNSUPPORTED;
}

HRESULT SoftwareDevice::CreateSurface(const DXGI_SURFACE_DESC* desc, UINT numSurfaces, DXGI_USAGE,
                                      const DXGI_SHARED_RESOURCE* sharedResource, IDXGISurface** surface) {
  if (!surface) return E_POINTER;
  *surface = nullptr;
  // The output is already null by now, so every failure below leaves the caller with no stale
  // pointer.
  if (!desc || numSurfaces != 1 || sharedResource) return E_INVALIDARG;
  // DXGI_FORMAT_UNKNOWN is accepted as well, but the surface is B8G8R8A8 either way.
  if (desc->Format != DXGI_FORMAT_B8G8R8A8_UNORM && desc->Format != DXGI_FORMAT_UNKNOWN) return E_INVALIDARG;
  if (removed()) return DXGI_ERROR_DEVICE_REMOVED;
  // DxgiSurface::make refuses bad sizes with a bare null. Testing them here first lets a zero side
  // and an oversized one return different errors.
  if (desc->Width == 0 || desc->Height == 0) return E_INVALIDARG;
  if (desc->Width > DxgiSurface::max_side || desc->Height > DxgiSurface::max_side) return E_OUTOFMEMORY;
  ComPtr<DxgiSurface> made = DxgiSurface::make(ComPtr<IDXGIDevice>(this), desc->Width, desc->Height);
  if (!made) return E_OUTOFMEMORY;
  *surface = made.detach();
  return S_OK;
}

HRESULT SoftwareDevice::QueryResourceResidency(IUnknown* const* resources, DXGI_RESIDENCY* residencyStatus,
                                               UINT numResources) {
  if ((!resources || !residencyStatus) && numResources > 0) return E_INVALIDARG;
  // Surfaces live in ordinary memory, so the answer is the same for each entry and the resources
  // are not looked at.
  for (UINT i = 0; i < numResources; ++i) residencyStatus[i] = DXGI_RESIDENCY_FULLY_RESIDENT;
  return S_OK;
}

HRESULT SoftwareDevice::SetGPUThreadPriority(INT priority) {
  if (priority < -7 || priority > 7) return E_INVALIDARG;
  // The value is only stored for GetGPUThreadPriority to return; it starts at 0.
  thread_priority_ = priority;
  return S_OK;
}

HRESULT SoftwareDevice::GetGPUThreadPriority(INT* priority) {
  if (!priority) return E_POINTER;
  *priority = thread_priority_;
  return S_OK;
}

void* ImmediateContext::query_extra(REFIID riid) {
  return riid == ID3D11DeviceChild::iid ? static_cast<ID3D11DeviceContext*>(this) : nullptr;
}

void ImmediateContext::GetDevice(ID3D11Device** device) {
  if (!device) return;
  // The caller receives its own reference and must release it.
  device_->AddRef();
  *device = static_cast<ID3D11Device1*>(device_.get());
}

// Private data is not kept by this device (order only).
HRESULT ImmediateContext::GetPrivateData(REFGUID, UINT*, void*) { return E_NOTIMPL; }
HRESULT ImmediateContext::SetPrivateData(REFGUID, UINT, const void*) { return E_NOTIMPL; }
HRESULT ImmediateContext::SetPrivateDataInterface(REFGUID, const IUnknown*) { return E_NOTIMPL; }

namespace {

bool known_driver_type(D3D_DRIVER_TYPE type) {
  return type == D3D_DRIVER_TYPE_HARDWARE || type == D3D_DRIVER_TYPE_UNKNOWN ||
         type == D3D_DRIVER_TYPE_WARP || type == D3D_DRIVER_TYPE_SOFTWARE;
}

bool known_feature_level(D3D_FEATURE_LEVEL level) {
  switch (level) {
    case D3D_FEATURE_LEVEL_9_1:
    case D3D_FEATURE_LEVEL_9_2:
    case D3D_FEATURE_LEVEL_9_3:
    case D3D_FEATURE_LEVEL_10_0:
    case D3D_FEATURE_LEVEL_10_1:
    case D3D_FEATURE_LEVEL_11_0:
    case D3D_FEATURE_LEVEL_11_1:
      return true;
  }
  return false;
}

}  // namespace

}  // namespace tessalind::platform

using tessalind::ComPtr;
using tessalind::platform::ImmediateContext;
using tessalind::platform::SoftwareDevice;

extern "C" TESSALIND_EXPORT HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType,
                                                      void* software, UINT,
                                                      const D3D_FEATURE_LEVEL* featureLevels,
                                                      UINT featureLevelCount, UINT sdkVersion,
                                                      ID3D11Device** device, D3D_FEATURE_LEVEL* featureLevel,
                                                      ID3D11DeviceContext** immediateContext) {
  if (device) *device = nullptr;
  if (immediateContext) *immediateContext = nullptr;
  if (adapter || software || sdkVersion != D3D11_SDK_VERSION) return E_INVALIDARG;
  if (!tessalind::platform::known_driver_type(driverType)) return E_INVALIDARG;
  if (featureLevelCount > 0 && !featureLevels) return E_INVALIDARG;
  // Every level is served alike; the first known one asked for is the one given.
  D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_1;
  if (featureLevelCount > 0) {
    // Unknown levels are skipped rather than refused: a list of an unknown level, 11_0 and 10_0
    // yields 11_0. Only a list without a known level fails.
    UINT at = 0;
    while (at < featureLevelCount && !tessalind::platform::known_feature_level(featureLevels[at])) ++at;
    if (at == featureLevelCount) return E_INVALIDARG;
    level = featureLevels[at];
  }
  if (featureLevel) *featureLevel = level;
  // With neither object wanted the call is just a query: the level has been reported and nothing
  // is created.
  if (!device && !immediateContext) return S_FALSE;
  auto made = ComPtr<SoftwareDevice>::attach(tessalind::platform::make_object<SoftwareDevice>());
  if (!made) return E_OUTOFMEMORY;
  if (immediateContext) {
    // The context keeps its own reference to the device, so a caller that asks only for the
    // context still gets a live device behind it.
    ImmediateContext* context = tessalind::platform::make_object<ImmediateContext>(made);
    if (!context) return E_OUTOFMEMORY;
    *immediateContext = context;
  }
  // Nothing can fail past this point, so the caller gets all the objects it asked for or none. The
  // detach hands over the reference held by made.
  if (device) *device = static_cast<ID3D11Device1*>(made.detach());
  return S_OK;
}

extern "C" TESSALIND_EXPORT HRESULT TessalindRemoveDevice(IUnknown* device) {
  ComPtr<SoftwareDevice> own = SoftwareDevice::from(device);
  if (!own) return E_INVALIDARG;
  // The flag is never cleared, so removal is final for this device.
  own->remove();
  return S_OK;
}
