/*
 * Resolves and checks a copy request, then copies the rectangle out of rows of packed pixels.
 * check_pixel_rect must succeed first, since copy_pixel_rect takes its area as valid and writes to
 * the buffer unchecked. An empty rectangle counts as success and copies nothing.
 */
#include "platform/wic/pixel_rect_copy.h"

#include <cstdint>
#include <cstring>

namespace tessalind::platform::wic {

HRESULT check_pixel_rect(UINT width, UINT height, UINT bits_per_pixel, const WICRect* rect, UINT stride,
                         UINT buffer_size, const BYTE* buffer, WICRect& area) {
  if (!rect) {
    // WICRect holds signed 32-bit values, so a larger image cannot be expressed as a whole
    // rectangle.
    if (width > 0x7FFFFFFF || height > 0x7FFFFFFF) return E_INVALIDARG;
    area = {0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
  } else {
    if (rect->X < 0 || rect->Y < 0 || rect->Width < 0 || rect->Height < 0) return E_INVALIDARG;
    if (std::int64_t{rect->X} + rect->Width > width || std::int64_t{rect->Y} + rect->Height > height)
      return E_INVALIDARG;
    area = *rect;
  }
  // Comes before the buffer test, so an empty rectangle succeeds even with a null buffer.
  if (area.Width == 0 || area.Height == 0) return S_OK;
  if (!buffer) return E_INVALIDARG;
  const std::uint64_t row_bytes = (std::uint64_t{static_cast<UINT>(area.Width)} * bits_per_pixel + 7) / 8;
  if (stride < row_bytes) return E_INVALIDARG;
  // The last row counts only its own bytes, not a full stride.
  if (std::uint64_t{stride} * (static_cast<UINT>(area.Height) - 1) + row_bytes > buffer_size)
    return E_INVALIDARG;
  return S_OK;
}

void copy_pixel_rect(const PackedRows& source, const WICRect& area, UINT stride, BYTE* buffer) {
  const std::uint64_t row_bytes =
      (std::uint64_t{static_cast<UINT>(area.Width)} * source.bits_per_pixel + 7) / 8;
  // With 4 bits per pixel and X = 3, first_bit is 12: copying starts at byte 1 with shift 4.
  const std::uint64_t first_bit = std::uint64_t{static_cast<UINT>(area.X)} * source.bits_per_pixel;
  const std::size_t source_row_bytes = (std::size_t{source.width} * source.bits_per_pixel + 7) / 8;
  const unsigned shift = first_bit % 8;
  for (std::int32_t y = 0; y < area.Height; ++y) {
    const BYTE* row = source.bytes + (area.Y + y) * source.stride;
    const BYTE* from = row + first_bit / 8;
    BYTE* to = buffer + std::size_t{stride} * y;
    if (shift == 0) {
      std::memcpy(to, from, row_bytes);
      continue;
    }
    // Sub-byte pixels starting inside a byte: each output byte joins the tail of one source byte with the
    // head of the next, which exists only while the row does.
    const BYTE* row_end = row + source_row_bytes;
    for (std::uint64_t i = 0; i < row_bytes; ++i) {
      const unsigned next = from + i + 1 < row_end ? from[i + 1] : 0;
      to[i] = static_cast<BYTE>(from[i] << shift | next >> (8 - shift));
    }
  }
}

}  // namespace tessalind::platform::wic
