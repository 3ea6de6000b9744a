// JPEG files through libjpeg-turbo: baseline and progressive, grey, colour, CMYK and YCCK.
#pragma once

#include "platform/wic/image_container.h"

namespace tessalind::platform::wic {

bool looks_like_jpeg(const BYTE* bytes, std::size_t size);
HRESULT open_jpeg(FileBytes bytes, std::unique_ptr<ImageContainer>& container);

}  // namespace tessalind::platform::wic
