// Compositing primitives against the per-channel formula, at every length the vector loops
// and their tails meet; the clear and the sink's cutting of spans.
#include "platform/d2d/raster/compose.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "tests/platform/d2d_engine/canvas.h"
#include "tests/platform/d2d_engine/reference_over.h"

namespace tessalind::d2d {
namespace {

using testing::reference_over;

// Checks the blend primitives and the solid colour sink pixel by pixel against reference_over. The
// random tests draw premultiplied pixels from generators with fixed seeds, so a failing length and
// position come back on the next run. They keep the pixels from before the blend, because the
// expected value is worked out from those after the result is written. The remaining tests use
// small canvases and chosen colours to pin what is stored, clamped or cut.
std::uint32_t random_premultiplied(std::mt19937& random) {
  const std::uint32_t a = random() % 256;
  return clamp_to_alpha((static_cast<std::uint32_t>(random()) & 0x00ffffffu) | a << 24);
}

// Sources of random alphas, and opaque ones with a translucent pixel every eleventh (runs of
// opaque pixels go over as copies, a run with one translucent pixel does not).
TEST(Compose, EveryPrimitiveMatchesTheFormulaAtEveryLength) {
  std::mt19937 random(11);
  for (const bool opaque_sources : {false, true})
    for (int count = 0; count <= 40; ++count) {
      std::vector<std::uint32_t> dst(count), src(count);
      std::vector<std::uint8_t> coverage(count);
      for (int i = 0; i < count; ++i) {
        dst[i] = random_premultiplied(random);
        src[i] = opaque_sources && i % 11 != 10 ? static_cast<std::uint32_t>(random()) | 0xFF000000u
                                                : random_premultiplied(random);
        coverage[i] = static_cast<std::uint8_t>(i % 5 == 0 ? 255 : random() % 256);
      }
      const std::uint32_t color = random_premultiplied(random);
      const std::uint8_t uniform = static_cast<std::uint8_t>(random() % 256);
      struct Case {
        const char* name;
        std::function<void(std::uint32_t*)> run;
        std::function<std::uint32_t(int)> expected;
      } cases[] = {
          {"blend_over", [&](std::uint32_t* d) { blend_over(d, src.data(), count, coverage.data()); },
           [&](int i) { return reference_over(dst[i], src[i], coverage[i]); }},
          {"blend_over without coverage",
           [&](std::uint32_t* d) { blend_over(d, src.data(), count, nullptr); },
           [&](int i) { return reference_over(dst[i], src[i], 255); }},
          {"blend_over_uniform", [&](std::uint32_t* d) { blend_over_uniform(d, src.data(), count, uniform); },
           [&](int i) { return reference_over(dst[i], src[i], uniform); }},
          {"blend_color_row", [&](std::uint32_t* d) { blend_color_row(d, count, color, coverage.data()); },
           [&](int i) { return reference_over(dst[i], color, coverage[i]); }},
          {"blend_color_run", [&](std::uint32_t* d) { blend_color_run(d, count, color, uniform); },
           [&](int i) { return reference_over(dst[i], color, uniform); }},
          {"blend_color_run full", [&](std::uint32_t* d) { blend_color_run(d, count, color, 255); },
           [&](int i) { return reference_over(dst[i], color, 255); }},
      };
      for (const Case& c : cases) {
        std::vector<std::uint32_t> out = dst;
        c.run(out.data());
        for (int i = 0; i < count; ++i)
          ASSERT_EQ(out[i], c.expected(i)) << c.name << " length " << count << " at " << i;
      }
    }
}

// Runs repeated down rows take their own kernels by width (columns of one or two pixels,
// narrow runs, wide runs) and go through the rows in blocks: every width, over more rows
// than a block, against the formula, the pixels beside the runs left as they were.
TEST(Compose, RunsDownRowsMatchTheFormulaAtEveryWidth) {
  std::mt19937 random(23);
  // Rows 2 to 34 are painted, with two rows above and two below to show stray writes. At the
  // greatest count, 40, the runs take columns 1 to 40, 45 to 84 and 95 to 134; beyond a count of
  // 44 they would overlap and the expected values below would no longer hold.
  constexpr int kWidth = 140, kHeight = 37, kTop = 2, kBottom = 35;
  for (int count = 0; count <= 40; ++count) {
    testing::Canvas canvas(kWidth, kHeight);
    std::vector<std::uint32_t> before(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        before[y * kWidth + x] = random_premultiplied(random);
        canvas.buffer().row(y)[x] = before[y * kWidth + x];
      }
    // Setting the lowest alpha bit keeps the colour from being fully transparent. Alpha can only
    // grow by it, so the channels stay within alpha.
    const std::uint32_t color = random_premultiplied(random) | 0x01000000u;
    const std::uint32_t opaque = pack_premultiplied(9, 8, 7, 255);
    const auto partial = static_cast<std::uint8_t>(1 + random() % 254);
    // A translucent run, an opaque one, and a translucent run of the opaque colour.
    const SpanSink::Run runs[] = {{1, count, 255}, {45, count, 255}, {135 - count, count, partial}};
    SolidColorSink translucent(canvas.buffer(), color);
    translucent.blend_rows(kTop, kBottom, runs, 1);
    SolidColorSink solid(canvas.buffer(), opaque);
    // The pointer skips the first run, which the translucent sink has painted.
    solid.blend_rows(kTop, kBottom, runs + 1, 2);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const std::uint32_t old = before[y * kWidth + x];
        // A pixel in no run, or outside the painted rows, must keep its old value. The column
        // ranges are disjoint, so at most one condition below applies.
        std::uint32_t expected = old;
        if (y >= kTop && y < kBottom) {
          if (x >= 1 && x < 1 + count) expected = reference_over(old, color, 255);
          if (x >= 45 && x < 45 + count) expected = opaque;
          if (x >= 135 - count && x < 135) expected = reference_over(old, opaque, partial);
        }
        ASSERT_EQ(canvas.at(x, y), expected) << "width " << count << " at " << x << "," << y;
      }
  }
}

TEST(Compose, OpaqueColourIsStoredAndInvalidColoursAreCut) {
  testing::Canvas canvas(9, 3, pack_premultiplied(1, 2, 3, 4));
  const std::uint32_t opaque = pack_premultiplied(10, 20, 30, 255);
  SolidColorSink sink(canvas.buffer(), opaque);
  sink.blend_run(0, 0, 9, 255);
  for (int x = 0; x < 9; ++x) EXPECT_EQ(canvas.at(x, 0), opaque);
  // Colour channels above the alpha are no premultiplied colour: cut to it.
  SolidColorSink bright(canvas.buffer(), pack_premultiplied(255, 255, 255, 100));
  bright.blend_run(1, 0, 9, 255);
  EXPECT_EQ(canvas.at(4, 1),
            reference_over(pack_premultiplied(1, 2, 3, 4), pack_premultiplied(100, 100, 100, 100), 255));
}

TEST(Compose, SpansAndClearsOutsideTheBufferAreCut) {
  testing::Canvas canvas(10, 4);
  const std::uint32_t color = pack_premultiplied(0, 0, 255, 255);
  SolidColorSink sink(canvas.buffer(), color);
  const std::uint8_t coverage[20] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                     255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  // Columns -5 to 14 are asked for and 0 to 9 remain, ten pixels. The next run keeps columns 8 and
  // 9; rows -1 and 4 do not exist.
  sink.blend_row(0, -5, 20, coverage);
  sink.blend_run(1, 8, 100, 255);
  sink.blend_run(-1, 0, 10, 255);
  sink.blend_run(4, 0, 10, 255);
  // Columns -3 to 1 are cut to 0 and 1, and 9 to 12 to 9 alone. Rows 2 and 3 exist, which gives 2
  // * (2 + 1) pixels.
  const SpanSink::Run runs[] = {{-3, 5, 255}, {9, 4, 255}};
  sink.blend_rows(2, 40, runs, 2);
  EXPECT_NEAR(canvas.covered_area(), 10 + 2 + 2 * (2 + 1), 1e-9);
  EXPECT_EQ(canvas.at(0, 0), color);
  EXPECT_EQ(canvas.at(9, 1), color);
  EXPECT_EQ(canvas.at(2, 2), 0u);

  testing::Canvas cleared(6, 5, 7);
  // Rows 3 and 4 remain of the first rectangle. The second has its right side left of its left
  // side, so rows 1 and 2 must keep their 7.
  fill_solid(cleared.buffer(), {-2, 3, 100, 100}, 0x11223344u);
  fill_solid(cleared.buffer(), {4, 0, 2, 2}, 0xffffffffu);  // empty
  fill_solid(cleared.buffer(), {0, 0, 6, 1}, 0x01010101u);  // every byte the same: memset
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(cleared.at(x, y), y == 0 ? 0x01010101u : y >= 3 ? 0x11223344u : 7u) << x << "," << y;
}

}  // namespace
}  // namespace tessalind::d2d
