// PNG files through libpng: every colour type and bit depth, transparency chunks and interlacing.
#pragma once

#include "platform/wic/image_container.h"
#include "platform/wic/png_fast_decode.h"

namespace tessalind::platform::wic {

bool looks_like_png(const BYTE* bytes, std::size_t size);
HRESULT open_png(FileBytes bytes, std::unique_ptr<ImageContainer>& container);

// A PNG held inside another container (an icon's image), read as 32bppBGRA whatever its own layout.
HRESULT read_png_header_as_bgra(const BYTE* bytes, std::size_t size, FrameHeader& header);
HRESULT decode_png_as_bgra(const BYTE* bytes, std::size_t size, const FrameHeader& header,
                           const FrameRows& rows);

// A PNG frame in its own format decoded by libpng alone, or by the fast path alone (S_FALSE when that
// declines the file, whole_inflate_limit as decode_png_fast takes it), so that the two can be held
// against each other.
HRESULT decode_png_with_libpng(const BYTE* bytes, std::size_t size, FrameHeader& header, FramePixels& pixels);
HRESULT decode_png_with_fast_path(const BYTE* bytes, std::size_t size, FrameHeader& header,
                                  FramePixels& pixels,
                                  std::size_t whole_inflate_limit = largest_whole_inflate);

}  // namespace tessalind::platform::wic
