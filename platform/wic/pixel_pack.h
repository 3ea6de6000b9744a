// Packs one row of pivot pixels into any colour pixel format but the indexed ones (those
// go through the quantizer, which picks palette entries).
#pragma once

#include <cstdint>

#include "platform/wic/pivot_pixel.h"
#include "platform/wic/pixel_format_info.h"

namespace tessalind::platform::wic {

// True for every format unpack_row reads except the indexed ones.
bool can_pack(const PixelFormatInfo& format);

// Integer samples round to nearest and clamp; grey is 0.299 R + 0.587 G + 0.114 B of the
// encoded values; padding is written as opaque (all ones, or 1.0).
void pack_row(const PixelFormatInfo& format, const PivotPixel* in, std::uint32_t width, std::uint8_t* out);

// width indices of bits each (1, 2, 4 or 8), the first in the high bits of the first byte;
// the unused low bits of the last byte are zero.
void pack_indices(std::uint32_t bits, const std::uint8_t* indices, std::uint32_t width, std::uint8_t* out);

inline float grey_of(const PivotPixel& p) { return 0.299f * p.r + 0.587f * p.g + 0.114f * p.b; }

}  // namespace tessalind::platform::wic
