// The installed fonts the text tests use, found by family and style through fontconfig
// (never by a path written here), and what FreeType reads from their own tables.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tessalind::testing {

// The file of the installed face of that family and style ("Bold"), or "" when fontconfig
// finds only another family.
inline std::string font_file(const std::string& family, const std::string& style = "") {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!style.empty()) FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string path;
  FcChar8* file = nullptr;
  FcChar8* found_family = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &found_family) == FcResultMatch &&
      family == reinterpret_cast<const char*>(found_family) &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    path = reinterpret_cast<const char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

inline std::u16string utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

inline std::vector<char> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A face opened by FreeType itself, to check the service against the font's own tables.
class FreeTypeFace {
 public:
  explicit FreeTypeFace(const std::string& path) {
    FT_Init_FreeType(&library_);
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) face_ = nullptr;
  }
  ~FreeTypeFace() {
    if (face_) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;

  explicit operator bool() const { return face_ != nullptr; }
  FT_Face get() const { return face_; }
  const TT_OS2& os2() const { return *static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2)); }
  unsigned glyph_of(char32_t code_point) const { return FT_Get_Char_Index(face_, code_point); }
  long advance_of(unsigned glyph) const {
    FT_Fixed advance = 0;
    FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance);
    return advance;
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

}  // namespace tessalind::testing
