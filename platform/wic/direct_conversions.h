// Direct row conversions, each giving exactly the bytes the pivot route gives: every pair among the
// 8-bit grey, BGR, RGB, padded BGR and RGB, BGRA, RGBA, PBGRA and PRGBA layouts and from each of their
// 16-bit counterparts into them (integer steps, with the byte moves and premultiplying vectorised), and
// indexed to BGRA and PBGRA.
#pragma once

#include <cstdint>
#include <span>

#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

using DirectConversion = void (*)(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width,
                                  std::span<const WICColor> palette);

// The direct conversion from one format to another, or null when the pivot route is the way.
DirectConversion find_direct_conversion(const GUID& from, const GUID& to);

// 32-bit straight-alpha pixels to premultiplied, the colour bytes round(c * a / 255); the
// alpha byte is the fourth of each pixel.
void premultiply_row(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width);

}  // namespace tessalind::platform::wic
