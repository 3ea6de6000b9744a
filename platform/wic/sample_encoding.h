// The encodings samples are stored in: half floats, the sRGB transfer curve between the
// integer formats' gamma-encoded values and the linear light of the float formats, and
// rounding to n-bit integers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tessalind::platform::wic {

inline float half_to_float(std::uint16_t h) {
  const std::uint32_t sign = std::uint32_t{h & 0x8000u} << 16;
  const std::uint32_t exponent = (h >> 10) & 0x1F;
  std::uint32_t mantissa = h & 0x3FFu;
  std::uint32_t bits;
  if (exponent == 0x1F) {
    bits = sign | 0x7F800000u | (mantissa << 13);
  } else if (exponent != 0) {
    bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
  } else if (mantissa == 0) {
    bits = sign;
  } else {  // subnormal: normalise
    std::uint32_t e = 113;
    while ((mantissa & 0x400u) == 0) {
      mantissa <<= 1;
      --e;
    }
    bits = sign | (e << 23) | ((mantissa & 0x3FFu) << 13);
  }
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// Round to nearest even; too large becomes infinity, NaN stays NaN.
inline std::uint16_t float_to_half(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  const auto sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000u);
  const std::uint32_t magnitude = bits & 0x7FFFFFFFu;
  if (magnitude >= 0x7F800000u) return sign | 0x7C00u | (magnitude > 0x7F800000u ? 0x200u : 0u);
  if (magnitude >= 0x477FF000u) return sign | 0x7C00u;  // rounds past the largest half
  if (magnitude < 0x38800000u) {                        // subnormal half or zero
    if (magnitude < 0x33000000u) return sign;
    // The half's unit is 2^-24: the 24-bit significand shifted by 126 minus the exponent.
    const std::uint32_t shift = 126 - (magnitude >> 23);
    const std::uint32_t mantissa = (magnitude & 0x7FFFFFu) | 0x800000u;
    std::uint32_t half = mantissa >> shift;
    const std::uint32_t rest = mantissa & ((1u << shift) - 1);
    const std::uint32_t halfway = 1u << (shift - 1);
    if (rest > halfway || (rest == halfway && (half & 1))) ++half;
    return sign | static_cast<std::uint16_t>(half);
  }
  std::uint32_t half = ((magnitude >> 13) - (112u << 10));
  const std::uint32_t rest = magnitude & 0x1FFFu;
  if (rest > 0x1000u || (rest == 0x1000u && (half & 1))) ++half;
  return sign | static_cast<std::uint16_t>(half);
}

// Linear light to the sRGB curve, mirrored for negative values and extended past 1.
inline float srgb_from_linear(float v) {
  const float m = std::fabs(v);
  const float e = m <= 0.0031308f ? m * 12.92f : 1.055f * std::pow(m, 1.0f / 2.4f) - 0.055f;
  return v < 0 ? -e : e;
}

inline float linear_from_srgb(float v) {
  const float m = std::fabs(v);
  const float l = m <= 0.04045f ? m / 12.92f : std::pow((m + 0.055f) / 1.055f, 2.4f);
  return v < 0 ? -l : l;
}

// v in [0, 1] to the nearest of 0..max (clamped; NaN gives 0).
inline std::uint32_t to_unorm(float v, std::uint32_t max) {
  if (!(v > 0)) return 0;
  if (v >= 1) return max;
  return static_cast<std::uint32_t>(v * static_cast<float>(max) + 0.5f);
}

}  // namespace tessalind::platform::wic
