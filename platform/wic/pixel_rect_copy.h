// CopyPixels as every source of packed rows answers it: the rectangle, stride and buffer size checked, then
// the rectangle's rows copied, bit-exact for formats of fewer than 8 bits per pixel.
#pragma once

#include <cstddef>

#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

struct PackedRows {
  const BYTE* bytes;
  std::size_t stride;
  UINT width;
  UINT height;
  UINT bits_per_pixel;
};

// rect null means the whole image. E_INVALIDARG for a rectangle outside the image, a stride shorter than
// the rectangle's row, a buffer shorter than its rows or a missing buffer; area is the rectangle resolved.
HRESULT check_pixel_rect(UINT width, UINT height, UINT bits_per_pixel, const WICRect* rect, UINT stride,
                         UINT buffer_size, const BYTE* buffer, WICRect& area);
// Copies a checked rectangle.
void copy_pixel_rect(const PackedRows& source, const WICRect& area, UINT stride, BYTE* buffer);

}  // namespace tessalind::platform::wic
