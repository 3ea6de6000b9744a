#include "drawing/graphics2d.h"

namespace tessalind::drawing {

HRESULT Graphics2DFactory::CreateInstance1(std::int32_t, std::int32_t,
                                           __IGraphics2DPublicNonVirtuals** result) {
  return runtime::invoke_static(result, []() -> __IGraphics2DPublicNonVirtuals* {
    runtime::service_pending(u"Graphics2D.CreateInstance1", u"device stack and 2D renderer");
  });
}

}  // namespace tessalind::drawing
