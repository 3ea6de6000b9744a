// PNG files: indexed, grey, BGR, BGRA and 16-bit-per-channel RGB(A) frames, with the interlace and filter
// options; deflated by libdeflate, or written by libpng when interlaced.
#pragma once

#include "platform/wic/container_writer.h"

namespace tessalind::platform::wic {

std::vector<EncoderOption> png_default_options();
const GUID& nearest_png_format(const GUID& requested);
HRESULT start_png(const FrameSettings& frame, std::unique_ptr<RowWriter>& writer);

}  // namespace tessalind::platform::wic
