// Median cut: a palette of at most n colours for the colours of an image and their counts.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

// Colour (0xAARRGGBB) to the number of pixels of that colour.
using ColourHistogram = std::unordered_map<WICColor, std::uint64_t>;

// With n or fewer distinct colours, exactly those, the most frequent first (ties by value).
// Otherwise boxes of the colour space (alpha, red, green, blue) are cut in two until there
// are n: the box whose pixels spread most first, across its most spread channel, where the
// halves spread least (the weighted median of a cluster's two sides, not of its pixels);
// each box gives the pixel-weighted mean of its colours.
std::vector<WICColor> median_cut(const ColourHistogram& histogram, std::uint32_t n);

}  // namespace tessalind::platform::wic
