// The conversions and array rules at the boundary.
#include "runtime/boundary_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/array.h"
#include "tessalind/platform/platform_exception.h"

namespace {

using namespace tessalind::runtime;

// Gives the raw representation of a float, so a test can tell -0.0f from 0.0f, which == treats as
// equal. The memcpy reads the bytes without breaking the aliasing rules.
std::uint32_t bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

// Comparing bit patterns pins the exact float32 result: 255 has to give exactly 1.0f (0x3F800000),
// and 128 has to give the float nearest to 128/255.
TEST(BoundaryValues, ColourChannelsAreBytesOver255InFloat32) {
  const struct {
    std::uint8_t byte;
    std::uint32_t float_bits;
  } cases[] = {{0, 0x00000000}, {255, 0x3F800000}, {128, bits(0.501960814f)}, {1, bits(0.00392156886f)}};
  for (const auto& c : cases) {
    const D2D1_COLOR_F colour = to_d2d(Color{c.byte, c.byte, c.byte, c.byte});
    EXPECT_EQ(bits(colour.r), c.float_bits) << int(c.byte);
    EXPECT_EQ(bits(colour.a), c.float_bits) << int(c.byte);
  }
  // The first field of Color is alpha and the second is red, so this is opaque red. It catches
  // swapped channels, which the equal bytes above cannot show.
  const D2D1_COLOR_F red = to_d2d(Color{255, 255, 0, 0});
  EXPECT_EQ(red.r, 1.0f);
  EXPECT_EQ(red.g, 0.0f);
  EXPECT_EQ(red.b, 0.0f);
  EXPECT_EQ(red.a, 1.0f);
}

TEST(BoundaryValues, RectBecomesLeftTopRightBottom) {
  // Rect holds x, y, width and height, so right is 10 + 30 = 40 and bottom is 20 + 40 = 60.
  const D2D1_RECT_F r = to_d2d(Rect{10, 20, 30, 40});
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right, 40);
  EXPECT_EQ(r.bottom, 60);
}

TEST(BoundaryValues, ImagingRectTruncatesTowardZeroAndMarksUnrepresentableValues) {
  // Truncation turns -1.9 into -1, where floor would give -2, and 3.99 into 3, where rounding
  // would give 4.
  const WICRect r = to_wic(Rect{1.9f, -1.9f, 10.5f, 3.99f});
  EXPECT_EQ(r.X, 1);
  EXPECT_EQ(r.Y, -1);
  EXPECT_EQ(r.Width, 10);
  EXPECT_EQ(r.Height, 3);
  // A plain C++ cast of these values to int32 is undefined. All four have to become INT32_MIN,
  // even 3e9, which is too large rather than too small.
  const WICRect odd = to_wic(Rect{std::nanf(""), 3e9f, -3e9f, std::numeric_limits<float>::infinity()});
  EXPECT_EQ(odd.X, INT32_MIN);
  EXPECT_EQ(odd.Y, INT32_MIN);
  EXPECT_EQ(odd.Width, INT32_MIN);
  EXPECT_EQ(odd.Height, INT32_MIN);
}

TEST(BoundaryValues, SizeRefusesNegativeSidesButKeepsNaNAndNegativeZero) {
  EXPECT_THROW(make_size(-1, 5), Platform::InvalidArgumentException);
  EXPECT_THROW(make_size(5, -0.5f), Platform::InvalidArgumentException);
  // Neither NaN nor -0.0f is less than zero, so neither counts as a negative side.
  EXPECT_TRUE(std::isnan(make_size(std::nanf(""), 5).Width));
  EXPECT_EQ(bits(make_size(-0.0f, 1).Width), 0x80000000u);
  // 2^24 + 1 has no float32 form; the tie rounds to the even neighbour, 16777216.
  EXPECT_EQ(size_from_pixels((1u << 24) + 1, 7).Width, 16777216.0f);
}

TEST(BoundaryArrays, ElementAccessChecksNullThenBounds) {
  const Array<float> null_array = Array<float>::wrap(2, nullptr);
  // Index 0 lies inside the stated count of 2, so this exception comes from the null storage and
  // not from the bounds.
  EXPECT_THROW(null_array.at(0), Platform::NullReferenceException);

  float three[] = {1, 2, 3};
  const Array<float> short_array = Array<float>::wrap(3, three);
  EXPECT_EQ(short_array.at(2), 3);
  EXPECT_THROW(short_array.at(3), Platform::OutOfBoundsException);
  EXPECT_THROW(Array<float>::copy_of(short_array, 4), Platform::OutOfBoundsException);
}

TEST(BoundaryArrays, NewArraysAreZeroedAndRefuseByteCountsPast32Bits) {
  const Array<std::int32_t> zeroed = Array<std::int32_t>::allocate(5);
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(zeroed.at(i), 0);
  EXPECT_EQ(Array<std::int32_t>::allocate(0).data(), nullptr);
  // 0x20000000 elements of 8 bytes are 0x100000000 bytes, which would wrap to 0 in 32 bits.
  EXPECT_THROW(Array<double>::allocate(0x20000000u), Platform::InvalidCastException);
}

TEST(BoundaryArrays, ResultArraysHandOverOwnedStorageAndCopyBorrowedStorage) {
  std::uint32_t count = 99;
  // A non-null junk address, never dereferenced, shows that hand_out itself writes the null.
  std::int16_t* items = reinterpret_cast<std::int16_t*>(1);
  hand_out(Array<std::int16_t>(), &count, &items);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(items, nullptr);

  Array<std::int16_t> owned = Array<std::int16_t>::allocate(3);
  std::int16_t* storage = owned.data();
  // Owned storage changes hands at the same address, and the receiver frees it with CoTaskMemFree.
  hand_out(std::move(owned), &count, &items);
  EXPECT_EQ(items, storage);
  EXPECT_EQ(count, 3u);
  CoTaskMemFree(items);

  std::int16_t borrowed[] = {4, 5};
  hand_out(Array<std::int16_t>::wrap(2, borrowed), &count, &items);
  ASSERT_EQ(count, 2u);
  // The borrowed items are on the stack, where CoTaskMemFree could not release them, so the caller
  // has to receive a copy.
  EXPECT_NE(items, borrowed);
  EXPECT_EQ(items[1], 5);
  CoTaskMemFree(items);
}

}  // namespace
