// Where the rasterizer's coverage goes.
#pragma once

#include <cstdint>

namespace tessalind::d2d {

// Rows arrive in increasing y; within a row, runs arrive in increasing x and never overlap.
// Coverage is 0..255 (255 = fully covered).
class SpanSink {
 public:
  virtual ~SpanSink() = default;
  // Each pixel with its own coverage.
  virtual void blend_row(int y, int x, int count, const std::uint8_t* coverage) = 0;
  // One coverage for the whole run.
  virtual void blend_run(int y, int x, int count, std::uint8_t coverage) = 0;
};

}  // namespace tessalind::d2d
