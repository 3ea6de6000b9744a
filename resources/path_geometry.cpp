#include "resources/path_geometry.h"

namespace tessalind::resources {

namespace {
constexpr std::u16string_view renderer = u"2D renderer";
}

HRESULT PathGeometry::Open(__IGeometrySinkPublicNonVirtuals** result) {
  return runtime::invoke(this, result, []() -> __IGeometrySinkPublicNonVirtuals* {
    runtime::service_pending(u"PathGeometry.Open", renderer);
  });
}

HRESULT PathGeometry::CombineWithGeometry(__IPathGeometryPublicNonVirtuals*, std::int32_t,
                                          __IGeometrySinkPublicNonVirtuals*) {
  return runtime::invoke(this,
                         [] { runtime::service_pending(u"PathGeometry.CombineWithGeometry", renderer); });
}

HRESULT PathGeometry::GetSegmentCount(std::uint32_t* result) {
  return runtime::invoke(this, result, []() -> std::uint32_t {
    runtime::service_pending(u"PathGeometry.GetSegmentCount", renderer);
  });
}

HRESULT PathGeometry::GetFigureCount(std::uint32_t* result) {
  return runtime::invoke(this, result, []() -> std::uint32_t {
    runtime::service_pending(u"PathGeometry.GetFigureCount", renderer);
  });
}

}  // namespace tessalind::resources
