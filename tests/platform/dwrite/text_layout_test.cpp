// Laying text out: greedy wrapping at line-break opportunities, hard breaks, bidi depth,
// shaping (ligatures, kerning), character spacing, per-character fallback, and the
// fields of the text metrics.
#include <cmath>
#include <vector>

#include "platform/d2d/glyph_run_source.h"
#include "tests/platform/dwrite/font_files.h"
#include "tests/platform/dwrite/service.h"

namespace tessalind::testing {
namespace {

// Text layouts are built by shared helpers and judged mostly by comparing them with other layouts,
// such as the same word measured alone, so few expectations depend on absolute glyph sizes.
// Results are read in three ways: the overall metrics, the per-line metrics through lines_of, and
// the glyph runs that runs_of gathers with a visitor. Line lengths count characters of the source
// text, trailing spaces and line ends included, so tests that walk the lines keep a running start
// and add each length to it. Where a test gives no box size, its expectations take 400 by 300.
const std::u16string sans = u"DejaVu Sans";

std::vector<DWRITE_LINE_METRICS> lines_of(IDWriteTextLayout* layout) {
  UINT32 count = 0;
  // With no buffer the call must fail yet still write the count, which sizes the vector for the
  // second call. This relies on a layout having at least one line, even for empty text.
  EXPECT_EQ(layout->GetLineMetrics(nullptr, 0, &count), E_NOT_SUFFICIENT_BUFFER);
  std::vector<DWRITE_LINE_METRICS> lines(count);
  EXPECT_EQ(layout->GetLineMetrics(lines.data(), count, &count), S_OK);
  return lines;
}

// Cycles through 14 words until 60 are written, ending on "fox" (59 % 14 = 3). Single spaces
// between words and none at the end are what let the wrapping test expect exactly one trailing
// space on each line but the last.
std::u16string paragraph() {
  std::u16string text;
  const char16_t* words[] = {u"the",  u"quick", u"brown", u"fox",     u"jumps",   u"over", u"lazy",
                             u"dogs", u"while", u"seven", u"wizards", u"quietly", u"hex",  u"jam"};
  for (int i = 0; i < 60; ++i) {
    if (i) text += u' ';
    text += words[i % std::size(words)];
  }
  return text;
}

TEST(TextLayout, EmptyTextIsOneLineOfTheFontsHeight) {
  const auto format = text_format(sans, 20.0f);
  const auto metrics = metrics_of(text_layout(u"", format.get()).get());
  const auto one_letter = metrics_of(text_layout(u"x", format.get()).get());
  EXPECT_EQ(metrics.lineCount, 1u);
  EXPECT_EQ(metrics.width, 0.0f);
  EXPECT_EQ(metrics.widthIncludingTrailingWhitespace, 0.0f);
  EXPECT_GT(metrics.height, 0.0f);
  // With no glyphs to measure, the line height has to come from the format's font, so it equals
  // that of a line holding a letter.
  EXPECT_EQ(metrics.height, one_letter.height);
  EXPECT_EQ(metrics.layoutWidth, 400.0f);
  EXPECT_EQ(metrics.layoutHeight, 300.0f);
  EXPECT_EQ(metrics.maxBidiReorderingDepth, 1u);
}

// Each line fits the box, and the next line's first word would not have fitted on it.
TEST(TextLayout, ParagraphWrapsGreedilyAtWordBoundaries) {
  const std::u16string text = paragraph();
  const auto format = text_format(sans, 16.0f);
  const auto layout = text_layout(text, format.get(), 400.0f, 300.0f);
  const auto lines = lines_of(layout.get());
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(metrics_of(layout.get()).lineCount, lines.size());
  std::size_t start = 0;
  float widest = 0.0f;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::u16string line = text.substr(start, lines[i].length);
    // The space at a line's end may hang past the box, so only the text before it is held to the
    // 400 limit.
    const std::u16string content = line.substr(0, line.size() - lines[i].trailingWhitespaceLength);
    const float width = width_of(content, sans);
    widest = std::max(widest, width);
    EXPECT_LE(width, 400.0f) << "line " << i;
    if (i + 1 < lines.size()) {
      EXPECT_EQ(lines[i].trailingWhitespaceLength, 1u) << "lines end at a space";
      // At the paragraph's last word find gives npos, and substr then takes all that remains.
      const std::u16string rest = text.substr(start + lines[i].length);
      const std::u16string next_word = rest.substr(0, rest.find(u' '));
      // The line still carries its trailing space here, so line plus next word is exactly what
      // would have stood on it without the break. The last line is left out because no word
      // follows it.
      EXPECT_GT(width_of(line + next_word, sans), 400.0f) << "line " << i << " could have held the next word";
    }
    start += lines[i].length;
  }
  EXPECT_EQ(start, text.size()) << "the lines cover the text";
  // The layout's width is that of its widest line, without trailing whitespace.
  EXPECT_NEAR(metrics_of(layout.get()).width, widest, 0.01f);
  const float line_height = lines[0].height;
  // One font and size throughout gives all lines the same height, so the first stands for the
  // rest.
  EXPECT_NEAR(metrics_of(layout.get()).height, line_height * lines.size(), 0.01f);
}

TEST(TextLayout, WordWiderThanTheBoxBreaksBetweenItsCharacters) {
  const auto format = text_format(sans, 16.0f);
  // A single word of 80 letters offers no break opportunity, which forces the layout to break
  // inside it.
  const std::u16string word(80, u'm');
  const auto layout = text_layout(word, format.get(), 100.0f, 300.0f);
  const auto lines = lines_of(layout.get());
  ASSERT_GT(lines.size(), 1u);
  // An empty line here would mean a break that took no character, and so no progress through the
  // word.
  for (const auto& line : lines) EXPECT_GT(line.length, 0u);
  EXPECT_LE(metrics_of(layout.get()).width, 100.0f);
}

TEST(TextLayout, NoWrapKeepsOneLineAndHardBreaksStillBreak) {
  const auto format = text_format(sans, 16.0f);
  // Wrapping is set on the format before the layouts are made from it.
  ASSERT_EQ(format->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP), S_OK);
  const std::u16string text = paragraph();
  EXPECT_EQ(metrics_of(text_layout(text, format.get()).get()).lineCount, 1u);
  EXPECT_GT(metrics_of(text_layout(text, format.get()).get()).width, 400.0f);
  const auto breaks = text_layout(u"one\ntwo\r\nthree\n", format.get());
  const auto lines = lines_of(breaks.get());
  // The lines are "one", "two", "three" and the empty one. The pair \r\n is one break of length 2;
  // counted as two breaks it would add a fifth line.
  ASSERT_EQ(lines.size(), 4u) << "a final newline starts an empty last line";
  EXPECT_EQ(lines[0].newlineLength, 1u);
  EXPECT_EQ(lines[1].newlineLength, 2u);
  EXPECT_EQ(lines[3].length, 0u);
}

