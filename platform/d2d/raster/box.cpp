#include "platform/d2d/raster/box.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tessalind::d2d {
namespace {

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The part of the pixel [x, x + 1) that [a, b) covers.
double overlap(double a, double b, int x) {
  return std::max(0.0, std::min(b, x + 1.0) - std::max(a, static_cast<double>(x)));
}

// floor(v) within [low, high]; NaN counts as low. No library call: this runs per band.
int floor_in(double v, int low, int high) {
  if (!(v > low)) return low;
  if (!(v < high)) return high;
  const int i = static_cast<int>(v);
  return i > v ? i - 1 : i;
}

int ceil_in(double v, int low, int high) {
  const int f = floor_in(v, low, high);
  return f < high && f < v ? f + 1 : f;
}

Rect snapped_to_centres(const Rect& r) {
  auto snap = [](float v) {
    const double s = v - 0.5;
    if (!(std::fabs(s) < 1e9)) return static_cast<float>(s);
    const auto i = static_cast<long long>(s);
    return static_cast<float>(i < s ? i + 1 : i);
  };
  return {snap(r.left), snap(r.top), snap(r.right), snap(r.bottom)};
}

// The pieces of one axis over which the overlaps of both boxes with a pixel stay the same:
// each edge's pixel, and what lies between.
struct AxisCells {
  static constexpr int kMax = 9;
  int start[kMax], end[kMax];
  double outer[kMax], inner[kMax];
  int count = 0;
};

void order(int& a, int& b) {
  const int low = std::min(a, b);
  b = std::max(a, b);
  a = low;
}

// The cells of [outer_low, outer_high) less [inner_low, inner_high) (when has_inner) within
// [first, last), the outer box's pixels on this axis.
AxisCells cells_of(float outer_low, float outer_high, float inner_low, float inner_high, bool has_inner,
                   int first, int last) {
  // The pixel of each edge, in order (one compare-exchange network; the inner edges lie
  // between the outer ones for every caller, but the cells stay sound if they do not).
  int edges[4] = {floor_in(outer_low, first, last), floor_in(outer_high, first, last), 0, 0};
  int edge_count = 2;
  if (has_inner) {
    edges[1] = floor_in(inner_low, first, last);
    edges[2] = floor_in(inner_high, first, last);
    edges[3] = floor_in(outer_high, first, last);
    edge_count = 4;
    order(edges[0], edges[1]);
    order(edges[2], edges[3]);
    order(edges[0], edges[2]);
    order(edges[1], edges[3]);
    order(edges[1], edges[2]);
  }
  // Each edge's pixel starts a cell and the pixel after it starts the next. Taken in turn
  // they are in order but where two edges share a pixel: there the running maximum repeats
  // a cut already made, which leaves an empty cell.
  int cuts[10];
  int cut_count = 0;
  cuts[cut_count++] = first;
  for (int i = 0; i < edge_count; ++i) {
    cuts[cut_count] = std::max(edges[i], cuts[cut_count - 1]);
    ++cut_count;
    cuts[cut_count] = std::max(std::min(edges[i] + 1, last), cuts[cut_count - 1]);
    ++cut_count;
  }
  cuts[cut_count++] = last;
  // Neighbours with the same overlaps are one cell: they have the same coverage in every row.
  AxisCells cells;
  for (int i = 0; i + 1 < cut_count; ++i) {
    const int a = cuts[i], b = cuts[i + 1];
    if (b <= a) continue;
    const double outer = overlap(outer_low, outer_high, a);
    const double inner = has_inner ? overlap(inner_low, inner_high, a) : 0;
    const int last_cell = cells.count - 1;
    if (last_cell >= 0 && cells.outer[last_cell] == outer && cells.inner[last_cell] == inner) {
      cells.end[last_cell] = b;
      continue;
    }
    cells.start[cells.count] = a;
    cells.end[cells.count] = b;
    cells.outer[cells.count] = outer;
    cells.inner[cells.count] = inner;
    ++cells.count;
  }
  return cells;
}

// The cells as a band that misses the inner box sees them: neighbours of the same outer
// overlap are one.
AxisCells outer_cells(const AxisCells& cells) {
  AxisCells merged;
  for (int i = 0; i < cells.count; ++i) {
    if (merged.count > 0 && merged.outer[merged.count - 1] == cells.outer[i]) {
      merged.end[merged.count - 1] = cells.end[i];
      continue;
    }
    merged.start[merged.count] = cells.start[i];
    merged.end[merged.count] = cells.end[i];
    merged.outer[merged.count] = cells.outer[i];
    merged.inner[merged.count] = 0;
    ++merged.count;
  }
  return merged;
}

// Whether each edge of r lies between two pixels, or beyond the clip, where it is cut anyway.
bool on_pixel_edges(const Rect& r, const IntRect& clip) {
  auto on_edge = [](float v, int low, int high) {
    return !(v > low && v < high) || floor_in(v, low, high) == v;
  };
  return on_edge(r.left, clip.left, clip.right) && on_edge(r.right, clip.left, clip.right) &&
         on_edge(r.top, clip.top, clip.bottom) && on_edge(r.bottom, clip.top, clip.bottom);
}

// A box (its pixels, already cut to the clip) less an inner box, both on pixel edges: every
// pixel is covered or not, and the bands are the rows above, beside and below the hole.
void fill_whole_pixels(const IntRect& box, const Rect* inner, SpanSink& sink) {
  const SpanSink::Run whole{box.left, box.right - box.left, 255};
  const int hole_top = inner ? floor_in(inner->top, box.top, box.bottom) : box.top;
  const int hole_bottom = inner ? floor_in(inner->bottom, box.top, box.bottom) : box.top;
  const int hole_left = inner ? floor_in(inner->left, box.left, box.right) : box.left;
  const int hole_right = inner ? floor_in(inner->right, box.left, box.right) : box.left;
  if (hole_top >= hole_bottom || hole_left >= hole_right)
    return sink.blend_rows(box.top, box.bottom, &whole, 1);
  if (box.top < hole_top) sink.blend_rows(box.top, hole_top, &whole, 1);
  SpanSink::Run sides[2];
  int side_count = 0;
  if (box.left < hole_left) sides[side_count++] = {box.left, hole_left - box.left, 255};
  if (hole_right < box.right) sides[side_count++] = {hole_right, box.right - hole_right, 255};
  if (side_count > 0) sink.blend_rows(hole_top, hole_bottom, sides, side_count);
  if (hole_bottom < box.bottom) sink.blend_rows(hole_bottom, box.bottom, &whole, 1);
}

}  // namespace

