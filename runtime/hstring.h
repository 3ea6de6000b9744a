// HSTRING work inside members: copies that fail raise, as every other failure does.
#pragma once

#include <string_view>

#include "runtime/raise_from_hresult.h"
#include "tessalind/abi/com_ptr.h"

namespace tessalind::runtime {

inline HString make_hstring(std::u16string_view text) {
  HString s;
  check(WindowsCreateString(text.data(), static_cast<std::uint32_t>(text.size()), s.put()));
  return s;
}

// A counted copy of value (a null value stays the empty string).
inline HString duplicate(HSTRING value) {
  HString s;
  check(WindowsDuplicateString(value, s.put()));
  return s;
}

}  // namespace tessalind::runtime
