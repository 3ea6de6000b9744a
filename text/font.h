// Font: one font of a family, over the text service's font.
#pragma once

#include "runtime/activation_factory.h"
#include "tessalind/component/text.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::text {

using ABI::Quorvantel::Tessalind::WinRT::__IFontPublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::__ILocalizedStringsPublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::FontMetrics;

class Font final : public runtime::RuntimeClass<Font, u"Font", __IFontPublicNonVirtuals> {
 public:
  explicit Font(ComPtr<IDWriteFont> native) : native_(std::move(native)) {}

  HRESULT GetFaceNames(__ILocalizedStringsPublicNonVirtuals** result) override;
  HRESULT GetMetrics(FontMetrics* result) override;
  HRESULT GetSimulations(std::int32_t* result) override;
  HRESULT GetStretch(std::int32_t* result) override;
  HRESULT GetWeight(std::int32_t* result) override;
  HRESULT GetStyle(std::int32_t* result) override;

 private:
  ComPtr<IDWriteFont> native_;
};

// The wrapper of a font the service handed out (raises the call's failure first).
__IFontPublicNonVirtuals* wrap_font(HRESULT hr, ComPtr<IDWriteFont> native);

}  // namespace tessalind::text
