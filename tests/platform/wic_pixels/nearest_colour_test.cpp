// The cell table's nearest entry is always the one a search of the whole palette finds, ties (the first
// entry) included, for colours anywhere in range: on cell edges, between them, and at the ends.
#include "platform/wic/nearest_colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tessalind::platform::wic {
namespace {

// The generator comes in by reference, so each call carries on from the last draw. Channels are
// whole numbers from 0 to 255 held as floats, and alpha is 255 unless transparent is set.
std::vector<PaletteEntry> random_palette(std::mt19937& random, std::size_t count, bool transparent) {
  std::vector<PaletteEntry> entries;
  for (std::size_t i = 0; i < count; ++i)
    entries.push_back({float(random() % 256), float(random() % 256), float(random() % 256),
                       transparent ? float(random() % 256) : 255.0f});
  return entries;
}

// Values that meet every cell's edges and the spaces between them.
std::vector<float> probe_values() {
  std::vector<float> values;
  for (int edge = 0; edge <= 256; edge += 8)
    for (float offset : {-0.5f, -0.001f, 0.0f, 0.001f, 0.5f, 3.99f})
      if (edge + offset >= 0 && edge + offset <= 255) values.push_back(edge + offset);
  // No edge plus offset gives 255 itself: the group at 248 stops at 251.99, and the one at 256
  // starts at 255.5, which the range test drops.
  values.push_back(255.0f);
  return values;
}

TEST(NearestColour, AgreesWithASearchOfEveryEntry) {
  // One seeded generator feeds both the palettes and the probes, so adding or moving a case
  // changes the draws that follow it.
  std::mt19937 random(7);
  std::vector<PaletteEntry> duplicated = random_palette(random, 40, false);
  duplicated.insert(duplicated.end(), duplicated.begin(), duplicated.end());  // every colour twice: ties
  std::vector<PaletteEntry> greys;
  for (int i = 0; i < 16; ++i) greys.push_back({i * 17.0f, i * 17.0f, i * 17.0f, 255});
  const struct {
    const char* name;
    std::vector<PaletteEntry> entries;
    // Where this is false, the entries and the probes all have alpha 255, so alpha cannot sway the
    // choice.
    bool weigh_alpha;
  } cases[] = {
      {"256 opaque colours", random_palette(random, 256, false), false},
      {"256 colours of any alpha", random_palette(random, 256, true), true},
      {"ties", duplicated, false},
      {"a grey ramp", greys, false},
      {"one entry", {{10, 200, 30, 255}}, false},
      {"two far corners with alpha", {{0, 0, 0, 0}, {255, 255, 255, 255}}, true},
  };
  const std::vector<float> values = probe_values();
  std::uniform_real_distribution<float> anywhere(0.0f, 255.0f);
  for (const auto& c : cases) {
    NearestColour table(c.entries, c.weigh_alpha);
    // Counting gives one failure per case, where an expectation on each probe could give 172,962.
    std::size_t mismatches = 0;
    auto check = [&](float r, float g, float b, float a) {
      if (table.nearest(r, g, b, a) != table.search_all(r, g, b, a)) ++mismatches;
    };
    // Red and green cross all 191 probe values, but blue takes two random picks per pair: 72,962
    // probes instead of almost seven million.
    for (float r : values)
      for (float g : values)
        for (float b : {values[random() % values.size()], values[random() % values.size()]})
          check(r, g, b, c.weigh_alpha ? values[random() % values.size()] : 255.0f);
    for (int i = 0; i < 50000; ++i) {
      const float r = anywhere(random), g = anywhere(random), b = anywhere(random);
      check(r, g, b, c.weigh_alpha ? anywhere(random) : 255.0f);
      check(std::round(r), std::round(g), std::round(b),
            c.weigh_alpha ? std::round(anywhere(random)) : 255.0f);
    }
    EXPECT_EQ(mismatches, 0u) << c.name;
  }
}

TEST(NearestColour, ColoursOutOfRangeGetTheSearchsAnswer) {
  NearestColour table({{0, 0, 0, 255}, {255, 255, 255, 255}}, false);
  // NaN compares false with every bound, so it tests a different path through a range check than
  // -1 or 256 does.
  for (float odd : {NAN, -1.0f, 256.0f, INFINITY})
    EXPECT_EQ(table.nearest(odd, 250, 250, 255), table.search_all(odd, 250, 250, 255)) << odd;
}

}  // namespace
}  // namespace tessalind::platform::wic
