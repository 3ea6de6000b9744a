// The format converter through IWICFormatConverter: known pixel values across formats, the
// premultiplying rule, grey weights, indexed targets, and its errors.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <random>
#include <thread>

#include "tests/platform/wic_pixels/pixels.h"

namespace tessalind::testing {
namespace {

// One row of source bytes and the bytes it must become. The GUIDs are references, so they have to
// name constants that outlive the test run, as the WIC format constants do.
struct KnownConversion {
  // Used as the test's name by the generator at the end of the suite, so it must be unique there
  // and hold only letters, digits and underscores.
  const char* name;
  const GUID& from;
  UINT width;
  // Bytes exactly as the source format stores them. SharedExponent, for instance, gives mantissas
  // 128, 32 and 0 with exponent 129: 128 / 256 * 2 is 1.0 and 32 / 256 * 2 is 0.25, which the sRGB
  // curve turns into 255 and 137.
  Bytes in;
  const GUID& to;
  // Bytes in one row of the target, rounded up to whole bytes: ten BlackWhite pixels take 2, with
  // the last six bits left at zero.
  UINT out_row_bytes;
  // Worked by hand from the rules below. Going to straight alpha, 100 at alpha 128 is 25500 / 128
  // = 199.2, so 199, while 200 at alpha 2 would be 25500 and is capped at 255. From sixteen bits,
  // 0x7FFF / 257 is 127.498, so 127, and 0x8000 / 257 is 127.502, so 128.
  Bytes expected;
};

// gtest finds this by the type's namespace and prints the case name in failures. Without it the
// parameter would be dumped as raw bytes.
void PrintTo(const KnownConversion& c, std::ostream* os) { *os << c.name; }

class KnownConversions : public ::testing::TestWithParam<KnownConversion> {};

TEST_P(KnownConversions, GiveTheExpectedBytes) {
  const KnownConversion& c = GetParam();
  const auto source = bitmap_of(c.from, c.width, c.in);
  // Only the source and the target format are given, so the remaining arguments of converter_over
  // take their defaults.
  const auto converter = converter_over(source.get(), c.to);
  EXPECT_EQ(pixels_of(converter.get(), c.out_row_bytes), c.expected);
}

const float quarter = 0.25f, one = 1.0f;  // as their bits
// The float's bit pattern as an integer, so that the float test rows can be written as a list of
// 32-bit words in which a plain 0 stands for 0.0. Copying with memcpy avoids reading a float
// through an integer pointer.
const std::uint32_t quarter_bits = [] {
  std::uint32_t b;
  std::memcpy(&b, &quarter, 4);
  return b;
}();
const std::uint32_t one_bits = [] {
  std::uint32_t b;
  std::memcpy(&b, &one, 4);
  return b;
}();

// Premultiplying is round(c × a / 255); unpremultiplying round(p × 255 / a), capped at 255.
// Grey is 0.299 R + 0.587 G + 0.114 B. Float formats hold linear light: 0.25 is sRGB 137.
INSTANTIATE_TEST_SUITE_P(
    Formats, KnownConversions,
    ::testing::Values(KnownConversion{"StraightToPremultiplied",
                                      GUID_WICPixelFormat32bppBGRA,
                                      4,
                                      {200, 100, 1, 128, 255, 255, 255, 255, 9, 9, 9, 0, 255, 128, 0, 1},
                                      GUID_WICPixelFormat32bppPBGRA,
                                      16,
                                      {100, 50, 1, 128, 255, 255, 255, 255, 0, 0, 0, 0, 1, 1, 0, 1}},
                      KnownConversion{"PremultipliedToStraight",
                                      GUID_WICPixelFormat32bppPBGRA,
                                      3,
                                      {100, 50, 1, 128, 0, 0, 0, 0, 200, 2, 1, 2},
                                      GUID_WICPixelFormat32bppBGRA,
                                      12,
                                      {199, 100, 2, 128, 0, 0, 0, 0, 255, 255, 128, 2}},
                      KnownConversion{"PremultipliedThroughThePivot",
                                      GUID_WICPixelFormat32bppPBGRA,
                                      1,
                                      {100, 50, 1, 128},
                                      GUID_WICPixelFormat24bppRGB,
                                      3,
                                      {2, 100, 199}},
                      KnownConversion{"SixteenBitsToEight",
                                      GUID_WICPixelFormat64bppRGBA,
                                      2,
                                      bytes_of<std::uint16_t>({0x8080, 0x7FFF, 0xFFFF, 0xFFFF, 0x0000, 0x0080,
                                                               0x0081, 0x8000}),
                                      GUID_WICPixelFormat32bppBGRA,
                                      8,
                                      {255, 127, 128, 255, 1, 0, 0, 128}},
                      KnownConversion{"EightBitsToSixteen",
                                      GUID_WICPixelFormat24bppBGR,
                                      1,
                                      {0x12, 0x80, 0xFF},
                                      GUID_WICPixelFormat48bppRGB,
                                      6,
                                      bytes_of<std::uint16_t>({0xFFFF, 0x8080, 0x1212})},
                      KnownConversion{"GreyWeights",
                                      GUID_WICPixelFormat24bppBGR,
                                      4,
                                      {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255},
                                      GUID_WICPixelFormat8bppGray,
                                      4,
                                      {76, 150, 29, 255}},
                      KnownConversion{"GreyToColour",
                                      GUID_WICPixelFormat8bppGray,
                                      2,
                                      {0, 77},
                                      GUID_WICPixelFormat32bppBGRA,
                                      8,
                                      {0, 0, 0, 255, 77, 77, 77, 255}},
                      KnownConversion{"Grey16ToGrey8",
                                      GUID_WICPixelFormat16bppGray,
                                      2,
                                      bytes_of<std::uint16_t>({0x8000, 0xFFFF}),
                                      GUID_WICPixelFormat8bppGray,
                                      2,
                                      {128, 255}},
                      KnownConversion{"Bgr565",
                                      GUID_WICPixelFormat16bppBGR565,
                                      3,
                                      bytes_of<std::uint16_t>({0xF800, 0x07E0, 0x001F}),
                                      GUID_WICPixelFormat24bppBGR,
                                      9,
                                      {0, 0, 255, 0, 255, 0, 255, 0, 0}},
                      KnownConversion{"Bgra5551",
                                      GUID_WICPixelFormat16bppBGRA5551,
                                      2,
                                      bytes_of<std::uint16_t>({0x801F, 0x7C00}),
                                      GUID_WICPixelFormat32bppBGRA,
                                      8,
                                      {255, 0, 0, 255, 0, 0, 255, 0}},
                      KnownConversion{"ToBgr555",
                                      GUID_WICPixelFormat24bppBGR,
                                      2,
                                      {255, 0, 0, 0, 0, 255},
                                      GUID_WICPixelFormat16bppBGR555,
                                      4,
                                      bytes_of<std::uint16_t>({0x001F, 0x7C00})},
                      KnownConversion{"Bgr101010",
                                      GUID_WICPixelFormat32bppBGR101010,
                                      1,
                                      bytes_of<std::uint32_t>({1023u << 20 | 0u << 10 | 512u}),
                                      GUID_WICPixelFormat24bppBGR,
                                      3,
                                      {128, 0, 255}},
                      KnownConversion{"LinearFloatToSrgb",
                                      GUID_WICPixelFormat128bppRGBAFloat,
                                      1,
                                      bytes_of<std::uint32_t>({quarter_bits, one_bits, 0, one_bits}),
                                      GUID_WICPixelFormat32bppBGRA,
                                      4,
                                      {0, 255, 137, 255}},
                      KnownConversion{"HalfToSrgb",
                                      GUID_WICPixelFormat64bppRGBAHalf,
                                      1,
                                      bytes_of<std::uint16_t>({0x3C00, 0x3400, 0x0000, 0x3C00}),
                                      GUID_WICPixelFormat32bppBGRA,
                                      4,
                                      {0, 137, 255, 255}},
                      KnownConversion{"FixedPointToSrgb",
                                      GUID_WICPixelFormat48bppRGBFixedPoint,
                                      1,
                                      bytes_of<std::int16_t>({8192, 2048, -100}),
                                      GUID_WICPixelFormat24bppRGB,
                                      3,
                                      {255, 137, 0}},
                      KnownConversion{"SharedExponent",
                                      GUID_WICPixelFormat32bppRGBE,
                                      1,
                                      {128, 32, 0, 129},
                                      GUID_WICPixelFormat24bppRGB,
                                      3,
                                      {255, 137, 0}},
                      KnownConversion{"CmykToColour",
                                      GUID_WICPixelFormat32bppCMYK,
                                      3,
                                      {0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255},
                                      GUID_WICPixelFormat24bppRGB,
                                      9,
                                      {255, 255, 255, 0, 255, 255, 0, 0, 0}},
                      KnownConversion{"ColourToCmyk",
                                      GUID_WICPixelFormat24bppRGB,
                                      2,
                                      {255, 0, 0, 255, 255, 255},
                                      GUID_WICPixelFormat32bppCMYK,
                                      8,
                                      {0, 255, 255, 0, 0, 0, 0, 0}},
                      KnownConversion{"ToBlackWhite",
                                      GUID_WICPixelFormat8bppGray,
                                      10,
                                      {0, 255, 200, 20, 130, 126, 0, 0, 255, 255},
                                      GUID_WICPixelFormatBlackWhite,
                                      2,
                                      {0b01101000, 0b11000000}},
                      KnownConversion{"FromFourBitGrey",
                                      GUID_WICPixelFormat4bppGray,
                                      3,
                                      {0xF0, 0x80},
                                      GUID_WICPixelFormat8bppGray,
                                      3,
                                      {255, 0, 136}},
                      KnownConversion{"AlphaOnly",
                                      GUID_WICPixelFormat32bppBGRA,
                                      2,
                                      {1, 2, 3, 200, 4, 5, 6, 7},
                                      GUID_WICPixelFormat8bppAlpha,
                                      2,
                                      {200, 7}},
                      KnownConversion{"BgrxDropsItsPadding",
                                      GUID_WICPixelFormat32bppBGR,
                                      1,
                                      {1, 2, 3, 0},
                                      GUID_WICPixelFormat32bppPBGRA,
                                      4,
                                      {1, 2, 3, 255}},
                      KnownConversion{"SwapToRgba",
                                      GUID_WICPixelFormat32bppBGRA,
                                      1,
                                      {1, 2, 3, 4},
                                      GUID_WICPixelFormat32bppRGBA,
                                      4,
                                      {3, 2, 1, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// An 8-bit ramp of colours and alphas, one pixel of each kind the formats tell apart.
Bytes ramp_bgra(UINT width) {
  Bytes ramp;
  for (UINT x = 0; x < width; ++x) {
    // Eight pixels reach 7 * 36 = 252. A ninth would wrap around, so callers keep the width at 8.
    const auto v = static_cast<std::uint8_t>(x * 36);
    // Blue rises while green falls, and red moves at half the speed from 60 to 186, so swapped
    // channels are noticed. Pixel 3 is fully transparent and the others have alpha 255 - x, from
    // 255 down to 248, close enough to opaque for the colours to survive premultiplying.
    ramp.insert(ramp.end(), {v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(v / 2 + 60),
                             static_cast<std::uint8_t>(x == 3 ? 0 : 255 - x)});
  }
  return ramp;
}

// The format must be one that find_pixel_format knows, because its result is dereferenced at once.
// The width is in pixels, and the result covers one row.
UINT row_bytes(const GUID& format, UINT width) {
  return static_cast<UINT>(platform::wic::find_pixel_format(format)->row_bytes(width));
}

// Integer formats reach 64bppRGBA and come back to exactly what they held.
class IntegerRoundTrips : public ::testing::TestWithParam<const GUID*> {};

// Compares with the bytes after the first conversion, not with the ramp itself, since going to
// grey or to five bits a channel already loses part of the colours. From then on the trip to
// 16-bit RGBA and back may change nothing.
TEST_P(IntegerRoundTrips, ThroughSixteenBitRgbaKeepEveryByte) {
  const GUID& format = *GetParam();
  const UINT width = 8, row = row_bytes(format, width);
  const auto ramp = bitmap_of(GUID_WICPixelFormat32bppBGRA, width, ramp_bgra(width));
  const Bytes native = pixels_of(converter_over(ramp.get(), format).get(), row);
  // The bitmap's smart pointer ends with this statement while wide is read on the next line, so
  // the converter has to hold its own reference to its source.
  const auto wide = converter_over(bitmap_of(format, width, native).get(), GUID_WICPixelFormat64bppRGBA);
  EXPECT_EQ(pixels_of(converter_over(wide.get(), format).get(), row), native);
}

// Indexed formats are absent because an indexed target needs a palette from somewhere, and neither
// the ramp nor this test supplies one. A format added here must fit its values into 16-bit RGBA
// without loss.
const GUID* const integer_formats[] = {
    &GUID_WICPixelFormat8bppGray,         &GUID_WICPixelFormat16bppGray,
    &GUID_WICPixelFormat8bppAlpha,        &GUID_WICPixelFormat16bppBGR555,
    &GUID_WICPixelFormat16bppBGR565,      &GUID_WICPixelFormat16bppBGRA5551,
    &GUID_WICPixelFormat24bppBGR,         &GUID_WICPixelFormat24bppRGB,
    &GUID_WICPixelFormat32bppBGR,         &GUID_WICPixelFormat32bppBGRA,
    &GUID_WICPixelFormat32bppPBGRA,       &GUID_WICPixelFormat32bppRGB,
    &GUID_WICPixelFormat32bppRGBA,        &GUID_WICPixelFormat32bppPRGBA,
    &GUID_WICPixelFormat48bppRGB,         &GUID_WICPixelFormat48bppBGR,
    &GUID_WICPixelFormat64bppRGB,         &GUID_WICPixelFormat64bppRGBA,
    &GUID_WICPixelFormat64bppBGRA,        &GUID_WICPixelFormat64bppPRGBA,
    &GUID_WICPixelFormat64bppPBGRA,       &GUID_WICPixelFormat32bppBGR101010,
    &GUID_WICPixelFormat32bppRGBA1010102, &GUID_WICPixelFormat32bppRGBA1010102XR,
    &GUID_WICPixelFormatBlackWhite,       &GUID_WICPixelFormat2bppGray,
    &GUID_WICPixelFormat4bppGray,         &GUID_WICPixelFormat32bppCMYK,
    &GUID_WICPixelFormat40bppCMYKAlpha};
// No name generator is given, so gtest names each case by its position in integer_formats.
INSTANTIATE_TEST_SUITE_P(Formats, IntegerRoundTrips, ::testing::ValuesIn(integer_formats));

// Linear formats hold 8-bit colours closely enough to give them back exactly.
struct LinearCase {
  const GUID* format;
  const GUID* reference;  // the 8-bit format of the same channels
};
class LinearRoundTrips : public ::testing::TestWithParam<LinearCase> {};

// Takes the ramp to the 8-bit reference format twice, once by way of the linear format and once
// directly, and expects the same bytes from both. What the reference layout itself drops, such as
// alpha or colour, is dropped on both sides, so only the trip through linear light is tested.
TEST_P(LinearRoundTrips, GiveBackTheEightBitValues) {
  const UINT width = 8;
  const auto ramp = bitmap_of(GUID_WICPixelFormat32bppBGRA, width, ramp_bgra(width));
  const auto linear = converter_over(ramp.get(), *GetParam().format);
  const auto back = converter_over(linear.get(), *GetParam().reference);
  // The expected bytes come from this direct conversion and not from the ramp, whose layout
  // differs from a grey, 24-bit or premultiplied reference.
  const auto direct = converter_over(ramp.get(), *GetParam().reference);
  const UINT row = row_bytes(*GetParam().reference, width);
  EXPECT_EQ(pixels_of(back.get(), row), pixels_of(direct.get(), row));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LinearRoundTrips,
    ::testing::Values(LinearCase{&GUID_WICPixelFormat128bppRGBAFloat, &GUID_WICPixelFormat32bppBGRA},
                      LinearCase{&GUID_WICPixelFormat128bppPRGBAFloat, &GUID_WICPixelFormat32bppPBGRA},
                      LinearCase{&GUID_WICPixelFormat128bppRGBFloat, &GUID_WICPixelFormat24bppBGR},
                      LinearCase{&GUID_WICPixelFormat96bppRGBFloat, &GUID_WICPixelFormat24bppBGR},
                      LinearCase{&GUID_WICPixelFormat64bppRGBAHalf, &GUID_WICPixelFormat32bppBGRA},
                      LinearCase{&GUID_WICPixelFormat64bppRGBHalf, &GUID_WICPixelFormat24bppBGR},
                      LinearCase{&GUID_WICPixelFormat48bppRGBHalf, &GUID_WICPixelFormat24bppBGR},
                      LinearCase{&GUID_WICPixelFormat16bppGrayHalf, &GUID_WICPixelFormat8bppGray},
                      LinearCase{&GUID_WICPixelFormat32bppGrayFloat, &GUID_WICPixelFormat8bppGray},
                      LinearCase{&GUID_WICPixelFormat16bppGrayFixedPoint, &GUID_WICPixelFormat8bppGray},
                      LinearCase{&GUID_WICPixelFormat32bppGrayFixedPoint, &GUID_WICPixelFormat8bppGray},
                      LinearCase{&GUID_WICPixelFormat48bppRGBFixedPoint, &GUID_WICPixelFormat24bppBGR},
                      LinearCase{&GUID_WICPixelFormat48bppBGRFixedPoint, &GUID_WICPixelFormat24bppBGR},
                      LinearCase{&GUID_WICPixelFormat64bppRGBAFixedPoint, &GUID_WICPixelFormat32bppBGRA},
                      LinearCase{&GUID_WICPixelFormat64bppBGRAFixedPoint, &GUID_WICPixelFormat32bppBGRA},
                      LinearCase{&GUID_WICPixelFormat64bppRGBFixedPoint, &GUID_WICPixelFormat24bppBGR},
                      LinearCase{&GUID_WICPixelFormat96bppRGBFixedPoint, &GUID_WICPixelFormat24bppBGR},
                      LinearCase{&GUID_WICPixelFormat128bppRGBAFixedPoint, &GUID_WICPixelFormat32bppBGRA},
                      LinearCase{&GUID_WICPixelFormat128bppRGBFixedPoint, &GUID_WICPixelFormat24bppBGR}));

TEST(IndexedTargets, AGivenPaletteTakesEachPixelToItsNearestEntry) {
  // Indices 0 to 3 are black, red, green and white, all of them opaque.
  const auto palette = palette_of({0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFFFFFFFF});
  // Exact entries, then near ones: dark red, light grey, and a transparent pixel.
  const Bytes bgra = {0,   0,   255, 255, 0,   255, 0,   255, 0,   0,   0, 255, 255, 255,
                      255, 255, 0,   0,   180, 255, 200, 200, 200, 255, 0, 0,   255, 0};
  const auto source = bitmap_of(GUID_WICPixelFormat32bppBGRA, 7, bgra);
  const auto converter =
      converter_over(source.get(), GUID_WICPixelFormat8bppIndexed, WICBitmapDitherTypeNone, palette.get());
  // The near colours by squared distance: red 180 is 75 * 75 = 5625 from pure red and 32400 from
  // black, so it takes index 1. Grey 200 is 3 * 55 * 55 = 9075 from white, so it takes 3. The
  // entries share one alpha, so the transparent red pixel is still nearest to red.
  EXPECT_EQ(pixels_of(converter.get(), 7), (Bytes{1, 2, 0, 3, 1, 3, 1}));
  const auto packed =
      converter_over(source.get(), GUID_WICPixelFormat2bppIndexed, WICBitmapDitherTypeNone, palette.get());
  // The same seven indices at two bits each, the first pixel in the top bits: 1, 2, 0, 3 make 01
  // 10 00 11, and 1, 3, 1 make 01 11 01 with two zero bits to fill the byte.
  EXPECT_EQ(pixels_of(packed.get(), 2), (Bytes{0b01100011, 0b01110100}));
  ComPtr<IWICPalette> copied;
  ASSERT_EQ(platform::wic::create_palette(copied.put()), S_OK);
  EXPECT_EQ(converter->CopyPalette(copied.get()), S_OK);
  // The converter must hand back the palette it was given, in the same order, as the indices mean
  // nothing without it.
  EXPECT_EQ(colors_of(copied.get()), colors_of(palette.get()));
}

TEST(IndexedTargets, TheAlphaThresholdSendsFaintPixelsToTheTransparentEntry) {
  // Index 0 is opaque red and index 1 is fully transparent.
  const auto palette = palette_of({0xFFFF0000, 0x00000000});
  const auto source =
      bitmap_of(GUID_WICPixelFormat32bppBGRA, 3, {0, 0, 255, 100, 0, 0, 255, 140, 0, 0, 255, 255});
  const auto at_half = converter_over(source.get(), GUID_WICPixelFormat8bppIndexed, WICBitmapDitherTypeNone,
                                      palette.get(), 50.0);
  // The threshold is a percentage of full alpha. An alpha of 100 is 39 percent and falls below 50,
  // so that pixel takes the transparent entry, while 140 is 55 percent and keeps red.
  EXPECT_EQ(pixels_of(at_half.get(), 3), (Bytes{1, 0, 0}));
}

// Uses the 16-bit source as the reference because no index values are known in advance: whatever
// shortcut an 8-bit source takes, its indices must match those of the same colours given in 16
// bits.
TEST(IndexedTargets, EightBitSourcesGiveTheIndicesOfTheSameColoursInSixteenBits) {
  // 256 x 256 pixels drawn from 3000 colours, a third of them translucent, so colours come again and
  // again; the same pixels in 64bppRGBA (each sample v as v * 257) are the reference.
  constexpr UINT width = 256, height = 256;
  std::mt19937 random(11);
  std::vector<std::array<std::uint8_t, 4>> colours(3000);  // r, g, b, a
  for (auto& c : colours)
    c = {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()),
         std::uint8_t(random() % 3 ? 255 : random())};
  std::vector<std::array<std::uint8_t, 4>> pixels(width * height);
  // Drawing 65536 pixels from 3000 colours repeats each about 22 times on average, so anything
  // remembered for a colour is used again, far apart in the picture.
  for (auto& p : pixels) p = colours[random() % colours.size()];
  // Builds the 64bppRGBA reference. With opaque set, alpha is forced to 255, which is what a pixel
  // from a format without alpha must count as.
  auto wide = [&](bool opaque) {
    Bytes out;
    for (const auto& p : pixels)
      for (int i = 0; i < 4; ++i) {
        // Multiplying by 257 repeats the byte, for example 0x12 becomes 0x1212. The full range is
        // kept, and the two bytes are equal whichever is written first.
        const unsigned v = (opaque && i == 3 ? 255u : p[i]) * 257u;
        out.insert(out.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
      }
    return out;
  };
  // Where each format keeps red, green, blue and alpha (-1: no alpha; a padding byte gets noise).
  const struct {
    const char* name;
    const GUID* format;
    // Bytes per pixel, then the byte offset of each channel within the pixel. 32bppBGR has four
    // bytes but an alpha offset of -1, so its last byte matches no channel and gets the noise.
    int bytes, r, g, b, a;
  } formats[] = {
      {"32bppBGRA", &GUID_WICPixelFormat32bppBGRA, 4, 2, 1, 0, 3},
      {"32bppRGBA", &GUID_WICPixelFormat32bppRGBA, 4, 0, 1, 2, 3},
      {"32bppBGR", &GUID_WICPixelFormat32bppBGR, 4, 2, 1, 0, -1},
      {"24bppBGR", &GUID_WICPixelFormat24bppBGR, 3, 2, 1, 0, -1},
      {"24bppRGB", &GUID_WICPixelFormat24bppRGB, 3, 0, 1, 2, -1},
  };
  // Two palettes with the same colours. In the second one, every fourth entry has a random alpha,
  // so the search also has to weigh alpha.
  std::vector<WICColor> opaque_entries, any_alpha_entries;
  for (int i = 0; i < 256; ++i) {
    const WICColor rgb = random() & 0xFFFFFF;
    opaque_entries.push_back(0xFF000000 | rgb);
    any_alpha_entries.push_back((i % 4 ? 0xFF000000 : (random() & 0xFF) << 24) | rgb);
  }
  const struct {
    const char* name;
    std::vector<WICColor> entries;
    double alpha_threshold;
    // The default lets the rows without dithering leave this out.
    WICBitmapDitherType dither = WICBitmapDitherTypeNone;
  } palettes[] = {
      {"opaque entries", opaque_entries, 0.0},
      {"opaque entries, threshold 50", opaque_entries, 50.0},
      {"translucent entries", any_alpha_entries, 0.0},
      {"translucent entries, threshold 50", any_alpha_entries, 50.0},
      {"opaque entries, ordered dither", opaque_entries, 0.0, WICBitmapDitherTypeOrdered8x8},
      {"opaque entries, error diffusion", opaque_entries, 0.0, WICBitmapDitherTypeErrorDiffusion},
  };
  for (const auto& f : formats) {
    // Writes the pixels in this format's own byte order. A random number is drawn only when the
    // offset belongs to no channel.
    Bytes narrow;
    for (const auto& p : pixels)
      for (int i = 0; i < f.bytes; ++i)
        narrow.push_back(i == f.r ? p[0] : i == f.g ? p[1] : i == f.b ? p[2] : i == f.a ? p[3] : random());
    const auto source = bitmap_of(*f.format, width, narrow, height);
    // A format without alpha is compared with an opaque reference. The translucent colours would
    // otherwise differ in alpha, and the indices with them.
    const auto reference = bitmap_of(GUID_WICPixelFormat64bppRGBA, width, wide(f.a < 0), height);
    for (const auto& p : palettes) {
      const auto palette = palette_of(p.entries);
      const auto converted = converter_over(source.get(), GUID_WICPixelFormat8bppIndexed, p.dither,
                                            palette.get(), p.alpha_threshold);
      const auto expected = converter_over(reference.get(), GUID_WICPixelFormat8bppIndexed, p.dither,
                                           palette.get(), p.alpha_threshold);
      EXPECT_EQ(pixels_of(converted.get(), width), pixels_of(expected.get(), width))
          << f.name << ", " << p.name;
    }
  }
}

// With no more colours than the format can index, nothing may be merged or averaged: the palette
// holds the exact colours and the picture comes back unchanged.
TEST(IndexedTargets, MedianCutOfFewColoursGivesExactlyThoseColours) {
  const Bytes bgra = {10, 20, 30, 255, 10,  20, 30, 255, 200, 0,  0,  255,
                      0,  0,  0,  0,   200, 0,  0,  255, 10,  20, 30, 255};
  const auto source = bitmap_of(GUID_WICPixelFormat32bppBGRA, 6, bgra);
  // No palette is passed, so the median-cut type makes the converter compute one from the source.
  // The 4-bit format has room for 16 entries and the picture has three colours.
  const auto converter = converter_over(source.get(), GUID_WICPixelFormat4bppIndexed, WICBitmapDitherTypeNone,
                                        nullptr, 0.0, WICBitmapPaletteTypeMedianCut);
  ComPtr<IWICPalette> palette;
  ASSERT_EQ(platform::wic::create_palette(palette.put()), S_OK);
  // The first colour occurs three times, the second twice and the transparent one once. Palette
  // entries are written as alpha, red, green, blue, so the bytes 10, 20, 30, 255 appear as
  // 0xFF1E140A.
  ASSERT_EQ(converter->CopyPalette(palette.get()), S_OK);
  // Most frequent first.
  EXPECT_EQ(colors_of(palette.get()), (std::vector<WICColor>{0xFF1E140A, 0xFF0000C8, 0x00000000}));
  // The first converter serves as the source here, so its indices have to come with its palette
  // for the colours to be found.
  const auto back = converter_over(converter.get(), GUID_WICPixelFormat32bppBGRA);
  EXPECT_EQ(pixels_of(back.get(), 24), bgra);
}

TEST(IndexedTargets, IndexedSourcesKeepTheirPaletteWhenNoneIsGiven) {
  const auto palette = palette_of({0xFF102030, 0x80FFFFFF});
  // One bit a pixel with the first in the top bit, so the indices are 0, 1, 0. The other five bits
  // are padding.
  const auto source = bitmap_of(GUID_WICPixelFormat1bppIndexed, 3, {0b01000000});
  // Set before any converter is made, because an indexed source is asked for its palette when the
  // converter is initialized.
  ASSERT_EQ(source->SetPalette(palette.get()), S_OK);
  const auto wider = converter_over(source.get(), GUID_WICPixelFormat8bppIndexed);
  // The indices are carried over as they are, only widened to a byte each.
  EXPECT_EQ(pixels_of(wider.get(), 3), (Bytes{0, 1, 0}));
  // Entry 1 is white at alpha 0x80 and the palette holds straight alpha, so premultiplying gives
  // 255 * 128 / 255 = 128 in each colour. Entry 0 is opaque and only changes its byte order.
  const auto colour = converter_over(source.get(), GUID_WICPixelFormat32bppPBGRA);
  EXPECT_EQ(pixels_of(colour.get(), 12),
            (Bytes{0x30, 0x20, 0x10, 0xFF, 0x80, 0x80, 0x80, 0x80, 0x30, 0x20, 0x10, 0xFF}));
}

TEST(IndexedTargets, IndexedPixelsWithoutAPaletteCopyButDoNotConvert) {
  const auto source = bitmap_of(GUID_WICPixelFormat4bppIndexed, 3, {0x12, 0x30});
  // Source and target formats are the same, so indices are copied without looking up a colour and
  // the missing palette does not matter.
  const auto copy = converter_over(source.get(), GUID_WICPixelFormat4bppIndexed);
  EXPECT_EQ(pixels_of(copy.get(), 2), (Bytes{0x12, 0x30}));
  ComPtr<IWICPalette> palette;
  ASSERT_EQ(platform::wic::create_palette(palette.put()), S_OK);
  // The absence is reported when the palette is asked for. The copy of the pixels has already
  // succeeded.
  EXPECT_EQ(copy->CopyPalette(palette.get()), WINCODEC_ERR_PALETTEUNAVAILABLE);
  ComPtr<IWICFormatConverter> colour;
  ASSERT_EQ(platform::wic::create_format_converter(colour.put()), S_OK);
  // Turning indices into colours does need the palette, and the error comes from Initialize,
  // before any pixels are requested.
  EXPECT_EQ(colour->Initialize(source.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                               0.0, WICBitmapPaletteTypeCustom),
            WINCODEC_ERR_PALETTEUNAVAILABLE);
  ComPtr<IWICBitmap> bitmap;
  // A bitmap made from the source follows the same rule: creation succeeds and keeps the indices,
  // and only the request for the palette fails.
  ASSERT_EQ(platform::wic::create_bitmap_from_source(source.get(), WICBitmapCacheOnLoad, bitmap.put()), S_OK);
  EXPECT_EQ(pixels_of(bitmap.get(), 2), (Bytes{0x12, 0x30}));
  EXPECT_EQ(bitmap->CopyPalette(palette.get()), WINCODEC_ERR_PALETTEUNAVAILABLE);
}

TEST(IndexedTargets, DitheringMixesNeighbouringEntriesOnAFlatGrey) {
  // Mid grey between black and white: no dithering gives one entry everywhere; ordered and
  // error-diffusion dithering give both, in about equal shares.
  const UINT side = 16;
  const Bytes grey(side * side, 128);
  const auto source = bitmap_of(GUID_WICPixelFormat8bppGray, side, grey, side);
  const auto palette = palette_of({0xFF000000, 0xFFFFFFFF});
  for (const WICBitmapDitherType dither :
       {WICBitmapDitherTypeNone, WICBitmapDitherTypeOrdered4x4, WICBitmapDitherTypeOrdered16x16,
        WICBitmapDitherTypeSpiral8x8, WICBitmapDitherTypeDualSpiral4x4, WICBitmapDitherTypeErrorDiffusion}) {
    const auto converter =
        converter_over(source.get(), GUID_WICPixelFormat8bppIndexed, dither, palette.get());
    const Bytes indices = pixels_of(converter.get(), side);
    std::size_t white = 0;
    // White is index 1 and black is index 0, so the sum of the indices is the number of white
    // pixels.
    for (std::uint8_t i : indices) white += i;
    // Without dithering each pixel is decided alone: 128 is 127 from white and 128 from black, so
    // the whole square turns white. With dithering about 128 / 255 of the 256 pixels should be
    // white, and the tolerance allows from 116 to 140 of them.
    if (dither == WICBitmapDitherTypeNone)
      EXPECT_EQ(white, indices.size()) << "128 is nearer to white";
    else
      EXPECT_NEAR(static_cast<double>(white) / indices.size(), 0.5, 0.05) << "dither " << dither;
  }
}

TEST(IndexedTargets, AConverterReadInPartsAndFromThreadsGivesTheWholeReadsBytes) {
  // One converter kept between calls: bands, odd rectangles and four threads at once read what one
  // whole read gives, without dither and with an ordered one.
  constexpr UINT width = 300, height = 280;
  std::mt19937 random(3);
  Bytes bgra(std::size_t{width} * height * 4);
  // A diagonal gradient with noise of 0 to 7 on each colour byte: x is i / 4 % width and y is i /
  // 4 / width. The largest value is (299 + 279) / 3 + 7 = 199, so nothing wraps, and each fourth
  // byte is an opaque alpha.
  for (std::size_t i = 0; i < bgra.size(); ++i)
    bgra[i] =
        i % 4 == 3 ? 255 : static_cast<std::uint8_t>((i / 4 % width + i / 4 / width) / 3 + random() % 8);
  const auto source = bitmap_of(GUID_WICPixelFormat32bppBGRA, width, bgra, height);
  for (const WICBitmapDitherType dither : {WICBitmapDitherTypeNone, WICBitmapDitherTypeOrdered4x4}) {
    // One converter serves all the reads of this round. Its median-cut palette has to stay the
    // same between calls, or the parts could not match the whole.
    const auto converter = converter_over(source.get(), GUID_WICPixelFormat8bppIndexed, dither, nullptr, 0.0,
                                          WICBitmapPaletteTypeMedianCut);
    const Bytes whole = pixels_of(converter.get(), width);
    // Reads one rectangle into a tight buffer and copies its rows to their place in a full-size
    // picture. It returns false on failure because gtest's ASSERT macros cannot be used in a
    // lambda that returns a value, and the callers decide how to report it.
    auto read_rect = [&](const WICRect& r, Bytes& into) {
      Bytes part(std::size_t(r.Width) * r.Height);
      if (converter->CopyPixels(&r, r.Width, static_cast<UINT>(part.size()), part.data()) != S_OK)
        return false;
      for (INT y = 0; y < r.Height; ++y)
        std::copy_n(part.begin() + y * r.Width, r.Width, into.begin() + (r.Y + y) * width + r.X);
      return true;
    };
    Bytes banded(whole.size()), patched(whole.size());
    // Bands of seven rows divide the 280 rows exactly into 40. The min shortens the last band if
    // the height is ever changed to something seven does not divide.
    for (INT y = 0; y < INT(height); y += 7)
      ASSERT_TRUE(read_rect({0, y, INT(width), std::min(7, INT(height) - y)}, banded));
    EXPECT_EQ(banded, whole) << "bands, dither " << dither;
    // The rectangles are 75 x 40 and are not clipped, so they must tile the picture exactly: four
    // across 300 and seven down 280.
    for (INT y = 0; y < INT(height); y += 40)
      for (INT x = 0; x < INT(width); x += 75) ASSERT_TRUE(read_rect({x, y, 75, 40}, patched));
    EXPECT_EQ(patched, whole) << "rectangles, dither " << dither;
    // Each thread fills a full-size picture of its own, so the threads share only the converter
    // and the failure count.
    std::vector<Bytes> per_thread(4, Bytes(whole.size()));
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (std::size_t t = 0; t < per_thread.size(); ++t)
      threads.emplace_back([&, t] {
        // Thread t takes rows t, t + 4, t + 8 and so on, 70 each, so the threads keep asking for
        // neighbouring rows at about the same time.
        for (INT y = INT(t); y < INT(height); y += 4)
          if (!read_rect({0, y, INT(width), 1}, per_thread[t])) ++failures;
      });
    // The threads must be joined before their buffers and the count are read, and before the
    // vector goes away, since destroying a running std::thread ends the program.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures, 0);
    Bytes joined(whole.size());
    // Row y was read by thread y % 4, so the picture is put together from the four buffers in
    // turn.
    for (UINT y = 0; y < height; ++y)
      std::copy_n(per_thread[y % 4].begin() + y * width, width, joined.begin() + y * width);
    EXPECT_EQ(joined, whole) << "threads, dither " << dither;
  }
}

// With error diffusion a row depends on the errors left by the rows above it, so a read that
// starts lower down must still give the bytes it has in a whole read.
TEST(IndexedTargets, ErrorDiffusionGivesTheSameRowsWhateverPartIsCopied) {
  const UINT side = 9;
  Bytes grey(side * side);
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(i * 7);
  const auto source = bitmap_of(GUID_WICPixelFormat8bppGray, side, grey, side);
  const auto converter =
      converter_over(source.get(), GUID_WICPixelFormat2bppGray, WICBitmapDitherTypeErrorDiffusion);
  // Nine pixels at two bits each are 18 bits, so a row takes 3 bytes.
  const Bytes whole = pixels_of(converter.get(), 3);
  // Columns 4 to 8 of rows 5 to 8. Five pixels take 10 bits, or 2 bytes, so four rows fill the 8
  // bytes of part.
  const WICRect lower{4, 5, 5, 4};
  Bytes part(8);
  ASSERT_EQ(converter->CopyPixels(&lower, 2, 8, part.data()), S_OK);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      // Bit offsets of the same pixel in the whole row and in the part. For x = 2 they are 12 and
      // 4: byte 1 of the whole row and byte 0 of the part, both shifted right by 6 - 4 = 2.
      const int from = (4 + x) * 2, to = x * 2;
      const int expected = (whole[(5 + y) * 3 + from / 8] >> (6 - from % 8)) & 3;
      EXPECT_EQ((part[y * 2 + to / 8] >> (6 - to % 8)) & 3, expected) << x << "," << y;
    }
  // Row by row, in order (the diffusion carries on between calls), then from the top again.
  for (const int pass : {0, 1}) {
    Bytes rows;
    for (INT y = 0; y < INT(side); ++y) {
      // One full row at a time, so each call after the first continues where the last one ended.
      // In the second pass row 0 follows row 8, and errors left from the bottom of the picture
      // must not reach it.
      const WICRect row{0, y, INT(side), 1};
      Bytes one(3);
      ASSERT_EQ(converter->CopyPixels(&row, 3, 3, one.data()), S_OK);
      rows.insert(rows.end(), one.begin(), one.end());
    }
    EXPECT_EQ(rows, whole) << "pass " << pass;
  }
}

TEST(Converter, CanConvertAnswersTruthfully) {
  // The converter is never initialized here: CanConvert looks only at the two formats it is given.
  ComPtr<IWICFormatConverter> converter;
  ASSERT_EQ(platform::wic::create_format_converter(converter.put()), S_OK);
  // 24bpp3Channels has channels without a colour meaning, so it can be copied to itself but not
  // turned into RGB. The DontCare format is no real layout and is refused as a source.
  struct Case {
    const GUID& from;
    const GUID& to;
    BOOL expected;
  } cases[] = {
      {GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormat32bppPBGRA, TRUE},
      {GUID_WICPixelFormat32bppCMYK, GUID_WICPixelFormat8bppIndexed, TRUE},
      {GUID_WICPixelFormat128bppPRGBAFloat, GUID_WICPixelFormat16bppGrayHalf, TRUE},
      {GUID_WICPixelFormat24bpp3Channels, GUID_WICPixelFormat24bpp3Channels, TRUE},
      {GUID_WICPixelFormat24bpp3Channels, GUID_WICPixelFormat24bppRGB, FALSE},
      {GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormat40bpp4ChannelsAlpha, FALSE},
      {GUID_WICPixelFormatDontCare, GUID_WICPixelFormat32bppBGRA, FALSE},
  };
  for (const Case& c : cases) {
    // Starts at a value that is neither TRUE nor FALSE, so an answer that was never written fails
    // the comparison. A pair that cannot be converted still returns S_OK and says so only through
    // this flag.
    BOOL can = 2;
    EXPECT_EQ(converter->CanConvert(c.from, c.to, &can), S_OK);
    EXPECT_EQ(can, c.expected);
  }
}

TEST(Converter, ConversionsItCannotDoFailAtInitialize) {
  const auto channels = bitmap_of(GUID_WICPixelFormat24bpp3Channels, 1, {1, 2, 3});
  const auto bgra = bitmap_of(GUID_WICPixelFormat32bppBGRA, 1, {1, 2, 3, 4});
  struct Case {
    // A plain pointer: the two bitmaps above keep the sources alive while the cases run.
    IWICBitmapSource* source;
    const GUID& to;
    WICBitmapDitherType dither;
    // A percentage from 0 to 100. NaN has its own case because comparing it with either limit is
    // false, so a check that only looks for values outside the range would let it through.
    double threshold;
    WICBitmapPaletteType type;
    HRESULT expected;
  } cases[] = {
      {channels.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, 0, WICBitmapPaletteTypeCustom,
       WINCODEC_ERR_UNSUPPORTEDOPERATION},
      {bgra.get(), GUID_WICPixelFormatDontCare, WICBitmapDitherTypeNone, 0, WICBitmapPaletteTypeCustom,
       WINCODEC_ERR_UNSUPPORTEDOPERATION},
      {nullptr, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, 0, WICBitmapPaletteTypeCustom,
       E_INVALIDARG},
      // An indexed target needs a palette from somewhere.
      {bgra.get(), GUID_WICPixelFormat8bppIndexed, WICBitmapDitherTypeNone, 0, WICBitmapPaletteTypeCustom,
       E_INVALIDARG},
      // A fixed palette larger than the format can index.
      {bgra.get(), GUID_WICPixelFormat2bppIndexed, WICBitmapDitherTypeNone, 0,
       WICBitmapPaletteTypeFixedHalftone8, E_INVALIDARG},
      {bgra.get(), GUID_WICPixelFormat24bppBGR, static_cast<WICBitmapDitherType>(9), 0,
       WICBitmapPaletteTypeCustom, E_INVALIDARG},
      {bgra.get(), GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, 100.5, WICBitmapPaletteTypeCustom,
       E_INVALIDARG},
      {bgra.get(), GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, NAN, WICBitmapPaletteTypeCustom,
       E_INVALIDARG},
  };
  for (const Case& c : cases) {
    ComPtr<IWICFormatConverter> converter;
    ASSERT_EQ(platform::wic::create_format_converter(converter.put()), S_OK);
    // The palette argument is null in each case, so the indexed target with the custom palette
    // type has nowhere to get its colours.
    EXPECT_EQ(converter->Initialize(c.source, c.to, c.dither, nullptr, c.threshold, c.type), c.expected);
    // Asking for the format afterwards shows that the failure left the converter uninitialized,
    // not half set up with the new source or target.
    GUID format{};
    EXPECT_EQ(converter->GetPixelFormat(&format), WINCODEC_ERR_NOTINITIALIZED)
        << "a failed Initialize keeps nothing";
  }
}

TEST(Converter, MisuseFailsWithItsError) {
  const auto bgra = bitmap_of(GUID_WICPixelFormat32bppBGRA, 2, {1, 2, 3, 4, 5, 6, 7, 8});
  ComPtr<IWICFormatConverter> converter;
  ASSERT_EQ(platform::wic::create_format_converter(converter.put()), S_OK);
  Bytes out(8);
  UINT width = 0, height = 0;
  // Before Initialize there is no source, so both calls must say so instead of returning an empty
  // size or no pixels.
  EXPECT_EQ(converter->CopyPixels(nullptr, 8, 8, out.data()), WINCODEC_ERR_NOTINITIALIZED);
  EXPECT_EQ(converter->GetSize(&width, &height), WINCODEC_ERR_NOTINITIALIZED);
  ASSERT_EQ(converter->Initialize(bgra.get(), GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, nullptr,
                                  0, WICBitmapPaletteTypeCustom),
            S_OK);
  // A converter is initialized once: even the same arguments are refused the second time, and the
  // first setup stays in force for the calls below.
  EXPECT_EQ(converter->Initialize(bgra.get(), GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, nullptr,
                                  0, WICBitmapPaletteTypeCustom),
            WINCODEC_ERR_WRONGSTATE);
  // The picture is 2 x 1. The first rectangle starts inside but ends at column 3, the second has
  // no width and the third starts left of the picture. None of them is clipped to fit.
  const WICRect outside{1, 0, 2, 1}, empty{0, 0, 0, 1}, negative{-1, 0, 1, 1};
  EXPECT_EQ(converter->CopyPixels(&outside, 8, 8, out.data()), E_INVALIDARG);
  EXPECT_EQ(converter->CopyPixels(&empty, 8, 8, out.data()), E_INVALIDARG);
  EXPECT_EQ(converter->CopyPixels(&negative, 8, 8, out.data()), E_INVALIDARG);
  // A row is two pixels of three bytes, so 6 is the smallest stride. The next call has that stride
  // but one byte too few in the buffer, and the one after it has a null buffer.
  EXPECT_EQ(converter->CopyPixels(nullptr, 5, 8, out.data()), E_INVALIDARG) << "stride shorter than a row";
  EXPECT_EQ(converter->CopyPixels(nullptr, 6, 5, out.data()), E_INVALIDARG) << "buffer shorter than the rows";
  EXPECT_EQ(converter->CopyPixels(nullptr, 6, 6, nullptr), E_INVALIDARG);
  EXPECT_EQ(converter->CopyPalette(nullptr), E_INVALIDARG);
  ComPtr<IWICPalette> palette;
  ASSERT_EQ(platform::wic::create_palette(palette.put()), S_OK);
  // The target holds colours, not indices, so there is no palette to copy.
  EXPECT_EQ(converter->CopyPalette(palette.get()), WINCODEC_ERR_PALETTEUNAVAILABLE);
  // The rejected calls must leave the converter usable, so its size and a pixel are read after
  // them.
  EXPECT_EQ(converter->GetSize(&width, &height), S_OK);
  EXPECT_EQ(width, 2u);
  EXPECT_EQ(height, 1u);
  const WICRect second{1, 0, 1, 1};
  // Exactly 3 bytes are enough for one 24-bit pixel. The second source pixel is 5, 6, 7, 8, and
  // its alpha is dropped.
  ASSERT_EQ(converter->CopyPixels(&second, 3, 3, out.data()), S_OK);
  EXPECT_EQ((Bytes{out[0], out[1], out[2]}), (Bytes{5, 6, 7}));
}

// Every pair CanConvert accepts converts: any bytes of the source format, into every part
// of the target, with the target's bytes past the rectangle untouched.
TEST(Converter, EveryPairItAcceptsConverts) {
  // The formats that share one GUID prefix, and the others.
  std::vector<GUID> formats;
  for (std::uint8_t last = 0x01; last <= 0x42; ++last) {
    GUID g = GUID_WICPixelFormat1bppIndexed;
    // Only the last byte of the GUID changes from one candidate to the next, and values that
    // find_pixel_format does not know are skipped.
    g.Data4[7] = last;
    if (platform::wic::find_pixel_format(g)) formats.push_back(g);
  }
  for (const GUID* g :
       {&GUID_WICPixelFormat8bppAlpha, &GUID_WICPixelFormat16bppBGRA5551, &GUID_WICPixelFormat32bppRGB,
        &GUID_WICPixelFormat32bppRGBA, &GUID_WICPixelFormat32bppPRGBA, &GUID_WICPixelFormat48bppBGR,
        &GUID_WICPixelFormat64bppRGB, &GUID_WICPixelFormat64bppBGRA, &GUID_WICPixelFormat64bppPBGRA,
        &GUID_WICPixelFormat48bppBGRFixedPoint, &GUID_WICPixelFormat96bppRGBFloat,
        &GUID_WICPixelFormat64bppBGRAFixedPoint, &GUID_WICPixelFormat64bppPRGBAHalf,
        &GUID_WICPixelFormat32bppRGBA1010102, &GUID_WICPixelFormat32bppRGBA1010102XR})
    formats.push_back(*g);
  // Used only for CanConvert, which needs no Initialize. The conversions themselves take a new
  // converter each time.
  ComPtr<IWICFormatConverter> probe;
  ASSERT_EQ(platform::wic::create_format_converter(probe.put()), S_OK);
  const UINT width = 5, height = 3;
  const auto palette = palette_of({0xFF000000, 0x80FF0000, 0xFF00FF00, 0x00000000});
  int converted = 0;
  for (const GUID& from : formats) {
    const auto* info = platform::wic::find_pixel_format(from);
    Bytes pixels(info->row_bytes(width) * height);
    // A fixed byte pattern that wraps around, used as it is for float formats too, so their
    // samples are arbitrary bit patterns.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 89 + 7);
    if (info->indexed()) {
      for (std::uint8_t& b : pixels) b &= 0x33;  // indices inside the four-colour palette
    }
    const auto source = bitmap_of(from, width, pixels, height);
    if (info->indexed()) {
      // The palette has to be in place before the converter is initialized, because indexed pixels
      // without one convert to no other format.
      ASSERT_EQ(source->SetPalette(palette.get()), S_OK);
    }
    for (const GUID& to : formats) {
      BOOL can = FALSE;
      ASSERT_EQ(probe->CanConvert(from, to, &can), S_OK);
      // A refused pair is not an error here, but it does not count towards the total checked at
      // the end.
      if (!can) continue;
      for (const WICBitmapDitherType dither : {WICBitmapDitherTypeNone, WICBitmapDitherTypeErrorDiffusion}) {
        // A new converter for each run, since a second Initialize on the same one returns a
        // wrong-state error.
        ComPtr<IWICFormatConverter> converter;
        ASSERT_EQ(platform::wic::create_format_converter(converter.put()), S_OK);
        // The median-cut type lets indexed targets be initialized with no palette passed in.
        ASSERT_EQ(
            converter->Initialize(source.get(), to, dither, nullptr, 0.0, WICBitmapPaletteTypeMedianCut),
            S_OK);
        const auto* out_info = platform::wic::find_pixel_format(to);
        // Columns 1 to 3 of rows 1 and 2 in a 5 x 3 picture. The rectangle touches neither the
        // left nor the right edge, so formats with several pixels in a byte have to start partway
        // through one.
        const WICRect part{1, 1, 3, 2};
        const UINT row = static_cast<UINT>(out_info->row_bytes(3));
        // Two tight rows and one marker byte. The converter is told only about the two rows, so
        // the marker must still be there afterwards.
        Bytes out(row * 2 + 1, 0xA5);
        ASSERT_EQ(converter->CopyPixels(&part, row, row * 2, out.data()), S_OK);
        EXPECT_EQ(out.back(), 0xA5);
        // Counted once for each dither type, so the limit below, 2 * 50 * 50 = 5000, stands for
        // more than 2500 pairs of formats. It keeps the test from passing when CanConvert refuses
        // nearly everything.
        ++converted;
      }
    }
  }
  EXPECT_GT(converted, 2 * 50 * 50) << "most pairs convert";
}

}  // namespace
}  // namespace tessalind::testing
