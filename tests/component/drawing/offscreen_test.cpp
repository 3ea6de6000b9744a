// Off-screen passes saved with SaveAsPng into the caller's stream, decoded again through ImageFactory.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "drawing_client.h"

namespace tessalind::testing {
namespace {

using ABI::Windows::Storage::Streams::IRandomAccessStream;

// A folder of its own for each test, removed at the end.
class OffscreenTest : public ComponentTest {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("tessalind-offscreen-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    ComponentTest::TearDown();
  }

  std::filesystem::path file(const char* name) const { return folder_ / name; }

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
    EXPECT_EQ(graphics->CreateOffscreenTarget(), S_OK);
    EXPECT_EQ(graphics->BeginDraw(), S_OK);
    draw();
    EXPECT_EQ(graphics->EndDraw(), S_OK);
    return graphics->SaveAsPng(open(path, TESSALIND_FILE_ACCESS_READ_WRITE).get());
  }

 private:
  std::filesystem::path folder_;
};

// A PNG file decoded again through ImageFactory, as straight-alpha BGRA (what Picture
// reads), or an empty picture when any step fails.
Picture read_png(const std::filesystem::path& path) {
  const std::u16string name = path.u16string();
  ComPtr<IRandomAccessStream> stream;
  if (FAILED(CreateRandomAccessStreamOnFile(name.c_str(), TESSALIND_FILE_ACCESS_READ,
                                            IRandomAccessStream::iid, stream.put_void())))
    return Picture(0, 0, {});
  const auto images = activate<WinRT::__IImageFactoryPublicNonVirtuals>(WinRT::RuntimeClass_ImageFactory);
  ComPtr<WinRT::__IBitmapDecoderPublicNonVirtuals> decoder;
  ComPtr<WinRT::__IBitmapFrameDecodePublicNonVirtuals> frame;
  ComPtr<WinRT::__IFormatConverterPublicNonVirtuals> converter;
  ComPtr<WinRT::__IWicBitmapPublicNonVirtuals> bitmap;
  constexpr GUID bgra32 = guid_from_text("6FDDC324-4E03-4BFE-B185-3D77768DC90F");
  if (FAILED(images->CreateDecoderFromStream(stream.get(), 0, decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put())) || FAILED(images->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), bgra32, 0, nullptr, 0.0, 0)) ||
      FAILED(images->CreateBitmapFromSource(converter.get(), 2, bitmap.put())))
    return Picture(0, 0, {});
  ABI::Windows::Foundation::Size size{};
  bitmap->GetSize(&size);
  const auto width = static_cast<std::uint32_t>(size.Width), height = static_cast<std::uint32_t>(size.Height);
  ComPtr<WinRT::__IBitmapLockPublicNonVirtuals> lock;
  std::uint32_t stride = 0;
  std::int32_t bytes = 0;
  WinRT::PixelDataAddress address{};
  if (FAILED(bitmap->Lock(Rect{0, 0, size.Width, size.Height}, 1, lock.put())) ||
      FAILED(lock->GetStride(&stride)) || FAILED(lock->GetDataPointer(&bytes, &address)))
    return Picture(0, 0, {});
  std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
  const auto* rows = reinterpret_cast<const std::uint8_t*>(address.Address);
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
                   graphics->FillRectangle(half.get(), 20, 20, 10, 10);
                 }),
            S_OK);
  const Picture png = read_png(file("pass.png"));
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
  const Picture on_screen =
      draw_pass(graphics.get(), [&] { graphics->FillRectangle(brush.get(), 0, 0, 2, 2); });
  EXPECT_EQ(on_screen.covered(), 4u);
  EXPECT_EQ(read_png(file("first.png")).covered(), 16u);
}

TEST_F(OffscreenTest, EveryOffscreenPassDrawsIntoTheTarget) {
  const auto graphics = make_graphics(16, 16);
  const auto brush = make_brush(blue);
  ASSERT_EQ(graphics->CreateOffscreenTarget(), S_OK);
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
  ASSERT_EQ(graphics->CreateOffscreenTarget(), S_OK);
  ASSERT_EQ(graphics->BeginDraw(), S_OK);
  graphics->FillRectangle(brush.get(), 0, 0, 8, 8);
  ASSERT_EQ(graphics->EndDraw(), S_OK);
  const HRESULT refused = graphics->SaveAsPng(open(file("read-only.png"), TESSALIND_FILE_ACCESS_READ).get());
  EXPECT_TRUE(FAILED(refused)) << std::hex << refused;
  ASSERT_EQ(graphics->SaveAsPng(open(file("kept.png"), TESSALIND_FILE_ACCESS_READ_WRITE).get()), S_OK);
  EXPECT_EQ(read_png(file("kept.png")).covered(), 64u);
}

TEST_F(OffscreenTest, TheSameSceneSavedTwiceGivesTheSamePixels) {
  const auto graphics = make_graphics(32, 32);
  const auto brush = make_brush(Color{200, 10, 120, 240});
  const auto path = make_polygon(graphics.get(), {{2, 2}, {30, 8}, {12, 29}});
  const auto scene = [&] {
    graphics->DrawPathGeometryWithWidth(path.get(), brush.get(), 3.0f);
    graphics->FillEllipse(brush.get(), 16, 16, 7, 5);
  };
  ASSERT_EQ(save(graphics.get(), file("a.png"), scene), S_OK);
  ASSERT_EQ(save(graphics.get(), file("b.png"), scene), S_OK);
  const Picture a = read_png(file("a.png"));
  EXPECT_GT(a.covered(), 100u);
  EXPECT_EQ(a, read_png(file("b.png")));
}

// Whatever an earlier pass left, each pass starts transparent: a new target's first pass,
// a new target saved without a pass, and a target's second pass alike.
TEST_F(OffscreenTest, EachPassStartsFromATransparentTarget) {
  const auto brush = make_brush(red);
  const struct {
    const char* name;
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
    const auto fill = [&](float side) {
      ASSERT_EQ(graphics->BeginDraw(), S_OK);
      graphics->FillRectangle(brush.get(), 0, 0, side, side);
      ASSERT_EQ(graphics->EndDraw(), S_OK);
    };
    ASSERT_EQ(graphics->CreateOffscreenTarget(), S_OK);
    fill(48);
    if (c.save_between) {
      ASSERT_EQ(graphics->SaveAsPng(open(file("first.png"), TESSALIND_FILE_ACCESS_READ_WRITE).get()), S_OK);
    }
    if (c.new_target_between) {
      ASSERT_EQ(graphics->CreateOffscreenTarget(), S_OK);
    }
    if (c.second_side > 0) fill(c.second_side);
    ASSERT_EQ(graphics->SaveAsPng(open(file("second.png"), TESSALIND_FILE_ACCESS_READ_WRITE).get()), S_OK);
    EXPECT_EQ(read_png(file("second.png")).covered(), c.covered);
  }
}

}  // namespace
}  // namespace tessalind::testing
