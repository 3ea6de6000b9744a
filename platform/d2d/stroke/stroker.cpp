#include "platform/d2d/stroke/stroker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessalind::d2d {
namespace {

constexpr StrokeStyleDesc kSolidStyle{};

Point add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point scale(Point a, float s) { return {a.x * s, a.y * s}; }
Point negate(Point a) { return {-a.x, -a.y}; }
float dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
float cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
// The offset of half_width to the side that a quarter turn from +x to +y points to.
Point normal_of(Point d, float half_width) { return {-d.y * half_width, d.x * half_width}; }

float distance(Point a, Point b) { return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)); }

Point direction(Point from, Point to) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  return length > 0 ? Point{dx / length, dy / length} : Point{1, 0};
}

}  // namespace

void Stroker::stroke(const Path& path, float width, const StrokeStyleDesc* style, const Transform& transform,
                     float tolerance, FlatPath& scratch, FlatPath& outline) {
  const StrokeStyleDesc& s = style ? *style : kSolidStyle;
  if (!(tolerance > 0)) tolerance = kDrawingTolerance;
  float unit = width;
  scratch.clear();
  switch (s.transform_type) {
    case StrokeTransformType::Hairline:
      width = 1;
      unit = 1;
      [[fallthrough]];
    case StrokeTransformType::Fixed:
      flatten(path, transform, tolerance, nullptr, scratch);
      output_ = Transform::identity();
      tolerance_ = tolerance;
      break;
    default: {
      const float scale_factor = transform.max_scale();
      if (!(scale_factor > 0) || !std::isfinite(scale_factor)) return;
      flatten(path, Transform::identity(), tolerance / scale_factor, nullptr, scratch);
      output_ = transform;
      tolerance_ = tolerance / scale_factor;
      break;
    }
  }
  if (!(width > 0) || !std::isfinite(width)) return;
  half_width_ = width / 2;
  arc_points_left_ = kArcPointBudget;
  line_join_ = s.line_join;
  miter_limit_ = std::isfinite(s.miter_limit) ? std::max(1.0f, s.miter_limit) : 1.0f;
  outline_ = &outline;
  const DashPattern pattern = Dasher::pattern_of(s, unit);
  for (const FlatFigure& figure : scratch.figures) {
    const std::span<const Point> points(scratch.points.data() + figure.first_point, figure.point_count);
    const std::span<const std::uint8_t> flags(scratch.vertex_flags.data() + figure.first_point,
                                              figure.point_count);
    dasher_.split(points, flags, figure.closed, s, pattern, *this);
  }
  outline_ = nullptr;
}

void Stroker::begin_polygon() {
  polygon_start_ = outline_->points.size();
  polygon_finite_ = true;
}

void Stroker::emit(Point p) {
  const Point q = output_.apply(p);
  polygon_finite_ = polygon_finite_ && std::isfinite(q.x) && std::isfinite(q.y);
  if (outline_->points.size() > polygon_start_ && outline_->points.back().x == q.x &&
      outline_->points.back().y == q.y)
    return;
  outline_->points.push_back(q);
  outline_->vertex_flags.push_back(0);
}

void Stroker::end_polygon() {
  const std::size_t count = outline_->points.size() - polygon_start_;
  // A polygon that overflowed the floats is left out whole: a part of it would not close.
  if (count < 3 || !polygon_finite_) {
    outline_->points.resize(polygon_start_);
    outline_->vertex_flags.resize(polygon_start_);
    return;
  }
  outline_->figures.push_back(
      {static_cast<std::uint32_t>(polygon_start_), static_cast<std::uint32_t>(count), true, true});
}

void Stroker::outline_run(const StrokeRun& run) {
  const std::size_t n = run.points.size();
  if (run.closed) {
    // Both sides as loops of opposite turn: the ring between them is covered.
    begin_polygon();
    chain(run.points.data(), n, run.round_join.data(), false, true);
    end_polygon();
    begin_polygon();
    chain(run.points.data(), n, run.round_join.data(), true, true);
    end_polygon();
    return;
  }
  begin_polygon();
  if (n == 1) {
    if (run.start_cap == CapStyle::Flat && run.end_cap == CapStyle::Flat) {
      end_polygon();
      return;
    }
    const Point p = run.points[0], d = run.direction;
    emit(add(p, normal_of(d, half_width_)));
    cap(p, d, run.end_cap);
    emit(add(p, normal_of(negate(d), half_width_)));
    cap(p, negate(d), run.start_cap);
  } else {
    chain(run.points.data(), n, run.round_join.data(), false, false);
    cap(run.points[n - 1], direction(run.points[n - 2], run.points[n - 1]), run.end_cap);
    chain(run.points.data(), n, run.round_join.data(), true, false);
    cap(run.points[0], direction(run.points[1], run.points[0]), run.start_cap);
  }
  end_polygon();
}

