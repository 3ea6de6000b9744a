// Copies a block of pixel rows between two buffers. A large block is split into runs of rows
// over a worker pool: one thread cannot keep the memory bus busy over 64 MB, and an image's
// BeginDraw and EndDraw copies would otherwise be the serial part of every large on-screen pass.
#pragma once

#include "platform/d2d/pass/worker_pool.h"
#include "platform/d3d/pixel_rows.h"

namespace tessalind::platform {

void copy_pixel_rows(d2d::WorkerPool& workers, const PixelRows& rows);

}  // namespace tessalind::platform
