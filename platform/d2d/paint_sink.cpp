/*
 * Turns spans of coverage into blended pixels on a surface, or into bytes of an 8-bit mask.
 * PaintSink cuts each span to the area that clip and surface share, scales its coverage by the
 * soft clip and the opacity where these apply, then blends one colour or pixels fetched from a
 * PixelSource. Its two vectors are scratch space refilled by the calls that use them. MaskSink
 * makes the same kind of cut but stores the coverage instead of blending it.
 */
#include "platform/d2d/paint_sink.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tessalind::platform::d2d {

engine::IntRect intersect(const engine::IntRect& a, const engine::IntRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

bool is_empty(const engine::IntRect& r) { return r.left >= r.right || r.top >= r.bottom; }

std::uint8_t ClipRegion::coverage(int x, int y) const {
  // Overlap of pixel and rectangle on each axis: with exact.left at 3.25 and the other edges
  // farther out, pixel 3 has w = 0.75 and h = 1, so lround(191.25) gives 191.
  const float w = std::min(float(x + 1), exact.right) - std::max(float(x), exact.left);
  const float h = std::min(float(y + 1), exact.bottom) - std::max(float(y), exact.top);
  if (!(w > 0) || !(h > 0)) return 0;
  return static_cast<std::uint8_t>(std::lround(std::min(w, 1.0f) * std::min(h, 1.0f) * 255.0f));
}

bool PaintSink::cut(int y, int& x, int& count, int* skipped) const {
  if (y < area_.top || y >= area_.bottom) return false;
  // With x = 5, count = 10 and an area from 8 to 12, the span becomes x = 8, count = 4 and skipped
  // = 3, which a caller with a coverage array must add to its pointer.
  const int start = std::max(x, area_.left), end = std::min(x + count, area_.right);
  if (start >= end) return false;
  *skipped = start - x;
  x = start;
  count = end - start;
  return true;
}

void PaintSink::paint(int y, int x, int count, const std::uint8_t* coverage) {
  if (!source_) return engine::blend_color_row(surface_.at(x, y), count, color_, coverage);
  paint_source(y, x, count, coverage);
}

void PaintSink::paint_source(int y, int x, int count, const std::uint8_t* coverage) {
  fetched_.resize(std::size_t(count));
  source_->fetch(y, x, count, fetched_.data());
  engine::blend_over(surface_.at(x, y), fetched_.data(), count, coverage);
}

void PaintSink::blend_row(int y, int x, int count, const std::uint8_t* coverage) {
  int skipped = 0;
  if (!cut(y, x, count, &skipped)) return;
  // Unweighed coverage is painted as the rasterizer handed it, without a copy.
  if (clip_.soft || opacity_ != 255) return blend_weighed_row(y, x, count, coverage + skipped);
  paint(y, x, count, coverage + skipped);
}

void PaintSink::blend_weighed_row(int y, int x, int count, const std::uint8_t* coverage) {
  // The caller's coverage is const, so the weighing is done on a copy.
  weights_.assign(coverage, coverage + count);
  for (int i = 0; i < count; ++i) {
    std::uint32_t w = weights_[i];
    if (clip_.soft) w = engine::mul255(w, clip_.coverage(x + i, y));
    weights_[i] = static_cast<std::uint8_t>(engine::mul255(w, opacity_));
  }
  paint(y, x, count, weights_.data());
}

void PaintSink::blend_run(int y, int x, int count, std::uint8_t coverage) {
  int skipped = 0;
  if (!cut(y, x, count, &skipped)) return;
  const auto weight = static_cast<std::uint8_t>(engine::mul255(coverage, opacity_));
  if (!clip_.soft && !source_) {
    engine::blend_color_run(surface_.at(x, y), count, color_, weight);
    return;
  }
  // Full weight under a hard clip changes no pixel's share, so the source is blended without a
  // coverage array.
  if (!clip_.soft && weight == 255) {
    fetched_.resize(std::size_t(count));
    source_->fetch(y, x, count, fetched_.data());
    engine::blend_over(surface_.at(x, y), fetched_.data(), count, nullptr);
    return;
  }
  // Left here are soft clips and sources at partial weight, which need a weight per pixel.
  weights_.assign(std::size_t(count), weight);
  if (clip_.soft)
    for (int i = 0; i < count; ++i)
      weights_[i] = static_cast<std::uint8_t>(engine::mul255(weights_[i], clip_.coverage(x + i, y)));
  paint(y, x, count, weights_.data());
}

void MaskSink::blend_row(int y, int x, int count, const std::uint8_t* coverage) {
  if (y < bounds_.top || y >= bounds_.bottom) return;
  const int start = std::max(x, bounds_.left), end = std::min(x + count, bounds_.right);
  if (start >= end) return;
  // Mask rows are packed at the width of bounds_: with bounds from (10, 20) to (30, 40), row 22
  // starts at byte 40. Bytes outside the spans keep what the mask held before.
  std::memcpy(mask_ + std::size_t(y - bounds_.top) * std::size_t(bounds_.right - bounds_.left) +
                  (start - bounds_.left),
              coverage + (start - x), std::size_t(end - start));
}

void MaskSink::blend_run(int y, int x, int count, std::uint8_t coverage) {
  if (y < bounds_.top || y >= bounds_.bottom) return;
  const int start = std::max(x, bounds_.left), end = std::min(x + count, bounds_.right);
  if (start >= end) return;
  std::memset(mask_ + std::size_t(y - bounds_.top) * std::size_t(bounds_.right - bounds_.left) +
                  (start - bounds_.left),
              coverage, std::size_t(end - start));
}

}  // namespace tessalind::platform::d2d
