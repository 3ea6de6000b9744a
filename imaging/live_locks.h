// The pixel addresses that live BitmapLocks have handed out, so that a frame encoder reads
// raw addresses only inside one of them. A lock is listed from its making to its Close.
#pragma once

#include <cstdint>
#include <mutex>

namespace tessalind::imaging::live_locks {

void add(const void* lock, const std::uint8_t* data, std::uint64_t size);
void remove(const void* lock);

// The registry's lock, and whether [address, address + size) lies inside a listed lock
// (called under that lock).
std::mutex& registry_mutex();
bool contains(std::uint64_t address, std::uint64_t size);

// Runs use() while [address, address + size) lies inside a listed lock, which stays listed
// (so its memory stays locked) until use() returns; false, without running it, otherwise.
template <typename Use>
bool with_range(std::uint64_t address, std::uint64_t size, Use&& use) {
  std::lock_guard guard(registry_mutex());
  if (!contains(address, size)) return false;
  use();
  return true;
}

}  // namespace tessalind::imaging::live_locks
