// Bitmaps and their locks through IWICBitmap and IWICBitmapLock.
#include "tests/platform/wic_pixels/pixels.h"

namespace tessalind::testing {
namespace {

// Makes a bitmap through the library's own function, not through a factory. The cache option is
// needed by the call and has no source to act on here.
ComPtr<IWICBitmap> new_bitmap(UINT width, UINT height, const GUID& format) {
  ComPtr<IWICBitmap> bitmap;
  EXPECT_EQ(platform::wic::create_bitmap(width, height, format, WICBitmapCacheOnLoad, bitmap.put()), S_OK);
  return bitmap;
}

// The lock lasts as long as the returned pointer, for there is no unlock call. Tests end a lock by
// letting the pointer go out of scope, and a null rect means the whole bitmap.
ComPtr<IWICBitmapLock> lock_of(IWICBitmap* bitmap, const WICRect* rect, DWORD flags) {
  ComPtr<IWICBitmapLock> lock;
  EXPECT_EQ(bitmap->Lock(rect, flags, lock.put()), S_OK);
  return lock;
}

// The stride is the row's bits rounded up to a multiple of 32: 33 pixels of 1 bit need two groups,
// so 8 bytes, and 3 pixels of 144 bits take 54 bytes, so 56.
TEST(Bitmap, RowsAreTheirBytesRoundedUpToFour) {
  struct Case {
    const GUID& format;
    UINT width;
    UINT stride;
  } cases[] = {
      {GUID_WICPixelFormat1bppIndexed, 10, 4},     {GUID_WICPixelFormat1bppIndexed, 33, 8},
      {GUID_WICPixelFormat4bppIndexed, 3, 4},      {GUID_WICPixelFormat8bppGray, 5, 8},
      {GUID_WICPixelFormat24bppBGR, 1, 4},         {GUID_WICPixelFormat24bppBGR, 3, 12},
      {GUID_WICPixelFormat32bppPBGRA, 7, 28},      {GUID_WICPixelFormat40bppCMYKAlpha, 1, 8},
      {GUID_WICPixelFormat128bppRGBAFloat, 3, 48}, {GUID_WICPixelFormat144bpp8ChannelsAlpha, 3, 56},
  };
  for (const Case& c : cases) {
    const auto bitmap = new_bitmap(c.width, 2, c.format);
    const auto lock = lock_of(bitmap.get(), nullptr, WICBitmapLockRead);
    UINT stride = 0, size = 0, width = 0, height = 0;
    BYTE* data = nullptr;
    EXPECT_EQ(lock->GetStride(&stride), S_OK);
    EXPECT_EQ(stride, c.stride);
    // With two rows the size is one stride and one bare row: a 24-bit bitmap one pixel wide gives
    // 4 + 3 = 7, not 8.
    EXPECT_EQ(lock->GetDataPointer(&size, &data), S_OK);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(lock->GetSize(&width, &height), S_OK);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, 2u);
    GUID format{};
    EXPECT_EQ(lock->GetPixelFormat(&format), S_OK);
    EXPECT_EQ(format, c.format);
    // The last row ends at its last pixel, not at the padding.
    EXPECT_EQ(size,
              c.stride + (c.width * platform::wic::find_pixel_format(c.format)->bits_per_pixel + 7) / 8);
    EXPECT_EQ(Bytes(data, data + size), Bytes(size, 0)) << "a new bitmap is zero";
  }
}

TEST(Bitmap, FormatsAndSizesItCannotHoldAreRefused) {
  ComPtr<IWICBitmap> bitmap;
  EXPECT_EQ(
      platform::wic::create_bitmap(1, 1, GUID_WICPixelFormatDontCare, WICBitmapCacheOnLoad, bitmap.put()),
      WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT);
  EXPECT_EQ(
      platform::wic::create_bitmap(0, 1, GUID_WICPixelFormat32bppBGRA, WICBitmapCacheOnLoad, bitmap.put()),
      E_INVALIDARG);
  // 3 is none of the three cache options that the other tests use.
  EXPECT_EQ(platform::wic::create_bitmap(1, 1, GUID_WICPixelFormat32bppBGRA,
                                         static_cast<WICBitmapCreateCacheOption>(3), bitmap.put()),
            E_INVALIDARG);
  // Each side fits a UINT, but a row takes 280,000 bytes and 70,000 rows take 19.6 billion, far
  // past 32 bits. That is an overflow and not a bad argument.
  EXPECT_EQ(platform::wic::create_bitmap(70000, 70000, GUID_WICPixelFormat32bppBGRA, WICBitmapCacheOnLoad,
                                         bitmap.put()),
            WINCODEC_ERR_VALUEOVERFLOW);
  // The same pointer went through all the refused calls above, so none of them may have stored a
  // bitmap in it.
  EXPECT_FALSE(bitmap);
  // Two 32-bit pixels need 8 bytes. The first call gives the right stride with a buffer of 4, the
  // second a stride of 4 with a stated size of 8. The refusal must come before any pixel is read,
  // as this vector holds 4 bytes.
  const Bytes four(4);
  EXPECT_EQ(platform::wic::create_bitmap_from_memory(2, 1, GUID_WICPixelFormat32bppBGRA, 8, 4, four.data(),
                                                     bitmap.put()),
            E_INVALIDARG)
      << "a buffer shorter than the rows";
  EXPECT_EQ(platform::wic::create_bitmap_from_memory(2, 1, GUID_WICPixelFormat32bppBGRA, 4, 8, four.data(),
                                                     bitmap.put()),
            E_INVALIDARG)
      << "a stride shorter than a row";
}

TEST(Bitmap, LockRectanglesMustLieInside) {
  const auto bitmap = new_bitmap(10, 20, GUID_WICPixelFormat32bppBGRA);
  // Negative origins, one column or row too many, a rectangle that starts inside at column 9 and
  // ends past column 10, empty sides and a negative width. The test gives each its own lock
  // pointer and checks that it stays null.
  const WICRect bad[] = {{-1, 0, 1, 1}, {0, -1, 1, 1}, {0, 0, 11, 1}, {0, 0, 1, 21},
                         {9, 0, 2, 1},  {0, 0, 0, 1},  {0, 0, 1, 0},  {5, 5, -1, 1}};
  for (const WICRect& rect : bad) {
    ComPtr<IWICBitmapLock> lock;
    EXPECT_EQ(bitmap->Lock(&rect, WICBitmapLockRead, lock.put()), E_INVALIDARG);
    EXPECT_FALSE(lock);
  }
  ComPtr<IWICBitmapLock> lock;
  const WICRect all{0, 0, 10, 20};
  EXPECT_EQ(bitmap->Lock(&all, 0, lock.put()), E_INVALIDARG) << "neither read nor write";
  // The value 4 holds neither the read nor the write flag, so it is refused like 0.
  EXPECT_EQ(bitmap->Lock(&all, 4, lock.put()), E_INVALIDARG);
}

TEST(Bitmap, AWriteLockExcludesEveryOtherLock) {
  const auto bitmap = new_bitmap(4, 4, GUID_WICPixelFormat8bppGray);
  // The two rectangles share no pixel. That they still conflict shows that a lock counts for the
  // whole bitmap and not for its rectangle.
  const WICRect corner{0, 0, 1, 1}, other{3, 3, 1, 1};
  {
    // The block ends this lock: the read lock below can be had only after the pointer is released.
    const auto writing = lock_of(bitmap.get(), &corner, WICBitmapLockWrite);
    ComPtr<IWICBitmapLock> second;
    EXPECT_EQ(bitmap->Lock(&other, WICBitmapLockRead, second.put()), WINCODEC_ERR_ALREADYLOCKED);
    EXPECT_EQ(bitmap->Lock(&other, WICBitmapLockWrite, second.put()), WINCODEC_ERR_ALREADYLOCKED);
  }
  {
    // Readers may share, even over the same pixel, but while one is left a request that includes
    // writing is refused.
    const auto reading = lock_of(bitmap.get(), &corner, WICBitmapLockRead);
    const auto reading_too = lock_of(bitmap.get(), &corner, WICBitmapLockRead);
    ComPtr<IWICBitmapLock> writer;
    EXPECT_EQ(bitmap->Lock(&other, WICBitmapLockWrite | WICBitmapLockRead, writer.put()),
              WINCODEC_ERR_ALREADYLOCKED);
  }
  lock_of(bitmap.get(), nullptr, WICBitmapLockWrite);  // all locks gone: writing is allowed again
}

TEST(Bitmap, PixelsWrittenThroughALockAreWhatCopyPixelsReads) {
  const auto bitmap = new_bitmap(3, 2, GUID_WICPixelFormat24bppBGR);
  // Columns 1 and 2 of both rows, so column 0 must stay zero.
  const WICRect second_column{1, 0, 2, 2};
  {
    const auto lock = lock_of(bitmap.get(), &second_column, WICBitmapLockWrite);
    UINT size = 0, stride = 0;
    BYTE* data = nullptr;
    ASSERT_EQ(lock->GetDataPointer(&size, &data), S_OK);
    ASSERT_EQ(lock->GetStride(&stride), S_OK);
    // The lock keeps the stride of the whole bitmap, 9 bytes rounded up to 12, while its last row
    // holds just the rectangle's 6 bytes: 18 in all.
    EXPECT_EQ(size, stride + 6);
    // The data pointer is already at the rectangle's first pixel, so offsets count from there. Row
    // 0 gets 1 to 6 and row 1 gets 11 to 16.
    for (UINT y = 0; y < 2; ++y)
      for (UINT i = 0; i < 6; ++i) data[y * stride + i] = static_cast<BYTE>(10 * y + i + 1);
  }
  EXPECT_EQ(pixels_of(bitmap.get(), 9), (Bytes{0, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0, 0, 11, 12, 13, 14, 15, 16}));
  // Pixel (1, 1) is the first one that the lock wrote in the second row, hence 11, 12, 13.
  const WICRect middle{1, 1, 1, 1};
  Bytes one(3);
  ASSERT_EQ(bitmap->CopyPixels(&middle, 3, 3, one.data()), S_OK);
  EXPECT_EQ(one, (Bytes{11, 12, 13}));
}

TEST(Bitmap, SubBytePixelsCopyFromAnyColumn) {
  // 1bpp, 12 pixels: 1011 0011 1000
  const auto bitmap = bitmap_of(GUID_WICPixelFormatBlackWhite, 12, {0b10110011, 0b10000000});
  const WICRect from_third{3, 0, 7, 1};
  // Filled with ones, so that the unused last bit is seen to be cleared and not merely left alone.
  Bytes out(1, 0xFF);
  ASSERT_EQ(bitmap->CopyPixels(&from_third, 1, 1, out.data()), S_OK);
  EXPECT_EQ(out[0], 0b10011100) << "pixels 3 to 9 from bit 7 down, the last bit clear";
}

TEST(Bitmap, FromSourceHonoursTheCacheOption) {
  // All three bitmaps are made while the source holds 1 and 2. What each later shows tells when it
  // took its own copy.
  const auto source = bitmap_of(GUID_WICPixelFormat8bppGray, 2, {1, 2});
  ComPtr<IWICBitmap> on_load, on_demand, uncached;
  ASSERT_EQ(platform::wic::create_bitmap_from_source(source.get(), WICBitmapCacheOnLoad, on_load.put()),
            S_OK);
  ASSERT_EQ(platform::wic::create_bitmap_from_source(source.get(), WICBitmapCacheOnDemand, on_demand.put()),
            S_OK);
  ASSERT_EQ(platform::wic::create_bitmap_from_source(source.get(), WICBitmapNoCache, uncached.put()), S_OK);
  // Changes just the first pixel; the second stays 2 throughout. The lock ends with the lambda, so
  // the source is free again before a bitmap reads from it, and the void return type permits
  // ASSERT_EQ.
  auto set_source = [&](BYTE value) {
    const auto lock = lock_of(source.get(), nullptr, WICBitmapLockWrite);
    UINT size = 0;
    BYTE* data = nullptr;
    ASSERT_EQ(lock->GetDataPointer(&size, &data), S_OK);
    data[0] = value;
  };
  set_source(7);
  EXPECT_EQ(pixels_of(on_load.get(), 2), (Bytes{1, 2})) << "copied when made";
  // This is the first read of the on-demand bitmap, after the change to 7. It keeps that copy, so
  // the later 9 does not reach it.
  EXPECT_EQ(pixels_of(on_demand.get(), 2), (Bytes{7, 2})) << "copied at first use";
  EXPECT_EQ(pixels_of(uncached.get(), 2), (Bytes{7, 2}));
  set_source(9);
  EXPECT_EQ(pixels_of(on_demand.get(), 2), (Bytes{7, 2}));
  EXPECT_EQ(pixels_of(uncached.get(), 2), (Bytes{9, 2})) << "read through";
  // The lock is dropped at once, but the pixels it made the bitmap take stay. That is why the
  // source's 11 no longer shows and 9 remains.
  lock_of(uncached.get(), nullptr, WICBitmapLockRead);  // a lock needs its own pixels
  set_source(11);
  EXPECT_EQ(pixels_of(uncached.get(), 2), (Bytes{9, 2}));
  ComPtr<IWICBitmap> none;
  EXPECT_EQ(platform::wic::create_bitmap_from_source(nullptr, WICBitmapCacheOnLoad, none.put()),
            E_INVALIDARG);
}

TEST(Bitmap, FromSourceKeepsItsFormatPaletteAndResolution) {
  // The byte holds the indices 0, 1, 2 and 3, one for each palette entry.
  const auto source = bitmap_of(GUID_WICPixelFormat2bppIndexed, 4, {0b00011011});
  const auto palette = palette_of({0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000});
  ASSERT_EQ(source->SetPalette(palette.get()), S_OK);
  // Two different values, so that mixing up the axes would show.
  ASSERT_EQ(source->SetResolution(300, 72.5), S_OK);
  ComPtr<IWICBitmap> copy;
  ASSERT_EQ(platform::wic::create_bitmap_from_source(source.get(), WICBitmapCacheOnLoad, copy.put()), S_OK);
  GUID format{};
  double x = 0, y = 0;
  EXPECT_EQ(copy->GetPixelFormat(&format), S_OK);
  EXPECT_EQ(format, GUID_WICPixelFormat2bppIndexed);
  EXPECT_EQ(copy->GetResolution(&x, &y), S_OK);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 72.5);
  ComPtr<IWICPalette> read;
  ASSERT_EQ(platform::wic::create_palette(read.put()), S_OK);
  ASSERT_EQ(copy->CopyPalette(read.get()), S_OK);
  EXPECT_EQ(colors_of(read.get()), colors_of(palette.get()));
  EXPECT_EQ(pixels_of(copy.get(), 1), (Bytes{0b00011011}));
}

