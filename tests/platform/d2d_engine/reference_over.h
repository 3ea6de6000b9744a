// The compositing formula the kernels must match, one channel at a time with the exact divide.
#pragma once

#include <cstdint>

#include "platform/d2d/raster/compose.h"

namespace tessalind::d2d::testing {

inline std::uint32_t channel(std::uint32_t p, int i) { return p >> (8 * i) & 0xff; }

// Source-over of src scaled by coverage.
inline std::uint32_t reference_over(std::uint32_t dst, std::uint32_t src, std::uint32_t coverage) {
  std::uint32_t scaled = 0;
  for (int i = 0; i < 4; ++i) scaled |= mul255(channel(src, i), coverage) << (8 * i);
  std::uint32_t out = 0;
  for (int i = 0; i < 4; ++i)
    out |= (channel(scaled, i) + mul255(channel(dst, i), 255 - (scaled >> 24))) << (8 * i);
  return out;
}

}  // namespace tessalind::d2d::testing
