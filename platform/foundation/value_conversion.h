// The numeric conversions a boxed value makes when asked for another numeric type:
// the value must be representable exactly enough in the asked type, else DISP_E_OVERFLOW.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "tessalind/abi/foundation.h"

namespace tessalind::platform {

// The types whose boxes answer the numeric getters of each other (not Boolean, not Char16).
template <typename T>
concept numeric_value =
    std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::uint16_t> ||
    std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int64_t> ||
    std::is_same_v<T, std::uint64_t> || std::is_same_v<T, float> || std::is_same_v<T, double>;

// Integers convert when in range; integers to floating point round to nearest; floating
// point to an integer only when it is a whole number in range; double to float when it
// is within float's range (infinities and NaN carry over).
template <numeric_value To, numeric_value From>
HRESULT convert_number(From from, To* to) {
  using ABI::Windows::Foundation::DISP_E_OVERFLOW;
  if constexpr (std::is_integral_v<From> && std::is_integral_v<To>) {
    if (!std::in_range<To>(from)) return DISP_E_OVERFLOW;
  } else if constexpr (std::is_floating_point_v<From> && std::is_floating_point_v<To>) {
    if (std::isfinite(from) && std::fabs(static_cast<double>(from)) > std::numeric_limits<To>::max())
      return DISP_E_OVERFLOW;
  } else if constexpr (std::is_floating_point_v<From>) {
    const double value = from;
    // Bounds as powers of two, exact in double: [min, 2^digits).
    const double lower = static_cast<double>(std::numeric_limits<To>::min());
    const double upper = std::ldexp(1.0, std::numeric_limits<To>::digits);
    if (!std::isfinite(value) || std::trunc(value) != value || value < lower || value >= upper)
      return DISP_E_OVERFLOW;
  }
  *to = static_cast<To>(from);
  return S_OK;
}

}  // namespace tessalind::platform
