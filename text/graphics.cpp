#include "text/graphics.h"

#include "runtime/pending_service.h"

namespace tessalind::text {

namespace {
constexpr std::u16string_view text_service = u"text service";
}

HRESULT Graphics::GetSystemFontCollection(boolean, __IFontCollectionPublicNonVirtuals** result) {
  return runtime::pending(this, result, u"Graphics.GetSystemFontCollection", text_service);
}

HRESULT Graphics::CreateFontFace(std::int32_t, HSTRING, std::uint32_t, std::int32_t,
                                 __IFontFacePublicNonVirtuals** result) {
  return runtime::pending(this, result, u"Graphics.CreateFontFace", text_service);
}

}  // namespace tessalind::text
