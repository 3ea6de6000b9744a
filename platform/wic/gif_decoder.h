// GIF files through giflib (their blocks) and gif_lzw (their pixels): every image of the file (each image of
// an animation) is a frame of its own size, 8bppIndexed with the local or global colour table and the
// transparent colour of its control block.
#pragma once

#include "platform/wic/image_container.h"

namespace tessalind::platform::wic {

bool looks_like_gif(const BYTE* bytes, std::size_t size);
HRESULT open_gif(FileBytes bytes, std::unique_ptr<ImageContainer>& container);

}  // namespace tessalind::platform::wic
