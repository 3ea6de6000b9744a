// The converter's route from the linear formats (fixed point, half, float samples and RGBE) into 8-bit
// colour and alpha: samples unpacked as linear light, then each colour through the levels of the sRGB
// curve, found once by search, rather than a power per sample. The levels give to_unorm(srgb_from_linear(v),
// 255) for every float v, as the pivot does; where the search cannot show that near a level's edge, the
// route is not taken.
#pragma once

#include <cstdint>

#include "platform/wic/pixel_format_info.h"

namespace tessalind::platform::wic {

// The 8-bit encoded value of linear light v, as the pivot's curve and rounding give it.
std::uint8_t srgb8_of_linear(float v);

// True when the route converts rows of from into to.
bool linear_route_takes(const PixelFormatInfo& from, const PixelFormatInfo& to);

void convert_linear_row(const PixelFormatInfo& from, const PixelFormatInfo& to, const std::uint8_t* in,
                        std::uint8_t* out, std::uint32_t width);

}  // namespace tessalind::platform::wic
