// The one way a failed platform result becomes an exception inside the component.
#pragma once

#include <string_view>

#include "tessalind/abi/com.h"

namespace tessalind::runtime {

// Throws the Platform exception that matches hr (a failed HRESULT), with an optional message.
[[noreturn]] void RaiseFromHResult(HRESULT hr, std::u16string_view message = {});

// Raises hr when it is a failure; success codes (S_FALSE included) pass.
inline void check(HRESULT hr, std::u16string_view message = {}) {
  if (FAILED(hr)) RaiseFromHResult(hr, message);
}

// As check, for a service that refuses bad arguments with a bare E_INVALIDARG: that one
// failure is raised with rule, which says what the caller's arguments must be.
inline void check_arguments(HRESULT hr, std::u16string_view rule) {
  if (hr == E_INVALIDARG) RaiseFromHResult(hr, rule);
  check(hr);
}

}  // namespace tessalind::runtime
