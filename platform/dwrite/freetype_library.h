// The process's one FreeType library. Opening and closing faces share the library's
// state, so they take its lock; a face once open is used under its own lock.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <span>

namespace tessalind::platform::dwrite {

// Opens face `index` of a font held in memory; the bytes must outlive the face.
// Null when FreeType cannot read it.
FT_Face open_face(std::span<const std::uint8_t> bytes, std::uint32_t index);
void close_face(FT_Face face);

}  // namespace tessalind::platform::dwrite
