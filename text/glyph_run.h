// GlyphRun: a run of positioned glyphs of one face at one size, filled property by
// property. The arrays are owned copies; the glyph count is the length of the indices.
#pragma once

#include <optional>

#include "runtime/activation_factory.h"
#include "runtime/array.h"
#include "tessalind/component/text.h"

namespace tessalind::text {

using ABI::Quorvantel::Tessalind::WinRT::__IFontFacePublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::__IGlyphRunPublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::GlyphOffset;

class GlyphRun final : public runtime::RuntimeClass<GlyphRun, u"GlyphRun", __IGlyphRunPublicNonVirtuals> {
 public:
  HRESULT get_FontFace(__IFontFacePublicNonVirtuals** value) override;
  HRESULT put_FontFace(__IFontFacePublicNonVirtuals* value) override;
  HRESULT get_FontEmSize(float* value) override;
  HRESULT put_FontEmSize(float value) override;
  HRESULT get_GlyphIndices(std::uint32_t* valueLength, std::int16_t** value) override;
  HRESULT put_GlyphIndices(std::uint32_t valueLength, std::int16_t* value) override;
  HRESULT get_GlyphAdvances(std::uint32_t* valueLength, float** value) override;
  HRESULT put_GlyphAdvances(std::uint32_t valueLength, float* value) override;
  HRESULT get_GlyphOffsets(std::uint32_t* valueLength, GlyphOffset** value) override;
  HRESULT put_GlyphOffsets(std::uint32_t valueLength, GlyphOffset* value) override;
  HRESULT get_IsSideways(boolean* value) override;
  HRESULT put_IsSideways(boolean value) override;
  HRESULT get_BidiLevel(std::uint32_t* value) override;
  HRESULT put_BidiLevel(std::uint32_t value) override;

 private:
  // An array property is absent until its first set; a set from a null array stores an empty one.
  template <typename T>
  using ArrayProperty = std::optional<runtime::Array<T>>;

  ComPtr<__IFontFacePublicNonVirtuals> font_face_;
  float font_em_size_ = 0.0f;
  ArrayProperty<std::int16_t> glyph_indices_;
  ArrayProperty<float> glyph_advances_;
  ArrayProperty<GlyphOffset> glyph_offsets_;
  bool is_sideways_ = false;
  std::uint32_t bidi_level_ = 0;
};

class GlyphRunFactory final : public runtime::ActivationFactory<GlyphRunFactory, u"GlyphRun"> {
 public:
  static IInspectable* activate() { return runtime::activate_default<GlyphRun>(); }
};

}  // namespace tessalind::text
