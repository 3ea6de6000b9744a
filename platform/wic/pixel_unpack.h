// Unpacks one row of any colour pixel format into pivot pixels.
#pragma once

#include <cstdint>
#include <span>

#include "platform/wic/pivot_pixel.h"
#include "platform/wic/pixel_format_info.h"

namespace tessalind::platform::wic {

// True when rows of format can be unpacked (every colour format; not the bare n-channel ones).
bool can_unpack(const PixelFormatInfo& format);

// width pixels from row (which starts with its first pixel, at bit 0 for sub-byte formats).
// palette (0xAARRGGBB) colours indexed pixels; an index past its end reads as opaque black.
void unpack_row(const PixelFormatInfo& format, const std::uint8_t* row, std::uint32_t width,
                std::span<const std::uint32_t> palette, PivotPixel* out);

// Rows of the linear formats (fixed point, half, float samples and RGBE) as straight linear light: what
// unpack_row gives before the sRGB curve, for a route that encodes it its own exact way.
void unpack_linear_row(const PixelFormatInfo& format, const std::uint8_t* row, std::uint32_t width,
                       PivotPixel* out);

// The 8-bit rule of the premultiplied formats, shared with the direct paths: a colour
// sample c under alpha a becomes round(c * a / 255), and back, min(255, round(p * 255 / a)),
// 0 where a is 0.
inline std::uint32_t premultiply8(std::uint32_t c, std::uint32_t a) {
  const std::uint32_t t = c * a + 128;
  return (t + (t >> 8)) >> 8;
}
inline std::uint32_t unpremultiply8(std::uint32_t p, std::uint32_t a) {
  if (a == 0) return 0;
  const std::uint32_t c = (p * 255 + a / 2) / a;
  return c > 255 ? 255 : c;
}

}  // namespace tessalind::platform::wic
