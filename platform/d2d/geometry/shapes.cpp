/*
 * Builds each shape as a path of one closed, filled figure through the usual begin, segment and
 * end calls. The rounded rectangle falls back to the plain one when a corner has no extent.
 */
#include "platform/d2d/geometry/shapes.h"

#include <algorithm>
#include <cmath>

namespace tessalind::d2d {

Path rectangle_path(const Rect& r) {
  Path path;
  // Three lines are enough: closing the figure supplies the left side.
  path.reserve(1, 3, 3);
  path.begin_figure({r.left, r.top}, true);
  path.line_to({r.right, r.top});
  path.line_to({r.right, r.bottom});
  path.line_to({r.left, r.bottom});
  path.end_figure(true);
  return path;
}

Path rounded_rectangle_path(const Rect& r, float radius_x, float radius_y) {
  // Half a side is the most two corners can share: a width of 10 with a radius of 8 gives 5, and
  // the top line shrinks to nothing.
  const float rx = std::min(std::fabs(radius_x), std::fabs(r.right - r.left) / 2);
  const float ry = std::min(std::fabs(radius_y), std::fabs(r.bottom - r.top) / 2);
  // Written as a negation so that a NaN radius takes this branch as well as zero.
  if (!(rx > 0) || !(ry > 0)) return rectangle_path(r);
  const auto cw = SweepDirection::Clockwise;
  Path path;
  path.reserve(1, 8, 8);
  path.begin_figure({r.left + rx, r.top}, true);
  path.line_to({r.right - rx, r.top});
  path.arc_to({r.right, r.top + ry}, rx, ry, 0, cw, ArcSize::Small);
  path.line_to({r.right, r.bottom - ry});
  path.arc_to({r.right - rx, r.bottom}, rx, ry, 0, cw, ArcSize::Small);
  path.line_to({r.left + rx, r.bottom});
  path.arc_to({r.left, r.bottom - ry}, rx, ry, 0, cw, ArcSize::Small);
  path.line_to({r.left, r.top + ry});
  path.arc_to({r.left + rx, r.top}, rx, ry, 0, cw, ArcSize::Small);
  path.end_figure(true);
  return path;
}

Path ellipse_path(Point c, float radius_x, float radius_y) {
  const float rx = std::fabs(radius_x), ry = std::fabs(radius_y);
  const auto cw = SweepDirection::Clockwise;
  Path path;
  path.reserve(1, 4, 4);
  path.begin_figure({c.x + rx, c.y}, true);
  path.arc_to({c.x, c.y + ry}, rx, ry, 0, cw, ArcSize::Small);
  path.arc_to({c.x - rx, c.y}, rx, ry, 0, cw, ArcSize::Small);
  path.arc_to({c.x, c.y - ry}, rx, ry, 0, cw, ArcSize::Small);
  // The last quarter ends on the start point, so closing adds no length.
  path.arc_to({c.x + rx, c.y}, rx, ry, 0, cw, ArcSize::Small);
  path.end_figure(true);
  return path;
}

}  // namespace tessalind::d2d
