// The converter's row pieces against each other: every direct conversion gives exactly the
// bytes of the pivot route (unpack, then pack), on every byte value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/wic/direct_conversions.h"
#include "platform/wic/integer_route.h"
#include "platform/wic/linear_route.h"
#include "platform/wic/pixel_pack.h"
#include "platform/wic/pixel_unpack.h"
#include "platform/wic/sample_encoding.h"

namespace tessalind::testing {
namespace {

using namespace platform::wic;

// The formats direct_pairs tries against one another. A pair without a direct conversion is left
// out there, so a format may be added here before it has one.
const GUID* const formats[] = {
    &GUID_WICPixelFormat1bppIndexed, &GUID_WICPixelFormat2bppIndexed, &GUID_WICPixelFormat4bppIndexed,
    &GUID_WICPixelFormat8bppIndexed, &GUID_WICPixelFormat8bppGray,    &GUID_WICPixelFormat24bppBGR,
    &GUID_WICPixelFormat24bppRGB,    &GUID_WICPixelFormat32bppBGR,    &GUID_WICPixelFormat32bppRGB,
    &GUID_WICPixelFormat32bppBGRA,   &GUID_WICPixelFormat32bppPBGRA,  &GUID_WICPixelFormat32bppRGBA,
    &GUID_WICPixelFormat32bppPRGBA,  &GUID_WICPixelFormat16bppGray,   &GUID_WICPixelFormat48bppRGB,
    &GUID_WICPixelFormat48bppBGR,    &GUID_WICPixelFormat64bppRGB,    &GUID_WICPixelFormat64bppRGBA,
    &GUID_WICPixelFormat64bppBGRA,   &GUID_WICPixelFormat64bppPRGBA,  &GUID_WICPixelFormat64bppPBGRA};

// Four samples a pixel for width pixels, of the source's sample size: the first runs through every value,
// the third the other way, the second is random; the alpha runs through every value for 8-bit samples and
// is 0, full or random for 16-bit ones. Premultiplied pixels hold no colour above their alpha.
std::vector<std::uint8_t> samples_for(const PixelFormatInfo& format, std::uint32_t width) {
  // The seed is fixed, so a given format and width produce the same row on each run and a failure
  // can be repeated.
  std::mt19937 random(7);
  const bool wide = format.bits_per_channel == 16 && format.packing == Packing::samples;
  const std::uint32_t max = wide ? 65535 : 255;
  // Four samples a pixel are made whatever the format holds, so a format with fewer samples, such
  // as 24bpp or indexed, needs only the start of the buffer.
  std::vector<std::uint8_t> out(std::size_t{width} * 4 * (wide ? 2 : 1));
  for (std::uint32_t i = 0; i < width; ++i) {
    // For 8-bit samples, pixel 300 gets 300 % 256 = 44, a random value, 255 - 44 = 211 and alpha
    // 300 >> 8 = 1. Alpha moves on once in 256 pixels, so a row needs 65536 of them to meet each
    // alpha with each value of the first sample.
    std::uint32_t s[4] = {i % (max + 1), static_cast<std::uint32_t>(random()) % (max + 1),
                          max - i % (max + 1),
                          wide ? (i % 5 == 0   ? 0
                                  : i % 5 == 1 ? max
                                               : static_cast<std::uint32_t>(random()) % (max + 1))
                               : (i >> 8) & 0xFF};
    // Only the three colours are lowered and alpha stays as it is: in pixel 300 the 44 and the 211
    // both become 1, the alpha of that pixel.
    if (format.alpha == Alpha::premultiplied)
      for (int c = 0; c < 3; ++c) s[c] = std::min(s[c], s[3]);
    for (int c = 0; c < 4; ++c) {
      if (wide) {
        const auto v = static_cast<std::uint16_t>(s[c]);
        std::memcpy(&out[(std::size_t{i} * 4 + c) * 2], &v, 2);
      } else {
        out[std::size_t{i} * 4 + c] = static_cast<std::uint8_t>(s[c]);
      }
    }
  }
  return out;
}

// A source and a target format with the function that converts between them. The formats are
// references to what find_pixel_format returned, not copies. The tests of the integer and linear
// routes leave direct null, because through_pivot reads only the two formats.
struct Pair {
  const PixelFormatInfo& from;
  const PixelFormatInfo& to;
  DirectConversion direct;
};

// Tries the formats in both directions, since a conversion from one to the other does not imply
// the reverse, and keeps the pairs for which find_direct_conversion returns a function.
std::vector<Pair> direct_pairs() {
  std::vector<Pair> pairs;
  for (const GUID* from : formats)
    for (const GUID* to : formats)
      if (const DirectConversion direct = find_direct_conversion(*from, *to))
        pairs.push_back({*find_pixel_format(*from), *find_pixel_format(*to), direct});
  return pairs;
}

// Gives the bytes the faster routes are measured against: the row is unpacked to pivot pixels and
// then packed into the target. The palette matters only for indexed sources, so a caller without
// them may pass an empty one.
std::vector<std::uint8_t> through_pivot(const Pair& pair, const std::vector<std::uint8_t>& source,
                                        std::uint32_t width, std::span<const WICColor> palette) {
  std::vector<PivotPixel> pivot(width);
  std::vector<std::uint8_t> out(pair.to.row_bytes(width));
  unpack_row(pair.from, source.data(), width, palette, pivot.data());
  pack_row(pair.to, pivot.data(), width, out.data());
  return out;
}

std::vector<WICColor> random_palette() {
  std::mt19937 random(11);
  // With 256 entries each byte value is a valid index, so indexed rows may hold any bytes. The
  // entries take 32 random bits, which makes their alpha vary as well.
  std::vector<WICColor> palette(256);
  for (WICColor& c : palette) c = random();
  return palette;
}

TEST(DirectConversions, MatchThePivotRouteByteForByte) {
  const std::vector<WICColor> palette = random_palette();
  const std::uint32_t width = 256 * 256;  // every alpha with every colour value, for 8-bit samples
  // Kept in a named vector because the failure message works out the pair's position from its
  // address. The count expected at the end is 9 * 8 + 8 * 9 + 8 = 152, so conversions dropped from
  // the lookup fail the test instead of silently going unchecked.
  const std::vector<Pair> pairs = direct_pairs();
  for (const Pair& pair : pairs) {
    const std::vector<std::uint8_t> source = samples_for(pair.from, width);
    std::vector<std::uint8_t> fast(pair.to.row_bytes(width));
    pair.direct(source.data(), fast.data(), width, palette);
    EXPECT_TRUE(fast == through_pivot(pair, source, width, palette))
        << "route " << &pair - pairs.data() << " into " << pair.to.bits_per_pixel << " bits";
  }
  // Every 8-bit layout into every other, and the 16-bit layouts into each.
  EXPECT_GE(pairs.size(), 9u * 8 + 8 * 9 + 8) << "the common pairs have direct conversions";
}

TEST(DirectConversions, EveryRowLengthStopsAtItsLastPixel) {
  const std::vector<WICColor> palette = random_palette();
  for (const Pair& pair : direct_pairs())
    for (std::uint32_t width = 0; width < 40; ++width) {
      const std::vector<std::uint8_t> source = samples_for(pair.from, width);
      const std::size_t size = pair.to.row_bytes(width);
      // The 32 bytes after the row hold a marker, so a conversion that works in blocks and writes
      // a whole block for the last few pixels is caught.
      std::vector<std::uint8_t> fast(size + 32, 0xEE);
      pair.direct(source.data(), fast.data(), width, palette);
      EXPECT_TRUE(
          std::equal(fast.begin(), fast.begin() + size, through_pivot(pair, source, width, palette).begin()))
          << width;
      EXPECT_TRUE(std::all_of(fast.begin() + size, fast.end(), [](std::uint8_t b) { return b == 0xEE; }))
          << "nothing written past a row of " << width;
    }
}

TEST(IntegerRoute, MatchesThePivotRouteByteForByte) {
  const GUID* const integer_formats[] = {
      &GUID_WICPixelFormatBlackWhite,  &GUID_WICPixelFormat2bppGray,    &GUID_WICPixelFormat4bppGray,
      &GUID_WICPixelFormat8bppAlpha,   &GUID_WICPixelFormat8bppGray,    &GUID_WICPixelFormat16bppGray,
      &GUID_WICPixelFormat1bppIndexed, &GUID_WICPixelFormat4bppIndexed, &GUID_WICPixelFormat8bppIndexed,
      &GUID_WICPixelFormat24bppBGR,    &GUID_WICPixelFormat24bppRGB,    &GUID_WICPixelFormat32bppBGR,
      &GUID_WICPixelFormat32bppBGRA,   &GUID_WICPixelFormat32bppPBGRA,  &GUID_WICPixelFormat32bppPRGBA,
      &GUID_WICPixelFormat48bppRGB,    &GUID_WICPixelFormat48bppBGR,    &GUID_WICPixelFormat64bppRGB,
      &GUID_WICPixelFormat64bppRGBA,   &GUID_WICPixelFormat64bppPRGBA,  &GUID_WICPixelFormat64bppPBGRA};
  const std::vector<WICColor> palette = random_palette();
  const std::uint32_t width = 256 * 256 + 3;  // past a whole number of the route's pieces
  int pairs = 0;
  for (const GUID* from : integer_formats)
    for (const GUID* to : integer_formats) {
      const PixelFormatInfo& from_info = *find_pixel_format(*from);
      const PixelFormatInfo& to_info = *find_pixel_format(*to);
      // Only targets are skipped. Indexed and sub-byte formats still take part as sources, which
      // the route has to unpack.
      if (to_info.indexed() || to_info.packing == Packing::sub_byte) continue;  // the quantizer's
      ASSERT_TRUE(integer_route_takes(from_info, to_info));
      ++pairs;
      // No direct function is needed here, as the pair only carries the two formats to
      // through_pivot.
      const Pair pair{from_info, to_info, nullptr};
      const std::vector<std::uint8_t> source = samples_for(from_info, width);
      std::vector<std::uint8_t> fast(to_info.row_bytes(width));
      convert_integer_row(from_info, to_info, source.data(), fast.data(), width, palette);
      EXPECT_TRUE(fast == through_pivot(pair, source, width, palette))
          << "pair " << pairs << ": " << from_info.bits_per_pixel << " to " << to_info.bits_per_pixel
          << " bits";
    }
  EXPECT_FALSE(integer_route_takes(*find_pixel_format(GUID_WICPixelFormat64bppRGBAHalf),
                                   *find_pixel_format(GUID_WICPixelFormat32bppBGRA)))
      << "linear light stays on the pivot";
}

TEST(LinearRoute, EncodesEveryFloatAsThePivotsCurveDoes) {
  // The reference: the linear value is put through the sRGB curve and then scaled to a whole level
  // from 0 to 255.
  auto pivot = [](float v) { return to_unorm(srgb_from_linear(v), 255); };
  std::vector<float> values = {0.0f,    -0.0f, -1.0f,    1.0f,      2.0f, 1e-40f,
                               -1e-40f, 1e30f, INFINITY, -INFINITY, NAN};
  // Floats from 0 to past 1 at a stride, and every float near each level's edge.
  for (std::uint32_t bits = 0; bits <= 0x3F900000u; bits += 1021) {
    float v;
    std::memcpy(&v, &bits, 4);
    values.push_back(v);
  }
  for (std::uint32_t k = 1; k <= 255; ++k) {
    float low = 0, high = 2;  // the edge of level k, by bisection on the pivot itself
    // Keeps pivot(low) below k and pivot(high) at k or above, moving whichever end the midpoint
    // matches. Sixty halvings are more than the gap from 0 to 2 needs, so the two ends finish as
    // neighbouring floats and high is the first one that reaches level k.
    for (int i = 0; i < 60; ++i) (pivot((low + high) / 2) >= k ? high : low) = (low + high) / 2;
    std::uint32_t edge;
    std::memcpy(&edge, &high, 4);
    // Checks 1024 floats on either side of the edge, where a small error in a fast approximation
    // would change the rounded level.
    for (std::uint32_t bits = edge - 1024; bits <= edge + 1024; ++bits) {
      float v;
      std::memcpy(&v, &bits, 4);
      values.push_back(v);
    }
  }
  int wrong = 0;
  for (const float v : values) wrong += srgb8_of_linear(v) != pivot(v);
  EXPECT_EQ(wrong, 0) << "of " << values.size() << " floats";
}

TEST(LinearRoute, MatchesThePivotRouteByteForByte) {
  const GUID* const sources[] = {&GUID_WICPixelFormat128bppRGBAFloat,
                                 &GUID_WICPixelFormat128bppPRGBAFloat,
                                 &GUID_WICPixelFormat96bppRGBFloat,
                                 &GUID_WICPixelFormat64bppRGBAHalf,
                                 &GUID_WICPixelFormat64bppRGBAFixedPoint,
                                 &GUID_WICPixelFormat32bppGrayFloat,
                                 &GUID_WICPixelFormat32bppRGBE};
  const GUID* const targets[] = {&GUID_WICPixelFormat32bppBGRA,  &GUID_WICPixelFormat32bppRGBA,
                                 &GUID_WICPixelFormat32bppPBGRA, &GUID_WICPixelFormat32bppPRGBA,
                                 &GUID_WICPixelFormat24bppBGR,   &GUID_WICPixelFormat24bppRGB,
                                 &GUID_WICPixelFormat32bppBGR,   &GUID_WICPixelFormat8bppAlpha};
  std::mt19937 random(5);
  const std::uint32_t width = 20000;
  for (const GUID* from : sources) {
    const PixelFormatInfo& from_info = *find_pixel_format(*from);
    // Half the row random bytes (every size of float, NaN among them), half samples spread over 0 to 1.2.
    std::vector<std::uint8_t> source(from_info.row_bytes(width));
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(random());
    // Only 32-bit float sources get the in-range samples. Half, fixed-point and shared-exponent
    // rows stay random throughout. For 128bpp the overwritten half is 160000 bytes, or the first
    // 10000 pixels.
    if (from_info.numeric == Numeric::float32)
      for (std::size_t i = 0; i + 4 <= source.size() / 2; i += 4) {
        const float v = static_cast<float>(random() % 12001) / 10000.0f;
        std::memcpy(&source[i], &v, 4);
      }
    for (const GUID* to : targets) {
      const PixelFormatInfo& to_info = *find_pixel_format(*to);
      ASSERT_TRUE(linear_route_takes(from_info, to_info));
      std::vector<std::uint8_t> fast(to_info.row_bytes(width));
      convert_linear_row(from_info, to_info, source.data(), fast.data(), width);
      EXPECT_TRUE(fast == through_pivot({from_info, to_info, nullptr}, source, width, {}))
          << from_info.bits_per_pixel << " to " << to_info.bits_per_pixel << " bits";
    }
  }
  EXPECT_FALSE(linear_route_takes(*find_pixel_format(GUID_WICPixelFormat128bppRGBAFloat),
                                  *find_pixel_format(GUID_WICPixelFormat8bppGray)))
      << "grey is weighed on the encoded values, by the pivot";
}

TEST(DirectConversions, PremultiplyRowHandlesEveryTailLength) {
  for (std::uint32_t width = 0; width < 9; ++width) {
    // The output has four spare bytes after the row, so the marker check at the end has a byte to
    // read even when the width is 0.
    std::vector<std::uint8_t> in(4 * width), out(4 * width + 4, 0xEE);
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<std::uint8_t>(i * 37 + 11);
    premultiply_row(in.data(), out.data(), width);
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t a = in[4 * x + 3];
      for (int c = 0; c < 3; ++c) EXPECT_EQ(out[4 * x + c], premultiply8(in[4 * x + c], a));
      EXPECT_EQ(out[4 * x + 3], a);
    }
    EXPECT_EQ(out[4 * width], 0xEE) << "nothing written past the row";
  }
}

TEST(SampleEncoding, HalfFloatsConvertBothWays) {
  // The pairs include the limits of the half format: 65504 is its largest finite value, 0x0400 its
  // smallest normal one and 0x0001 its smallest subnormal. As an example, -2.5 is -1.25 * 2, which
  // gives 0xC100.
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
  // Just above 1 the halves are 4/4096 apart. So 2/4096 lies midway between 0x3C00 and 0x3C01 and
  // goes to the even 0x3C00, 6/4096 lies midway between 0x3C01 and 0x3C02 and goes up, and 3/4096
  // is simply nearer to 0x3C01.
  EXPECT_EQ(float_to_half(1.0f + 2.0f / 4096), 0x3C00) << "halfway rounds to even";
  EXPECT_EQ(float_to_half(1.0f + 6.0f / 4096), 0x3C02) << "halfway rounds to even";
  EXPECT_EQ(float_to_half(1.0f + 3.0f / 4096), 0x3C01);
  EXPECT_EQ(float_to_half(3.0f * 5.9604645e-08f / 2), 0x0002) << "halfway between subnormals, to even";
  EXPECT_EQ(float_to_half(2.9802322e-08f), 0x0000) << "half the smallest subnormal rounds to even zero";
  EXPECT_EQ(float_to_half(70000.0f), 0x7C00) << "too large becomes infinity";
  EXPECT_EQ(float_to_half(1e-9f), 0x0000);
  EXPECT_TRUE(std::isnan(half_to_float(0x7E00)));
  // A NaN needs the exponent bits full and some mantissa bit set. With an empty mantissa the same
  // exponent would mean infinity, hence the second check.
  EXPECT_EQ(float_to_half(NAN) & 0x7C00, 0x7C00);
  EXPECT_NE(float_to_half(NAN) & 0x03FF, 0);
}

TEST(SampleEncoding, TheSrgbCurveRoundTripsAndMirrors) {
  for (int i = 0; i <= 255; ++i) {
    const float encoded = static_cast<float>(i) / 255.0f;
    // Each of the 256 levels must survive decoding to linear light and encoding again, so the
    // combined error has to stay under half a level.
    EXPECT_EQ(to_unorm(srgb_from_linear(linear_from_srgb(encoded)), 255), static_cast<std::uint32_t>(i));
  }
  EXPECT_FLOAT_EQ(linear_from_srgb(0.5f), 0.21404114f);
  // Negative values are encoded as the mirror image of positive ones instead of being cut to 0, so
  // clamping is left to to_unorm.
  EXPECT_FLOAT_EQ(srgb_from_linear(-0.25f), -srgb_from_linear(0.25f));
  EXPECT_GT(srgb_from_linear(2.0f), 1.0f) << "scRGB values past 1 keep going";
}

}  // namespace
}  // namespace tessalind::testing
