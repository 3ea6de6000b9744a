/*
 * Turns float factors and straight-alpha colours into bytes, blue lowest and alpha highest; NaN
 * fails the `> 0` tests and becomes 0.
 */
#include "platform/d2d/resource.h"

#include <cmath>

namespace tessalind::platform::d2d {

std::uint8_t unit_to_byte(float value) {
  if (!(value > 0)) return 0;
  if (value >= 1) return 255;
  return static_cast<std::uint8_t>(std::lround(value * 255.0f));
}

std::uint32_t premultiply(const D2D1_COLOR_F& color, float opacity) {
  const auto clamp01 = [](float v) { return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f; };
  const float a = clamp01(color.a) * clamp01(opacity);
  // Colour and alpha are multiplied before the single rounding, so no channel exceeds alpha: red 1
  // at alpha 0.5 gives 127.5, rounded to 128, as alpha does.
  const auto channel = [&](float c) { return std::uint32_t{unit_to_byte(clamp01(c) * a)}; };
  return channel(color.b) | channel(color.g) << 8 | channel(color.r) << 16 |
         std::uint32_t{unit_to_byte(a)} << 24;
}

}  // namespace tessalind::platform::d2d
