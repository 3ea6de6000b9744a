// The bitmap sampler against the sampling formula evaluated in double precision, on a table
// of maps (identity, translations, scales, rotations, shears, mirrors, points far outside),
// source rectangles and bitmaps from 1 x 1 to 4096 wide, at lengths that meet every vector
// loop and its tail.
#include "platform/d2d/bitmap_sampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace tessalind::platform::d2d {
namespace {

struct Bitmap {
  int width, height;
  std::vector<std::uint32_t> pixels;
  engine::PixelBuffer buffer() {
    return {reinterpret_cast<std::uint8_t*>(pixels.data()), width, height, std::ptrdiff_t(width) * 4};
  }
  std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Noise, so that every tap and weight shows; premultiplied unless told otherwise.
Bitmap noise(int width, int height, bool premultiplied, unsigned seed) {
  std::mt19937 random(seed);
  Bitmap b{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)};
  for (std::uint32_t& p : b.pixels) {
    p = static_cast<std::uint32_t>(random());
    if (premultiplied) p = engine::clamp_to_alpha(p);
  }
  return b;
}

// The pixel the sampler hands on: channels cut to the alpha, or the alpha made full.
std::uint32_t handed_on(std::uint32_t p, bool ignore_alpha) {
  return ignore_alpha ? p | 0xFF000000u : engine::clamp_to_alpha(p);
}

int hold(double c, int low, int high) {
  if (!(c > low)) return low;
  if (c >= high) return high;
  return static_cast<int>(c);
}

// The formula at the bitmap point (u, v): the pixel under it, or the four centres around it
// with weights of 1/256ths rounded half up, blended channel by channel.
std::uint32_t reference(const Bitmap& b, const engine::IntRect& s, bool linear, double u, double v) {
  if (!linear)
    return b.at(hold(std::floor(u), s.left, s.right - 1), hold(std::floor(v), s.top, s.bottom - 1));
  const double fu = u - 0.5, fv = v - 0.5, bu = std::floor(fu), bv = std::floor(fv);
  const int x0 = hold(bu, s.left, s.right - 1), x1 = hold(bu + 1, s.left, s.right - 1);
  const int y0 = hold(bv, s.top, s.bottom - 1), y1 = hold(bv + 1, s.top, s.bottom - 1);
  const auto weight = [](double f) {
    return std::isfinite(f) ? std::uint32_t(std::floor(std::clamp(f, 0.0, 1.0) * 256 + 0.5)) : 0u;
  };
  const std::uint32_t wx = weight(fu - bu), wy = weight(fv - bv);
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const auto c = [&](int x, int y) { return (b.at(x, y) >> shift) & 0xFF; };
    const std::uint32_t top = c(x0, y0) * (256 - wx) + c(x1, y0) * wx;
    const std::uint32_t bottom = c(x0, y1) * (256 - wx) + c(x1, y1) * wx;
    result |= std::min((top * (256 - wy) + bottom * wy + 32768) >> 16, 255u) << shift;
  }
  return result;
}

struct Map {
  const char* name;
  engine::Transform device_to_bitmap;
};

engine::Transform rotation(double degrees, double scale, double dx, double dy) {
  const double r = degrees * std::numbers::pi / 180;
  return {float(std::cos(r) * scale),
          float(std::sin(r) * scale),
          float(-std::sin(r) * scale),
          float(std::cos(r) * scale),
          float(dx),
          float(dy)};
}

const Map maps[] = {
    {"identity", {1, 0, 0, 1, 0, 0}},
    {"integer translation", {1, 0, 0, 1, 3, -2}},
    {"fractional translation", {1, 0, 0, 1, 0.25f, -0.7f}},
    {"translation by a 512th", {1, 0, 0, 1, 1.0f / 512, 1.0f / 512}},
    {"scaled up 3x", {1.0f / 3, 0, 0, 1.0f / 3, 0.1f, 0.2f}},
    {"scaled down 2.5x", {2.5f, 0, 0, 2.5f, -1, 0.5f}},
    {"stretched across, squeezed down", {0.37f, 0, 0, 1.9f, 0, 0}},
    {"mirrored across", {-1, 0, 0, 1, 40.5f, 0}},
    {"mirrored both ways, scaled", {-0.8f, 0, 0, -1.3f, 30, 20}},
    {"rotated 30 degrees", rotation(30, 1, 5, -3)},
    {"rotated 90 degrees", rotation(90, 1, 0, 0)},
    {"rotated 200 degrees, scaled down", rotation(200, 1.7, 60, 40)},
    {"rotated 7 degrees, scaled up", rotation(7, 0.31, 2.5, 1.5)},
    {"sheared", {1, 0.3f, -0.45f, 1, 0, 0}},
    {"far outside", {1, 0, 0, 1, -1e6f, 3e5f}},
    {"stretched beyond float", {1e30f, 0, 0, 1e30f, 0, 0}},
};

struct Size {
  int width, height;
};
const Size sizes[] = {{1, 1}, {1, 7}, {9, 1}, {2, 2}, {3, 5}, {37, 29}, {4096, 3}};

