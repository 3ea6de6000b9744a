// What every geometry of this platform shares: the private interface through which the
// device context and groups read its paths, and the ID2D1Geometry members written once.
#pragma once

#include <vector>

#include "platform/d2d/geometry/path.h"
#include "platform/d2d/resource.h"

namespace tessalind::platform::d2d {

struct IGeometrySource : IUnknown {
  static constexpr IID iid = {0x154584C0, 0xE3F4, 0x4576, {0x8C, 0xC2, 0xE6, 0xB2, 0x71, 0xCF, 0x30, 0x61}};
  // Appends the paths this geometry is made of (a group: its members', recursively). False
  // when it cannot be used yet or any more: a path whose sink is open or failed.
  virtual bool append_paths(std::vector<const tessalind::d2d::Path*>& paths) = 0;
  // The fill mode its paths fill under together.
  virtual tessalind::d2d::FillMode source_fill_mode() = 0;
  virtual ID2D1Factory* source_factory() = 0;
};

// This platform's geometry behind `geometry`, or null.
ComPtr<IGeometrySource> geometry_source(IUnknown* geometry);

// Replays path into sink (an ID2D1GeometrySink gets arcs and quadratics as they are; a
// simplified sink gets arcs as lines and quadratics as cubics). The sink is not closed.
void replay_path(const tessalind::d2d::Path& path, ID2D1SimplifiedGeometrySink* sink);

// The members of ID2D1Geometry over the paths Derived::append_paths gives.
template <typename Derived, typename Interface>
class Geometry : public Resource<Derived, Interface, IGeometrySource> {
 public:
  using Resource<Derived, Interface, IGeometrySource>::Resource;

  ID2D1Factory* source_factory() override { return this->factory(); }

  HRESULT GetBounds(const D2D1_MATRIX_3X2_F* worldTransform, D2D1_RECT_F* bounds) override;
  // Widening, hit testing, comparing, simplifying, tessellating, measuring and outlining
  // are not provided by this renderer.
  HRESULT GetWidenedBounds(FLOAT, ID2D1StrokeStyle*, const D2D1_MATRIX_3X2_F*, FLOAT, D2D1_RECT_F*) override {
    return E_NOTIMPL;
  }
  HRESULT StrokeContainsPoint(D2D1_POINT_2F, FLOAT, ID2D1StrokeStyle*, const D2D1_MATRIX_3X2_F*, FLOAT,
                              BOOL*) override {
    return E_NOTIMPL;
  }
  HRESULT FillContainsPoint(D2D1_POINT_2F, const D2D1_MATRIX_3X2_F*, FLOAT, BOOL*) override {
    return E_NOTIMPL;
  }
  HRESULT CompareWithGeometry(ID2D1Geometry*, const D2D1_MATRIX_3X2_F*, FLOAT,
                              D2D1_GEOMETRY_RELATION*) override {
    return E_NOTIMPL;
  }
  HRESULT Simplify(D2D1_GEOMETRY_SIMPLIFICATION_OPTION, const D2D1_MATRIX_3X2_F*, FLOAT,
                   ID2D1SimplifiedGeometrySink*) override {
    return E_NOTIMPL;
  }
  HRESULT Tessellate(const D2D1_MATRIX_3X2_F*, FLOAT, ID2D1TessellationSink*) override { return E_NOTIMPL; }
  HRESULT CombineWithGeometry(ID2D1Geometry* inputGeometry, D2D1_COMBINE_MODE combineMode,
                              const D2D1_MATRIX_3X2_F* inputGeometryTransform, FLOAT flatteningTolerance,
                              ID2D1SimplifiedGeometrySink* geometrySink) override;
  HRESULT Outline(const D2D1_MATRIX_3X2_F*, FLOAT, ID2D1SimplifiedGeometrySink*) override {
    return E_NOTIMPL;
  }
  HRESULT ComputeArea(const D2D1_MATRIX_3X2_F*, FLOAT, FLOAT*) override { return E_NOTIMPL; }
  HRESULT ComputeLength(const D2D1_MATRIX_3X2_F*, FLOAT, FLOAT*) override { return E_NOTIMPL; }
  HRESULT ComputePointAtLength(FLOAT, const D2D1_MATRIX_3X2_F*, FLOAT, D2D1_POINT_2F*,
                               D2D1_POINT_2F*) override {
    return E_NOTIMPL;
  }
  HRESULT Widen(FLOAT, ID2D1StrokeStyle*, const D2D1_MATRIX_3X2_F*, FLOAT,
                ID2D1SimplifiedGeometrySink*) override {
    return E_NOTIMPL;
  }

 protected:
  ~Geometry() = default;
  // Answers the geometry's base interfaces and the private one.
  void* query_geometry(REFIID riid) {
    if (riid == ID2D1Geometry::iid || riid == ID2D1Resource::iid) return static_cast<Interface*>(this);
    return nullptr;
  }
};

tessalind::d2d::Transform to_engine(const D2D1_MATRIX_3X2_F& m);

// GetBounds of a set of paths: the empty set gives the inverted infinite rectangle.
HRESULT bounds_of_paths(const std::vector<const tessalind::d2d::Path*>& paths,
                        const D2D1_MATRIX_3X2_F* transform, D2D1_RECT_F* bounds);
HRESULT combine_geometries(IGeometrySource& self, ID2D1Geometry* input, D2D1_COMBINE_MODE mode,
                           const D2D1_MATRIX_3X2_F* input_transform, FLOAT tolerance,
                           ID2D1SimplifiedGeometrySink* sink);

template <typename Derived, typename Interface>
HRESULT Geometry<Derived, Interface>::GetBounds(const D2D1_MATRIX_3X2_F* worldTransform,
                                                D2D1_RECT_F* bounds) {
  if (!bounds) return E_POINTER;
  std::vector<const tessalind::d2d::Path*> paths;
  if (!this->append_paths(paths)) return D2DERR_WRONG_STATE;
  return bounds_of_paths(paths, worldTransform, bounds);
}

template <typename Derived, typename Interface>
HRESULT Geometry<Derived, Interface>::CombineWithGeometry(ID2D1Geometry* inputGeometry,
                                                          D2D1_COMBINE_MODE combineMode,
                                                          const D2D1_MATRIX_3X2_F* inputGeometryTransform,
                                                          FLOAT flatteningTolerance,
                                                          ID2D1SimplifiedGeometrySink* geometrySink) {
  return combine_geometries(*this, inputGeometry, combineMode, inputGeometryTransform, flatteningTolerance,
                            geometrySink);
}

}  // namespace tessalind::platform::d2d
