// Passes on only the rows of one band to another sink: the shapes drawn whole and cut by rows
// afterwards (boxes), so that a band's pixels are those a render of every row gives.
#pragma once

#include "platform/d2d/raster/span_sink.h"

namespace tessalind::d2d {

class RowBandSink final : public SpanSink {
 public:
  RowBandSink(SpanSink& sink, int top, int bottom) : sink_(sink), top_(top), bottom_(bottom) {}
  void blend_row(int y, int x, int count, const std::uint8_t* coverage) override;
  void blend_run(int y, int x, int count, std::uint8_t coverage) override;
  void blend_rows(int top, int bottom, const Run* runs, int run_count) override;

 private:
  SpanSink& sink_;
  int top_, bottom_;
};

}  // namespace tessalind::d2d
