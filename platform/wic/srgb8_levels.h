// The 8-bit levels of the sRGB curve over linear light, as a table over float bit patterns: what
// to_unorm(srgb_from_linear(v), 255) gives for every float v, with no power and no search per sample.
#pragma once

#include <cstdint>
#include <cstring>

namespace tessalind::platform::wic {

// The top 16 bits of a non-negative float's pattern (exponent and 7 bits of mantissa) name its bucket; no
// bucket between the first level's edge and the last's holds two edges, so each entry is the level of its
// bucket's first float (above bit 17) and the low 16 bits at which the next level starts (0x10000: not in
// this bucket). Entry 0 serves everything below the first edge, NaN and negatives; the last entry
// everything past the last edge.
struct Srgb8Levels {
  static constexpr std::uint32_t bucket_shift = 16;
  static constexpr std::uint32_t level_shift = 17;
  static constexpr std::uint32_t edge_mask = 0x1FFFF;
  static constexpr std::uint32_t infinity_bits = 0x7F800000u;

  const std::uint32_t* entries;
  std::uint32_t first_bucket;  // bucket of entry 1
  std::uint32_t last_bucket;   // bucket of the entry before the last

  std::uint32_t entry_index(std::uint32_t bits) const {
    std::uint32_t bucket = bits >> bucket_shift;
    bucket = bucket < first_bucket ? first_bucket - 1 : bucket;
    bucket = bucket > last_bucket ? last_bucket + 1 : bucket;
    return bits > infinity_bits ? 0 : bucket - (first_bucket - 1);
  }
  std::uint32_t level_of_bits(std::uint32_t bits) const {
    const std::uint32_t entry = entries[entry_index(bits)];
    return (entry >> level_shift) + ((bits & 0xFFFF) >= (entry & edge_mask) ? 1 : 0);
  }
  std::uint32_t level_of(float v) const {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return level_of_bits(bits);
  }
};

// The table, made and checked once; null when the curve is found not to rise cleanly through a level's
// edge, or a bucket would hold two edges (callers then take the curve per sample).
const Srgb8Levels* srgb8_levels();

// The 8-bit encoded value of linear light v, as the pivot's curve and rounding give it.
std::uint8_t srgb8_of_linear(float v);

}  // namespace tessalind::platform::wic
