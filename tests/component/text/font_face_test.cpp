// Font faces from font files: counts, metrics and glyph indices checked against the
// font's own tables read with FreeType; malformed, truncated and missing files.
#include <unistd.h>

#include <cmath>

#include "tests/component/text/fonts.h"

namespace tessalind::testing {
namespace {

using WinRT::__IFontFacePublicNonVirtuals;
using WinRT::FontMetrics;
using WinRT::GlyphMetrics;

// Opens font faces through the component's Graphics object and compares what they report with
// values FreeType reads from the same file. The parameterized test runs once per font family and
// passes the glyph indices it gets from one call to the next call, which returns their metrics.
// The remaining tests use DejaVu Sans alone, for empty arrays, pixel-grid metrics, simulations,
// lifetime and damaged files. Faces are created inside the tests, so none is shared between them.
class FontFaceTest : public ComponentTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FontFaceTest, MetricsAreTheFontsOwnTables) {
  const std::string path = font_file(GetParam());
  // An empty path means the font is not on this machine; the row is then skipped, not failed.
  if (path.empty()) GTEST_SKIP() << GetParam() << " is not installed";
  const FreeTypeFace reference(path);
  ASSERT_TRUE(reference);
  ComPtr<__IFontFacePublicNonVirtuals> face;
  ASSERT_EQ(create_face(path, &face), S_OK);

  std::uint16_t glyphs = 0;
  ASSERT_EQ(face->GetGlyphCount(&glyphs), S_OK);
  EXPECT_EQ(glyphs, reference.get()->num_glyphs);

  FontMetrics m{};
  ASSERT_EQ(face->GetMetrics(&m), S_OK);
  const TT_OS2& os2 = reference.os2();
  // Bit 7 of fsSelection is USE_TYPO_METRICS in the OS/2 table. It decides whether the typographic
  // or the Windows ascender and descender are expected.
  const bool typographic = os2.fsSelection & (1 << 7);
  EXPECT_EQ(m.DesignUnitsPerEm, reference.get()->units_per_EM);
  EXPECT_EQ(m.Ascent, typographic ? os2.sTypoAscender : os2.usWinAscent);
  // sTypoDescender is signed and normally negative below the baseline, while usWinDescent is a
  // positive distance, so only the first is negated: -492 is expected as 492.
  EXPECT_EQ(m.Descent, typographic ? -os2.sTypoDescender : os2.usWinDescent);
  EXPECT_EQ(m.StrikethroughPosition, os2.yStrikeoutPosition);
  EXPECT_EQ(m.StrikethroughThickness, os2.yStrikeoutSize);
  // sCapHeight came into the OS/2 table with version 2, so an older table has nothing to compare.
  if (os2.version >= 2) {
    EXPECT_EQ(m.CapHeight, os2.sCapHeight);
  }

  // The last entry is a private-use code point standing for a missing character. Its position, 3,
  // matters twice below: in the check for glyph 0, and in the metrics call that takes just the
  // first three indices.
  std::vector<std::int32_t> code_points = {'A', 'g', 0x20AC, 0x10FFFD};
  ResultArray<std::int16_t> indices;
  ASSERT_EQ(face->GetGlyphIndices(static_cast<std::uint32_t>(code_points.size()), code_points.data(),
                                  indices.count(), indices.items()),
            S_OK);
  ASSERT_EQ(indices.size(), code_points.size());
  // Indices travel as signed 16-bit values and are cast back to unsigned before comparing: glyph
  // 40000 would arrive as -25536.
  for (std::size_t i = 0; i < code_points.size(); ++i)
    EXPECT_EQ(static_cast<std::uint16_t>(indices.data()[i]), reference.glyph_of(code_points[i])) << i;
  EXPECT_EQ(indices.data()[3], 0) << "a code point the font lacks is glyph 0";

