/*
 * Keeps a brush's colour, opacity and transform as given, without range checks. paint combines the
 * current colour and opacity on each call, so a change takes effect with the next one.
 */
#include "platform/d2d/brush.h"

#include "platform/d3d/own_object.h"

namespace tessalind::platform::d2d {

ComPtr<SolidColorBrush> SolidColorBrush::from(IUnknown* object) {
  return find_own<SolidColorBrush, ID2D1SolidColorBrush>(object);
}

SolidColorBrush::SolidColorBrush(ComPtr<ID2D1Factory> factory, const D2D1_COLOR_F& color,
                                 const D2D1_BRUSH_PROPERTIES* properties)
    : Resource(std::move(factory)), color_(color) {
  // Without properties the member initialisers stand: opacity 1 and the identity transform.
  if (properties) {
    opacity_ = properties->opacity;
    transform_ = properties->transform;
  }
}

void* SolidColorBrush::query_extra(REFIID riid) {
  if (riid == ID2D1Brush::iid || riid == ID2D1Resource::iid) return static_cast<ID2D1SolidColorBrush*>(this);
  return riid == own_iid ? identity() : nullptr;
}

// A null pointer leaves the stored transform as it was; SetColor treats the colour likewise.
void SolidColorBrush::SetTransform(const D2D1_MATRIX_3X2_F* transform) {
  if (transform) transform_ = *transform;
}
void SolidColorBrush::GetTransform(D2D1_MATRIX_3X2_F* transform) {
  if (transform) *transform = transform_;
}
void SolidColorBrush::SetColor(const D2D1_COLOR_F* color) {
  if (color) color_ = *color;
}

}  // namespace tessalind::platform::d2d
