// Widens a path into the polygons that cover its stroke: offsets on both sides of every
// stroked piece, joins on the outer side of each turn, caps at the ends. The polygons all
// turn the same way, so filling them non-zero gives the union.
#pragma once

#include <vector>

#include "platform/d2d/geometry/flatten.h"
#include "platform/d2d/geometry/path.h"
#include "platform/d2d/stroke/dasher.h"
#include "platform/d2d/stroke/stroke_style.h"

namespace tessalind::d2d {

class Stroker final : private RunConsumer {
 public:
  // Appends the stroke of path to outline, in device space. tolerance is in device pixels.
  // scratch holds the flattened path meanwhile.
  void stroke(const Path& path, float width, const StrokeStyleDesc* style, const Transform& transform,
              float tolerance, FlatPath& scratch, FlatPath& outline);

 private:
  void take(const StrokeRun& run) override { outline_run(run); }
  void outline_run(const StrokeRun& run);
  void chain(const Point* points, std::size_t count, const std::uint8_t* round_join, bool reversed,
             bool loop);
  void join(Point vertex, Point d0, Point d1, bool round, float length_before, float length_after);
  void cap(Point at, Point direction, CapStyle style);
  void arc(Point centre, Point from, double sweep);
  void emit(Point p);
  void begin_polygon();
  void end_polygon();

  // Points all round caps and joins of one stroke may take at full precision, and what an arc takes once
  // they are spent.
  static constexpr int kArcPointBudget = 1 << 22;
  static constexpr int kCoarseArcPoints = 4;

  float half_width_ = 0;
  int arc_points_left_ = kArcPointBudget;
  float tolerance_ = 0;  // in the space being stroked
  LineJoin line_join_ = LineJoin::Miter;
  float miter_limit_ = 10;
  Transform output_ = Transform::identity();
  FlatPath* outline_ = nullptr;
  std::size_t polygon_start_ = 0;
  bool polygon_finite_ = true;
  Dasher dasher_;
};

}  // namespace tessalind::d2d
