// Splits a flattened figure into the pieces that are stroked: what the dash pattern leaves
// on, minus the unstroked segments, each piece with the caps its ends take.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/d2d/geometry/path.h"
#include "platform/d2d/stroke/stroke_style.h"

namespace tessalind::d2d {

// One piece to stroke: a polyline (a loop when closed) with, per point, whether the join
// there is round whatever the style. A piece of one point is a dot along direction.
struct StrokeRun {
  std::vector<Point> points;
  std::vector<std::uint8_t> round_join;
  CapStyle start_cap = CapStyle::Flat, end_cap = CapStyle::Flat;
  bool closed = false;
  Point direction{1, 0};
};

// Dash and gap lengths in the stroking space, alternating from a dash; empty for solid.
struct DashPattern {
  std::vector<float> lengths;
  double total = 0;   // the sum of lengths
  double offset = 0;  // where the figure starts in the pattern, in 0..total
};

// Most dash pieces one figure may produce; a finer pattern strokes as solid (it would look
// solid anyway, and the work stays bounded).
inline constexpr double kMaxDashPieces = 1 << 18;

// Takes each run as the dasher finishes it; the run is valid only during the call.
class RunConsumer {
 public:
  virtual void take(const StrokeRun& run) = 0;

 protected:
  ~RunConsumer() = default;
};

class Dasher {
 public:
  // The pattern of style scaled by unit (the stroke width), or an empty one when solid or
  // when the pattern has no length.
  static DashPattern pattern_of(const StrokeStyleDesc& style, float unit);

  // Splits one figure (flags are the flattener's vertex flags) and hands its runs to
  // consumer one at a time; only the first run of a closed figure waits for the last.
  void split(std::span<const Point> points, std::span<const std::uint8_t> flags, bool closed,
             const StrokeStyleDesc& style, const DashPattern& pattern, RunConsumer& consumer);

 private:
  struct Piece {
    Point from, to, direction;
    float length;
    bool stroked;
    bool round_flag;    // its segment asks for round joins at both ends
    bool smooth_end;    // `to` is a smooth point inside a curve
    bool round_at_end;  // the join at `to`, toward the next piece, is round
  };

  // A solid figure with every segment stroked: one run through its points.
  void split_solid(std::span<const Point> points, std::span<const std::uint8_t> flags, bool closed,
                   const StrokeStyleDesc& style, RunConsumer& consumer);
  void make_pieces(std::span<const Point> points, std::span<const std::uint8_t> flags, bool closed,
                   bool all_round);
  void start_run(Point at, CapStyle cap, Point direction, bool at_figure_start);
  void end_run(CapStyle cap);
  void add_point(Point p, bool round);

  std::vector<Piece> pieces_;
  StrokeRun current_;  // the run being built
  StrokeRun head_;     // a closed figure's first run, while its last may still join it
  bool open_ = false;
  bool current_at_start_ = false;
  bool holding_head_ = false;
  bool closed_ = false;
  RunConsumer* consumer_ = nullptr;
};

}  // namespace tessalind::d2d
