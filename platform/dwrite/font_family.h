// One family of the system collection: its fonts in collection order, its names from
// the name table, and matching by stretch, then style, then weight.
#pragma once

#include <memory>

#include "platform/com/com_object.h"
#include "platform/dwrite/system_fonts.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::platform::dwrite {

// Views one family as an index into a shared, read-only font table, so the object copies no font
// data of its own. Counting, lookup by index and matching all start from entry(), which picks the
// family out of that table.
class FontFamily final : public ComObject<FontFamily, IDWriteFontFamily> {
 public:
  FontFamily(ComPtr<IDWriteFontCollection> collection, std::shared_ptr<const SystemFonts> fonts,
             std::uint32_t family);

  HRESULT GetFontCollection(IDWriteFontCollection** fontCollection) override;
  UINT32 GetFontCount() override;
  HRESULT GetFont(UINT32 index, IDWriteFont** font) override;
  HRESULT GetFamilyNames(IDWriteLocalizedStrings** names) override;
  HRESULT GetFirstMatchingFont(DWRITE_FONT_WEIGHT weight, DWRITE_FONT_STRETCH stretch,
                               DWRITE_FONT_STYLE style, IDWriteFont** matchingFont) override;
  HRESULT GetMatchingFonts(DWRITE_FONT_WEIGHT weight, DWRITE_FONT_STRETCH stretch, DWRITE_FONT_STYLE style,
                           IDWriteFontList** matchingFonts) override;

  // The family interface extends the list interface, so a query for the list is answered by this
  // same object.
  void* query_extra(REFIID riid) {
    return riid == IDWriteFontList::iid ? static_cast<IDWriteFontList*>(this) : nullptr;
  }

 private:
  // The index is not checked here, so family_ must be valid for fonts_ from construction on.
  const FamilyEntry& entry() const { return fonts_->families()[family_]; }

  ComPtr<IDWriteFontCollection> collection_;
  std::shared_ptr<const SystemFonts> fonts_;
  std::uint32_t family_;
};

}  // namespace tessalind::platform::dwrite
