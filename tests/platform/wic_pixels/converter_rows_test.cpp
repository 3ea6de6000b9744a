// The converter's row pieces against each other: every direct conversion gives exactly the
// bytes of the pivot route (unpack, then pack), on every byte value.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/wic/direct_conversions.h"
#include "platform/wic/pixel_pack.h"
#include "platform/wic/pixel_unpack.h"

namespace tessalind::testing {
namespace {

using namespace platform::wic;

const GUID* const formats[] = {
    &GUID_WICPixelFormat1bppIndexed, &GUID_WICPixelFormat2bppIndexed, &GUID_WICPixelFormat4bppIndexed,
    &GUID_WICPixelFormat8bppIndexed, &GUID_WICPixelFormat8bppGray,    &GUID_WICPixelFormat24bppBGR,
    &GUID_WICPixelFormat24bppRGB,    &GUID_WICPixelFormat32bppBGR,    &GUID_WICPixelFormat32bppBGRA,
    &GUID_WICPixelFormat32bppPBGRA,  &GUID_WICPixelFormat32bppRGBA,   &GUID_WICPixelFormat32bppPRGBA};

TEST(DirectConversions, MatchThePivotRouteByteForByte) {
  std::mt19937 random(7);
  std::vector<WICColor> palette(256);
  for (WICColor& c : palette) c = random();
  // Every alpha with every colour value, in 32-bit pixels; other formats read the same bytes.
  const std::uint32_t width = 256 * 256;
  std::vector<std::uint8_t> in(std::size_t{width} * 4);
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
      if (!direct) continue;
      ++routes;
      const PixelFormatInfo& from_info = *find_pixel_format(*from);
      const PixelFormatInfo& to_info = *find_pixel_format(*to);
      // Premultiplied pixels hold no colour above their alpha.
      std::vector<std::uint8_t> source = in;
      if (from_info.alpha == Alpha::premultiplied)
        for (std::size_t i = 0; i < source.size(); i += 4)
          for (int c = 0; c < 3; ++c) source[i + c] = std::min(source[i + c], source[i + 3]);
      std::vector<std::uint8_t> fast(to_info.row_bytes(width)), slow(fast.size());
      direct(source.data(), fast.data(), width, palette);
      unpack_row(from_info, source.data(), width, palette, pivot.data());
      pack_row(to_info, pivot.data(), width, slow.data());
      EXPECT_EQ(fast, slow) << "route " << routes;
    }
  EXPECT_GE(routes, 20) << "the common pairs have direct conversions";
}

TEST(DirectConversions, PremultiplyRowHandlesEveryTailLength) {
  for (std::uint32_t width = 0; width < 9; ++width) {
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

}  // namespace
}  // namespace tessalind::testing
