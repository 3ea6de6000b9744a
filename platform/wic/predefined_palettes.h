// The fixed palettes: black and white, the halftone colour cubes and the grey ramps.
#pragma once

#include <vector>

#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

// The colours of a fixed palette type, or empty for Custom, MedianCut and unknown types.
// A halftone palette is a cube of evenly spaced levels per channel: 2, 3, 4, 5 and 6 levels
// (8 to 216 colours), 6 × 7 × 6 for 252 and 8 × 8 × 4 for 256; red varies slowest.
std::vector<WICColor> predefined_palette(WICBitmapPaletteType type);

}  // namespace tessalind::platform::wic
