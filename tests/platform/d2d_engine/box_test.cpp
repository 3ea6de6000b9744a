// Boxes and rings against the coverage formula pixel by pixel: a pixel's coverage is the
// product of the box's overlaps with its column and its row, less the inner box's, rounded
// once to 0..255. Aliased boxes cover the pixels whose centres are inside.
#include "platform/d2d/raster/box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace tessalind::d2d {
namespace {

// The recorder's arrays and the compared pixels both span this square and are indexed `y * kSide +
// x`, so `at` takes coordinates from 0 to 47 only.
constexpr int kSide = 48;

// Each pixel's coverage as the sink receives it; a pixel reached twice, or runs out of
// order, outside the clip or from the per-row entry points, fail the test.
class CoverageRecorder final : public SpanSink {
 public:
  // Coverage starts at zero, so a pixel the box never reaches reads as 0, the value expected
  // outside the box and outside the clip.
  explicit CoverageRecorder(const IntRect& clip)
      : clip_(clip), coverage_(kSide * kSide, 0), reached_(kSide * kSide, false) {}
  void blend_row(int, int, int, const std::uint8_t*) override {
    ADD_FAILURE() << "a box has no coverage rows";
  }
  void blend_run(int, int, int, std::uint8_t) override { ADD_FAILURE() << "a box's runs come in bands"; }
  // One call is a band: the same runs repeated in every row from top to bottom - 1. The order and
  // range checks come first, then the band is spread out into single pixels.
  void blend_rows(int top, int bottom, const Run* runs, int run_count) override {
    EXPECT_LT(top, bottom);
    // Equality is allowed because bands may touch, as bottom is exclusive. The far negative
    // starting value lets the first band begin anywhere.
    EXPECT_GE(top, last_bottom_) << "bands in increasing y";
    last_bottom_ = bottom;
    EXPECT_GE(top, clip_.top);
    EXPECT_LE(bottom, clip_.bottom);
    for (int i = 0; i < run_count; ++i) {
      const Run& run = runs[i];
      EXPECT_GT(run.count, 0);
      // Runs of zero coverage count as failures too: the filler has to leave them out.
      EXPECT_GT(run.coverage, 0);
      EXPECT_GE(run.x, clip_.left);
      EXPECT_LE(run.x + run.count, clip_.right);
      if (i > 0) {
        EXPECT_GE(run.x, runs[i - 1].x + runs[i - 1].count) << "runs in increasing x";
      }
    }
    // The EXPECT_ checks above don't stop the function, so the loops clamp to the picture to keep
    // a misplaced run from writing outside the arrays.
    for (int y = std::max(top, 0); y < std::min(bottom, kSide); ++y)
      for (int i = 0; i < run_count; ++i)
        for (int x = std::max(runs[i].x, 0); x < std::min(runs[i].x + runs[i].count, kSide); ++x) {
          EXPECT_FALSE(reached_[y * kSide + x]) << "pixel " << x << "," << y << " twice";
          reached_[y * kSide + x] = true;
          coverage_[y * kSide + x] = runs[i].coverage;
        }
  }
  std::uint8_t at(int x, int y) const { return coverage_[y * kSide + x]; }

 private:
  IntRect clip_;
  int last_bottom_ = -1 << 30;
  std::vector<std::uint8_t> coverage_;
  std::vector<bool> reached_;
};

// Length of the part of [a, b] that lies within [x, x + 1]. For 4.25 to 20.75, column 4 gets 0.75,
// column 10 gets 1, and column 21 gets 0, since its negative difference is raised to zero.
double overlap(double a, double b, int x) {
  return std::max(0.0, std::min(b, x + 1.0) - std::max(a, 1.0 * x));
}

// Moves each edge to the first pixel whose centre is at or past it: 3.5 becomes 3 and 3.6 becomes
// 4. A centre lying on the left or top edge is thus inside, and one on the right or bottom edge is
// outside.
Rect centres(const Rect& r) {
  auto snap = [](float v) { return static_cast<float>(std::ceil(static_cast<double>(v) - 0.5)); };
  return {snap(r.left), snap(r.top), snap(r.right), snap(r.bottom)};
}

std::uint8_t expected_coverage(Rect outer, const Rect* inner_rect, bool antialias, int x, int y) {
  if (!antialias) outer = centres(outer);
  // For the box from (4.25, 5.5), pixel (4, 5) is covered 0.75 * 0.5 = 0.375, which gives 95.625
  // and rounds to 96.
  double c = overlap(outer.left, outer.right, x) * overlap(outer.top, outer.bottom, y);
  if (inner_rect) {
    const Rect inner = antialias ? *inner_rect : centres(*inner_rect);
    // Subtracted before any rounding. In the ring from 3.5 with its hole from 4.5, pixel (4, 4)
    // keeps 1 - 0.25 = 0.75, which is 191.
    c -= overlap(inner.left, inner.right, x) * overlap(inner.top, inner.bottom, y);
  }
  return static_cast<std::uint8_t>(std::clamp(c, 0.0, 1.0) * 255 + 0.5);
}

// Walks the whole picture and not just the clip, so paint outside the clip fails as well. The
// ASSERT_ leaves only this function, and a caller that loops has to ask HasFatalFailure itself.
void expect_formula(const Rect& outer, const Rect* inner, const IntRect& clip, bool antialias) {
  CoverageRecorder sink(clip);
  fill_box(outer, inner, clip, antialias, sink);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
      const std::uint8_t expected = inside ? expected_coverage(outer, inner, antialias, x, y) : 0;
      ASSERT_EQ(sink.at(x, y), expected)
          << "pixel " << x << "," << y << " of box " << outer.left << "," << outer.top << "," << outer.right
          << "," << outer.bottom << (inner ? " ring" : "") << (antialias ? "" : " aliased");
    }
}

