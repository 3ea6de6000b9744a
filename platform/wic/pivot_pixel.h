// The converter's wide pivot: every row is unpacked into straight-alpha RGBA floats, in
// the sRGB encoding of the integer formats (nominally 0 to 1; float sources may go past),
// and packed from there into the target.
#pragma once

namespace tessalind::platform::wic {

struct PivotPixel {
  float r, g, b, a;
};

}  // namespace tessalind::platform::wic
