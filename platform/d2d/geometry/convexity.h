// Whether a closed polygon is convex: a single convex figure has winding 0 or one sign of 1
// everywhere, so no part of it overlaps another inside a pixel.
#pragma once

#include <cstdint>

#include "platform/d2d/geometry/path.h"

namespace tessalind::d2d {

// True when the closed polygon points[0 .. count) turns one way only and goes round once.
bool figure_is_convex(const Point* points, std::uint32_t count);

}  // namespace tessalind::d2d
