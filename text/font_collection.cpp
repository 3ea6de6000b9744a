/*
 * Answers family and font lookups by asking the wrapped text service collection and wrapping what
 * comes back in component objects. The work runs inside runtime::invoke, where a failed native
 * call or a bad argument is raised instead of returned. Only the family count is kept between
 * calls; everything else is asked of the service again each time.
 */
#include "text/font_collection.h"

#include <string>

#include "text/font.h"
#include "text/font_face.h"
#include "text/font_family.h"

namespace tessalind::text {

HRESULT FontCollection::GetFontFamilyCount(std::uint32_t* result) {
  return runtime::invoke(this, result, [&] {
    std::uint32_t count = family_count_.load(std::memory_order_relaxed);
    // UINT32_MAX marks a count not yet asked for, so the 0 of an empty collection is cached like
    // any other count.
    if (count == not_counted) {
      count = native_->GetFontFamilyCount();
      family_count_.store(count, std::memory_order_relaxed);
    }
    return count;
  });
}

HRESULT FontCollection::FindFamilyName(HSTRING familyName, std::uint32_t* index, boolean* exists) {
  if (!index || !exists) return runtime::missing_result(this);
  *index = 0;
  *exists = 0;
  // The outputs are already zeroed and are written only after check passes, so a failed lookup
  // leaves both at 0.
  return runtime::invoke(this, [&] {
    std::uint32_t length = 0;
    const char16_t* chars = WindowsGetStringRawBuffer(familyName, &length);
    const std::u16string name(chars ? chars : u"", chars ? length : 0);
    UINT32 found_index = 0;
    BOOL found = 0;
    runtime::check(native_->FindFamilyName(name.c_str(), &found_index, &found));
    *index = found_index;
    *exists = found ? 1 : 0;
  });
}

HRESULT FontCollection::GetFontFamily(std::uint32_t index, __IFontFamilyPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IFontFamilyPublicNonVirtuals* {
    ComPtr<IDWriteFontFamily> family;
    runtime::check(native_->GetFontFamily(index, family.put()));
    return runtime::make<FontFamily>(std::move(family)).detach();
  });
}

HRESULT FontCollection::GetFontFromFontFace(__IFontFacePublicNonVirtuals* fontFace,
                                            __IFontPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&] {
    if (!fontFace) throw Platform::NullReferenceException(u"fontFace must not be null");
    const auto face = runtime::implementation_of<FontFace>(fontFace);
    if (!face) throw Platform::InvalidArgumentException(u"fontFace must be a FontFace of this component");
    ComPtr<IDWriteFont> font;
    // hr is not checked here because wrap_font raises it before it wraps the font.
    const HRESULT hr = native_->GetFontFromFontFace(face->native(), font.put());
    return wrap_font(hr, std::move(font));
  });
}

}  // namespace tessalind::text
