/*
 * Copies pixel rows one at a time, stepping each buffer by its own stride, so padding between rows
 * stays untouched; alpha is overwritten afterwards.
 */
#include "platform/d3d/pixel_rows.h"

#include <cstring>

namespace tessalind::platform {

void copy_rows(const PixelRows& rows, std::size_t first, std::size_t end) {
  for (std::size_t row = first; row < end; ++row) {
    std::uint8_t* to = rows.to + row * rows.to_stride;
    std::memcpy(to, rows.from + row * rows.from_stride, rows.row_pixels * 4);
    if (rows.full_alpha)
      for (std::size_t x = 0; x < rows.row_pixels; ++x) to[x * 4 + 3] = 255;
  }
}

}  // namespace tessalind::platform
