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
// the rectangle's row or a buffer shorter than its rows; nothing is written then.
HRESULT copy_pixel_rect(const PackedRows& source, const WICRect* rect, UINT stride, UINT buffer_size,
                        BYTE* buffer);

// Checks a rectangle against an image and resolves null to the whole image.
HRESULT resolve_rect(const WICRect* rect, UINT width, UINT height, WICRect& resolved);

}  // namespace tessalind::platform::wic
