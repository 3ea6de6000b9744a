// Graphics2D: the drawing context. Its factory makes one of a given pixel size over the
// device stack and surface.
#pragma once

#include "runtime/activation_factory.h"
#include "tessalind/component/drawing.h"

namespace tessalind::drawing {

using ABI::Quorvantel::Tessalind::WinRT::__IGraphics2DFactory;
using ABI::Quorvantel::Tessalind::WinRT::__IGraphics2DPublicNonVirtuals;

class Graphics2DFactory final
    : public runtime::ActivationFactory<Graphics2DFactory, u"Graphics2D", __IGraphics2DFactory> {
 public:
  HRESULT CreateInstance1(std::int32_t width, std::int32_t height,
                          __IGraphics2DPublicNonVirtuals** result) override;
};

}  // namespace tessalind::drawing
