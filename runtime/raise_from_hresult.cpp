#include "runtime/raise_from_hresult.h"

#include <string>

#include "tessalind/platform/platform_exception.h"

namespace tessalind::runtime {

void RaiseFromHResult(HRESULT hr, std::u16string_view message) {
  Platform::Details::ThrowForHResult(hr, message);
}

void service_pending(std::u16string_view member, std::u16string_view service) {
  std::u16string message(member);
  message += u" needs the ";
  message += service;
  message += u", which this build does not include yet";
  throw Platform::NotImplementedException(message);
}

}  // namespace tessalind::runtime