TEST(TextLayout, TrailingSpacesCountOnlyInTheWidthWithWhitespace) {
  const auto format = text_format(sans, 16.0f);
  const auto metrics = metrics_of(text_layout(u"word   ", format.get()).get());
  EXPECT_NEAR(metrics.width, width_of(u"word", sans), 0.01f);
  EXPECT_GT(metrics.widthIncludingTrailingWhitespace, metrics.width);
}

TEST(TextLayout, BidiDepthCountsTheNestedDirections) {
  const struct {
    const char* name;
    std::u16string text;
    // Depth is the highest embedding level plus one: Latin is level 0, Hebrew inside it level 1,
    // and a number inside the Hebrew level 2, hence 1, 2 and 3.
    UINT32 depth;
  } cases[] = {
      {"left to right", u"plain text", 1},
      {"hebrew inside latin", u"abc \u05E9\u05DC\u05D5\u05DD def", 2},
      {"number inside hebrew inside latin", u"abc \u05E9\u05DC\u05D5\u05DD 123 \u05D0\u05D1 def", 3},
  };
  const auto format = text_format(sans, 16.0f);
  for (const auto& c : cases)
    EXPECT_EQ(metrics_of(text_layout(c.text, format.get()).get()).maxBidiReorderingDepth, c.depth) << c.name;
}

