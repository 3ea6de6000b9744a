// Scanline rasterizer with analytic coverage: every edge adds, to the cells (pixels) it
// crosses, the cover (signed height) and area it contributes; a sweep along each row turns
// the running cover and the cell areas into exact coverage under the fill rule.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d2d/geometry/flatten.h"
#include "platform/d2d/geometry/path.h"
#include "platform/d2d/raster/span_sink.h"

namespace tessalind::d2d {

class Rasterizer {
 public:
  // Starts a new shape. Antialiased: exact area coverage; aliased: a pixel is in when its
  // centre is (edges on the left include, on the right exclude).
  void reset(const IntRect& clip, bool antialias);
  // Every filled figure as a closed polygon (a fill closes open figures); hollow ones are
  // skipped. Edges are clipped here, in floating point, before they become fixed point;
  // non-finite ones are dropped (the flattener and the stroker leave out such figures whole
  // first, which keeps the rest closed).
  void add_figures(const FlatPath& path);
  bool empty() const { return edges_.empty(); }
  // Sweeps the rows and sends the coverage to sink. The shape stays for another render.
  void render(FillMode mode, SpanSink& sink);
  // Gives back edge storage beyond what `edges` need, after an unusually large shape.
  void trim(std::size_t edges);

 private:
  struct Edge {
    int x0, y0, x1, y1;  // 24.8 fixed point, y0 < y1
    int direction;       // +1 downwards as added, -1 upwards
    double slope;        // dx / dy
    int x_at(int y) const { return y >= y1 ? x1 : x0 + static_cast<int>(slope * (y - y0)); }
  };
  struct ActiveEdge {
    const Edge* edge;
    int x;  // x at the top of the current row (or at y0 in its first row)
  };

  void add_clipped(double x0, double y0, double x1, double y1);
  void add_fixed(double x0, double y0, double x1, double y1);
  void cell_line(int x0, int fy0, int x1, int fy1, int direction);
  void cell_line_across(int x0, int fy0, int x1, int fy1, int direction);
  void touch(int cell, int cover, int area);
  // Sweeps the touched cells of row y, which lie in the words first_word..last_word of the
  // touched bits, and clears them for the next row.
  template <FillMode mode>
  void sweep_row(int y, int first_word, int last_word, SpanSink& sink);

  IntRect clip_{};
  bool antialias_ = true;
  std::vector<Edge> edges_;
  std::vector<ActiveEdge> active_;
  // One row of cells: cover and area per pixel, and a bit per touched pixel.
  std::vector<std::uint32_t> cover_;  // wrapping sums: the true totals fit, the partial ones may not
  std::vector<std::uint32_t> area_;
  std::vector<std::uint64_t> touched_;
  std::vector<std::uint8_t> row_coverage_;
};

}  // namespace tessalind::d2d
