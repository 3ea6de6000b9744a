/*
 * Answers lookups over a fixed list of locale and text pairs, where an index found by locale is
 * then used to ask for a length and copy the string out.
 */
#include "platform/dwrite/localized_strings.h"

#include "platform/dwrite/utf16.h"

namespace tessalind::platform::dwrite {

UINT32 LocalizedStrings::GetCount() { return static_cast<UINT32>(names_.size()); }

// An unknown locale is still a success: `exists` is 0 and the index UINT32_MAX. Both sides are
// case-folded, and the first match wins.
HRESULT LocalizedStrings::FindLocaleName(const WCHAR* localeName, UINT32* index, BOOL* exists) {
  if (!index || !exists) return E_INVALIDARG;
  *index = UINT32_MAX;
  *exists = 0;
  const std::u16string wanted = fold_case(view_of(localeName));
  for (UINT32 i = 0; i < names_.size(); ++i)
    if (fold_case(names_[i].locale) == wanted) {
      *index = i;
      *exists = 1;
      break;
    }
  return S_OK;
}

// The length is in UTF-16 units without a terminator, so the caller's buffer needs room for one
// more.
HRESULT LocalizedStrings::GetLocaleNameLength(UINT32 index, UINT32* length) {
  if (!length) return E_INVALIDARG;
  *length = 0;
  if (index >= names_.size()) return E_INVALIDARG;
  *length = static_cast<UINT32>(names_[index].locale.size());
  return S_OK;
}

HRESULT LocalizedStrings::GetLocaleName(UINT32 index, WCHAR* localeName, UINT32 size) {
  if (index >= names_.size()) {
    // A bad index still leaves the caller an empty, terminated string.
    if (localeName && size > 0) localeName[0] = 0;
    return E_INVALIDARG;
  }
  return copy_text_out(names_[index].locale, localeName, size);
}

HRESULT LocalizedStrings::GetStringLength(UINT32 index, UINT32* length) {
  if (!length) return E_INVALIDARG;
  *length = 0;
  if (index >= names_.size()) return E_INVALIDARG;
  *length = static_cast<UINT32>(names_[index].text.size());
  return S_OK;
}

HRESULT LocalizedStrings::GetString(UINT32 index, WCHAR* stringBuffer, UINT32 size) {
  // Handles a bad index like GetLocaleName does.
  if (index >= names_.size()) {
    if (stringBuffer && size > 0) stringBuffer[0] = 0;
    return E_INVALIDARG;
  }
  return copy_text_out(names_[index].text, stringBuffer, size);
}

HRESULT make_localized_strings(LocalizedNames names, IDWriteLocalizedStrings** strings) {
  if (!strings) return E_INVALIDARG;
  *strings = make_object<LocalizedStrings>(std::move(names));
  return *strings ? S_OK : E_OUTOFMEMORY;
}

}  // namespace tessalind::platform::dwrite
