/*
 * Reads localized names out of a face's name table. records_of turns the raw table into records
 * that still point into its bytes, read_names picks those with the wanted name id, and decode
 * copies their text into UTF-16. The table's blob must therefore stay alive until the last decode.
 */
#include "platform/dwrite/font_names.h"

#include <algorithm>
#include <span>
#include <utility>

namespace tessalind::platform::dwrite {

namespace {

// Two ids, 0x040A and 0x0C0A, both give es-es, so a font can hold two records for one locale;
// read_names keeps the first.
constexpr std::pair<std::uint16_t, std::u16string_view> language_ids[] = {
    {0x0401, u"ar-sa"}, {0x0402, u"bg-bg"}, {0x0403, u"ca-es"}, {0x0404, u"zh-tw"}, {0x0405, u"cs-cz"},
    {0x0406, u"da-dk"}, {0x0407, u"de-de"}, {0x0408, u"el-gr"}, {0x0409, u"en-us"}, {0x040A, u"es-es"},
    {0x040B, u"fi-fi"}, {0x040C, u"fr-fr"}, {0x040D, u"he-il"}, {0x040E, u"hu-hu"}, {0x0410, u"it-it"},
    {0x0411, u"ja-jp"}, {0x0412, u"ko-kr"}, {0x0413, u"nl-nl"}, {0x0414, u"nb-no"}, {0x0415, u"pl-pl"},
    {0x0416, u"pt-br"}, {0x0418, u"ro-ro"}, {0x0419, u"ru-ru"}, {0x041A, u"hr-hr"}, {0x041B, u"sk-sk"},
    {0x041D, u"sv-se"}, {0x041E, u"th-th"}, {0x041F, u"tr-tr"}, {0x0421, u"id-id"}, {0x0422, u"uk-ua"},
    {0x0424, u"sl-si"}, {0x0425, u"et-ee"}, {0x0426, u"lv-lv"}, {0x0427, u"lt-lt"}, {0x042A, u"vi-vn"},
    {0x042D, u"eu-es"}, {0x0439, u"hi-in"}, {0x0456, u"gl-es"}, {0x0804, u"zh-cn"}, {0x0809, u"en-gb"},
    {0x0816, u"pt-pt"}, {0x0C04, u"zh-hk"}, {0x0C09, u"en-au"}, {0x0C0A, u"es-es"}, {0x1009, u"en-ca"},
};

constexpr std::uint16_t windows_platform = 3, macintosh_platform = 1;

// Font tables are big-endian: bytes 04 09 read as 0x0409. Bounds are not checked, so callers make
// sure that at + 1 lies inside the table.
std::uint16_t read_u16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

struct NameRecord {
  std::uint16_t platform, encoding, language, name;
  std::span<const std::uint8_t> text;
};

// The records whose text lies inside the table; malformed records are skipped.
std::vector<NameRecord> records_of(std::span<const std::uint8_t> table) {
  std::vector<NameRecord> records;
  if (table.size() < 6) return records;
  const std::size_t count = read_u16(table, 2);
  const std::size_t strings = read_u16(table, 4);
  // The header takes 6 bytes and each record 12, so two records need 30. A count larger than the
  // table can hold stops at the last whole record instead of reading past the end.
  for (std::size_t i = 0; i < count && 6 + 12 * (i + 1) <= table.size(); ++i) {
    const std::size_t at = 6 + 12 * i;
    const std::size_t length = read_u16(table, at + 8), offset = read_u16(table, at + 10);
    if (strings + offset + length > table.size()) continue;
    records.push_back({read_u16(table, at), read_u16(table, at + 2), read_u16(table, at + 4),
                       read_u16(table, at + 6), table.subspan(strings + offset, length)});
  }
  return records;
}

std::u16string decode(const NameRecord& record) {
  std::u16string text;
  if (record.platform == windows_platform) {
    // Stopping at i + 1 drops an odd last byte, which cannot form a UTF-16 unit.
    for (std::size_t i = 0; i + 1 < record.text.size(); i += 2)
      text += static_cast<char16_t>(read_u16(record.text, i));
  } else {
    // Macintosh Roman: ASCII is exact; the upper half is kept as its Latin-1 neighbour.
    for (const std::uint8_t byte : record.text) text += static_cast<char16_t>(byte);
  }
  return text;
}

}  // namespace

std::u16string_view locale_of_language_id(std::uint16_t language_id) {
  for (const auto& [id, locale] : language_ids)
    if (id == language_id) return locale;
  return {};
}

LocalizedNames read_names(const FaceData& face, std::initializer_list<std::uint16_t> preferred) {
  hb_blob_t* handle = nullptr;
  const std::vector<NameRecord> records = records_of(face.table(0x6E616D65 /* 'name' */, &handle));
  LocalizedNames names;
  // Ids are tried in the caller's order and the first that yields a name ends the search, so names
  // of different ids are never mixed. With {16, 1}, id 1 is read only if id 16 gave nothing.
  for (const std::uint16_t wanted : preferred) {
    for (const NameRecord& record : records) {
      if (record.name != wanted || record.platform != windows_platform) continue;
      const std::u16string_view locale = locale_of_language_id(record.language);
      if (locale.empty()) continue;
      if (std::ranges::any_of(names, [&](const LocalizedName& n) { return n.locale == locale; })) continue;
      names.push_back({std::u16string(locale), decode(record)});
    }
    // This is reached with no names also when the Windows records exist but their languages are
    // not in the table above. Encoding 0 and language 0 mean Roman and English.
    if (names.empty()) {
      for (const NameRecord& record : records)
        if (record.name == wanted && record.platform == macintosh_platform && record.encoding == 0 &&
            record.language == 0) {
          names.push_back({u"en-us", decode(record)});
          break;
        }
    }
    if (!names.empty()) break;
  }
  hb_blob_destroy(handle);
  return names;
}

}  // namespace tessalind::platform::dwrite
