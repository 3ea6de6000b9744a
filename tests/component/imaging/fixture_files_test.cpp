// Image files a client has on disk, read through CreateRandomAccessStreamOnFile: frames
// walked, converted and locked; a cut-off file fails with an error, never with pixels.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/component/imaging/imaging_client.h"

namespace tessalind::testing {
namespace {

// TESSALIND_IMAGE_FIXTURES has to expand to a string naming a directory. Wrapping it in
// std::string first makes the + signs join strings rather than add to a pointer.
std::string fixture(const char* name) { return std::string(TESSALIND_IMAGE_FIXTURES) + "/" + name; }

// The path is widened one char at a time, which is right for ASCII; a UTF-8 sequence would be
// split into separate wrong code units. EXPECT is used because ASSERT macros need a function
// returning void, so a failed open is recorded and the stream is still returned.
ComPtr<IRandomAccessStream> file_stream(const std::string& path) {
  const std::u16string wide(path.begin(), path.end());
  ComPtr<IRandomAccessStream> stream;
  EXPECT_EQ(CreateRandomAccessStreamOnFile(wide.c_str(), TESSALIND_FILE_ACCESS_READ, IRandomAccessStream::iid,
                                           stream.put_void()),
            S_OK)
      << path;
  return stream;
}

class FixtureFiles : public ComponentTest {
 protected:
  // Members are destroyed after TearDown has returned, so without this reset the factory would
  // still be alive while the base class tears down.
  void TearDown() override {
    factory_.reset();
    ComponentTest::TearDown();
  }
  // Frame `index` of the file as 32bppBGRA pixels, after checking the frame count.
  Bytes frame_pixels(const std::string& path, std::uint32_t index, std::uint32_t frames,
                     std::uint32_t& width) {
    const auto stream = file_stream(path);
    ComPtr<__IBitmapDecoderPublicNonVirtuals> decoder;
    EXPECT_EQ(factory_->CreateDecoderFromStream(stream.get(), 0, decoder.put()), S_OK);
    // Going on would call through a null decoder. The empty result is what the callers'
    // ASSERT_FALSE on empty() stops at.
    if (!decoder) return {};
    std::uint32_t count = 0;
    EXPECT_EQ(decoder->GetFrameCount(&count), S_OK);
    EXPECT_EQ(count, frames);
    ComPtr<__IBitmapFrameDecodePublicNonVirtuals> frame;
    EXPECT_EQ(decoder->GetFrame(index, frame.put()), S_OK);
    const auto bitmap = converted(factory_.get(), frame.get(), format_bgra32);
    Size size{};
    EXPECT_EQ(bitmap->GetSize(&size), S_OK);
    // The width goes back to the caller because pixel_at needs it to find a row. BGRA takes 4
    // bytes a pixel, so a packed row is width * 4 bytes.
    width = static_cast<std::uint32_t>(size.Width);
    return read_pixels(bitmap.get(), width * 4);
  }
  ComPtr<__IImageFactoryPublicNonVirtuals> factory_ = image_factory();
};

Bytes pixel_at(const Bytes& pixels, std::uint32_t width, std::uint32_t x, std::uint32_t y) {
  // Rows are packed, so in an image 4 wide the pixel (3, 1) starts at (1 * 4 + 3) * 4 = 28.
  // Widening y first keeps the product from wrapping in 32 bits. x and y must lie inside the
  // image, since nothing here checks them.
  const std::size_t at = (std::size_t{y} * width + x) * 4;
  return Bytes(pixels.begin() + at, pixels.begin() + at + 4);
}

TEST_F(FixtureFiles, EveryImageOfAnAnimationIsAFrame) {
  std::uint32_t width = 0;
  const Bytes second = frame_pixels(fixture("animation.gif"), 1, 2, width);
  ASSERT_FALSE(second.empty());
  // Bytes are in B, G, R, A order: blue 90, green 80, red 70, opaque.
  EXPECT_EQ(pixel_at(second, width, 0, 2), (Bytes{90, 80, 70, 255}));
}

TEST_F(FixtureFiles, EveryPageOfATiffIsAFrame) {
  std::uint32_t width = 0;
  const Bytes second = frame_pixels(fixture("pages.tif"), 1, 2, width);
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(pixel_at(second, width, 3, 1), (Bytes{60, 50, 40, 255}));
}

TEST_F(FixtureFiles, ACutOffFileFailsWithAnError) {
  std::ifstream in(fixture("progressive.jpg"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A fixture that cannot be opened reads as an empty string. Half of that would fail to decode
  // too, and the test would pass without having tested a cut-off image.
  ASSERT_GT(bytes.size(), 64u);
  const std::string path = std::string(::testing::TempDir()) + "tessalind-cut-off.jpg";
  // The temporary ofstream is destroyed at the end of this statement, which flushes and closes the
  // file before file_stream opens it.
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size() / 2));
  const auto stream = file_stream(path);
  // Whichever call first needs the missing bytes fails; none hands out pixels.
  ComPtr<__IBitmapDecoderPublicNonVirtuals> decoder;
  // hr keeps the first failure: each later step runs only if the one before succeeded, so the
  // checks below see the code of the call that broke.
  HRESULT hr = factory_->CreateDecoderFromStream(stream.get(), 0, decoder.put());
  ComPtr<__IBitmapFrameDecodePublicNonVirtuals> frame;
  if (SUCCEEDED(hr)) hr = decoder->GetFrame(0, frame.put());
  ComPtr<__IWicBitmapPublicNonVirtuals> bitmap;
  if (SUCCEEDED(hr)) hr = factory_->CreateBitmapFromSource(frame.get(), cache_on_load, bitmap.put());
  EXPECT_TRUE(FAILED(hr));
  EXPECT_FALSE(bitmap);
  EXPECT_EQ(take_recorded_error().error, hr) << "the failure is recorded for the caller";
  std::remove(path.c_str());
}

}  // namespace
}  // namespace tessalind::testing
