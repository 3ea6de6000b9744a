// The system font collection: the families of one snapshot of the installed fonts.
#pragma once

#include <memory>

#include "platform/com/com_object.h"
#include "platform/dwrite/system_fonts.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::platform::dwrite {

class FontCollection final : public ComObject<FontCollection, IDWriteFontCollection> {
 public:
  explicit FontCollection(std::shared_ptr<const SystemFonts> fonts) : fonts_(std::move(fonts)) {}

  UINT32 GetFontFamilyCount() override;
  HRESULT GetFontFamily(UINT32 index, IDWriteFontFamily** fontFamily) override;
  HRESULT FindFamilyName(const WCHAR* familyName, UINT32* index, BOOL* exists) override;
  // DWRITE_E_NOFONT for a face whose file and index are not in the collection.
  HRESULT GetFontFromFontFace(IDWriteFontFace* fontFace, IDWriteFont** font) override;

  const std::shared_ptr<const SystemFonts>& fonts() const { return fonts_; }

 private:
  std::shared_ptr<const SystemFonts> fonts_;
};

// The process's system collection, one object while the installed fonts stay as they
// were; with check_for_updates a change is looked for and gives a new collection.
HRESULT system_font_collection(bool check_for_updates, IDWriteFontCollection** collection);

}  // namespace tessalind::platform::dwrite
