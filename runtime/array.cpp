/*
 * Builds the messages for failed element reads and throws them, with a separate exception type for
 * a null array and for an index past the end.
 */
#include "runtime/array.h"

#include <string>

namespace tessalind::runtime {
namespace {

std::u16string number(std::uint32_t value) {
  // Decimal digits are ASCII, so widening each char gives the right UTF-16 text.
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

void raise_null_array(std::uint32_t index) {
  throw Platform::NullReferenceException(u"the array is null, yet element " + number(index) + u" is read");
}

void raise_past_end(std::uint32_t index, std::uint32_t length) {
  throw Platform::OutOfBoundsException(u"element " + number(index) +
                                       u" is read, past the end of an array of " + number(length));
}

}  // namespace tessalind::runtime
