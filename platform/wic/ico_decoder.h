// Icon files, read here: every image of the directory is a frame, 32bppBGRA, whether it is stored as a
// bitmap with its mask or as a PNG.
#pragma once

#include "platform/wic/image_container.h"

namespace tessalind::platform::wic {

bool looks_like_ico(const BYTE* bytes, std::size_t size);
HRESULT open_ico(FileBytes bytes, std::unique_ptr<ImageContainer>& container);

}  // namespace tessalind::platform::wic
