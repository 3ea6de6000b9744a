// A drawing state block: the device context's drawing state saved for a later restore.
#pragma once

#include "platform/d2d/resource.h"

namespace tessalind::platform::d2d {

class DrawingStateBlock final : public Resource<DrawingStateBlock, ID2D1DrawingStateBlock1> {
 public:
  static constexpr IID own_iid = {
      0x4765DB3E, 0x65D2, 0x4CC0, {0x93, 0x24, 0xFD, 0x8C, 0x4B, 0x05, 0x79, 0x0C}};
  static ComPtr<DrawingStateBlock> from(IUnknown* object);
  // The state of a new block and of a new device context.
  static constexpr D2D1_DRAWING_STATE_DESCRIPTION1 default_state = {D2D1_ANTIALIAS_MODE_PER_PRIMITIVE,
                                                                    D2D1_TEXT_ANTIALIAS_MODE_DEFAULT,
                                                                    0,
                                                                    0,
                                                                    {1, 0, 0, 1, 0, 0},
                                                                    D2D1_PRIMITIVE_BLEND_SOURCE_OVER,
                                                                    D2D1_UNIT_MODE_DIPS};

  DrawingStateBlock(ComPtr<ID2D1Factory> factory, const D2D1_DRAWING_STATE_DESCRIPTION1& state,
                    IDWriteRenderingParams* text_params);

  void* query_extra(REFIID riid);

  void GetDescription(D2D1_DRAWING_STATE_DESCRIPTION* stateDescription) override;
  void SetDescription(const D2D1_DRAWING_STATE_DESCRIPTION* stateDescription) override;
  void SetTextRenderingParams(IDWriteRenderingParams* textRenderingParams) override;
  void GetTextRenderingParams(IDWriteRenderingParams** textRenderingParams) override;
  void GetDescription(D2D1_DRAWING_STATE_DESCRIPTION1* stateDescription) override;
  void SetDescription(const D2D1_DRAWING_STATE_DESCRIPTION1* stateDescription) override;

  const D2D1_DRAWING_STATE_DESCRIPTION1& state() const { return state_; }
  void set_state(const D2D1_DRAWING_STATE_DESCRIPTION1& state) { state_ = state; }

 private:
  D2D1_DRAWING_STATE_DESCRIPTION1 state_;
  // Rendering parameters belong to the text service; they are kept, counted, and handed back.
  ComPtr<IUnknown> text_params_;
};

// The text service's rendering parameters seen as the COM object they are.
inline IUnknown* as_unknown(IDWriteRenderingParams* params) { return reinterpret_cast<IUnknown*>(params); }

}  // namespace tessalind::platform::d2d
