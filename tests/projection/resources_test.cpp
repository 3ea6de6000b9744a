// Matrix, GraphicBrush, LayerParameters and PathGeometry through the projection.
#include <cstring>

#include "tests/projection/projection_test.h"

namespace tessalind::testing {
namespace {

// The six values all differ, so two members swapped anywhere between constructor and getters would
// show. Each is exact in a float, which is why plain equality is enough.
TEST_F(ProjectionTest, MatrixHoldsItsSixValues) {
  const Matrix matrix(1.5f, -2, 3, 4, 10, -20);
  EXPECT_EQ(matrix.M11(), 1.5f);
  EXPECT_EQ(matrix.M12(), -2.0f);
  EXPECT_EQ(matrix.M21(), 3.0f);
  EXPECT_EQ(matrix.M22(), 4.0f);
  EXPECT_EQ(matrix.Dx(), 10.0f);
  EXPECT_EQ(matrix.Dy(), -20.0f);
  EXPECT_EQ(matrix.RuntimeClassName(), ABI::Quorvantel::Tessalind::WinRT::RuntimeClass_Matrix);
}

TEST_F(ProjectionTest, GraphicBrushConstructorsAndProperties) {
  struct Case {
    const char* name;
    GraphicBrush brush;
    Color color;
    float opacity;
  };
  // A constructor that leaves out the opacity is expected to give 1, and the default one also a
  // colour of four zeros. The 0.25 is exact in a float, so it can be compared directly.
  const Case cases[] = {
      {"default", GraphicBrush(), {0, 0, 0, 0}, 1.0f},
      {"colour", GraphicBrush({255, 200, 40, 40}), {255, 200, 40, 40}, 1.0f},
      {"colour and opacity", GraphicBrush({128, 1, 2, 3}, 0.25f), {128, 1, 2, 3}, 0.25f},
  };
  for (const Case& c : cases) {
    const Color color = c.brush.Color();
    // Comparing the raw bytes covers every member of the colour at once.
    EXPECT_EQ(std::memcmp(&color, &c.color, sizeof color), 0) << c.name;
    EXPECT_EQ(c.brush.Opacity(), c.opacity) << c.name;
  }
}

TEST_F(ProjectionTest, LayerParametersStoreObjectsAndValues) {
  const LayerParameters parameters;
  EXPECT_FALSE(parameters.MaskTransform()) << "no mask transform at first";
  EXPECT_FALSE(parameters.GeometricMask());

  const Matrix transform(2, 0, 0, 2, 0, 0);
  const GraphicBrush brush({255, 0, 0, 255});
  const PathGeometry mask;
  parameters.ContentBounds({1, 2, 30, 40});
  parameters.MaskTransform(transform);
  parameters.OpacityBrush(brush);
  parameters.GeometricMask(mask);
  parameters.Opacity(0.5f);
  parameters.MaskAntialiasMode(1);
  parameters.LayerOptions(1);

  const Rect bounds = parameters.ContentBounds();
  EXPECT_EQ(bounds.X, 1.0f);
  EXPECT_EQ(bounds.Height, 40.0f);
  // Comparing interface pointers proves identity: a copy with equal values would fail here.
  EXPECT_EQ(parameters.MaskTransform().abi(), transform.abi()) << "the stored matrix itself";
  EXPECT_EQ(parameters.OpacityBrush().abi(), brush.abi());
  // The mask comes back as a plain Object, so it must be queried for PathGeometry first. Pointers
  // to two different interfaces of one object need not be equal.
  EXPECT_EQ(parameters.GeometricMask().as<PathGeometry>().abi(), mask.abi());
  EXPECT_EQ(parameters.Opacity(), 0.5f);
  EXPECT_EQ(parameters.MaskAntialiasMode(), 1);
  EXPECT_EQ(parameters.LayerOptions(), 1);

  // Both properties held objects until now, so the null read back below shows that the setter
  // replaced them, not that they were never set.
  parameters.MaskTransform(nullptr);
  parameters.GeometricMask(nullptr);
  EXPECT_FALSE(parameters.MaskTransform()) << "nullptr passes null";
  EXPECT_FALSE(parameters.GeometricMask());
}

}  // namespace
}  // namespace tessalind::testing