TEST(Bitmap, PaletteAndResolutionMisuse) {
  const auto bitmap = new_bitmap(1, 1, GUID_WICPixelFormat8bppIndexed);
  ComPtr<IWICPalette> palette;
  ASSERT_EQ(platform::wic::create_palette(palette.put()), S_OK);
  // An indexed format does not bring a palette with it: until SetPalette succeeds there is none to
  // copy.
  EXPECT_EQ(bitmap->CopyPalette(palette.get()), WINCODEC_ERR_PALETTEUNAVAILABLE);
  EXPECT_EQ(bitmap->SetPalette(nullptr), E_INVALIDARG);
  // Zero and infinity are refused on either axis. GetResolution below then shows that the refused
  // calls changed nothing, not even the valid 96 given beside them.
  EXPECT_EQ(bitmap->SetResolution(0, 96), E_INVALIDARG);
  EXPECT_EQ(bitmap->SetResolution(96, INFINITY), E_INVALIDARG);
  double x = 0, y = 0;
  EXPECT_EQ(bitmap->GetResolution(&x, &y), S_OK);
  EXPECT_EQ(x, 96.0) << "the default resolution";
  EXPECT_EQ(y, 96.0);
}

// The bitmap's only other pointer goes with the inner block, so the lock has to hold a reference
// of its own for the memory to stay valid.
TEST(Bitmap, ALockKeepsItsBitmapAlive) {
  ComPtr<IWICBitmapLock> lock;
  {
    const auto bitmap = new_bitmap(2, 2, GUID_WICPixelFormat32bppBGRA);
    lock = lock_of(bitmap.get(), nullptr, WICBitmapLockWrite);
  }
  UINT size = 0;
  BYTE* data = nullptr;
  ASSERT_EQ(lock->GetDataPointer(&size, &data), S_OK);
  data[size - 1] = 1;  // still the bitmap's memory
  // Two rows of two 32-bit pixels: 8 bytes each with no padding, so 16, and the write above went
  // to the very last byte.
  EXPECT_EQ(size, 16u);
}

}  // namespace
}  // namespace tessalind::testing
