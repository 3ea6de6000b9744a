#include "platform/d2d/spare_pixels.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace tessalind::platform::d2d {

SparePixels::~SparePixels() { std::free(block_); }

std::uint8_t* SparePixels::take_zeroed(std::size_t bytes) {
  std::uint8_t* block = nullptr;
  {
    std::lock_guard guard(lock_);
    if (block_ && bytes_ == bytes) block = std::exchange(block_, nullptr);
  }
  if (!block) return static_cast<std::uint8_t*>(std::calloc(bytes, 1));
  std::memset(block, 0, bytes);
  return block;
}

void SparePixels::give(std::uint8_t* block, std::size_t bytes) {
  std::uint8_t* older = nullptr;
  {
    std::lock_guard guard(lock_);
    older = std::exchange(block_, block);
    bytes_ = bytes;
  }
  std::free(older);
}

}  // namespace tessalind::platform::d2d
