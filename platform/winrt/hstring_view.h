// A borrowed view of an HSTRING's characters, for the platform's own lookups.
#pragma once

#include <string_view>

#include "tessalind/abi/winrt.h"

namespace tessalind::platform {

inline std::u16string_view hstring_view(HSTRING string) {
  std::uint32_t length = 0;
  const char16_t* chars = WindowsGetStringRawBuffer(string, &length);
  return {chars, length};
}

}  // namespace tessalind::platform
