// The glyph masks rendered so far, for every thread. Behind: shards chosen by the key's hash,
// each under its own reader-writer lock, evicting by CLOCK, with one byte bound for all of
// them. In front: a small cache of each thread's own, so that a glyph the thread drew lately
// is found without a lock; such a hit reads the mask's used bit and writes it only when the
// clock hand has cleared it since, so the lines every thread reads stay shared. A front holds
// at most front_budget bytes of masks beyond the bound behind (masks evicted behind it live
// on while it holds them).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "platform/dwrite/face_data.h"

namespace tessalind::platform::dwrite {

// One mask: face, glyph, size and transform (float bits), quarter-pixel position, simulations, smoothing.
struct GlyphKey {
  std::uint64_t face;
  std::uint16_t glyph;
  std::uint32_t em, m11, m12, m21, m22;
  std::uint8_t quarter_x, quarter_y, simulations, antialiased;
  bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
  std::size_t operator()(const GlyphKey& key) const;
};

class GlyphMaskCache {
 public:
  static constexpr std::size_t front_budget = std::size_t{512} << 10;

  explicit GlyphMaskCache(std::size_t byte_budget);
  ~GlyphMaskCache();
  GlyphMaskCache(const GlyphMaskCache&) = delete;
  GlyphMaskCache& operator=(const GlyphMaskCache&) = delete;

  // A mask found (null: the glyph leaves none). It stays alive at least until the calling
  // thread's next call on this cache.
  struct Found {
    bool found;
    const GlyphBitmap* mask;
  };
  Found find(const GlyphKey& key);
  // Keeps a mask the caller made after find missed; when another thread kept one for the key
  // meanwhile, that one is kept and returned instead. Lives as long as find's.
  const GlyphBitmap* keep(const GlyphKey& key, std::shared_ptr<const GlyphBitmap> mask);

  // The bytes the shared shards hold, never above the budget once keep returns.
  std::size_t bytes_held() const { return bytes_.load(std::memory_order_relaxed); }
  std::size_t byte_budget() const { return byte_budget_; }

 private:
  struct Entry;
  struct Shard;
  struct Front;
  static constexpr int shard_bits = 6;  // the hash's top bits choose the shard, its low bits a front set
  static constexpr std::size_t shard_count = std::size_t{1} << shard_bits;

  Front& front();
  // Evicts from the shards, starting with `first`, until the bound holds again.
  void evict_over_budget(std::size_t first);

  const std::uint64_t id_;  // distinct for every cache made, so a thread's front knows whose it is
  const std::size_t byte_budget_;
  alignas(64) std::atomic<std::size_t> bytes_{0};  // written on misses only, apart from what hits read
  std::unique_ptr<Shard[]> shards_;
};

}  // namespace tessalind::platform::dwrite
