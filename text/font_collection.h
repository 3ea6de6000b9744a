// FontCollection: a set of font families over the text service's collection, with the
// family count asked for once (threads that ask a fresh collection at once may each ask,
// and store the same count).
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/activation_factory.h"
#include "tessalind/component/text.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::text {

using ABI::Quorvantel::Tessalind::WinRT::__IFontCollectionPublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::__IFontFacePublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::__IFontFamilyPublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::__IFontPublicNonVirtuals;

class FontCollection final
    : public runtime::RuntimeClass<FontCollection, u"FontCollection", __IFontCollectionPublicNonVirtuals> {
 public:
  explicit FontCollection(ComPtr<IDWriteFontCollection> native) : native_(std::move(native)) {}

  HRESULT GetFontFamilyCount(std::uint32_t* result) override;
  HRESULT FindFamilyName(HSTRING familyName, std::uint32_t* index, boolean* exists) override;
  HRESULT GetFontFamily(std::uint32_t index, __IFontFamilyPublicNonVirtuals** result) override;
  // A null face is E_POINTER; a face of another library E_INVALIDARG.
  HRESULT GetFontFromFontFace(__IFontFacePublicNonVirtuals* fontFace,
                              __IFontPublicNonVirtuals** result) override;

 private:
  static constexpr std::uint32_t not_counted = UINT32_MAX;

  ComPtr<IDWriteFontCollection> native_;
  // Relaxed is enough: every thread that fills it stores the same value, and nothing else is
  // published through it. On x86-64 it costs what the plain field did.
  std::atomic<std::uint32_t> family_count_ = not_counted;
};

}  // namespace tessalind::text
