// Small helpers a C++ client expects where the interface has none: the common matrices
// and a colour from 0xAARRGGBB.
#pragma once

#include <cstdint>

#include "tessalind/projection/runtime_classes.h"
#include "tessalind/projection/values.h"

namespace tessalind {

/// The colour of 0xAARRGGBB: `color_from_argb(0xFFC82828)` is Color{255, 200, 40, 40}.
constexpr Color color_from_argb(std::uint32_t argb) noexcept {
  return Color{static_cast<std::uint8_t>(argb >> 24), static_cast<std::uint8_t>(argb >> 16),
               static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb)};
}

/// The matrix that moves by (dx, dy) DIPs.
inline Matrix translation_matrix(float dx, float dy) { return Matrix(1, 0, 0, 1, dx, dy); }

/// The matrix that scales by sx and sy about center, which stays where it is.
inline Matrix scale_matrix(float sx, float sy, Point center = {0, 0}) {
  return Matrix(sx, 0, 0, sy, center.X - sx * center.X, center.Y - sy * center.Y);
}

/// The matrix that turns by angle degrees about center, clockwise on the screen (y points down).
inline Matrix rotation_matrix(float angle, Point center = {0, 0}) {
  const double radians = static_cast<double>(angle) * 3.14159265358979323846 / 180.0;
  // The compiler's own sine and cosine: <cmath> alone would add a sixth to what the projection costs
  // a client to compile.
  const float cosine = static_cast<float>(__builtin_cos(radians));
  const float sine = static_cast<float>(__builtin_sin(radians));
  return Matrix(cosine, sine, -sine, cosine, center.X - cosine * center.X + sine * center.Y,
                center.Y - sine * center.X - cosine * center.Y);
}

}  // namespace tessalind
