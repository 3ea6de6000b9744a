/*
 * Fills rows of device pixels from a bitmap by carrying each pixel's centre through an affine map
 * into bitmap coordinates. The constructor decides once whether the scaling sampler fits; fetch
 * then takes the first path that applies: a plain copy of source pixels, the scaling sampler, or
 * the general row kernels. The copying path reads edge pixels by index, so source must not be
 * empty.
 */
#include "platform/d2d/bitmap_sampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d2d/affine_row_sampling.h"

namespace tessalind::platform::d2d {

bool invert(const engine::Transform& t, engine::Transform* out) {
  // Worked in double and narrowed at the end. Scaling by 2 and moving by 10 inverts to a scale of
  // 0.5 and a move of -(10 * 0.5) = -5. On failure out is left untouched.
  const double det = double(t.m11) * t.m22 - double(t.m12) * t.m21;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
  const double i11 = t.m22 / det, i12 = -t.m12 / det, i21 = -t.m21 / det, i22 = t.m11 / det;
  *out = {float(i11),
          float(i12),
          float(i21),
          float(i22),
          float(-(t.dx * i11 + t.dy * i21)),
          float(-(t.dx * i12 + t.dy * i22))};
  return true;
}

// Order matters: scaling by 2 then moving by 10 gives dx = 10, the reverse gives 20.
engine::Transform multiply(const engine::Transform& a, const engine::Transform& b) {
  return {a.m11 * b.m11 + a.m12 * b.m21,      a.m11 * b.m12 + a.m12 * b.m22,
          a.m21 * b.m11 + a.m22 * b.m21,      a.m21 * b.m12 + a.m22 * b.m22,
          a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy};
}

namespace {

int clamp_index(float value, int low, int high) {
  // Both bounds are tested before the cast, because casting a float beyond int's range is
  // undefined.
  if (!(value > float(low))) return low;  // NaN too
  if (value >= float(high)) return high;
  return static_cast<int>(value);
}

// Copies count pixels of row from index first on, indices held within [low, high).
void copy_clamped(const std::uint32_t* row, int first, int low, int high, int count, std::uint32_t* out) {
  // With low 0, high 4, first -2 and count 8, this writes row[0] twice, copies pixels 0 to 3, then
  // writes row[3] twice.
  int i = 0;
  for (; i < count && first + i < low; ++i) out[i] = row[low];
  const int inside = std::max(0, std::min(count, high - first) - i);
  std::memcpy(out + i, row + first + i, std::size_t(inside) * 4);
  for (i += inside; i < count; ++i) out[i] = row[high - 1];
}

}  // namespace

BitmapSampler::BitmapSampler(const engine::PixelBuffer& bitmap, const engine::Transform& device_to_bitmap,
                             const engine::IntRect& source, bool linear, bool ignore_alpha)
    : bitmap_(bitmap), map_(device_to_bitmap), source_(source), linear_(linear), ignore_alpha_(ignore_alpha) {
  const engine::Transform& m = map_;
  const bool finite =
      std::isfinite(m.m11) && std::isfinite(m.m22) && std::isfinite(m.dx) && std::isfinite(m.dy);
  // A source one pixel wide goes to the general kernels instead.
  if (linear && m.m12 == 0 && m.m21 == 0 && finite && source.right - source.left >= 2)
    scaled_.emplace(bitmap, source, m.m11, m.dx, m.m22, m.dy, ignore_alpha);
}

void BitmapSampler::fetch(int y, int x, int count, std::uint32_t* out) {
  const float cy = float(y) + 0.5f, cx = float(x) + 0.5f;
  const bool axis_aligned = map_.m12 == 0 && map_.m21 == 0;
  const float u0 = cx * map_.m11 + cy * map_.m21 + map_.dx;
  const float v0 = cx * map_.m12 + cy * map_.m22 + map_.dy;
  // Unscaled rows are runs of source pixels, their ends held at the source's edges: for
  // nearest sampling always, for linear when every centre lands on a source centre.
  const bool on_centres = u0 - 0.5f == std::floor(u0 - 0.5f) && v0 - 0.5f == std::floor(v0 - 0.5f);
  if (axis_aligned && map_.m11 == 1 && std::isfinite(u0) && std::isfinite(v0) && (!linear_ || on_centres)) {
    const std::uint32_t* row = bitmap_.row(clamp_index(std::floor(v0), source_.top, source_.bottom - 1));
    // Kept in float until its range is known. Starting at left - count puts the last pixel at left
    // - 1, so the whole row repeats the left edge.
    const float first = std::floor(u0);
    // Far outside the source, every pixel is an edge pixel.
    const int start = first < float(source_.left - count) ? source_.left - count
                      : first > float(source_.right)      ? source_.right
                                                          : static_cast<int>(first);
    copy_clamped(row, start, source_.left, source_.right, count, out);
    finish_row(out, count, ignore_alpha_);
  } else if (scaled_) {
    scaled_->fetch(y, x, count, out);
  } else {
    // One pixel right moves the point by (m11, m12), one row down by (m21, m22).
    const SampleStep step{u0, v0, map_.m11, map_.m12, map_.m21, map_.m22};
    if (linear_)
      sample_bilinear_row(bitmap_, source_, step, ignore_alpha_, count, out);
    else
      sample_nearest_row(bitmap_, source_, step, ignore_alpha_, count, out);
  }
}

}  // namespace tessalind::platform::d2d
