// Names from a face's name table with their locales: the Windows-platform records
// (UTF-16), or the Macintosh English records when a font has no Windows ones.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/dwrite/face_data.h"

namespace tessalind::platform::dwrite {

struct LocalizedName {
  std::u16string locale;  // lower case, "en-us"
  std::u16string text;
};
using LocalizedNames = std::vector<LocalizedName>;

namespace name_id {
constexpr std::uint16_t family = 1;
constexpr std::uint16_t subfamily = 2;
constexpr std::uint16_t typographic_family = 16;
constexpr std::uint16_t typographic_subfamily = 17;
}  // namespace name_id

// The records of the first of `preferred` that the table holds, one per locale, in table order.
LocalizedNames read_names(const FaceData& face, std::initializer_list<std::uint16_t> preferred);

// The locale name of a Windows language id, or "" for one this service does not name.
std::u16string_view locale_of_language_id(std::uint16_t language_id);

}  // namespace tessalind::platform::dwrite
