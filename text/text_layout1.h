// TextLayout1: a TextLayout with character spacing over a range of its text, which the
// drawing of a TextLayout1 applies. Setting the spacing only stores it.
#pragma once

#include "runtime/activation_factory.h"
#include "tessalind/component/text.h"

namespace tessalind::text {

using ABI::Quorvantel::Tessalind::WinRT::__ITextLayout1Factory;
using ABI::Quorvantel::Tessalind::WinRT::__ITextLayout1PublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::__ITextLayoutPublicNonVirtuals;

struct CharacterSpacing {
  float leading = 0.0f;
  float trailing = 0.0f;
  float minimum_advance_width = 0.0f;
  std::uint32_t start_position = 0;
  std::uint32_t length = 0;
};

class TextLayout1 final
    : public runtime::RuntimeClass<TextLayout1, u"TextLayout1", __ITextLayout1PublicNonVirtuals> {
 public:
  explicit TextLayout1(__ITextLayoutPublicNonVirtuals* layout) : layout_(layout) {}

  HRESULT SetCharacterSpacing(float leadingSpacing, float trailingSpacing, float minimumAdvanceWidth,
                              std::uint32_t startPosition, std::uint32_t length) override;

  __ITextLayoutPublicNonVirtuals* layout() const { return layout_.get(); }
  // No extra spacing over an empty range until the first SetCharacterSpacing.
  const CharacterSpacing& spacing() const { return spacing_; }

 private:
  ComPtr<__ITextLayoutPublicNonVirtuals> layout_;
  CharacterSpacing spacing_;
};

class TextLayout1Factory final
    : public runtime::ActivationFactory<TextLayout1Factory, u"TextLayout1", __ITextLayout1Factory> {
 public:
  HRESULT CreateInstance1(__ITextLayoutPublicNonVirtuals* textLayout,
                          __ITextLayout1PublicNonVirtuals** result) override;
};

}  // namespace tessalind::text
