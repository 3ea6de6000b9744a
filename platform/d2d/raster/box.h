// Axis-aligned rectangles, the commonest shapes, drawn without edges: in each row the
// coverage of a box, or of a box less an inner one (a stroked rectangle), is a handful of
// constant runs.
#pragma once

#include "platform/d2d/geometry/path.h"
#include "platform/d2d/raster/span_sink.h"
#include "platform/d2d/stroke/stroke_style.h"

namespace tessalind::d2d {

// The rectangle a path is, in its own space: one figure of three or four lines (the fourth
// back to the start) along the axes, with no segment flags; false otherwise. Degenerate
// rectangles are not boxes.
bool rectangle_of(const Path& path, Rect* out);
// Whether transform keeps the axes (scales, mirrors, quarter turns and moves only).
bool keeps_axes(const Transform& transform);
// The device rectangle of rect under a transform that keeps the axes.
Rect map_rectangle(const Rect& rect, const Transform& transform);

// Coverage of outer less inner (which lies inside it; null for none) into sink, cut to clip.
// Aliased: the pixels whose centres are inside.
void fill_box(const Rect& outer, const Rect* inner, const IntRect& clip, bool antialias, SpanSink& sink);

// Fills path when it is a box under transform; false (and nothing drawn) otherwise.
bool fill_as_box(const Path& path, const Transform& transform, const IntRect& clip, bool antialias,
                 SpanSink& sink);
// Strokes path when its stroke is a box ring: a closed rectangle, solid, with square
// corners (a miter join that the limit lets through); false (and nothing drawn) otherwise.
bool stroke_as_box(const Path& path, float width, const StrokeStyleDesc& style, const Transform& transform,
                   const IntRect& clip, bool antialias, SpanSink& sink);

}  // namespace tessalind::d2d
