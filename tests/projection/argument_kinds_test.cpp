// The argument kinds that build a platform object for the call (a float vector, a boxed
// colour) or a pointer array, checked on what they hand the member, since the members
// that take them need the renderer.
#include <vector>

#include "tests/projection/projection_test.h"

namespace tessalind::testing {
namespace {

std::vector<float> values_of(ABI::Windows::Foundation::Collections::IVector<float>* vector) {
  std::uint32_t size = 0;
  EXPECT_EQ(vector->get_Size(&size), S_OK);
  std::vector<float> values(size);
  for (std::uint32_t i = 0; i < size; ++i) EXPECT_EQ(vector->GetAt(i, &values[i]), S_OK);
  return values;
}

TEST_F(ProjectionTest, AFloatSpanBecomesAVectorOfItsValues) {
  const std::vector<float> xs = {1.5f, -2, 1e30f};
  const projection::float_vector filled(xs);
  EXPECT_EQ(values_of(filled.get()), xs);
  const projection::float_vector empty(std::span<const float>{});
  EXPECT_TRUE(values_of(empty.get()).empty()) << "an empty span is an empty vector, not null";
}

TEST_F(ProjectionTest, AColourIsBoxedAndNoColourIsNull) {
  const projection::color_reference boxed(Color{255, 10, 20, 30});
  auto* box = boxed.get();
  ASSERT_NE(box, nullptr);
  Color value{};
  EXPECT_EQ(box->get_Value(&value), S_OK);
  EXPECT_EQ(value.A, 255);
  EXPECT_EQ(value.B, 30);
  const projection::color_reference none(std::nullopt);
  EXPECT_EQ(none.get(), nullptr);
}

TEST_F(ProjectionTest, AnObjectSpanPassesTheObjectsPointersInOrder) {
  const std::vector<PathGeometry> paths = {PathGeometry(), nullptr, PathGeometry()};
  const projection::object_array<PathGeometry> array(paths);
  ASSERT_EQ(array.size(), 3u);
  PathGeometry::abi_type** items = array.data();
  EXPECT_EQ(items[0], paths[0].abi());
  EXPECT_EQ(items[1], nullptr);
  EXPECT_EQ(items[2], paths[2].abi());
}

}  // namespace
}  // namespace tessalind::testing
