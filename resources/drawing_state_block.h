// DrawingStateBlock: a drawing state (transform, antialiasing, tags) saved by
// Graphics2D.SaveDrawingState; restoring it leaves it unchanged.
#pragma once

#include "runtime/object_base.h"
#include "tessalind/component/resources.h"
#include "tessalind/platform/d2d1.h"

namespace tessalind::resources {

using ABI::Quorvantel::Tessalind::WinRT::__IDrawingStateBlockPublicNonVirtuals;

class DrawingStateBlock final : public runtime::RuntimeClass<DrawingStateBlock, u"DrawingStateBlock",
                                                             __IDrawingStateBlockPublicNonVirtuals> {
 public:
  explicit DrawingStateBlock(ID2D1DrawingStateBlock* block) : block_(block) {}

  ID2D1DrawingStateBlock* block() const { return block_.get(); }

 private:
  const ComPtr<ID2D1DrawingStateBlock> block_;
};

}  // namespace tessalind::resources
