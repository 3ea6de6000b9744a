// Linear samples of a bitmap under a map that only scales and translates (no turn, no shear),
// from a source at least two pixels wide. Each device column's source column and weight are
// worked out once; each source row is filtered across once, into 16-bit channels that keep
// every bit of the blend, and each device row is then the blend of its pair of filtered rows,
// the two last filtered rows kept for the next device rows. The bytes are those the affine
// row kernels give.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d2d/raster/compose.h"

namespace tessalind::platform::d2d {

namespace engine = tessalind::d2d;

class ScaledRowSampler {
 public:
  // Pixel (x, y) of the device samples the bitmap point ((x + 0.5) * scale_x + dx, (y + 0.5) *
  // scale_y + dy); source is at least two pixels wide.
  ScaledRowSampler(const engine::PixelBuffer& bitmap, const engine::IntRect& source, float scale_x, float dx,
                   float scale_y, float dy, bool ignore_alpha);

  void fetch(int y, int x, int count, std::uint32_t* out);

 private:
  // A source row filtered across the columns [columns_left_, columns_right_): four 16-bit
  // channels a column.
  struct FilteredRow {
    int row = -1;
    std::vector<std::uint16_t> channels;
  };

  // Makes the column table span [x, x + count) (and what it spanned before).
  void cover_columns(int x, int count);
  // Source row `row`, filtered; the slot it takes is not that of row `keep`.
  const std::uint16_t* filtered(int row, int keep);

  engine::PixelBuffer bitmap_;
  engine::IntRect source_;
  float scale_x_, dx_, scale_y_, dy_;
  bool ignore_alpha_;
  int columns_left_ = 0, columns_right_ = 0;
  std::vector<std::int32_t> column_offsets_;   // bytes from a row's start to the left pixel of each pair
  std::vector<std::uint16_t> column_weights_;  // the right pixel's weight (0..256), four times a column
  FilteredRow rows_[2];
};

}  // namespace tessalind::platform::d2d
