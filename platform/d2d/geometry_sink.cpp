/*
 * Writes the calls of a geometry sink into the path of the geometry being defined. The drawing
 * methods return nothing, so the first misuse sets failed_, later calls then do nothing, and Close
 * reports the error. Methods that need an open figure get the path through segment_target, which
 * does that check for them.
 */
#include "platform/d2d/geometry_sink.h"

namespace tessalind::platform::d2d {

namespace engine = tessalind::d2d;

namespace {

engine::Point to_engine(D2D1_POINT_2F p) { return {p.x, p.y}; }

}  // namespace

// Returns null both when the sink is finished or failed and when this call is the mistake; only
// the latter sets failed_. Callers pass in has_data whether their own arguments are valid.
engine::Path* GeometrySink::segment_target(bool has_data) {
  if (!geometry_ || failed_) return nullptr;
  engine::Path& path = geometry_->path();
  if (!path.in_figure() || !has_data) {
    failed_ = true;
    return nullptr;
  }
  return &path;
}

void GeometrySink::SetFillMode(D2D1_FILL_MODE fillMode) {
  if (!geometry_ || failed_) return;
  // The mode belongs to the whole path, so changing it while a figure is open is an error.
  if (fillMode > D2D1_FILL_MODE_WINDING || geometry_->path().in_figure()) {
    failed_ = true;
    return;
  }
  geometry_->path().set_fill_mode(static_cast<engine::FillMode>(fillMode));
}

void GeometrySink::SetSegmentFlags(D2D1_PATH_SEGMENT vertexFlags) {
  if (!geometry_ || failed_) return;
  // Unknown bits are dropped without failing the sink.
  geometry_->path().set_segment_flags(vertexFlags & (engine::kForceUnstroked | engine::kForceRoundLineJoin));
}

void GeometrySink::BeginFigure(D2D1_POINT_2F startPoint, D2D1_FIGURE_BEGIN figureBegin) {
  if (!geometry_ || failed_) return;
  if (geometry_->path().in_figure() || figureBegin > D2D1_FIGURE_BEGIN_HOLLOW) {
    failed_ = true;
    return;
  }
  geometry_->path().begin_figure(to_engine(startPoint), figureBegin == D2D1_FIGURE_BEGIN_FILLED);
}

void GeometrySink::AddLines(const D2D1_POINT_2F* points, UINT32 pointsCount) {
  // A null array is accepted with a count of 0, yet even an empty call fails outside a figure.
  if (engine::Path* path = segment_target(points || pointsCount == 0))
    for (UINT32 i = 0; i < pointsCount; ++i) path->line_to(to_engine(points[i]));
}

void GeometrySink::AddBeziers(const D2D1_BEZIER_SEGMENT* beziers, UINT32 beziersCount) {
  if (engine::Path* path = segment_target(beziers || beziersCount == 0))
    for (UINT32 i = 0; i < beziersCount; ++i)
      path->cubic_to(to_engine(beziers[i].point1), to_engine(beziers[i].point2),
                     to_engine(beziers[i].point3));
}

void GeometrySink::EndFigure(D2D1_FIGURE_END figureEnd) {
  // Ending needs an open figure just as adding a segment does, so the same check serves; here
  // has_data carries the range check of figureEnd.
  if (engine::Path* path = segment_target(figureEnd <= D2D1_FIGURE_END_CLOSED))
    path->end_figure(figureEnd == D2D1_FIGURE_END_CLOSED);
}

HRESULT GeometrySink::Close() {
  if (!geometry_) return D2DERR_WRONG_STATE;
  // A figure left open fails the geometry like any earlier mistake.
  const bool ok = !failed_ && !geometry_->path().in_figure();
  geometry_->finish(ok);
  // Dropping the geometry ends the sink: a second Close gets D2DERR_WRONG_STATE and other calls do
  // nothing.
  geometry_.reset();
  return ok ? S_OK : D2DERR_WRONG_STATE;
}

void GeometrySink::AddLine(D2D1_POINT_2F point) {
  if (engine::Path* path = segment_target(true)) path->line_to(to_engine(point));
}

void GeometrySink::AddBezier(const D2D1_BEZIER_SEGMENT* bezier) { AddBeziers(bezier, bezier ? 1 : 0); }

void GeometrySink::AddQuadraticBezier(const D2D1_QUADRATIC_BEZIER_SEGMENT* bezier) {
  if (!bezier) {
    // Called only for its effect of marking the sink as failed.
    segment_target(false);
    return;
  }
  AddQuadraticBeziers(bezier, 1);
}

void GeometrySink::AddQuadraticBeziers(const D2D1_QUADRATIC_BEZIER_SEGMENT* beziers, UINT32 beziersCount) {
  if (engine::Path* path = segment_target(beziers || beziersCount == 0))
    for (UINT32 i = 0; i < beziersCount; ++i)
      path->quadratic_to(to_engine(beziers[i].point1), to_engine(beziers[i].point2));
}

void GeometrySink::AddArc(const D2D1_ARC_SEGMENT* arc) {
  // The null test comes first so that arc isn't read when null; the range checks keep the enum
  // casts below within the engine's values.
  engine::Path* path = segment_target(arc && arc->sweepDirection <= D2D1_SWEEP_DIRECTION_CLOCKWISE &&
                                      arc->arcSize <= D2D1_ARC_SIZE_LARGE);
  if (!path) return;
  path->arc_to(to_engine(arc->point), arc->size.width, arc->size.height, arc->rotationAngle,
               static_cast<engine::SweepDirection>(arc->sweepDirection),
               static_cast<engine::ArcSize>(arc->arcSize));
}

}  // namespace tessalind::platform::d2d
