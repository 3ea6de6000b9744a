// A name in several locales, as the name table gave it.
#pragma once

#include "platform/com/com_object.h"
#include "platform/dwrite/font_names.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::platform::dwrite {

class LocalizedStrings final : public ComObject<LocalizedStrings, IDWriteLocalizedStrings> {
 public:
  explicit LocalizedStrings(LocalizedNames names) : names_(std::move(names)) {}

  UINT32 GetCount() override;
  HRESULT FindLocaleName(const WCHAR* localeName, UINT32* index, BOOL* exists) override;
  HRESULT GetLocaleNameLength(UINT32 index, UINT32* length) override;
  HRESULT GetLocaleName(UINT32 index, WCHAR* localeName, UINT32 size) override;
  HRESULT GetStringLength(UINT32 index, UINT32* length) override;
  HRESULT GetString(UINT32 index, WCHAR* stringBuffer, UINT32 size) override;

 private:
  LocalizedNames names_;
};

// A new strings object over `names`.
HRESULT make_localized_strings(LocalizedNames names, IDWriteLocalizedStrings** strings);

}  // namespace tessalind::platform::dwrite
