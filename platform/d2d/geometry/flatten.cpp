/*
 * Turns paths into polylines in the target space of a transform. One FigureFlattener walks each
 * figure in turn, appending points and per-vertex flags to shared arrays and then one record that
 * names the figure's range. Lines and Béziers are transformed first and split afterwards, so the
 * tolerance holds in the target space. Arcs are worked out in the path's own space, cut into
 * cubics, and sent through the same cubic code. A non-finite point marks the figure invalid, and
 * whatever it had appended is removed at its end.
 */
#include "platform/d2d/geometry/flatten.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessalind::d2d {
namespace {

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

float length(float x, float y) { return std::sqrt(x * x + y * y); }

// Lines for a curve whose second differences reach `second_difference` (a bound of the
// chord error): error of n uniform steps is about k * d / n^2.
int lines_for(double second_difference, double factor, float tolerance) {
  // For a quadratic with second difference 40, factor 0.25 and tolerance 0.1, this is sqrt(100),
  // so 10 lines.
  const double n = std::ceil(std::sqrt(factor * second_difference / tolerance));
  // Written as a negation so that NaN, as well as the 0 of a straight curve, gives one line.
  if (!(n >= 1)) return 1;
  return static_cast<int>(std::min(n, static_cast<double>(kMaxCurveLines)));
}

// A Bézier curve stays within the hull of its control points, so if their bounding box misses
// cull, the curve does too. A box that just touches the edge counts as inside.
bool hull_outside(const Point* p, int count, const Rect* cull) {
  if (!cull) return false;
  float left = p[0].x, right = p[0].x, top = p[0].y, bottom = p[0].y;
  for (int i = 1; i < count; ++i) {
    left = std::min(left, p[i].x);
    right = std::max(right, p[i].x);
    top = std::min(top, p[i].y);
    bottom = std::max(bottom, p[i].y);
  }
  return right < cull->left || left > cull->right || bottom < cull->top || top > cull->bottom;
}

class FigureFlattener {
 public:
  FigureFlattener(const Transform& transform, float tolerance, const Rect* cull, FlatPath& out)
      : transform_(transform), tolerance_(tolerance), cull_(cull), out_(out) {}

  void run(const Path& path, const Figure& figure) {
    const std::size_t first = out_.points.size();
    // Tells push where this figure begins, so its first point is not merged with an equal last
    // point of the figure before.
    figure_first_ = first;
    valid_ = true;
    current_world_ = figure.start;
    // The start has no segment ending at it, hence no flags.
    push(transform_.apply(figure.start), 0);
    for (const Segment& segment : path.segments_of(figure)) {
      const Point* p = path.points().data() + segment.first_point;
      const std::uint8_t flags = segment_flags(segment.flags);
      switch (segment.kind) {
        case SegmentKind::Line:
          push(transform_.apply(p[0]), flags);
          break;
        case SegmentKind::Quadratic:
          quadratic(transform_.apply(p[0]), transform_.apply(p[1]), flags);
          break;
        case SegmentKind::Cubic:
          cubic(transform_.apply(p[0]), transform_.apply(p[1]), transform_.apply(p[2]), flags);
          break;
        case SegmentKind::Arc:
          arc(path.arcs()[segment.arc_index], flags);
          break;
      }
      // Kept untransformed, because arc() needs its start in the path's own space; the Bézier code
      // reads the transformed last().
      current_world_ = path.end_of(segment);
    }
    if (!valid_) {
      // Both arrays shrink to the same length, since flag i belongs to point i. No figure record
      // is added, so nothing refers to the removed range.
      out_.points.resize(first);
      out_.vertex_flags.resize(first);
      return;
    }
    out_.figures.push_back({static_cast<std::uint32_t>(first),
                            static_cast<std::uint32_t>(out_.points.size() - first), figure.closed,
                            figure.filled});
  }

 private:
  static std::uint8_t segment_flags(std::uint32_t flags) {
    return static_cast<std::uint8_t>(((flags & kForceUnstroked) ? kVertexUnstroked : 0) |
                                     ((flags & kForceRoundLineJoin) ? kVertexRoundJoin : 0));
  }

