#include "drawing/graphics2d.h"

#include "runtime/pending_service.h"

namespace tessalind::drawing {

HRESULT Graphics2DFactory::CreateInstance1(std::int32_t, std::int32_t,
                                           __IGraphics2DPublicNonVirtuals** result) {
  return runtime::pending_static(result, u"Graphics2D.CreateInstance1", u"device stack and 2D renderer");
}

}  // namespace tessalind::drawing