TEST(TextLayout, CharacterSpacingWidensEachCharacterOfTheRange) {
  const auto format = text_format(sans, 16.0f);
  const auto plain = metrics_of(text_layout(u"abcdef", format.get(), 1000.0f).get());
  const auto spaced = text_layout(u"abcdef", format.get(), 1000.0f);
  // The range starts at 1 and has length 3, so it covers b, c and d. Each gains 2 before and 3
  // after, 15 in all, and the box of 1000 keeps wrapping out of the result.
  ASSERT_EQ(spaced->SetCharacterSpacing(2.0f, 3.0f, 0.0f, {1, 3}), S_OK);
  EXPECT_NEAR(metrics_of(spaced.get()).width, plain.width + 3 * 5.0f, 0.01f);
  // A later range wins where it overlaps; the minimum advance is a floor per character.
  ASSERT_EQ(spaced->SetCharacterSpacing(0.0f, 0.0f, 100.0f, {0, 6}), S_OK);
  // At size 16 each letter is narrower than 100, so all six are raised to the floor: 6 * 100 =
  // 600.
  EXPECT_NEAR(metrics_of(spaced.get()).width, 600.0f, 0.01f);
  EXPECT_EQ(spaced->SetCharacterSpacing(0.0f, 0.0f, -1.0f, {0, 6}), E_INVALIDARG);
}

TEST(TextLayout, KerningNarrowsPairsUnlessTurnedOff) {
  const auto format = text_format(sans, 32.0f);
  // Measured in separate layouts the letters have no neighbour to kern with, so this sum is the
  // unkerned width.
  const float apart = width_of(u"A", sans, 32.0f) + width_of(u"V", sans, 32.0f);
  const auto kerned = text_layout(u"AV", format.get());
  EXPECT_LT(metrics_of(kerned.get()).width, apart - 0.5f);
  // The metrics have already been read once, so the change must also make the layout measure
  // itself again instead of returning the earlier width.
  ASSERT_EQ(kerned->SetPairKerning(0, {0, 2}), S_OK);
  EXPECT_NEAR(metrics_of(kerned.get()).width, apart, 0.01f);
}

// Lam followed by alef is one ligature in Arabic; shaping joins them instead of setting
// the two letters' isolated forms side by side.
TEST(TextLayout, ShapingFormsLigaturesOfComplexScripts) {
  const float letters = width_of(u"\u0644", sans, 40.0f) + width_of(u"\u0627", sans, 40.0f);
  const float ligature = width_of(u"\u0644\u0627", sans, 40.0f);
  // The ligature may be narrower or wider than the two letters, so only the size of the difference
  // counts.
  EXPECT_GT(std::abs(ligature - letters), 1.0f) << ligature << " vs " << letters;
  EXPECT_GT(ligature, 0.0f);
}

TEST(TextLayout, MissingCharactersFallBackToAFaceThatHasThem) {
  const std::string path = font_file("Liberation Sans");
  if (path.empty()) GTEST_SKIP() << "Liberation Sans is not installed";
  const FreeTypeFace liberation(path);
  ASSERT_TRUE(liberation);
  // Glyph 0 is the font's missing-glyph entry, so this proves the character has to come from
  // another face.
  ASSERT_EQ(liberation.glyph_of(U'\u0628'), 0u) << "the test needs a character Liberation Sans lacks";
  const float with_arabic = width_of(u"ab\u0628", u"Liberation Sans");
  EXPECT_GT(with_arabic, width_of(u"ab", u"Liberation Sans") + 1.0f);
}

TEST(TextLayout, FamilyThatIsNotInstalledFallsBackToAMonospaceMatch) {
  if (!font_file("Courier").empty()) GTEST_SKIP() << "Courier is installed here";
  // The narrowest and widest letters come out equally wide only in a monospace face.
  EXPECT_NEAR(width_of(u"iiii", u"Courier"), width_of(u"WWWW", u"Courier"), 0.01f);
  EXPECT_GT(width_of(u"iiii", u"Courier"), 0.0f);
}

