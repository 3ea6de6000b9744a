// LocalizedStrings: a name in several locales, over the text service's strings.
#pragma once

#include "runtime/activation_factory.h"
#include "tessalind/component/text.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::text {

using ABI::Quorvantel::Tessalind::WinRT::__ILocalizedStringsPublicNonVirtuals;

class LocalizedStrings final : public runtime::RuntimeClass<LocalizedStrings, u"LocalizedStrings",
                                                            __ILocalizedStringsPublicNonVirtuals> {
 public:
  explicit LocalizedStrings(ComPtr<IDWriteLocalizedStrings> native) : native_(std::move(native)) {}

  HRESULT FindLocaleName(HSTRING localeName, std::uint32_t* index, boolean* result) override;
  // A length shorter than the locale name raises the service's E_NOT_SUFFICIENT_BUFFER.
  HRESULT GetLocaleName(std::uint32_t index, std::uint32_t length, HSTRING* result) override;
  HRESULT GetString(std::uint32_t index, HSTRING* result) override;
  HRESULT GetCount(std::uint32_t* result) override;

 private:
  ComPtr<IDWriteLocalizedStrings> native_;
};

}  // namespace tessalind::text
