// One colour over runs and over runs repeated down rows, against the per-channel formula:
// every source alpha over every destination byte, every kernel's width and tail, at several
// alignments and row counts.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/d2d/raster/compose.h"
#include "tests/platform/d2d_engine/canvas.h"
#include "tests/platform/d2d_engine/reference_over.h"

namespace tessalind::d2d {
namespace {

using testing::reference_over;

// 256 pixels in which every channel takes every byte value once.
std::vector<std::uint32_t> every_byte() {
  std::vector<std::uint32_t> pixels(256);
  for (std::uint32_t i = 0; i < 256; ++i)
    pixels[i] = i | ((i + 64) & 0xff) << 8 | ((i + 128) & 0xff) << 16 | ((i + 192) & 0xff) << 24;
  return pixels;
}

// A colour of the given alpha whose channels lie anywhere from 0 to the alpha.
std::uint32_t colour_of_alpha(std::uint32_t alpha, std::mt19937& random) {
  auto below = [&] { return static_cast<std::uint8_t>(random() % (alpha + 1)); };
  return pack_premultiplied(below(), static_cast<std::uint8_t>(alpha), below(),
                            static_cast<std::uint8_t>(alpha));
}

TEST(ColorRun, EveryAlphaOverEveryByteAtEveryKernelWidth) {
  std::mt19937 random(5);
  const std::vector<std::uint32_t> before = every_byte();
  const int lengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 23, 24, 31, 33, 47, 240};
  for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
    const std::uint32_t color = colour_of_alpha(alpha, random);
    for (int coverage : {255, 77}) {
      for (int length : lengths) {
        for (int offset : {0, 1, 3, 6}) {
          // The run in the middle of a row, which also checks that its neighbours stay.
          std::vector<std::uint32_t> row = before;
          blend_color_run(row.data() + offset, length, color, static_cast<std::uint8_t>(coverage));
          for (int i = 0; i < 256; ++i) {
            const bool inside = i >= offset && i < offset + length;
            ASSERT_EQ(row[i], inside ? reference_over(before[i], color, coverage) : before[i])
                << "alpha " << alpha << " coverage " << coverage << " length " << length << " offset "
                << offset << " at " << i;
          }
        }
      }
    }
  }
}

// Runs repeated down 1 to n rows, each width at several columns (so at several alignments),
// over a picture of every byte.
TEST(ColorRun, RunsDownEveryRowCountMatchTheFormula) {
  std::mt19937 random(9);
  constexpr int kWidth = 64, kHeight = 24;
  const int widths[] = {1, 2, 3, 4, 7, 8, 9, 16, 17, 33, 40};
  for (int rows = 1; rows <= 21; ++rows) {
    for (int width : widths) {
      for (int x : {0, 1, 5, 64 - width}) {
        testing::Canvas canvas(kWidth, kHeight);
        std::vector<std::uint32_t> before(kWidth * kHeight);
        for (std::uint32_t& p : before) p = static_cast<std::uint32_t>(random());
        for (int y = 0; y < kHeight; ++y)
          for (int i = 0; i < kWidth; ++i) canvas.buffer().row(y)[i] = before[y * kWidth + i];
        const std::uint32_t color = colour_of_alpha(1 + random() % 254, random);
        const auto coverage = static_cast<std::uint8_t>(random() % 2 ? 255 : 1 + random() % 254);
        SolidColorSink sink(canvas.buffer(), color);
        const SpanSink::Run run{x, width, coverage};
        sink.blend_rows(1, 1 + rows, &run, 1);
        for (int y = 0; y < kHeight; ++y)
          for (int i = 0; i < kWidth; ++i) {
            const std::uint32_t old = before[y * kWidth + i];
            const bool inside = y >= 1 && y < 1 + rows && i >= x && i < x + width;
            ASSERT_EQ(canvas.at(i, y), inside ? reference_over(old, color, coverage) : old)
                << rows << " rows of width " << width << " at x " << x << ": pixel " << i << "," << y;
          }
      }
    }
  }
}

}  // namespace
}  // namespace tessalind::d2d
