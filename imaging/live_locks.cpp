/*
 * Keeps one process-wide map from each lock object to its byte range. add and remove take the
 * mutex themselves; contains must not, because with_range already holds it and std::mutex is not
 * recursive.
 */
#include "imaging/live_locks.h"

#include <map>

namespace tessalind::imaging::live_locks {

namespace {
struct Range {
  // end is exclusive.
  std::uint64_t begin, end;
};
std::map<const void*, Range>& ranges() {
  static std::map<const void*, Range> listed;
  return listed;
}
}  // namespace

std::mutex& registry_mutex() {
  static std::mutex mutex;
  return mutex;
}

void add(const void* lock, const std::uint8_t* data, std::uint64_t size) {
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  std::lock_guard guard(registry_mutex());
  ranges()[lock] = {begin, begin + size};
}

void remove(const void* lock) {
  std::lock_guard guard(registry_mutex());
  ranges().erase(lock);
}

bool contains(std::uint64_t address, std::uint64_t size) {
  // Rejects a wrapped end: 0xFFFFFFFFFFFFFFF0 plus 0x20 gives 0x10, which would pass the end test
  // below.
  if (address + size < address) return false;
  for (const auto& [lock, range] : ranges())
    if (address >= range.begin && address + size <= range.end) return true;
  return false;
}

}  // namespace tessalind::imaging::live_locks