bool rectangle_of(const Path& path, Rect* out) {
  if (path.figure_count() != 1) return false;
  const Figure& figure = path.figures()[0];
  const auto segments = path.segments_of(figure);
  if (segments.size() != 3 && segments.size() != 4) return false;
  Point p[5] = {figure.start};
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (segments[i].kind != SegmentKind::Line || segments[i].flags != kSegmentNone) return false;
    p[i + 1] = path.end_of(segments[i]);
  }
  if (segments.size() == 4 && (p[4].x != p[0].x || p[4].y != p[0].y)) return false;
  for (int i = 0; i < 4; ++i)
    if (!finite(p[i])) return false;
  const bool horizontal_first = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
  const bool vertical_first = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
  if (!horizontal_first && !vertical_first) return false;
  const Rect r{std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y), std::max(p[0].x, p[2].x),
               std::max(p[0].y, p[2].y)};
  if (!(r.right > r.left) || !(r.bottom > r.top)) return false;
  *out = r;
  return true;
}

bool keeps_axes(const Transform& t) {
  const bool finite_values = std::isfinite(t.m11) && std::isfinite(t.m12) && std::isfinite(t.m21) &&
                             std::isfinite(t.m22) && std::isfinite(t.dx) && std::isfinite(t.dy);
  return finite_values && ((t.m12 == 0 && t.m21 == 0) || (t.m11 == 0 && t.m22 == 0));
}

