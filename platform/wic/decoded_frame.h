// What a decoder knows of one frame before and after decoding its pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

// Size, layout and colour table of a frame, known from the file's headers alone.
struct FrameHeader {
  UINT width = 0;
  UINT height = 0;
  GUID pixel_format = GUID_WICPixelFormatDontCare;
  UINT bits_per_pixel = 0;
  double dpi_x = 96.0;
  double dpi_y = 96.0;
  std::vector<WICColor> palette;  // the colours of an indexed format, empty otherwise

  // Bytes of one packed row, the stride of decoded pixels.
  std::size_t row_bytes() const { return (std::size_t{width} * bits_per_pixel + 7) / 8; }
  std::size_t image_bytes() const { return row_bytes() * height; }
};

// The largest frame the decoders hand out, in bytes: a caller's buffer size is a UINT, and a frame that no
// buffer can hold is refused before its pixels are allocated.
constexpr std::size_t max_frame_bytes = 0x7FFFFFFF;

// Where a decoder writes a frame's rows: the caller's buffer or a decoded copy, rows stride bytes apart and
// each at least FrameHeader::row_bytes long.
struct FrameRows {
  BYTE* bytes;
  std::size_t stride;

  BYTE* row(std::size_t y) const { return bytes + y * stride; }
};

// Decoded rows, packed at FrameHeader::row_bytes.
struct FramePixels {
  std::unique_ptr<BYTE[]> bytes;
  std::size_t size = 0;
};

// The most pixels one frame may have: 2^28 unless the environment variable TESSALIND_MAX_FRAME_PIXELS holds
// another positive decimal count (read once). It keeps a file of a few bytes from claiming gigabytes.
std::uint64_t max_frame_pixels();

// Whether a frame has pixels, no more than max_frame_pixels and no more than a caller's buffer could hold;
// a frame over either limit is WINCODEC_ERR_IMAGESIZEOUTOFRANGE, with a message naming the limit recorded
// as the thread's error information.
HRESULT check_frame_size(const FrameHeader& header);
// Allocates uninitialised room for a frame's rows, or fails when the frame is too large.
HRESULT allocate_frame_pixels(const FrameHeader& header, FramePixels& pixels);
FrameRows rows_of(const FrameHeader& header, FramePixels& pixels);

}  // namespace tessalind::platform::wic
