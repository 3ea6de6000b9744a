// Where edges overlap inside one pixel, the sweep's fold of the pixel's mean winding is not the
// mean of the folded winding: two edges side by side that take the winding through 0, 1 and 2
// (or -1, 0, 1) in one pixel give the wrong coverage. Weighing the pieces by the step of
// coverage each makes, instead of winding, gives exact coverage under either fill rule, and
// where the winding never left one step of the fold, the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d2d/geometry/path.h"

namespace tessalind::d2d {

// True when the closed polygon points[0 .. count) is convex (every turn one way, once round):
// its winding is 0 or one sign of 1 everywhere, so nothing of it can overlap.
bool figure_is_convex(const Point* points, std::uint32_t count);

// A row's pieces, in order of x. When every piece crosses the whole row, in the same order at
// its top and bottom, no two cross and the winding left of each is the sum of the directions
// before it: each piece is then given the step of coverage it makes, fold(w + direction) -
// fold(w), as its weight, and the sweep's result is exact however the pieces overlap. Other
// rows keep the directions.
class CoverageWeights {
 public:
  // direction: +1 for an edge going down, -1 up; x0, y0 the upper end, y 0 .. 256 in the row.
  void add_piece(int x0, int y0, int x1, int y1, int direction) {
    if (y0 > 0 || y1 < kOne) {
      in_order_ = false;
    } else if (!pieces_.empty()) {
      const Piece& last = pieces_.back();
      in_order_ = in_order_ && last.x0 <= x0 && last.x1 <= x1;
    }
    pieces_.push_back({x0, y0, x1, y1, direction});
  }
  // Hands emit(x0, y0, x1, y1, weight) the row's pieces under mode; the added pieces are gone.
  template <typename Emit>
  void resolve(FillMode mode, Emit&& emit) {
    if (!in_order_)
      for (const Piece& p : pieces_) emit(p.x0, p.y0, p.x1, p.y1, p.direction);
    else if (mode == FillMode::Alternate)
      emit_in_coverage<FillMode::Alternate>(emit);
    else
      emit_in_coverage<FillMode::Winding>(emit);
    pieces_.clear();
    in_order_ = true;
  }

 private:
  static constexpr int kOne = 256;  // one pixel in 24.8 fixed point

  struct Piece {
    int x0, y0, x1, y1;
    int direction;
  };

  // Coverage (0 or 1) of a point whose winding is w.
  template <FillMode mode>
  static int fold(int w) {
    return mode == FillMode::Alternate ? (w & 1) : (w != 0);
  }
  template <FillMode mode, typename Emit>
  void emit_in_coverage(Emit& emit) const {
    int w = 0;
    for (const Piece& p : pieces_) {
      const int weight = fold<mode>(w + p.direction) - fold<mode>(w);
      w += p.direction;
      if (weight != 0) emit(p.x0, 0, p.x1, kOne, weight);
    }
  }

  std::vector<Piece> pieces_;
  bool in_order_ = true;
};

}  // namespace tessalind::d2d
