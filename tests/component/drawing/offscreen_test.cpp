// Off-screen passes saved with SaveAsPng into the caller's stream, decoded again through ImageFactory.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "drawing_client.h"

namespace tessalind::testing {
namespace {

using ABI::Windows::Storage::Streams::IRandomAccessStream;

// A folder of its own for each test, removed at the end.
class OffscreenTest : public ComponentTest {
 protected:
  // The process id keeps test runs going on side by side apart, and the test's name keeps the
  // tests of one run apart, so fixed file names such as "first.png" can be reused between tests.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("tessalind-offscreen-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  // The folder goes with everything in it, whatever the test wrote. The base class's TearDown must
  // still be called, since this override replaces it.
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    ComponentTest::TearDown();
  }

  // Joins the path and creates nothing; the file comes into being when a stream is opened on it
  // for writing.
  std::filesystem::path file(const char* name) const { return folder_ / name; }

  // Returns a value, so it can't use ASSERT: a failed open is recorded by EXPECT and the test goes
  // on with whatever the stream pointer holds. The tests count on the read-write mode to create a
  // file that isn't there yet.
  static ComPtr<IRandomAccessStream> open(const std::filesystem::path& path, std::uint32_t mode) {
    const std::u16string name = path.u16string();
    ComPtr<IRandomAccessStream> stream;
    EXPECT_EQ(CreateRandomAccessStreamOnFile(name.c_str(), mode, IRandomAccessStream::iid, stream.put_void()),
              S_OK);
    return stream;
  }

  // Draws one off-screen pass and saves it into a new file.
  template <typename Draw>
  HRESULT save(__IGraphics2DPublicNonVirtuals* graphics, const std::filesystem::path& path, Draw&& draw) {
    // The order matters: the target has to exist before BeginDraw for the pass to go off screen,
    // and the pass has to be ended before it is saved.
    EXPECT_EQ(graphics->CreateOffscreenTarget(), S_OK);
    EXPECT_EQ(graphics->BeginDraw(), S_OK);
    draw();
    EXPECT_EQ(graphics->EndDraw(), S_OK);
    // The temporary stream pointer lives until SaveAsPng has returned and is released with this
    // statement, before a caller reads the file back. The result is handed on unchecked, so each
    // caller asserts it.
    return graphics->SaveAsPng(open(path, TESSALIND_FILE_ACCESS_READ_WRITE).get());
  }

 private:
  std::filesystem::path folder_;
};

// The first frame of an image file decoded through ImageFactory, or null when any step fails.
ComPtr<WinRT::__IBitmapFrameDecodePublicNonVirtuals> first_frame(const std::filesystem::path& path) {
  // Kept in a variable because the call below takes a pointer into it.
  const std::u16string name = path.u16string();
  ComPtr<IRandomAccessStream> stream;
  ComPtr<WinRT::__IBitmapDecoderPublicNonVirtuals> decoder;
  ComPtr<WinRT::__IBitmapFrameDecodePublicNonVirtuals> frame;
  const auto images = activate<WinRT::__IImageFactoryPublicNonVirtuals>(WinRT::RuntimeClass_ImageFactory);
  // The || chain stops at the first failure, so each step runs only with what the step before it
  // produced: stream, then decoder, then frame. The local stream and decoder pointers are released
  // on return, and callers go on with the frame alone.
  if (FAILED(CreateRandomAccessStreamOnFile(name.c_str(), TESSALIND_FILE_ACCESS_READ,
                                            IRandomAccessStream::iid, stream.put_void())) ||
      FAILED(images->CreateDecoderFromStream(stream.get(), 0, decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put())))
    return nullptr;
  return frame;
}

// A PNG file decoded again through ImageFactory, as straight-alpha BGRA (what Picture
// reads), or an empty picture when any step fails.
Picture read_png(const std::filesystem::path& path) {
  const auto images = activate<WinRT::__IImageFactoryPublicNonVirtuals>(WinRT::RuntimeClass_ImageFactory);
  const auto frame = first_frame(path);
  ComPtr<WinRT::__IFormatConverterPublicNonVirtuals> converter;
  ComPtr<WinRT::__IWicBitmapPublicNonVirtuals> bitmap;
  // Straight alpha keeps colour and alpha apart: full blue at alpha 128 reads as 0x800000FF, where
  // a premultiplied format would give 0x80000080.
  constexpr GUID bgra32 = guid_from_text("6FDDC324-4E03-4BFE-B185-3D77768DC90F");
  // A null frame is caught first, so the converter is never initialized with one. The converted
  // pixels are then put into a bitmap because Lock, needed to reach the memory, is called on a
  // bitmap.
  if (!frame || FAILED(images->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), bgra32, 0, nullptr, 0.0, 0)) ||
      FAILED(images->CreateBitmapFromSource(converter.get(), 2, bitmap.put())))
    return Picture(0, 0, {});
  ABI::Windows::Foundation::Size size{};
  bitmap->GetSize(&size);
  // The size arrives as floats, while the buffer arithmetic below needs whole pixels.
  const auto width = static_cast<std::uint32_t>(size.Width), height = static_cast<std::uint32_t>(size.Height);
  // Has to stay in scope until the rows are copied, since the data pointer is valid only while the
  // lock is held.
  ComPtr<WinRT::__IBitmapLockPublicNonVirtuals> lock;
  std::uint32_t stride = 0;
  std::int32_t bytes = 0;
  WinRT::PixelDataAddress address{};
  if (FAILED(bitmap->Lock(Rect{0, 0, size.Width, size.Height}, 1, lock.put())) ||
      FAILED(lock->GetStride(&stride)) || FAILED(lock->GetDataPointer(&bytes, &address)))
    return Picture(0, 0, {});
  // Widening to size_t before multiplying keeps the product from wrapping at 32 bits.
  std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
  const auto* rows = reinterpret_cast<const std::uint8_t*>(address.Address);
  // Copied row by row because the bitmap's stride may be larger than width x 4, while Picture gets
  // tightly packed rows.
  for (std::uint32_t y = 0; y < height; ++y)
    std::memcpy(&pixels[std::size_t{y} * width * 4], rows + std::size_t{y} * stride, std::size_t{width} * 4);
  return Picture(width, height, std::move(pixels));
}

