// Activation of the platform's own runtime classes by class name.

#include "platform/winrt/hstring_view.h"
#include "platform/winrt/platform_class_table.h"
#include "tessalind/abi/com_ptr.h"

extern "C" {

HRESULT RoGetActivationFactory(HSTRING activatableClassId, REFIID iid, void** factory) {
  if (!factory) return E_POINTER;
  *factory = nullptr;
  // A null HSTRING is how the Windows Runtime represents the empty string, so an empty class name
  // is refused here.
  if (!activatableClassId) return E_INVALIDARG;
  const std::u16string_view name = tessalind::platform::hstring_view(activatableClassId);
  // Names must match exactly, case included; the matching row's getter then decides whether iid is
  // supported.
  for (const tessalind::platform::PlatformClassRow& row : tessalind::platform::platform_class_rows())
    if (row.class_name == name) return row.get_factory(iid, factory);
  return REGDB_E_CLASSNOTREG;
}

HRESULT RoActivateInstance(HSTRING activatableClassId, IInspectable** instance) {
  if (!instance) return E_POINTER;
  *instance = nullptr;
  // Holds the factory for this call only and releases it on return, after the instance has been
  // made.
  tessalind::ComPtr<IActivationFactory> factory;
  const HRESULT hr = RoGetActivationFactory(activatableClassId, IActivationFactory::iid, factory.put_void());
  if (FAILED(hr)) return hr;
  return factory->ActivateInstance(instance);
}

}  // extern "C"
