// PathGeometry: a path in the 2D renderer, written through the sink that Open returns.
#pragma once

#include "runtime/activation_factory.h"
#include "tessalind/component/resources.h"

namespace tessalind::resources {

using ABI::Quorvantel::Tessalind::WinRT::__IGeometrySinkPublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::__IPathGeometryPublicNonVirtuals;

class PathGeometry final
    : public runtime::RuntimeClass<PathGeometry, u"PathGeometry", __IPathGeometryPublicNonVirtuals,
                                   runtime::Closable<PathGeometry>> {
 public:
  HRESULT Open(__IGeometrySinkPublicNonVirtuals** result) override;
  HRESULT CombineWithGeometry(__IPathGeometryPublicNonVirtuals* inputGeometry, std::int32_t combineMode,
                              __IGeometrySinkPublicNonVirtuals* geometrySink) override;
  HRESULT GetSegmentCount(std::uint32_t* result) override;
  HRESULT GetFigureCount(std::uint32_t* result) override;

  // Holds no renderer path yet.
  void destroy() {}
};

class PathGeometryFactory final : public runtime::ActivationFactory<PathGeometryFactory, u"PathGeometry"> {
 public:
  static IInspectable* activate() { return runtime::activate_default<PathGeometry>(); }
};

}  // namespace tessalind::resources
