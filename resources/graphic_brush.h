// GraphicBrush: a solid colour with an opacity value beside it. The renderer's colour is
// made once, at construction; the opacity is stored and returned, never applied.
#pragma once

#include "runtime/activation_factory.h"
#include "runtime/boundary_values.h"
#include "tessalind/component/resources.h"

namespace tessalind::resources {

using ABI::Quorvantel::Tessalind::WinRT::__IGraphicBrushFactory;
using ABI::Quorvantel::Tessalind::WinRT::__IGraphicBrushPublicNonVirtuals;
using ABI::Windows::UI::Color;

class GraphicBrush final
    : public runtime::RuntimeClass<GraphicBrush, u"GraphicBrush", __IGraphicBrushPublicNonVirtuals,
                                   runtime::Closable<GraphicBrush>> {
 public:
  // The default brush: transparent black, opacity 1.
  GraphicBrush() = default;
  GraphicBrush(Color color, float opacity);

  HRESULT get_Color(Color* value) override;
  HRESULT get_Opacity(float* value) override;

  // Read by drawing also after Close.
  const D2D1_COLOR_F& d2d_color() const { return d2d_color_; }
  float opacity() const { return opacity_; }

  // Holds no platform object: closing only marks the brush closed.
  void destroy() {}

 private:
  Color color_{};
  float opacity_ = 1.0f;
  D2D1_COLOR_F d2d_color_{};
};

class GraphicBrushFactory final
    : public runtime::ActivationFactory<GraphicBrushFactory, u"GraphicBrush", __IGraphicBrushFactory> {
 public:
  HRESULT CreateInstance1(Color color, __IGraphicBrushPublicNonVirtuals** result) override;
  HRESULT CreateInstance2(Color color, float opacity, __IGraphicBrushPublicNonVirtuals** result) override;
  static IInspectable* activate() { return runtime::activate_default<GraphicBrush>(); }
};

}  // namespace tessalind::resources
