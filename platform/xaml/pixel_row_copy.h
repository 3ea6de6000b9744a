// Copies a block of pixel rows between two buffers. A large block is split into runs of rows
// over a worker pool: one thread cannot keep the memory bus busy over 64 MB, and an image's
// BeginDraw and EndDraw copies would otherwise be the serial part of every large on-screen pass.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/d2d/pass/worker_pool.h"

namespace tessalind::platform {

struct PixelRows {
  const std::uint8_t* from;
  std::size_t from_stride;
  std::uint8_t* to;
  std::size_t to_stride;
  std::size_t row_pixels;
  std::size_t rows;
  bool full_alpha;  // each copied pixel's alpha set to 255, for an opaque image
};

void copy_pixel_rows(d2d::WorkerPool& workers, const PixelRows& rows);

}  // namespace tessalind::platform
