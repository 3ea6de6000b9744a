/*
 * Holds a ranked set of matches and makes a Font object anew each time one is asked for by index.
 * GetFont goes through make_font, which families also use.
 */
#include "platform/dwrite/font_list.h"

#include "platform/dwrite/font.h"

namespace tessalind::platform::dwrite {

FontList::FontList(ComPtr<IDWriteFontCollection> collection, std::shared_ptr<const SystemFonts> fonts,
                   std::vector<MatchedFont> matched)
    : collection_(std::move(collection)), fonts_(std::move(fonts)), matched_(std::move(matched)) {}

// The temporary copy takes a reference of its own, and detach passes that one to the caller while
// the list keeps its own.
HRESULT FontList::GetFontCollection(IDWriteFontCollection** fontCollection) {
  if (!fontCollection) return E_INVALIDARG;
  *fontCollection = ComPtr(collection_).detach();
  return S_OK;
}

UINT32 FontList::GetFontCount() { return static_cast<UINT32>(matched_.size()); }

HRESULT FontList::GetFont(UINT32 index, IDWriteFont** font) {
  if (!font) return E_INVALIDARG;
  *font = nullptr;
  // The output is already null here, so a caller with a bad index is not left holding a stale
  // pointer.
  if (index >= matched_.size()) return E_INVALIDARG;
  return make_font(collection_, fonts_, matched_[index], font);
}

HRESULT make_font(const ComPtr<IDWriteFontCollection>& collection,
                  const std::shared_ptr<const SystemFonts>& fonts, MatchedFont matched, IDWriteFont** font) {
  *font = make_object<Font>(collection, fonts, matched.font, matched.simulations);
  return *font ? S_OK : E_OUTOFMEMORY;
}

}  // namespace tessalind::platform::dwrite
