// The product rule that Graphics2D's Multiply exposes: first applied first, in float32.
#include <gtest/gtest.h>

#include "resources/matrix.h"

namespace {

using tessalind::resources::Matrix;

struct Values {
  float m11, m12, m21, m22, dx, dy;
};

// Reads the result back through the Direct2D layout, where _31 and _32 hold the translation that
// Values calls dx and dy.
Values product(const Values& a, const Values& b) {
  const Matrix first(a.m11, a.m12, a.m21, a.m22, a.dx, a.dy);
  const Matrix second(b.m11, b.m12, b.m21, b.m22, b.dx, b.dy);
  const auto m = Matrix::product(first, second)->d2d_layout();
  return {m._11, m._12, m._21, m._22, m._31, m._32};
}

// Compares exactly, without a tolerance, so the inputs have to be chosen with their float32
// rounding in mind.
void expect_values(const Values& got, const Values& want) {
  EXPECT_EQ(got.m11, want.m11);
  EXPECT_EQ(got.m12, want.m12);
  EXPECT_EQ(got.m21, want.m21);
  EXPECT_EQ(got.m22, want.m22);
  EXPECT_EQ(got.dx, want.dx);
  EXPECT_EQ(got.dy, want.dy);
}

TEST(MatrixProduct, AppliesFirstThenSecond) {
  const Values translate{1, 0, 0, 1, 5, 6};
  const Values scale{2, 0, 0, 3, 0, 0};
  // The offset passes through the later scale: 5 * 2 = 10 and 6 * 3 = 18. In the reverse order the
  // scale comes first and leaves the offset at 5, 6.
  expect_values(product(translate, scale), {2, 0, 0, 3, 10, 18});
  expect_values(product(scale, translate), {2, 0, 0, 3, 5, 6});
}

TEST(MatrixProduct, IdentityLeavesAMatrixUnchanged) {
  const Values identity{1, 0, 0, 1, 0, 0};
  const Values m{1.5f, -2, 0.25f, 4, -7, 9.5f};
  expect_values(product(identity, m), m);
  expect_values(product(m, identity), m);
}

TEST(MatrixProduct, RoundsEachProductToFloat32BeforeTheSum) {
  // a * a is 1 + 2^-22 + 2^-46 exactly and 1 + 2^-22 in float32: with each product rounded
  // first, subtracting 1 + 2^-22 leaves 0, where a fused multiply-add would leave 2^-46.
  const float a = 1.0f + 0x1p-23f;
  // With these values m11 is a * a + 1 * -(1 + 2^-22), so the rounding of a * a alone decides the
  // result.
  const Values first{a, 1, 0, 1, 0, 0};
  const Values second{a, 0, -(1.0f + 0x1p-22f), 1, 0, 0};
  EXPECT_EQ(product(first, second).m11, 0.0f);
}

TEST(MatrixProduct, KeepsBothLayoutsEqualToTheValues) {
  // Six different values make any swapped pair of fields visible in either layout.
  const Matrix m(1, 2, 3, 4, 5, 6);
  EXPECT_EQ(m.d2d_layout()._31, 5);
  EXPECT_EQ(m.dwrite_layout().dx, 5);
  EXPECT_EQ(m.dwrite_layout().m21, 3);
  EXPECT_EQ(m.d2d_layout()._22, 4);
}

}  // namespace
