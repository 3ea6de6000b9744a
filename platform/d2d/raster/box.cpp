#include "platform/d2d/raster/box.h"

#include <algorithm>
#include <cmath>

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

// Insertion sort of a handful of values, moving each into place once.
void sort_small(int* values, int count) {
  for (int i = 1; i < count; ++i) {
    const int v = values[i];
    int j = i;
    for (; j > 0 && values[j - 1] > v; --j) values[j] = values[j - 1];
    values[j] = v;
  }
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
  // Rows between these have the same covers, and so the same runs.
  int row_cuts[10];
  int row_count = 0;
  row_cuts[row_count++] = top;
  row_cuts[row_count++] = bottom;
  auto add_row_edge = [&](float v) {
    const int y = floor_in(v, top, bottom);
    row_cuts[row_count++] = y;
    row_cuts[row_count++] = std::min(y + 1, bottom);
  };
  add_row_edge(outer.top);
  add_row_edge(outer.bottom);
  if (has_inner) {
    add_row_edge(inner.top);
    add_row_edge(inner.bottom);
  }
  sort_small(row_cuts, row_count);
  // A band whose runs are those of the band above extends it: the sink gets each distinct
  // band once (an aligned ring has three, not six).
  SpanSink::Run pending[9], runs[9];
  int pending_count = 0, pending_top = 0, pending_bottom = 0;
  auto flush = [&] {
    if (pending_count > 0) sink.blend_rows(pending_top, pending_bottom, pending, pending_count);
    pending_count = 0;
  };
  for (int band = 0; band + 1 < row_count; ++band) {
    const int y0 = row_cuts[band], y1 = row_cuts[band + 1];
    if (y1 <= y0) continue;
    const double outer_cover = overlap(outer.top, outer.bottom, y0);
    const double inner_cover = has_inner ? overlap(inner.top, inner.bottom, y0) : 0;
    int cuts[10];
    int count = 0;
    cuts[count++] = left;
    cuts[count++] = right;
    auto add_edge = [&](float v) {
      const int x = floor_in(v, left, right);
      cuts[count++] = x;
      cuts[count++] = std::min(x + 1, right);
    };
    add_edge(outer.left);
    add_edge(outer.right);
    if (inner_cover > 0) {
      add_edge(inner.left);
      add_edge(inner.right);
    }
    sort_small(cuts, count);
    int run_count = 0;
    for (int i = 0; i + 1 < count; ++i) {
      const int x0 = cuts[i], x1 = cuts[i + 1];
      if (x1 <= x0) continue;
      double c = overlap(outer.left, outer.right, x0) * outer_cover;
      if (inner_cover > 0) c -= overlap(inner.left, inner.right, x0) * inner_cover;
      const auto alpha = static_cast<std::uint8_t>(std::clamp(c, 0.0, 1.0) * 255 + 0.5);
      if (alpha == 0) continue;
      if (run_count > 0 && runs[run_count - 1].coverage == alpha &&
          runs[run_count - 1].x + runs[run_count - 1].count == x0)
        runs[run_count - 1].count += x1 - x0;
      else
        runs[run_count++] = {x0, x1 - x0, alpha};
    }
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
    std::copy(runs, runs + run_count, pending);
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
