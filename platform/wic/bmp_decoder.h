// BMP files, read here: 1, 4, 8, 16, 24 and 32 bits per pixel, RLE4 and RLE8, bit fields, bottom-up and
// top-down rows. The same reader serves the device-independent bitmaps inside icons.
#pragma once

#include "platform/wic/image_container.h"

namespace tessalind::platform::wic {

bool looks_like_bmp(const BYTE* bytes, std::size_t size);
HRESULT open_bmp(FileBytes bytes, std::unique_ptr<ImageContainer>& container);

// An icon's image: a bitmap without file header whose height counts its colour rows and its mask rows,
// read as 32bppBGRA with the mask applied.
HRESULT read_icon_bitmap_header(const BYTE* bytes, std::size_t size, FrameHeader& header);
HRESULT decode_icon_bitmap(const BYTE* bytes, std::size_t size, const FrameHeader& header,
                           const FrameRows& rows);

}  // namespace tessalind::platform::wic
