// Files made by another program (ImageMagick, see fixtures/make_fixtures.sh) decode into the layouts the
// platform gives them, with the pixels that program was given.
#include <array>
#include <cstdlib>

#include "wic_client.h"

namespace test {
namespace {

using Rgba = std::array<int, 4>;

// The 4 x 3 picture every fixture was made from, and the alpha of its RGBA versions.
const Rgba colours[12] = {{255, 0, 0, 255},   {0, 255, 0, 255},     {0, 0, 255, 255},   {255, 255, 255, 255},
                          {0, 0, 0, 255},     {128, 128, 128, 255}, {255, 255, 0, 255}, {0, 255, 255, 255},
                          {255, 0, 255, 255}, {64, 32, 16, 255},    {16, 32, 64, 255},  {200, 100, 50, 255}};
// Alpha depends on the column alone: pixel i takes alphas[i % 4], so each of the three rows reads
// 255, 128, 0, 64.
const int alphas[4] = {255, 128, 0, 64};
// Same row-by-row order as colours. The bilevel fixture is compared with these values cut at 128,
// which makes the last row (136, 153, 255, 200) white and the two rows above it black.
const int greys[12] = {0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 255, 200};

// The format is held by reference, so an entry has to name a GUID that outlives the table, as the
// global format constants do.
struct Layout {
  const GUID& format;
  UINT bits_per_pixel;
};
const Layout layouts[] = {
    {GUID_WICPixelFormat1bppIndexed, 1}, {GUID_WICPixelFormat2bppIndexed, 2},
    {GUID_WICPixelFormat4bppIndexed, 4}, {GUID_WICPixelFormat8bppIndexed, 8},
    {GUID_WICPixelFormatBlackWhite, 1},  {GUID_WICPixelFormat8bppGray, 8},
    {GUID_WICPixelFormat16bppGray, 16},  {GUID_WICPixelFormat24bppBGR, 24},
    {GUID_WICPixelFormat24bppRGB, 24},   {GUID_WICPixelFormat32bppBGRA, 32},
    {GUID_WICPixelFormat32bppPBGRA, 32}, {GUID_WICPixelFormat32bppRGBA, 32},
    {GUID_WICPixelFormat32bppCMYK, 32},  {GUID_WICPixelFormat48bppRGB, 48},
    {GUID_WICPixelFormat64bppRGBA, 64},
};

// Gives pixel() its bit arithmetic and decode_frame() the depth to read with. A format that a
// fixture newly decodes to needs a row in layouts and, unless it is indexed, a branch in pixel().
UINT bits_of(const GUID& format) {
  for (const Layout& layout : layouts)
    if (layout.format == format) return layout.bits_per_pixel;
  // ADD_FAILURE records the failure without leaving the function, so a depth still has to be
  // returned and the callers' arithmetic goes on.
  ADD_FAILURE() << "a format the test does not read";
  return 32;
}

// Decodes one frame of a fixture and checks the number of frames on the way. The depth for
// read_frame comes from the frame's own format, so a caller need not know it beforehand. The
// checks are EXPECT because gtest's ASSERT macros return void and cannot stand in a function that
// returns a Picture; the null tests after them return an empty Picture instead of calling through
// a null pointer.
Picture decode_frame(const std::string& name, UINT index = 0, UINT expected_frames = 1) {
  ComPtr<IWICBitmapDecoder> decoder;
  EXPECT_EQ(decode(read_fixture(name), decoder), S_OK) << name;
  if (!decoder) return {};
  UINT count = 0;
  EXPECT_EQ(decoder->GetFrameCount(&count), S_OK);
  EXPECT_EQ(count, expected_frames) << name;
  ComPtr<IWICBitmapFrameDecode> frame;
  EXPECT_EQ(decoder->GetFrame(index, frame.put()), S_OK);
  if (!frame) return {};
  GUID format{};
  frame->GetPixelFormat(&format);
  return read_frame(frame.get(), bits_of(format));
}

// The picture's pixel x as 8-bit straight RGBA (CMYK as its four ink values).
Rgba pixel(const Picture& picture, UINT x, UINT y) {
  // Widening y first makes the row offset a size_t product instead of a 32-bit one.
  const BYTE* row = picture.pixels.data() + std::size_t{y} * picture.stride;
  const UINT bits = bits_of(picture.format);
  const GUID& f = picture.format;
  // Must come before the indexed branch: this format also has one bit per pixel but its bit is the
  // grey value itself, not a palette index. The leftmost pixel is the highest bit. Only the first
  // channel carries the value, so callers compare element 0.
  if (f == GUID_WICPixelFormatBlackWhite) return {(row[x / 8] >> (7 - x % 8) & 1) * 255, 0, 0, 255};
  if (bits <= 8 && !(f == GUID_WICPixelFormat8bppGray)) {
    // Packed pixels start at the high end of each byte. With 2 bits and x = 5 the pixel starts at
    // bit 10, which is byte 1, offset 2; the shift is 8 - 2 - 2 = 4 and the mask 3. With 8 bits
    // the shift is 0 and the whole byte is the index.
    const UINT index = row[x * bits / 8] >> (8 - bits - x * bits % 8) & ((1u << bits) - 1);
    // An index beyond the palette reads as 0, transparent black, so a bad file fails the
    // comparison with an opaque colour rather than reading out of bounds. Palette colours are laid
    // out as 0xAARRGGBB.
    const WICColor c = index < picture.palette.size() ? picture.palette[index] : 0;
    return {int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF), int(c >> 24)};
  }
  // The formats left here use whole bytes per pixel, so this division is exact.
  const BYTE* p = row + x * bits / 8;
  // Joins a little-endian 16-bit sample and keeps its upper 8 bits: bytes 0x34, 0x80 give 0x8034
  // and then 0x80. A 16-bit file is therefore checked only to 8-bit precision.
  auto wide = [&](int i) { return (p[i * 2] | p[i * 2 + 1] << 8) >> 8; };
  if (f == GUID_WICPixelFormat8bppGray) return {p[0], p[0], p[0], 255};
  if (f == GUID_WICPixelFormat16bppGray) return {wide(0), wide(0), wide(0), 255};
  if (f == GUID_WICPixelFormat24bppBGR) return {p[2], p[1], p[0], 255};
  if (f == GUID_WICPixelFormat24bppRGB) return {p[0], p[1], p[2], 255};
  if (f == GUID_WICPixelFormat32bppBGRA || f == GUID_WICPixelFormat32bppPBGRA)
    return {p[2], p[1], p[0], p[3]};
  if (f == GUID_WICPixelFormat32bppRGBA || f == GUID_WICPixelFormat32bppCMYK) return {p[0], p[1], p[2], p[3]};
  if (f == GUID_WICPixelFormat48bppRGB) return {wide(0), wide(1), wide(2), 255};
  // 64bppRGBA is the one entry of layouts not handled above. A format outside that table also ends
  // here, after bits_of has already failed the test.
  return {wide(0), wide(1), wide(2), wide(3)};
}

// Compares all four channels, so the files given to it must also come out opaque, within the
// tolerance. The size is asserted first because pixel() does no bounds check; a failed ASSERT
// leaves only this helper, and the calling test goes on.
void expect_colours(const Picture& picture, int tolerance, const char* name) {
  ASSERT_EQ(picture.width, 4u) << name;
  ASSERT_EQ(picture.height, 3u) << name;
  for (UINT i = 0; i < 12; ++i) {
    // Index i walks the picture row by row: i = 6 is x = 2, y = 1.
    const Rgba actual = pixel(picture, i % 4, i / 4);
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(actual[c], colours[i][c], tolerance) << name << " pixel " << i << " channel " << c;
  }
}

TEST(FixtureDecode, LosslessColourFilesGiveTheirPixels) {
  const struct {
    const char* name;
    const GUID& format;
  } cases[] = {
      {"rgb16.png", GUID_WICPixelFormat48bppRGB},    {"pages.tif", GUID_WICPixelFormat24bppRGB},
      {"rgb16.tif", GUID_WICPixelFormat48bppRGB},    {"tiled.tif", GUID_WICPixelFormat32bppBGRA},
      {"packbits.tif", GUID_WICPixelFormat24bppRGB}, {"interlaced.gif", GUID_WICPixelFormat8bppIndexed},
  };
  for (const auto& c : cases) {
    // pages.tif holds two pages and the other files one image. The std::string makes == compare
    // characters; on two const char pointers it would compare addresses.
    const Picture picture = decode_frame(c.name, 0, std::string(c.name) == "pages.tif" ? 2 : 1);
    EXPECT_EQ(picture.format, c.format) << c.name;
    expect_colours(picture, 0, c.name);
  }
  // A palette file is indexed with whatever depth its colours need.
  for (const char* name : {"palette_interlaced.png", "palette.tif"}) {
    // The format is left open here; a non-empty palette is what shows that the file stayed
    // indexed.
    const Picture picture = decode_frame(name);
    EXPECT_FALSE(picture.palette.empty()) << name;
    expect_colours(picture, 0, name);
  }
}

TEST(FixtureDecode, LossyColourFilesComeClose) {
  // Only the first file has its format pinned below; the TIFF may come out in whatever layout
  // pixel() can read.
  for (const char* name : {"progressive.jpg", "ycbcr_jpeg.tif"}) expect_colours(decode_frame(name), 40, name);
  EXPECT_EQ(decode_frame("progressive.jpg").format, GUID_WICPixelFormat24bppBGR);
}

TEST(FixtureDecode, GreyFilesStayGrey) {
  const struct {
    const char* name;
    const GUID& format;
    int tolerance;
  } cases[] = {{"grey16.png", GUID_WICPixelFormat16bppGray, 0},
               {"grey.tif", GUID_WICPixelFormat8bppGray, 0},
               {"grey.jpg", GUID_WICPixelFormat8bppGray, 12}};
  for (const auto& c : cases) {
    const Picture picture = decode_frame(c.name);
    EXPECT_EQ(picture.format, c.format) << c.name;
    for (UINT i = 0; i < 12; ++i)
      EXPECT_NEAR(pixel(picture, i % 4, i / 4)[0], greys[i], c.tolerance) << c.name << i;
  }
  // White-is-zero bilevel pages read as black 0, white 1.
  const Picture bilevel = decode_frame("bilevel.tif");
  EXPECT_EQ(bilevel.format, GUID_WICPixelFormatBlackWhite);
  // The cut falls between 119, which must read 0, and 136, which must read 255.
  for (UINT i = 0; i < 12; ++i) EXPECT_EQ(pixel(bilevel, i % 4, i / 4)[0], greys[i] >= 128 ? 255 : 0) << i;
}

TEST(FixtureDecode, AlphaFilesKeepTheirAlpha) {
  for (const char* name : {"rgba16.png", "rgba.tif"}) {
    const Picture picture = decode_frame(name);
    for (UINT i = 0; i < 12; ++i) {
      const Rgba actual = pixel(picture, i % 4, i / 4);
      EXPECT_EQ(actual[3], alphas[i % 4]) << name << " pixel " << i;
      // rgba.tif may decode to another layout, and then only its alpha is compared. rgba16.png is
      // pinned to 64bppRGBA below, so its colours are compared too, including those in the column
      // whose alpha is 0: the decoder may not clear them.
      if (picture.format == GUID_WICPixelFormat64bppRGBA || picture.format == GUID_WICPixelFormat32bppRGBA) {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(actual[c], colours[i][c]) << name << " pixel " << i;
      }
    }
  }
  EXPECT_EQ(decode_frame("rgba16.png").format, GUID_WICPixelFormat64bppRGBA);
  const Picture grey_alpha = decode_frame("grey_alpha.png");
  EXPECT_EQ(grey_alpha.format, GUID_WICPixelFormat32bppBGRA);
  for (UINT i = 0; i < 12; ++i) {
    const Rgba actual = pixel(grey_alpha, i % 4, i / 4);
    EXPECT_EQ(actual[3], alphas[i % 4]);
    // Equal channels show that the pixel is still grey; its level is not compared.
    EXPECT_EQ(actual[0], actual[1]);
    EXPECT_EQ(actual[1], actual[2]);
  }
  // A transparent colour chunk makes that colour transparent and the file BGRA.
  const Picture keyed = decode_frame("rgb_trns.png");
  EXPECT_EQ(keyed.format, GUID_WICPixelFormat32bppBGRA);
  // Pixel 1 is pure green, which no other pixel shares, so exactly one pixel turns transparent.
  for (UINT i = 0; i < 12; ++i) EXPECT_EQ(pixel(keyed, i % 4, i / 4)[3], i == 1 ? 0 : 255) << i;
}

TEST(FixtureDecode, CmykFilesCountInkUpwards) {
  // Red is no cyan, full magenta and yellow, no black; mid grey is black ink only.
  for (const char* name : {"cmyk.jpg", "cmyk.tif"}) {
    const Picture picture = decode_frame(name);
    EXPECT_EQ(picture.format, GUID_WICPixelFormat32bppCMYK) << name;
    const int tolerance = std::string(name) == "cmyk.tif" ? 1 : 16;
    const Rgba red = pixel(picture, 0, 0), grey = pixel(picture, 1, 1);
    // Pixel (1, 1) is entry 5 of colours, grey 128, and as black ink alone that is 255 - 128 =
    // 127. A decoder that handed out inverted values would give red as 255, 0, 0, 255 and fail by
    // far more than either tolerance.
    const Rgba expected_red = {0, 255, 255, 0}, expected_grey = {0, 0, 0, 127};
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(red[c], expected_red[c], tolerance) << name << " red ink " << c;
      EXPECT_NEAR(grey[c], expected_grey[c], tolerance) << name << " grey ink " << c;
    }
  }
}