TEST_F(OffscreenTest, SaveAsPngWritesThePassAtFullSizeWithStraightAlpha) {
  const auto graphics = make_graphics(64, 48);
  const auto solid = make_brush(red);
  const auto half = make_brush(Color{128, 0, 0, 255});
  ASSERT_EQ(save(graphics.get(), file("pass.png"),
                 [&] {
                   graphics->FillRectangle(solid.get(), 0, 0, 10, 10);
                   // Half-transparent blue, away from the red square so that nothing blends. The
                   // two squares together make the 200 covered pixels.
                   graphics->FillRectangle(half.get(), 20, 20, 10, 10);
                 }),
            S_OK);
  const Picture png = read_png(file("pass.png"));
  // ASSERT, not EXPECT: read_png returns a 0 x 0 picture on failure, and the pixel lookups below
  // should not run on that.
  ASSERT_EQ(png.width(), 64u);
  ASSERT_EQ(png.height(), 48u);
  EXPECT_EQ(png.at(5, 5), opaque_red);
  // Unpremultiplied: full blue at half alpha.
  EXPECT_EQ(png.at(25, 25), 0x800000FFu);
  EXPECT_EQ(png.at(40, 40), transparent);
  EXPECT_EQ(png.covered(), 200u);
}

TEST_F(OffscreenTest, AfterSaveAsPngThePassesGoOnScreenAgain) {
  const auto graphics = make_graphics(16, 16);
  const auto brush = make_brush(green);
  ASSERT_EQ(
      save(graphics.get(), file("first.png"), [&] { graphics->FillRectangle(brush.get(), 0, 0, 4, 4); }),
      S_OK);
  EXPECT_EQ(Picture(graphics.get()).covered(), 0u);  // the off-screen pass never reached the surface
  // No CreateOffscreenTarget here: the successful save ended off-screen drawing, so this pass goes
  // to the surface and its 4 pixels show up there.
  const Picture on_screen =
      draw_pass(graphics.get(), [&] { graphics->FillRectangle(brush.get(), 0, 0, 2, 2); });
  EXPECT_EQ(on_screen.covered(), 4u);
  // The file still holds the 4 x 4 square, so the on-screen pass left it alone.
  EXPECT_EQ(read_png(file("first.png")).covered(), 16u);
}

TEST_F(OffscreenTest, EveryOffscreenPassDrawsIntoTheTarget) {
  const auto graphics = make_graphics(16, 16);
  const auto brush = make_brush(blue);
  ASSERT_EQ(graphics->CreateOffscreenTarget(), S_OK);
  // One target serves both passes. The 6 x 6 square contains the 2 x 2 one, so 36 shows that the
  // second pass arrived; whether the first was cleared is left to
  // EachPassStartsFromATransparentTarget.
  for (float side : {2.0f, 6.0f}) {
    ASSERT_EQ(graphics->BeginDraw(), S_OK);
    graphics->FillRectangle(brush.get(), 0, 0, side, side);
    ASSERT_EQ(graphics->EndDraw(), S_OK);
  }
  ASSERT_EQ(graphics->SaveAsPng(open(file("second.png"), TESSALIND_FILE_ACCESS_READ_WRITE).get()), S_OK);
  EXPECT_EQ(read_png(file("second.png")).covered(), 36u);
}

