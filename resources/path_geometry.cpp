#include "resources/path_geometry.h"

#include "runtime/pending_service.h"

namespace tessalind::resources {

namespace {
constexpr std::u16string_view renderer = u"2D renderer";
}

HRESULT PathGeometry::Open(__IGeometrySinkPublicNonVirtuals** result) {
  return runtime::pending(this, result, u"PathGeometry.Open", renderer);
}

HRESULT PathGeometry::CombineWithGeometry(__IPathGeometryPublicNonVirtuals*, std::int32_t,
                                          __IGeometrySinkPublicNonVirtuals*) {
  return runtime::pending(this, u"PathGeometry.CombineWithGeometry", renderer);
}

HRESULT PathGeometry::GetSegmentCount(std::uint32_t* result) {
  return runtime::pending(this, result, u"PathGeometry.GetSegmentCount", renderer);
}

HRESULT PathGeometry::GetFigureCount(std::uint32_t* result) {
  return runtime::pending(this, result, u"PathGeometry.GetFigureCount", renderer);
}

}  // namespace tessalind::resources
