#include "platform/wic/srgb8_levels.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/wic/sample_encoding.h"

namespace tessalind::platform::wic {
namespace {

std::uint8_t reference(float v) { return static_cast<std::uint8_t>(to_unorm(srgb_from_linear(v), 255)); }

float float_of(std::uint32_t bits) {
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

std::uint32_t bits_of(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return bits;
}

// How far either side of each level's edge the search's answer is checked, in steps of one float.
constexpr std::uint32_t checked_neighbours = 256;

using Edges = std::array<float, 255>;

// How many of the edges v reaches; NaN and negatives reach none.
std::uint32_t level_among(const Edges& edges, float v) {
  if (!(v >= edges[0])) return 0;
  return static_cast<std::uint32_t>(std::upper_bound(edges.begin(), edges.end(), v) - edges.begin());
}

// For each level k from 1 to 255, the smallest non-negative float the curve takes to k or more, by
// bisection over bit patterns (positive floats order as their bits do); false when the curve does not rise
// cleanly through an edge.
bool find_edges(Edges& edges) {
  for (std::uint32_t k = 1; k <= 255; ++k) {
    std::uint32_t low = 0, high = Srgb8Levels::infinity_bits;  // reference(low) < k <= reference(high)
    while (high - low > 1) {
      const std::uint32_t middle = low + (high - low) / 2;
      (reference(float_of(middle)) >= k ? high : low) = middle;
    }
    edges[k - 1] = float_of(high);
  }
  for (const float edge : edges) {
    const std::uint32_t bits = bits_of(edge);
    for (std::uint32_t b = bits - std::min(bits, checked_neighbours); b <= bits + checked_neighbours; ++b)
      if (level_among(edges, float_of(b)) != reference(float_of(b))) return false;
  }
  return true;
}

struct Table {
  std::vector<std::uint32_t> entries;
  Srgb8Levels levels;
  bool exact;
};

constexpr std::uint32_t entry(std::uint32_t level, std::uint32_t edge_low) {
  return level << Srgb8Levels::level_shift | edge_low;
}
constexpr std::uint32_t no_edge = 0x10000;

// Levels rise with the bits, so a bucket whose last float is at most one level above its first holds at
// most that one edge, and the entry gives every float in it the level the edges do.
Table make_table() {
  Table table{};
  Edges edges{};
  if (!find_edges(edges)) return table;
  const std::uint32_t first = bits_of(edges.front()) >> Srgb8Levels::bucket_shift;
  const std::uint32_t last = bits_of(edges.back()) >> Srgb8Levels::bucket_shift;
  table.entries.push_back(entry(0, no_edge));
  for (std::uint32_t bucket = first; bucket <= last; ++bucket) {
    const std::uint32_t start = bucket << Srgb8Levels::bucket_shift;
    const std::uint32_t level = level_among(edges, float_of(start));
    const std::uint32_t end_level = level_among(edges, float_of(start | 0xFFFF));
    if (end_level > level + 1) return table;
    table.entries.push_back(entry(level, end_level > level ? bits_of(edges[level]) & 0xFFFF : no_edge));
  }
  table.entries.push_back(entry(255, no_edge));
  table.levels = {table.entries.data(), first, last};
  table.exact = true;
  return table;
}

const Table& table() {
  static const Table made = make_table();
  return made;
}

}  // namespace

const Srgb8Levels* srgb8_levels() { return table().exact ? &table().levels : nullptr; }

std::uint8_t srgb8_of_linear(float v) {
  const Srgb8Levels* levels = srgb8_levels();
  return static_cast<std::uint8_t>(levels ? levels->level_of(v) : reference(v));
}

}  // namespace tessalind::platform::wic
