// Matrix: an immutable affine transform of six float32 values, kept as given and in the
// renderer's and the text service's layouts, so that users pass them on unconverted.
#pragma once

#include "runtime/activation_factory.h"
#include "tessalind/component/resources.h"
#include "tessalind/platform/d2d1_types.h"
#include "tessalind/platform/dwrite_types.h"

namespace tessalind::resources {

using ABI::Quorvantel::Tessalind::WinRT::__IMatrixFactory;
using ABI::Quorvantel::Tessalind::WinRT::__IMatrixPublicNonVirtuals;

class Matrix final : public runtime::RuntimeClass<Matrix, u"Matrix", __IMatrixPublicNonVirtuals> {
 public:
  Matrix(float m11, float m12, float m21, float m22, float dx, float dy);

  HRESULT get_M11(float* value) override;
  HRESULT get_M12(float* value) override;
  HRESULT get_M21(float* value) override;
  HRESULT get_M22(float* value) override;
  HRESULT get_Dx(float* value) override;
  HRESULT get_Dy(float* value) override;

  const D2D1_MATRIX_3X2_F& d2d_layout() const { return d2d_; }
  const DWRITE_MATRIX& dwrite_layout() const { return dwrite_; }

  // first applied first, then second (row vectors), in float32: each sum of two
  // products formed first, second's translation added last.
  static ComPtr<Matrix> product(const Matrix& first, const Matrix& second);

 private:
  const float m11_, m12_, m21_, m22_, dx_, dy_;
  const D2D1_MATRIX_3X2_F d2d_;
  const DWRITE_MATRIX dwrite_;
};

class MatrixFactory final : public runtime::ActivationFactory<MatrixFactory, u"Matrix", __IMatrixFactory> {
 public:
  HRESULT CreateInstance1(float m11, float m12, float m21, float m22, float dx, float dy,
                          __IMatrixPublicNonVirtuals** result) override;
};

}  // namespace tessalind::resources
