// Widens a path into the polygons that cover its stroke: offsets on both sides of every
// stroked piece, joins on the outer side of each turn, caps at the ends. The polygons all
// turn the same way, so filling them non-zero gives the union.
#pragma once

#include <memory>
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
  // A piece of the run being outlined, from one point to the next.
  struct Piece {
    Point direction;  // unit length
    float length;
  };

  void take(const StrokeRun& run) override { outline_run(run); }
  void outline_run(const StrokeRun& run);
  void measure(const StrokeRun& run);
  void side(const StrokeRun& run, bool reversed);
  void loop_side(const StrokeRun& run, bool reversed);
  void join(Point vertex, Point d0, Point d1, bool round, float length_before, float length_after);
  void cap(Point at, Point direction, CapStyle style);
  int arc_count(double magnitude);
  static double arc_outward(double step);
  void arc(Point centre, Point from, double sweep);
  void round_cap(Point at, Point n, Point ahead);
  void emit(Point p);
  void begin_polygon();
  [[gnu::noinline]] void grow_polygon();
  void end_polygon();

  // Points all round caps and joins of one stroke may take at full precision, and what an arc takes once
  // they are spent.
  static constexpr int kArcPointBudget = 1 << 22;
  static constexpr int kCoarseArcPoints = 4;
  // The most room for a polygon's points kept from one stroke to the next.
  static constexpr std::ptrdiff_t kKeptPolygonPoints = 1 << 16;

  float half_width_ = 0;
  int arc_points_left_ = kArcPointBudget;
  float tolerance_ = 0;  // in the space being stroked
  // The largest step of an arc whose chords stay within the tolerance of the circle, worked
  // out on the first arc of a stroke (0 until then).
  double arc_step_ = 0;
  // The points of a round cap between its ends, in units of its normal and of the direction
  // ahead, for caps of half_turn_count_ steps (0: none worked out yet this stroke).
  std::vector<Point> half_turn_;
  int half_turn_count_ = 0;
  float miter_limit_squared_ = 100;
  LineJoin line_join_ = LineJoin::Miter;
  float miter_limit_ = 10;
  Transform output_ = Transform::identity();
  FlatPath* outline_ = nullptr;
  // The polygon being emitted, before it joins the outline: points up to cursor_, room up to
  // room_end_.
  std::unique_ptr<Point[]> polygon_;
  Point* cursor_ = nullptr;
  Point* room_end_ = nullptr;
  std::vector<Piece> pieces_;  // of the run being outlined
  Dasher dasher_;
};

}  // namespace tessalind::d2d
