// Where the device context's coverage becomes pixels: a surface in device coordinates, the
// clip in force, and what is painted (one colour, or pixels a source computes per row).
#pragma once

#include <vector>

#include "platform/d2d/raster/compose.h"

namespace tessalind::platform::d2d {

namespace engine = tessalind::d2d;

// Pixels with the device position of their first one: a target at (0, 0), or a layer at its bounds.
struct Surface {
  engine::PixelBuffer buffer;
  int origin_x = 0, origin_y = 0;
  std::uint32_t* at(int x, int y) const { return buffer.row(y - origin_y) + (x - origin_x); }
  engine::IntRect bounds() const {
    return {origin_x, origin_y, origin_x + buffer.width, origin_y + buffer.height};
  }
};

// The intersection of the axis-aligned clips: whole pixels, plus, when an antialiased clip
// has fractional edges, the exact rectangle whose area covers the edge pixels.
struct ClipRegion {
  engine::IntRect pixels;
  bool soft = false;
  engine::Rect exact{};
  // Coverage 0..255 of the pixel (x, y) by the exact rectangle.
  std::uint8_t coverage(int x, int y) const;
};

engine::IntRect intersect(const engine::IntRect& a, const engine::IntRect& b);
bool is_empty(const engine::IntRect& r);

// Fills `count` premultiplied pixels of device row y from x on.
class PixelSource {
 public:
  virtual ~PixelSource() = default;
  virtual void fetch(int y, int x, int count, std::uint32_t* out) = 0;
};

class PaintSink final : public engine::SpanSink {
 public:
  PaintSink(const Surface& surface, const ClipRegion& clip, std::uint32_t color)
      : surface_(surface), clip_(clip), area_(intersect(clip.pixels, surface.bounds())), color_(color) {}
  // source's pixels, each weighted by opacity (0..255).
  PaintSink(const Surface& surface, const ClipRegion& clip, PixelSource& source, std::uint8_t opacity)
      : surface_(surface),
        clip_(clip),
        area_(intersect(clip.pixels, surface.bounds())),
        source_(&source),
        opacity_(opacity) {}

  void blend_row(int y, int x, int count, const std::uint8_t* coverage) override;
  void blend_run(int y, int x, int count, std::uint8_t coverage) override;

 private:
  // Cuts [x, x + count) of row y to the clip and the surface; false when nothing is left.
  bool cut(int y, int& x, int& count, int* skipped) const;
  void paint(int y, int x, int count, const std::uint8_t* coverage);
  void paint_source(int y, int x, int count, const std::uint8_t* coverage);
  // Coverage scaled by the soft clip and the opacity first (kept apart from blend_row, whose
  // plain case stays short).
  void blend_weighed_row(int y, int x, int count, const std::uint8_t* coverage);

  Surface surface_;
  ClipRegion clip_;
  engine::IntRect area_;  // the pixels both the clip and the surface have
  std::uint32_t color_ = 0;
  PixelSource* source_ = nullptr;
  std::uint8_t opacity_ = 255;
  std::vector<std::uint8_t> weights_;
  std::vector<std::uint32_t> fetched_;
};

// Collects coverage into an 8-bit mask over `bounds` (a layer's geometric mask).
class MaskSink final : public engine::SpanSink {
 public:
  MaskSink(std::uint8_t* mask, engine::IntRect bounds) : mask_(mask), bounds_(bounds) {}
  void blend_row(int y, int x, int count, const std::uint8_t* coverage) override;
  void blend_run(int y, int x, int count, std::uint8_t coverage) override;

 private:
  std::uint8_t* mask_;
  engine::IntRect bounds_;
};

}  // namespace tessalind::platform::d2d
