// Device bitmaps made from imaging bitmaps, drawn scaled with both interpolation modes.
#include "drawing_client.h"

namespace tessalind::testing {
namespace {

using WinRT::__IBitmapPublicNonVirtuals;
using WinRT::__IImageFactoryPublicNonVirtuals;
using WinRT::__IWicBitmapPublicNonVirtuals;

// Checks device bitmaps from creation to pixels. Pixels go into an imaging bitmap through a write
// to its locked memory, a Graphics2D makes a device bitmap from it, and draw_pass draws that and
// reads back what was presented. The base fixture expects DllCanUnloadNow to answer S_OK after the
// test body, so component objects stay in locals and none may be kept in a static.
class BitmapTest : public ComponentTest {};

// Four bytes a pixel, B, G, R, A in memory, which is how a little-endian 0xAARRGGBB word lies, so
// rows can be copied without converting.
constexpr GUID pbgra32 = guid_from_text("6FDDC324-4E03-4BFE-B185-3D77768DC910");

// A premultiplied BGRA imaging bitmap of width × height holding the pixels (0xAARRGGBB, rows top down).
ComPtr<__IWicBitmapPublicNonVirtuals> imaging_bitmap(std::uint32_t width, std::uint32_t height,
                                                     const std::vector<std::uint32_t>& argb) {
  const auto images = activate<__IImageFactoryPublicNonVirtuals>(WinRT::RuntimeClass_ImageFactory);
  ComPtr<__IWicBitmapPublicNonVirtuals> bitmap;
  EXPECT_EQ(images->CreateBitmap(width, height, pbgra32, 0, bitmap.put()), S_OK);
  ComPtr<WinRT::__IBitmapLockPublicNonVirtuals> lock;
  EXPECT_EQ(bitmap->Lock(Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, 2, lock.put()),
            S_OK);
  std::uint32_t stride = 0;
  std::int32_t size = 0;
  WinRT::PixelDataAddress address{};
  EXPECT_EQ(lock->GetStride(&stride), S_OK);
  EXPECT_EQ(lock->GetDataPointer(&size, &address), S_OK);
  auto* bytes = reinterpret_cast<std::uint8_t*>(address.Address);
  // The lock's stride may exceed width * 4, so rows are copied one by one. For a 2 × 2 bitmap, row
  // 1 is the 8 bytes from argb[2], written at bytes + stride. argb must hold width * height
  // values.
  for (std::uint32_t y = 0; y < height; ++y)
    std::memcpy(bytes + std::size_t{y} * stride, &argb[std::size_t{y} * width], width * 4);
  return bitmap;
}

// A failure is reported but does not stop the test, so the result can be null.
ComPtr<__IBitmapPublicNonVirtuals> device_bitmap(__IGraphics2DPublicNonVirtuals* graphics,
                                                 IInspectable* source) {
  ComPtr<__IBitmapPublicNonVirtuals> bitmap;
  EXPECT_EQ(graphics->CreateBitmapFromWicBitmap(source, bitmap.put()), S_OK);
  return bitmap;
}

// Two by two: red, green / blue, white.
const std::vector<std::uint32_t> quad = {opaque_red, opaque_green, opaque_blue, 0xFFFFFFFF};

TEST_F(BitmapTest, ABitmapHasItsSourcesSizeAndEachCallMakesANewOne) {
  const auto graphics = make_graphics(8, 8);
  // Unequal sides, so that a swapped width and height would show.
  const auto source = imaging_bitmap(3, 2, {0, 0, 0, 0, 0, 0});
  const auto first = device_bitmap(graphics.get(), source.get());
  const auto second = device_bitmap(graphics.get(), source.get());
  ABI::Windows::Foundation::Size size{};
  ASSERT_EQ(first->GetSize(&size), S_OK);
  EXPECT_EQ(size.Width, 3.0f);
  EXPECT_EQ(size.Height, 2.0f);
  EXPECT_NE(first.get(), second.get());
  EXPECT_FALSE(first.as<ABI::Windows::Foundation::IClosable>());
  // The source stays usable.
  ASSERT_EQ(source->GetSize(&size), S_OK);
  EXPECT_EQ(size.Width, 3.0f);
}

TEST_F(BitmapTest, NearestNeighbourScalingRepeatsEachPixelAndTheRectIsLeftTopRightBottom) {
  const auto graphics = make_graphics(32, 32);
  // The imaging bitmap is a temporary: the test's reference to it ends with this statement, before
  // the drawing starts.
  const auto bitmap = device_bitmap(graphics.get(), imaging_bitmap(2, 2, quad).get());
  const Picture picture = draw_pass(graphics.get(), [&] {
    // Left 10, top 10, right 18, bottom 18: 8 × 8, not 18 × 18.
    EXPECT_EQ(graphics->DrawBitmap(bitmap.get(), Rect{10, 10, 18, 18}, 1.0f, 0), S_OK);
  });
  EXPECT_EQ(picture.at(10, 10), opaque_red);
  // Two source pixels over 8 make blocks of 4: columns 10 to 13 are red and 14 to 17 green, and
  // rows split the same way.
  EXPECT_EQ(picture.at(13, 13), opaque_red);
  EXPECT_EQ(picture.at(14, 10), opaque_green);
  EXPECT_EQ(picture.at(10, 14), opaque_blue);
  EXPECT_EQ(picture.at(17, 17), 0xFFFFFFFFu);
  // 8 × 8. Read as a width and height, the rectangle would cover 18 × 18 = 324.
  EXPECT_EQ(picture.covered(), 64u);
}

TEST_F(BitmapTest, LinearScalingBlendsNeighboursAndOpacityScalesTheResult) {
  const auto graphics = make_graphics(32, 32);
  const auto bitmap = device_bitmap(graphics.get(), imaging_bitmap(2, 2, quad).get());
  const Picture linear = draw_pass(graphics.get(), [&] {
    graphics->DrawBitmap(bitmap.get(), Rect{0, 0, 16, 16}, 1.0f, 1);
  });
  // Between the red and the green texel centres the colours mix.
  const std::uint32_t middle = linear.at(7, 2);
  // Texel centres land at x = 4 and 12. Pixel 7 has its centre at 7.5, so green weighs 3.5 / 8,
  // giving red about 143 and green about 112.
  EXPECT_GT((middle >> 16) & 0xFF, 40u);
  EXPECT_GT((middle >> 8) & 0xFF, 40u);
  EXPECT_EQ(linear.at(0, 0), opaque_red);
  const Picture faded = draw_pass(graphics.get(), [&] {
    graphics->DrawBitmap(bitmap.get(), Rect{0, 0, 16, 16}, 0.5f, 0);
  });
  // Half of 255 is 127.5, so either rounding passes.
  EXPECT_NEAR(faded.alpha(1, 1), 128, 1);
}

TEST_F(BitmapTest, ADrawnBitmapDrawsTheSameAgain) {
  const auto graphics = make_graphics(16, 16);
  const auto bitmap = device_bitmap(graphics.get(), imaging_bitmap(2, 2, quad).get());
  const auto draw = [&] {
    return draw_pass(graphics.get(), [&] {
      graphics->DrawBitmap(bitmap.get(), Rect{0, 0, 16, 16}, 1.0f, 1);
    });
  };
  const Picture first = draw();
  EXPECT_EQ(first.covered(), 256u);
  // Compares all bytes, so a draw that altered the bitmap or left state behind would fail here.
  EXPECT_EQ(draw(), first);
  ABI::Windows::Foundation::Size size{};
  EXPECT_EQ(bitmap->GetSize(&size), S_OK);
  EXPECT_EQ(size.Width, 2.0f);
}

TEST_F(BitmapTest, ASourceThatIsNotAnImagingBitmapIsRefused) {
  const auto graphics = make_graphics(8, 8);
  ComPtr<__IBitmapPublicNonVirtuals> bitmap;
  EXPECT_EQ(graphics->CreateBitmapFromWicBitmap(nullptr, bitmap.put()), E_POINTER);
  const auto brush = make_brush(red);
  // A brush is a live component object, so this refusal is about its kind, unlike the null above.
  EXPECT_EQ(graphics->CreateBitmapFromWicBitmap(brush.get(), bitmap.put()), E_INVALIDARG);
  EXPECT_FALSE(bitmap);
}

}  // namespace
}  // namespace tessalind::testing
