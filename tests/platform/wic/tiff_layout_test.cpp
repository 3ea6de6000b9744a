// TIFF pages in every layout libtiff writes: the same picture comes out the same (rows in stored order, as
// the orientation tag is only metadata), every page of a long file is a frame, BigTIFF reads as TIFF does,
// and floating-point pages keep their own formats and bytes.
#include "made_tiff.h"

namespace test {
namespace {

// 48 x 32 pixels of smooth colour (so a JPEG keeps it closely), different in every corner.
TiffPicture colour_picture() {
  TiffPicture picture{48, 32, 3, 8, {}};
  // No channel wraps at this size: red ends at 47 * 5 = 235, green at 31 * 7 = 217, and blue falls
  // from 200 to 200 - 94 - 31 = 75. A picture wider than 52 pixels would wrap red and lose the
  // smoothness the JPEG case depends on.
  for (std::uint32_t y = 0; y < picture.height; ++y)
    for (std::uint32_t x = 0; x < picture.width; ++x)
      picture.pixels.insert(picture.pixels.end(), {BYTE(x * 5), BYTE(y * 7), BYTE(200 - x * 2 - y)});
  return picture;
}

// Reads the whole source as tightly packed BGRA rows through a new converter, so layouts with
// different native formats can be checked by one loop. Failures are recorded with EXPECT, since
// gtest's ASSERT macros cannot be used in a function that returns a value.
Bytes as_bgra(IWICBitmapSource* source) {
  ComPtr<IWICFormatConverter> converter;
  EXPECT_EQ(imaging_factory()->CreateFormatConverter(converter.put()), S_OK);
  EXPECT_EQ(converter->Initialize(source, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                  WICBitmapPaletteTypeCustom),
            S_OK);
  UINT width = 0, height = 0;
  EXPECT_EQ(converter->GetSize(&width, &height), S_OK);
  Bytes pixels(std::size_t{width} * height * 4);
  EXPECT_EQ(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size()), pixels.data()), S_OK);
  return pixels;
}

TEST(TiffLayout, EveryLayoutGivesTheStoredRowsWhateverTheOrientation) {
  const TiffPicture colours = colour_picture();
  TiffPicture grey_alpha{colours.width, colours.height, 2, 8, {}, PHOTOMETRIC_MINISBLACK};
  grey_alpha.extra_sample = EXTRASAMPLE_UNASSALPHA;
  // The grey page takes the red byte of each colour pixel as its grey and gives it full alpha, so
  // the BGRA result should show the grey unchanged.
  for (std::size_t i = 0; i < colours.pixels.size(); i += 3)
    grey_alpha.pixels.insert(grey_alpha.pixels.end(), {colours.pixels[i], 255});
  auto with = [](TiffPicture picture, auto change) {
    change(picture);
    return picture;
  };
  const struct {
    const char* name;
    TiffPicture picture;
    // Largest difference allowed in a colour channel: the lossless layouts must match exactly,
    // while JPEG may be off by up to 8.
    int tolerance;
  } cases[] = {
      {"strips", colours, 0},
      {"tiles", with(colours, [](TiffPicture& p) { p.tile_size = 16; }), 0},
      {"planes", with(colours, [](TiffPicture& p) { p.separate_planes = true; }), 0},
      {"tiled planes", with(colours, [](TiffPicture& p) { p.separate_planes = true, p.tile_size = 16; }), 0},
      {"jpeg ycbcr", with(colours, [](TiffPicture& p) { p.compression = COMPRESSION_JPEG; }), 8},
      {"grey and alpha", grey_alpha, 0},
  };
  for (std::uint16_t orientation : {ORIENTATION_TOPLEFT, ORIENTATION_BOTRIGHT, ORIENTATION_LEFTBOT}) {
    for (const auto& c : cases) {
      TiffPicture picture = c.picture;
      picture.orientation = orientation;
      const auto frame = first_frame(tiff_file({picture}));
      ASSERT_TRUE(frame) << c.name;
      const Bytes decoded = as_bgra(frame.get());
      ASSERT_EQ(decoded.size(), std::size_t{picture.width} * picture.height * 4) << c.name;
      int worst = 0;
      for (std::size_t i = 0; i < std::size_t{picture.width} * picture.height; ++i) {
        const bool grey = picture.samples == 2;
        for (int channel = 0; channel < 3; ++channel) {
          // BGRA runs opposite to the stored RGB: channel 0 reads stored offset 2 (blue) and
          // channel 2 reads offset 0 (red). A grey page must show its one value in the three
          // channels.
          const int expected = grey ? picture.pixels[i * 2] : picture.pixels[i * 3 + 2 - channel];
          worst = std::max(worst, std::abs(decoded[i * 4 + channel] - expected));
        }
        EXPECT_EQ(decoded[i * 4 + 3], 255) << c.name;
      }
      EXPECT_LE(worst, c.tolerance) << c.name << ", orientation " << orientation;
    }
  }
}

TEST(TiffLayout, EveryPageOfALongFileIsAFrame) {
  constexpr std::uint32_t pages = 1500;
  std::vector<TiffPicture> pictures;
  // Values repeat only after 251 pages, so pages 256 or 1024 apart still differ: page 1024 holds
  // 1024 - 4 * 251 = 20, while page 0 holds 0. A page number cut to fewer bits would show up as a
  // wrong pixel.
  for (std::uint32_t i = 0; i < pages; ++i)
    pictures.push_back({1, 1, 1, 8, {BYTE(i % 251)}, PHOTOMETRIC_MINISBLACK});
  const Bytes file = tiff_file(pictures);
  ComPtr<IWICBitmapDecoder> decoder;
  ASSERT_EQ(decode(file, decoder), S_OK);
  UINT count = 0;
  ASSERT_EQ(decoder->GetFrameCount(&count), S_OK);
  EXPECT_EQ(count, pages);
  // The last page is asked for first and the others out of order, so finding a page cannot depend
  // on having read the ones before it.
  for (UINT index : {pages - 1, 0u, 1024u, 777u}) {
    ComPtr<IWICBitmapFrameDecode> frame;
    ASSERT_EQ(decoder->GetFrame(index, frame.put()), S_OK);
    EXPECT_EQ(read_frame(frame.get(), 8).pixels, Bytes{BYTE(index % 251)}) << "page " << index;
  }
}

