#include "platform/dwrite/freetype_library.h"

#include <mutex>

namespace tessalind::platform::dwrite {

namespace {

struct Library {
  std::mutex lock;
  FT_Library library = nullptr;
  Library() { FT_Init_FreeType(&library); }
};

// Never destroyed: faces held by process-wide caches close during exit, after any
// ordinary static would be gone.
Library& library() {
  static Library* const instance = new Library();
  return *instance;
}

}  // namespace

FT_Face open_face(std::span<const std::uint8_t> bytes, std::uint32_t index) {
  Library& lib = library();
  if (!lib.library || index > 0xFFFF) return nullptr;
  std::lock_guard guard(lib.lock);
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(lib.library, bytes.data(), static_cast<FT_Long>(bytes.size()),
                         static_cast<FT_Long>(index), &face) != 0)
    return nullptr;
  return face;
}

void close_face(FT_Face face) {
  if (!face) return;
  std::lock_guard guard(library().lock);
  FT_Done_Face(face);
}

}  // namespace tessalind::platform::dwrite
