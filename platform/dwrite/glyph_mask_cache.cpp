#include "platform/dwrite/glyph_mask_cache.h"

#include <mutex>

namespace tessalind::platform::dwrite {

namespace {

// A mask bigger than this is not held in a thread's front: one such glyph would push out
// the many small ones text is mostly made of.
constexpr std::size_t largest_front_mask = GlyphMaskCache::front_budget / 16;

std::size_t coverage_bytes(const GlyphBitmap* mask) { return mask ? mask->coverage.size() : 0; }

std::atomic<std::uint64_t> next_cache_id{1};

}  // namespace

std::size_t GlyphKeyHash::operator()(const GlyphKey& k) const {
  std::uint64_t h = k.face * 0x9E3779B97F4A7C15ull;
  for (const std::uint64_t part :
       {std::uint64_t{k.glyph} | std::uint64_t{k.quarter_x} << 16 | std::uint64_t{k.quarter_y} << 24 |
            std::uint64_t{k.simulations} << 32 | std::uint64_t{k.antialiased} << 40,
        std::uint64_t{k.em} | std::uint64_t{k.m11} << 32, std::uint64_t{k.m12} | std::uint64_t{k.m21} << 32,
        std::uint64_t{k.m22}}) {
    h ^= part + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
  }
  return h ^ (h >> 31);
}

// One kept mask, shared by its shard and by the fronts that hold it (an entry the shard let go
// lives on while a front holds it).
struct GlyphMaskCache::Entry {
  GlyphKey key;
  std::shared_ptr<const GlyphBitmap> mask;
  std::size_t bytes;
  std::atomic<bool> used{false};  // CLOCK's bit: set by a hit, cleared as the hand passes

  // Read on every hit, written only after the hand cleared it: the line stays shared.
  void mark_used() {
    if (!used.load(std::memory_order_relaxed)) used.store(true, std::memory_order_relaxed);
  }
};

struct alignas(64) GlyphMaskCache::Shard {
  std::shared_mutex lock;
  std::unordered_map<GlyphKey, std::shared_ptr<Entry>, GlyphKeyHash> index;
  std::vector<Entry*> ring;  // the clock face, in no particular order
  std::size_t hand = 0;

  // Drops the first entry the hand finds unused, clearing the bits it passes; false when empty.
  bool evict_one(std::atomic<std::size_t>& bytes) {
    while (!ring.empty()) {
      if (hand >= ring.size()) hand = 0;
      Entry* entry = ring[hand];
      if (entry->used.load(std::memory_order_relaxed)) {
        entry->used.store(false, std::memory_order_relaxed);
        ++hand;
        continue;
      }
      ring[hand] = ring.back();
      ring.pop_back();
      bytes.fetch_sub(entry->bytes, std::memory_order_relaxed);
      const GlyphKey key = entry->key;  // the entry may go with its index slot
      index.erase(key);
      return true;
    }
    return false;
  }
};

// Two ways to a set, the way used last remembered per set. Everything here belongs to one thread.
struct GlyphMaskCache::Front {
  static constexpr std::size_t sets = 1024;
  struct Slot {
    GlyphKey key{};
    std::shared_ptr<Entry> entry;
  };

  void clear() {
    for (Slot& slot : slots) slot = Slot{};
    bytes = 0;
  }
  Slot* find(const GlyphKey& key, std::size_t hash) {
    const std::size_t set = hash & (sets - 1);
    for (std::size_t way = 0; way < 2; ++way) {
      Slot& slot = slots[set * 2 + way];
      if (slot.entry && slot.key == key) {
        last_way[set] = static_cast<std::uint8_t>(way);
        return &slot;
      }
    }
    return nullptr;
  }
  const GlyphBitmap* hold(std::size_t hash, std::shared_ptr<Entry> entry) {
    const std::size_t size = coverage_bytes(entry->mask.get());
    if (size > largest_front_mask) {
      last_large = std::move(entry);
      return last_large->mask.get();
    }
    const std::size_t set = hash & (sets - 1);
    const std::size_t way = !slots[set * 2].entry ? 0 : !slots[set * 2 + 1].entry ? 1 : last_way[set] ^ 1u;
    Slot& slot = slots[set * 2 + way];
    if (slot.entry) bytes -= coverage_bytes(slot.entry->mask.get());
    if (bytes + size > front_budget) clear();
    slot = Slot{entry->key, std::move(entry)};
    bytes += size;
    last_way[set] = static_cast<std::uint8_t>(way);
    return slot.entry->mask.get();
  }