  void push(Point p, std::uint8_t flags) {
    // Tested after the transform, which can overflow even when the stored point is finite.
    if (!finite(p)) {
      valid_ = false;
      return;
    }
    // Compares exactly, and just within this figure. The merged vertex loses its kVertexCurveInner
    // mark, so it counts as a corner.
    if (out_.points.size() > figure_first_ && out_.points.back().x == p.x && out_.points.back().y == p.y) {
      // A zero-length piece: keep the stroke-relevant flags of the later segment.
      out_.vertex_flags.back() = static_cast<std::uint8_t>((out_.vertex_flags.back() & kVertexRoundJoin) |
                                                           (flags & ~kVertexCurveInner));
      return;
    }
    out_.points.push_back(p);
    out_.vertex_flags.push_back(flags);
  }

  // The fallback matters when the very first start point was refused: quadratic() calls this
  // before it looks at valid_.
  Point last() const { return out_.points.empty() ? Point{0, 0} : out_.points.back(); }

  void quadratic(Point p1, Point p2, std::uint8_t flags) {
    const Point p0 = last();
    if (!valid_ || !finite(p1) || !finite(p2)) {
      valid_ = false;
      return;
    }
    const Point hull[3] = {p0, p1, p2};
    // The chord keeps the figure connected, so later segments still start at the right point.
    if (hull_outside(hull, 3, cull_)) return push(p2, flags);
    // The length of p0 - 2*p1 + p2 is zero when p1 is the midpoint, and grows as the curve bends.
    // A quarter of it is the chord error of a single line.
    const double dd = length(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y);
    const int n = lines_for(dd, 0.25, tolerance_);
    for (int i = 1; i < n; ++i) {
      const float t = static_cast<float>(i) / n, u = 1 - t;
      push({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y},
           static_cast<std::uint8_t>(flags | kVertexCurveInner));
    }
    // The end is pushed as given, free of rounding from the formula, and without the inner mark
    // because a real join may follow.
    push(p2, flags);
  }

