// Curves and arcs to polylines, in the space a transform maps to.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d2d/geometry/path.h"

namespace tessalind::d2d {

// Flattening tolerance of geometry operations (bounds, combining) when the caller gives none.
inline constexpr float kDefaultTolerance = 0.25f;
// Flattening tolerance of drawing when the caller gives none: finer, since a chord's error
// shows as edge coverage.
inline constexpr float kDrawingTolerance = 0.1f;
// Most lines one curve becomes, whatever its size: bounds the work of huge coordinates.
inline constexpr int kMaxCurveLines = 1024;

// Per-vertex facts the stroker needs, of the segment that ends at the vertex.
enum VertexFlags : std::uint8_t {
  kVertexUnstroked = 1,   // the segment ending here is not stroked
  kVertexRoundJoin = 2,   // the segment ending here wants round joins at both its ends
  kVertexCurveInner = 4,  // the vertex lies inside a curve's flattening (a smooth point)
};

struct FlatFigure {
  std::uint32_t first_point;
  std::uint32_t point_count;
  bool closed;
  bool filled;
};

// Polyline figures: points[first_point .. first_point + point_count) each; the first point
// is the figure's start. Consecutive duplicate points are kept out.
struct FlatPath {
  std::vector<Point> points;
  std::vector<std::uint8_t> vertex_flags;
  std::vector<FlatFigure> figures;
  void clear() {
    points.clear();
    vertex_flags.clear();
    figures.clear();
  }
};

// Appends the figures of path under transform, curves within tolerance (in the transformed
// space; <= 0 means kDefaultTolerance). A figure with a non-finite point is left out. With
// cull, a curve whose control hull lies wholly outside it becomes its chord: for filling,
// that changes no pixel inside cull.
void flatten(const Path& path, const Transform& transform, float tolerance, const Rect* cull, FlatPath& out);

}  // namespace tessalind::d2d
