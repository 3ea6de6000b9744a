#include "imaging/pixel_format.h"

#include <cstdint>

namespace tessalind::imaging {

namespace {
struct BitsEntry {
  GUID format;
  std::int32_t bits;
};

#define TESSALIND_PIXEL_FORMAT_ENTRY(name, bits, ...) BitsEntry{GUID __VA_ARGS__, bits},
constexpr BitsEntry bits_table[] = {TESSALIND_PIXEL_FORMATS(TESSALIND_PIXEL_FORMAT_ENTRY)};
#undef TESSALIND_PIXEL_FORMAT_ENTRY
static_assert(std::size(bits_table) == 81);

constexpr std::int32_t unlisted_bits = 32;
}  // namespace

std::int32_t bits_per_pixel(const GUID& pixel_format) {
  for (const BitsEntry& entry : bits_table)
    if (entry.bits != 0 && entry.format == pixel_format) return entry.bits;
  return unlisted_bits;
}

std::int32_t stride(const GUID& pixel_format, std::int32_t width) {
  const std::int32_t bytes_per_pixel = (bits_per_pixel(pixel_format) + 7) / 8;
  // The row length wraps as 32-bit arithmetic does instead of overflowing; the rounding
  // divides toward zero, so a negative width gives a zero or negative stride.
  const auto row = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bytes_per_pixel) + 3u);
  return row / 4 * 4;
}

HRESULT PixelFormatFactory::GetBitsPerPixel(GUID pixelFormat, std::int32_t* result) {
  return runtime::invoke_static(this, result, [&] { return bits_per_pixel(pixelFormat); });
}

HRESULT PixelFormatFactory::GetStride(GUID pixelFormat, std::int32_t width, std::int32_t* result) {
  return runtime::invoke_static(this, result, [&] { return stride(pixelFormat, width); });
}

}  // namespace tessalind::imaging
