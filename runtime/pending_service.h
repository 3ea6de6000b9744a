// Members whose platform service this build does not have yet pass through the call frame
// like any other (closed check, result cleared) and fail with E_NOTIMPL, with a message
// that names the member and the service.
#pragma once

#include "runtime/call_frame.h"

namespace tessalind::runtime {

// Throws the E_NOTIMPL that names the member and the service it waits for.
[[noreturn]] void service_pending(std::u16string_view member, std::u16string_view service);

template <typename Object, typename Result>
HRESULT pending(const Object* self, Result* result, std::u16string_view member, std::u16string_view service) {
  return invoke(self, result, [&]() -> Result { service_pending(member, service); });
}

template <typename Object>
HRESULT pending(const Object* self, std::u16string_view member, std::u16string_view service) {
  return invoke(self, [&] { service_pending(member, service); });
}

template <typename Result>
HRESULT pending_static(Result* result, std::u16string_view member, std::u16string_view service) {
  return invoke_static(result, [&]() -> Result { service_pending(member, service); });
}

}  // namespace tessalind::runtime
