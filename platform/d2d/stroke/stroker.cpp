#include "platform/d2d/stroke/stroker.h"

#include <algorithm>
#include <cmath>
#include <memory>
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
  arc_step_ = 0;
  half_turn_count_ = 0;
  line_join_ = s.line_join;
  const float miter_limit = std::isfinite(s.miter_limit) ? std::max(1.0f, s.miter_limit) : 1.0f;
  miter_limit_ = miter_limit;
  miter_limit_squared_ = miter_limit * miter_limit;
  outline_ = &outline;
  const DashPattern pattern = Dasher::pattern_of(s, unit);
  for (const FlatFigure& figure : scratch.figures) {
    const std::span<const Point> points(scratch.points.data() + figure.first_point, figure.point_count);
    const std::span<const std::uint8_t> flags(scratch.vertex_flags.data() + figure.first_point,
                                              figure.point_count);
    dasher_.split(points, flags, figure.closed, s, pattern, *this);
  }
  outline_ = nullptr;
  // Only a huge polygon leaves its room behind: the next stroke starts small again.
  if (room_end_ - polygon_.get() > kKeptPolygonPoints) {
    polygon_.reset();
    cursor_ = room_end_ = nullptr;
  }
}

void Stroker::begin_polygon() { cursor_ = polygon_.get(); }

void Stroker::grow_polygon() {
  const std::size_t used = static_cast<std::size_t>(cursor_ - polygon_.get());
  const std::size_t capacity = std::max<std::size_t>(2 * used, 64);
  std::unique_ptr<Point[]> larger = std::make_unique_for_overwrite<Point[]>(capacity);
  std::copy(polygon_.get(), cursor_, larger.get());
  polygon_ = std::move(larger);
  cursor_ = polygon_.get() + used;
  room_end_ = polygon_.get() + capacity;
}

void Stroker::emit(Point p) {
  const Point q = output_.apply(p);
  if (cursor_ != polygon_.get() && cursor_[-1].x == q.x && cursor_[-1].y == q.y) return;
  if (cursor_ == room_end_) grow_polygon();
  *cursor_++ = q;
}

void Stroker::end_polygon() {
  Point* const first = polygon_.get();
  const std::size_t count = static_cast<std::size_t>(cursor_ - first);
  // A polygon that overflowed the floats is left out whole: a part of it would not close.
  if (count < 3 ||
      !std::all_of(first, cursor_, [](Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }))
    return;
  const std::size_t start = outline_->points.size();
  outline_->points.insert(outline_->points.end(), first, cursor_);
  outline_->vertex_flags.resize(outline_->points.size(), 0);
  outline_->figures.push_back(
      {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(count), true, true});
}

// The direction and length of every piece of the run, once for both its sides.
void Stroker::measure(const StrokeRun& run) {
  const std::size_t n = run.points.size();
  const std::size_t count = run.closed ? n : n - 1;
  pieces_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Point from = run.points[i], to = run.points[i + 1 < n ? i + 1 : 0];
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    pieces_[i] = {length > 0 ? Point{dx / length, dy / length} : Point{1, 0}, length};
  }
}

void Stroker::outline_run(const StrokeRun& run) {
  const std::size_t n = run.points.size();
  if (run.closed) {
    // Both sides as loops of opposite turn: the ring between them is covered.
    measure(run);
    begin_polygon();
    loop_side(run, false);
    end_polygon();
    begin_polygon();
    loop_side(run, true);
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
    measure(run);
    side(run, false);
    cap(run.points[n - 1], pieces_[n - 2].direction, run.end_cap);
    side(run, true);
    cap(run.points[0], negate(pieces_[0].direction), run.start_cap);
  }
  end_polygon();
}

// One side of an open run (backwards when reversed): the offset of every piece, with a
// join at each point between two pieces.
void Stroker::side(const StrokeRun& run, bool reversed) {
  const Point* p = run.points.data();
  const std::size_t n = run.points.size();
  if (!reversed) {
    emit(add(p[0], normal_of(pieces_[0].direction, half_width_)));
    for (std::size_t j = 1; j + 1 < n; ++j)
      join(p[j], pieces_[j - 1].direction, pieces_[j].direction, run.round_join[j] != 0,
           pieces_[j - 1].length, pieces_[j].length);
    emit(add(p[n - 1], normal_of(pieces_[n - 2].direction, half_width_)));
    return;
  }
  emit(add(p[n - 1], normal_of(negate(pieces_[n - 2].direction), half_width_)));
  for (std::size_t j = n - 2; j >= 1; --j)
    join(p[j], negate(pieces_[j].direction), negate(pieces_[j - 1].direction), run.round_join[j] != 0,
         pieces_[j].length, pieces_[j - 1].length);
  emit(add(p[0], normal_of(negate(pieces_[0].direction), half_width_)));
}

// One side of a closed run, all its points joined.
void Stroker::loop_side(const StrokeRun& run, bool reversed) {
  const Point* p = run.points.data();
  const std::size_t n = run.points.size();
  if (!reversed) {
    for (std::size_t j = 0; j < n; ++j) {
      const Piece& before = pieces_[j > 0 ? j - 1 : n - 1];
      join(p[j], before.direction, pieces_[j].direction, run.round_join[j] != 0, before.length,
           pieces_[j].length);
    }
    return;
  }
  for (std::size_t j = n; j-- > 0;) {
    const Piece& after = pieces_[j > 0 ? j - 1 : n - 1];
    join(p[j], negate(pieces_[j].direction), negate(after.direction), run.round_join[j] != 0,
         pieces_[j].length, after.length);
  }
}

