// Fonts a family matched, closest first, each with the simulations its match gave it.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/dwrite/system_fonts.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::platform::dwrite {

struct MatchedFont {
  std::uint32_t font;
  DWRITE_FONT_SIMULATIONS simulations;
};

class FontList final : public ComObject<FontList, IDWriteFontList> {
 public:
  FontList(ComPtr<IDWriteFontCollection> collection, std::shared_ptr<const SystemFonts> fonts,
           std::vector<MatchedFont> matched);

  HRESULT GetFontCollection(IDWriteFontCollection** fontCollection) override;
  UINT32 GetFontCount() override;
  HRESULT GetFont(UINT32 index, IDWriteFont** font) override;

 private:
  ComPtr<IDWriteFontCollection> collection_;
  std::shared_ptr<const SystemFonts> fonts_;
  std::vector<MatchedFont> matched_;
};

// A new Font object for one font of the collection.
HRESULT make_font(const ComPtr<IDWriteFontCollection>& collection,
                  const std::shared_ptr<const SystemFonts>& fonts, MatchedFont matched, IDWriteFont** font);

}  // namespace tessalind::platform::dwrite
