// The installed fonts as fontconfig lists them, grouped into families: every weight,
// stretch and style of a typographic family under its family name. A snapshot is
// immutable; re-reading the installed fonts makes a new one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dwrite/font_matching.h"

namespace tessalind::platform::dwrite {

struct FontEntry {
  std::string path;
  std::uint32_t index = 0;
  std::uint32_t family = 0;
  FontAttributes attributes;
  std::u16string style_name;  // fontconfig's, for a font whose name table names no face
};

struct FamilyEntry {
  std::u16string name;
  std::vector<std::uint32_t> fonts;
};

class SystemFonts {
 public:
  // The process's snapshot, made on first use. With check_for_updates, fontconfig looks
  // at its configuration and font folders again, and a change gives a new snapshot.
  static std::shared_ptr<const SystemFonts> current(bool check_for_updates);
  // A fresh read of what fontconfig lists now.
  static std::shared_ptr<const SystemFonts> scan();

  const std::vector<FontEntry>& fonts() const { return fonts_; }
  const std::vector<FamilyEntry>& families() const { return families_; }
  // The family of that name, compared without case.
  std::optional<std::uint32_t> find_family(std::u16string_view name) const;
  std::optional<std::uint32_t> find_font(const std::string& path, std::uint32_t index) const;
  std::vector<FontAttributes> attributes_of_family(std::uint32_t family) const;

 private:
  std::vector<FontEntry> fonts_;
  std::vector<FamilyEntry> families_;
  std::unordered_map<std::u16string, std::uint32_t> family_by_folded_name_;
};

}  // namespace tessalind::platform::dwrite