  std::uint64_t owner = 0;
  std::size_t bytes = 0;
  std::array<Slot, sets * 2> slots;
  std::array<std::uint8_t, sets> last_way{};
  std::shared_ptr<Entry> last_large;  // a large mask handed out, alive until the next
};

GlyphMaskCache::GlyphMaskCache(std::size_t byte_budget)
    : id_(next_cache_id.fetch_add(1, std::memory_order_relaxed)),
      byte_budget_(byte_budget),
      shards_(std::make_unique<Shard[]>(shard_count)) {}

GlyphMaskCache::~GlyphMaskCache() = default;

// Made on a thread's first glyph, so threads that draw no text pay nothing; a front left by
// another cache (a test's) starts over.
GlyphMaskCache::Front& GlyphMaskCache::front() {
  thread_local std::unique_ptr<Front> own;
  if (!own) own = std::make_unique<Front>();
  if (own->owner != id_) {
    own->clear();
    own->last_large.reset();
    own->owner = id_;
  }
  return *own;
}

GlyphMaskCache::Found GlyphMaskCache::find(const GlyphKey& key) {
  const std::size_t hash = GlyphKeyHash()(key);
  Front& near = front();
  if (const Front::Slot* slot = near.find(key, hash)) {
    slot->entry->mark_used();
    return {true, slot->entry->mask.get()};
  }
  Shard& shard = shards_[hash >> (64 - shard_bits)];
  std::shared_ptr<Entry> entry;
  {
    std::shared_lock guard(shard.lock);
    const auto found = shard.index.find(key);
    if (found == shard.index.end()) return {false, nullptr};
    entry = found->second;
  }
  entry->mark_used();
  return {true, near.hold(hash, std::move(entry))};
}

const GlyphBitmap* GlyphMaskCache::keep(const GlyphKey& key, std::shared_ptr<const GlyphBitmap> mask) {
  const std::size_t hash = GlyphKeyHash()(key);
  auto entry = std::make_shared<Entry>();
  entry->key = key;
  entry->bytes = sizeof(Entry) + sizeof(GlyphBitmap) + coverage_bytes(mask.get());
  entry->mask = std::move(mask);
  // Kept, it would push every other mask out and still be over the bound.
  if (entry->bytes > byte_budget_) return front().hold(hash, std::move(entry));
  const std::size_t first = hash >> (64 - shard_bits);
  Shard& shard = shards_[first];
  {
    std::unique_lock guard(shard.lock);
    if (const auto raced = shard.index.find(key); raced != shard.index.end()) {
      entry = raced->second;
    } else {
      bytes_.fetch_add(entry->bytes, std::memory_order_relaxed);
      shard.ring.push_back(entry.get());
      shard.index.emplace(key, entry);
    }
  }
  if (bytes_held() > byte_budget_) evict_over_budget(first);
  return front().hold(hash, std::move(entry));
}

// The shard that grew gives first; only when it is empty do the others, in turn. One lock at a time.
void GlyphMaskCache::evict_over_budget(std::size_t first) {
  for (std::size_t i = 0; i < shard_count && bytes_held() > byte_budget_; ++i) {
    Shard& shard = shards_[(first + i) % shard_count];
    std::unique_lock guard(shard.lock);
    while (bytes_held() > byte_budget_ && shard.evict_one(bytes_)) {
    }
  }
}

}  // namespace tessalind::platform::dwrite
