/*
 * Makes device contexts that share the device's factory and hold a reference to the device; a
 * failed allocation, whether it shows as a null object or as std::bad_alloc, comes back as
 * E_OUTOFMEMORY with a null result.
 */
#include "platform/d2d/device.h"

#include "platform/d2d/device_context.h"

namespace tessalind::platform::d2d {

HRESULT Device::CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS options, ID2D1DeviceContext** deviceContext) {
  if (!deviceContext) return E_POINTER;
  *deviceContext = nullptr;
  if (options & ~UINT32{D2D1_DEVICE_CONTEXT_OPTIONS_ENABLE_MULTITHREADED_OPTIMIZATIONS}) return E_INVALIDARG;
  try {
    DeviceContext* context =
        make_object<DeviceContext>(ComPtr<ID2D1Factory>(factory()), ComPtr<Device>(this));
    if (!context) return E_OUTOFMEMORY;
    *deviceContext = context;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

}  // namespace tessalind::platform::d2d
