#include "platform/d2d/pass/command_list.h"

#include <algorithm>
#include <cmath>

namespace tessalind::platform::d2d {
namespace {

std::size_t bytes_of(const Command& command) {
  std::size_t bytes = sizeof(Command);
  if (const auto* paint = std::get_if<PaintShape>(&command)) {
    bytes += paint->shape.paths.size() * sizeof(void*);
    if (paint->shape.own)
      bytes += paint->shape.own->points().size() * sizeof(engine::Point) + sizeof(engine::Path);
  } else if (const auto* masks = std::get_if<PaintMasks>(&command)) {
    bytes += masks->masks.size() * sizeof(PaintMasks::Mask) + masks->coverage.size();
  }
  return bytes;
}

std::size_t area_of(const engine::IntRect& r) {
  return r.right > r.left && r.bottom > r.top ? std::size_t(r.right - r.left) * std::size_t(r.bottom - r.top)
                                              : 0;
}

std::size_t work_of(const Command& command) {
  if (const auto* paint = std::get_if<PaintShape>(&command)) {
    const engine::IntRect& clip = paint->options.clip;
    return area_of(
        {clip.left, std::max(clip.top, paint->top), clip.right, std::min(clip.bottom, paint->bottom)});
  }
  if (const auto* masks = std::get_if<PaintMasks>(&command)) return masks->coverage.size();
  if (const auto* clear = std::get_if<ClearArea>(&command)) return area_of(clear->clip.pixels);
  if (const auto* layer = std::get_if<OpenLayer>(&command)) return 2 * area_of(layer->bounds);
  return 0;
}

}  // namespace

void PaintShape::bound_rows(float reach) {
  // Two pixels past the bounds cover antialiased edges and flattening within tolerance.
  constexpr float margin = 2;
  float low = INFINITY, high = -INFINITY;
  const auto take = [&](engine::Point p) {
    const float y = transform.apply(p).y;
    low = std::fmin(low, y);
    high = std::fmax(high, y);
  };
  // An arc keeps within its ellipse's largest radius r of the centre, and the centre within r
  // of both ends; r is the larger radius, grown as far as the end point may make it grow. The
  // cubic pieces it is drawn with stray from the ellipse by well under 1% of r.
  const float stretch = transform.max_scale();
  const auto take_arc = [&](engine::Point from, engine::Point to, const engine::Arc& arc) {
    const float large = std::max(std::fabs(arc.radius_x), std::fabs(arc.radius_y));
    const float small = std::min(std::fabs(arc.radius_x), std::fabs(arc.radius_y));
    if (!(small > 0)) return;  // drawn as a line
    const float half_chord = std::hypot(to.x - from.x, to.y - from.y) / 2;
    const float reach_of_arc = 2.02f * stretch * std::max(large, large * half_chord / small);
    const float y0 = transform.apply(from).y, y1 = transform.apply(to).y;
    low = std::fmin(low, std::fmax(y0, y1) - reach_of_arc);
    high = std::fmax(high, std::fmin(y0, y1) + reach_of_arc);
  };
  for (const engine::Path* path : shape.paths) {
    // Curves keep inside their control points' hull.
    for (const engine::Figure& figure : path->figures()) {
      take(figure.start);
      if (path->arcs().empty()) continue;
      engine::Point from = figure.start;
      for (const engine::Segment& segment : path->segments_of(figure)) {
        const engine::Point to = path->end_of(segment);
        if (segment.kind == engine::SegmentKind::Arc) take_arc(from, to, path->arcs()[segment.arc_index]);
        from = to;
      }
    }
    for (const engine::Point& p : path->points()) take(p);
  }
  if (!(low <= high)) return;
  const float first = std::floor(low - reach - margin), end = std::ceil(high + reach + margin);
  // Rows beyond an int's range, or not finite, stay unbounded.
  if (first > -2e9f) top = int(first);
  if (end < 2e9f) bottom = int(end);
}

void CommandList::add(Command command) {
  bytes_ += bytes_of(command);
  work_ += work_of(command);
  commands_.push_back(std::move(command));
}

void CommandList::clear() {
  commands_.clear();
  bytes_ = 0;
  work_ = 0;
}

}  // namespace tessalind::platform::d2d
