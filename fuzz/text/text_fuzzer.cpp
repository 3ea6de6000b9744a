// Arbitrary bytes as a font file: the face is opened as the text service opens it, asked
// for its metrics, glyphs, names and tables through its interface, and a short text in
// several scripts is shaped with it the way the layout engine shapes a run.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/dwrite/face_data.h"
#include "platform/dwrite/font_face.h"
#include "platform/dwrite/font_names.h"

namespace {

using namespace tessalind::platform::dwrite;

void shape(const FaceData& face, const char16_t* text, hb_direction_t direction, hb_script_t script) {
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text), -1, 0, -1);
  hb_buffer_set_direction(buffer, direction);
  hb_buffer_set_script(buffer, script);
  hb_shape(face.shaping_font(), buffer, nullptr, 0);
  hb_buffer_destroy(buffer);
}

void exercise(const std::shared_ptr<FaceData>& face) {
  IDWriteFontFace* font_face = nullptr;
  if (FAILED(make_font_face(face, DWRITE_FONT_SIMULATIONS_NONE, &font_face))) return;
  DWRITE_FONT_METRICS metrics{};
  font_face->GetMetrics(&metrics);
  font_face->GetGdiCompatibleMetrics(16.0f, 1.0f, nullptr, &metrics);

  const UINT32 code_points[] = {'A', 'V', 'f', 'i', 0x0644, 0x0627, 0x05D0, 0x1F600};
  UINT16 glyphs[std::size(code_points)] = {};
  font_face->GetGlyphIndices(code_points, std::size(code_points), glyphs);
  DWRITE_GLYPH_METRICS glyph_metrics[std::size(code_points)];
  font_face->GetDesignGlyphMetrics(glyphs, std::size(code_points), glyph_metrics, 0);
  font_face->GetGdiCompatibleGlyphMetrics(12.0f, 1.5f, nullptr, 0, glyphs, std::size(code_points),
                                          glyph_metrics, 1);
  const UINT16 last = static_cast<UINT16>(font_face->GetGlyphCount() ? font_face->GetGlyphCount() - 1 : 0);
  font_face->GetDesignGlyphMetrics(&last, 1, glyph_metrics, 0);

  const void* table = nullptr;
  UINT32 table_size = 0;
  void* context = nullptr;
  BOOL exists = 0;
  if (SUCCEEDED(font_face->TryGetFontTable(0x454D414E /* "name" */, &table, &table_size, &context, &exists)))
    font_face->ReleaseFontTable(context);
  read_names(*face, {name_id::typographic_family, name_id::family});
  read_names(*face, {name_id::typographic_subfamily, name_id::subfamily});

  shape(*face, u"AVfi Wax office", HB_DIRECTION_LTR, HB_SCRIPT_LATIN);
  shape(*face, u"\u0644\u0627 \u0628\u0650\u0633\u0652\u0645", HB_DIRECTION_RTL, HB_SCRIPT_ARABIC);
  shape(*face, u"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD", HB_DIRECTION_RTL, HB_SCRIPT_HEBREW);
  font_face->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = std::make_shared<const FileBytes>(data, data + size);
  for (const std::uint32_t index : {0u, 1u}) {
    std::shared_ptr<FaceData> face;
    if (SUCCEEDED(FaceData::load(bytes, index, "fuzz input", &face))) exercise(face);
  }
  return 0;
}