TEST(FixtureDecode, EveryImageOfAnAnimationIsAFrame) {
  const Picture first = decode_frame("animation.gif", 0, 2);
  EXPECT_EQ(first.format, GUID_WICPixelFormat8bppIndexed);
  for (UINT i = 0; i < 12; ++i) {
    const Rgba actual = pixel(first, i % 4, i / 4);
    // Pixel 2 is the blue one. Its colour is not compared, only that it became fully transparent.
    if (i == 2) {
      EXPECT_EQ(actual[3], 0);  // the transparent colour
    } else {
      for (int c = 0; c < 4; ++c) EXPECT_EQ(actual[c], colours[i][c]) << i;
    }
  }
  const Picture second = decode_frame("animation.gif", 1, 2);
  // The first frame has magenta at this place, so returning frame 0 again would fail. The
  // parentheses around Rgba keep the preprocessor from splitting the braces at their commas.
  EXPECT_EQ(pixel(second, 0, 2), (Rgba{70, 80, 90, 255}));
}

TEST(FixtureDecode, PagesOfATiffAreFrames) {
  const Picture second = decode_frame("pages.tif", 1, 2);
  EXPECT_EQ(second.format, GUID_WICPixelFormat24bppRGB);
  // This is entry 7, cyan on the first page, so the value tells the two pages apart.
  EXPECT_EQ(pixel(second, 3, 1), (Rgba{40, 50, 60, 255}));
}

}  // namespace
}  // namespace test
