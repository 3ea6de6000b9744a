/*
 * Records one character spacing setting beside a wrapped layout and creates such wrappers from an
 * existing TextLayout.
 */
#include "text/text_layout1.h"

namespace tessalind::text {

HRESULT TextLayout1::SetCharacterSpacing(float leadingSpacing, float trailingSpacing,
                                         float minimumAdvanceWidth, std::uint32_t startPosition,
                                         std::uint32_t length) {
  return runtime::invoke(this, [&] {
    // Each call replaces the whole setting: start 0, length 5 followed by start 5, length 3 leaves
    // only characters 5 to 7 spaced.
    spacing_ = {leadingSpacing, trailingSpacing, minimumAdvanceWidth, startPosition, length};
  });
}

HRESULT TextLayout1Factory::CreateInstance1(__ITextLayoutPublicNonVirtuals* textLayout,
                                            __ITextLayout1PublicNonVirtuals** result) {
  return runtime::invoke_static(this, result, [&]() -> __ITextLayout1PublicNonVirtuals* {
    return runtime::make<TextLayout1>(textLayout).detach();
  });
}

}  // namespace tessalind::text
