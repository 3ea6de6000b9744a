// JPEG files through libjpeg-turbo: 24bppBGR, 8bppGray and 32bppCMYK frames, with the quality, chroma
// subsampling and JFIF options.
#pragma once

#include "platform/wic/container_writer.h"

namespace tessalind::platform::wic {

std::vector<EncoderOption> jpeg_default_options();
const GUID& nearest_jpeg_format(const GUID& requested);
HRESULT start_jpeg(const FrameSettings& frame, std::unique_ptr<RowWriter>& writer);

}  // namespace tessalind::platform::wic
