// The converter's route between formats whose samples are all integers in the sRGB encoding (8- and
// 16-bit samples of grey, colour and alpha, indexed and low-depth grey sources): the pivot's steps taken
// on integers, each sample through a table made once from the pivot's own float expression, so that it
// gives the pivot's bytes without a float per sample (grey targets alone weigh floats, as the pivot does).
#pragma once

#include <cstdint>
#include <span>

#include "platform/wic/pixel_format_info.h"
#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

// True when the route converts rows of from into to (to not indexed: indices come from the quantizer).
bool integer_route_takes(const PixelFormatInfo& from, const PixelFormatInfo& to);

// width pixels from in (which starts with its first pixel, at bit 0 for sub-byte formats) into out.
// palette (0xAARRGGBB) colours indexed pixels; an index past its end reads as opaque black.
void convert_integer_row(const PixelFormatInfo& from, const PixelFormatInfo& to, const std::uint8_t* in,
                         std::uint8_t* out, std::uint32_t width, std::span<const WICColor> palette);

}  // namespace tessalind::platform::wic
