/*
 * Lists the installed fonts through fontconfig and turns them into a snapshot of families and
 * faces that refer to each other by index. A scan first groups faces under case-folded family
 * names, then sorts and numbers them, so the indices are final only once the second pass is done.
 * The current snapshot is shared across the process behind a mutex and replaced, not edited, when
 * the fonts change. Indices from one snapshot mean nothing in another, so callers keep the
 * snapshot together with the numbers they took from it.
 */
#include "platform/dwrite/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/dwrite/utf16.h"

namespace tessalind::platform::dwrite {

namespace {

// fontconfig's width percentages to the nine stretches, each band centred on its value.
DWRITE_FONT_STRETCH stretch_of_width(int width) {
  // Inclusive upper ends of the first eight bands; anything above the last is stretch 9. Width 75
  // passes 56 and 68, stops at 81 and gives 3; width 100 stops at 106 and gives 5, the normal
  // stretch.
  static constexpr int upper_bounds[] = {56, 68, 81, 93, 106, 118, 137, 175};
  int stretch = 1;
  for (const int bound : upper_bounds) {
    if (width <= bound) break;
    ++stretch;
  }
  return static_cast<DWRITE_FONT_STRETCH>(stretch);
}

// Oblique has the larger fontconfig value, so it must be tested first; the other order would
// report oblique faces as italic.
DWRITE_FONT_STYLE style_of_slant(int slant) {
  if (slant >= FC_SLANT_OBLIQUE) return DWRITE_FONT_STYLE_OBLIQUE;
  if (slant >= FC_SLANT_ITALIC) return DWRITE_FONT_STYLE_ITALIC;
  return DWRITE_FONT_STYLE_NORMAL;
}

// Reads the first value only, so a font with several family names is filed under the first. The
// pattern owns the bytes, hence the converted copy.
std::u16string string_of(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) return {};
  return from_utf8(reinterpret_cast<const char*>(value));
}

// Faces this service opens: TrueType and OpenType (with CFF outlines), alone or in collections.
bool is_sfnt(FcPattern* pattern) {
  FcChar8* format = nullptr;
  if (FcPatternGetString(pattern, FC_FONTFORMAT, 0, &format) != FcResultMatch || !format) return false;
  const std::string_view name(reinterpret_cast<const char*>(format));
  return name == "TrueType" || name == "CFF";
}

struct Snapshot {
  std::mutex lock;
  std::shared_ptr<const SystemFonts> fonts;
};

// A function-local static is built on first use, thread-safely, whatever the order of static
// initialisation elsewhere.
Snapshot& snapshot() {
  static Snapshot instance;
  return instance;
}

}  // namespace

std::shared_ptr<const SystemFonts> SystemFonts::scan() {
  auto result = std::make_shared<SystemFonts>();
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_WEIGHT, FC_WIDTH,
                                          FC_SLANT, FC_FONTFORMAT, nullptr);
  // If an allocation or the listing fails, the set stays null, the loop is skipped and the result
  // is an empty snapshot, not an error.
  FcFontSet* set = (pattern && objects) ? FcFontList(nullptr, pattern, objects) : nullptr;
  std::map<std::u16string, std::vector<FontEntry>> by_family;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    FcChar8* file = nullptr;
    // These defaults stand when a getter below finds no such integer, so a face without a weight
    // counts as regular.
    int index = 0, weight = FC_WEIGHT_REGULAR, width = FC_WIDTH_NORMAL, slant = FC_SLANT_ROMAN;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !is_sfnt(font)) continue;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    // Named instances of variable fonts carry the instance in the upper bits; the base face stands for them.
    if (index < 0 || index > 0xFFFF) continue;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_WIDTH, 0, &width);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    std::u16string family = string_of(font, FC_FAMILY);
    if (family.empty()) continue;
    FontEntry entry;
    entry.path = reinterpret_cast<const char*>(file);
    entry.index = static_cast<std::uint32_t>(index);
    // fontconfig has its own weight scale: its bold, 200, becomes 700 here. The conversion answers
    // -1 for a weight it can't map, which the clamp raises to 1.
    entry.attributes = {static_cast<DWRITE_FONT_WEIGHT>(std::clamp(FcWeightToOpenType(weight), 1, 999)),
                        stretch_of_width(width), style_of_slant(slant)};
    entry.style_name = string_of(font, FC_STYLE);
    const std::u16string folded = fold_case(family);
    by_family[folded].push_back(std::move(entry));
    // True only for the first face of a family, whose spelling becomes the family's name. The 0 is
    // a placeholder until the families are sorted.
    if (result->family_by_folded_name_.emplace(folded, 0).second)
      result->families_.push_back({std::move(family), {}});
  }
  if (set) FcFontSetDestroy(set);
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);

  // Families in name order, each font's entries in path order, so every scan of the same fonts agrees.
  std::ranges::sort(result->families_, {}, [](const FamilyEntry& f) { return fold_case(f.name); });
  // Faces are numbered family by family, so each family's indices are consecutive: if family 0 has
  // three faces they get 0 to 2, and family 1 starts at 3.
  for (std::uint32_t f = 0; f < result->families_.size(); ++f) {
    FamilyEntry& family = result->families_[f];
    const std::u16string folded = fold_case(family.name);
    result->family_by_folded_name_[folded] = f;
    auto& entries = by_family[folded];
    std::ranges::sort(entries, {}, [](const FontEntry& e) { return std::make_pair(e.path, e.index); });
    for (FontEntry& entry : entries) {
      entry.family = f;
      family.fonts.push_back(static_cast<std::uint32_t>(result->fonts_.size()));
      result->fonts_.push_back(std::move(entry));
    }
  }
  return result;
}

// The lock is held during a scan, so callers arriving together wait and share one result. Holders
// of an older snapshot keep it alive through their own pointer.
std::shared_ptr<const SystemFonts> SystemFonts::current(bool check_for_updates) {
  Snapshot& s = snapshot();
  std::lock_guard guard(s.lock);
  // Asked to, fontconfig reloads whatever changed, whatever its own rescan interval says.
  if (s.fonts && check_for_updates && !FcConfigUptoDate(nullptr)) {
    FcInitReinitialize();
    s.fonts.reset();
  }
  if (!s.fonts) s.fonts = scan();
  return s.fonts;
}

std::optional<std::uint32_t> SystemFonts::find_family(std::u16string_view name) const {
  const auto found = family_by_folded_name_.find(fold_case(name));
  if (found == family_by_folded_name_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::uint32_t> SystemFonts::find_font(const std::string& path, std::uint32_t index) const {
  for (std::uint32_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i].index == index && fonts_[i].path == path) return i;
  return std::nullopt;
}

// The result follows the order of the family's font list, so position i here is the face at
// fonts[i]. An out-of-range family index throws.
std::vector<FontAttributes> SystemFonts::attributes_of_family(std::uint32_t family) const {
  std::vector<FontAttributes> attributes;
  for (const std::uint32_t font : families_.at(family).fonts) attributes.push_back(fonts_[font].attributes);
  return attributes;
}

}  // namespace tessalind::platform::dwrite
