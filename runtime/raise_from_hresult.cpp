/*
 * Hands a failed HRESULT and its message to the platform layer's own exception thrower.
 */
#include "runtime/raise_from_hresult.h"

#include "tessalind/platform/platform_exception.h"

namespace tessalind::runtime {

void RaiseFromHResult(HRESULT hr, std::u16string_view message) {
  Platform::Details::ThrowForHResult(hr, message);
}

}  // namespace tessalind::runtime