TEST(TiffLayout, BigTiffReadsAsClassicTiffDoes) {
  const TiffPicture picture = colour_picture();
  const Bytes classic = tiff_file({picture}), big = tiff_file({picture}, true);
  // Checked first so that the comparison below is not between two classic files, whose version is
  // 42.
  ASSERT_EQ(big[2], 43);  // the BigTIFF version
  const Picture from_classic = read_frame(first_frame(classic).get(), 24);
  const Picture from_big = read_frame(first_frame(big).get(), 24);
  EXPECT_EQ(from_big.format, GUID_WICPixelFormat24bppRGB);
  EXPECT_EQ(from_big.pixels, picture.pixels);
  EXPECT_EQ(from_big.pixels, from_classic.pixels);
}

// Returns the list of values, repeated, as bytes in the machine's own order. Repeating four values
// once per pixel gives enough for four samples a pixel, the widest page below.
template <typename Sample>
Bytes samples_of(std::initializer_list<Sample> values, std::size_t repeat) {
  Bytes out;
  for (std::size_t i = 0; i < repeat; ++i)
    for (Sample value : values) {
      const auto* bytes = reinterpret_cast<const BYTE*>(&value);
      out.insert(out.end(), bytes, bytes + sizeof value);
    }
  return out;
}

TEST(TiffLayout, FloatingPointPagesKeepTheirFormatAndBytes) {
  constexpr std::uint32_t width = 20, height = 18, count = width * height;
  // Halves: 0.5, 1.0, 0.25, 2.0.
  const Bytes halves = samples_of<std::uint16_t>({0x3800, 0x3C00, 0x3400, 0x4000}, count);
  const Bytes floats = samples_of<float>({0.5f, 1.0f, 0.25f, 0.75f}, count);
  auto page = [&](std::uint16_t samples, std::uint16_t bits, const Bytes& source) {
    TiffPicture picture{width,   height,
                        samples, bits,
                        {},      std::uint16_t(samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK)};
    picture.sample_format = SAMPLEFORMAT_IEEEFP;
    // Takes just the bytes this page needs: 360 pixels of one 32-bit sample use 1440 bytes, and
    // four 16-bit samples use 2880, which is the whole of halves.
    picture.pixels.assign(source.begin(), source.begin() + std::size_t{count} * samples * bits / 8);
    picture.orientation = ORIENTATION_BOTLEFT;
    return picture;
  };
  // The comma sets the field on the copy and then returns that copy, so these wrappers can be
  // nested. Tiles of 16 do not divide 20 x 18, so the right and bottom tiles are only partly
  // filled.
  auto tiled = [](TiffPicture p) { return p.tile_size = 16, p; };
  auto planes = [](TiffPicture p) { return p.separate_planes = true, p; };
  auto premultiplied = [](TiffPicture p) { return p.extra_sample = EXTRASAMPLE_ASSOCALPHA, p; };
  const struct {
    TiffPicture picture;
    const GUID& format;
  } cases[] = {
      {page(1, 32, floats), GUID_WICPixelFormat32bppGrayFloat},
      {tiled(page(1, 16, halves)), GUID_WICPixelFormat16bppGrayHalf},
      {tiled(page(3, 32, floats)), GUID_WICPixelFormat96bppRGBFloat},
      {planes(page(3, 16, halves)), GUID_WICPixelFormat48bppRGBHalf},
      {planes(tiled(page(4, 32, floats))), GUID_WICPixelFormat128bppRGBAFloat},
      {premultiplied(page(4, 32, floats)), GUID_WICPixelFormat128bppPRGBAFloat},
      {page(4, 16, halves), GUID_WICPixelFormat64bppRGBAHalf},
      {premultiplied(tiled(page(4, 16, halves))), GUID_WICPixelFormat64bppPRGBAHalf},
  };
  for (const auto& c : cases) {
    const auto frame = first_frame(tiff_file({c.picture}));
    ASSERT_TRUE(frame);
    const Picture decoded = read_frame(frame.get(), c.picture.samples * c.picture.bits);
    EXPECT_EQ(decoded.format, c.format) << c.picture.samples << " x " << c.picture.bits;
    // The samples are compared as stored, so in the premultiplied float page green 1.0 must
    // survive above alpha 0.75 without being clamped.
    EXPECT_EQ(decoded.pixels, c.picture.pixels) << c.picture.samples << " x " << c.picture.bits;
    // The converter takes them on as the pixel formats' table allows.
    ComPtr<IWICFormatConverter> converter;
    ASSERT_EQ(imaging_factory()->CreateFormatConverter(converter.put()), S_OK);
    EXPECT_EQ(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                    nullptr, 0, WICBitmapPaletteTypeCustom),
              S_OK);
    BYTE pixel[4] = {};
    const WICRect one{0, 0, 1, 1};
    EXPECT_EQ(converter->CopyPixels(&one, 4, 4, pixel), S_OK);
  }
}

}  // namespace
}  // namespace test
