// Median cut: a palette of at most n colours for the colours of an image and their counts.
#pragma once

#include <cstdint>
#include <vector>

#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

// A colour (0xAARRGGBB) and the number of pixels of that colour.
struct ColourCount {
  WICColor colour;
  std::uint64_t count;
};
// Each colour of an image once, with its count, in any order (the cut depends on none).
using ColourHistogram = std::vector<ColourCount>;

// With n or fewer distinct colours, exactly those, the most frequent first (ties by value).
// Otherwise boxes of the colour space (alpha, red, green, blue) are cut in two until there
// are n: the box whose pixels spread most first, across its most spread channel, where the
// halves spread least (the weighted median of a cluster's two sides, not of its pixels);
// each box gives the pixel-weighted mean of its colours.
std::vector<WICColor> median_cut(const ColourHistogram& histogram, std::uint32_t n);

}  // namespace tessalind::platform::wic
