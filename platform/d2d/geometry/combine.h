// Boolean combinations of two geometries' filled areas.
#pragma once

#include "platform/d2d/geometry/path.h"

namespace tessalind::d2d {

enum class CombineMode { Union = 0, Intersect = 1, Xor = 2, Exclude = 3 };

// The outline of (a) combined with (b under b_to_a), in a's space: what
// ID2D1Geometry::CombineWithGeometry writes with b_to_a as its input transform. Each path's
// area is taken under its own fill mode; hollow figures have no area and take no part.
// Curves are flattened within tolerance (0 means 0.25). The result is appended to out as
// closed, filled figures of lines (outer boundaries and holes turning opposite ways, so
// either fill mode fills them alike). Coordinates beyond +-1e12 are clamped there. False,
// with out unchanged, for an unknown mode or when the clipper gives up.
bool combine(const Path& a, const Path& b, const Transform& b_to_a, CombineMode mode, float tolerance,
             Path& out);

}  // namespace tessalind::d2d