Rect map_rectangle(const Rect& r, const Transform& t) {
  const Point a = t.apply({r.left, r.top}), b = t.apply({r.right, r.bottom});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void fill_box(const Rect& outer_rect, const Rect* inner_rect, const IntRect& clip, bool antialias,
              SpanSink& sink) {
  const Rect outer = antialias ? outer_rect : snapped_to_centres(outer_rect);
  Rect inner{};
  const bool has_inner = inner_rect != nullptr;
  if (has_inner) inner = antialias ? *inner_rect : snapped_to_centres(*inner_rect);
  if (!(outer.right > outer.left) || !(outer.bottom > outer.top)) return;
  const int top = floor_in(outer.top, clip.top, clip.bottom);
  const int bottom = ceil_in(outer.bottom, clip.top, clip.bottom);
  const int left = floor_in(outer.left, clip.left, clip.right);
  const int right = ceil_in(outer.right, clip.left, clip.right);
  if (top >= bottom || left >= right) return;
  if (on_pixel_edges(outer, clip) && (!has_inner || on_pixel_edges(inner, clip)))
    return fill_whole_pixels({left, top, right, bottom}, has_inner ? &inner : nullptr, sink);
  const AxisCells rows = cells_of(outer.top, outer.bottom, inner.top, inner.bottom, has_inner, top, bottom);
  const AxisCells columns =
      cells_of(outer.left, outer.right, inner.left, inner.right, has_inner, left, right);
  AxisCells merged_columns;
  if (has_inner) merged_columns = outer_cells(columns);
  const AxisCells& outer_columns = has_inner ? merged_columns : columns;
  // A band whose runs are those of the band above extends it: the sink gets each distinct
  // band once (an aligned ring has three, not six).
  SpanSink::Run buffers[2][AxisCells::kMax];
  SpanSink::Run* pending = buffers[0];
  SpanSink::Run* runs = buffers[1];
  int pending_count = 0, pending_top = 0, pending_bottom = 0;
  auto flush = [&] {
    if (pending_count > 0) sink.blend_rows(pending_top, pending_bottom, pending, pending_count);
    pending_count = 0;
  };
  for (int band = 0; band < rows.count; ++band) {
    const double outer_cover = rows.outer[band], inner_cover = rows.inner[band];
    const AxisCells& cells = inner_cover > 0 ? columns : outer_columns;
    int run_count = 0;
    for (int i = 0; i < cells.count; ++i) {
      double c = cells.outer[i] * outer_cover;
      if (inner_cover > 0) c -= cells.inner[i] * inner_cover;
      const auto alpha = static_cast<std::uint8_t>(std::clamp(c, 0.0, 1.0) * 255 + 0.5);
      if (alpha == 0) continue;
      const int x0 = cells.start[i], x1 = cells.end[i];
      if (run_count > 0 && runs[run_count - 1].coverage == alpha &&
          runs[run_count - 1].x + runs[run_count - 1].count == x0)
        runs[run_count - 1].count += x1 - x0;
      else
        runs[run_count++] = {x0, x1 - x0, alpha};
    }
    const int y0 = rows.start[band], y1 = rows.end[band];
    const bool same_as_pending =
        run_count == pending_count && y0 == pending_bottom &&
        std::equal(runs, runs + run_count, pending, [](const SpanSink::Run& a, const SpanSink::Run& b) {
          return a.x == b.x && a.count == b.count && a.coverage == b.coverage;
        });
    if (same_as_pending) {
      pending_bottom = y1;
      continue;
    }
    flush();
    std::swap(runs, pending);
    pending_count = run_count;
    pending_top = y0;
    pending_bottom = y1;
  }
  flush();
}

bool fill_as_box(const Path& path, const Transform& transform, const IntRect& clip, bool antialias,
                 SpanSink& sink) {
  Rect r;
  if (!keeps_axes(transform) || !rectangle_of(path, &r) || !path.figures()[0].filled) return false;
  fill_box(map_rectangle(r, transform), nullptr, clip, antialias, sink);
  return true;
}

bool stroke_as_box(const Path& path, float width, const StrokeStyleDesc& style, const Transform& transform,
                   const IntRect& clip, bool antialias, SpanSink& sink) {
  Rect r;
  const bool square_corners =
      (style.line_join == LineJoin::Miter || style.line_join == LineJoin::MiterOrBevel) &&
      style.miter_limit >= std::sqrt(2.0f);
  if (!square_corners || style.dash_style != DashStyle::Solid || !keeps_axes(transform) ||
      !rectangle_of(path, &r) || !path.figures()[0].closed)
    return false;
  float half = width / 2;
  if (style.transform_type == StrokeTransformType::Hairline) half = 0.5f;
  if (!(half > 0) || !std::isfinite(half)) return true;  // nothing to draw, as the stroker
  Rect outer, inner;
  if (style.transform_type == StrokeTransformType::Normal) {
    outer = map_rectangle({r.left - half, r.top - half, r.right + half, r.bottom + half}, transform);
    inner = map_rectangle({r.left + half, r.top + half, r.right - half, r.bottom - half}, transform);
    if (r.right - r.left <= 2 * half || r.bottom - r.top <= 2 * half) inner = {};
  } else {
    const Rect d = map_rectangle(r, transform);
    outer = {d.left - half, d.top - half, d.right + half, d.bottom + half};
    inner = {d.left + half, d.top + half, d.right - half, d.bottom - half};
  }
  const bool has_inner = inner.right > inner.left && inner.bottom > inner.top;
  fill_box(outer, has_inner ? &inner : nullptr, clip, antialias, sink);
  return true;
}

}  // namespace tessalind::d2d
