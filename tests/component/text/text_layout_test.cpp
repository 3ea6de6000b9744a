// Measuring through TextLayout.GetMetrics: the fixed 400 x 300 box, wrapping at 400 DIPs
// whatever MaxWidth holds, bidi depth, empty text, and the failures a client can cause.
#include "tests/component/text/fonts.h"

namespace tessalind::testing {
namespace {

using WinRT::__ITextFormatPublicNonVirtuals;
using WinRT::__ITextLayoutPublicNonVirtuals;
using WinRT::TextMetrics;

// Creates text layouts through the component's factories and checks the metrics they measure. The
// helpers build a format, build a layout from it and read its metrics; each records a failure and
// carries on. Exact values are expected where the fixed box or the text determines them, and
// bounds or ratios where the result depends on the font.
ComPtr<__ITextFormatPublicNonVirtuals> format_of(std::u16string_view family, float size) {
  const HString name(family);
  ComPtr<__ITextFormatPublicNonVirtuals> format;
  EXPECT_EQ(factory_interface<WinRT::__ITextFormatFactory>(WinRT::RuntimeClass_TextFormat)
                ->CreateInstance2(name.get(), size, format.put()),
            S_OK);
  return format;
}

ComPtr<__ITextLayoutPublicNonVirtuals> layout_of(std::u16string_view text,
                                                 __ITextFormatPublicNonVirtuals* format,
                                                 float max_width = 0.0f) {
  const HString chars(text);
  ComPtr<__ITextLayoutPublicNonVirtuals> layout;
  EXPECT_EQ(factory_interface<WinRT::__ITextLayoutFactory>(WinRT::RuntimeClass_TextLayout)
                ->CreateInstance1(chars.get(), format, max_width, 0.0f, layout.put()),
            S_OK);
  return layout;
}

TextMetrics measure(__ITextLayoutPublicNonVirtuals* layout) {
  TextMetrics m{};
  EXPECT_EQ(layout->GetMetrics(&m), S_OK);
  return m;
}

std::u16string long_text() {
  std::u16string text;
  // 18 characters 40 times make 720, far more than one line of 400 DIPs holds at size 16, with
  // spaces to break at.
  for (int i = 0; i < 40; ++i) text += u"measure this text ";
  return text;
}

TEST_F(ComponentTest, MeasuresInTheFixedBoxWhateverMaxWidthHolds) {
  const auto format = format_of(u"DejaVu Sans", 16.0f);
  const auto narrow = layout_of(long_text(), format.get(), 0.0f);
  const auto wide = layout_of(long_text(), format.get(), 5000.0f);
  const TextMetrics a = measure(narrow.get()), b = measure(wide.get());
  EXPECT_EQ(a.LayoutWidth, 400.0f);
  EXPECT_EQ(a.LayoutHeight, 300.0f);
  EXPECT_GT(a.LineCount, 1u) << "wrapped at 400";
  EXPECT_LE(a.Width, 400.0f);
  // A line ends where the next word no longer fits, so it leaves less than a word's width unused.
  // A width above 300 shows that the limit was not some narrower one.
  EXPECT_GT(a.Width, 300.0f);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "MaxWidth enters no layout";
  EXPECT_EQ(a.MaxBidiReorderingDepth, 1u);
  EXPECT_EQ(a.Left, 0.0f);
  EXPECT_EQ(a.Top, 0.0f);
}

TEST_F(ComponentTest, EmptyAndNullTextMeasureOneEmptyLine) {
  const auto format = format_of(u"DejaVu Sans", 16.0f);
  const auto layout = layout_of(u"", format.get());
  // Null replaces the empty string, so the measurement below is of null text.
  ASSERT_EQ(layout->put_Text(nullptr), S_OK);
  const TextMetrics m = measure(layout.get());
  EXPECT_EQ(m.LineCount, 1u);
  EXPECT_EQ(m.Width, 0.0f);
  // An empty line still takes its height from the font.
  EXPECT_GT(m.Height, 0.0f);
}

TEST_F(ComponentTest, MixedDirectionTextReportsItsDepth) {
  const auto format = format_of(u"DejaVu Sans", 16.0f);
  // The Hebrew letters form a right-to-left run inside left-to-right text, which adds a level to
  // the depth of 1 that plain text reports.
  EXPECT_EQ(measure(layout_of(u"abc \u05D0\u05D1\u05D2 def", format.get()).get()).MaxBidiReorderingDepth, 2u);
}

TEST_F(ComponentTest, DefaultFormatMeasuresWithAnInstalledFace) {
  // "Courier", 12: an installed face stands in when Courier is not installed.
  const auto layout = activate<__ITextLayoutPublicNonVirtuals>(WinRT::RuntimeClass_TextLayout);
  ASSERT_EQ(layout->put_Text(HString(u"Courier text").get()), S_OK);
  const TextMetrics m = measure(layout.get());
  EXPECT_GT(m.Width, 0.0f);
  EXPECT_EQ(m.LineCount, 1u);
}

TEST_F(ComponentTest, LargerTextMeasuresWiderAndTaller) {
  const auto small = measure(layout_of(u"size", format_of(u"DejaVu Sans", 10.0f).get()).get());
  const auto large = measure(layout_of(u"size", format_of(u"DejaVu Sans", 20.0f).get()).get());
  // Going from size 10 to 20 must double both extents: a width of 30 would become 60.
  EXPECT_NEAR(large.Width, 2 * small.Width, 0.05f);
  EXPECT_NEAR(large.Height, 2 * small.Height, 0.05f);
}

TEST_F(ComponentTest, MeasuringFailsCleanlyWithoutAFormatOrWithAZeroSize) {
  // The null format is accepted at construction; the failure comes only when measuring needs it.
  const auto no_format = layout_of(u"text", nullptr);
  TextMetrics m{};
  // Preset to a non-zero value, so the 0 found after the failure must have been written by
  // GetMetrics.
  m.LineCount = 77;
  EXPECT_EQ(no_format->GetMetrics(&m), E_POINTER);
  EXPECT_EQ(m.LineCount, 0u) << "the result is cleared";
  // A zero size is likewise stored without complaint and refused only when measured, with a
  // different error from that for a missing format.
  const auto zero = layout_of(u"text", format_of(u"DejaVu Sans", 0.0f).get());
  EXPECT_EQ(zero->GetMetrics(&m), E_INVALIDARG);
}

}  // namespace
}  // namespace tessalind::testing
