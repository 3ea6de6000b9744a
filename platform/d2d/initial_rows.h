// What a target's rows still owe before anything is drawn on them or read from them: zeroes,
// when the storage held an old target's pixels, or a surface's deferred copy (what a surface
// image source presented). A pass that takes them over gives each band its rows' share on the
// band's worker, and skips it where the band's first command replaces those pixels anyway.
#pragma once

#include <optional>

#include "platform/d2d/raster/compose.h"
#include "platform/d3d/dxgi_surface.h"

namespace tessalind::platform::d2d {

class InitialRows {
 public:
  InitialRows() = default;
  static InitialRows zeroes(int width, int height);
  static InitialRows copy(const DxgiSurface::SharedRows& copy);

  explicit operator bool() const { return area_.right > area_.left && area_.bottom > area_.top; }
  // The pixels of rows top..bottom (exclusive) that are owed something.
  tessalind::d2d::IntRect area(int top, int bottom) const;
  // Gives rows top..bottom of target what they owe.
  void prepare(const tessalind::d2d::PixelBuffer& target, int top, int bottom) const;

 private:
  tessalind::d2d::IntRect area_{};               // owed pixels: none, or zeroes unless copy_ says
  std::optional<DxgiSurface::SharedRows> copy_;  // what they are owed, when a copy
};

}  // namespace tessalind::platform::d2d
