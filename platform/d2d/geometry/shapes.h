// The shape geometries as paths: what FillRectangle, DrawRectangle, FillEllipse and the
// rectangle and ellipse geometries draw.
#pragma once

#include "platform/d2d/geometry/path.h"

namespace tessalind::d2d {

// One closed, filled figure each, drawn clockwise on screen from the top-left (the
// rectangle) or from the rightmost point (the ellipse). Radii are taken as magnitudes and
// clamped to half the rectangle's sides.
Path rectangle_path(const Rect& rect);
Path rounded_rectangle_path(const Rect& rect, float radius_x, float radius_y);
Path ellipse_path(Point centre, float radius_x, float radius_y);

}  // namespace tessalind::d2d
