// LayerParameters: the client's description of a layer, one property a field of the
// renderer's layer parameters. Holds values and strong references; converts nothing.
#pragma once

#include "runtime/activation_factory.h"
#include "tessalind/component/resources.h"

namespace tessalind::resources {

using ABI::Quorvantel::Tessalind::WinRT::__IGraphicBrushPublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::__ILayerParametersPublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::__IMatrixPublicNonVirtuals;
using ABI::Windows::Foundation::Rect;

class LayerParameters final
    : public runtime::RuntimeClass<LayerParameters, u"LayerParameters", __ILayerParametersPublicNonVirtuals> {
 public:
  HRESULT get_ContentBounds(Rect* value) override;
  HRESULT put_ContentBounds(Rect value) override;
  HRESULT get_GeometricMask(IInspectable** value) override;
  HRESULT put_GeometricMask(IInspectable* value) override;
  HRESULT get_MaskAntialiasMode(std::int32_t* value) override;
  HRESULT put_MaskAntialiasMode(std::int32_t value) override;
  HRESULT get_MaskTransform(__IMatrixPublicNonVirtuals** value) override;
  HRESULT put_MaskTransform(__IMatrixPublicNonVirtuals* value) override;
  HRESULT get_Opacity(float* value) override;
  HRESULT put_Opacity(float value) override;
  HRESULT get_OpacityBrush(__IGraphicBrushPublicNonVirtuals** value) override;
  HRESULT put_OpacityBrush(__IGraphicBrushPublicNonVirtuals* value) override;
  HRESULT get_LayerOptions(std::int32_t* value) override;
  HRESULT put_LayerOptions(std::int32_t value) override;

 private:
  Rect content_bounds_{};
  // Declared in this order so that the final release drops the opacity brush, then the
  // mask transform, then the mask.
  ComPtr<IInspectable> geometric_mask_;
  std::int32_t mask_antialias_mode_ = 0;
  ComPtr<__IMatrixPublicNonVirtuals> mask_transform_;
  float opacity_ = 0.0f;
  ComPtr<__IGraphicBrushPublicNonVirtuals> opacity_brush_;
  std::int32_t layer_options_ = 0;
};

class LayerParametersFactory final
    : public runtime::ActivationFactory<LayerParametersFactory, u"LayerParameters"> {
 public:
  static IInspectable* activate() { return runtime::activate_default<LayerParameters>(); }
};

}  // namespace tessalind::resources
