// A block of B8G8R8A8 rows copied from one strided buffer to another, the way the surfaces'
// pixels travel to and from what an image presents.
#pragma once

#include <cstddef>
#include <cstdint>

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

// Copies rows first..end (exclusive) of the block.
void copy_rows(const PixelRows& rows, std::size_t first, std::size_t end);

}  // namespace tessalind::platform
