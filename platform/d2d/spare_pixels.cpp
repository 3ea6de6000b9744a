/*
 * A one-slot cache: take and give swap the block pointer under the lock, but allocate and free
 * outside it.
 */
#include "platform/d2d/spare_pixels.h"

#include <cstdlib>
#include <utility>

namespace tessalind::platform::d2d {

SparePixels::~SparePixels() { std::free(block_); }

std::uint8_t* SparePixels::take(std::size_t bytes, bool* dirty) {
  std::uint8_t* block = nullptr;
  {
    std::lock_guard guard(lock_);
    // Emptying the slot leaves the taker sole owner; a block of another size stays kept.
    if (block_ && bytes_ == bytes) block = std::exchange(block_, nullptr);
  }
  *dirty = block != nullptr;
  return block ? block : static_cast<std::uint8_t*>(std::calloc(bytes, 1));
}

void SparePixels::give(std::uint8_t* block, std::size_t bytes) {
  std::uint8_t* older = nullptr;
  {
    std::lock_guard guard(lock_);
    older = std::exchange(block_, block);
    bytes_ = bytes;
  }
  // Null when the slot was empty, which free ignores.
  std::free(older);
}

}  // namespace tessalind::platform::d2d
