/*
 * Holds the conversions that need arithmetic or a check: colour scaling, truncation to whole
 * pixels and the refusal of negative sizes.
 */
#include "runtime/boundary_values.h"

#include <cmath>
#include <cstdint>

#include "tessalind/platform/platform_exception.h"

namespace tessalind::runtime {

namespace {
constexpr float channel_scale = 255.0f;

// The range test comes first because casting a float that doesn't fit is undefined in C++. It is
// written negated so that NaN, which fails every comparison, is caught too. In range, 3.9 gives 3
// and -3.9 gives -3.
std::int32_t truncate_to_int32(float value) {
  // Both bounds are exact in float32: -2^31 and 2^31.
  if (!(value >= -2147483648.0f && value < 2147483648.0f)) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}
}  // namespace

D2D1_COLOR_F to_d2d(Color c) {
  return {static_cast<float>(c.R) / channel_scale, static_cast<float>(c.G) / channel_scale,
          static_cast<float>(c.B) / channel_scale, static_cast<float>(c.A) / channel_scale};
}

WICRect to_wic(Rect r) {
  return {truncate_to_int32(r.X), truncate_to_int32(r.Y), truncate_to_int32(r.Width),
          truncate_to_int32(r.Height)};
}

Size make_size(float width, float height) {
  if (width < 0.0f || height < 0.0f)
    throw Platform::InvalidArgumentException(u"a Size's width and height must not be negative");
  return {width, height};
}

Size size_from_pixels(std::uint32_t width, std::uint32_t height) {
  // Above 2^24 not every count has an exact float32: 16777217 becomes 16777216.
  return make_size(static_cast<float>(width), static_cast<float>(height));
}

}  // namespace tessalind::runtime
