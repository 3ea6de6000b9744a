// The font classes and text measuring through the projection: the installed fonts down
// to one font's names, a face from a font file, and a layout's metrics.
#include <vector>

#include "tests/projection/projection_test.h"

namespace tessalind::testing {
namespace {

// Fonts are reached in two ways here, by walking from the system collection to a family and one of
// its fonts, and by opening a font file directly. Both rely on DejaVu Sans being installed, the
// second at the fixed path below. Expectations stay loose where numbers depend on the font's
// version.
constexpr std::int32_t truetype_face = 1, normal_weight = 400, normal_stretch = 5, normal_style = 0;
constexpr char dejavu_sans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST_F(ProjectionTest, TheInstalledFontsDownToAFamilysNames) {
  const FontCollection fonts = Graphics().GetSystemFontCollection(false);
  EXPECT_GT(fonts.GetFontFamilyCount(), 0u);
  const auto [index, exists] = fonts.FindFamilyName("DejaVu Sans");
  ASSERT_TRUE(exists);
  const auto [missing_index, missing] = fonts.FindFamilyName(u"No Such Family");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing_index, UINT32_MAX);

  const FontFamily family = fonts.GetFontFamily(index);
  EXPECT_GT(family.GetFontCount(), 0u);
  const LocalizedStrings names = family.GetFamilyNames();
  const auto [english, found] = names.FindLocaleName("en-us");
  ASSERT_TRUE(found);
  EXPECT_EQ(names.GetString(english), u"DejaVu Sans");
  // The length is counted in characters without a terminator: "en-us" has 5.
  EXPECT_EQ(names.GetLocaleName(english, 5), u"en-us");

  const Font font = family.GetFirstMatchingFont(normal_weight, normal_stretch, normal_style);
  EXPECT_EQ(font.GetWeight(), normal_weight);
  EXPECT_EQ(font.GetStyle(), normal_style);
  EXPECT_GT(font.GetMetrics().DesignUnitsPerEm, 0);
}

TEST_F(ProjectionTest, AFaceFromAFontFileGivesGlyphsAndTheirMetrics) {
  const FontFace face = Graphics().CreateFontFace(truetype_face, dejavu_sans, 0, 0);
  EXPECT_GT(face.GetGlyphCount(), 0);
  EXPECT_FALSE(face.IsSymbolFont());
  // 0x10FFFF is the last Unicode code point and a noncharacter, so fonts are not expected to map
  // it. Its result is glyph 0, the missing glyph.
  const std::vector<std::int32_t> code_points = {'A', 'B', 0x10FFFF};
  const std::vector<std::int16_t> glyphs = face.GetGlyphIndices(code_points);
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_NE(glyphs[0], 0);
  EXPECT_NE(glyphs[0], glyphs[1]);
  EXPECT_EQ(glyphs[2], 0) << "no glyph for a code point the font lacks";
  // One entry comes back for each index, the missing glyph included, so the sizes must agree.
  const std::vector<GlyphMetrics> metrics = face.GetDesignGlyphMetrics(glyphs, false);
  ASSERT_EQ(metrics.size(), 3u);
  EXPECT_GT(metrics[0].AdvanceWidth, 0u);

  const GlyphRun run;
  run.FontFace(face);
  run.GlyphIndices(glyphs);
  EXPECT_TRUE(run.FontFace() == face) << "the run keeps the face itself";
}

TEST_F(ProjectionTest, ALayoutMeasuresItsText) {
  const TextFormat format("DejaVu Sans", 16);
  // The layout box is 0 by 0, yet the width measured is that of the text itself.
  const TextMetrics one_line = TextLayout("Hello", format, 0, 0).GetMetrics();
  EXPECT_GT(one_line.Width, 0.0f);
  EXPECT_EQ(one_line.LineCount, 1u);
  EXPECT_EQ(TextLayout("Hello\nworld", format, 0, 0).GetMetrics().LineCount, 2u);
}

}  // namespace
}  // namespace tessalind::testing
