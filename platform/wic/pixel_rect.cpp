/*
 * Validates a requested rectangle against the image and the caller's buffer, then copies its rows,
 * shifting bits where pixels are narrower than a byte. check_copy yields a non-empty rectangle
 * inside the image, and copy_rect relies on that because it tests nothing itself.
 */
#include "platform/wic/pixel_rect.h"

#include <cstring>

namespace tessalind::platform::wic {

HRESULT check_copy(const PixelFormatInfo& format, UINT width, UINT height, const WICRect* rect, UINT stride,
                   UINT buffer_size, const BYTE* buffer, WICRect& resolved) {
  resolved = rect ? *rect : WICRect{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
  // The sums are made in 64 bits so that X + Width cannot wrap. An image width above the INT range
  // has turned negative in the cast and fails here.
  if (!buffer || resolved.X < 0 || resolved.Y < 0 || resolved.Width <= 0 || resolved.Height <= 0 ||
      std::uint64_t(resolved.X) + std::uint64_t(resolved.Width) > width ||
      std::uint64_t(resolved.Y) + std::uint64_t(resolved.Height) > height)
    return E_INVALIDARG;
  const std::uint64_t row = format.row_bytes(static_cast<std::uint32_t>(resolved.Width));
  // The last row needs no padding: 3 rows of 10 bytes at stride 16 take 2 * 16 + 10 = 42 bytes.
  if (stride < row || bytes_for_rows(static_cast<std::uint64_t>(resolved.Height), row, stride) > buffer_size)
    return E_INVALIDARG;
  return S_OK;
}

void copy_rect(const PixelFormatInfo& format, const std::uint8_t* pixels, std::uint64_t source_stride,
               const WICRect& rect, std::uint8_t* out, std::uint64_t out_stride) {
  const std::uint32_t bpp = format.bits_per_pixel;
  const std::uint64_t first_bit = std::uint64_t(rect.X) * bpp;
  const std::uint64_t row = format.row_bytes(static_cast<std::uint32_t>(rect.Width));
  const std::uint8_t* src = pixels + std::uint64_t(rect.Y) * source_stride + first_bit / 8;
  // At 1 bit per pixel, X = 10 starts in byte 1 with shift 2.
  const unsigned shift = first_bit % 8;
  const unsigned used = (std::uint64_t(rect.Width) * bpp) % 8;
  for (INT y = 0; y < rect.Height; ++y, src += source_stride, out += out_stride) {
    if (shift == 0) {
      std::memcpy(out, src, row);
    } else {
      // Sub-byte pixels that start inside a byte: shift them up to bit 0 of the output.
      const std::uint64_t source_bytes = (shift + std::uint64_t(rect.Width) * bpp + 7) / 8;
      for (std::uint64_t i = 0; i < row; ++i) {
        const unsigned high = src[i] << shift;
        // The next byte is read only while it holds bits of the rectangle, so the last row does
        // not read past its pixels.
        const unsigned low = i + 1 < source_bytes ? src[i + 1] >> (8 - shift) : 0;
        out[i] = static_cast<std::uint8_t>(high | low);
      }
    }
    // Bits past the last pixel are zero, not the neighbours' pixels.
    if (used) out[row - 1] &= static_cast<std::uint8_t>(0xFF << (8 - used));
  }
}

}  // namespace tessalind::platform::wic
