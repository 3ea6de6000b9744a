#include "platform/d2d/raster/rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/d2d/geometry/convexity.h"

namespace tessalind::d2d {
namespace {

constexpr int kOne = 256;                        // one pixel in 24.8 fixed point
constexpr std::int64_t kFull = 2 * kOne * kOne;  // the sweep value of a fully covered pixel
// Untouched cells between two groups of a row, up to this many, fully covered or not at all,
// join the groups: one row of coverage goes to the sink instead of a row, a run and a row.
// Either coverage paints the same through a row as through a run.
constexpr int kJoinedGap = 32;

// The coverage 0..255 of a cell's swept value (twice its signed area, in 1/256 pixel units
// squared) under the fill rule.
template <FillMode mode>
inline std::uint8_t coverage_of(std::uint32_t value) {
  constexpr std::uint32_t full = static_cast<std::uint32_t>(kFull);
  std::uint32_t a = static_cast<std::int32_t>(value) < 0 ? 0u - value : value;
  if constexpr (mode == FillMode::Alternate) {
    a &= 2 * full - 1;
    a = std::min(a, 2 * full - a);
  } else {
    a = std::min(a, full);
  }
  return static_cast<std::uint8_t>((a * 255 + full / 2) / full);
}

// Coverage (0 or 1) where the winding is w.
template <FillMode mode>
inline int fold(int w) {
  return mode == FillMode::Alternate ? (w & 1) : (w != 0);
}

// Weighing cuts a row into bands at the heights where its pieces begin or end, a pass over
// the row's pieces each. A row with this many piece ends or more (a shape a few pixels across,
// thick with vertices) is accumulated unweighed and folded, as is one whose pieces cross each
// other more often than kCrossingsPerPiece times their number: the work on a row stays within
// a few passes over its pieces.
constexpr std::size_t kMaxEnds = 8;
constexpr std::size_t kCrossingsPerPiece = 16;
// More edges than this beginning inside a row are not looked at as runs.
constexpr std::size_t kMaxRunStarts = 16;

}  // namespace

void Rasterizer::reset(const IntRect& clip, bool antialias, Overlaps overlaps) {
  clip_ = clip;
  if (clip_.right < clip_.left) clip_.right = clip_.left;
  if (clip_.bottom < clip_.top) clip_.bottom = clip_.top;
  rows_top_ = clip_.top;
  rows_bottom_ = clip_.bottom;
  antialias_ = antialias;
  edges_.clear();
  weigh_ = antialias && overlaps == Overlaps::Weighed;
  figures_ = 0;
  convex_ = true;
  const std::size_t cells = static_cast<std::size_t>(clip_.right - clip_.left) + 1;
  if (cover_.size() < cells) {
    cover_.resize(cells);
    area_.resize(cells);
    row_coverage_.resize(cells + kJoinedGap);
  }
  const std::size_t words = (cells + 63) / 64;
  if (touched_.size() < words) touched_.resize(words);
}

void Rasterizer::trim(std::size_t edges) {
  if (edges_.capacity() > edges) {
    edges_.clear();
    edges_.shrink_to_fit();
    edges_.reserve(edges);
  }
  if (active_.capacity() > edges) {
    active_.clear();
    active_.shrink_to_fit();
  }
  if (slots_.capacity() > edges) {
    slots_ = {};
    free_slots_ = {};
    starting_ = {};
    order_ = {};
    merged_ = {};
    row_order_ = {};
    ended_ = {};
    band_ends_ = {};
    crossings_ = {};
    reaches_ = {};
    piece_ends_ = {};
    runs_ = {};
  }
}

void Rasterizer::set_rows(int top, int bottom) {
  rows_top_ = std::clamp(top, clip_.top, clip_.bottom);
  rows_bottom_ = std::clamp(bottom, rows_top_, clip_.bottom);
}

int Rasterizer::first_row(std::size_t& next, bool weighed) {
  const int first = std::max(rows_top_, edges_.front().y0 >> 8);
  next = 0;
  if (first == clip_.top || first > rows_top_) return first;
  // The band starts below the shape's top: the edges crossing its top come in where a render
  // of every row would have them there.
  const int top = first * kOne;
  for (; next < edges_.size() && edges_[next].y0 < top; ++next) {
    const Edge& e = edges_[next];
    if (e.y1 <= top) continue;
    const int x = e.x_at(top);
    if (!weighed) {
      active_.push_back({&e, x});
      continue;
    }
    const std::uint32_t index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({&e, x, 0, x, 0});
    order_.push_back({index, x, x});
  }
  if (weighed)
    std::stable_sort(order_.begin(), order_.end(),
                     [](const Place& a, const Place& b) { return a.x_top < b.x_top; });
  return first;
}

void Rasterizer::add_figures(const FlatPath& path) {
  const float left = static_cast<float>(clip_.left), right = static_cast<float>(clip_.right);
  const float top = static_cast<float>(clip_.top), bottom = static_cast<float>(clip_.bottom);
  for (const FlatFigure& figure : path.figures) {
    if (!figure.filled) continue;
    if (figure.point_count < 2) continue;
    const Point* p = path.points.data() + figure.first_point;
    const std::uint32_t count = figure.point_count;
    if (weigh_ && (++figures_ > 1 || (convex_ && !figure_is_convex(p, count)))) convex_ = false;
    // A figure wholly inside the clip (NaN is not) needs no clipping: its edges are what
    // add_clipped would keep of them.
    bool inside = true;
    for (std::uint32_t i = 0; i < count; ++i)
      inside &= p[i].x >= left && p[i].x <= right && p[i].y >= top && p[i].y <= bottom;
    if (inside) {
      for (std::uint32_t i = 1; i < count; ++i) add_fixed(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y);
      add_fixed(p[count - 1].x, p[count - 1].y, p[0].x, p[0].y);
      continue;
    }
    for (std::uint32_t i = 1; i < count; ++i) add_clipped(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y);
    add_clipped(p[count - 1].x, p[count - 1].y, p[0].x, p[0].y);
  }
}

// Rows above or below the clip never render, so those parts go; parts left of the clip still
// carry their cover into the row and become vertical lines on its left side; parts right of
// it touch nothing inside.
void Rasterizer::add_clipped(double x0, double y0, double x1, double y1) {
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  const double top = clip_.top, bottom = clip_.bottom, left = clip_.left, right = clip_.right;
  if (y0 == y1 || (y0 <= top && y1 <= top) || (y0 >= bottom && y1 >= bottom)) return;
  if (x0 >= right && x1 >= right) return;
  auto cut_y = [&](double& xa, double& ya, double xb, double yb, double y) {
    xa = xa + (xb - xa) * ((y - ya) / (yb - ya));
    ya = y;
  };
  if (y0 < top) cut_y(x0, y0, x1, y1, top);
  if (y1 < top) cut_y(x1, y1, x0, y0, top);
  if (y0 > bottom) cut_y(x0, y0, x1, y1, bottom);
  if (y1 > bottom) cut_y(x1, y1, x0, y0, bottom);
  if (x0 <= left && x1 <= left) return add_fixed(left, y0, left, y1);
  if (x0 >= left && x1 >= left && x0 <= right && x1 <= right) return add_fixed(x0, y0, x1, y1);
  // Split where the line crosses the clip's sides.
  double cuts[4] = {0, 1, 1, 1};
  int count = 1;
  for (double side : {left, right}) {
    if ((x0 - side) * (x1 - side) < 0) cuts[count++] = (side - x0) / (x1 - x0);
  }
  if (count == 3 && cuts[1] > cuts[2]) std::swap(cuts[1], cuts[2]);
  cuts[count++] = 1;
  for (int i = 0; i + 1 < count; ++i) {
    const double ta = cuts[i], tb = cuts[i + 1];
    if (tb <= ta) continue;
    const double xa = x0 + (x1 - x0) * ta, ya = y0 + (y1 - y0) * ta;
    const double xb = tb == 1 ? x1 : x0 + (x1 - x0) * tb, yb = tb == 1 ? y1 : y0 + (y1 - y0) * tb;
    const double mid = (xa + xb) / 2;
    if (mid > right) continue;
    if (mid < left)
      add_fixed(left, ya, left, yb);
    else
      add_fixed(std::clamp(xa, left, right), ya, std::clamp(xb, left, right), yb);
  }
}

inline void Rasterizer::add_fixed(double x0, double y0, double x1, double y1) {
  // x and y are inside the clip by now (cut there, or of a figure wholly inside): x needs no
  // clamp, y rounds half up without a library call.
  const double origin = clip_.left;
  auto fx = [&](double x) { return static_cast<int>((x - origin) * kOne + 0.5); };
  auto fy = [&](double y) {
    const double v = y * kOne + 0.5;
    const int i = static_cast<int>(v);
    return i > v ? i - 1 : i;
  };
  Edge e{fx(x0), fy(y0), fx(x1), fy(y1), 1, 0};
  if (e.y0 == e.y1) return;
  if (e.y0 > e.y1) {
    std::swap(e.x0, e.x1);
    std::swap(e.y0, e.y1);
    e.direction = -1;
  }
  // An edge wholly above or below the rows to sweep touches none of them.
  if (e.y1 <= rows_top_ * kOne || e.y0 >= rows_bottom_ * kOne) return;
  const int limit = (clip_.right - clip_.left) * kOne;
  if (e.x0 >= limit && e.x1 >= limit) return;
  // Plainly antialiased, only an edge that crosses a row boundary is ever asked for x between
  // its ends; weighed or aliased, any edge may be.
  if (weigh_ || !antialias_ || (e.y0 >> 8) != ((e.y1 - 1) >> 8))
    e.slope = static_cast<double>(e.x1 - e.x0) / (e.y1 - e.y0);
  edges_.push_back(e);
}

inline void Rasterizer::touch(int cell, int cover, int area) {
  cover_[cell] += static_cast<std::uint32_t>(cover);
  area_[cell] += static_cast<std::uint32_t>(area);
  touched_[cell >> 6] |= std::uint64_t{1} << (cell & 63);
}

// One edge's piece inside one row: fy0 <= fy1 within 0..kOne; x relative to the clip's left.
// Most pieces stay in one cell (the first cell going right or left, and the last one): that
// case is inlined where the rows are swept.
inline void Rasterizer::cell_line(int x0, int fy0, int x1, int fy1, int direction) {
  const int dy = fy1 - fy0;
  if (dy == 0) return;
  const int low = std::min(x0, x1), high = std::max(x0, x1);
  const int cell = low >> 8;
  const int base = cell * kOne;
  if (high <= base + kOne) return touch(cell, direction * dy, direction * (low + high - 2 * base) * dy);
  cell_line_across(x0, fy0, x1, fy1, direction);
}

// A piece that crosses cells, where it crosses each cell's side: one reciprocal, then a
// multiply per side. The cells between the first and the last are crossed from side to side.
void Rasterizer::cell_line_across(int x0, int fy0, int x1, int fy1, int direction) {
  const double rise = static_cast<double>(fy1 - fy0) / (x1 - x0);
  auto y_at = [&](int x) { return std::min(fy1, fy0 + static_cast<int>(rise * (x - x0))); };
  if (x1 > x0) {
    int cell = x0 >> 8;
    int side = (cell + 1) * kOne;
    int ya = y_at(side);
    touch(cell, direction * (ya - fy0), direction * ((x0 - cell * kOne) + kOne) * (ya - fy0));
    for (++cell, side += kOne; side < x1; ++cell, side += kOne) {
      const int yb = y_at(side);
      const int cover = direction * (yb - ya);
      touch(cell, cover, cover * kOne);
      ya = yb;
    }
    touch(cell, direction * (fy1 - ya), direction * (x1 - cell * kOne) * (fy1 - ya));
    return;
  }
  int cell = (x0 - 1) >> 8;
  int side = cell * kOne;
  int ya = y_at(side);
  touch(cell, direction * (ya - fy0), direction * (x0 - side) * (ya - fy0));
  for (--cell, side -= kOne; side > x1; --cell, side -= kOne) {
    const int yb = y_at(side);
    const int cover = direction * (yb - ya);
    touch(cell, cover, cover * kOne);
    ya = yb;
  }
  touch(cell, direction * (fy1 - ya), direction * (kOne + x1 - side) * (fy1 - ya));
}

void Rasterizer::render(FillMode mode, SpanSink& sink) {
  if (edges_.empty() || clip_.right <= clip_.left || rows_bottom_ <= rows_top_) return;
  std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  if (weigh_ && (figures_ > 1 || !convex_)) {
    if (mode == FillMode::Alternate)
      render_weighed<FillMode::Alternate>(sink);
    else
      render_weighed<FillMode::Winding>(sink);
    return;
  }
  active_.clear();
  std::size_t next = 0;
  for (int y = first_row(next, false); next_row(y, next, active_.empty()); ++y) {
    const int row_top = y * kOne, row_bottom = row_top + kOne;
    while (next < edges_.size() && edges_[next].y0 < row_bottom) {
      active_.push_back({&edges_[next], edges_[next].x0});
      ++next;
    }
    // The span of x the row's pieces cover, which bounds the cells they touch.
    int low = 1 << 30, high = -1;
    std::size_t kept = 0;
    for (ActiveEdge& a : active_) {
      const Edge& e = *a.edge;
      if (antialias_) {
        const int top = std::max(e.y0, row_top), bottom = std::min(e.y1, row_bottom);
        const int x_end = e.x_at(bottom);
        cell_line(a.x, top - row_top, x_end, bottom - row_top, e.direction);
        low = std::min(low, std::min(a.x, x_end));
        high = std::max(high, std::max(a.x, x_end));
        a.x = x_end;
      } else {
        const int centre = row_top + kOne / 2;
        if (e.y0 <= centre && centre < e.y1) {
          const int cell = std::max((e.x_at(centre) - kOne / 2 + kOne - 1) >> 8, 0);
          if (cell < clip_.right - clip_.left) {
            touch(cell, e.direction * kOne, 0);
            low = std::min(low, cell * kOne);
            high = std::max(high, cell * kOne);
          }
        }
      }
      if (e.y1 > row_bottom) active_[kept++] = a;
    }
    active_.resize(kept);
    sweep_cells(y, low, high, mode, sink);
  }
}

bool Rasterizer::next_row(int& y, std::size_t next, bool none_active) const {
  if (none_active) {
    if (next == edges_.size()) return false;
    y = std::max(y, edges_[next].y0 >> 8);
  }
  return y < rows_bottom_;
}

void Rasterizer::sweep_cells(int y, int low, int high, FillMode mode, SpanSink& sink) {
  if (high < 0) return;
  const int first_word = low >> 14, last_word = high >> 14;  // 64 cells of 256 each
  if (mode == FillMode::Alternate)
    sweep_row<FillMode::Alternate>(y, first_word, last_word, sink);
  else
    sweep_row<FillMode::Winding>(y, first_word, last_word, sink);
}

// The active edges, each with its slot, are kept in order of x at the row's top, which gives
// each its winding on the left. Commonly every piece crosses the whole row and no two cross:
// each keeps one weight through the row. Other rows are cut into bands.
template <FillMode mode>
void Rasterizer::render_weighed(SpanSink& sink) {
  slots_.clear();
  free_slots_.clear();
  order_.clear();
  std::size_t next = 0;
  for (int y = first_row(next, true); next_row(y, next, order_.empty()); ++y) {
    const int row_top = y * kOne, row_bottom = row_top + kOne;
    row_top_ = row_top;
    std::size_t ends = 0;
    int low = 1 << 30, high = -1;
    bool in_order = true;
    int previous = std::numeric_limits<int>::min();
    for (const Place& p : order_) {
      Slot& s = slots_[p.slot];
      const Edge& e = *s.edge;
      const int bottom = std::min(e.y1, row_bottom);
      s.x_end = e.x_at(bottom);
      s.y_end = bottom - row_top;
      low = std::min(low, std::min(s.x_start, s.x_end));
      high = std::max(high, std::max(s.x_start, s.x_end));
      ends += s.y_end < kOne;
      in_order &= s.x_end >= previous;
      previous = s.x_end;
    }
    bool weighed = true;
    if (next < edges_.size() && edges_[next].y0 < row_bottom) {
      starting_.clear();
      for (; next < edges_.size() && edges_[next].y0 < row_bottom; ++next) {
        const Edge& e = edges_[next];
        const int bottom = std::min(e.y1, row_bottom);
        const Slot s{&e, e.x0, e.y0 - row_top, e.x_at(bottom), bottom - row_top};
        low = std::min(low, std::min(s.x_start, s.x_end));
        high = std::max(high, std::max(s.x_start, s.x_end));
        std::uint32_t index;
        if (free_slots_.empty()) {
          index = static_cast<std::uint32_t>(slots_.size());
          slots_.push_back(s);
        } else {
          index = free_slots_.back();
          free_slots_.pop_back();
          slots_[index] = s;
        }
        starting_.push_back(index);
      }
      ends += starting_.size();
    }
    if (ends == 0 && in_order) {
      int winding = 0;
      std::size_t kept = 0;
      for (const Place& p : order_) {
        const Slot& s = slots_[p.slot];
        const int direction = s.edge->direction;
        const int weight = fold<mode>(winding + direction) - fold<mode>(winding);
        winding += direction;
        if (weight != 0) cell_line(s.x_start, 0, s.x_end, kOne, weight);
        if (hand_on(p.slot, row_bottom)) order_[kept++] = {p.slot, s.x_end, s.x_end};
      }
      order_.resize(kept);
    } else if (in_order && runs_apart<mode>()) {
      // Sent by runs_apart.
    } else {
      // Pieces that cross are not apart: only rows whose edges keep their order are tried.
      weighed = ends < kMaxEnds && !(in_order && pieces_apart()) && weigh_row<mode>(low, high);
      if (!weighed) accumulate_unweighed();
    }
    starting_.clear();
    // Weighed, the cells hold coverage, which needs no fold.
    sweep_cells(y, low, high, weighed ? FillMode::Winding : mode, sink);
  }
}

// After its row, a slot goes on to the next row's top, where its x is its end's, or is freed.
inline bool Rasterizer::hand_on(std::uint32_t slot, int row_bottom) {
  Slot& s = slots_[slot];
  if (s.edge->y1 <= row_bottom) {
    free_slots_.push_back(slot);
    return false;
  }
  s.x_start = s.x_end;
  s.y_start = 0;
  return true;
}

inline int Rasterizer::Slot::x_at(int y, int row_top) const {
  if (y >= y_end) return x_end;
  if (y <= y_start) return x_start;
  return edge->x0 + static_cast<int>(edge->slope * (row_top + y - edge->y0));
}

// From height y on, the slot takes the weight its winding gives it; the part above with the
// weight it had goes to the cells.
template <FillMode mode>
inline void Rasterizer::reweigh(Slot& s, int y) {
  const int weight = fold<mode>(s.winding + s.edge->direction) - fold<mode>(s.winding);
  if (weight == s.weight) return;
  const int x = s.x_at(y, row_top_);
  if (s.weight != 0) cell_line(s.sent_x, s.sent_y, x, y, s.weight);
  s.sent_x = x;
  s.sent_y = y;
  s.weight = weight;
}

// The row cut into bands at the heights where pieces begin or end. At a band's top the slots
// in order of x take their windings from 0 at the left; inside the band a slot's winding
// changes only where another crosses it, which the pairs whose order differs at the band's
// bottom give: the swaps of sorting the top order into the bottom one. Where two cross, the
// one moving left stops having the other on its left, and the other starts to. Returns false,
// with nothing accumulated, when the row is to go unweighed instead.
template <FillMode mode>
bool Rasterizer::weigh_row(int low, int high) {
  // Kept to go back to the row as it came, should it go unweighed after all; the slots that end
  // are freed only once it is done.
  row_order_.assign(order_.begin(), order_.end());
  ended_.clear();
  // The heights inside the row where slots begin or end, in order, once each; the slots that
  // begin inside the row in order of height, and at one height of x.
  band_ends_.clear();
  auto add_height = [this](int h) {
    std::size_t j = band_ends_.size();
    while (j > 0 && band_ends_[j - 1] > h) --j;
    if (j == 0 || band_ends_[j - 1] != h)
      band_ends_.insert(band_ends_.begin() + static_cast<std::ptrdiff_t>(j), h);
  };
  for (Place& p : order_) {
    p.x_bottom = p.x_top;  // until the first band's bottom, its top
    Slot& s = slots_[p.slot];
    s.weight = 0;
    s.sent_x = s.x_start;
    s.sent_y = 0;
    if (s.y_end < kOne) add_height(s.y_end);
  }
  for (std::size_t k = 0; k < starting_.size(); ++k) {
    const std::uint32_t i = starting_[k];
    Slot& s = slots_[i];
    s.weight = 0;
    s.sent_x = s.x_start;
    s.sent_y = s.y_start;
    if (s.y_start > 0) add_height(s.y_start);
    if (s.y_end < kOne) add_height(s.y_end);
    std::size_t j = k;
    for (; j > 0; --j) {
      const Slot& before = slots_[starting_[j - 1]];
      if (before.y_start < s.y_start || (before.y_start == s.y_start && before.x_start <= s.x_start)) break;
      starting_[j] = starting_[j - 1];
    }
    starting_[j] = i;
  }
  band_ends_.push_back(kOne);
  const std::size_t crossings_allowed = kCrossingsPerPiece * (order_.size() + starting_.size());
  std::size_t crossings_seen = 0;
  std::size_t next_starting = 0;
  int top = 0;
  for (const int bottom : band_ends_) {
    // The order at the top: the last band's bottom one, less the slots that ended, with those
    // that begin here.
    auto starts_here = [&] {
      return next_starting < starting_.size() && slots_[starting_[next_starting]].y_start == top;
    };
    if (top > 0 || starts_here()) {
      merged_.resize(order_.size() + (starting_.size() - next_starting));
      std::size_t count = 0;
      for (const Place& old : order_) {
        Slot& s = slots_[old.slot];
        if (top > 0 && s.y_end <= top) {
          if (s.weight != 0) cell_line(s.sent_x, s.sent_y, s.x_end, s.y_end, s.weight);
          ended_.push_back(old.slot);
          continue;
        }
        const int x = old.x_bottom;
        for (; starts_here() && slots_[starting_[next_starting]].x_start <= x; ++next_starting)
          merged_[count++] = {starting_[next_starting], 0, slots_[starting_[next_starting]].x_start};
        merged_[count++] = {old.slot, 0, x};
      }
      for (; starts_here(); ++next_starting)
        merged_[count++] = {starting_[next_starting], 0, slots_[starting_[next_starting]].x_start};
      merged_.resize(count);
      std::swap(order_, merged_);
    }
    // Each slot takes its winding at the top, and its x at the bottom.
    int winding = 0;
    for (Place& p : order_) {
      Slot& s = slots_[p.slot];
      s.winding = winding;
      reweigh<mode>(s, top);
      winding += s.edge->direction;
      p.x_top = p.x_bottom;
      p.x_bottom = bottom == s.y_end ? s.x_end : s.x_at(bottom, row_top_);
    }
    crossings_.clear();
    for (std::size_t k = 1; k < order_.size(); ++k) {
      const Place m = order_[k];
      if (m.x_bottom >= order_[k - 1].x_bottom) continue;
      std::size_t j = k;
      for (; j > 0; --j) {
        const Place& p = order_[j - 1];
        if (m.x_bottom > p.x_bottom || (m.x_bottom == p.x_bottom && m.x_top >= p.x_top)) break;
        if (++crossings_seen > crossings_allowed) {
          clear_row(low, high);
          std::swap(order_, row_order_);
          return false;
        }
        // In order at the top, m is not left of p there, and left of it at the bottom.
        const std::int64_t at_top = m.x_top - p.x_top, apart = at_top - (m.x_bottom - p.x_bottom);
        const int y = top + static_cast<int>((bottom - top) * at_top / apart);
        crossings_.push_back({y, m.slot, -slots_[p.slot].edge->direction});
        crossings_.push_back({y, p.slot, slots_[m.slot].edge->direction});
        order_[j] = p;
      }
      order_[j] = m;
    }
    if (crossings_.size() > 2)
      std::sort(crossings_.begin(), crossings_.end(),
                [](const Crossing& a, const Crossing& b) { return a.y < b.y; });
    for (const Crossing& c : crossings_) {
      Slot& s = slots_[c.slot];
      s.winding += c.change;
      reweigh<mode>(s, c.y);
    }
    top = bottom;
  }
  // What is left of each slot; the bottom order is the next row's top one.
  free_slots_.insert(free_slots_.end(), ended_.begin(), ended_.end());
  const int row_bottom = row_top_ + kOne;
  std::size_t kept = 0;
  for (const Place& p : order_) {
    Slot& s = slots_[p.slot];
    if (s.weight != 0) cell_line(s.sent_x, s.sent_y, s.x_end, s.y_end, s.weight);
    if (hand_on(p.slot, row_bottom)) order_[kept++] = {p.slot, s.x_end, s.x_end};
  }
  order_.resize(kept);
  return true;
}

// A row where every edge that ends inside it goes on into the next edge of its outline, and
// every edge that begins inside it is such a next one, holds runs of pieces, each from the
// row's top to its bottom, one winding on its left all the way. When no two runs reach a
// common cell, each run's pieces take one weight and the order stays as it is: the common
// row of a curve. Returns false, with nothing sent, for any other row.
template <FillMode mode>
bool Rasterizer::runs_apart() {
  if (starting_.size() > kMaxRunStarts) return false;
  runs_.clear();
  std::size_t used = 0;
  int previous_last_cell = -1;
  for (const Place& p : order_) {
    std::uint32_t current = p.slot;
    int first_cell = std::numeric_limits<int>::max(), last_cell = -1;
    for (;;) {
      const Slot& s = slots_[current];
      runs_.push_back(current);
      first_cell = std::min(first_cell, std::min(s.x_start, s.x_end) >> 8);
      last_cell = std::max(last_cell, std::max(s.x_start, s.x_end) >> 8);
      if (s.y_end == kOne) break;
      // Among the beginnings not yet taken, which move to the front as they are.
      std::size_t k = used;
      for (; k < starting_.size(); ++k) {
        const Slot& n = slots_[starting_[k]];
        if (n.y_start == s.y_end && n.x_start == s.x_end && n.edge->direction == s.edge->direction) break;
      }
      if (k == starting_.size()) return false;
      std::swap(starting_[k], starting_[used]);
      current = starting_[used++];
    }
    if (first_cell <= previous_last_cell) return false;
    previous_last_cell = last_cell;
  }
  if (used != starting_.size()) return false;
  // Each run is its first slot's edge and those that follow it, in runs_ up to a piece that
  // reaches the row's bottom.
  const int row_bottom = row_top_ + kOne;
  int winding = 0;
  std::size_t kept = 0;
  for (std::size_t k = 0; k < runs_.size();) {
    const int direction = slots_[runs_[k]].edge->direction;
    const int weight = fold<mode>(winding + direction) - fold<mode>(winding);
    winding += direction;
    for (;; ++k) {
      const std::uint32_t i = runs_[k];
      Slot& s = slots_[i];
      if (weight != 0) cell_line(s.x_start, s.y_start, s.x_end, s.y_end, weight);
      if (s.y_end < kOne) {
        free_slots_.push_back(i);
        continue;
      }
      if (hand_on(i, row_bottom)) order_[kept++] = {i, s.x_end, s.x_end};
      ++k;
      break;
    }
  }
  order_.resize(kept);
  return true;
}

// Whether no two of the row's pieces reach a common cell, but where an outline runs on from
// one piece into the next, or two pieces begin or end at one point: the winding inside every
// pixel then keeps to two neighbouring values, and the pieces fold exactly as they stand. A
// piece end inside the row met by no other (the end of a horizontal edge) changes the winding
// beside it along a line no piece marks: then no.
bool Rasterizer::pieces_apart() {
  auto meet = [&](const Slot& a, const Slot& b) {
    return (a.x_end == b.x_start && a.y_end == b.y_start) || (b.x_end == a.x_start && b.y_end == a.y_start) ||
           (a.x_start == b.x_start && a.y_start == b.y_start) || (a.x_end == b.x_end && a.y_end == b.y_end);
  };
  // The edges that cross the row's top, in order of x there and at their ends: two of them
  // that share a cell, and do not meet, are neighbours (no run holds two of them).
  for (std::size_t k = 1; k < order_.size(); ++k) {
    const Slot &a = slots_[order_[k - 1].slot], &b = slots_[order_[k].slot];
    if (std::max(a.x_start, a.x_end) >> 8 >= std::min(b.x_start, b.x_end) >> 8 && !meet(a, b)) return false;
  }
  reaches_.clear();
  piece_ends_.clear();
  auto add = [&](std::uint32_t i) {
    const Slot& s = slots_[i];
    Reach reach{std::min(s.x_start, s.x_end) >> 8, std::max(s.x_start, s.x_end) >> 8, i};
    std::size_t j = reaches_.size();
    reaches_.push_back(reach);
    for (; j > 0 && reaches_[j - 1].first_cell > reach.first_cell; --j) reaches_[j] = reaches_[j - 1];
    reaches_[j] = reach;
    auto add_end = [&](int y, int x, bool begins) {
      const PieceEnd end{y, x, begins, s.edge->direction};
      std::size_t k = piece_ends_.size();
      piece_ends_.push_back(end);
      for (; k > 0 && (piece_ends_[k - 1].y > y || (piece_ends_[k - 1].y == y && piece_ends_[k - 1].x > x));
           --k)
        piece_ends_[k] = piece_ends_[k - 1];
      piece_ends_[k] = end;
    };
    if (s.y_start > 0) add_end(s.y_start, s.x_start, true);
    if (s.y_end < kOne) add_end(s.y_end, s.x_end, false);
  };
  for (const Place& p : order_) add(p.slot);
  for (const std::uint32_t i : starting_) add(i);
  // In pairs at one point: an end and a beginning going on the same way, or two beginnings or
  // two ends going opposite ways.
  for (std::size_t k = 0; k < piece_ends_.size(); k += 2) {
    if (k + 1 == piece_ends_.size()) return false;
    const PieceEnd &a = piece_ends_[k], &b = piece_ends_[k + 1];
    if (a.y != b.y || a.x != b.x || (a.begins != b.begins) != (a.direction == b.direction)) return false;
    if (k + 2 < piece_ends_.size() && piece_ends_[k + 2].y == a.y && piece_ends_[k + 2].x == a.x)
      return false;
  }
  // One piece of an outline running on into the next, top to bottom.
  auto one_run = [&](std::size_t first, std::size_t count) {
    chain_.clear();
    for (std::size_t k = first; k < first + count; ++k) {
      const Slot* s = &slots_[reaches_[k].slot];
      std::size_t j = chain_.size();
      chain_.push_back(s);
      for (; j > 0 && chain_[j - 1]->y_start > s->y_start; --j) chain_[j] = chain_[j - 1];
      chain_[j] = s;
    }
    for (std::size_t k = 1; k < count; ++k)
      if (chain_[k - 1]->x_end != chain_[k]->x_start || chain_[k - 1]->y_end != chain_[k]->y_start)
        return false;
    return true;
  };
  // Pieces whose cells overlap, one after another: alone, two that meet at a vertex, or one run
  // of an outline.
  int last_cell = -1;
  std::size_t first = 0;
  for (std::size_t k = 0; k <= reaches_.size(); ++k) {
    if (k < reaches_.size() && reaches_[k].first_cell <= last_cell) {
      last_cell = std::max(last_cell, reaches_[k].last_cell);
      continue;
    }
    const std::size_t count = k - first;
    if (count == 2 && !meet(slots_[reaches_[first].slot], slots_[reaches_[first + 1].slot])) return false;
    // A run of more pieces than that would end inside the row too often to be here.
    if (count > kMaxEnds || (count > 2 && !one_run(first, count))) return false;
    if (k < reaches_.size()) {
      first = k;
      last_cell = reaches_[k].last_cell;
    }
  }
  return true;
}

// The row's pieces by their directions, for the sweep to fold; the edges that go on, in order
// of x at the row's bottom.
void Rasterizer::accumulate_unweighed() {
  const int row_bottom = row_top_ + kOne;
  for (const std::uint32_t i : starting_) order_.push_back({i, 0, 0});
  std::size_t kept = 0;
  for (const Place& p : order_) {
    Slot& s = slots_[p.slot];
    cell_line(s.x_start, s.y_start, s.x_end, s.y_end, s.edge->direction);
    if (hand_on(p.slot, row_bottom)) order_[kept++] = {p.slot, s.x_end, s.x_end};
  }
  order_.resize(kept);
  // Mostly nearly in order already; a row of many crossings takes a full sort.
  const std::size_t moves_allowed = 8 * order_.size();
  std::size_t moves = 0;
  for (std::size_t k = 1; k < order_.size(); ++k) {
    const Place moving = order_[k];
    std::size_t j = k;
    for (; j > 0 && order_[j - 1].x_top > moving.x_top && moves < moves_allowed; --j, ++moves)
      order_[j] = order_[j - 1];
    order_[j] = moving;
    if (moves == moves_allowed) {
      std::sort(order_.begin(), order_.end(),
                [](const Place& a, const Place& b) { return a.x_top < b.x_top; });
      break;
    }
  }
}

// Forgets what the row's cells between x low and high hold.
void Rasterizer::clear_row(int low, int high) {
  for (int word = low >> 14; word <= high >> 14; ++word) {
    for (std::uint64_t bits = touched_[word]; bits; bits &= bits - 1) {
      const int cell = word * 64 + std::countr_zero(bits);
      cover_[cell] = 0;
      area_[cell] = 0;
    }
    touched_[word] = 0;
  }
}

// Touched cells next to each other go to the sink as one row of coverage (a cell whose
// coverage is 0 leaves its pixel as it is), the untouched cells between groups as one run
// of the cover carried across them, or, when few, as part of the row.
template <FillMode mode>
void Rasterizer::sweep_row(int y, int first_word, int last_word, SpanSink& sink) {
  const int width = clip_.right - clip_.left;
  const int origin = clip_.left;
  std::uint32_t accumulated = 0;
  int group_start = 0, group_end = 0;  // the touched cells [group_start, group_end) not yet sent
  for (int word = first_word; word <= last_word; ++word) {
    std::uint64_t bits = touched_[word];
    if (!bits) continue;
    touched_[word] = 0;
    const int base = word * 64;
    do {
      const int cell = base + std::countr_zero(bits);
      bits &= bits - 1;
      if (cell != group_end) {
        const std::uint8_t between = coverage_of<mode>(accumulated * (2 * kOne));
        const int gap = cell - group_end;
        if (group_end > group_start && gap <= kJoinedGap && (between == 0 || between == 255)) {
          // A fixed length, past the gap too: the cells there get their own coverage when
          // they come, or are not sent.
          std::memset(row_coverage_.data() + group_end, between, kJoinedGap);
        } else {
          if (group_end > group_start)
            sink.blend_row(y, origin + group_start, group_end - group_start,
                           row_coverage_.data() + group_start);
          if (between) sink.blend_run(y, origin + group_end, gap, between);
          group_start = cell;
        }
      }
      accumulated += cover_[cell];
      row_coverage_[cell] = coverage_of<mode>(accumulated * (2 * kOne) - area_[cell]);
      cover_[cell] = 0;
      area_[cell] = 0;
      group_end = cell + 1;
    } while (bits);
  }
  // The cell at the clip's right side only carries cover: it is no pixel.
  const int sent_end = std::min(group_end, width);
  if (sent_end > group_start)
    sink.blend_row(y, origin + group_start, sent_end - group_start, row_coverage_.data() + group_start);
  if (group_end < width) {
    const std::uint8_t after = coverage_of<mode>(accumulated * (2 * kOne));
    if (after) sink.blend_run(y, origin + group_end, width - group_end, after);
  }
}

}  // namespace tessalind::d2d
