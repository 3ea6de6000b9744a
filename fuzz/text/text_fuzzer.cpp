// Arbitrary bytes as a font file: the face is opened as the text service opens it, asked
// for its metrics, glyphs, names and tables through its interface, and a short text in
// several scripts is shaped with it the way the layout engine shapes a run; its glyphs
// are filled as the renderer asks for them.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/d2d/glyph_run_source.h"
#include "platform/dwrite/face_data.h"
#include "platform/dwrite/font_face.h"
#include "platform/dwrite/font_names.h"

namespace {

using namespace tessalind::platform::dwrite;

// Loads the input as face 0 and then face 1, and puts each face that loads through metrics, glyph
// drawing, table and name reads, and shaping. Two views of the same face are used: the
// IDWriteFontFace made from it answers the interface calls, while read_names and shape work on the
// FaceData itself. Shaped glyphs are thrown away, and the glyphs drawn come from a character
// lookup instead.
void shape(const FaceData& face, const char16_t* text, hb_direction_t direction, hb_script_t script) {
  hb_buffer_t* buffer = hb_buffer_create();
  // The first -1 says the text ends at its null; 0 and -1 then select all of it.
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text), -1, 0, -1);
  hb_buffer_set_direction(buffer, direction);
  hb_buffer_set_script(buffer, script);
  hb_shape(face.shaping_font(), buffer, nullptr, 0);
  hb_buffer_destroy(buffer);
}

class IgnoreMasks : public tessalind::platform::d2d::GlyphMaskVisitor {
 public:
  void glyph(const tessalind::platform::d2d::GlyphMask& mask) override {
    // Touches the last byte the mask claims in each row, where a wrong size or stride would show:
    // with stride 8 and width 5, row 2 reads index 20.
    for (int y = 0; y < mask.height; ++y) sum_ += mask.coverage[y * mask.stride + mask.width - 1];
  }
  unsigned sum_ = 0;
};

// The glyphs filled as the renderer asks for them: upright and rotated, smooth and aliased.
void draw(IDWriteFontFace* font_face, const UINT16* glyphs, UINT32 count) {
  auto* source = static_cast<tessalind::platform::d2d::IGlyphCoverageSource*>(nullptr);
  if (FAILED(font_face->QueryInterface(tessalind::platform::d2d::IGlyphCoverageSource::iid,
                                       reinterpret_cast<void**>(&source))))
    return;
  // With null advances the glyphs' own are used, and the odd bidi level 1 makes the run right to
  // left.
  const DWRITE_GLYPH_RUN run{font_face, 24.0f, count, glyphs, nullptr, nullptr, 0, 1};
  IgnoreMasks masks;
  source->visit_glyphs(run, {100.25f, 50.5f}, {1, 0, 0, 1, 0, 0}, {0, 0, 400, 300},
                       D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE, 0, masks);
  source->visit_glyphs(run, {100.0f, 50.0f}, {0.7f, 0.7f, -0.7f, 0.7f, 3, 4}, {0, 0, 400, 300},
                       D2D1_TEXT_ANTIALIAS_MODE_ALIASED, 0, masks);
  source->Release();
}

void exercise(const std::shared_ptr<FaceData>& face) {
  IDWriteFontFace* font_face = nullptr;
  // Bold and oblique are the two low bits, so the remainder covers all four combinations and
  // repeats for the same input: 6 glyphs give 2, oblique alone.
  const auto simulations = static_cast<DWRITE_FONT_SIMULATIONS>(face->glyph_count() % 4);
  if (FAILED(make_font_face(face, simulations, &font_face))) return;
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
  // The highest valid index, 299 for 300 glyphs, reaches the end of the per-glyph tables; a face
  // without glyphs asks for 0 rather than wrapping to 65535.
  const UINT16 last = static_cast<UINT16>(font_face->GetGlyphCount() ? font_face->GetGlyphCount() - 1 : 0);
  font_face->GetDesignGlyphMetrics(&last, 1, glyph_metrics, 0);
  draw(font_face, glyphs, std::size(code_points));
  draw(font_face, &last, 1);

  const void* table = nullptr;
  UINT32 table_size = 0;
  void* context = nullptr;
  BOOL exists = 0;
  if (SUCCEEDED(font_face->TryGetFontTable(0x454D414E /* "name" */, &table, &table_size, &context, &exists)))
    font_face->ReleaseFontTable(context);
  read_names(*face, {name_id::typographic_family, name_id::family});
  read_names(*face, {name_id::typographic_subfamily, name_id::subfamily});

  shape(*face, u"AVfi Wax office", HB_DIRECTION_LTR, HB_SCRIPT_LATIN);
  // Lam followed by alef usually forms a ligature, and the two vowel signs need mark placement.
  shape(*face, u"\u0644\u0627 \u0628\u0650\u0633\u0652\u0645", HB_DIRECTION_RTL, HB_SCRIPT_ARABIC);
  shape(*face, u"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD", HB_DIRECTION_RTL, HB_SCRIPT_HEBREW);
  font_face->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = std::make_shared<const FileBytes>(data, data + size);
  // Index 1 is there for collections; a face that does not load is skipped.
  for (const std::uint32_t index : {0u, 1u}) {
    std::shared_ptr<FaceData> face;
    if (SUCCEEDED(FaceData::load(bytes, index, "fuzz input", &face))) exercise(face);
  }
  return 0;
}
