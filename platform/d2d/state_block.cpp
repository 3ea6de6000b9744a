/*
 * Keeps one copy of the drawing state in the newer, larger description and serves both generations
 * of the COM getters and setters from it. The text rendering parameters are held apart from it as
 * a counted IUnknown, so setting a description leaves them alone.
 */
#include "platform/d2d/state_block.h"

#include "platform/d3d/own_object.h"

namespace tessalind::platform::d2d {

ComPtr<DrawingStateBlock> DrawingStateBlock::from(IUnknown* object) {
  return find_own<DrawingStateBlock, ID2D1DrawingStateBlock1>(object);
}

DrawingStateBlock::DrawingStateBlock(ComPtr<ID2D1Factory> factory,
                                     const D2D1_DRAWING_STATE_DESCRIPTION1& state,
                                     IDWriteRenderingParams* text_params)
    : Resource(std::move(factory)), state_(state), text_params_(as_unknown(text_params)) {}

void* DrawingStateBlock::query_extra(REFIID riid) {
  // The older interfaces are bases of ID2D1DrawingStateBlock1 in a single line, so one pointer
  // serves them.
  if (riid == ID2D1DrawingStateBlock::iid || riid == ID2D1Resource::iid)
    return static_cast<ID2D1DrawingStateBlock1*>(this);
  return riid == own_iid ? identity() : nullptr;
}

void DrawingStateBlock::GetDescription(D2D1_DRAWING_STATE_DESCRIPTION* d) {
  if (d) *d = {state_.antialiasMode, state_.textAntialiasMode, state_.tag1, state_.tag2, state_.transform};
}
// Writes field by field because the older description lacks the primitive blend and unit mode,
// which must keep their current values.
void DrawingStateBlock::SetDescription(const D2D1_DRAWING_STATE_DESCRIPTION* d) {
  if (!d) return;
  state_.antialiasMode = d->antialiasMode;
  state_.textAntialiasMode = d->textAntialiasMode;
  state_.tag1 = d->tag1;
  state_.tag2 = d->tag2;
  state_.transform = d->transform;
}
void DrawingStateBlock::GetDescription(D2D1_DRAWING_STATE_DESCRIPTION1* d) {
  if (d) *d = state_;
}
void DrawingStateBlock::SetDescription(const D2D1_DRAWING_STATE_DESCRIPTION1* d) {
  if (d) state_ = *d;
}
void DrawingStateBlock::SetTextRenderingParams(IDWriteRenderingParams* params) {
  text_params_ = ComPtr<IUnknown>(as_unknown(params));
}
void DrawingStateBlock::GetTextRenderingParams(IDWriteRenderingParams** params) {
  if (!params) return;
  // The caller receives its own reference and must release it; with no parameters set it receives
  // null.
  if (text_params_) text_params_->AddRef();
  *params = reinterpret_cast<IDWriteRenderingParams*>(text_params_.get());
}

}  // namespace tessalind::platform::d2d
