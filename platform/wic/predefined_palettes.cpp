/*
 * Computes the fixed palettes afresh on each call instead of storing tables. predefined_palette
 * turns the type into level counts, and cube or grey_ramp spaces the levels evenly and packs them
 * as opaque colours.
 */
#include "platform/wic/predefined_palettes.h"

namespace tessalind::platform::wic {

namespace {

// Channels are not masked, so each must be 0 to 255 or it spills into its neighbour.
WICColor opaque(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return 0xFF000000u | r << 16 | g << 8 | b;
}

// levels - 1 steps from 0 to 255, each rounded.
std::uint32_t level(std::uint32_t i, std::uint32_t levels) {
  // Adding half the divisor rounds to nearest: step 1 of 7 levels is (510 + 6) / 12 = 43, from
  // 42.5. levels must be at least 2, or this divides by zero.
  return (i * 255 * 2 + (levels - 1)) / (2 * (levels - 1));
}

std::vector<WICColor> cube(std::uint32_t reds, std::uint32_t greens, std::uint32_t blues) {
  std::vector<WICColor> colors;
  colors.reserve(reds * greens * blues);
  // The loop order fixes each index at (r * greens + g) * blues + b: in the 6 × 7 × 6 cube, levels
  // 1, 2, 3 sit at 57.
  for (std::uint32_t r = 0; r < reds; ++r)
    for (std::uint32_t g = 0; g < greens; ++g)
      for (std::uint32_t b = 0; b < blues; ++b)
        colors.push_back(opaque(level(r, reds), level(g, greens), level(b, blues)));
  return colors;
}

std::vector<WICColor> grey_ramp(std::uint32_t levels) {
  std::vector<WICColor> colors;
  colors.reserve(levels);
  for (std::uint32_t i = 0; i < levels; ++i) {
    const std::uint32_t v = level(i, levels);
    colors.push_back(opaque(v, v, v));
  }
  return colors;
}

}  // namespace

std::vector<WICColor> predefined_palette(WICBitmapPaletteType type) {
  switch (type) {
    case WICBitmapPaletteTypeFixedBW:
      return grey_ramp(2);
    case WICBitmapPaletteTypeFixedHalftone8:
      return cube(2, 2, 2);
    case WICBitmapPaletteTypeFixedHalftone27:
      return cube(3, 3, 3);
    case WICBitmapPaletteTypeFixedHalftone64:
      return cube(4, 4, 4);
    case WICBitmapPaletteTypeFixedHalftone125:
      return cube(5, 5, 5);
    case WICBitmapPaletteTypeFixedHalftone216:
      return cube(6, 6, 6);
    case WICBitmapPaletteTypeFixedHalftone252:
      return cube(6, 7, 6);
    case WICBitmapPaletteTypeFixedHalftone256:
      return cube(8, 8, 4);
    case WICBitmapPaletteTypeFixedGray4:
      return grey_ramp(4);
    case WICBitmapPaletteTypeFixedGray16:
      return grey_ramp(16);
    case WICBitmapPaletteTypeFixedGray256:
      return grey_ramp(256);
    default:
      return {};
  }
}

}  // namespace tessalind::platform::wic
