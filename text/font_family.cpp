/*
 * Reads one DirectWrite font family and wraps what it finds in component objects. Each call asks
 * the native family afresh and builds a new wrapper around the answer. Single fonts go through
 * wrap_font together with the service's HRESULT, while names and font lists are checked here and
 * then wrapped. Only GetFamilyNames changes the object, by storing its latest result.
 */
#include "text/font_family.h"

#include "text/font.h"
#include "text/font_list.h"
#include "text/localized_strings.h"

namespace tessalind::text {

HRESULT FontFamily::GetFontCount(std::uint32_t* result) {
  return runtime::invoke(this, result, [&] { return native_->GetFontCount(); });
}

HRESULT FontFamily::GetFamilyNames(__ILocalizedStringsPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __ILocalizedStringsPublicNonVirtuals* {
    ComPtr<IDWriteLocalizedStrings> names;
    runtime::check(native_->GetFamilyNames(names.put()));
    // attach takes over the reference that detach gives up, so the new wrapper is counted once at
    // this point.
    auto wrapper = ComPtr<__ILocalizedStringsPublicNonVirtuals>::attach(
        runtime::make<LocalizedStrings>(std::move(names)).detach());
    // This adds the family's own reference, and the detach below hands the first one to the
    // caller. It comes after the check, so a failed call leaves the earlier names in place.
    last_names_ = wrapper;
    return wrapper.detach();
  });
}

HRESULT FontFamily::GetFont(std::uint32_t index, __IFontPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&] {
    ComPtr<IDWriteFont> font;
    // The result is not checked here but passed on with the font, so both single-font methods
    // leave failures to wrap_font.
    const HRESULT hr = native_->GetFont(index, font.put());
    return wrap_font(hr, std::move(font));
  });
}

HRESULT FontFamily::GetFirstMatchingFont(std::int32_t weight, std::int32_t stretch, std::int32_t style,
                                         __IFontPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&] {
    ComPtr<IDWriteFont> font;
    const HRESULT hr = native_->GetFirstMatchingFont(static_cast<DWRITE_FONT_WEIGHT>(weight),
                                                     static_cast<DWRITE_FONT_STRETCH>(stretch),
                                                     static_cast<DWRITE_FONT_STYLE>(style), font.put());
    return wrap_font(hr, std::move(font));
  });
}

HRESULT FontFamily::GetMatchingFonts(std::int32_t weight, std::int32_t stretch, std::int32_t style,
                                     __IFontListPublicNonVirtuals** result) {
  // The lambda names the interface as its return type, so the FontList pointer converts to what
  // the out parameter expects.
  return runtime::invoke(this, result, [&]() -> __IFontListPublicNonVirtuals* {
    ComPtr<IDWriteFontList> fonts;
    runtime::check(native_->GetMatchingFonts(static_cast<DWRITE_FONT_WEIGHT>(weight),
                                             static_cast<DWRITE_FONT_STRETCH>(stretch),
                                             static_cast<DWRITE_FONT_STYLE>(style), fonts.put()));
    return runtime::make<FontList>(std::move(fonts)).detach();
  });
}

}  // namespace tessalind::text