TEST_F(OffscreenTest, AFailedSaveIsReportedAndThePictureCanBeSavedAgain) {
  const auto graphics = make_graphics(16, 16);
  const auto brush = make_brush(red);
  { const auto created = open(file("read-only.png"), TESSALIND_FILE_ACCESS_READ_WRITE); }
  // The file was created just above because the read-only open needs one that exists.
  ASSERT_EQ(graphics->CreateOffscreenTarget(), S_OK);
  ASSERT_EQ(graphics->BeginDraw(), S_OK);
  graphics->FillRectangle(brush.get(), 0, 0, 8, 8);
  ASSERT_EQ(graphics->EndDraw(), S_OK);
  // The stream opens but can't be written to, so the failure comes from the save itself. The exact
  // code is left open.
  const HRESULT refused = graphics->SaveAsPng(open(file("read-only.png"), TESSALIND_FILE_ACCESS_READ).get());
  EXPECT_TRUE(FAILED(refused)) << std::hex << refused;
  // Nothing is drawn again: a failed save, unlike a successful one, keeps the off-screen picture,
  // and the same 8 x 8 square is written on the second try.
  ASSERT_EQ(graphics->SaveAsPng(open(file("kept.png"), TESSALIND_FILE_ACCESS_READ_WRITE).get()), S_OK);
  EXPECT_EQ(read_png(file("kept.png")).covered(), 64u);
}

TEST_F(OffscreenTest, TheSameSceneSavedTwiceGivesTheSamePixels) {
  const auto graphics = make_graphics(32, 32);
  const auto brush = make_brush(Color{200, 10, 120, 240});
  const auto path = make_polygon(graphics.get(), {{2, 2}, {30, 8}, {12, 29}});
  // The slanted outline and the ellipse bring in partly covered edge pixels, and the brush is
  // translucent, so blending has to repeat exactly too.
  const auto scene = [&] {
    graphics->DrawPathGeometryWithWidth(path.get(), brush.get(), 3.0f);
    graphics->FillEllipse(brush.get(), 16, 16, 7, 5);
  };
  ASSERT_EQ(save(graphics.get(), file("a.png"), scene), S_OK);
  ASSERT_EQ(save(graphics.get(), file("b.png"), scene), S_OK);
  const Picture a = read_png(file("a.png"));
  // Guards the comparison below: two empty pictures, such as read_png returns on failure, would
  // also be equal.
  EXPECT_GT(a.covered(), 100u);
  EXPECT_EQ(a, read_png(file("b.png")));
}

// The size in device-independent pixels of a Bitmap made from a decoded frame.
ABI::Windows::Foundation::Size bitmap_size_of(__IGraphics2DPublicNonVirtuals* graphics,
                                              const std::filesystem::path& path) {
  // Any failure leaves the size at 0 x 0, which no caller expects, so it shows up in their checks
  // as well.
  const auto frame = first_frame(path);
  EXPECT_TRUE(frame);
  ComPtr<WinRT::__IBitmapPublicNonVirtuals> bitmap;
  ABI::Windows::Foundation::Size size{};
  if (frame && graphics->CreateBitmapFromWicBitmap(frame.get(), bitmap.put()) == S_OK) bitmap->GetSize(&size);
  return size;
}

