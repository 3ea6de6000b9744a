/*
 * Drops rows outside top_ to bottom_ (exclusive) and forwards the rest with their x, counts and
 * coverage unchanged.
 */
#include "platform/d2d/raster/row_band_sink.h"

#include <algorithm>

namespace tessalind::d2d {

void RowBandSink::blend_row(int y, int x, int count, const std::uint8_t* coverage) {
  if (y >= top_ && y < bottom_) sink_.blend_row(y, x, count, coverage);
}

void RowBandSink::blend_run(int y, int x, int count, std::uint8_t coverage) {
  if (y >= top_ && y < bottom_) sink_.blend_run(y, x, count, coverage);
}

void RowBandSink::blend_rows(int top, int bottom, const Run* runs, int run_count) {
  // With band 4..8, rows 2..6 become 4..6, while rows 8..12 become 8..8, which is empty and not
  // sent.
  top = std::max(top, top_);
  bottom = std::min(bottom, bottom_);
  if (top < bottom) sink_.blend_rows(top, bottom, runs, run_count);
}

}  // namespace tessalind::d2d
