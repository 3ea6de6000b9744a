// The ID2D1Geometry members, written once for every geometry of this platform over the
// paths it gives through IGeometrySource.
#pragma once

#include <vector>

#include "platform/d2d/geometry_measure.h"
#include "platform/d2d/geometry_source.h"

namespace tessalind::platform::d2d {

// The members of ID2D1Geometry over the paths Derived::append_paths gives.
template <typename Derived, typename Interface>
class Geometry : public Resource<Derived, Interface, IGeometrySource> {
 public:
  using Resource<Derived, Interface, IGeometrySource>::Resource;

  // The base depends on the template parameters, so this-> is needed for the compiler to look for
  // factory() there.
  ID2D1Factory* source_factory() override { return this->factory(); }

  // Defined below the class, since its body calls bounds_of_paths, which has to be declared first.
  HRESULT GetBounds(const D2D1_MATRIX_3X2_F* worldTransform, D2D1_RECT_F* bounds) override;
  // Widening, stroke hit testing and tessellating are not provided by this renderer.
  HRESULT GetWidenedBounds(FLOAT, ID2D1StrokeStyle*, const D2D1_MATRIX_3X2_F*, FLOAT, D2D1_RECT_F*) override {
    return E_NOTIMPL;
  }
  HRESULT StrokeContainsPoint(D2D1_POINT_2F, FLOAT, ID2D1StrokeStyle*, const D2D1_MATRIX_3X2_F*, FLOAT,
                              BOOL*) override {
    return E_NOTIMPL;
  }
  HRESULT Tessellate(const D2D1_MATRIX_3X2_F*, FLOAT, ID2D1TessellationSink*) override { return E_NOTIMPL; }
  HRESULT Widen(FLOAT, ID2D1StrokeStyle*, const D2D1_MATRIX_3X2_F*, FLOAT,
                ID2D1SimplifiedGeometrySink*) override {
    return E_NOTIMPL;
  }

  HRESULT FillContainsPoint(D2D1_POINT_2F point, const D2D1_MATRIX_3X2_F* worldTransform,
                            FLOAT flatteningTolerance, BOOL* contains) override {
    // The output pointer goes on unchecked, so a null test has to happen in fill_contains_point;
    // GetBounds, by contrast, tests its own pointer.
    return fill_contains_point(*this, point, worldTransform, flatteningTolerance, contains);
  }
  HRESULT Simplify(D2D1_GEOMETRY_SIMPLIFICATION_OPTION simplificationOption,
                   const D2D1_MATRIX_3X2_F* worldTransform, FLOAT flatteningTolerance,
                   ID2D1SimplifiedGeometrySink* geometrySink) override {
    // The option decides whether the sink may receive cubics as well as lines, or lines alone.
    return simplify(*this, simplificationOption, worldTransform, flatteningTolerance, geometrySink);
  }
  HRESULT CombineWithGeometry(ID2D1Geometry* inputGeometry, D2D1_COMBINE_MODE combineMode,
                              const D2D1_MATRIX_3X2_F* inputGeometryTransform, FLOAT flatteningTolerance,
                              ID2D1SimplifiedGeometrySink* geometrySink) override {
    // The order of the operands matters: with the exclude mode the input geometry is taken away
    // from this one. The transform applies to the input geometry, not to this one.
    return combine_geometries(*this, inputGeometry, combineMode, inputGeometryTransform, flatteningTolerance,
                              geometrySink);
  }
  HRESULT CompareWithGeometry(ID2D1Geometry* inputGeometry, const D2D1_MATRIX_3X2_F* inputGeometryTransform,
                              FLOAT flatteningTolerance, D2D1_GEOMETRY_RELATION* relation) override {
    // Order matters here too. The relation describes this geometry as seen against the input, so
    // swapping the two would exchange "contains" and "is contained".
    return compare_geometries(*this, inputGeometry, inputGeometryTransform, flatteningTolerance, relation);
  }
  HRESULT Outline(const D2D1_MATRIX_3X2_F* worldTransform, FLOAT flatteningTolerance,
                  ID2D1SimplifiedGeometrySink* geometrySink) override {
    return outline(*this, worldTransform, flatteningTolerance, geometrySink);
  }
  HRESULT ComputeArea(const D2D1_MATRIX_3X2_F* worldTransform, FLOAT flatteningTolerance,
                      FLOAT* area) override {
    // By the interface's rule the transform comes before the measuring: scaling both axes by 2
    // gives four times the area.
    return compute_area(*this, worldTransform, flatteningTolerance, area);
  }
  HRESULT ComputeLength(const D2D1_MATRIX_3X2_F* worldTransform, FLOAT flatteningTolerance,
                        FLOAT* length) override {
    // The length is likewise that of the transformed geometry, so scaling both axes by 2 doubles
    // it.
    return compute_length(*this, worldTransform, flatteningTolerance, length);
  }
  HRESULT ComputePointAtLength(FLOAT length, const D2D1_MATRIX_3X2_F* worldTransform,
                               FLOAT flatteningTolerance, D2D1_POINT_2F* point,
                               D2D1_POINT_2F* unitTangentVector) override {
    // The distance runs along the transformed geometry, and the point and tangent are in that same
    // space.
    return compute_point_at_length(*this, length, worldTransform, flatteningTolerance, point,
                                   unitTangentVector);
  }

 protected:
  // Protected, so outside code cannot delete a geometry through a pointer to this base.
  ~Geometry() = default;
  // Answers the geometry's base interfaces and the private one.
  void* query_geometry(REFIID riid) {
    // The object also has IGeometrySource as a base, so the cast names Interface to choose the
    // right one before the pointer turns into void*. Interface extends both ids asked for here, so
    // one pointer answers both.
    if (riid == ID2D1Geometry::iid || riid == ID2D1Resource::iid) return static_cast<Interface*>(this);
    return nullptr;
  }
};

// GetBounds of a set of paths: the empty set gives the inverted infinite rectangle.
HRESULT bounds_of_paths(const std::vector<const tessalind::d2d::Path*>& paths,
                        const D2D1_MATRIX_3X2_F* transform, D2D1_RECT_F* bounds);

template <typename Derived, typename Interface>
HRESULT Geometry<Derived, Interface>::GetBounds(const D2D1_MATRIX_3X2_F* worldTransform,
                                                D2D1_RECT_F* bounds) {
  // Tested before the paths are gathered, because bounds_of_paths writes through the pointer
  // without a test.
  if (!bounds) return E_POINTER;
  std::vector<const tessalind::d2d::Path*> paths;
  // A geometry that cannot give its paths fails here, with bounds left untouched. The vector holds
  // plain pointers and does not own the paths.
  if (!this->append_paths(paths)) return D2DERR_WRONG_STATE;
  return bounds_of_paths(paths, worldTransform, bounds);
}

}  // namespace tessalind::platform::d2d
