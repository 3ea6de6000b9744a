// PathGeometry: a path of the 2D renderer, written through the sink that Open returns.
#pragma once

#include "runtime/activation_factory.h"
#include "tessalind/component/resources.h"
#include "tessalind/platform/d2d1.h"

namespace tessalind::resources {

using ABI::Quorvantel::Tessalind::WinRT::__IGeometrySinkPublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::__IPathGeometryPublicNonVirtuals;

class PathGeometry final
    : public runtime::RuntimeClass<PathGeometry, u"PathGeometry", __IPathGeometryPublicNonVirtuals,
                                   runtime::Closable<PathGeometry>> {
 public:
  // Without a factory (the default constructor) the object cannot make a path.
  PathGeometry() = default;
  explicit PathGeometry(ID2D1Factory* factory);

  HRESULT Open(__IGeometrySinkPublicNonVirtuals** result) override;
  HRESULT CombineWithGeometry(__IPathGeometryPublicNonVirtuals* inputGeometry, std::int32_t combineMode,
                              __IGeometrySinkPublicNonVirtuals* geometrySink) override;
  HRESULT GetSegmentCount(std::uint32_t* result) override;
  HRESULT GetFigureCount(std::uint32_t* result) override;

  // The current path, for drawing, filling, grouping and masks; E_ILLEGAL_METHOD_CALL
  // when the object was never opened (or was closed). Drawing never consumes it.
  ID2D1PathGeometry* path() const;

  void destroy();

 private:
  ComPtr<ID2D1Factory> factory_;
  ComPtr<ID2D1PathGeometry> path_;
};

class PathGeometryFactory final : public runtime::ActivationFactory<PathGeometryFactory, u"PathGeometry"> {
 public:
  static IInspectable* activate() { return runtime::activate_default<PathGeometry>(); }
};

}  // namespace tessalind::resources
