// TextFormat, TextLayout, TextLayout1, GlyphRun and PixelFormat through the projection.
#include <vector>

#include "tests/projection/projection_test.h"

namespace tessalind::testing {
namespace {

TEST_F(ProjectionTest, TextFormatConstructorsTakeUtf16AndUtf8) {
  struct Case {
    const char* name;
    TextFormat format;
    std::u16string family;
    float size;
    std::int32_t style, weight;
  };
  const std::u16string family16 = u"DejaVu Sans";
  // Arguments left out are expected to give style 0 and weight 400. The last row passes a view of
  // the first four characters of a longer literal, so the view's length must decide where the name
  // ends, as no terminator follows it.
  const Case cases[] = {
      {"default", TextFormat(), u"Courier", 12.0f, 0, 400},
      {"UTF-16 literal", TextFormat(u"Liberation Serif", 20, 2, 700), u"Liberation Serif", 20.0f, 2, 700},
      {"UTF-16 string", TextFormat(family16, 9.5f), u"DejaVu Sans", 9.5f, 0, 400},
      {"UTF-8", TextFormat("Caf\xC3\xA9 \xF0\x9F\x98\x80", 14), u"Caf\u00E9 \U0001F600", 14.0f, 0, 400},
      {"UTF-16 view", TextFormat(std::u16string_view(u"Sans Bold").substr(0, 4), 8), u"Sans", 8.0f, 0, 400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.format.FontFamilyName(), c.family) << c.name;
    EXPECT_EQ(c.format.FontSize(), c.size) << c.name;
    EXPECT_EQ(c.format.FontStyle(), c.style) << c.name;
    EXPECT_EQ(c.format.FontWeight(), c.weight) << c.name;
  }
}

TEST_F(ProjectionTest, TextFormatSettersStore) {
  // The setters work on a const wrapper because const covers the held reference and not the object
  // behind it. The values set below differ from the defaults of 12, 0 and 400, so a setter that
  // did nothing would be noticed.
  const TextFormat format;
  format.FontFamilyName("Liberation Mono");
  format.FontSize(31);
  format.FontStyle(1);
  format.FontWeight(900);
  EXPECT_EQ(format.FontFamilyName(), u"Liberation Mono");
  EXPECT_EQ(format.FontSize(), 31.0f);
  EXPECT_EQ(format.FontStyle(), 1);
  EXPECT_EQ(format.FontWeight(), 900);
  format.FontFamilyName(u"");
  EXPECT_EQ(format.FontFamilyName(), u"") << "the empty string passes as the null string";
}

TEST_F(ProjectionTest, TextLayoutHoldsItsTextAndFormat) {
  const TextFormat format("DejaVu Sans", 16);
  const TextLayout layout("Hello, world", format, 500, 250);
  EXPECT_EQ(layout.Text(), u"Hello, world");
  EXPECT_EQ(layout.Format().abi(), format.abi()) << "the stored format itself";
  EXPECT_EQ(layout.MaxWidth(), 500.0f);
  EXPECT_EQ(layout.MaxHeight(), 250.0f);

  layout.Text(u"two\nlines");
  // Null is accepted as a format and clears the stored one. The text set just before is checked
  // afterwards to show that it is unaffected.
  layout.Format(nullptr);
  EXPECT_EQ(layout.Text(), u"two\nlines");
  EXPECT_FALSE(layout.Format());

  // The conversion is explicit and is made from a layout whose format is null by now, so setting
  // the spacing must work without one.
  const TextLayout1 spaced(layout);
  EXPECT_NO_THROW(spaced.SetCharacterSpacing(1.5f, -2, 0, 0, 5));
}

TEST_F(ProjectionTest, GlyphRunArraysRoundTrip) {
  const GlyphRun run;
  EXPECT_TRUE(run.GlyphIndices().empty());
  EXPECT_FALSE(run.FontFace());

  // The indices are signed 16-bit values: -1 has all bits set and 0x7FFF is the largest, so a
  // change of width or sign on the way would show. The offsets below number two against three
  // indices, and the run is expected to keep each array as given.
  const std::vector<std::int16_t> indices = {3, -1, 0x7FFF};
  const std::vector<float> advances = {10.5f, 0, -3};
  const std::vector<GlyphOffset> offsets = {{1, 2}, {-3, 4}};
  run.GlyphIndices(indices);
  run.GlyphAdvances(advances);
  run.GlyphOffsets(offsets);
  run.FontEmSize(24);
  run.IsSideways(true);
  run.BidiLevel(3);

  EXPECT_EQ(run.GlyphIndices(), indices);
  EXPECT_EQ(run.GlyphAdvances(), advances);
  const std::vector<GlyphOffset> read = run.GlyphOffsets();
  // A fatal check, because read[1] below would be out of range in a shorter vector.
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].AdvanceOffset, -3.0f);
  EXPECT_EQ(read[1].AscenderOffset, 4.0f);
  EXPECT_EQ(run.FontEmSize(), 24.0f);
  EXPECT_TRUE(run.IsSideways());
  EXPECT_EQ(run.BidiLevel(), 3u);

  run.GlyphIndices({});
  run.IsSideways(false);
  EXPECT_TRUE(run.GlyphIndices().empty()) << "an empty span sets an empty array";
  EXPECT_FALSE(run.IsSideways());
}

TEST_F(ProjectionTest, PixelFormatStaticsGiveFormatsBitsAndStrides) {
  struct Case {
    const char* name;
    Guid format;
    std::int32_t bits;
    std::int32_t stride_of_10;
  };
  // The strides fit whole bytes per pixel, rounded up to a multiple of four per row. At 24 bits,
  // ten pixels take 30 bytes, giving 32; at 144 bits they take 180, already a multiple. At 1 bit
  // each pixel counts as a full byte, so 10 becomes 12, where packed bits would need only 4.
  const Case cases[] = {
      {"1bppIndexed", PixelFormat::Format1bppIndexed(), 1, 12},
      {"24bppBGR", PixelFormat::Format24bppBGR(), 24, 32},
      {"32bppPBGRA", PixelFormat::Format32bppPBGRA(), 32, 40},
      {"144bpp8ChannelsAlpha", PixelFormat::Format144bpp8ChannelsAlpha(), 144, 180},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PixelFormat::GetBitsPerPixel(c.format), c.bits) << c.name;
    EXPECT_EQ(PixelFormat::GetStride(c.format, 10), c.stride_of_10) << c.name;
  }
  // The identifier is written out in full so that the expected value does not come from the
  // component being tested.
  const Guid pbgra = {0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x10}};
  EXPECT_TRUE(PixelFormat::Format32bppPBGRA() == pbgra);
  EXPECT_TRUE(PixelFormat().RuntimeClassName() ==
              ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_PixelFormat);
}

}  // namespace
}  // namespace tessalind::testing
