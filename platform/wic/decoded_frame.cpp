/*
 * Checks a frame's size against the limit, then allocates and addresses its pixel rows.
 */
#include "platform/wic/decoded_frame.h"

#include <new>

namespace tessalind::platform::wic {

HRESULT check_frame_size(const FrameHeader& header) {
  if (header.width == 0 || header.height == 0) return WINCODEC_ERR_BADHEADER;
  // Dividing the limit avoids an overflowing product: at height 20000 a row may take 107374 bytes,
  // so 40000 pixels of 32 bits, 160000 bytes, are refused.
  if (header.row_bytes() > max_frame_bytes / header.height) return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
  return S_OK;
}

HRESULT allocate_frame_pixels(const FrameHeader& header, FramePixels& pixels) {
  if (HRESULT hr = check_frame_size(header); FAILED(hr)) return hr;
  pixels.size = header.image_bytes();
  pixels.bytes.reset(new (std::nothrow) BYTE[pixels.size]);
  return pixels.bytes ? S_OK : E_OUTOFMEMORY;
}

FrameRows rows_of(const FrameHeader& header, FramePixels& pixels) {
  return {pixels.bytes.get(), header.row_bytes()};
}

}  // namespace tessalind::platform::wic
