// The service's methods never let an exception out: a failed allocation inside one becomes
// E_OUTOFMEMORY.
#pragma once

#include <new>

#include "tessalind/abi/com.h"

namespace tessalind::platform::wic {

template <typename Body>
HRESULT guard_memory(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace tessalind::platform::wic
