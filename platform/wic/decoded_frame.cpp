/*
 * Limits how large a decoded frame may be and allocates the memory for its pixels.
 * allocate_frame_pixels runs check_frame_size first, so an oversized header is refused before
 * memory is requested. rows_of then gives a view of that buffer, which stays owned by the
 * FramePixels.
 */
#include "platform/wic/decoded_frame.h"

#include <cstdlib>
#include <new>
#include <string>

#include "platform/com/error_info.h"

namespace tessalind::platform::wic {
namespace {

// 268435456 pixels, for example 16384 x 16384.
constexpr std::uint64_t default_max_frame_pixels = std::uint64_t{1} << 28;
constexpr const char* max_frame_pixels_variable = "TESSALIND_MAX_FRAME_PIXELS";

// A positive decimal count, or 0 when the text is anything else.
std::uint64_t parse_count(const char* text) {
  if (!text || !*text) return 0;
  std::uint64_t count = 0;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9') return 0;
    const std::uint64_t digit = static_cast<std::uint64_t>(*c - '0');
    // Tested before multiplying, so a number too big for 64 bits counts as no number instead of
    // wrapping to a small limit.
    if (count > (UINT64_MAX - digit) / 10) return 0;
    count = count * 10 + digit;
  }
  return count;
}

std::u16string to_u16(const std::string& text) { return {text.begin(), text.end()}; }

HRESULT refuse_size(const FrameHeader& header, const std::string& limit) {
  record_error(WINCODEC_ERR_IMAGESIZEOUTOFRANGE,
               to_u16("The frame of " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                      " pixels is over " + limit));
  return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
}

}  // namespace

std::uint64_t max_frame_pixels() {
  // The variable is read once, on first use; later changes to it have no effect in this process.
  static const std::uint64_t limit = [] {
    const std::uint64_t configured = parse_count(std::getenv(max_frame_pixels_variable));
    return configured ? configured : default_max_frame_pixels;
  }();
  return limit;
}

HRESULT check_frame_size(const FrameHeader& header) {
  // Also keeps the division by the height below from dividing by zero.
  if (header.width == 0 || header.height == 0) return WINCODEC_ERR_BADHEADER;
  if (std::uint64_t{header.width} * header.height > max_frame_pixels())
    return refuse_size(header, "the limit of " + std::to_string(max_frame_pixels()) +
                                   " pixels a frame (the environment variable " + max_frame_pixels_variable +
                                   " sets it)");
  // Dividing the limit avoids a product of row size and height that could overflow.
  if (header.row_bytes() > max_frame_bytes / header.height)
    return refuse_size(header,
                       "the " + std::to_string(max_frame_bytes) + " bytes a caller's buffer can hold");
  return S_OK;
}

HRESULT allocate_frame_pixels(const FrameHeader& header, FramePixels& pixels) {
  if (HRESULT hr = check_frame_size(header); FAILED(hr)) return hr;
  pixels.size = header.image_bytes();
  // A failed allocation gives a null pointer and E_OUTOFMEMORY rather than an exception. The bytes
  // are not initialized, so the decoder has to write them.
  pixels.bytes.reset(new (std::nothrow) BYTE[pixels.size]);
  return pixels.bytes ? S_OK : E_OUTOFMEMORY;
}

FrameRows rows_of(const FrameHeader& header, FramePixels& pixels) {
  return {pixels.bytes.get(), header.row_bytes()};
}

}  // namespace tessalind::platform::wic
