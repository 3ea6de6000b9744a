// CopyPixels of a decoded frame: rectangles, strides and buffer sizes checked before anything is written;
// rectangles that start inside a byte come out shifted to the byte's start.
#include "wic_client.h"

namespace test {
namespace {

TEST(CopyPixels, RefusesRectanglesStridesAndBuffersThatDoNotFit) {
  const Picture picture = pattern(10, 6, GUID_WICPixelFormat24bppBGR, 24);
  auto frame = first_frame(encode({&GUID_ContainerFormatPng, &picture}));
  ASSERT_TRUE(frame);
  // A row of ten 24-bit pixels takes 30 bytes, and the size a rectangle needs is stride * (rows -
  // 1) plus one bare row. With stride 32 that is 32 * 5 + 30 = 190, so the last row's two padding
  // bytes may be absent.
  const struct {
    const char* what;
    WICRect rect;
    UINT stride;
    UINT buffer_size;
    HRESULT expected;
  } cases[] = {
      {"whole", {0, 0, 10, 6}, 30, 180, S_OK},
      {"last row needs no padding", {0, 0, 10, 6}, 32, 32 * 5 + 30, S_OK},
      {"one pixel", {9, 5, 1, 1}, 3, 3, S_OK},
      {"empty", {3, 3, 0, 0}, 0, 0, S_OK},
      {"stride short of a row", {0, 0, 10, 6}, 29, 1000, E_INVALIDARG},
      {"buffer one byte short", {0, 0, 10, 6}, 30, 179, E_INVALIDARG},
      {"past the right edge", {1, 0, 10, 6}, 30, 180, E_INVALIDARG},
      {"past the bottom", {0, 1, 10, 6}, 30, 180, E_INVALIDARG},
      {"negative origin", {-1, 0, 2, 2}, 6, 12, E_INVALIDARG},
      {"negative size", {0, 0, -2, 2}, 6, 12, E_INVALIDARG},
      {"overflowing size", {1, 0, 0x7FFFFFFF, 1}, 0xFFFFFFFF, 0xFFFFFFFF, E_INVALIDARG},
  };
  for (const auto& c : cases) {
    // The 0xEE filling lets a refused call show any byte it wrote. The overflowing case claims far
    // more than these 1000 bytes, so it relies on being refused before the copy starts.
    Bytes buffer(1000, 0xEE);
    EXPECT_EQ(frame->CopyPixels(&c.rect, c.stride, c.buffer_size, buffer.data()), c.expected) << c.what;
    if (FAILED(c.expected)) {
      EXPECT_EQ(buffer, Bytes(1000, 0xEE)) << c.what;
    } else if (c.rect.Width > 0) {
      // Offset of the rectangle's first pixel in the source: {9, 5} gives (5 * 10 + 9) * 3 = 177,
      // the last three of 180 bytes.
      const std::size_t at = (c.rect.Y * 10 + c.rect.X) * 3;
      EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 3),
                Bytes(picture.pixels.begin() + at, picture.pixels.begin() + at + 3))
          << c.what;
    }
  }
  Bytes buffer(180);
  // A null rectangle asks for the whole frame; a null buffer is refused even when stride and size
  // fit.
  EXPECT_EQ(frame->CopyPixels(nullptr, 30, 180, nullptr), E_INVALIDARG);
  EXPECT_EQ(frame->CopyPixels(nullptr, 30, 180, buffer.data()), S_OK);
  EXPECT_EQ(buffer, picture.pixels);
}

TEST(CopyPixels, SubBytePixelsFromAnyColumn) {
  // One row of 1-bit pixels: 1011 0010 1110 0001 (16 pixels).
  Picture picture{16, 1, GUID_WICPixelFormatBlackWhite, 2, {0xB2, 0xE1}, {}};
  auto frame = first_frame(encode({&GUID_ContainerFormatPng, &picture}));
  ASSERT_TRUE(frame);
  for (int x = 0; x < 16; ++x) {
    const int width = 16 - x;
    const WICRect rect{x, 0, width, 1};
    BYTE out[2] = {};
    ASSERT_EQ(frame->CopyPixels(&rect, 2, 2, out), S_OK);
    // Moves column x to the top bit: for x = 3, 0xB2E1 becomes 0x9708, of which the upper 13 bits
    // are real pixels.
    const unsigned expected = (0xB2E1u << x) & 0xFFFF;
    // Bits are counted from each byte's high end, and those after the rectangle's width are not
    // compared.
    for (int bit = 0; bit < width; ++bit)
      EXPECT_EQ((out[bit / 8] >> (7 - bit % 8)) & 1, (expected >> (15 - bit)) & 1) << "from column " << x;
  }
}

}  // namespace
}  // namespace test
