// The rendering entry points of the 2D engine: fill and stroke paths into a span sink.
#pragma once

#include <limits>
#include <span>

#include "platform/d2d/geometry/path.h"
#include "platform/d2d/raster/span_sink.h"
#include "platform/d2d/stroke/stroke_style.h"

namespace tessalind::d2d {

struct FillOptions {
  IntRect clip;           // device pixels the shape may touch
  bool antialias = true;  // false: a pixel is in when its centre is
  float tolerance = 0;    // flattening tolerance in device pixels (0 = kDrawingTolerance, 0.1)
  // The band of rows drawn, top to bottom (exclusive). The shape is still cut to clip alone:
  // the rows of a band get exactly the pixels a drawing of every row gives them.
  int band_top = std::numeric_limits<int>::min();
  int band_bottom = std::numeric_limits<int>::max();
  bool banded() const { return band_top > clip.top || band_bottom < clip.bottom; }
};

float drawing_tolerance(const FillOptions& options);

// Fills the filled figures of path under transform with the path's fill mode.
void fill_path(const Path& path, const Transform& transform, const FillOptions& options, SpanSink& sink);
// Fills several paths as one shape under one fill mode (a geometry group; a group inside a
// group passes its members here too, flattened into the list).
void fill_paths(std::span<const Path* const> paths, FillMode mode, const Transform& transform,
                const FillOptions& options, SpanSink& sink);
// Strokes every figure of path, filled or hollow. style null: solid, flat caps, miter
// joins with limit 10. Normal: widened in world space, then transformed; Fixed: width in
// device pixels, the path transformed first; Hairline: one device pixel, whatever width.
void stroke_path(const Path& path, float width, const StrokeStyleDesc* style, const Transform& transform,
                 const FillOptions& options, SpanSink& sink);

}  // namespace tessalind::d2d
