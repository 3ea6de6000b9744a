// PNG frames written without libpng when they are not interlaced: rows filtered as they come (each row by
// the filter whose bytes sum smallest as signed values, as libpng chooses, or the one the caller asked
// for), all of them deflated by libdeflate in one call, and the chunks written here.
#pragma once

#include <memory>

#include "platform/wic/container_writer.h"

namespace tessalind::platform::wic {

struct PngStoredLayout {
  int color_type;  // PNG's: 0 grey, 2 RGB, 3 palette, 6 RGBA
  int bit_depth;
  bool bgr;  // rows come blue first and are stored red first
};

// filter_option is the frame's FilterOption (WICPngFilterOption).
HRESULT start_fast_png(const FrameSettings& frame, const PngStoredLayout& layout, int filter_option,
                       std::unique_ptr<RowWriter>& writer);

}  // namespace tessalind::platform::wic
