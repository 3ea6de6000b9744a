// A stroke style: caps, join, miter limit, dashes and transform type, as the engine strokes them.
#pragma once

#include "platform/d2d/resource.h"
#include "platform/d2d/stroke/stroke_style.h"

namespace tessalind::platform::d2d {

class StrokeStyle final : public Resource<StrokeStyle, ID2D1StrokeStyle1> {
 public:
  static constexpr IID own_iid = {
      0xD5ED1C65, 0xA2AC, 0x4B8C, {0x8A, 0x79, 0x1C, 0xF4, 0x1E, 0x86, 0x46, 0xAB}};
  static ComPtr<StrokeStyle> from(IUnknown* object);

  // E_INVALIDARG for a value outside its enumeration, a NaN or infinite number, a negative
  // dash, dashes with a style other than custom or a custom style without dashes.
  static HRESULT make(ComPtr<ID2D1Factory> factory, const D2D1_STROKE_STYLE_PROPERTIES1& properties,
                      const FLOAT* dashes, UINT32 count, ComPtr<StrokeStyle>* made);

  StrokeStyle(ComPtr<ID2D1Factory> factory, const D2D1_STROKE_STYLE_PROPERTIES1& properties,
              tessalind::d2d::StrokeStyleDesc desc)
      : Resource(std::move(factory)), properties_(properties), desc_(std::move(desc)) {}

  void* query_extra(REFIID riid);

  D2D1_CAP_STYLE GetStartCap() override { return properties_.startCap; }
  D2D1_CAP_STYLE GetEndCap() override { return properties_.endCap; }
  D2D1_CAP_STYLE GetDashCap() override { return properties_.dashCap; }
  FLOAT GetMiterLimit() override { return properties_.miterLimit; }
  D2D1_LINE_JOIN GetLineJoin() override { return properties_.lineJoin; }
  FLOAT GetDashOffset() override { return properties_.dashOffset; }
  D2D1_DASH_STYLE GetDashStyle() override { return properties_.dashStyle; }
  UINT32 GetDashesCount() override { return static_cast<UINT32>(desc_.dashes.size()); }
  void GetDashes(FLOAT* dashes, UINT32 dashesCount) override;
  D2D1_STROKE_TRANSFORM_TYPE GetStrokeTransformType() override { return properties_.transformType; }

  const tessalind::d2d::StrokeStyleDesc& desc() const { return desc_; }

 private:
  D2D1_STROKE_STYLE_PROPERTIES1 properties_;
  tessalind::d2d::StrokeStyleDesc desc_;
};

}  // namespace tessalind::platform::d2d
