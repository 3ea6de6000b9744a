/*
 * Answers queries about a geometry by reducing its paths to simpler data. Length, point at length,
 * hit testing and line simplification walk flattened points. Area and outline first union the
 * filled lines into an outline without overlaps. Combining and comparing merge each side's paths,
 * curves kept, and leave the boolean work to engine::combine. Results go to out parameters or to a
 * sink, and a source that can't give its paths ends in D2DERR_WRONG_STATE.
 */
#include "platform/d2d/geometry_measure.h"

#include <cmath>

#include "platform/d2d/geometry/combine.h"
#include "platform/d2d/geometry/flatten.h"

namespace tessalind::platform::d2d {

namespace engine = tessalind::d2d;

namespace {

float tolerance_or_default(float tolerance) {
  // The comparison turns away zero, negatives and NaN; isfinite turns away infinity.
  return tolerance > 0 && std::isfinite(tolerance) ? tolerance : engine::kDefaultTolerance;
}

engine::Transform transform_or_identity(const D2D1_MATRIX_3X2_F* transform) {
  // A null matrix means no transform, as Direct2D allows for its optional matrices.
  return transform ? to_engine(*transform) : engine::Transform::identity();
}

// The geometry's figures flattened under transform, or the failure to hand back.
HRESULT flattened(IGeometrySource& geometry, const D2D1_MATRIX_3X2_F* transform, float tolerance,
                  engine::FlatPath* flat, engine::FillMode* mode) {
  std::vector<const engine::Path*> paths;
  if (!geometry.append_paths(paths)) return D2DERR_WRONG_STATE;
  const engine::Transform t = transform_or_identity(transform);
  // The loop counts on flatten adding to flat, not replacing it, so the figures of all the paths
  // are gathered in one list under one fill mode.
  for (const engine::Path* path : paths)
    engine::flatten(*path, t, tolerance_or_default(tolerance), nullptr, *flat);
  *mode = geometry.source_fill_mode();
  return S_OK;
}

// The points of one flat figure.
std::span<const engine::Point> points_of(const engine::FlatPath& flat, const engine::FlatFigure& figure) {
  // The span borrows flat.points, so it is valid only while flat lives and its points aren't
  // changed.
  return std::span<const engine::Point>(flat.points).subspan(figure.first_point, figure.point_count);
}

// The filled area of the flattened geometry as closed figures of lines: what the booleans take.
engine::Path filled_lines(const engine::FlatPath& flat, engine::FillMode mode) {
  engine::Path lines;
  lines.set_fill_mode(mode);
  for (const engine::FlatFigure& figure : flat.figures) {
    // Hollow figures don't fill, and fewer than three points enclose no area.
    if (!figure.filled || figure.point_count < 3) continue;
    const auto points = points_of(flat, figure);
    lines.begin_figure(points[0], true);
    for (std::size_t i = 1; i < points.size(); ++i) lines.line_to(points[i]);
    // Filling treats an open figure as closed, so figure.closed isn't looked at.
    lines.end_figure(true);
  }
  return lines;
}

// The filled area without overlaps: outer boundaries and holes turning opposite ways.
HRESULT area_outline(IGeometrySource& geometry, const D2D1_MATRIX_3X2_F* transform, float tolerance,
                     engine::Path* out) {
  engine::FlatPath flat;
  engine::FillMode mode{};
  if (const HRESULT hr = flattened(geometry, transform, tolerance, &flat, &mode); FAILED(hr)) return hr;
  // A union with an empty path changes no area; it makes combine resolve overlaps within the
  // geometry itself. The transform is identity because flattening has already applied the
  // caller's.
  const engine::Path nothing;
  if (!engine::combine(filled_lines(flat, mode), nothing, engine::Transform::identity(),
                       engine::CombineMode::Union, tolerance_or_default(tolerance), *out))
    return E_FAIL;
  return S_OK;
}

// The segments of every figure, a closed figure's closing segment included, in order.
template <typename Visit>
void for_each_segment(const engine::FlatPath& flat, Visit visit) {
  for (const engine::FlatFigure& figure : flat.figures) {
    const auto points = points_of(flat, figure);
    // Starting at 1 means a figure with no points or a single one visits nothing.
    for (std::size_t i = 1; i < points.size(); ++i) visit(points[i - 1], points[i]);
    // A closed figure of two points is visited there and back, so its length counts twice.
    if (figure.closed && points.size() > 1) visit(points.back(), points.front());
  }
}

float distance(engine::Point a, engine::Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The area inside an outline the booleans wrote: holes turn the other way and subtract.
double outline_area(const engine::Path& outline_path) {
  // Shoelace sum, twice the signed area. A 2 by 3 rectangle from (0,0) through (2,0), (2,3) and
  // (0,3) adds 0 + 6 + 6, then 0 for the closing edge: 12, an area of 6. Figures share the sum so
  // that a hole's opposite sign subtracts.
  double twice = 0;
  const auto points = outline_path.points();
  for (const engine::Figure& figure : outline_path.figures()) {
    engine::Point previous = figure.start;
    for (const engine::Segment& s : outline_path.segments_of(figure)) {
      // Reads one point per segment, which is the end only for a line; an outline with curves
      // would be measured wrongly.
      const engine::Point next = points[s.first_point];
      twice += double(previous.x) * next.y - double(next.x) * previous.y;
      previous = next;
    }
    // The edge back to the start, which the path implies but doesn't store.
    twice += double(previous.x) * figure.start.y - double(figure.start.x) * previous.y;
  }
  // The direction of the outer boundaries decides the sign, so it is dropped at the end.
  return std::fabs(twice) / 2;
}

// The figures of several paths as one path under one fill mode: what a group fills.
engine::Path merged_path(const std::vector<const engine::Path*>& paths, engine::FillMode mode) {
  // Replays the segments through Path's own building calls, because their point and arc indices
  // refer to the source path and must be numbered anew here.
  engine::Path merged;
  merged.set_fill_mode(mode);
  for (const engine::Path* path : paths) {
    const auto points = path->points();
    for (const engine::Figure& figure : path->figures()) {
      merged.begin_figure(figure.start, figure.filled);
      for (const engine::Segment& s : path->segments_of(figure)) {
        // Flags are a setting of the path being built, so they must be set before each segment is
        // added or it would take those of the one before.
        merged.set_segment_flags(s.flags);
        const engine::Point* p = points.data() + s.first_point;
        switch (s.kind) {
          case engine::SegmentKind::Line:
            merged.line_to(p[0]);
            break;
          case engine::SegmentKind::Quadratic:
            merged.quadratic_to(p[0], p[1]);
            break;
          case engine::SegmentKind::Cubic:
            merged.cubic_to(p[0], p[1], p[2]);
            break;
          case engine::SegmentKind::Arc: {
            // The point list holds only an arc's end; radii, rotation and direction come from the
            // arc list of the source path.
            const engine::Arc& a = path->arcs()[s.arc_index];
            merged.arc_to(a.end, a.radius_x, a.radius_y, a.rotation_degrees, a.sweep, a.size);
            break;
          }
        }
      }
      merged.end_figure(figure.closed);
    }
  }
  return merged;
}

}  // namespace

HRESULT combine_geometries(IGeometrySource& self, ID2D1Geometry* input, D2D1_COMBINE_MODE mode,
                           const D2D1_MATRIX_3X2_F* input_transform, FLOAT tolerance,
                           ID2D1SimplifiedGeometrySink* sink) {
  if (!sink || mode > D2D1_COMBINE_MODE_EXCLUDE) return E_INVALIDARG;
  ComPtr<IGeometrySource> other = geometry_source(input);
  if (!other) return E_INVALIDARG;
  // Both geometries must come from the same factory.
  if (other->source_factory() != self.source_factory()) return D2DERR_WRONG_FACTORY;
  std::vector<const engine::Path*> mine, theirs;
  if (!self.append_paths(mine) || !other->append_paths(theirs)) return D2DERR_WRONG_STATE;
  try {
    // Each side is merged under its own fill mode, so a group and a plain geometry can meet with
    // different modes.
    const engine::Path a = merged_path(mine, self.source_fill_mode());
    const engine::Path b = merged_path(theirs, other->source_fill_mode());
    engine::Path out;
    // An unusable tolerance goes to combine as 0, not as the default that tolerance_or_default
    // would give.
    const float tol = tolerance > 0 && std::isfinite(tolerance) ? tolerance : 0.0f;
    // The matrix moves only the input; this geometry stays in its own coordinates.
    if (!engine::combine(a, b, input_transform ? to_engine(*input_transform) : engine::Transform::identity(),
                         static_cast<engine::CombineMode>(mode), tol, out))
      return E_FAIL;
    // Replayed only once the whole result exists, so a failed combine sends nothing to the sink.
    replay_path(out, sink);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT compare_geometries(IGeometrySource& self, ID2D1Geometry* input,
                           const D2D1_MATRIX_3X2_F* input_transform, FLOAT tolerance,
                           D2D1_GEOMETRY_RELATION* relation) {
  if (!relation) return E_POINTER;
  *relation = D2D1_GEOMETRY_RELATION_UNKNOWN;
  // The relation already reads UNKNOWN here, so each failure return below leaves that value
  // behind.
  ComPtr<IGeometrySource> other = geometry_source(input);
  if (!other) return E_INVALIDARG;
  if (other->source_factory() != self.source_factory()) return D2DERR_WRONG_FACTORY;
  std::vector<const engine::Path*> mine, theirs;
  if (!self.append_paths(mine) || !other->append_paths(theirs)) return D2DERR_WRONG_STATE;
  try {
    const engine::Path a = merged_path(mine, self.source_fill_mode());
    const engine::Path b = merged_path(theirs, other->source_fill_mode());
    const engine::Path nothing;
    const engine::Transform t = input_transform ? to_engine(*input_transform) : engine::Transform::identity();
    const float tol = tolerance > 0 && std::isfinite(tolerance) ? tolerance : 0.0f;
    // The areas of this, of the input and of both: their likeness tells the relation.
    engine::Path own, theirs_outline, both;
    // Union with an empty path gives each side's area with its overlaps counted once. The input
    // takes t in its own union and in the intersection, so all three areas are in the same space.
    if (!engine::combine(a, nothing, engine::Transform::identity(), engine::CombineMode::Union, tol, own) ||
        !engine::combine(nothing, b, t, engine::CombineMode::Union, tol, theirs_outline) ||
        !engine::combine(a, b, t, engine::CombineMode::Intersect, tol, both))
      return E_FAIL;
    const double area_a = outline_area(own), area_b = outline_area(theirs_outline),
                 area_both = outline_area(both);
    if (area_a == 0 || area_b == 0) return S_OK;  // an empty side has no relation
    // Flattening and rounding make exact equality unlikely, so areas within 0.01% of the larger
    // count as equal. With areas 100 and 40 and a shared 40, the slack is 0.01: 100 - 40 is too
    // much, 40 - 40 fits, so the answer is CONTAINS. Equal shapes pass both tests and get
    // IS_CONTAINED, which is tried first.
    const double slack = 1e-4 * std::fmax(area_a, area_b);
    if (area_both <= slack)
      *relation = D2D1_GEOMETRY_RELATION_DISJOINT;
    else if (area_a - area_both <= slack)
      *relation = D2D1_GEOMETRY_RELATION_IS_CONTAINED;
    else if (area_b - area_both <= slack)
      *relation = D2D1_GEOMETRY_RELATION_CONTAINS;
    else
      *relation = D2D1_GEOMETRY_RELATION_OVERLAP;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

// Casts a ray from the point toward larger x and counts the edges it crosses, +1 where y grows and
// -1 where it falls. Winding asks for a nonzero count, Alternate for an odd one: inside two nested
// squares drawn the same way the count is 2, filled under Winding and empty under Alternate.
HRESULT fill_contains_point(IGeometrySource& geometry, D2D1_POINT_2F point,
                            const D2D1_MATRIX_3X2_F* transform, float tolerance, BOOL* contains) {
  if (!contains) return E_POINTER;
  *contains = 0;
  engine::FlatPath flat;
  engine::FillMode mode{};
  if (const HRESULT hr = flattened(geometry, transform, tolerance, &flat, &mode); FAILED(hr)) return hr;
  // Winding number of the point: every filled figure counts as closed.
  int winding = 0;
  for (const engine::FlatFigure& figure : flat.figures) {
    if (!figure.filled) continue;
    const auto points = points_of(flat, figure);
    for (std::size_t i = 0; i < points.size(); ++i) {
      // The index wraps around, so the last point joins the first even in an open figure.
      const engine::Point a = points[i], b = points[(i + 1) % points.size()];
      // Skips edges that don't cross the point's height, horizontal ones included. Because <= puts
      // an end exactly at that height on one side only, a vertex shared by two edges isn't counted
      // twice.
      if ((a.y <= point.y) == (b.y <= point.y)) continue;
      // The sign tells on which side of the edge the point lies. For the edge (2,0) to (2,2) and
      // the point (1,1) it is 0 * 1 - (-1) * 2 = 2, so the edge is to the right and counts +1. A
      // point exactly on the edge gives 0 and adds nothing.
      const float cross = (b.x - a.x) * (point.y - a.y) - (point.x - a.x) * (b.y - a.y);
      if (b.y > a.y && cross > 0) ++winding;
      if (b.y <= a.y && cross < 0) --winding;
    }
  }
  *contains = mode == engine::FillMode::Winding ? winding != 0 : (winding & 1) != 0;
  return S_OK;
}

HRESULT compute_area(IGeometrySource& geometry, const D2D1_MATRIX_3X2_F* transform, float tolerance,
                     float* area) {
  if (!area) return E_POINTER;
  *area = 0;
  // Measured on the outline, not the raw figures, so that overlapping parts follow the fill mode:
  // two identical squares count once under Winding and cancel out under Alternate.
  engine::Path outline_path;
  if (const HRESULT hr = area_outline(geometry, transform, tolerance, &outline_path); FAILED(hr)) return hr;
  *area = static_cast<float>(outline_area(outline_path));
  return S_OK;
}

HRESULT compute_length(IGeometrySource& geometry, const D2D1_MATRIX_3X2_F* transform, float tolerance,
                       float* length) {
  if (!length) return E_POINTER;
  *length = 0;
  engine::FlatPath flat;
  engine::FillMode mode{};
  if (const HRESULT hr = flattened(geometry, transform, tolerance, &flat, &mode); FAILED(hr)) return hr;
  // Summed in double, since many short segments would lose precision in a float. Hollow figures
  // count too, and so do closing lines.
  double total = 0;
  for_each_segment(flat, [&](engine::Point a, engine::Point b) { total += distance(a, b); });
  *length = static_cast<float>(total);
  return S_OK;
}

HRESULT compute_point_at_length(IGeometrySource& geometry, float length, const D2D1_MATRIX_3X2_F* transform,
                                float tolerance, D2D1_POINT_2F* point, D2D1_POINT_2F* unit_tangent) {
  engine::FlatPath flat;
  engine::FillMode mode{};
  if (const HRESULT hr = flattened(geometry, transform, tolerance, &flat, &mode); FAILED(hr)) return hr;
  // Lengths before the start stop at the start, lengths past the end at the end.
  double left = std::isnan(length) ? 0.0 : std::fmax(double(length), 0.0);
  bool found = false, walked = false;
  // The tangent stays (1, 0) when no segment has any length.
  engine::Point at{}, along{1, 0};
  for_each_segment(flat, [&](engine::Point a, engine::Point b) {
    const float d = distance(a, b);
    // The walk can't be stopped early, so once the point is found the remaining segments are
    // passed over. Segments without length are skipped too, as they have no direction and would
    // divide by zero.
    if (found || !(d > 0)) return;
    walked = true;
    along = {(b.x - a.x) / d, (b.y - a.y) / d};
    // A length that falls exactly on a joint takes the end and tangent of the earlier segment.
    // With segments of 3 and 4 and a length of 5, the first leaves 2 and the second places the
    // point 2 along it.
    if (left <= d) {
      at = {a.x + along.x * float(left), a.y + along.y * float(left)};
      found = true;
    } else {
      left -= d;
      // Kept up to date at each segment, so a length past the end finishes on the last point with
      // the last direction.
      at = b;
    }
  });
  // A geometry without length has its one point, or no point at all.
  if (!walked) {
    if (flat.points.empty()) return E_INVALIDARG;
    at = flat.points.front();
  }
  // Either output may be null when the caller wants just the other.
  if (point) *point = {at.x, at.y};
  if (unit_tangent) *unit_tangent = {along.x, along.y};
  return S_OK;
}

HRESULT simplify(IGeometrySource& geometry, D2D1_GEOMETRY_SIMPLIFICATION_OPTION option,
                 const D2D1_MATRIX_3X2_F* transform, float tolerance, ID2D1SimplifiedGeometrySink* sink) {
  if (!sink || option > D2D1_GEOMETRY_SIMPLIFICATION_OPTION_LINES) return E_INVALIDARG;
  std::vector<const engine::Path*> paths;
  if (!geometry.append_paths(paths)) return D2DERR_WRONG_STATE;
  // With nothing to transform, the recorded paths are replayed without flattening, so tolerance
  // plays no part.
  if (option == D2D1_GEOMETRY_SIMPLIFICATION_OPTION_CUBICS_AND_LINES && !transform) {
    for (const engine::Path* path : paths) replay_path(*path, sink);
    return S_OK;
  }
  // Lines only, or under a transform: the flattened figures as they are.
  engine::FlatPath flat;
  engine::FillMode mode{};
  if (const HRESULT hr = flattened(geometry, transform, tolerance, &flat, &mode); FAILED(hr)) return hr;
  // Comes before the first figure: a sink such as GeometrySink fails when the fill mode is set
  // inside an open one.
  sink->SetFillMode(static_cast<D2D1_FILL_MODE>(mode));
  // One buffer serves all figures, so each goes out in a single AddLines call.
  std::vector<D2D1_POINT_2F> lines;
  for (const engine::FlatFigure& figure : flat.figures) {
    const auto points = points_of(flat, figure);
    if (points.empty()) continue;
    sink->BeginFigure({points[0].x, points[0].y},
                      figure.filled ? D2D1_FIGURE_BEGIN_FILLED : D2D1_FIGURE_BEGIN_HOLLOW);
    lines.clear();
    // Point 0 was already given to BeginFigure.
    for (std::size_t i = 1; i < points.size(); ++i) lines.push_back({points[i].x, points[i].y});
    if (!lines.empty()) sink->AddLines(lines.data(), static_cast<UINT32>(lines.size()));
    // The sink isn't closed after the loop; that is left to the caller.
    sink->EndFigure(figure.closed ? D2D1_FIGURE_END_CLOSED : D2D1_FIGURE_END_OPEN);
  }
  return S_OK;
}

HRESULT outline(IGeometrySource& geometry, const D2D1_MATRIX_3X2_F* transform, float tolerance,
                ID2D1SimplifiedGeometrySink* sink) {
  if (!sink) return E_INVALIDARG;
  engine::Path outline_path;
  // The outline is finished before the sink is touched, so a failure sends it nothing.
  if (const HRESULT hr = area_outline(geometry, transform, tolerance, &outline_path); FAILED(hr)) return hr;
  replay_path(outline_path, sink);
  return S_OK;
}

}  // namespace tessalind::platform::d2d