TEST(Box, ChosenBoxesAndRingsMatchTheFormula) {
  const IntRect whole{0, 0, kSide, kSide};
  struct Case {
    Rect outer;
    bool has_inner;
    Rect inner;
    IntRect clip;
  } cases[] = {
      {{4, 5, 20, 30}, false, {}, whole},                                       // aligned
      {{4.25f, 5.5f, 20.75f, 30.125f}, false, {}, whole},                       // fractional
      {{7.2f, 7.3f, 7.7f, 7.9f}, false, {}, whole},                             // within one pixel
      {{7.2f, 3, 7.7f, 40}, false, {}, whole},                                  // within one column
      {{2, 9.1f, 44, 9.6f}, false, {}, whole},                                  // within one row
      {{-10, -3.5f, 60, 70}, false, {}, whole},                                 // past the clip on every side
      {{5.5f, 5.5f, 30.5f, 30.5f}, false, {}, {10, 12, 20, 25}},                // cut by a clip
      {{3, 3, 23, 33}, true, {5, 5, 21, 31}, whole},                            // aligned ring
      {{3.5f, 3.5f, 23.5f, 33.5f}, true, {4.5f, 4.5f, 22.5f, 32.5f}, whole},    // one-pixel ring on centres
      {{2.3f, 4.6f, 30.1f, 20.9f}, true, {4.3f, 6.6f, 28.1f, 18.9f}, whole},    // fractional ring
      {{9.9f, 9.9f, 12.1f, 12.1f}, true, {10.9f, 10.9f, 11.1f, 11.1f}, whole},  // inner within a pixel
      {{9.25f, 9.25f, 11.75f, 11.75f}, true, {9.75f, 9.75f, 11.25f, 11.25f}, whole},
      {{4, 4, 40, 40}, true, {4, 6, 40, 38}, whole},  // sides of no width
      {{4.5f, 4.5f, 40.5f, 40.5f}, true, {6.5f, 6.5f, 38.5f, 38.5f}, {0, 20, 48, 21}},
      {{-1e30f, -1e30f, 1e30f, 1e30f}, false, {}, whole},  // huge
      {{-1e30f, -1e30f, 1e30f, 1e30f}, true, {-1e29f, 3.5f, 1e29f, 7.25f}, whole},
  };
  // Every case runs in both modes because snapping can change the shape. The hole from 10.9 to
  // 11.1 snaps to 11 on both sides and vanishes, while its outer box becomes the full pixels 10
  // and 11.
  for (const Case& c : cases)
    for (bool antialias : {true, false})
      expect_formula(c.outer, c.has_inner ? &c.inner : nullptr, c.clip, antialias);
}

TEST(Box, RandomBoxesAndRingsMatchTheFormula) {
  // The fixed seed repeats the same boxes on each run, so a failure can be reproduced.
  std::mt19937 random(7);
  // Edges on whole pixels, on halves and quarters, and anywhere.
  auto coordinate = [&](float low, float high) {
    std::uniform_real_distribution<float> d(low, high);
    const float v = d(random);
    switch (random() % 4) {
      case 0:
        return std::floor(v);
      case 1:
        return std::floor(v * 2) / 2;
      case 2:
        return std::floor(v * 4) / 4;
      default:
        return v;
    }
  };
  for (int i = 0; i < 2000; ++i) {
    Rect outer;
    outer.left = coordinate(-6, 44);
    outer.top = coordinate(-6, 44);
    // Rounding down in `coordinate` can yield a size of 0. The minimum keeps the box from being
    // empty.
    outer.right = outer.left + std::max(coordinate(0, 30), 0.01f);
    outer.bottom = outer.top + std::max(coordinate(0, 30), 0.01f);
    const float half = std::max(coordinate(0, 4), 0.05f);
    const Rect inner{outer.left + half, outer.top + half, outer.right - half, outer.bottom - half};
    // A box too small for its border would turn the inner box inside out: width 5 with a border of
    // 3 puts inner.right 1 left of inner.left. Such a round is tested as a plain box.
    const bool ring = i % 2 == 1 && inner.right > inner.left && inner.bottom > inner.top;
    IntRect clip{0, 0, kSide, kSide};
    // Left and top fall in 0..19, right and bottom in 28..47, so the clip is at least 9 pixels
    // wide and high.
    if (i % 5 == 0)
      clip = {static_cast<int>(random() % 20), static_cast<int>(random() % 20),
              28 + static_cast<int>(random() % 20), 28 + static_cast<int>(random() % 20)};
    // Rings come every 2nd round, clips every 5th and aliasing every 3rd. These share no factor,
    // so any 30 rounds in a row meet every combination, save where a ring didn't fit.
    expect_formula(outer, ring ? &inner : nullptr, clip, i % 3 != 0);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace tessalind::d2d