void Stroker::join(Point vertex, Point d0, Point d1, bool round, float length_before, float length_after) {
  const float turn = cross(d0, d1), along = dot(d0, d1);
  // The two offsets meet along s, the sum of the unit normals, 2 / |s| half widths from the
  // vertex.
  const Point s{-(d0.y + d1.y), d0.x + d1.x};
  const float s_squared = dot(s, s);
  auto meeting = [&] { return scale(s, 2 * half_width_ / s_squared); };
  const Point a = normal_of(d0, half_width_), b = normal_of(d1, half_width_);
  if (turn > 0) {
    // The inner side. Where the two offsets cross within half of each piece, the crossing
    // is the outline; otherwise the side goes through the vertex, which keeps the covered
    // area right however short the pieces are (at the price of overlap near the corner).
    if (s_squared > 0) {
      const Point crossing = meeting();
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
  if (turn == 0 && along > 0) {
    emit(add(vertex, a));
    return;
  }
  switch (round ? LineJoin::Round : line_join_) {
    case LineJoin::Round:
      emit(add(vertex, a));
      // A bevel stays within the tolerance of the arc when h (1 - cos(turn / 2)) is small,
      // about h (1 - cos turn) / 4: the common case along flattened curves.
      if (half_width_ * (1 - along) > 4 * tolerance_)
        arc(vertex, a, turn == 0 ? -std::numbers::pi : std::atan2(turn, along));
      break;
    case LineJoin::Miter:
    case LineJoin::MiterOrBevel:
      // Both offsets run straight into the miter, so where it is drawn it is the whole join.
      if (4 <= miter_limit_squared_ * s_squared) {
        emit(add(vertex, meeting()));
        return;
      }
      if (line_join_ == LineJoin::Miter) {
        // Cut square to the bisector at the limit.
        const float s_length = std::sqrt(s_squared);
        const Point u = s_length > 0 ? scale(s, 1 / s_length) : d0;
        const float along_d0 = dot(d0, u);
        if (along_d0 > 0) {
          const float t = (miter_limit_ * half_width_ - dot(a, u)) / along_d0;
          emit(add(add(vertex, a), scale(d0, t)));
          emit(add(add(vertex, b), scale(d1, -t)));
          return;
        }
      }
      emit(add(vertex, a));
      break;
    case LineJoin::Bevel:
      emit(add(vertex, a));
      break;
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
      round_cap(at, n, ahead);
      break;
    case CapStyle::Flat:
      break;
  }
}

// How many steps an arc of this sweep takes, drawn from the stroke's budget.
int Stroker::arc_count(double magnitude) {
  if (arc_step_ == 0) {
    const double ratio = 1 - double{tolerance_} / half_width_;
    arc_step_ = std::min(ratio > -1 ? std::max(2 * std::acos(ratio), 1e-3) : std::numbers::pi / 2,
                         std::numbers::pi / 2);
  }
  int count = std::clamp(static_cast<int>(std::ceil(magnitude / arc_step_)), 1, kMaxCurveLines);
  // A stroke whose caps and joins have used up the budget draws its remaining arcs coarse: only a
  // stroke far wider than any target under a huge scale gets there, and its work stays bounded.
  if (count > arc_points_left_) count = std::min(count, kCoarseArcPoints);
  arc_points_left_ -= std::min(count, arc_points_left_);
  return count;
}

// The points between an arc's ends sit slightly outside the circle, by the factor that gives
// the polygon the area of the true arc.
double Stroker::arc_outward(double step) { return step > 1e-6 ? std::sqrt(step / std::sin(step)) : 1.0; }

// Points of the circle around centre from centre + from, turning by sweep radians; both ends
// excluded.
void Stroker::arc(Point centre, Point from, double sweep) {
  const int count = arc_count(std::fabs(sweep));
  const double step = sweep / count;
  const double cos_step = std::cos(step), sin_step = std::sin(step), outward = arc_outward(std::fabs(step));
  double x = from.x, y = from.y;
  for (int i = 1; i < count; ++i) {
    const double turned_x = x * cos_step - y * sin_step;
    y = x * sin_step + y * cos_step;
    x = turned_x;
    emit({static_cast<float>(centre.x + x * outward), static_cast<float>(centre.y + y * outward)});
  }
}

// The points of a round cap between its ends, a half turn from at + n through at + ahead. Every
// cap of a stroke has the same ones in the frame of its n and ahead, worked out on the first.
void Stroker::round_cap(Point at, Point n, Point ahead) {
  const int count = arc_count(std::numbers::pi);
  if (count != half_turn_count_) {
    half_turn_count_ = count;
    half_turn_.clear();
    const double step = std::numbers::pi / count, outward = arc_outward(step);
    for (int i = 1; i < count; ++i)
      half_turn_.push_back({static_cast<float>(std::cos(i * step) * outward),
                            static_cast<float>(std::sin(i * step) * outward)});
  }
  for (const Point f : half_turn_) emit({at.x + n.x * f.x + ahead.x * f.y, at.y + n.y * f.x + ahead.y * f.y});
}

}  // namespace tessalind::d2d
