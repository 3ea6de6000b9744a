// How a family answers a request for weight, stretch and style: the closest stretch
// first, then the closest style, then the closest weight; and the simulations that bring
// a lighter or upright face nearer to a bold or slanted request.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tessalind/platform/dwrite.h"

namespace tessalind::platform::dwrite {

struct FontAttributes {
  DWRITE_FONT_WEIGHT weight = DWRITE_FONT_WEIGHT_NORMAL;
  DWRITE_FONT_STRETCH stretch = DWRITE_FONT_STRETCH_NORMAL;
  DWRITE_FONT_STYLE style = DWRITE_FONT_STYLE_NORMAL;
};

// Positions into `fonts`, the closest to `request` first; ties keep their order.
std::vector<std::uint32_t> order_by_match(std::span<const FontAttributes> fonts, FontAttributes request);

// Bold when the request is semi-bold or heavier and the font lighter than medium; oblique
// when the request slants and the font is upright.
DWRITE_FONT_SIMULATIONS simulations_for(FontAttributes font, FontAttributes request);

// What a font looks like once simulated: bold at least 700, oblique style.
FontAttributes simulated(FontAttributes font, DWRITE_FONT_SIMULATIONS simulations);

}  // namespace tessalind::platform::dwrite