// A 30 x 20 bottom-up 24-bit BMP declaring the resolution (pixels per metre, 0 for none).
std::vector<std::uint8_t> bmp_at(std::uint32_t pixels_per_metre) {
  // BMP rows are padded to a multiple of 4 bytes: 30 x 3 = 90 becomes 93 / 4 * 4 = 92. The pixels
  // start after the 14-byte file header and the 40-byte info header, at 54.
  constexpr std::uint32_t width = 30, height = 20, row = (width * 3 + 3) / 4 * 4, offset = 14 + 40;
  // The buffer starts filled with 0x40, headers included, so every header field has to be written
  // below, even those that are zero. The size is 54 + 92 x 20 = 1894 bytes.
  std::vector<std::uint8_t> file(offset + std::size_t{row} * height, 0x40);
  // Writes little-endian, lowest byte first: the file size 1894, 0x0766, becomes 66 07 00 00.
  auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + i] = std::uint8_t(value >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put(2, std::uint32_t(file.size()), 4);
  // Two reserved 16-bit fields cleared in one write.
  put(6, 0, 4);
  put(10, offset, 4);
  put(14, 40, 4);
  put(18, width, 4);
  // A positive height is what makes the rows bottom-up.
  put(22, height, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(30, 0, 4);
  put(34, row * height, 4);
  put(38, pixels_per_metre, 4);
  put(42, pixels_per_metre, 4);
  put(46, 0, 4);
  put(50, 0, 4);
  return file;
}

// A decoded image draws as large as it has pixels, at 96 DPI, whatever resolution its file declares.
TEST_F(OffscreenTest, ABitmapOfADecodedFileHasItsPixelSizeWhateverResolutionTheFileDeclares) {
  const auto graphics = make_graphics(8, 8);
  // The values are DPI / 0.0254: 72 gives about 2835 and 300 about 11811. If the declared
  // resolution counted, 30 pixels at 300 DPI would measure 30 x 96 / 300 = 9.6 and at 72 DPI 40,
  // not 30.
  const struct {
    const char* what;
    std::uint32_t pixels_per_metre;
  } cases[] = {{"72 DPI", 2835}, {"300 DPI", 11811}, {"no resolution", 0}};
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> bytes = bmp_at(c.pixels_per_metre);
    const std::filesystem::path path = file("declared.bmp");
    {
      // The mode "wb" empties the file left by the case before. It must be closed before decoding
      // so that buffered bytes reach the disk.
      std::FILE* out = std::fopen(path.c_str(), "wb");
      ASSERT_TRUE(out);
      std::fwrite(bytes.data(), 1, bytes.size(), out);
      std::fclose(out);
    }
    const auto size = bitmap_size_of(graphics.get(), path);
    EXPECT_EQ(size.Width, 30.0f) << c.what;
    EXPECT_EQ(size.Height, 20.0f) << c.what;
  }
  // What SaveAsPng wrote reads back at the size it was drawn.
  const auto saved = make_graphics(33, 21);
  // Nothing is drawn, so the size can come only from the target and not from what was painted.
  ASSERT_EQ(save(saved.get(), file("saved.png"), [] {}), S_OK);
  const auto size = bitmap_size_of(graphics.get(), file("saved.png"));
  EXPECT_EQ(size.Width, 33.0f);
  EXPECT_EQ(size.Height, 21.0f);
}

// Whatever an earlier pass left, each pass starts transparent: a new target's first pass,
// a new target saved without a pass, and a target's second pass alike.
TEST_F(OffscreenTest, EachPassStartsFromATransparentTarget) {
  const auto brush = make_brush(red);
  const struct {
    const char* name;
    // After a save, passes go on screen again, so save_between needs new_target_between as well,
    // or the second pass would miss the target that is saved at the end.
    bool save_between, new_target_between;
    float second_side;  // of the square the second pass fills; 0 for no second pass
    std::size_t covered;
  } cases[] = {
      {"a new target after a full one", false, true, 3, 9},
      {"a new target saved without a pass", false, true, 0, 0},
      {"a second pass on the same target", false, false, 5, 25},
      {"a new target after a saved one", true, true, 2, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto graphics = make_graphics(48, 40);
    // A failed ASSERT in here leaves the lambda, not the test.
    const auto fill = [&](float side) {
      ASSERT_EQ(graphics->BeginDraw(), S_OK);
      graphics->FillRectangle(brush.get(), 0, 0, side, side);
      ASSERT_EQ(graphics->EndDraw(), S_OK);
    };
    ASSERT_EQ(graphics->CreateOffscreenTarget(), S_OK);
    // A side of 48 covers the whole 48 x 40 target, so anything left over from this pass would
    // raise the final count, up to 1920.
    fill(48);
    if (c.save_between) {
      ASSERT_EQ(graphics->SaveAsPng(open(file("first.png"), TESSALIND_FILE_ACCESS_READ_WRITE).get()), S_OK);
    }
    if (c.new_target_between) {
      ASSERT_EQ(graphics->CreateOffscreenTarget(), S_OK);
    }
    // With 0 no second pass is begun, and the new target is saved as it was created.
    if (c.second_side > 0) fill(c.second_side);
    ASSERT_EQ(graphics->SaveAsPng(open(file("second.png"), TESSALIND_FILE_ACCESS_READ_WRITE).get()), S_OK);
    EXPECT_EQ(read_png(file("second.png")).covered(), c.covered);
  }
}

}  // namespace
}  // namespace tessalind::testing
