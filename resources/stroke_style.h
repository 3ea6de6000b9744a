// StrokeStyle: the renderer's stroke style made by Graphics2D.CreateStrokeStyle.
#pragma once

#include "runtime/object_base.h"
#include "tessalind/component/resources.h"
#include "tessalind/platform/d2d1.h"

namespace tessalind::resources {

using ABI::Quorvantel::Tessalind::WinRT::__IStrokeStylePublicNonVirtuals;

// Keeps a renderer stroke style alive for as long as the wrapper lives. style() lends the pointer
// without adding a reference, so code that keeps it beyond the wrapper's life must take its own.
class StrokeStyle final
    : public runtime::RuntimeClass<StrokeStyle, u"StrokeStyle", __IStrokeStylePublicNonVirtuals> {
 public:
  explicit StrokeStyle(ID2D1StrokeStyle1* style) : style_(style) {}

  ID2D1StrokeStyle1* style() const { return style_.get(); }

 private:
  const ComPtr<ID2D1StrokeStyle1> style_;
};

}  // namespace tessalind::resources