  void cubic(Point p1, Point p2, Point p3, std::uint8_t flags) {
    if (!valid_ || !finite(p1) || !finite(p2) || !finite(p3)) {
      valid_ = false;
      return;
    }
    const Point p0 = last();
    const Point hull[4] = {p0, p1, p2, p3};
    if (hull_outside(hull, 4, cull_)) return push(p3, flags);
    // Uniform steps, the last one ending on p3 itself.
    const double dd = std::max(length(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                               length(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
    // With second difference 12 and tolerance 0.25 this is sqrt(0.75 * 12 / 0.25) = 6 lines.
    const int n = lines_for(dd, 0.75, tolerance_);
    const auto inner = static_cast<std::uint8_t>(flags | kVertexCurveInner);
    for (int i = 1; i < n; ++i) {
      const float t = static_cast<float>(i) / n, u = 1 - t;
      const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      push({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y}, inner);
    }
    push(p3, flags);
  }

  // Endpoint arc to centre form, then cubic pieces of at most a quarter turn each.
  void arc(const Arc& a, std::uint8_t flags) {
    const Point start = current_world_;
    const Point end = a.end;
    // The sign of a radius is ignored.
    double rx = std::fabs(a.radius_x), ry = std::fabs(a.radius_y);
    if (!finite(start) || !finite(end) || !std::isfinite(rx) || !std::isfinite(ry) ||
        !std::isfinite(a.rotation_degrees)) {
      valid_ = false;
      return;
    }
    // An arc that ends where it starts adds no point.
    if (start.x == end.x && start.y == end.y) return;
    // An ellipse with a zero radius is flat, so the arc becomes a straight line.
    if (rx == 0 || ry == 0) return push(transform_.apply(end), flags);
    const double phi = a.rotation_degrees * std::numbers::pi / 180.0;
    const double cos_phi = std::cos(phi), sin_phi = std::sin(phi);
    // Half the chord, then turned into the ellipse's own axes, so that the rotation drops out of
    // the equations below.
    const double hx = (start.x - end.x) / 2.0, hy = (start.y - end.y) / 2.0;
    const double x1 = cos_phi * hx + sin_phi * hy, y1 = -sin_phi * hx + cos_phi * hy;
    // Radii too small to reach the end point grow, in proportion, until they just do.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // From (0,0) to (10,0) with both radii 3, lambda is 25/9, so both radii grow by 5/3 to 5, half
    // the chord.
    if (lambda > 1) {
      const double s = std::sqrt(lambda);
      rx *= s;
      ry *= s;
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After the radii have grown, num should be zero but rounding can leave it slightly negative;
    // max keeps the square root real.
    double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    const bool large = a.size == ArcSize::Large;
    const bool clockwise = a.sweep == SweepDirection::Clockwise;
    // Two ellipses pass through both ends, and the sign picks the centre. From (0,0) to (10,0)
    // with radius 10, small and clockwise gives the centre (5, 8.66), large and clockwise (5,
    // -8.66).
    if (large == clockwise) coef = -coef;
    const double cx1 = coef * rx * y1 / ry, cy1 = -coef * ry * x1 / rx;
    const double cx = cos_phi * cx1 - sin_phi * cy1 + (start.x + end.x) / 2.0;
    const double cy = sin_phi * cx1 + cos_phi * cy1 + (start.y + end.y) / 2.0;
    const double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry;
    const double vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
    const double theta1 = std::atan2(uy, ux);
    // atan2 gives the shorter way round, with a sign; a turn against the requested sweep is then
    // moved by a full circle. In the large clockwise example, -60 degrees becomes 300.
    double delta = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    // In y-down device space, clockwise is increasing angle.
    if (clockwise && delta < 0) delta += 2 * std::numbers::pi;
    if (!clockwise && delta > 0) delta -= 2 * std::numbers::pi;
    // The small subtraction stops a quarter turn with a rounding error from becoming two pieces.
    // 300 degrees gives 3.33, so 4 pieces of 75 degrees.
    const int pieces =
        std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (std::numbers::pi / 2) - 1e-9)));
    const double step = delta / pieces;
    // The standard handle length for a cubic that follows a circular arc, about 0.5523 for a
    // quarter turn. It is negative for a negative step, which points the handles along a
    // counterclockwise sweep.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto on_ellipse = [&](double t, double* px, double* py, double* dx, double* dy) {
      const double ct = std::cos(t), st = std::sin(t);
      *px = cx + rx * ct * cos_phi - ry * st * sin_phi;
      *py = cy + rx * ct * sin_phi + ry * st * cos_phi;
      *dx = -rx * st * cos_phi - ry * ct * sin_phi;
      *dy = -rx * st * sin_phi + ry * ct * cos_phi;
    };
    double px, py, dx, dy;
    on_ellipse(theta1, &px, &py, &dx, &dy);
    for (int i = 1; i <= pieces; ++i) {
      double qx, qy, ex, ey;
      on_ellipse(theta1 + step * i, &qx, &qy, &ex, &ey);
      const Point c1{static_cast<float>(px + k * dx), static_cast<float>(py + k * dy)};
      const Point c2{static_cast<float>(qx - k * ex), static_cast<float>(qy - k * ey)};
      // The last piece ends on the given end point, so rounding leaves no gap before the next
      // segment.
      const Point e = i == pieces ? end : Point{static_cast<float>(qx), static_cast<float>(qy)};
      // Joints between pieces are smooth, so they are marked as inner points; the arc's real end
      // keeps the segment's own flags.
      const std::uint8_t piece_flags =
          static_cast<std::uint8_t>(i == pieces ? flags : flags | kVertexCurveInner);
      // An affine transform of the control points transforms the cubic exactly, so this also works
      // under skew. cubic() takes its start from last(), where the previous piece ended.
      cubic(transform_.apply(c1), transform_.apply(c2), transform_.apply(e), piece_flags);
      px = qx, py = qy, dx = ex, dy = ey;
    }
  }

  const Transform& transform_;
  float tolerance_;
  const Rect* cull_;
  FlatPath& out_;
  bool valid_ = true;
  std::size_t figure_first_ = 0;
  Point current_world_{};
};

}  // namespace

void flatten(const Path& path, const Transform& transform, float tolerance, const Rect* cull, FlatPath& out) {
  // The negated test also catches NaN.
  if (!(tolerance > 0) || !std::isfinite(tolerance)) tolerance = kDefaultTolerance;
  FigureFlattener flattener(transform, tolerance, cull, out);
  // One flattener serves the whole path, because run() resets its per-figure state at the start.
  for (const Figure& figure : path.figures()) flattener.run(path, figure);
}

}  // namespace tessalind::d2d
