/*
 * Builds the sentence that names the member and the service it needs, then throws it as a
 * not-implemented exception.
 */
#include "runtime/pending_service.h"

#include <string>

namespace tessalind::runtime {

void service_pending(std::u16string_view member, std::u16string_view service) {
  std::u16string message(member);
  message += u" needs the ";
  message += service;
  message += u", which this build does not include yet";
  throw Platform::NotImplementedException(message);
}

}  // namespace tessalind::runtime
