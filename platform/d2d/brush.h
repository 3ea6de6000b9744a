// A solid-colour brush: a colour, an opacity and a transform (which a solid colour ignores).
#pragma once

#include "platform/d2d/resource.h"

namespace tessalind::platform::d2d {

class SolidColorBrush final : public Resource<SolidColorBrush, ID2D1SolidColorBrush> {
 public:
  static constexpr IID own_iid = {
      0xD1F100A0, 0x32F7, 0x4257, {0xB4, 0x64, 0x9C, 0x2B, 0x37, 0x81, 0x1B, 0xE5}};
  static ComPtr<SolidColorBrush> from(IUnknown* object);

  SolidColorBrush(ComPtr<ID2D1Factory> factory, const D2D1_COLOR_F& color,
                  const D2D1_BRUSH_PROPERTIES* properties);

  void* query_extra(REFIID riid);

  void SetOpacity(FLOAT opacity) override { opacity_ = opacity; }
  void SetTransform(const D2D1_MATRIX_3X2_F* transform) override;
  FLOAT GetOpacity() override { return opacity_; }
  void GetTransform(D2D1_MATRIX_3X2_F* transform) override;
  void SetColor(const D2D1_COLOR_F* color) override;
  D2D1_COLOR_F GetColor() override { return color_; }

  // The colour with the brush's opacity, premultiplied.
  std::uint32_t paint() const { return premultiply(color_, opacity_); }

 private:
  D2D1_COLOR_F color_;
  float opacity_ = 1.0f;
  D2D1_MATRIX_3X2_F transform_{1, 0, 0, 1, 0, 0};
};

}  // namespace tessalind::platform::d2d
