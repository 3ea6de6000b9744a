/*
 * Stores and returns the properties that describe a layer, without checking or converting them.
 * Plain values are copied in and out. Object properties go through two helpers: one replaces the
 * held reference, the other makes a fresh one for the caller.
 */
#include "resources/layer_parameters.h"

namespace tessalind::resources {

namespace {
// A reference property keeps its referent alive; setting the one it holds changes nothing.
template <typename I>
void replace_reference(ComPtr<I>& held, I* value) {
  // Assigning releases the object held before; a null value therefore clears the property. Two
  // wrappers of different identity count as different even if their contents are equal.
  if (held.get() != value) held = ComPtr<I>(value);
}

// The getter's new reference for the caller.
template <typename I>
I* new_reference(const ComPtr<I>& held) {
  // Detaches a copy, not the member itself, so the property keeps its own reference while the
  // caller receives one to release.
  return ComPtr<I>(held).detach();
}
}  // namespace

HRESULT LayerParameters::get_ContentBounds(Rect* value) {
  return runtime::invoke(this, value, [&] { return content_bounds_; });
}
HRESULT LayerParameters::put_ContentBounds(Rect value) {
  return runtime::invoke(this, [&] { content_bounds_ = value; });
}
HRESULT LayerParameters::get_GeometricMask(IInspectable** value) {
  return runtime::invoke(this, value, [&] { return new_reference(geometric_mask_); });
}
// Accepts any IInspectable; its type is not examined here.
HRESULT LayerParameters::put_GeometricMask(IInspectable* value) {
  return runtime::invoke(this, [&] { replace_reference(geometric_mask_, value); });
}
HRESULT LayerParameters::get_MaskAntialiasMode(std::int32_t* value) {
  return runtime::invoke(this, value, [&] { return mask_antialias_mode_; });
}
HRESULT LayerParameters::put_MaskAntialiasMode(std::int32_t value) {
  return runtime::invoke(this, [&] { mask_antialias_mode_ = value; });
}
HRESULT LayerParameters::get_MaskTransform(__IMatrixPublicNonVirtuals** value) {
  return runtime::invoke(this, value, [&] { return new_reference(mask_transform_); });
}
// Keeps the matrix object and not a snapshot of its values.
HRESULT LayerParameters::put_MaskTransform(__IMatrixPublicNonVirtuals* value) {
  return runtime::invoke(this, [&] { replace_reference(mask_transform_, value); });
}
// Reads 0 on a new object until put_Opacity is called, as the field starts there.
HRESULT LayerParameters::get_Opacity(float* value) {
  return runtime::invoke(this, value, [&] { return opacity_; });
}
HRESULT LayerParameters::put_Opacity(float value) {
  return runtime::invoke(this, [&] { opacity_ = value; });
}
HRESULT LayerParameters::get_OpacityBrush(__IGraphicBrushPublicNonVirtuals** value) {
  return runtime::invoke(this, value, [&] { return new_reference(opacity_brush_); });
}
HRESULT LayerParameters::put_OpacityBrush(__IGraphicBrushPublicNonVirtuals* value) {
  return runtime::invoke(this, [&] { replace_reference(opacity_brush_, value); });
}
HRESULT LayerParameters::get_LayerOptions(std::int32_t* value) {
  return runtime::invoke(this, value, [&] { return layer_options_; });
}
HRESULT LayerParameters::put_LayerOptions(std::int32_t value) {
  return runtime::invoke(this, [&] { layer_options_ = value; });
}

}  // namespace tessalind::resources
