// The layout engine: one text in one format, laid out in a box. Each character gets a
// face (the format's, or a fallback that has it), bidi levels come from ICU's
// bidirectional algorithm, runs of one face, level and script are shaped with HarfBuzz,
// and lines are broken greedily at ICU's line-break opportunities (a word wider than
// the box breaks between its clusters). Line heights come from the faces on each line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dwrite/font_matching.h"
#include "tessalind/abi/com_ptr.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::platform::dwrite {

struct ParagraphStyle {
  std::u16string family;
  FontAttributes attributes;
  float size = 12.0f;
  std::u16string locale;
  DWRITE_TEXT_ALIGNMENT text_alignment = DWRITE_TEXT_ALIGNMENT_LEADING;
  DWRITE_PARAGRAPH_ALIGNMENT paragraph_alignment = DWRITE_PARAGRAPH_ALIGNMENT_NEAR;
  DWRITE_WORD_WRAPPING wrapping = DWRITE_WORD_WRAPPING_WRAP;
  DWRITE_READING_DIRECTION reading_direction = DWRITE_READING_DIRECTION_LEFT_TO_RIGHT;
  DWRITE_LINE_SPACING_METHOD line_spacing_method = DWRITE_LINE_SPACING_METHOD_DEFAULT;
  float line_spacing = 0.0f;
  float baseline = 0.0f;
};

// Extra space around each character (cluster) of a range, then a floor on its advance.
struct CharacterSpacing {
  DWRITE_TEXT_RANGE range{};
  float leading = 0.0f;
  float trailing = 0.0f;
  float minimum_advance = 0.0f;
};

struct PairKerning {
  DWRITE_TEXT_RANGE range{};
  bool enabled = true;
};

struct LaidOutLine {
  std::uint32_t start = 0;
  DWRITE_LINE_METRICS metrics{};
  float width = 0.0f;  // without trailing whitespace
  float width_with_trailing_space = 0.0f;
  std::uint32_t bidi_depth = 1;
};

// Glyphs of one face and one bidi level on one line, where drawing puts them: `x` is the
// left edge of a left-to-right run and the right edge of a right-to-left one, `baseline`
// the y of its baseline, both from the box's top left. Right to left, glyph 0 is the
// rightmost.
struct PlacedRun {
  ComPtr<IDWriteFontFace> face;
  float x = 0.0f;
  float baseline = 0.0f;
  UINT32 bidi_level = 0;
  std::vector<UINT16> glyphs;
  std::vector<FLOAT> advances;
  std::vector<DWRITE_GLYPH_OFFSET> offsets;
};

struct LaidOutParagraph {
  std::vector<LaidOutLine> lines;
  DWRITE_TEXT_METRICS metrics{};
  bool has_runs = false;        // only a layout made for drawing places its glyph runs
  std::vector<PlacedRun> runs;  // in drawing order: line by line, left to right
};

enum class GlyphRuns { skipped, placed };

// Ranges later in a list win where they overlap earlier ones. Measuring skips placing the
// glyph runs, which only drawing reads. DWRITE_E_NOFONT when no installed face can set the text.
HRESULT lay_out_paragraph(std::u16string_view text, const ParagraphStyle& style, float max_width,
                          float max_height, std::span<const CharacterSpacing> spacing,
                          std::span<const PairKerning> kerning, GlyphRuns glyph_runs,
                          LaidOutParagraph* result);

}  // namespace tessalind::platform::dwrite
