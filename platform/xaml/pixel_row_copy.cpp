#include "platform/xaml/pixel_row_copy.h"

#include <algorithm>

namespace tessalind::platform {

namespace {

// Below this many pixels a copy stays on the calling thread: waking workers costs more than
// they save (the same line the drawing pass draws for banding).
constexpr std::size_t least_shared_pixels = std::size_t{2} << 20;

}  // namespace

void copy_pixel_rows(d2d::WorkerPool& workers, const PixelRows& rows) {
  if (rows.row_pixels * rows.rows < least_shared_pixels) {
    copy_rows(rows, 0, rows.rows);
    return;
  }
  const d2d::WorkerPool::CoreClaim cores(workers.workers());
  const std::size_t runs = std::min<std::size_t>(std::size_t(cores.granted()), rows.rows);
  // One run (no core to spare) stays on the calling thread.
  workers.run(int(runs), [&rows, runs](int run) {
    copy_rows(rows, rows.rows * std::size_t(run) / runs, rows.rows * std::size_t(run + 1) / runs);
  });
}

}  // namespace tessalind::platform
