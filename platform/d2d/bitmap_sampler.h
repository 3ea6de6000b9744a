// The pixels DrawBitmap paints: a source rectangle of a bitmap mapped onto a destination
// rectangle under the device transform, sampled at each device pixel's centre.
#pragma once

#include <optional>

#include "platform/d2d/paint_sink.h"
#include "platform/d2d/scaled_row_sampler.h"

namespace tessalind::platform::d2d {

class BitmapSampler final : public PixelSource {
 public:
  // device_to_bitmap maps device coordinates to the bitmap's pixel coordinates; source
  // bounds the pixels sampled (clamped at its edges). ignore_alpha: the bitmap's alpha is full.
  BitmapSampler(const engine::PixelBuffer& bitmap, const engine::Transform& device_to_bitmap,
                const engine::IntRect& source, bool linear, bool ignore_alpha);

  void fetch(int y, int x, int count, std::uint32_t* out) override;

 private:
  engine::PixelBuffer bitmap_;
  engine::Transform map_;
  engine::IntRect source_;
  bool linear_;
  bool ignore_alpha_;
  // Linear sampling under a map that only scales and translates.
  std::optional<ScaledRowSampler> scaled_;
};

// The inverse of an affine transform; false when it has none.
bool invert(const engine::Transform& t, engine::Transform* out);
// a then b.
engine::Transform multiply(const engine::Transform& a, const engine::Transform& b);

}  // namespace tessalind::platform::d2d
