// A recorded path: figures of lines, curves and endpoint arcs, each segment with its flags,
// and the value types the 2D engine shares with the device side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tessalind::d2d {

struct Point {
  float x, y;
};
struct Rect {
  float left, top, right, bottom;
};
// Device pixels; right and bottom are exclusive.
struct IntRect {
  int left, top, right, bottom;
};
// Row-vector affine transform in the layout of D2D1_MATRIX_3X2_F: x' = x*m11 + y*m21 + dx.
struct Transform {
  float m11, m12, m21, m22, dx, dy;
  static constexpr Transform identity() { return {1, 0, 0, 1, 0, 0}; }
  Point apply(Point p) const { return {p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy}; }
  // The largest factor by which the transform stretches a length.
  float max_scale() const;
};

enum class FillMode { Alternate = 0, Winding = 1 };
enum SegmentFlags : std::uint32_t { kSegmentNone = 0, kForceUnstroked = 1, kForceRoundLineJoin = 2 };
enum class SweepDirection { CounterClockwise = 0, Clockwise = 1 };
enum class ArcSize { Small = 0, Large = 1 };

enum class SegmentKind : std::uint8_t { Line, Quadratic, Cubic, Arc };

struct Arc {
  Point end;
  float radius_x, radius_y, rotation_degrees;
  SweepDirection sweep;
  ArcSize size;
};

// One recorded segment. Its points live in Path::points(): Line 1, Quadratic 2, Cubic 3,
// Arc 1 (the end point; the rest is in Path::arcs()).
struct Segment {
  SegmentKind kind;
  std::uint32_t flags;
  std::uint32_t first_point;
  std::uint32_t arc_index;
};

struct Figure {
  Point start;
  bool filled;
  bool closed;
  std::uint32_t first_segment;
  std::uint32_t segment_count;
};

class Path {
 public:
  void set_fill_mode(FillMode mode) { fill_mode_ = mode; }
  FillMode fill_mode() const { return fill_mode_; }
  // Applies to the segments added after it.
  void set_segment_flags(std::uint32_t flags) { segment_flags_ = flags; }

  // filled == false: a hollow figure, stroked but never filled.
  void begin_figure(Point start, bool filled);
  void line_to(Point end);
  void quadratic_to(Point control, Point end);
  void cubic_to(Point control1, Point control2, Point end);
  void arc_to(Point end, float radius_x, float radius_y, float rotation_degrees, SweepDirection sweep,
              ArcSize size);
  void end_figure(bool closed);
  // Whether a figure is open (begun and not yet ended): segments may be added only then.
  bool in_figure() const { return in_figure_; }

  // Counts as ID2D1PathGeometry reports them: every figure begun, every segment added
  // (a closing line is implied, not counted).
  std::uint32_t figure_count() const { return static_cast<std::uint32_t>(figures_.size()); }
  std::uint32_t segment_count() const { return static_cast<std::uint32_t>(segments_.size()); }

  // The bounds of the transformed path (control points of curves included when that is
  // tighter to compute; arcs by their flattening). False for a path with no finite point.
  bool bounds(const Transform& transform, Rect* out) const;

  std::span<const Figure> figures() const { return figures_; }
  std::span<const Segment> segments() const { return segments_; }
  std::span<const Point> points() const { return points_; }
  std::span<const Arc> arcs() const { return arcs_; }
  std::span<const Segment> segments_of(const Figure& figure) const {
    return std::span<const Segment>(segments_).subspan(figure.first_segment, figure.segment_count);
  }
  // The end point of a segment (where the next one starts).
  Point end_of(const Segment& segment) const;
  // Back to an empty path, keeping the storage for the next one.
  void clear();
  // Room for this many more figures, segments and points, so that building a known shape
  // allocates once per list.
  void reserve(std::size_t figures, std::size_t segments, std::size_t points);

 private:
  void add_segment(SegmentKind kind, std::uint32_t arc_index);

  FillMode fill_mode_ = FillMode::Alternate;
  std::uint32_t segment_flags_ = kSegmentNone;
  bool in_figure_ = false;
  std::vector<Figure> figures_;
  std::vector<Segment> segments_;
  std::vector<Point> points_;
  std::vector<Arc> arcs_;
};

}  // namespace tessalind::d2d
