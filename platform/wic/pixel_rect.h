// The checks every CopyPixels makes, and the copy of a rectangle of pixels between buffers.
#pragma once

#include <cstdint>

#include "platform/wic/pixel_format_info.h"
#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

// Resolves rect (null: the whole image) and checks it lies inside width × height, is not
// empty, and that stride and buffer_size hold its rows: E_INVALIDARG otherwise.
HRESULT check_copy(const PixelFormatInfo& format, UINT width, UINT height, const WICRect* rect, UINT stride,
                   UINT buffer_size, const BYTE* buffer, WICRect& resolved);

// The bytes a buffer needs for rows of row_bytes each, stride apart.
inline std::uint64_t bytes_for_rows(std::uint64_t rows, std::uint64_t row_bytes, std::uint64_t stride) {
  return rows == 0 ? 0 : (rows - 1) * stride + row_bytes;
}

// Copies rect from an image whose rows start at pixels, source_stride apart, to out, whose
// rows start at their first pixel (bit 0 for sub-byte formats).
void copy_rect(const PixelFormatInfo& format, const std::uint8_t* pixels, std::uint64_t source_stride,
               const WICRect& rect, std::uint8_t* out, std::uint64_t out_stride);

}  // namespace tessalind::platform::wic
