// FontFamily: the fonts of one family, over the text service's family. It keeps the
// names its last GetFamilyNames returned.
#pragma once

#include "runtime/activation_factory.h"
#include "tessalind/component/text.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::text {

using ABI::Quorvantel::Tessalind::WinRT::__IFontFamilyPublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::__IFontListPublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::__IFontPublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::__ILocalizedStringsPublicNonVirtuals;

// Holds the native family for its whole life; apart from the stored names, no method changes the
// object.
class FontFamily final
    : public runtime::RuntimeClass<FontFamily, u"FontFamily", __IFontFamilyPublicNonVirtuals> {
 public:
  // The family must not be null, because every method calls through it without a test.
  explicit FontFamily(ComPtr<IDWriteFontFamily> native) : native_(std::move(native)) {}

  HRESULT GetFontCount(std::uint32_t* result) override;
  HRESULT GetFamilyNames(__ILocalizedStringsPublicNonVirtuals** result) override;
  HRESULT GetFont(std::uint32_t index, __IFontPublicNonVirtuals** result) override;
  // The three numbers are cast straight to the DirectWrite enums with no range check here, for
  // example 400 for normal weight.
  HRESULT GetFirstMatchingFont(std::int32_t weight, std::int32_t stretch, std::int32_t style,
                               __IFontPublicNonVirtuals** result) override;
  HRESULT GetMatchingFonts(std::int32_t weight, std::int32_t stretch, std::int32_t style,
                           __IFontListPublicNonVirtuals** result) override;

 private:
  ComPtr<IDWriteFontFamily> native_;
  // Null until GetFamilyNames first succeeds, then replaced by each later success. The reference
  // keeps the newest wrapper alive even after the caller releases it.
  ComPtr<__ILocalizedStringsPublicNonVirtuals> last_names_;
};

}  // namespace tessalind::text
