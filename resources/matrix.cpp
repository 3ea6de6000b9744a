/*
 * Holds six floats that never change after construction, so the getters and both layouts always
 * agree. Combining two transforms therefore builds a new Matrix and leaves its operands alone.
 */
#include "resources/matrix.h"

namespace tessalind::resources {

Matrix::Matrix(float m11, float m12, float m21, float m22, float dx, float dy)
    : m11_(m11),
      m12_(m12),
      m21_(m21),
      m22_(m22),
      dx_(dx),
      dy_(dy),
      d2d_{m11, m12, m21, m22, dx, dy},
      dwrite_{m11, m12, m21, m22, dx, dy} {}

HRESULT Matrix::get_M11(float* value) {
  return runtime::invoke(this, value, [&] { return m11_; });
}
HRESULT Matrix::get_M12(float* value) {
  return runtime::invoke(this, value, [&] { return m12_; });
}
HRESULT Matrix::get_M21(float* value) {
  return runtime::invoke(this, value, [&] { return m21_; });
}
HRESULT Matrix::get_M22(float* value) {
  return runtime::invoke(this, value, [&] { return m22_; });
}
HRESULT Matrix::get_Dx(float* value) {
  return runtime::invoke(this, value, [&] { return dx_; });
}
HRESULT Matrix::get_Dy(float* value) {
  return runtime::invoke(this, value, [&] { return dy_; });
}

// Order matters. With first a translation by (3, 4) and second a scale by 2 with translation (10,
// 20), dx is 3*2 + 4*0 + 10 = 16 and dy is 3*0 + 4*2 + 20 = 28. Swapped, they are 13 and 24.
ComPtr<Matrix> Matrix::product(const Matrix& first, const Matrix& second) {
  const D2D1_MATRIX_3X2_F& a = first.d2d_;
  const D2D1_MATRIX_3X2_F& b = second.d2d_;
  // Each product is rounded to float32 before the sum, as separate float32 operations do.
  auto sum_of_products = [](float p, float q, float r, float s) {
    // A fused multiply-add would skip the rounding of one product and could change the last bit of
    // the result.
    const float left = p * q;
    const float right = r * s;
    return left + right;
  };
  // The arguments follow the constructor's order, m11, m12, m21, m22, dx, dy; _31 and _32 are the
  // translation.
  return runtime::make<Matrix>(
      sum_of_products(a._11, b._11, a._12, b._21), sum_of_products(a._11, b._12, a._12, b._22),
      sum_of_products(a._21, b._11, a._22, b._21), sum_of_products(a._21, b._12, a._22, b._22),
      sum_of_products(a._31, b._11, a._32, b._21) + b._31,
      sum_of_products(a._31, b._12, a._32, b._22) + b._32);
}

HRESULT MatrixFactory::CreateInstance1(float m11, float m12, float m21, float m22, float dx, float dy,
                                       __IMatrixPublicNonVirtuals** result) {
  return runtime::invoke_static(this, result, [&]() -> __IMatrixPublicNonVirtuals* {
    return runtime::make<Matrix>(m11, m12, m21, m22, dx, dy).detach();
  });
}

}  // namespace tessalind::resources
