// Writes the text fuzzer's seed corpus: installed fonts cut down with HarfBuzz's subsetter
// to a few glyphs (a few KB each), a collection header, and heads of real fonts.
// Usage: make_corpus OUTPUT_DIR FONT_FILE...
#include <hb-subset.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

void write(const std::string& path, const char* data, std::size_t size) {
  std::ofstream(path, std::ios::binary).write(data, static_cast<std::streamsize>(size));
}

void subset(const std::string& font, const std::string& out, const std::u32string& keep) {
  hb_blob_t* blob = hb_blob_create_from_file(font.c_str());
  hb_face_t* face = hb_face_create(blob, 0);
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  for (const char32_t c : keep) hb_set_add(hb_subset_input_unicode_set(input), c);
  hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING);
  hb_face_t* small = hb_subset_or_fail(face, input);
  if (small) {
    hb_blob_t* result = hb_face_reference_blob(small);
    unsigned length = 0;
    const char* data = hb_blob_get_data(result, &length);
    write(out, data, length);
    hb_blob_destroy(result);
    hb_face_destroy(small);
  }
  hb_subset_input_destroy(input);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string dir = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string font = argv[i];
    const std::string name =
        font.substr(font.find_last_of('/') + 1, font.find_last_of('.') - font.find_last_of('/') - 1);
    subset(font, dir + "/" + name + "_latin.ttf", U"AVfi Wax");
    subset(font, dir + "/" + name + "_scripts.ttf", U"a \u0644\u0627\u05D0\u05D1");
    std::ifstream in(font, std::ios::binary);
    std::vector<char> head(512);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    write(dir + "/" + name + "_head.bin", head.data(), static_cast<std::size_t>(in.gcount()));
  }
  // A collection header naming two faces at offsets past the end.
  const char collection[] = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 20, 0, 0, 0x7F, 0x7F};
  write(dir + "/collection_header.bin", collection, sizeof collection);
  return 0;
}
