/*
 * Checks Direct2D stroke style properties, translates them into the engine's StrokeStyleDesc and
 * keeps both in one COM object. The object is created only after every check has passed, so a
 * failed call leaves the output pointer untouched. Dashes are answered from the stored copy, so
 * the caller's array need not outlive the call.
 */
#include "platform/d2d/stroke_style.h"

#include <cmath>

#include "platform/d3d/own_object.h"

namespace tessalind::platform::d2d {

namespace engine = tessalind::d2d;

ComPtr<StrokeStyle> StrokeStyle::from(IUnknown* object) {
  return find_own<StrokeStyle, ID2D1StrokeStyle1>(object);
}

HRESULT StrokeStyle::make(ComPtr<ID2D1Factory> factory, const D2D1_STROKE_STYLE_PROPERTIES1& p,
                          const FLOAT* dashes, UINT32 count, ComPtr<StrokeStyle>* made) {
  const auto cap_ok = [](D2D1_CAP_STYLE c) { return c <= D2D1_CAP_STYLE_TRIANGLE; };
  if (!cap_ok(p.startCap) || !cap_ok(p.endCap) || !cap_ok(p.dashCap) ||
      p.lineJoin > D2D1_LINE_JOIN_MITER_OR_BEVEL || p.dashStyle > D2D1_DASH_STYLE_CUSTOM ||
      p.transformType > D2D1_STROKE_TRANSFORM_TYPE_HAIRLINE)
    return E_INVALIDARG;
  if (!std::isfinite(p.miterLimit) || !std::isfinite(p.dashOffset)) return E_INVALIDARG;
  const bool custom = p.dashStyle == D2D1_DASH_STYLE_CUSTOM;
  if (count > 0 && !dashes) return E_INVALIDARG;
  if (custom != (count > 0)) return E_INVALIDARG;
  engine::StrokeStyleDesc desc;
  // These casts need the engine's enumerators to keep the same numbers as the D2D1 ones;
  // renumbering either would silently change styles.
  desc.start_cap = static_cast<engine::CapStyle>(p.startCap);
  desc.end_cap = static_cast<engine::CapStyle>(p.endCap);
  desc.dash_cap = static_cast<engine::CapStyle>(p.dashCap);
  desc.line_join = static_cast<engine::LineJoin>(p.lineJoin);
  desc.miter_limit = p.miterLimit;
  desc.dash_style = static_cast<engine::DashStyle>(p.dashStyle);
  desc.dash_offset = p.dashOffset;
  desc.transform_type = static_cast<engine::StrokeTransformType>(p.transformType);
  try {
    // With count 0 the array may be null, which gives a valid empty range.
    desc.dashes.assign(dashes, dashes + count);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // A zero length passes, so {0, 2} is a valid pattern.
  for (float dash : desc.dashes)
    if (!std::isfinite(dash) || dash < 0) return E_INVALIDARG;
  StrokeStyle* style = make_object<StrokeStyle>(std::move(factory), p, std::move(desc));
  if (!style) return E_OUTOFMEMORY;
  *made = ComPtr<StrokeStyle>::attach(style);
  return S_OK;
}

void* StrokeStyle::query_extra(REFIID riid) {
  if (riid == ID2D1StrokeStyle::iid || riid == ID2D1Resource::iid)
    return static_cast<ID2D1StrokeStyle1*>(this);
  return riid == own_iid ? identity() : nullptr;
}

// Fills exactly dashesCount entries: with 2 dashes stored, a count of 4 yields both and then two
// zeros.
void StrokeStyle::GetDashes(FLOAT* dashes, UINT32 dashesCount) {
  if (!dashes) return;
  for (UINT32 i = 0; i < dashesCount; ++i) dashes[i] = i < desc_.dashes.size() ? desc_.dashes[i] : 0.0f;
}

}  // namespace tessalind::platform::d2d
