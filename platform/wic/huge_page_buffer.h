// Uninitialised room for a whole frame's working bytes (a PNG's filtered rows), in 2 MiB pages where the
// system gives them: the first touch of each 4 KiB page otherwise costs as much as the work done in it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessalind::platform::wic {

class HugePageBuffer {
 public:
  explicit HugePageBuffer(std::size_t size);
  ~HugePageBuffer();
  HugePageBuffer(const HugePageBuffer&) = delete;
  HugePageBuffer& operator=(const HugePageBuffer&) = delete;

  explicit operator bool() const { return bytes_ != nullptr; }  // false when memory ran out
  std::uint8_t* get() const { return bytes_; }

 private:
  std::uint8_t* bytes_ = nullptr;
};

}  // namespace tessalind::platform::wic
