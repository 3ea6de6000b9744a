/*
 * Answers for one family by turning positions within that family into indices into the shared font
 * table, then building Font and FontList objects from those indices. A matching request passes
 * valid_request, is ranked by order_by_match and gets its simulations from simulations_for. The
 * collection and the font table are handed on to the objects made here.
 */
#include "platform/dwrite/font_family.h"

#include "platform/dwrite/face_data.h"
#include "platform/dwrite/font_list.h"
#include "platform/dwrite/font_names.h"
#include "platform/dwrite/localized_strings.h"

namespace tessalind::platform::dwrite {

namespace {

// Stretch 0, the undefined value, is refused along with the rest of the out-of-range input, so
// ranking only sees weights 1 to 999, stretches 1 to 9 and the three styles.
bool valid_request(DWRITE_FONT_WEIGHT weight, DWRITE_FONT_STRETCH stretch, DWRITE_FONT_STYLE style) {
  return weight >= 1 && weight <= 999 && stretch >= 1 && stretch <= 9 && style >= 0 && style <= 2;
}

}  // namespace

FontFamily::FontFamily(ComPtr<IDWriteFontCollection> collection, std::shared_ptr<const SystemFonts> fonts,
                       std::uint32_t family)
    : collection_(std::move(collection)), fonts_(std::move(fonts)), family_(family) {}

HRESULT FontFamily::GetFontCollection(IDWriteFontCollection** fontCollection) {
  if (!fontCollection) return E_INVALIDARG;
  *fontCollection = ComPtr(collection_).detach();
  return S_OK;
}

UINT32 FontFamily::GetFontCount() { return static_cast<UINT32>(entry().fonts.size()); }

HRESULT FontFamily::GetFont(UINT32 index, IDWriteFont** font) {
  if (!font) return E_INVALIDARG;
  *font = nullptr;
  if (index >= entry().fonts.size()) return E_INVALIDARG;
  return make_font(collection_, fonts_, {entry().fonts[index], DWRITE_FONT_SIMULATIONS_NONE}, font);
}

HRESULT FontFamily::GetFamilyNames(IDWriteLocalizedStrings** names) {
  if (!names) return E_INVALIDARG;
  *names = nullptr;
  LocalizedNames found;
  // The first font whose file loads decides the names, even if it yields none; later fonts are
  // tried only when loading fails. With nothing found, the table's own family name is given as
  // en-us.
  for (const std::uint32_t font : entry().fonts) {
    std::shared_ptr<FaceData> face;
    const FontEntry& e = fonts_->fonts()[font];
    if (FAILED(FaceData::load_file(e.path, e.index, &face))) continue;
    found = read_names(*face, {name_id::typographic_family, name_id::family});
    break;
  }
  if (found.empty()) found.push_back({u"en-us", entry().name});
  return make_localized_strings(std::move(found), names);
}

HRESULT FontFamily::GetFirstMatchingFont(DWRITE_FONT_WEIGHT weight, DWRITE_FONT_STRETCH stretch,
                                         DWRITE_FONT_STYLE style, IDWriteFont** matchingFont) {
  if (!matchingFont) return E_INVALIDARG;
  *matchingFont = nullptr;
  if (!valid_request(weight, stretch, style)) return E_INVALIDARG;
  const FontAttributes request{weight, stretch, style};
  // The order holds positions within the family, so the front one must go through entry().fonts
  // before it can index fonts(). For a request of 700 with weights 400 and 500 on offer, the
  // distances are 1300 and 1200: 500 wins, and gets no bold simulation because it is not lighter
  // than medium. With 400 alone, bold is simulated.
  const auto order = order_by_match(fonts_->attributes_of_family(family_), request);
  if (order.empty()) return DWRITE_E_NOFONT;
  const std::uint32_t font = entry().fonts[order.front()];
  return make_font(collection_, fonts_, {font, simulations_for(fonts_->fonts()[font].attributes, request)},
                   matchingFont);
}

HRESULT FontFamily::GetMatchingFonts(DWRITE_FONT_WEIGHT weight, DWRITE_FONT_STRETCH stretch,
                                     DWRITE_FONT_STYLE style, IDWriteFontList** matchingFonts) {
  if (!matchingFonts) return E_INVALIDARG;
  *matchingFonts = nullptr;
  if (!valid_request(weight, stretch, style)) return E_INVALIDARG;
  const FontAttributes request{weight, stretch, style};
  std::vector<MatchedFont> matched;
  // Every font of the family is listed, however far from the request, and each gets simulations
  // worked out for itself.
  for (const std::uint32_t position : order_by_match(fonts_->attributes_of_family(family_), request)) {
    const std::uint32_t font = entry().fonts[position];
    matched.push_back({font, simulations_for(fonts_->fonts()[font].attributes, request)});
  }
  *matchingFonts = make_object<FontList>(collection_, fonts_, std::move(matched));
  return *matchingFonts ? S_OK : E_OUTOFMEMORY;
}

}  // namespace tessalind::platform::dwrite
