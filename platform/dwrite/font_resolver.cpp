/*
 * Finds a loaded face for a family request, or for a single character that needs a fallback font.
 * A family is looked up in the system font table first and then in fontconfig's ranking; a
 * fallback walks a sans-serif ranking kept per set of attributes. Answers are remembered in maps
 * shared under one lock, and all of them are dropped once the system font table is replaced.
 */
#include "platform/dwrite/font_resolver.h"

#include <fontconfig/fontconfig.h>

#include <vector>

#include "platform/dwrite/system_fonts.h"
#include "platform/dwrite/utf16.h"

namespace tessalind::platform::dwrite {

namespace {

constexpr std::size_t largest_fallback_memory = 1 << 16;

int slant_of(DWRITE_FONT_STYLE style) {
  switch (style) {
    case DWRITE_FONT_STYLE_ITALIC:
      return FC_SLANT_ITALIC;
    case DWRITE_FONT_STYLE_OBLIQUE:
      return FC_SLANT_OBLIQUE;
    default:
      return FC_SLANT_ROMAN;
  }
}

// Entry 0 serves any stretch outside 1 to 9 and gives the normal width, 100. Stretch 3 gives 75.
int width_of(DWRITE_FONT_STRETCH stretch) {
  static constexpr int widths[] = {100, 50, 63, 75, 87, 100, 113, 125, 150, 200};
  return widths[(stretch >= 1 && stretch <= 9) ? stretch : 0];
}

// fontconfig's ranking of every installed font for a family and attributes.
FcFontSet* sorted_fonts(const std::string& family, FontAttributes request) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(request.weight));
  FcPatternAddInteger(pattern, FC_SLANT, slant_of(request.style));
  FcPatternAddInteger(pattern, FC_WIDTH, width_of(request.stretch));
  // fontconfig expects both substitutions before a sort: the first applies the configured aliases
  // and rules, the second fills in defaults. FcFalse then keeps fonts that add no new characters,
  // so the ranking is complete. The caller destroys the set.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  return set;
}

struct FontLocation {
  std::string path;
  int index = 0;
};

bool location_of(FcPattern* font, FontLocation* location) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
  location->index = 0;
  FcPatternGetInteger(font, FC_INDEX, 0, &location->index);
  location->path = reinterpret_cast<const char*>(file);
  // fontconfig puts a variable font's named instance in the bits above the low 16, so such entries
  // are passed over and only plain face indices remain.
  return location->index >= 0 && location->index <= 0xFFFF;
}

}  // namespace

// The ranked fonts of one request, with the charset of each, for per-character fallback.
struct FontResolver::Candidates {
  FcFontSet* set = nullptr;
  ~Candidates() {
    if (set) FcFontSetDestroy(set);
  }
};

// Kept for the process, like the faces it answers with.
FontResolver& FontResolver::instance() {
  static FontResolver* const resolver = new FontResolver();
  return *resolver;
}

// Must run with lock_ held, as it clears the maps. Tables are compared by pointer, so a new table
// object counts as a change even if it lists the same fonts.
void FontResolver::forget_if_fonts_changed() {
  auto fonts = SystemFonts::current(false);
  if (fonts == fonts_answered_for_) return;
  fonts_answered_for_ = std::move(fonts);
  resolved_.clear();
  candidates_.clear();
  fallbacks_.clear();
}

ResolvedFace FontResolver::resolve(std::u16string_view family, FontAttributes request) {
  const RequestKey key{fold_case(family), request.weight, request.stretch, request.style};
  std::lock_guard guard(lock_);
  forget_if_fonts_changed();
  if (auto found = resolved_.find(key); found != resolved_.end()) return found->second;
  ResolvedFace face = resolve_uncached(family, request);
  // A failure is not remembered, so the next request for that family tries again.
  if (face.face) resolved_.emplace(key, face);
  return face;
}

ResolvedFace FontResolver::resolve_uncached(std::u16string_view family, FontAttributes request) {
  const auto fonts = SystemFonts::current(false);
  if (const auto found = fonts->find_family(family)) {
    const auto attributes = fonts->attributes_of_family(*found);
    // If the closest font does not load, the next closest is tried. Only when the whole family
    // fails does the search move on to fontconfig.
    for (const std::uint32_t position : order_by_match(attributes, request)) {
      const FontEntry& entry = fonts->fonts()[fonts->families()[*found].fonts[position]];
      ResolvedFace face;
      if (SUCCEEDED(FaceData::load_file(entry.path, entry.index, &face.face))) {
        face.simulations = simulations_for(entry.attributes, request);
        return face;
      }
    }
  }
  FcFontSet* set = sorted_fonts(to_utf8(family), request);
  ResolvedFace face;
  for (int i = 0; set && i < set->nfont && !face.face; ++i) {
    FontLocation location;
    if (!location_of(set->fonts[i], &location)) continue;
    if (FAILED(FaceData::load_file(location.path, static_cast<std::uint32_t>(location.index), &face.face)))
      continue;
    // Simulations depend on the font's attributes in the system table; a font not listed there
    // keeps the default ones of ResolvedFace.
    if (const auto entry = fonts->find_font(location.path, static_cast<std::uint32_t>(location.index)))
      face.simulations = simulations_for(fonts->fonts()[*entry].attributes, request);
  }
  if (set) FcFontSetDestroy(set);
  return face;
}

std::shared_ptr<FontResolver::Candidates> FontResolver::candidates_for(FontAttributes request) {
  auto& slot = candidates_[{request.weight, request.stretch, request.style}];
  // Sorting all installed fonts is costly, so it is done once per set of attributes. A failed sort
  // leaves a null set in the slot, which is not retried until the maps are cleared.
  if (!slot) {
    slot = std::make_shared<Candidates>();
    slot->set = sorted_fonts("sans-serif", request);
  }
  return slot;
}

std::shared_ptr<FaceData> FontResolver::fallback(char32_t code_point, FontAttributes request) {
  const FallbackKey key{code_point, request.weight, request.stretch, request.style};
  std::lock_guard guard(lock_);
  forget_if_fonts_changed();
  if (auto found = fallbacks_.find(key); found != fallbacks_.end()) return found->second;
  std::shared_ptr<FaceData> face;
  const auto candidates = candidates_for(request);
  for (int i = 0; candidates->set && i < candidates->set->nfont && !face; ++i) {
    FcPattern* font = candidates->set->fonts[i];
    FcCharSet* charset = nullptr;
    // The charset comes with the pattern, so fonts without the character are ruled out before any
    // file is opened. The loaded face is still asked, since glyph 0 means the character is
    // missing.
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch ||
        !FcCharSetHasChar(charset, code_point))
      continue;
    FontLocation location;
    if (!location_of(font, &location)) continue;
    std::shared_ptr<FaceData> loaded;
    if (SUCCEEDED(FaceData::load_file(location.path, static_cast<std::uint32_t>(location.index), &loaded)) &&
        loaded->glyph_index(code_point) != 0)
      face = std::move(loaded);
  }
  // Bounded: text with many distinct characters starts the memory over rather than growing it.
  if (fallbacks_.size() >= largest_fallback_memory) fallbacks_.clear();
  // A null face is stored too, so a character that no font covers does not repeat the whole walk.
  fallbacks_.emplace(key, face);
  return face;
}

}  // namespace tessalind::platform::dwrite