// One side of the stroke along the points (backwards when reversed): the offset of every
// piece, with a join at each point between two pieces.
void Stroker::chain(const Point* points, std::size_t count, const std::uint8_t* round_join, bool reversed,
                    bool loop) {
  auto point = [&](std::size_t i) { return reversed ? points[count - 1 - i] : points[i]; };
  auto round_at = [&](std::size_t i) { return round_join[reversed ? count - 1 - i : i] != 0; };
  if (loop) {
    for (std::size_t i = 0; i < count; ++i) {
      const Point previous = point((i + count - 1) % count), here = point(i), next = point((i + 1) % count);
      join(here, direction(previous, here), direction(here, next), round_at(i), distance(previous, here),
           distance(here, next));
    }
    return;
  }
  Point d = direction(point(0), point(1));
  float length = distance(point(0), point(1));
  emit(add(point(0), normal_of(d, half_width_)));
  for (std::size_t i = 1; i + 1 < count; ++i) {
    const Point next_direction = direction(point(i), point(i + 1));
    const float next_length = distance(point(i), point(i + 1));
    join(point(i), d, next_direction, round_at(i), length, next_length);
    d = next_direction;
    length = next_length;
  }
  emit(add(point(count - 1), normal_of(d, half_width_)));
}

void Stroker::join(Point vertex, Point d0, Point d1, bool round, float length_before, float length_after) {
  const Point a = normal_of(d0, half_width_), b = normal_of(d1, half_width_);
  const float turn = cross(d0, d1), along = dot(d0, d1);
  if (turn > 0) {
    // The inner side. Where the two offsets cross within half of each piece, the crossing
    // is the outline; otherwise the side goes through the vertex, which keeps the covered
    // area right however short the pieces are (at the price of overlap near the corner).
    const Point sum = add(a, b);
    const float sum_squared = dot(sum, sum);
    if (sum_squared > 0) {
      const Point crossing = scale(sum, 2 * half_width_ * half_width_ / sum_squared);
      if (std::fabs(dot(crossing, d0)) <= length_before / 2 &&
          std::fabs(dot(crossing, d1)) <= length_after / 2) {
        emit(add(vertex, crossing));
        return;
      }
    }
    emit(add(vertex, a));
    emit(vertex);
    emit(add(vertex, b));
    return;
  }
  emit(add(vertex, a));
  if (turn == 0 && along > 0) return;
  const LineJoin style = round ? LineJoin::Round : line_join_;
  if (style == LineJoin::Round) {
    // A bevel stays within the tolerance of the arc when h (1 - cos(turn / 2)) is small,
    // about h (1 - cos turn) / 4: the common case along flattened curves.
    if (half_width_ * (1 - along) > 4 * tolerance_)
      arc(vertex, a, turn == 0 ? -std::numbers::pi : std::atan2(turn, along));
  } else if (style == LineJoin::Miter || style == LineJoin::MiterOrBevel) {
    const Point sum = add(a, b);
    const float sum_length = std::sqrt(dot(sum, sum));
    // The miter's reach from the vertex, in half widths, is 2 h / |a + b|.
    if (sum_length * miter_limit_ >= 2 * half_width_) {
      emit(add(vertex, scale(sum, 2 * half_width_ * half_width_ / (sum_length * sum_length))));
    } else if (style == LineJoin::Miter) {
      // Cut square to the bisector at the limit.
      const Point u = sum_length > 0 ? scale(sum, 1 / sum_length) : d0;
      const float reach = miter_limit_ * half_width_;
      const float along_d0 = dot(d0, u);
      if (along_d0 > 0) {
        const float t = (reach - dot(a, u)) / along_d0;
        emit(add(add(vertex, a), scale(d0, t)));
        emit(add(add(vertex, b), scale(d1, -t)));
      }
    }
  }
  emit(add(vertex, b));
}

// The cap at `at`, the end of a piece going along direction: from the left offset to the
// right one, both exclusive.
void Stroker::cap(Point at, Point d, CapStyle style) {
  const Point n = normal_of(d, half_width_);
  const Point ahead = scale(d, half_width_);
  switch (style) {
    case CapStyle::Square:
      emit(add(add(at, n), ahead));
      emit(add(add(at, negate(n)), ahead));
      break;
    case CapStyle::Triangle:
      emit(add(at, ahead));
      break;
    case CapStyle::Round:
      arc(at, n, -std::numbers::pi);
      emit(add(at, negate(n)));
      break;
    case CapStyle::Flat:
      break;
  }
}

// Points of the circle around centre from centre + from, turning by sweep radians; the
// first point excluded, the last one included. The points between sit slightly outside the
// circle, by the factor that gives the polygon the area of the true arc.
void Stroker::arc(Point centre, Point from, double sweep) {
  const double ratio = 1 - tolerance_ / half_width_;
  const double step = ratio > -1 ? std::max(2 * std::acos(ratio), 1e-3) : std::numbers::pi / 2;
  int count = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / std::min(step, std::numbers::pi / 2))),
                         1, kMaxCurveLines);
  // A stroke whose caps and joins have used up the budget draws its remaining arcs coarse: only a
  // stroke far wider than any target under a huge scale gets there, and its work stays bounded.
  if (count > arc_points_left_) count = std::min(count, kCoarseArcPoints);
  arc_points_left_ -= std::min(count, arc_points_left_);
  const double delta = std::fabs(sweep) / count;
  const double outward = delta > 1e-6 ? std::sqrt(delta / std::sin(delta)) : 1.0;
  for (int i = 1; i <= count; ++i) {
    const double angle = sweep * i / count;
    const double r = i == count ? 1.0 : outward;
    const double c = std::cos(angle) * r, s = std::sin(angle) * r;
    emit({static_cast<float>(centre.x + from.x * c - from.y * s),
          static_cast<float>(centre.y + from.x * s + from.y * c)});
  }
}

}  // namespace tessalind::d2d
