// WicBitmap, BitmapLock and Palette as a client uses them.
#include "tests/component/imaging/imaging_client.h"

namespace tessalind::testing {
namespace {

// Checks bitmaps, the locks on their pixels and palettes through the interfaces a client holds. A
// test gets a bitmap from the factory, locks a rectangle of it with lock_of and reads address,
// stride and size with pixels_of. Failures are checked for the error code and for the output as
// well: pointers start at a sentinel, so a result set to null can be told from one left untouched.
class Bitmaps : public ComponentTest {
 protected:
  void TearDown() override {
    // Members are destroyed only after TearDown returns, so without this the factory would still
    // be held while the base class tears down.
    factory_.reset();
    ComponentTest::TearDown();
  }
  ComPtr<__IImageFactoryPublicNonVirtuals> factory_ = image_factory();
};

TEST_F(Bitmaps, SizesLockRectanglesAndStrides) {
  const auto bitmap = new_bitmap(factory_.get(), 640, 480, format_pbgra32);
  Size size{};
  EXPECT_EQ(bitmap->GetSize(&size), S_OK);
  EXPECT_EQ(size.Width, 640.0f);
  EXPECT_EQ(size.Height, 480.0f);
  // Each side truncated toward zero: {0, 1, 10, 20}.
  const auto lock = lock_of(bitmap.get(), {0.9f, 1.5f, 10.99f, 20.0f}, lock_read);
  Size locked{};
  EXPECT_EQ(lock->GetSize(&locked), S_OK);
  EXPECT_EQ(locked.Width, 10.0f);
  EXPECT_EQ(locked.Height, 20.0f);
  const LockedPixels p = pixels_of(lock.get());
  // The stride is that of the whole bitmap, 640 × 4 bytes, although only 10 columns are locked.
  EXPECT_EQ(p.stride, 2560u);
  // The last row counts only up to its last locked pixel: 19 full strides and then 10 × 4 bytes,
  // 48680 in all.
  EXPECT_EQ(p.size, 2560 * 19 + 40) << "from the first locked pixel to the last";
  // The first lock is still held here, so two read locks on one bitmap may exist side by side.
  const auto whole = lock_of(bitmap.get(), {-0.5f, 0, 640, 480}, lock_read);  // -0.5 truncates to 0
  const LockedPixels all = pixels_of(whole.get());
  EXPECT_EQ(p.data, all.data + 2560) << "row 1, column 0";
}

TEST_F(Bitmaps, StridesFollowTheFormatRoundedUpToFourBytes) {
  // Three pixels of 3 bytes make 9, rounded up to 12; one makes 3, rounded to 4; five of 1 byte
  // become 8. Three of 8 bytes are 24, a multiple of four already.
  const struct {
    GUID format;
    std::uint32_t width, stride;
  } cases[] = {{format_bgr24, 3, 12}, {format_bgr24, 1, 4}, {format_gray8, 5, 8}, {format_rgba64, 3, 24}};
  for (const auto& c : cases) {
    const auto bitmap = new_bitmap(factory_.get(), c.width, 1, c.format);
    // The lock is a temporary that lives until the whole expression is done, so it is still held
    // while its stride is read.
    EXPECT_EQ(pixels_of(lock_of(bitmap.get(), {0, 0, float(c.width), 1}, lock_read).get()).stride, c.stride);
  }
}

TEST_F(Bitmaps, LockMisuseRaisesTheServicesError) {
  const auto bitmap = new_bitmap(factory_.get(), 10, 10, format_bgra32);
  // Against a 10 × 10 bitmap: one column too wide, 5 + 6 = 11 past the right edge, a negative
  // origin, and an empty rectangle, which does not stand for the whole bitmap.
  const Rect outside[] = {{0, 0, 11, 1}, {5, 5, 6, 1}, {-1, 0, 2, 2}, {0, 0, 0, 0}};
  for (const Rect& rect : outside) {
    auto* lock = sentinel_pointer<__IBitmapLockPublicNonVirtuals>();
    EXPECT_EQ(bitmap->Lock(rect, lock_read, &lock), E_INVALIDARG);
    EXPECT_EQ(lock, nullptr) << "no wrapper around a missing lock";
  }
  {
    const auto writing = lock_of(bitmap.get(), {0, 0, 1, 1}, lock_write);
    ComPtr<__IBitmapLockPublicNonVirtuals> second;
    // The two rectangles do not overlap. A write lock shuts out other locks on the whole bitmap,
    // not just on its own pixels.
    EXPECT_EQ(bitmap->Lock({5, 5, 1, 1}, lock_read, second.put()), wincodec_already_locked);
    EXPECT_FALSE(second);
  }
  {
    // Closing the lock gives it back, before its last release.
    const auto writing = lock_of(bitmap.get(), {0, 0, 1, 1}, lock_write);
    EXPECT_EQ(writing.as<IClosable>()->Close(), S_OK);
    lock_of(bitmap.get(), {0, 0, 1, 1}, lock_write);
    // Preset to a value that no stride has, to show that a failed getter leaves its number
    // untouched, whereas failed pointer outputs are set to null.
    std::uint32_t stride = 7;
    EXPECT_EQ(writing->GetStride(&stride), RO_E_CLOSED);
    EXPECT_EQ(stride, 7u);
  }
  auto* made = sentinel_pointer<__IWicBitmapPublicNonVirtuals>();
  EXPECT_EQ(factory_->CreateBitmap(4, 4, format_dont_care, cache_on_load, &made),
            wincodec_unsupported_pixel_format);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(factory_->CreateBitmap(0, 4, format_bgra32, cache_on_load, &made), E_INVALIDARG);
}

TEST_F(Bitmaps, BufferSizeBeyondThirtyOneBitsIsMinusOne) {
  // 24000 × 24000 × 4 bytes is past 2^31 - 1; the pages are never touched.
  const auto bitmap = new_bitmap(factory_.get(), 24000, 24000, format_bgra32);
  ASSERT_TRUE(bitmap);
  const auto lock = lock_of(bitmap.get(), {0, 0, 24000, 24000}, lock_read);
  const LockedPixels p = pixels_of(lock.get());
  // The size is a signed 32-bit number and 2304000000 does not fit, so -1 stands in for it. The
  // address is still handed out.
  EXPECT_EQ(p.size, -1);
  EXPECT_NE(p.data, nullptr);
}

TEST_F(Bitmaps, PaletteColoursComeBackInOrderInANewArrayEachTime) {
  ComPtr<__IPalettePublicNonVirtuals> palette;
  ASSERT_EQ(factory_->CreatePalette(palette.put()), S_OK);
  ResultArray<std::int32_t> empty;
  EXPECT_EQ(palette->GetColors(empty.count(), empty.items()), S_OK);
  EXPECT_EQ(empty.size(), 0u) << "uninitialised";
  // The casts are needed because values above 0x7FFFFFFF would be a narrowing conversion inside
  // braces.
  std::int32_t colors[] = {std::int32_t(0xFF102030), 0, 0x7F00FF00};
  ASSERT_EQ(palette->InitializeCustom(3, colors), S_OK);
  ResultArray<std::int32_t> first, second;
  EXPECT_EQ(palette->GetColors(first.count(), first.items()), S_OK);
  EXPECT_EQ(palette->GetColors(second.count(), second.items()), S_OK);
  EXPECT_EQ(first.to_vector(), (std::vector<std::int32_t>(colors, colors + 3)));
  // Both arrays are alive at this point, so different addresses prove that each call made its own.
  EXPECT_NE(first.data(), second.data());
  // Zero colours with a null array is valid and empties a palette that had colours.
  EXPECT_EQ(palette->InitializeCustom(0, nullptr), S_OK);
  EXPECT_EQ(palette->GetColors(first.count(), first.items()), S_OK);
  EXPECT_EQ(first.size(), 0u);
  // One more than the 256 entries a palette can hold.
  std::vector<std::int32_t> too_many(257);
  EXPECT_EQ(palette->InitializeCustom(257, too_many.data()), E_INVALIDARG)
      << "the service's refusal is raised";
}

TEST_F(Bitmaps, CreateBitmapFromSourceCopiesPixels) {
  const Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8};
  const auto source = bitmap_holding(factory_.get(), 2, 1, format_bgra32, rows);
  ComPtr<__IWicBitmapPublicNonVirtuals> copy;
  ASSERT_EQ(factory_->CreateBitmapFromSource(source.get(), cache_on_load, copy.put()), S_OK);
  EXPECT_EQ(read_pixels(copy.get(), 8), rows);
  // Anything but a bitmap source of this component is refused.
  ComPtr<__IPalettePublicNonVirtuals> palette;
  ASSERT_EQ(factory_->CreatePalette(palette.put()), S_OK);
  auto* none = sentinel_pointer<__IWicBitmapPublicNonVirtuals>();
  EXPECT_EQ(factory_->CreateBitmapFromSource(palette.get(), cache_on_load, &none), E_INVALIDARG);
  EXPECT_EQ(factory_->CreateBitmapFromSource(nullptr, cache_on_load, &none), E_POINTER);
  EXPECT_EQ(none, nullptr);
  ASSERT_EQ(source.as<IClosable>()->Close(), S_OK);
  // A closed source is told apart from a foreign object: it gives RO_E_CLOSED and not
  // E_INVALIDARG.
  EXPECT_EQ(factory_->CreateBitmapFromSource(source.get(), cache_on_load, &none), RO_E_CLOSED);
}

}  // namespace
}  // namespace tessalind::testing
