// Arbitrary bytes through the PNG fast path and through libpng: where the fast path decodes a file, libpng
// decodes it too, to the same format and pixels (the bits past each row's last pixel aside); where the fast
// path declines, libpng's answer stands; a failure of the header is the same for both. The chunks' CRCs
// are put right first, so that a mutation reaches the inflating and unfiltering rather than the check that
// refuses it.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/wic/png_decoder.h"

using namespace tessalind::platform::wic;

namespace {

std::uint32_t big_endian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void repair_crcs(std::vector<std::uint8_t>& file) {
  for (std::size_t at = 8; file.size() - at >= 12;) {
    const std::uint32_t length = big_endian32(&file[at]);
    if (length > file.size() - at - 12) return;
    const auto crc = static_cast<std::uint32_t>(crc32(0, &file[at + 4], length + 4));
    for (int i = 0; i < 4; ++i) file[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    at += std::size_t{length} + 12;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t input_size) {
  if (!looks_like_png(input, input_size)) return 0;
  std::vector<std::uint8_t> file(input, input + input_size);
  repair_crcs(file);
  const std::uint8_t* data = file.data();
  const std::size_t size = file.size();
  FrameHeader fast_header, slow_header;
  FramePixels fast, slow;
  const HRESULT fast_result = decode_png_with_fast_path(data, size, fast_header, fast);
  if (fast_result == S_FALSE) return 0;
  const HRESULT slow_result = decode_png_with_libpng(data, size, slow_header, slow);
  if (fast_result != slow_result) std::abort();
  if (FAILED(fast_result)) return 0;
  if (!(fast_header.pixel_format == slow_header.pixel_format) || fast.size != slow.size) std::abort();
  const std::size_t row_bytes = slow_header.row_bytes();
  const std::size_t used_bits = std::size_t{slow_header.width} * slow_header.bits_per_pixel;
  const auto last_mask = static_cast<std::uint8_t>(used_bits % 8 ? 0xFF00 >> (used_bits % 8) : 0xFF);
  for (std::size_t y = 0; y < slow_header.height; ++y) {
    const std::uint8_t* a = fast.bytes.get() + y * row_bytes;
    const std::uint8_t* b = slow.bytes.get() + y * row_bytes;
    if (std::memcmp(a, b, row_bytes - 1) != 0 || ((a[row_bytes - 1] ^ b[row_bytes - 1]) & last_mask) != 0)
      std::abort();
  }
  return 0;
}
