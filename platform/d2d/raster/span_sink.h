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
  // The same runs (in increasing x) on every row from top to bottom (exclusive): what the
  // blend_run calls row by row would do; sinks may do it faster.
  struct Run {
    int x, count;
    std::uint8_t coverage;
  };
  virtual void blend_rows(int top, int bottom, const Run* runs, int run_count) {
    for (int y = top; y < bottom; ++y)
      for (int i = 0; i < run_count; ++i) blend_run(y, runs[i].x, runs[i].count, runs[i].coverage);
  }
};

}  // namespace tessalind::d2d
