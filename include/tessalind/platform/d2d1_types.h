// Value structures of the 2D renderer's interface, as the component hands them over.
#pragma once

#include <cstdint>

struct D2D1_POINT_2F {
  float x;
  float y;
};
struct D2D1_SIZE_F {
  float width;
  float height;
};
struct D2D1_RECT_F {
  float left;
  float top;
  float right;
  float bottom;
};
struct D2D1_COLOR_F {
  float r;
  float g;
  float b;
  float a;
};
// Row-vector affine transform: (x, y) maps to (x*_11 + y*_21 + _31, x*_12 + y*_22 + _32).
struct D2D1_MATRIX_3X2_F {
  float _11, _12;
  float _21, _22;
  float _31, _32;
};
struct D2D1_BEZIER_SEGMENT {
  D2D1_POINT_2F point1;
  D2D1_POINT_2F point2;
  D2D1_POINT_2F point3;
};
struct D2D1_QUADRATIC_BEZIER_SEGMENT {
  D2D1_POINT_2F point1;
  D2D1_POINT_2F point2;
};
// A DXGI_FORMAT and a D2D1_ALPHA_MODE, as their numeric values.
struct D2D1_PIXEL_FORMAT {
  std::uint32_t format;
  std::uint32_t alphaMode;
};
