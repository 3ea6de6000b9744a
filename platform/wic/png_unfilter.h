// Undoes the filter of one PNG row in place, given the row above it unfiltered (zeros above the first).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessalind::platform::wic {

// filter is the row's filter byte (0 none, 1 sub, 2 up, 3 average, 4 Paeth); pixel_bytes the bytes of
// one pixel, or 1 below 8 bits a pixel. False for an unknown filter, leaving the row as it was.
bool unfilter_png_row(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* previous,
                      std::size_t row_bytes, std::size_t pixel_bytes);

}  // namespace tessalind::platform::wic