  ResultArray<GlyphMetrics> metrics;
  ASSERT_EQ(face->GetDesignGlyphMetrics(3, indices.data(), 0, metrics.count(), metrics.items()), S_OK);
  ASSERT_EQ(metrics.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(metrics.data()[i].AdvanceWidth,
              reference.advance_of(static_cast<std::uint16_t>(indices.data()[i])))
        << i;
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontFaceTest,
                         ::testing::Values("DejaVu Sans", "Liberation Sans", "DejaVu Serif"));

TEST_F(ComponentTest, EmptyArraysGiveEmptyResults) {
  ComPtr<__IFontFacePublicNonVirtuals> face;
  ASSERT_EQ(create_face(font_file("DejaVu Sans"), &face), S_OK);
  ResultArray<std::int16_t> indices;
  // With a count of zero the null input pointer is acceptable, and the call succeeds.
  EXPECT_EQ(face->GetGlyphIndices(0, nullptr, indices.count(), indices.items()), S_OK);
  EXPECT_EQ(indices.size(), 0u);
  ResultArray<GlyphMetrics> metrics;
  EXPECT_EQ(face->GetDesignGlyphMetrics(0, nullptr, 0, metrics.count(), metrics.items()), S_OK);
  EXPECT_EQ(metrics.size(), 0u);
  // 32767 is the largest index a signed 16-bit element holds without going negative. The test
  // relies on the font having fewer glyphs than that.
  std::int16_t past_the_end[] = {0x7FFF};
  EXPECT_EQ(face->GetDesignGlyphMetrics(1, past_the_end, 0, metrics.count(), metrics.items()), E_INVALIDARG);
}

TEST_F(ComponentTest, GdiMetricsLieOnThePixelGrid) {
  ComPtr<__IFontFacePublicNonVirtuals> face;
  ASSERT_EQ(create_face(font_file("DejaVu Sans"), &face), S_OK);
  FontMetrics design{}, at16{}, scaled{};
  ASSERT_EQ(face->GetMetrics(&design), S_OK);
  ASSERT_EQ(face->GetGdiCompatibleMetrics(16.0f, 1.0f, nullptr, &at16), S_OK);
  // With a 2048-unit em this is 2048 / 16 = 128, so a metric on the grid is a whole multiple of
  // 128.
  const double unit = design.DesignUnitsPerEm / 16.0;  // design units per pixel
  // The distance to the nearest whole pixel shows whether a value was fitted to the grid. The
  // tolerance covers rounding to whole design units: a 1000-unit em has 62.5 units per pixel,
  // where rounding costs at most 0.5 / 62.5 = 0.008.
  for (const double value : {double(at16.Ascent), double(at16.Descent), double(at16.XHeight)})
    EXPECT_NEAR(value / unit, std::round(value / unit), 0.01) << value;
  EXPECT_GE(at16.Ascent, design.Ascent) << "the ascent rounds up to hold every pixel";
  // Twice the pixels per DIP is the grid of twice the size.
  ASSERT_EQ(face->GetGdiCompatibleMetrics(8.0f, 2.0f, nullptr, &scaled), S_OK);
  // Comparing the whole struct by bytes makes every field count, not just the three examined
  // above.
  EXPECT_EQ(std::memcmp(&scaled, &at16, sizeof scaled), 0);
  FontMetrics refused{};
  EXPECT_EQ(face->GetGdiCompatibleMetrics(0.0f, 1.0f, nullptr, &refused), E_INVALIDARG);
  std::int16_t glyph[] = {36};
  ResultArray<GlyphMetrics> metrics;
  ASSERT_EQ(face->GetGdiCompatibleGlyphMetrics(16.0f, 1.0f, nullptr, 0, 1, glyph, 0, metrics.count(),
                                               metrics.items()),
            S_OK);
  ASSERT_EQ(metrics.size(), 1u);
  EXPECT_NEAR(metrics.data()[0].AdvanceWidth / unit, std::round(metrics.data()[0].AdvanceWidth / unit), 0.01);
}

TEST_F(ComponentTest, FaceReportsItsSimulationsAndIsNoSymbolFont) {
  ComPtr<__IFontFacePublicNonVirtuals> face;
  // The last two arguments are the face index and the simulations. A non-zero value is passed so
  // that a face which ignored it and reported 0 would fail.
  ASSERT_EQ(create_face(font_file("DejaVu Sans"), &face, truetype_face, 0, 3), S_OK);
  std::int32_t simulations = 0;
  // Starts at 1, so the expected 0 must have been written by the call.
  boolean symbol = 1;
  EXPECT_EQ(face->GetSimulations(&simulations), S_OK);
  EXPECT_EQ(simulations, 3);
  EXPECT_EQ(face->IsSymbolFont(&symbol), S_OK);
  EXPECT_EQ(symbol, 0);
}

TEST_F(ComponentTest, FaceOutlivesItsGraphics) {
  auto entry = graphics();
  ComPtr<__IFontFacePublicNonVirtuals> face;
  const HString file(utf16(font_file("DejaVu Sans")));
  ASSERT_EQ(entry->CreateFontFace(truetype_face, file.get(), 0, 0, face.put()), S_OK);
  // Graphics is both closed and released before the face is used, so the face may rely neither on
  // its being open nor on this reference to it.
  ASSERT_EQ(entry.as<ABI::Windows::Foundation::IClosable>()->Close(), S_OK);
  entry.reset();
  std::uint16_t glyphs = 0;
  EXPECT_EQ(face->GetGlyphCount(&glyphs), S_OK);
  EXPECT_GT(glyphs, 0);
}

// Files that hold no usable face fail with the service's error and hand out nothing.
TEST_F(ComponentTest, BadFontFilesFailWithoutAFace) {
  const std::string real = font_file("DejaVu Sans");
  const std::vector<char> bytes = file_bytes(real);
  // The damaged files are cut from these bytes at 64 and 4, so the source must be clearly longer.
  ASSERT_GT(bytes.size(), 4096u);
  const std::string dir = ::testing::TempDir();
  const std::string text_file = dir + "/not_a_font.ttf", head = dir + "/head.ttf", tiny = dir + "/tiny.ttf";
  write_file(text_file, std::vector<char>(512, 'x'));
  write_file(head, std::vector<char>(bytes.begin(), bytes.begin() + 64));
  write_file(tiny, std::vector<char>(bytes.begin(), bytes.begin() + 4));
  // Each row is one create_face call and the error it must return. Three rows use the intact font
  // with an index or type that does not fit it, so there the arguments cause the failure and not
  // the file.
  const struct {
    const char* name;
    std::string path;
    std::int32_t type;
    std::uint32_t index;
    HRESULT expected;
  } cases[] = {
      {"no file", dir + "/missing.ttf", truetype_face, 0, font_file_not_found},
      {"text", text_file, truetype_face, 0, font_file_format_error},
      {"first 64 bytes", head, truetype_face, 0, font_file_format_error},
      {"first 4 bytes", tiny, truetype_face, 0, font_file_format_error},
      {"index past the faces", real, truetype_face, 1, font_file_format_error},
      {"CFF type for TrueType outlines", real, 0, 0, font_file_format_error},
      {"collection type for a single font", real, 2, 0, font_file_format_error},
      {"a folder", dir, truetype_face, 0, font_file_access_error},
  };
  for (const auto& c : cases) {
    ComPtr<__IFontFacePublicNonVirtuals> face;
    EXPECT_EQ(create_face(c.path, &face, c.type, c.index), c.expected) << c.name;
    EXPECT_FALSE(face) << c.name;
  }
  // Only the three files written above need removing; missing.ttf was never written, and the
  // folder row uses the temporary directory itself.
  for (const auto& path : {text_file, head, tiny}) unlink(path.c_str());
}

}  // namespace
}  // namespace tessalind::testing
