// The converter's row pieces against each other: every direct conversion gives exactly the
// bytes of the pivot route (unpack, then pack), on every byte value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/wic/direct_conversions.h"
#include "platform/wic/pixel_pack.h"
#include "platform/wic/pixel_unpack.h"
#include "platform/wic/sample_encoding.h"

namespace tessalind::testing {
namespace {

using namespace platform::wic;

// The test tries each ordered pair of these, a format with itself included. Adding a format here
// is enough to have its direct conversions compared.
const GUID* const formats[] = {
    &GUID_WICPixelFormat1bppIndexed, &GUID_WICPixelFormat2bppIndexed, &GUID_WICPixelFormat4bppIndexed,
    &GUID_WICPixelFormat8bppIndexed, &GUID_WICPixelFormat8bppGray,    &GUID_WICPixelFormat24bppBGR,
    &GUID_WICPixelFormat24bppRGB,    &GUID_WICPixelFormat32bppBGR,    &GUID_WICPixelFormat32bppBGRA,
    &GUID_WICPixelFormat32bppPBGRA,  &GUID_WICPixelFormat32bppRGBA,   &GUID_WICPixelFormat32bppPRGBA};

TEST(DirectConversions, MatchThePivotRouteByteForByte) {
  // A fixed seed, and the standard defines the generator's sequence, so a failure comes back with
  // the same bytes on any platform.
  std::mt19937 random(7);
  std::vector<WICColor> palette(256);
  // The entries' alpha bytes are random too, so palette colours of partial opacity are part of the
  // comparison.
  for (WICColor& c : palette) c = random();
  // Every alpha with every colour value, in 32-bit pixels; other formats read the same bytes.
  const std::uint32_t width = 256 * 256;
  std::vector<std::uint8_t> in(std::size_t{width} * 4);
  // The low byte of i is the first channel and the high byte the alpha: i = 0x0305 gives 5, a
  // random byte, 250 and alpha 3. So 65,536 pixels meet every pairing of the two.
  for (std::uint32_t i = 0; i < width; ++i) {
    in[4 * i] = static_cast<std::uint8_t>(i & 0xFF);
    in[4 * i + 1] = static_cast<std::uint8_t>(random());
    in[4 * i + 2] = static_cast<std::uint8_t>(255 - (i & 0xFF));
    in[4 * i + 3] = static_cast<std::uint8_t>(i >> 8);
  }
  int routes = 0;
  std::vector<PivotPixel> pivot(width);
  for (const GUID* from : formats)
    for (const GUID* to : formats) {
      const DirectConversion direct = find_direct_conversion(*from, *to);
      // A pair without a direct conversion is no failure, as the pivot route serves it.
      if (!direct) continue;
      ++routes;
      const PixelFormatInfo& from_info = *find_pixel_format(*from);
      const PixelFormatInfo& to_info = *find_pixel_format(*to);
      // Premultiplied pixels hold no colour above their alpha.
      std::vector<std::uint8_t> source = in;
      if (from_info.alpha == Alpha::premultiplied)
        for (std::size_t i = 0; i < source.size(); i += 4)
          for (int c = 0; c < 3; ++c) source[i + c] = std::min(source[i + c], source[i + 3]);
      // Both buffers have the size of a target row and start as zeros, so a byte that just one
      // route writes shows as soon as it is not zero.
      std::vector<std::uint8_t> fast(to_info.row_bytes(width)), slow(fast.size());
      direct(source.data(), fast.data(), width, palette);
      unpack_row(from_info, source.data(), width, palette, pivot.data());
      pack_row(to_info, pivot.data(), width, slow.data());
      EXPECT_EQ(fast, slow) << "route " << routes;
    }
  // Guards the test itself: were the lookup to find nothing, each pair would be skipped and the
  // loop would pass without comparing a byte.
  EXPECT_GE(routes, 20) << "the common pairs have direct conversions";
}

TEST(DirectConversions, PremultiplyRowHandlesEveryTailLength) {
  // Widths 0 to 8 take in the empty row, each remainder after groups of four, and a full group of
  // eight, so code that works on several pixels at once meets its leftovers.
  for (std::uint32_t width = 0; width < 9; ++width) {
    // The output has four spare bytes of 0xEE behind the row, which show whether a group was
    // written past its end.
    std::vector<std::uint8_t> in(4 * width), out(4 * width + 4, 0xEE);
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<std::uint8_t>(i * 37 + 11);
    premultiply_row(in.data(), out.data(), width);
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t a = in[4 * x + 3];
      // The one-value premultiply8 is the reference that the row version must equal exactly,
      // rounding included.
      for (int c = 0; c < 3; ++c) EXPECT_EQ(out[4 * x + c], premultiply8(in[4 * x + c], a));
      EXPECT_EQ(out[4 * x + 3], a);
    }
    EXPECT_EQ(out[4 * width], 0xEE) << "nothing written past the row";
  }
}

TEST(SampleEncoding, HalfFloatsConvertBothWays) {
  // Besides plain values these are the edges of the format: 65504 is the largest finite half,
  // 0x0400 the smallest normal one and 0x0001 the smallest subnormal.
  struct Case {
    float value;
    std::uint16_t half;
  } cases[] = {
      {0.0f, 0x0000},     {-0.0f, 0x8000},     {1.0f, 0x3C00},           {0.25f, 0x3400},
      {-2.5f, 0xC100},    {65504.0f, 0x7BFF},  {6.1035156e-05f, 0x0400}, {5.9604645e-08f, 0x0001},
      {INFINITY, 0x7C00}, {-INFINITY, 0xFC00},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(float_to_half(c.value), c.half) << c.value;
    EXPECT_EQ(half_to_float(c.half), c.value) << c.half;
  }
  // Just above 1 neighbouring halves lie 4/4096 apart. So 2/4096 is a tie between 0x3C00 and
  // 0x3C01 and goes to the even 0x3C00, 6/4096 is a tie that goes up to 0x3C02, and 3/4096 is past
  // the middle and gives 0x3C01.
  EXPECT_EQ(float_to_half(1.0f + 2.0f / 4096), 0x3C00) << "halfway rounds to even";
  EXPECT_EQ(float_to_half(1.0f + 6.0f / 4096), 0x3C02) << "halfway rounds to even";
  EXPECT_EQ(float_to_half(1.0f + 3.0f / 4096), 0x3C01);
  // This is 1.5 times the smallest subnormal, a tie between 1 and 2, and the even one is 2.
  EXPECT_EQ(float_to_half(3.0f * 5.9604645e-08f / 2), 0x0002) << "halfway between subnormals, to even";
  EXPECT_EQ(float_to_half(2.9802322e-08f), 0x0000) << "half the smallest subnormal rounds to even zero";
  EXPECT_EQ(float_to_half(70000.0f), 0x7C00) << "too large becomes infinity";
  EXPECT_EQ(float_to_half(1e-9f), 0x0000);
  EXPECT_TRUE(std::isnan(half_to_float(0x7E00)));
  // A NaN has all exponent bits set and a mantissa other than zero. The mantissa check matters,
  // since without one the result would be infinity.
  EXPECT_EQ(float_to_half(NAN) & 0x7C00, 0x7C00);
  EXPECT_NE(float_to_half(NAN) & 0x03FF, 0);
}

TEST(SampleEncoding, TheSrgbCurveRoundTripsAndMirrors) {
  // All 256 byte values go to linear light and back, so the curves' error must stay below half an
  // 8-bit step.
  for (int i = 0; i <= 255; ++i) {
    const float encoded = static_cast<float>(i) / 255.0f;
    EXPECT_EQ(to_unorm(srgb_from_linear(linear_from_srgb(encoded)), 255), static_cast<std::uint32_t>(i));
  }
  EXPECT_FLOAT_EQ(linear_from_srgb(0.5f), 0.21404114f);
  // Negative values take the curve of their magnitude with the sign put back, so they are not cut
  // to zero here.
  EXPECT_FLOAT_EQ(srgb_from_linear(-0.25f), -srgb_from_linear(0.25f));
  EXPECT_GT(srgb_from_linear(2.0f), 1.0f) << "scRGB values past 1 keep going";
}

}  // namespace
}  // namespace tessalind::testing
