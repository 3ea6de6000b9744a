#include "platform/d2d/raster/rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tessalind::d2d {
namespace {

constexpr int kOne = 256;                        // one pixel in 24.8 fixed point
constexpr std::int64_t kFull = 2 * kOne * kOne;  // the sweep value of a fully covered pixel

std::uint8_t coverage_of(std::uint32_t value, FillMode mode) {
  std::int64_t a = static_cast<std::int32_t>(value);
  if (a < 0) a = -a;
  if (mode == FillMode::Alternate) {
    a &= 2 * kFull - 1;
    if (a > kFull) a = 2 * kFull - a;
  } else if (a >= kFull) {
    return 255;
  }
  return static_cast<std::uint8_t>((a * 255 + kFull / 2) / kFull);
}

}  // namespace

void Rasterizer::reset(const IntRect& clip, bool antialias) {
  clip_ = clip;
  if (clip_.right < clip_.left) clip_.right = clip_.left;
  if (clip_.bottom < clip_.top) clip_.bottom = clip_.top;
  antialias_ = antialias;
  edges_.clear();
  const std::size_t cells = static_cast<std::size_t>(clip_.right - clip_.left) + 1;
  if (cover_.size() < cells) {
    cover_.resize(cells);
    area_.resize(cells);
    row_coverage_.resize(cells);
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
}

void Rasterizer::add_figures(const FlatPath& path) {
  for (const FlatFigure& figure : path.figures) {
    if (!figure.filled) continue;
    if (figure.point_count < 2) continue;
    const Point* p = path.points.data() + figure.first_point;
    for (std::uint32_t i = 1; i < figure.point_count; ++i)
      add_clipped(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y);
    add_clipped(p[figure.point_count - 1].x, p[figure.point_count - 1].y, p[0].x, p[0].y);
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

void Rasterizer::add_fixed(double x0, double y0, double x1, double y1) {
  const double origin = clip_.left;
  const double width = clip_.right - clip_.left;
  auto fx = [&](double x) { return static_cast<int>(std::clamp(x - origin, 0.0, width) * kOne + 0.5); };
  // y is inside the clip by now; rounding half up, without a library call.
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
  const int limit = (clip_.right - clip_.left) * kOne;
  if (e.x0 >= limit && e.x1 >= limit) return;
  // Antialiased, only an edge that crosses a row boundary is ever asked for x between its
  // ends; aliased, any edge may be, at a pixel centre.
  if (!antialias_ || (e.y0 >> 8) != ((e.y1 - 1) >> 8))
    e.slope = static_cast<double>(e.x1 - e.x0) / (e.y1 - e.y0);
  edges_.push_back(e);
}

inline void Rasterizer::touch(int cell, int cover, int area) {
  cover_[cell] += static_cast<std::uint32_t>(cover);
  area_[cell] += static_cast<std::uint32_t>(area);
  const int word = cell >> 6;
  touched_[word] |= std::uint64_t{1} << (cell & 63);
  touched_min_word_ = std::min(touched_min_word_, word);
  touched_max_word_ = std::max(touched_max_word_, word);
}

// One edge's piece inside one row: fy0 <= fy1 within 0..kOne; x relative to the clip's left.
void Rasterizer::cell_line(int x0, int fy0, int x1, int fy1, int direction) {
  const int dy = fy1 - fy0;
  if (dy == 0) return;
  if (x0 == x1) {
    const int cell = x0 >> 8;
    return touch(cell, direction * dy, direction * 2 * (x0 - cell * kOne) * dy);
  }
  // Most pieces stay in one cell (the first cell going right or left, and the last one).
  const int first_cell = x1 > x0 ? x0 >> 8 : (x0 - 1) >> 8;
  const int last_cell = x1 > x0 ? (x1 - 1) >> 8 : x1 >> 8;
  if (first_cell == last_cell) {
    const int base = first_cell * kOne;
    return touch(first_cell, direction * dy, direction * ((x0 - base) + (x1 - base)) * dy);
  }
  // Where the line crosses each cell's side: one reciprocal, then a multiply per side.
  const double rise = static_cast<double>(dy) / (x1 - x0);
  if (x1 > x0) {
    int cell = x0 >> 8;
    int xa = x0, ya = fy0;
    for (;;) {
      const int boundary = (cell + 1) * kOne;
      const int base = cell * kOne;
      if (boundary >= x1) {
        touch(cell, direction * (fy1 - ya), direction * ((xa - base) + (x1 - base)) * (fy1 - ya));
        return;
      }
      const int yb = std::min(fy1, fy0 + static_cast<int>(rise * (boundary - x0)));
      touch(cell, direction * (yb - ya), direction * ((xa - base) + kOne) * (yb - ya));
      xa = boundary;
      ya = yb;
      ++cell;
    }
  }
  int cell = (x0 - 1) >> 8;
  int xa = x0, ya = fy0;
  for (;;) {
    const int base = cell * kOne;
    if (base <= x1) {
      touch(cell, direction * (fy1 - ya), direction * ((xa - base) + (x1 - base)) * (fy1 - ya));
      return;
    }
    const int yb = std::min(fy1, fy0 + static_cast<int>(rise * (base - x0)));
    touch(cell, direction * (yb - ya), direction * (xa - base) * (yb - ya));
    xa = base;
    ya = yb;
    --cell;
  }
}

void Rasterizer::render(FillMode mode, SpanSink& sink) {
  if (edges_.empty() || clip_.right <= clip_.left || clip_.bottom <= clip_.top) return;
  std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  active_.clear();
  std::size_t next = 0;
  int y = std::max(clip_.top, edges_.front().y0 >> 8);
  while (y < clip_.bottom) {
    if (active_.empty()) {
      if (next == edges_.size()) break;
      y = std::max(y, edges_[next].y0 >> 8);
      if (y >= clip_.bottom) break;
    }
    const int row_top = y * kOne, row_bottom = row_top + kOne;
    while (next < edges_.size() && edges_[next].y0 < row_bottom) {
      active_.push_back({&edges_[next], edges_[next].x0});
      ++next;
    }
    std::size_t kept = 0;
    for (ActiveEdge& a : active_) {
      const Edge& e = *a.edge;
      if (antialias_) {
        const int top = std::max(e.y0, row_top), bottom = std::min(e.y1, row_bottom);
        const int x_end = e.x_at(bottom);
        cell_line(a.x, top - row_top, x_end, bottom - row_top, e.direction);
        a.x = x_end;
      } else {
        const int centre = row_top + kOne / 2;
        if (e.y0 <= centre && centre < e.y1) {
          const int cell = (e.x_at(centre) - kOne / 2 + kOne - 1) >> 8;
          if (cell < clip_.right - clip_.left) touch(std::max(cell, 0), e.direction * kOne, 0);
        }
      }
      if (e.y1 > row_bottom) active_[kept++] = a;
    }
    active_.resize(kept);
    sweep_row(y, mode, sink);
    ++y;
  }
}

void Rasterizer::sweep_row(int y, FillMode mode, SpanSink& sink) {
  if (touched_max_word_ < touched_min_word_) return;
  const int width = clip_.right - clip_.left;
  const int origin = clip_.left;
  std::uint32_t accumulated = 0;
  int pending_start = 0, pending_end = 0;  // the run of partial cells not yet sent
  auto flush = [&]() {
    if (pending_end > pending_start)
      sink.blend_row(y, origin + pending_start, pending_end - pending_start,
                     row_coverage_.data() + pending_start);
    pending_start = pending_end = 0;
  };
  int last_cell = -1;
  for (int word = touched_min_word_; word <= touched_max_word_; ++word) {
    std::uint64_t bits = touched_[word];
    touched_[word] = 0;
    while (bits) {
      const int cell = word * 64 + std::countr_zero(bits);
      bits &= bits - 1;
      if (cell > last_cell + 1) {
        const std::uint8_t between = coverage_of(accumulated * (2 * kOne), mode);
        if (pending_end != cell) flush();
        if (between) {
          flush();
          sink.blend_run(y, origin + last_cell + 1, cell - last_cell - 1, between);
        }
      }
      accumulated += cover_[cell];
      const std::uint8_t c = coverage_of(accumulated * (2 * kOne) - area_[cell], mode);
      cover_[cell] = 0;
      area_[cell] = 0;
      last_cell = cell;
      if (cell >= width) continue;
      if (c == 0) {
        flush();
        continue;
      }
      if (pending_end != cell) {
        flush();
        pending_start = cell;
      }
      row_coverage_[cell] = c;
      pending_end = cell + 1;
    }
  }
  flush();
  if (last_cell + 1 < width) {
    const std::uint8_t after = coverage_of(accumulated * (2 * kOne), mode);
    if (after) sink.blend_run(y, origin + last_cell + 1, width - last_cell - 1, after);
  }
  touched_min_word_ = static_cast<int>(touched_.size());
  touched_max_word_ = -1;
}

}  // namespace tessalind::d2d
