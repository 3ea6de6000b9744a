/*
 * Connects the engine's paths with Direct2D's interfaces. It finds the path source behind a COM
 * geometry, converts matrices and points, joins the bounds of several paths, and replays a stored
 * path into a caller's sink. The replay asks the sink which interface it supports: a full geometry
 * sink receives quadratics and arcs as they are, a simplified one receives cubics and lines in
 * their place.
 */
#include "platform/d2d/geometry.h"

#include <cmath>
#include <limits>

#include "platform/d2d/geometry/flatten.h"

namespace tessalind::platform::d2d {

namespace engine = tessalind::d2d;

// Gives null both for a null geometry and for one that does not answer IGeometrySource, so callers
// must test the result.
ComPtr<IGeometrySource> geometry_source(IUnknown* geometry) {
  ComPtr<IGeometrySource> source;
  if (geometry) geometry->QueryInterface(IGeometrySource::iid, source.put_void());
  return source;
}

engine::Transform to_engine(const D2D1_MATRIX_3X2_F& m) { return {m._11, m._12, m._21, m._22, m._31, m._32}; }

HRESULT bounds_of_paths(const std::vector<const engine::Path*>& paths, const D2D1_MATRIX_3X2_F* transform,
                        D2D1_RECT_F* bounds) {
  const engine::Transform t = transform ? to_engine(*transform) : engine::Transform::identity();
  constexpr float inf = std::numeric_limits<float>::infinity();
  // Starts inverted, so the first real rectangle replaces all four sides. If no path contributes,
  // this inverted infinite rectangle is the result.
  D2D1_RECT_F total{inf, inf, -inf, -inf};
  for (const engine::Path* path : paths) {
    engine::Rect r{};
    // A path that reports no bounds is skipped, and the r it was given is not read.
    if (!path->bounds(t, &r)) continue;
    total = {std::fmin(total.left, r.left), std::fmin(total.top, r.top), std::fmax(total.right, r.right),
             std::fmax(total.bottom, r.bottom)};
  }
  *bounds = total;
  return S_OK;
}

namespace {

D2D1_POINT_2F to_d2d(engine::Point p) { return {p.x, p.y}; }

// Arcs as lines for a sink that cannot take them: the arc alone, flattened finely.
void add_arc_as_lines(engine::Point from, const engine::Arc& arc, ID2D1SimplifiedGeometrySink* sink) {
  engine::Path one;
  one.begin_figure(from, true);
  one.arc_to(arc.end, arc.radius_x, arc.radius_y, arc.rotation_degrees, arc.sweep, arc.size);
  one.end_figure(false);
  engine::FlatPath flat;
  // The identity transform keeps the lines in the sink's own space, and the null cull rectangle
  // keeps the whole arc.
  engine::flatten(one, engine::Transform::identity(), engine::kDrawingTolerance, nullptr, flat);
  std::vector<D2D1_POINT_2F> lines;
  // Starts at 1 because point 0 is the arc's start, where the sink already stands. An arc dropped
  // as non-finite leaves no points, and nothing is sent.
  for (std::size_t i = 1; i < flat.points.size(); ++i) lines.push_back(to_d2d(flat.points[i]));
  if (!lines.empty()) sink->AddLines(lines.data(), static_cast<UINT32>(lines.size()));
}

}  // namespace

void replay_path(const engine::Path& path, ID2D1SimplifiedGeometrySink* sink) {
  ComPtr<ID2D1GeometrySink> full;
  sink->QueryInterface(ID2D1GeometrySink::iid, full.put_void());
  // Direct2D wants the fill mode before the first BeginFigure. The cast relies on both enums using
  // the same numbers.
  sink->SetFillMode(static_cast<D2D1_FILL_MODE>(path.fill_mode()));
  const auto points = path.points();
  // The flags last sent to the sink. A sink keeps them across segments and figures, so they are
  // sent again just when they change.
  std::uint32_t flags = D2D1_PATH_SEGMENT_NONE;
  for (const engine::Figure& figure : path.figures()) {
    sink->BeginFigure(to_d2d(figure.start),
                      figure.filled ? D2D1_FIGURE_BEGIN_FILLED : D2D1_FIGURE_BEGIN_HOLLOW);
    engine::Point at = figure.start;
    for (const engine::Segment& s : path.segments_of(figure)) {
      if (s.flags != flags) sink->SetSegmentFlags(static_cast<D2D1_PATH_SEGMENT>(flags = s.flags));
      const engine::Point* p = points.data() + s.first_point;
      switch (s.kind) {
        case engine::SegmentKind::Line: {
          const D2D1_POINT_2F end = to_d2d(p[0]);
          sink->AddLines(&end, 1);
          break;
        }
        case engine::SegmentKind::Quadratic:
          if (full) {
            const D2D1_QUADRATIC_BEZIER_SEGMENT q{to_d2d(p[0]), to_d2d(p[1])};
            full->AddQuadraticBezier(&q);
          } else {
            // The same curve as a cubic: control points two thirds of the way to the quadratic's.
            const D2D1_BEZIER_SEGMENT c{
                {at.x + (p[0].x - at.x) * 2 / 3, at.y + (p[0].y - at.y) * 2 / 3},
                {p[1].x + (p[0].x - p[1].x) * 2 / 3, p[1].y + (p[0].y - p[1].y) * 2 / 3},
                to_d2d(p[1])};
            // For example, a quadratic from (0,0) by (3,3) to (6,0) gets the control points (2,2)
            // and (4,2).
            sink->AddBeziers(&c, 1);
          }
          break;
        case engine::SegmentKind::Cubic: {
          const D2D1_BEZIER_SEGMENT c{to_d2d(p[0]), to_d2d(p[1]), to_d2d(p[2])};
          sink->AddBeziers(&c, 1);
          break;
        }
        case engine::SegmentKind::Arc: {
          const engine::Arc& arc = path.arcs()[s.arc_index];
          if (full) {
            const D2D1_ARC_SEGMENT a{to_d2d(arc.end),
                                     {arc.radius_x, arc.radius_y},
                                     arc.rotation_degrees,
                                     static_cast<D2D1_SWEEP_DIRECTION>(arc.sweep),
                                     static_cast<D2D1_ARC_SIZE>(arc.size)};
            full->AddArc(&a);
          } else {
            add_arc_as_lines(at, arc, sink);
          }
          break;
        }
      }
      // A segment does not store its own start, which the cubic conversion and add_arc_as_lines
      // need for the next one.
      at = path.end_of(s);
    }
    sink->EndFigure(figure.closed ? D2D1_FIGURE_END_CLOSED : D2D1_FIGURE_END_OPEN);
  }
  // Puts the sink back to its default, so segments the caller adds afterwards do not inherit the
  // path's last flags.
  if (flags != D2D1_PATH_SEGMENT_NONE) sink->SetSegmentFlags(D2D1_PATH_SEGMENT_NONE);
}

}  // namespace tessalind::platform::d2d
