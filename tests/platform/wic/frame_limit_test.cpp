// The most pixels a frame may have: a file whose first frame is larger is refused as it is opened, from its
// header, with a message that names the limit and the setting that raises it.
#include <cstdlib>

#include "made_gif.h"
#include "tests/support/recorded_error.h"

namespace test {
namespace {

void put16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<BYTE>(value));
  out.push_back(static_cast<BYTE>(value >> 8));
}
void put32(Bytes& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// A run-length 8-bit BMP whose few bytes say the rest of the picture is index 0.
Bytes rle8_bmp(std::uint32_t width, std::uint32_t height) {
  Bytes out = {'B', 'M'};
  put32(out, 14 + 40 + 1024 + 2);
  put32(out, 0);
  put32(out, 14 + 40 + 1024);
  for (std::uint32_t value : {40u, width, height}) put32(out, value);
  put16(out, 1);
  put16(out, 8);
  for (std::uint32_t value : {1u, 2u, 0u, 0u, 0u, 0u}) put32(out, value);
  out.resize(out.size() + 1024, 0);
  out.insert(out.end(), {0, 1});  // end of bitmap
  return out;
}

// A grey TIFF of one strip whose header claims the size given and whose pixels are not there.
Bytes grey_tiff_header(std::uint32_t width, std::uint32_t height) {
  Bytes out = {'I', 'I', 42, 0};
  put32(out, 8);
  const std::uint32_t entries[][3] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},
                                      {259, 3, 1},     {262, 3, 1},      {273, 4, 0},
                                      {277, 3, 1},     {278, 4, height}, {279, 4, 0}};
  put16(out, std::size(entries));
  for (const auto& entry : entries) {
    put16(out, entry[0]);
    put16(out, entry[1]);
    put32(out, 1);
    put32(out, entry[2]);
  }
  put32(out, 0);
  return out;
}

std::uint64_t configured_limit() {
  const char* text = std::getenv("TESSALIND_MAX_FRAME_PIXELS");
  return text ? std::strtoull(text, nullptr, 10) : std::uint64_t{1} << 28;
}

TEST(FrameLimit, SmallFilesOfHugeFramesAreRefusedAtOpenWithTheLimitNamed) {
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"gif", gif_file({{40000, 40000, {}}})},
      {"bmp", rle8_bmp(30000, 30000)},
      {"tiff", grey_tiff_header(40000, 40000)},
  };
  for (const auto& c : cases) {
    tessalind::testing::take_recorded_error();
    ComPtr<IWICBitmapDecoder> decoder;
    EXPECT_EQ(decode(c.file, decoder), WINCODEC_ERR_IMAGESIZEOUTOFRANGE) << c.name;
    EXPECT_FALSE(decoder) << c.name;
    const auto recorded = tessalind::testing::take_recorded_error();
    EXPECT_EQ(recorded.error, WINCODEC_ERR_IMAGESIZEOUTOFRANGE) << c.name;
    EXPECT_NE(recorded.message.find(u"TESSALIND_MAX_FRAME_PIXELS"), std::u16string::npos) << c.name;
    EXPECT_NE(recorded.message.find(u"pixels a frame"), std::u16string::npos) << c.name;
  }
}

// The limit is the configured count exactly (2^28 unless the environment says otherwise; ctest runs this
// once more with a small setting).
TEST(FrameLimit, AFrameOfExactlyTheLimitOpensAndOneRowMoreDoesNot) {
  const std::uint64_t limit = configured_limit();
  const UINT width = limit >= 16384 ? 16384 : 1;
  const UINT height = static_cast<UINT>(limit / width);
  ComPtr<IWICBitmapDecoder> decoder;
  EXPECT_EQ(decode(gif_file({{width, height, {}}}), decoder), S_OK);
  decoder = nullptr;
  EXPECT_EQ(decode(gif_file({{width, height + 1, {}}}), decoder), WINCODEC_ERR_IMAGESIZEOUTOFRANGE);
}

}  // namespace
}  // namespace test
