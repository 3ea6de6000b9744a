/*
 * Records figures of lines, curves and arcs into four linked lists. A figure holds a range of
 * segments, a segment holds the index of its first point, and an arc segment also indexes the arc
 * list. The order is begin_figure, segment calls, then end_figure; a segment call outside an open
 * figure is dropped. The lists only grow until clear() empties them together, so indices stay
 * right when a vector reallocates.
 */
#include "platform/d2d/geometry/path.h"

#include <algorithm>
#include <cmath>

#include "platform/d2d/geometry/flatten.h"

namespace tessalind::d2d {

float Transform::max_scale() const {
  // Largest singular value of the 2x2 part.
  const double a = m11, b = m12, c = m21, d = m22;
  // s1 is the sum of the squared singular values and |det| their product, so s1 / 2 + s2 is the
  // larger square. A scale of 3 by 2 gives s1 = 13, det = 6, s2 = 2.5 and a result of sqrt(9) = 3.
  const double s1 = a * a + b * b + c * c + d * d;
  const double det = a * d - b * c;
  // For a uniform scale the difference is 0 and rounding may push it below; the clamp keeps sqrt
  // from returning NaN.
  const double s2 = std::sqrt(std::max(0.0, s1 * s1 / 4 - det * det));
  return static_cast<float>(std::sqrt(s1 / 2 + s2));
}

void Path::begin_figure(Point start, bool filled) {
  // A figure still open is ended as an open one, so its segment range is complete before the next
  // starts.
  if (in_figure_) end_figure(false);
  figures_.push_back({start, filled, false, static_cast<std::uint32_t>(segments_.size()), 0});
  in_figure_ = true;
}

void Path::add_segment(SegmentKind kind, std::uint32_t arc_index) {
  // Needs an open figure, since figures_.back() takes the count. first_point is 0 only until the
  // caller sets it.
  segments_.push_back({kind, segment_flags_, 0, arc_index});
  ++figures_.back().segment_count;
}

void Path::line_to(Point end) {
  if (!in_figure_) return;
  add_segment(SegmentKind::Line, 0);
  segments_.back().first_point = static_cast<std::uint32_t>(points_.size());
  points_.push_back(end);
}

void Path::quadratic_to(Point control, Point end) {
  if (!in_figure_) return;
  add_segment(SegmentKind::Quadratic, 0);
  segments_.back().first_point = static_cast<std::uint32_t>(points_.size());
  points_.push_back(control);
  points_.push_back(end);
}

void Path::cubic_to(Point control1, Point control2, Point end) {
  if (!in_figure_) return;
  add_segment(SegmentKind::Cubic, 0);
  segments_.back().first_point = static_cast<std::uint32_t>(points_.size());
  points_.push_back(control1);
  points_.push_back(control2);
  points_.push_back(end);
}

void Path::arc_to(Point end, float radius_x, float radius_y, float rotation_degrees, SweepDirection sweep,
                  ArcSize size) {
  if (!in_figure_) return;
  // The size of arcs_ before the push is the index the new arc will get.
  add_segment(SegmentKind::Arc, static_cast<std::uint32_t>(arcs_.size()));
  segments_.back().first_point = static_cast<std::uint32_t>(points_.size());
  points_.push_back(end);
  arcs_.push_back({end, radius_x, radius_y, rotation_degrees, sweep, size});
}

void Path::end_figure(bool closed) {
  if (!in_figure_) return;
  figures_.back().closed = closed;
  in_figure_ = false;
}

Point Path::end_of(const Segment& segment) const {
  switch (segment.kind) {
    case SegmentKind::Quadratic:
      return points_[segment.first_point + 1];
    case SegmentKind::Cubic:
      return points_[segment.first_point + 2];
    // Line and Arc each store a single point, the end.
    default:
      return points_[segment.first_point];
  }
}

bool Path::bounds(const Transform& transform, Rect* out) const {
  FlatPath flat;
  flatten(*this, transform, kDefaultTolerance, nullptr, flat);
  bool any = false;
  Rect r{};
  for (const Point& p : flat.points) {
    if (!any) {
      // Starting from the first point, not from zeros, keeps the origin out of the box.
      r = {p.x, p.y, p.x, p.y};
      any = true;
    } else {
      r.left = std::min(r.left, p.x);
      r.top = std::min(r.top, p.y);
      r.right = std::max(r.right, p.x);
      r.bottom = std::max(r.bottom, p.y);
    }
  }
  // On false, *out is left unwritten.
  if (any && out) *out = r;
  return any;
}

void Path::reserve(std::size_t figures, std::size_t segments, std::size_t points) {
  figures_.reserve(figures_.size() + figures);
  segments_.reserve(segments_.size() + segments);
  points_.reserve(points_.size() + points);
}

void Path::clear() {
  fill_mode_ = FillMode::Alternate;
  segment_flags_ = kSegmentNone;
  in_figure_ = false;
  figures_.clear();
  segments_.clear();
  points_.clear();
  arcs_.clear();
}

}  // namespace tessalind::d2d
