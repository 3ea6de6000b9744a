#include "platform/wic/decoded_frame.h"

#include <new>

namespace tessalind::platform::wic {

HRESULT allocate_frame_pixels(const FrameHeader& header, FramePixels& pixels) {
  if (header.width == 0 || header.height == 0) return WINCODEC_ERR_BADHEADER;
  if (header.row_bytes() > max_frame_bytes / header.height) return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
  pixels.size = header.image_bytes();
  pixels.bytes.reset(new (std::nothrow) BYTE[pixels.size]);
  return pixels.bytes ? S_OK : E_OUTOFMEMORY;
}

}  // namespace tessalind::platform::wic