TEST(TextLayout, AlignmentMovesLeftAndTop) {
  const auto format = text_format(sans, 16.0f);
  // Taken before the alignment changes, since the trailing edge is checked against the text's own
  // width: left must be 400 - width.
  const float width = metrics_of(text_layout(u"abc", format.get()).get()).width;
  ASSERT_EQ(format->SetTextAlignment(DWRITE_TEXT_ALIGNMENT_TRAILING), S_OK);
  ASSERT_EQ(format->SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT_FAR), S_OK);
  const auto moved = metrics_of(text_layout(u"abc", format.get()).get());
  EXPECT_NEAR(moved.left, 400.0f - width, 0.01f);
  EXPECT_NEAR(moved.top, 300.0f - moved.height, 0.01f);
  EXPECT_EQ(format->SetTextAlignment(static_cast<DWRITE_TEXT_ALIGNMENT>(9)), E_INVALIDARG);
}

TEST(TextLayout, LayoutRefusesANullFormatAndNegativeBox) {
  // A non-null junk value shows whether a failing call clears the output. It must not be
  // dereferenced or released.
  IDWriteTextLayout* layout = reinterpret_cast<IDWriteTextLayout*>(std::uintptr_t{1});
  EXPECT_EQ(shared_factory()->CreateTextLayout(u"x", 1, nullptr, 10, 10, &layout), E_INVALIDARG);
  EXPECT_EQ(layout, nullptr);
  const auto format = text_format(sans);
  EXPECT_EQ(shared_factory()->CreateTextLayout(u"x", 1, format.get(), -1, 10, &layout), E_INVALIDARG);
  // Null text is refused here because the length claims three characters.
  EXPECT_EQ(shared_factory()->CreateTextLayout(nullptr, 3, format.get(), 10, 10, &layout), E_INVALIDARG);
  EXPECT_EQ(layout, nullptr);
}

struct SeenRun {
  D2D1_POINT_2F origin;
  UINT32 glyphs;
  float width;
  UINT32 bidi_level;
  bool has_face;
};

class CollectRuns : public platform::d2d::GlyphRunVisitor {
 public:
  // Sums the advances and copies plain values, so nothing kept after the call points into the
  // run's arrays.
  void run(D2D1_POINT_2F origin, const DWRITE_GLYPH_RUN& run, D2D1_MEASURING_MODE_VALUE) override {
    float width = 0.0f;
    for (UINT32 i = 0; i < run.glyphCount; ++i) width += run.glyphAdvances[i];
    runs.push_back({origin, run.glyphCount, width, run.bidiLevel, run.fontFace != nullptr});
  }
  std::vector<SeenRun> runs;
};

std::vector<SeenRun> runs_of(IDWriteTextLayout* layout, D2D1_POINT_2F origin) {
  // The runs are reached through a second interface of the layout. If it is absent the expectation
  // fails and the list comes back empty, so callers assert the run count before indexing.
  const auto walk = ComPtr<IDWriteTextLayout>(layout).as<platform::d2d::ITextLayoutRuns>();
  EXPECT_TRUE(walk);
  CollectRuns collect;
  if (walk) {
    EXPECT_EQ(walk->visit_runs(origin, collect), S_OK);
  }
  return collect.runs;
}

// What drawing walks: the glyph runs on each line, at their baselines, left to right.
TEST(TextLayout, GlyphRunsSitOnTheLinesBaselines) {
  const auto format = text_format(sans, 16.0f);
  const auto layout = text_layout(u"Hello world\nsecond", format.get());
  const auto lines = lines_of(layout.get());
  ASSERT_EQ(lines.size(), 2u);
  // An origin other than zero shows that it is added to every position: the second baseline is 7,
  // plus the first line's height, plus the second line's own baseline.
  const auto runs = runs_of(layout.get(), {5.0f, 7.0f});
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].glyphs, 11u) << "the line end is not drawn";
  EXPECT_TRUE(runs[0].has_face);
  EXPECT_FLOAT_EQ(runs[0].origin.x, 5.0f);
  EXPECT_FLOAT_EQ(runs[0].origin.y, 7.0f + lines[0].baseline);
  EXPECT_FLOAT_EQ(runs[1].origin.y, 7.0f + lines[0].height + lines[1].baseline);
  EXPECT_NEAR(runs[1].width, metrics_of(text_layout(u"second", format.get()).get()).width, 0.01f);
}

