// GeometryGroup: a fixed group of the renderer's geometries under one fill mode, made by
// Graphics2D. Drawing, grouping and masking read the group; none of them consumes it.
#pragma once

#include "runtime/object_base.h"
#include "tessalind/component/resources.h"
#include "tessalind/platform/d2d1.h"

namespace tessalind::resources {

using ABI::Quorvantel::Tessalind::WinRT::__IGeometryGroupPublicNonVirtuals;

class GeometryGroup final
    : public runtime::RuntimeClass<GeometryGroup, u"GeometryGroup", __IGeometryGroupPublicNonVirtuals> {
 public:
  explicit GeometryGroup(ID2D1GeometryGroup* group) : group_(group) {}

  ID2D1GeometryGroup* group() const { return group_.get(); }

 private:
  const ComPtr<ID2D1GeometryGroup> group_;
};

}  // namespace tessalind::resources
