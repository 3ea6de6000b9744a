// The converter's route from the linear formats (fixed point, half, float samples and RGBE) into 8-bit
// colour and alpha: samples unpacked as linear light, then each colour through the levels of the sRGB
// curve (srgb8_levels.h) rather than a power per sample, giving to_unorm(srgb_from_linear(v), 255) for
// every float v as the pivot does. Where the levels cannot be shown exact, the route is not taken.
#pragma once

#include <cstdint>

#include "platform/wic/pixel_format_info.h"

namespace tessalind::platform::wic {

// True when the route converts rows of from into to.
bool linear_route_takes(const PixelFormatInfo& from, const PixelFormatInfo& to);

void convert_linear_row(const PixelFormatInfo& from, const PixelFormatInfo& to, const std::uint8_t* in,
                        std::uint8_t* out, std::uint32_t width);

}  // namespace tessalind::platform::wic