// Where the formula may land for the sampler's float arithmetic: it is evaluated at the point
// and at the points one rounding error away on either axis. A sample must be one of those
// pixels (nearest) or within one level of their channels (linear).
::testing::AssertionResult matches_formula(const Bitmap& b, const engine::IntRect& s,
                                           const engine::Transform& m, bool linear, bool ignore_alpha, int x,
                                           int y, std::uint32_t got) {
  const double cx = x + 0.5, cy = y + 0.5;
  const double u = cx * m.m11 + cy * m.m21 + m.dx, v = cx * m.m12 + cy * m.m22 + m.dy;
  const double eu = 1e-6 * (1 + std::fabs(cx * m.m11) + std::fabs(cy * m.m21) + std::fabs(m.dx));
  const double ev = 1e-6 * (1 + std::fabs(cx * m.m12) + std::fabs(cy * m.m22) + std::fabs(m.dy));
  int low[4] = {255, 255, 255, 255}, high[4] = {0, 0, 0, 0};
  bool found = false;
  for (int su = -1; su <= 1; ++su)
    for (int sv = -1; sv <= 1; ++sv) {
      const std::uint32_t want = handed_on(reference(b, s, linear, u + su * eu, v + sv * ev), ignore_alpha);
      found = found || want == got;
      for (int k = 0; k < 4; ++k) {
        low[k] = std::min(low[k], int(want >> (8 * k) & 0xFF));
        high[k] = std::max(high[k], int(want >> (8 * k) & 0xFF));
      }
    }
  if (!linear && found) return ::testing::AssertionSuccess();
  bool within = linear;
  for (int k = 0; k < 4 && within; ++k) {
    const int c = int(got >> (8 * k) & 0xFF);
    within = c >= low[k] - 1 && c <= high[k] + 1;
  }
  if (within) return ::testing::AssertionSuccess();
  char text[160];
  std::snprintf(text, sizeof text, "pixel (%d, %d) sampled 0x%08X, the formula at (%.6f, %.6f) gives 0x%08X",
                x, y, got, u, v, handed_on(reference(b, s, linear, u, v), ignore_alpha));
  return ::testing::AssertionFailure() << text;
}

// Samples rows of the device across the bitmap's reach, from left of it, in one fetch and in
// pieces of every length up to 19, and checks each pixel.
void check_rows(Bitmap& b, const engine::IntRect& source, const engine::Transform& map, bool linear,
                bool ignore_alpha, const std::string& what) {
  BitmapSampler sampler(b.buffer(), map, source, linear, ignore_alpha);
  const int first = -3, width = std::min(b.width, 600) + 9;
  const int rows[] = {-2, 0, 1, b.height / 2, b.height + 1};
  std::vector<std::uint32_t> out(std::size_t(std::max(b.width, width)) + 8);
  for (int y : rows) {
    for (int piece : {width, 1, 3, 7, 8, 9, 16, 19}) {
      for (int x = first; x < first + width; x += piece) {
        const int count = std::min(piece, first + width - x);
        sampler.fetch(y, x, count, out.data());
        for (int i = 0; i < count; ++i)
          ASSERT_TRUE(matches_formula(b, source, map, linear, ignore_alpha, x + i, y, out[std::size_t(i)]))
              << what << ", piece " << piece;
      }
    }
  }
  if (b.width > 600) {  // the whole width in one fetch
    sampler.fetch(1, 0, b.width, out.data());
    for (int i = 0; i < b.width; ++i)
      ASSERT_TRUE(matches_formula(b, source, map, linear, ignore_alpha, i, 1, out[std::size_t(i)])) << what;
  }
}

// check_rows under every map of the table, nearest and linear.
void check_every_map(Bitmap& b, const engine::IntRect& source, bool ignore_alpha, const std::string& what) {
  for (const Map& m : maps)
    for (bool linear : {false, true})
      check_rows(b, source, m.device_to_bitmap, linear, ignore_alpha,
                 what + ", " + m.name + (linear ? ", linear" : ", nearest"));
}

TEST(BitmapSampler, EverySampleFollowsTheFormulaUnderEveryMap) {
  unsigned seed = 1;
  for (const Size& size : sizes) {
    Bitmap b = noise(size.width, size.height, true, seed++);
    check_every_map(b, {0, 0, size.width, size.height}, false,
                    std::to_string(size.width) + " x " + std::to_string(size.height));
  }
}

TEST(BitmapSampler, ASourceRectangleHoldsSamplesWithinItsEdges) {
  Bitmap b = noise(40, 30, true, 7);
  const engine::IntRect sources[] = {{5, 4, 17, 21}, {12, 9, 13, 10}, {0, 29, 40, 30}, {39, 0, 40, 30}};
  for (const engine::IntRect& source : sources)
    check_every_map(b, source, false,
                    "source from " + std::to_string(source.left) + ", " + std::to_string(source.top));
}

TEST(BitmapSampler, ChannelsAboveAlphaAreCutAndAnIgnoredAlphaIsFull) {
  Bitmap b = noise(23, 11, false, 9);
  for (bool ignore_alpha : {false, true})
    check_every_map(b, {0, 0, 23, 11}, ignore_alpha, ignore_alpha ? "alpha ignored" : "channels above alpha");
}

}  // namespace
}  // namespace tessalind::platform::d2d
