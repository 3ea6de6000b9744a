// The sink that writes a path geometry. Calls out of order (a segment outside a figure, a
// figure inside a figure, anything after Close) put the path in the failed state, which
// Close reports with D2DERR_WRONG_STATE.
#pragma once

#include "platform/d2d/path_geometry.h"

namespace tessalind::platform::d2d {

class GeometrySink final : public ComObject<GeometrySink, ID2D1GeometrySink> {
 public:
  explicit GeometrySink(ComPtr<PathGeometry> geometry) : geometry_(std::move(geometry)) {}

  void* query_extra(REFIID riid) {
    return riid == ID2D1SimplifiedGeometrySink::iid ? static_cast<ID2D1GeometrySink*>(this) : nullptr;
  }

  void SetFillMode(D2D1_FILL_MODE fillMode) override;
  void SetSegmentFlags(D2D1_PATH_SEGMENT vertexFlags) override;
  void BeginFigure(D2D1_POINT_2F startPoint, D2D1_FIGURE_BEGIN figureBegin) override;
  void AddLines(const D2D1_POINT_2F* points, UINT32 pointsCount) override;
  void AddBeziers(const D2D1_BEZIER_SEGMENT* beziers, UINT32 beziersCount) override;
  void EndFigure(D2D1_FIGURE_END figureEnd) override;
  HRESULT Close() override;
  void AddLine(D2D1_POINT_2F point) override;
  void AddBezier(const D2D1_BEZIER_SEGMENT* bezier) override;
  void AddQuadraticBezier(const D2D1_QUADRATIC_BEZIER_SEGMENT* bezier) override;
  void AddQuadraticBeziers(const D2D1_QUADRATIC_BEZIER_SEGMENT* beziers, UINT32 beziersCount) override;
  void AddArc(const D2D1_ARC_SEGMENT* arc) override;

 private:
  // The path to add a segment to, or null (and the sink failed) outside a figure.
  tessalind::d2d::Path* segment_target(bool has_data);

  ComPtr<PathGeometry> geometry_;  // null after Close
  bool failed_ = false;
};

}  // namespace tessalind::platform::d2d
