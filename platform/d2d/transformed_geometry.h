// A transformed geometry: another geometry of the factory under a transform, kept as the
// paths of its source mapped once (lines and curves by their points, arcs as the arcs
// their ellipses become), so that it fills, strokes, groups and measures like any geometry.
// Its stroke is not widened by its transform: only the world transform scales strokes.
#pragma once

#include "platform/d2d/geometry.h"

namespace tessalind::platform::d2d {

class TransformedGeometry final : public Geometry<TransformedGeometry, ID2D1TransformedGeometry> {
 public:
  // E_INVALIDARG for a source that is not a geometry of this platform, D2DERR_WRONG_FACTORY
  // for one of another factory, D2DERR_WRONG_STATE for a path not closed yet.
  static HRESULT make(ComPtr<ID2D1Factory> factory, ID2D1Geometry* source, const D2D1_MATRIX_3X2_F& transform,
                      ComPtr<TransformedGeometry>* made);

  TransformedGeometry(ComPtr<ID2D1Factory> factory, ComPtr<ID2D1Geometry> source,
                      const D2D1_MATRIX_3X2_F& transform, tessalind::d2d::FillMode mode)
      : Geometry(std::move(factory)), source_(std::move(source)), transform_(transform), mode_(mode) {}

  void* query_extra(REFIID riid) { return query_geometry(riid); }

  void GetSourceGeometry(ID2D1Geometry** sourceGeometry) override;
  void GetTransform(D2D1_MATRIX_3X2_F* transform) override;

  bool append_paths(std::vector<const tessalind::d2d::Path*>& paths) override;
  tessalind::d2d::FillMode source_fill_mode() override { return mode_; }

 private:
  ComPtr<ID2D1Geometry> source_;
  const D2D1_MATRIX_3X2_F transform_;
  const tessalind::d2d::FillMode mode_;
  std::vector<tessalind::d2d::Path> paths_;
};

// path under transform, exactly: every point mapped, every arc the arc of its mapped ellipse.
tessalind::d2d::Path transformed_path(const tessalind::d2d::Path& path,
                                      const tessalind::d2d::Transform& transform);

}  // namespace tessalind::platform::d2d
