/*
 * Draws a shape by first offering it to the box code, which may send it to the sink directly;
 * otherwise it becomes polygons in the thread's shared rasterizer, which sweeps them once. The
 * order is fixed: reset, set_rows, add_figures, render, because a reset ends the previous band and
 * figures keep only the edges that reach the rows already set.
 */
#include "platform/d2d/raster/render.h"

#include <cmath>

#include "platform/d2d/geometry/flatten.h"
#include "platform/d2d/raster/box.h"
#include "platform/d2d/raster/rasterizer.h"
#include "platform/d2d/raster/row_band_sink.h"
#include "platform/d2d/stroke/stroker.h"

namespace tessalind::d2d {
namespace {

// Scratch reused across calls on a thread: drawing allocates only while shapes grow.
struct Scratch {
  FlatPath flat;
  FlatPath outline;
  Rasterizer rasterizer;
  Stroker stroker;
};

// One instance serves every call on the thread, so a sink must not draw through these functions
// while it is being fed: that would reset the shape being swept.
Scratch& scratch() {
  thread_local Scratch s;
  return s;
}

// What a thread keeps between calls: enough for everyday shapes, not the largest one seen.
constexpr std::size_t kKeptPoints = 1 << 16;

void trim(FlatPath& path) {
  if (path.points.capacity() <= kKeptPoints) return;
  FlatPath empty;
  // Clearing would keep the capacity; the swapped-out storage is freed when empty goes out of
  // scope.
  std::swap(path, empty);
}

void trim(Scratch& s) {
  trim(s.flat);
  trim(s.outline);
  s.rasterizer.trim(kKeptPoints);
}

Rect cull_rect(const IntRect& clip) {
  return {static_cast<float>(clip.left) - 1, static_cast<float>(clip.top) - 1,
          static_cast<float>(clip.right) + 1, static_cast<float>(clip.bottom) + 1};
}

}  // namespace

float drawing_tolerance(const FillOptions& options) {
  // NaN fails the first test and infinity the second, so both get the default, as zero and
  // negatives do.
  return options.tolerance > 0 && std::isfinite(options.tolerance) ? options.tolerance : kDrawingTolerance;
}

void fill_paths(std::span<const Path* const> paths, FillMode mode, const Transform& transform,
                const FillOptions& options, SpanSink& sink) {
  Scratch& s = scratch();
  s.rasterizer.reset(options.clip, options.antialias, Overlaps::Weighed);
  s.rasterizer.set_rows(options.band_top, options.band_bottom);
  const Rect cull = cull_rect(options.clip);
  // All paths gather before the single render, so mode settles overlaps between them and no shared
  // pixel is blended once per path.
  for (const Path* path : paths) {
    if (!path) continue;
    s.flat.clear();
    flatten(*path, transform, drawing_tolerance(options), &cull, s.flat);
    s.rasterizer.add_figures(s.flat);
  }
  s.rasterizer.render(mode, sink);
  trim(s);
}

void fill_path(const Path& path, const Transform& transform, const FillOptions& options, SpanSink& sink) {
  // The box code is given the clip but no band, so its rows are cut here; the rasterizer limits
  // its own.
  RowBandSink band(sink, options.band_top, options.band_bottom);
  if (fill_as_box(path, transform, options.clip, options.antialias, options.banded() ? band : sink)) return;
  const Path* one[] = {&path};
  fill_paths(one, path.fill_mode(), transform, options, sink);
}

void stroke_path(const Path& path, float width, const StrokeStyleDesc* style, const Transform& transform,
                 const FillOptions& options, SpanSink& sink) {
  static const StrokeStyleDesc solid;
  RowBandSink band(sink, options.band_top, options.band_bottom);
  if (stroke_as_box(path, width, style ? *style : solid, transform, options.clip, options.antialias,
                    options.banded() ? band : sink))
    return;
  Scratch& s = scratch();
  s.rasterizer.reset(options.clip, options.antialias, Overlaps::Folded);
  s.rasterizer.set_rows(options.band_top, options.band_bottom);
  s.outline.clear();
  s.stroker.stroke(path, width, style, transform, drawing_tolerance(options), s.flat, s.outline);
  s.rasterizer.add_figures(s.outline);
  // Under an alternating rule, places where the outline overlaps itself twice would become holes.
  s.rasterizer.render(FillMode::Winding, sink);
  trim(s);
}

}  // namespace tessalind::d2d
