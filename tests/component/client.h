// What every test of the component needs to call it as a client does.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/abi/com_ptr.h"

namespace tessalind::testing {

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;

// Each test ends with nothing of the component alive.
class ComponentTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(DllCanUnloadNow(), S_OK) << "an object or factory of the component is still alive"; }
};

inline ComPtr<IActivationFactory> factory_of(std::u16string_view class_id) {
  ComPtr<IActivationFactory> factory;
  const HString name(class_id);
  EXPECT_EQ(DllGetActivationFactory(name.get(), factory.put()), S_OK) << "no factory";
  return factory;
}

// The factory's factory or statics interface I.
template <typename I>
ComPtr<I> factory_interface(std::u16string_view class_id) {
  ComPtr<I> result = factory_of(class_id).template as<I>();
  EXPECT_TRUE(result) << "the factory does not answer the interface";
  return result;
}

// A default-constructed instance, answered through I.
template <typename I>
ComPtr<I> activate(std::u16string_view class_id) {
  ComPtr<IInspectable> instance;
  EXPECT_EQ(factory_of(class_id)->ActivateInstance(instance.put()), S_OK);
  return instance.template as<I>();
}

inline std::u16string class_name_of(IInspectable* object) {
  HString name;
  EXPECT_EQ(object->GetRuntimeClassName(name.put()), S_OK);
  return std::u16string(name.view());
}

// The message the failing member recorded for this thread, or "" when none was.
inline std::u16string last_error_message() {
  ComPtr<IRestrictedErrorInfo> info;
  if (GetRestrictedErrorInfo(info.put()) != S_OK || !info) return {};
  BSTR description = nullptr, restricted = nullptr, capability = nullptr;
  HRESULT error = S_OK;
  info->GetErrorDetails(&description, &error, &restricted, &capability);
  std::u16string message = description ? std::u16string(description, SysStringLen(description)) : u"";
  SysFreeString(description);
  SysFreeString(restricted);
  SysFreeString(capability);
  return message;
}

// The reference count after the call, read through an AddRef/Release pair.
inline ULONG reference_count(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

template <typename T>
std::uint32_t bits_of(T value) {
  static_assert(sizeof(T) == 4);
  std::uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return bits;
}

}  // namespace tessalind::testing
