/*
 * Keeps a solid colour and its opacity as given for clients, with a float form of the colour for
 * drawing.
 */
#include "resources/graphic_brush.h"

namespace tessalind::resources {

// Opacity is not multiplied into the alpha: A = 255 with opacity 0.5 still gives a d2d_color_
// alpha of 1.0.
GraphicBrush::GraphicBrush(Color color, float opacity)
    : color_(color), opacity_(opacity), d2d_color_(runtime::to_d2d(color)) {}

HRESULT GraphicBrush::get_Color(Color* value) {
  return runtime::invoke(this, value, [&] { return color_; });
}

HRESULT GraphicBrush::get_Opacity(float* value) {
  return runtime::invoke(this, value, [&] { return opacity_; });
}

HRESULT GraphicBrushFactory::CreateInstance1(Color color, __IGraphicBrushPublicNonVirtuals** result) {
  return runtime::invoke_static(this, result, [&]() -> __IGraphicBrushPublicNonVirtuals* {
    // detach passes the new brush's reference to the caller, who must release it.
    return runtime::make<GraphicBrush>(color, 1.0f).detach();
  });
}

HRESULT GraphicBrushFactory::CreateInstance2(Color color, float opacity,
                                             __IGraphicBrushPublicNonVirtuals** result) {
  return runtime::invoke_static(this, result, [&]() -> __IGraphicBrushPublicNonVirtuals* {
    return runtime::make<GraphicBrush>(color, opacity).detach();
  });
}

}  // namespace tessalind::resources
