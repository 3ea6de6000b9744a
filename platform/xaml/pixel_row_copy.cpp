#include "platform/xaml/pixel_row_copy.h"

#include <algorithm>
#include <cstring>

namespace tessalind::platform {

namespace {

// Below this many pixels a copy stays on the calling thread: waking workers costs more than
// they save (the same line the drawing pass draws for banding).
constexpr std::size_t least_shared_pixels = std::size_t{2} << 20;

void copy_run(const PixelRows& rows, std::size_t first, std::size_t end) {
  for (std::size_t row = first; row < end; ++row) {
    std::uint8_t* to = rows.to + row * rows.to_stride;
    std::memcpy(to, rows.from + row * rows.from_stride, rows.row_pixels * 4);
    if (rows.full_alpha)
      for (std::size_t x = 0; x < rows.row_pixels; ++x) to[x * 4 + 3] = 255;
  }
}

}  // namespace

void copy_pixel_rows(d2d::WorkerPool& workers, const PixelRows& rows) {
  if (rows.row_pixels * rows.rows < least_shared_pixels) {
    copy_run(rows, 0, rows.rows);
    return;
  }
  const d2d::WorkerPool::CoreClaim cores(workers.workers());
  const std::size_t runs = std::min<std::size_t>(std::size_t(cores.granted()), rows.rows);
  // One run (no core to spare) stays on the calling thread.
  workers.run(int(runs), [&rows, runs](int run) {
    copy_run(rows, rows.rows * std::size_t(run) / runs, rows.rows * std::size_t(run + 1) / runs);
  });
}

}  // namespace tessalind::platform
