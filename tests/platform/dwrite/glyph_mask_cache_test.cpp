// The glyph mask cache from the inside (its bound and its hits are not visible through the
// renderer): what it keeps, how much, under threads racing to fill it; and that glyphs wholly
// outside the clip leave nothing in it.
#include "platform/dwrite/glyph_mask_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/dwrite/glyph_coverage.h"
#include "tests/platform/dwrite/font_files.h"

namespace tessalind::testing {
namespace {

using platform::dwrite::FaceData;
using platform::dwrite::GlyphBitmap;
using platform::dwrite::GlyphCoverage;
using platform::dwrite::GlyphKey;
using platform::dwrite::GlyphMaskCache;

GlyphKey key_of(std::uint32_t n) {
  return {1000 + n / 65536,
          static_cast<std::uint16_t>(n % 65536),
          0x41800000,
          0x3F800000,
          0,
          0,
          0x3F800000,
          0,
          0,
          0,
          1};
}

// A mask whose size and bytes say which key it was made for.
std::shared_ptr<const GlyphBitmap> mask_for(std::uint32_t n, int side) {
  auto mask = std::make_shared<GlyphBitmap>();
  mask->width = mask->height = side;
  mask->coverage.assign(std::size_t(side) * side, static_cast<std::uint8_t>(n * 37 + 1));
  mask->left = static_cast<int>(n);
  return mask;
}

bool is_mask_for(const GlyphBitmap* mask, std::uint32_t n) {
  return mask && mask->left == static_cast<int>(n) && !mask->coverage.empty() &&
         mask->coverage.front() == static_cast<std::uint8_t>(n * 37 + 1) &&
         mask->coverage.back() == mask->coverage.front();
}

TEST(GlyphMaskCache, FindsWhatItKeptAndTheFirstOfTwoKeepsWins) {
  GlyphMaskCache cache(1 << 20);
  EXPECT_FALSE(cache.find(key_of(1)).found);
  const GlyphBitmap* kept = cache.keep(key_of(1), mask_for(1, 8));
  EXPECT_TRUE(is_mask_for(kept, 1));
  EXPECT_EQ(cache.find(key_of(1)).mask, kept);
  EXPECT_EQ(cache.keep(key_of(1), mask_for(99, 8)), kept)
      << "a thread that rendered it too gets the kept one";
  // A glyph that leaves no mask is remembered as such.
  EXPECT_EQ(cache.keep(key_of(2), nullptr), nullptr);
  const GlyphMaskCache::Found blank = cache.find(key_of(2));
  EXPECT_TRUE(blank.found);
  EXPECT_EQ(blank.mask, nullptr);
  // Larger masks than a thread keeps near it come from the shared part, whole.
  const GlyphBitmap* large = cache.keep(key_of(3), mask_for(3, 400));
  EXPECT_TRUE(is_mask_for(large, 3));
  EXPECT_TRUE(is_mask_for(cache.find(key_of(3)).mask, 3));
  // One above the whole budget is handed out but pushes nothing out.
  const std::size_t before = cache.bytes_held();
  EXPECT_TRUE(is_mask_for(cache.keep(key_of(4), mask_for(4, 1100)), 4));
  EXPECT_EQ(cache.bytes_held(), before);
}

TEST(GlyphMaskCache, NeverHoldsMoreThanItsBudget) {
  struct Case {
    const char* name;
    std::size_t budget;
    int side;  // of each mask
  } cases[] = {{"small masks", 64 << 10, 16},
               {"masks a quarter of the budget", 256 << 10, 128},
               {"masks above the budget", 16 << 10, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlyphMaskCache cache(c.budget);
    for (std::uint32_t n = 0; n < 3000; ++n) {
      EXPECT_TRUE(is_mask_for(cache.keep(key_of(n), mask_for(n, c.side)), n));
      ASSERT_LE(cache.bytes_held(), c.budget) << n;
    }
    EXPECT_GT(cache.bytes_held() + std::size_t(c.side) * c.side, c.budget / 2) << "the budget is used";
  }
}

// A mask one thread keeps drawing from its own front still counts as used behind, so the
// shared part keeps it for the other threads while it evicts masks nobody draws.
TEST(GlyphMaskCache, AMaskAThreadKeepsDrawingStaysForTheOthers) {
  GlyphMaskCache cache(64 << 10);
  cache.keep(key_of(0), mask_for(0, 16));
  for (std::uint32_t n = 1; n < 3000; ++n) {
    ASSERT_TRUE(is_mask_for(cache.find(key_of(0)).mask, 0));
    cache.keep(key_of(n), mask_for(n, 16));
  }
  GlyphMaskCache::Found elsewhere{}, forgotten{};
  std::thread([&] {
    elsewhere = cache.find(key_of(0));
    forgotten = cache.find(key_of(1));
  }).join();
  EXPECT_TRUE(elsewhere.found && is_mask_for(elsewhere.mask, 0));
  EXPECT_FALSE(forgotten.found) << "one drawn once, long ago, is gone";
}

// Every thread walks more keys than the budget holds, finding or keeping each: each answer
// is the mask of the key asked for, and the bound holds when they are done.
TEST(GlyphMaskCache, ThreadsRacingToFillItEachGetTheirKeysMask) {
  constexpr std::size_t budget = 128 << 10;
  constexpr std::uint32_t keys = 4000;
  GlyphMaskCache cache(budget);
  std::vector<std::thread> threads;
  std::vector<int> wrong(16, 0);
  for (int t = 0; t < 16; ++t)
    threads.emplace_back([&, t] {
      for (std::uint32_t i = 0; i < 3 * keys; ++i) {
        const std::uint32_t n = (i * 7919 + t * 131) % keys;
        const GlyphMaskCache::Found found = cache.find(key_of(n));
        const GlyphBitmap* mask = found.found ? found.mask : cache.keep(key_of(n), mask_for(n, 6 + n % 20));
        wrong[t] += !is_mask_for(mask, n);
      }
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 16; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
  EXPECT_LE(cache.bytes_held(), budget);
}

// A long run of very large glyphs wholly off the clip, on each side of it, makes no mask:
// nothing is visited and the process-wide cache holds no more than before.
TEST(GlyphCoverage, GlyphsWhollyOutsideTheClipAreNeitherLookedUpNorRendered) {
  const std::string path = font_file("DejaVu Sans");
  ASSERT_FALSE(path.empty());
  std::shared_ptr<FaceData> face;
  ASSERT_EQ(FaceData::load_file(path, 0, &face), S_OK);
  // The capitals over and over, a quarter pixel apart from one to the next: more masks than
  // the cache holds, were they made.
  constexpr UINT32 count = 20000;
  constexpr float em = 1000.0f;
  std::vector<UINT16> glyphs;
  for (UINT32 i = 0; i < count; ++i) glyphs.push_back(face->glyph_index(U'A' + i % 26));
  ASSERT_NE(glyphs.front(), 0);
  const std::vector<FLOAT> advances(count, 700.25f);
  const DWRITE_GLYPH_RUN run{nullptr, em, count, glyphs.data(), advances.data(), nullptr, 0, 0};
  class Count final : public platform::d2d::GlyphMaskVisitor {
   public:
    void glyph(const platform::d2d::GlyphMask&) override { ++masks; }
    int masks = 0;
  };
  constexpr tessalind::d2d::IntRect target{0, 0, 1000, 1000};
  const struct {
    const char* name;
    D2D1_POINT_2F origin;
    tessalind::d2d::Transform transform;
    bool drawn;
  } cases[] = {
      {"above", {-3000, -1200}, tessalind::d2d::Transform::identity(), false},
      {"below", {-3000, 3000}, tessalind::d2d::Transform::identity(), false},
      {"to the right", {2500, 800}, tessalind::d2d::Transform::identity(), false},
      {"to the left, mirrored", {2500, 800}, {-1, 0, 0, 1, 0, 0}, false},
      {"turned away", {2000, 800}, {0, -1, 1, 0, 0, 0}, false},
      {"across the target", {-3000, 800}, tessalind::d2d::Transform::identity(), true},
  };
  GlyphCoverage& coverage = GlyphCoverage::instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = coverage.bytes_held();
    Count visited;
    ASSERT_EQ(coverage.visit(*face, DWRITE_FONT_SIMULATIONS_NONE, run, c.origin, c.transform, target, true,
                             visited),
              S_OK);
    EXPECT_EQ(visited.masks > 0, c.drawn);
    EXPECT_EQ(coverage.bytes_held() > before, c.drawn);
  }
}

}  // namespace
}  // namespace tessalind::testing
