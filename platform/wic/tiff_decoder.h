// TIFF files through libtiff: every page a frame. Grey, bilevel, palette, RGB(A) and CMYK pages in strips
// keep their own layout, floating-point pages theirs from any strips, tiles or planes; every other page
// libtiff can read (tiles, planes, YCbCr, JPEG...) comes as BGRA. Pixels are in stored order, whatever the
// orientation tag says.
#pragma once

#include "platform/wic/image_container.h"

namespace tessalind::platform::wic {

bool looks_like_tiff(const BYTE* bytes, std::size_t size);
HRESULT open_tiff(FileBytes bytes, std::unique_ptr<ImageContainer>& container);

}  // namespace tessalind::platform::wic
