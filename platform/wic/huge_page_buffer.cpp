/*
 * Allocates a frame-sized buffer, aligned for huge pages once it reaches 2 MiB.
 */
#include "platform/wic/huge_page_buffer.h"

#include <sys/mman.h>

#include <cstdlib>

namespace tessalind::platform::wic {

HugePageBuffer::HugePageBuffer(std::size_t size) {
  constexpr std::size_t huge_page = std::size_t{2} << 20;
  if (size < huge_page) {
    // malloc(0) may return null, which would read as memory running out.
    bytes_ = static_cast<std::uint8_t*>(std::malloc(size ? size : 1));
    return;
  }
  // The size is rounded up to whole huge pages: 3 MiB takes 4.
  bytes_ = static_cast<std::uint8_t*>(
      std::aligned_alloc(huge_page, (size + huge_page - 1) / huge_page * huge_page));
  if (bytes_) madvise(bytes_, size, MADV_HUGEPAGE);  // a hint: without it the pages are ordinary
}

HugePageBuffer::~HugePageBuffer() { std::free(bytes_); }

}  // namespace tessalind::platform::wic