TEST(TextLayout, RightToLeftRunsStartAtTheirRightEdge) {
  const auto format = text_format(sans, 16.0f);
  const auto layout = text_layout(u"abc \u05D0\u05D1\u05D2", format.get());
  const auto runs = runs_of(layout.get(), {0.0f, 0.0f});
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].bidi_level, 0u);
  EXPECT_EQ(runs[1].bidi_level, 1u);
  // The Hebrew run fills the space from the first run's width to the sum of both, and its origin
  // is the far end of that span because its glyphs advance leftwards.
  EXPECT_NEAR(runs[1].origin.x, runs[0].width + runs[1].width, 0.01f);
  EXPECT_NEAR(runs[0].width + runs[1].width, metrics_of(layout.get()).widthIncludingTrailingWhitespace,
              0.01f);
}

// A paragraph whose runs span many lines: each line draws exactly its own text, so the runs
// on a line's baseline have as many glyphs, and are as wide, as that line's text laid out alone.
struct WrappedCase {
  // Also becomes the test's name suffix, so it may hold only letters, digits and underscores.
  const char* name;
  std::u16string text;
};

class LinesOfLongRuns : public ::testing::TestWithParam<WrappedCase> {};

TEST_P(LinesOfLongRuns, EachLineDrawsOnlyItsOwnText) {
  const std::u16string& text = GetParam().text;
  const auto format = text_format(sans, 16.0f);
  const auto layout = text_layout(text, format.get(), 300.0f, 1000.0f);
  const auto lines = lines_of(layout.get());
  ASSERT_GT(lines.size(), 3u);
  const auto runs = runs_of(layout.get(), {0.0f, 0.0f});
  std::size_t start = 0;
  float line_top = 0.0f;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Runs carry no line number, so they are matched to a line by height. The origin is zero,
    // which makes a run's y the line's top plus its baseline.
    const float baseline = line_top + lines[i].baseline;
    float width = 0.0f;
    UINT32 glyphs = 0;
    for (const SeenRun& run : runs)
      if (std::abs(run.origin.y - baseline) < 0.01f) {
        width += run.width;
        glyphs += run.glyphs;
      }
    // The line end has no glyph and would start a second line in the layout made below, so it is
    // cut off; trailing spaces stay.
    const std::u16string line = text.substr(start, lines[i].length - lines[i].newlineLength);
    float alone_width = 0.0f;
    UINT32 alone_glyphs = 0;
    for (const SeenRun& run : runs_of(text_layout(line, format.get()).get(), {0.0f, 0.0f})) {
      alone_width += run.width;
      alone_glyphs += run.glyphs;
    }
    EXPECT_EQ(glyphs, alone_glyphs) << "line " << i;
    EXPECT_NEAR(width, alone_width, 0.05f) << "line " << i;
    // The full length, line end included, leads to the next line's first character.
    start += lines[i].length;
    line_top += lines[i].height;
  }
}

std::u16string repeated(std::u16string_view words, int times) {
  std::u16string text;
  for (int i = 0; i < times; ++i) text += words;
  return text;
}

// Each pattern ends in a space, so repeated copies do not fuse into longer words. HardBreaks mixes
// lines ended by wrapping with lines ended by a newline, which exercises the newline subtraction.
INSTANTIATE_TEST_SUITE_P(
    TextLayout, LinesOfLongRuns,
    ::testing::Values(WrappedCase{"Latin", repeated(u"lorem ipsum dolor sit amet ", 20)},
                      WrappedCase{"Hebrew", repeated(u"\u05D0\u05D1\u05D2 \u05D3\u05D4 ", 40)},
                      WrappedCase{"Mixed", repeated(u"abc \u05D0\u05D1\u05D2 def ", 30)},
                      WrappedCase{"HardBreaks", repeated(u"one two three\nfour five six seven ", 12)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessalind::testing
