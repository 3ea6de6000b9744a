#include "runtime/module.h"

#include <atomic>

#include "Quorvantel.Tessalind.WinRT.h"
#include "runtime/activation_table.h"

namespace tessalind::runtime::module {
namespace {

// Each count is split into shards, each on a cache line of its own, and a thread keeps to
// one shard: objects made and released on many threads at once then do not all write one
// line. A count is the sum of its shards (one shard may go below zero when its objects die
// on other threads), exact whenever no thread is changing it.
struct alignas(64) Shard {
  std::atomic<std::int64_t> objects{0};
  std::atomic<std::int64_t> control_blocks{0};
};

constexpr unsigned shard_count = 64;
Shard shards[shard_count];
std::atomic<unsigned> next_shard{0};

Shard& own_shard() {
  constinit thread_local unsigned index = shard_count;  // none chosen yet
  if (index == shard_count) index = next_shard.fetch_add(1, std::memory_order_relaxed) % shard_count;
  return shards[index];
}

template <std::atomic<std::int64_t> Shard::*count>
std::int64_t sum() {
  std::int64_t total = 0;
  for (const Shard& shard : shards) total += (shard.*count).load(std::memory_order_acquire);
  return total;
}

}  // namespace

void object_created() { own_shard().objects.fetch_add(1, std::memory_order_relaxed); }
void object_destroyed() { own_shard().objects.fetch_sub(1, std::memory_order_release); }
std::int64_t live_objects() { return sum<&Shard::objects>(); }

void control_block_created() { own_shard().control_blocks.fetch_add(1, std::memory_order_relaxed); }
void control_block_destroyed() { own_shard().control_blocks.fetch_sub(1, std::memory_order_release); }

bool can_unload() { return live_objects() == 0 && sum<&Shard::control_blocks>() == 0; }

}  // namespace tessalind::runtime::module

HRESULT DllGetActivationFactory(HSTRING activatableClassId, IActivationFactory** factory) {
  return tessalind::runtime::get_activation_factory(activatableClassId, factory);
}

// S_FALSE is also a success code, so callers must compare with S_OK.
HRESULT DllCanUnloadNow() { return tessalind::runtime::module::can_unload() ? S_OK : S_FALSE; }
