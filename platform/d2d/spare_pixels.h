// The pixel storage a device's targets leave behind, kept for its next target of the same
// size: a caller that makes a new target for every pass (an off-screen pass does) then has
// memory it already touched cleared, instead of fresh pages faulted in one by one. Only
// storage whose bitmap is gone comes here, so nobody can still see it change. One block is
// kept at most.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace tessalind::platform::d2d {

class SparePixels {
 public:
  SparePixels() = default;
  SparePixels(const SparePixels&) = delete;
  SparePixels& operator=(const SparePixels&) = delete;
  ~SparePixels();

  // `bytes` bytes to be freed with std::free or given back, null when memory runs out: the
  // block kept, when it has that size, with its old pixels (*dirty set: the taker zeroes it),
  // else new zeroed storage.
  std::uint8_t* take(std::size_t bytes, bool* dirty);
  // Keeps a block from take, freeing the one kept before.
  void give(std::uint8_t* block, std::size_t bytes);

 private:
  std::mutex lock_;  // a device's contexts may make and drop targets on several threads
  std::uint8_t* block_ = nullptr;
  std::size_t bytes_ = 0;
};

}  // namespace tessalind::platform::d2d
