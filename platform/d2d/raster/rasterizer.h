// Scanline rasterizer with analytic coverage: every edge adds, to the cells (pixels) it
// crosses, the cover (signed height) and area it contributes; a sweep along each row turns
// the running cover and the cell areas into exact coverage under the fill rule.
//
// The sweep folds a pixel's mean winding, which is its coverage only while the winding inside
// the pixel keeps to 0 and one sign of 1. Where a shape may overlap itself (anything but one
// convex figure), each edge is weighed instead by the step of coverage it makes,
// fold(w + direction) - fold(w) with w the winding on its left: the accumulation then sums
// coverage, not winding, and is exact under either rule. Where the winding keeps to 0 and one
// sign of 1 the weights are the directions (or all their negatives): the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d2d/geometry/flatten.h"
#include "platform/d2d/geometry/path.h"
#include "platform/d2d/raster/span_sink.h"

namespace tessalind::d2d {

// How a shape that may overlap itself inside a pixel is taken: weighed, exactly, or folded by
// its pixels' mean winding, which is cheaper and exact wherever the winding inside a pixel keeps
// to two neighbouring values. A stroke's outline overlaps itself all along (at every join, cap
// and crossing), mostly where the stroke is solid anyway: it is folded.
enum class Overlaps { Weighed, Folded };

class Rasterizer {
 public:
  // Starts a new shape. Antialiased: exact area coverage, its overlaps taken as `overlaps`
  // says; aliased: a pixel is in when its centre is (edges on the left include, on the right
  // exclude).
  void reset(const IntRect& clip, bool antialias, Overlaps overlaps);
  // Every filled figure as a closed polygon (a fill closes open figures); hollow ones are
  // skipped. Edges are clipped here, in floating point, before they become fixed point;
  // non-finite ones are dropped (the flattener and the stroker leave out such figures whole
  // first, which keeps the rest closed).
  void add_figures(const FlatPath& path);
  bool empty() const { return edges_.empty(); }
  // Sweeps the rows and sends the coverage to sink. The shape stays for another render.
  void render(FillMode mode, SpanSink& sink);
  // Until the next reset, renders sweep only rows top..bottom (exclusive) of the clip: a band
  // of the target. Set before the figures are added, which then keep only the edges that reach
  // those rows. The edges stay as the clip cut them and each swept row starts from the edges'
  // exact positions at its top, so a row's coverage does not depend on the band.
  void set_rows(int top, int bottom);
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
  // An active edge while the shape is weighed, and its piece in the row: where it begins and
  // ends there, its winding on the left at the height the row has got to, and the part of one
  // weight not yet accumulated.
  struct Slot {
    const Edge* edge;
    int x_start, y_start, x_end, y_end;  // in the row: y 0..kOne from its top, x from the clip's left
    int winding = 0;
    int weight = 0;
    int sent_x = 0, sent_y = 0;
    int x_at(int y, int row_top) const;
  };
  // A slot in a band's order: its x at the band's top and bottom.
  struct Place {
    std::uint32_t slot;
    int x_top, x_bottom;
  };
  struct Crossing {
    int y;
    std::uint32_t slot;
    int change;  // of the winding on the slot's left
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
  // Row y, the first with a piece from y on (none active, the next edge still to come), when
  // there is one inside the clip.
  bool next_row(int& y, std::size_t next, bool none_active) const;
  // The first row to sweep, with the edges that cross its top made active (plain) or given
  // slots in order of x (weighed); next becomes the first edge that begins at or below it.
  int first_row(std::size_t& next, bool weighed);
  // Sweeps row y's cells between x low and high (24.8), none when high is negative.
  void sweep_cells(int y, int low, int high, FillMode mode, SpanSink& sink);
  template <FillMode mode>
  void render_weighed(SpanSink& sink);
  template <FillMode mode>
  bool weigh_row(int low, int high);
  template <FillMode mode>
  void reweigh(Slot& slot, int y);
  bool hand_on(std::uint32_t slot, int row_bottom);
  void accumulate_unweighed();
  bool pieces_apart();
  template <FillMode mode>
  bool runs_apart();
  void clear_row(int low, int high);

  IntRect clip_{};
  int rows_top_ = 0, rows_bottom_ = 0;  // the band swept, inside the clip's rows
  bool antialias_ = true;
  std::vector<Edge> edges_;
  std::vector<ActiveEdge> active_;
  // Only one convex figure cannot overlap itself; anything else is weighed, when overlaps are.
  bool weigh_ = false;
  int figures_ = 0;
  bool convex_ = true;
  std::vector<Slot> slots_;  // of the active edges, and free ones
  std::vector<std::uint32_t> free_slots_;
  std::vector<std::uint32_t> starting_;  // slots of the edges that begin in the row
  int row_top_ = 0;
  std::vector<Place> order_;  // the active edges' slots in order of x at the row's (or band's) top
  std::vector<Place> merged_;
  std::vector<Place> row_order_;      // the order at the row's top
  std::vector<std::uint32_t> ended_;  // slots that ended inside the row
  std::vector<int> band_ends_;
  std::vector<Crossing> crossings_;
  struct Reach {
    int first_cell, last_cell;  // that a piece reaches, both included
    std::uint32_t slot;
  };
  struct PieceEnd {
    int y, x;
    bool begins;
    int direction;
  };
  std::vector<Reach> reaches_;        // in order of first cell
  std::vector<PieceEnd> piece_ends_;  // inside the row, in order of height and x
  std::vector<const Slot*> chain_;
  std::vector<std::uint32_t> runs_;  // slots run by run, each run in order down the row
  // One row of cells: cover and area per pixel, and a bit per touched pixel.
  std::vector<std::uint32_t> cover_;  // wrapping sums: the true totals fit, the partial ones may not
  std::vector<std::uint32_t> area_;
  std::vector<std::uint64_t> touched_;
  std::vector<std::uint8_t> row_coverage_;
};

}  // namespace tessalind::d2d
