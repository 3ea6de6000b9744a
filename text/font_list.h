// FontList: an opaque handle to the fonts a family matched.
#pragma once

#include "runtime/activation_factory.h"
#include "tessalind/component/text.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::text {

using ABI::Quorvantel::Tessalind::WinRT::__IFontListPublicNonVirtuals;

class FontList final : public runtime::RuntimeClass<FontList, u"FontList", __IFontListPublicNonVirtuals> {
 public:
  explicit FontList(ComPtr<IDWriteFontList> native) : native_(std::move(native)) {}

 private:
  ComPtr<IDWriteFontList> native_;
};

}  // namespace tessalind::text
