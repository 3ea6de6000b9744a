// PNG: every format the container stores survives a round trip bit for bit, and the neighbouring formats a
// caller may ask for are stored as the nearest one.
#include <png.h>

#include <cstring>

#include "wic_client.h"

namespace test {
namespace {

// One row of the table below. The name becomes part of the generated test names, and indexed says
// that the picture needs a palette before it can be written.
struct StoredFormat {
  const char* name;
  const GUID& format;
  UINT bits_per_pixel;
  bool indexed;
};

// Both the round trip and the filter test run over this table, so a new row extends both. The name
// and the indexed flag tell apart formats of equal depth, such as 1bppIndexed and BlackWhite.
const StoredFormat stored_formats[] = {
    {"1bppIndexed", GUID_WICPixelFormat1bppIndexed, 1, true},
    {"2bppIndexed", GUID_WICPixelFormat2bppIndexed, 2, true},
    {"4bppIndexed", GUID_WICPixelFormat4bppIndexed, 4, true},
    {"8bppIndexed", GUID_WICPixelFormat8bppIndexed, 8, true},
    {"BlackWhite", GUID_WICPixelFormatBlackWhite, 1, false},
    {"2bppGray", GUID_WICPixelFormat2bppGray, 2, false},
    {"4bppGray", GUID_WICPixelFormat4bppGray, 4, false},
    {"8bppGray", GUID_WICPixelFormat8bppGray, 8, false},
    {"16bppGray", GUID_WICPixelFormat16bppGray, 16, false},
    {"24bppBGR", GUID_WICPixelFormat24bppBGR, 24, false},
    {"32bppBGRA", GUID_WICPixelFormat32bppBGRA, 32, false},
    {"48bppRGB", GUID_WICPixelFormat48bppRGB, 48, false},
    {"64bppRGBA", GUID_WICPixelFormat64bppRGBA, 64, false},
};

// Sub-byte rows end in padding bits that carry nothing; compare only the pixels' bits.
void expect_same_pixels(const Picture& expected, const Picture& actual, UINT bits_per_pixel) {
  // Equal sizes are required first, since both buffers are then indexed with the expected
  // picture's stride.
  ASSERT_EQ(actual.pixels.size(), expected.pixels.size());
  // At 13 pixels of 1 bit, 13 bits count and the last 3 of the second byte are skipped.
  const UINT used_bits = expected.width * bits_per_pixel;
  for (UINT y = 0; y < expected.height; ++y) {
    for (UINT bit = 0; bit < used_bits; ++bit) {
      const std::size_t at = std::size_t{y} * expected.stride + bit / 8;
      // The leftmost pixel lies in the highest bits, so bit 0 is shifted by 7, and bit 12 is found
      // in byte 1 with a shift of 3.
      const int shift = 7 - static_cast<int>(bit % 8);
      ASSERT_EQ(expected.pixels[at] >> shift & 1, actual.pixels[at] >> shift & 1)
          << "row " << y << " bit " << bit;
    }
  }
}

// The parameter pairs a format with whether the file is interlaced.
class PngRoundTrip : public ::testing::TestWithParam<std::tuple<StoredFormat, bool>> {};

TEST_P(PngRoundTrip, DecodesToTheSameFormatAndBits) {
  const auto& [stored, interlace] = GetParam();
  // Odd sizes on purpose useful for packing: 13 pixels take 13, 26 or 52 bits at depths 1, 2 and
  // 4, none of them a whole number of bytes.
  Picture picture = pattern(13, 7, stored.format, stored.bits_per_pixel);
  if (stored.indexed) {
    // Fills all the entries the depth can address. Every third colour, from entry 0, is half
    // transparent and the others opaque, so the palette's alpha has to survive too: entry 0 is
    // 0x80000000 and entry 1 is 0xFF010305.
    for (UINT i = 0; i < (1u << stored.bits_per_pixel); ++i)
      picture.palette.push_back((i % 3 ? 0xFF000000 : 0x80000000) | (i * 0x010305));
  }
  GUID answered{};
  const Bytes file = encode({&GUID_ContainerFormatPng, &picture, interlace}, &answered);
  EXPECT_EQ(answered, stored.format);
  auto frame = first_frame(file);
  ASSERT_TRUE(frame);
  const Picture decoded = read_frame(frame.get(), stored.bits_per_pixel);
  EXPECT_EQ(decoded.format, stored.format);
  EXPECT_EQ(decoded.width, 13u);
  EXPECT_EQ(decoded.height, 7u);
  expect_same_pixels(picture, decoded, stored.bits_per_pixel);
  // Formats without an index leave the picture's palette empty, so this also fails if the decoder
  // reports colours for them.
  EXPECT_EQ(decoded.palette, picture.palette);
}

// Combines each of the 13 formats with both interlace settings, giving 26 tests.
INSTANTIATE_TEST_SUITE_P(EveryStoredFormat, PngRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(stored_formats), ::testing::Bool()),
                         [](const auto& info) {
                           // Test names must be unique, so the interlaced half gets a suffix, as
                           // in 24bppBGRInterlaced.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "Interlaced" : "");
                         });

// A reading position in a file held elsewhere; the bytes must outlive the libpng reader that uses
// it.
struct LibpngInput {
  const Bytes* file;
  std::size_t offset;
};

// libpng calls this for each piece of input it wants and expects exactly count bytes, so offset
// moves on by that much.
void read_input(png_structp png, png_bytep out, std::size_t count) {
  auto* input = static_cast<LibpngInput*>(png_get_io_ptr(png));
  // Subtracting from the size avoids the overflow that offset + count could have. png_error does
  // not return: it jumps to the setjmp point in read_with_libpng.
  if (count > input->file->size() - input->offset) png_error(png, "truncated");
  std::memcpy(out, input->file->data() + input->offset, count);
  input->offset += count;
}

// The file's rows as libpng reads them, in the byte order of the stored pixel formats; empty when libpng
// refuses the file.
Bytes read_with_libpng(const Bytes& file) {
  LibpngInput input{&file, 0};
  // With no error handlers given, libpng's own are used, and these end in a jump to the point set
  // below.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Bytes pixels;
  // The first pass gets 0 and goes on. A libpng error, including one raised by read_input, comes
  // back here with a nonzero value, and the reader is freed before the empty result is returned.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }
  png_set_read_fn(png, &input, read_input);
  png_read_info(png, info);
  // 8-bit colour is stored BGR(A), 16-bit RGB(A) little-endian.
  if (png_get_bit_depth(png, info) == 16)
    png_set_swap(png);
  else if (png_get_color_type(png, info) & PNG_COLOR_MASK_COLOR)
    png_set_bgr(png);
  // Brings the info up to date with the byte-order changes requested above; the row size is read
  // after it.
  png_read_update_info(png, info);
  const std::size_t row_bytes = png_get_rowbytes(png, info);
  pixels.resize(row_bytes * png_get_image_height(png, info));
  // png_read_image wants a pointer to each row, and these all point into the one packed buffer. It
  // also puts the passes of an interlaced file together.
  std::vector<png_bytep> rows;
  for (std::size_t y = 0; y < png_get_image_height(png, info); ++y)
    rows.push_back(pixels.data() + y * row_bytes);
  png_read_image(png, rows.data());
  // Reads on to the end of the file, so damage after the pixel data is refused as well.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return pixels;
}

TEST(PngEncoder, EveryFilterOptionWritesAFileLibpngReadsBack) {
  // Seven options over 13 formats make 91 files. They are read with libpng instead of the
  // project's decoder, so an error shared by encoder and decoder cannot hide.
  const WICPngFilterOption options[] = {WICPngFilterUnspecified, WICPngFilterNone,    WICPngFilterSub,
                                        WICPngFilterUp,          WICPngFilterAverage, WICPngFilterPaeth,
                                        WICPngFilterAdaptive};
  for (const StoredFormat& stored : stored_formats)
    for (const WICPngFilterOption option : options) {
      // Rows long enough for every width of the filters' loops, and smooth enough that each filter wins
      // somewhere.
      Picture picture = pattern(53, 9, stored.format, stored.bits_per_pixel);
      // The first half of the bytes becomes runs of five equal values that rise by one, and the
      // second half keeps the pattern, giving the filters two kinds of data.
      for (std::size_t i = 0; i < picture.pixels.size() / 2; ++i)
        picture.pixels[i] = static_cast<BYTE>(i / 5);
      if (stored.indexed)
        for (UINT i = 0; i < (1u << stored.bits_per_pixel); ++i)
          picture.palette.push_back(0xFF000000 | i * 0x030201);
      auto factory = imaging_factory();
      ComPtr<IWICBitmapEncoder> encoder;
      ASSERT_EQ(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put()), S_OK);
      auto stream = new_memory_stream();
      ASSERT_EQ(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), S_OK);
      ComPtr<IWICBitmapFrameEncode> frame;
      ComPtr<IPropertyBag2> bag;
      ASSERT_EQ(encoder->CreateNewFrame(frame.put(), bag.put()), S_OK);
      PROPBAG2 property{};
      property.pstrName = const_cast<char16_t*>(u"FilterOption");
      VARIANT value{};
      value.vt = VT_UI1;
      value.bVal = option;
      // The option is written before the bag goes to frame->Initialize, which is where the frame
      // receives it.
      ASSERT_EQ(bag->Write(1, &property, &value), S_OK);
      ASSERT_EQ(frame->Initialize(bag.get()), S_OK);
      ASSERT_EQ(frame->SetSize(picture.width, picture.height), S_OK);
      GUID format = picture.format;
      ASSERT_EQ(frame->SetPixelFormat(&format), S_OK);
      if (stored.indexed) {
        // The colours are set before the first rows are written, as an indexed PNG stores its
        // palette ahead of its pixel data.
        ASSERT_EQ(frame->SetPalette(palette_of(picture.palette).get()), S_OK);
      }
      ASSERT_EQ(frame->WritePixels(picture.height, picture.stride, static_cast<UINT>(picture.pixels.size()),
                                   picture.pixels.data()),
                S_OK);
      ASSERT_EQ(frame->Commit(), S_OK);
      ASSERT_EQ(encoder->Commit(), S_OK);
      // The copy supplies size and stride, and libpng the pixels. When libpng refuses the file the
      // pixels are empty, and the size check in expect_same_pixels fails.
      Picture read = picture;
      read.pixels = read_with_libpng(contents_of(stream.get()));
      // The helper's own message gives just a row and a bit, so the trace adds which format and
      // filter were in use.
      SCOPED_TRACE(std::string(stored.name) + " with filter option " + std::to_string(option));
      expect_same_pixels(picture, read, stored.bits_per_pixel);
    }
}

TEST(PngEncoder, AnswersTheNearestStoredFormat) {
  const struct {
    const GUID& requested;
    const GUID& stored;
  } cases[] = {
      {GUID_WICPixelFormat32bppPBGRA, GUID_WICPixelFormat32bppBGRA},
      {GUID_WICPixelFormat32bppRGBA, GUID_WICPixelFormat32bppBGRA},
      {GUID_WICPixelFormat24bppRGB, GUID_WICPixelFormat24bppBGR},
      {GUID_WICPixelFormat32bppBGR, GUID_WICPixelFormat24bppBGR},
      {GUID_WICPixelFormat64bppPRGBA, GUID_WICPixelFormat64bppRGBA},
      {GUID_WICPixelFormat48bppBGR, GUID_WICPixelFormat48bppRGB},
      {GUID_WICPixelFormat128bppRGBAFloat, GUID_WICPixelFormat64bppRGBA},
      {GUID_WICPixelFormat32bppGrayFloat, GUID_WICPixelFormat16bppGray},
      {GUID_WICPixelFormatDontCare, GUID_WICPixelFormat32bppBGRA},
  };
  // Format negotiation alone is tested, so no size is set and nothing is written or committed.
  for (const auto& c : cases) {
    ComPtr<IWICBitmapEncoder> encoder;
    ASSERT_EQ(imaging_factory()->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put()), S_OK);
    ASSERT_EQ(encoder->Initialize(new_memory_stream().get(), WICBitmapEncoderNoCache), S_OK);
    ComPtr<IWICBitmapFrameEncode> frame;
    ASSERT_EQ(encoder->CreateNewFrame(frame.put(), nullptr), S_OK);
    ASSERT_EQ(frame->Initialize(nullptr), S_OK);
    // SetPixelFormat overwrites its argument with the format it will store, so it gets a local
    // copy. A substitution still returns S_OK, and the caller has to compare the format to notice
    // it.
    GUID format = c.requested;
    EXPECT_EQ(frame->SetPixelFormat(&format), S_OK);
    EXPECT_EQ(format, c.stored);
  }
}

TEST(PngEncoder, StoresPremultipliedRowsUnpremultiplied) {
  // Premultiplied (B, G, R, A) pixels and the straight colours they stand for.
  Picture picture{
      3, 1, GUID_WICPixelFormat32bppPBGRA, 12, {0x40, 0x20, 0x10, 0x80, 0, 0, 0, 0, 10, 20, 30, 0xFF}, {}};
  // The encoder divides colour by alpha: 0x40 at alpha 0x80 is 64 * 255 / 128 = 127.5, which may
  // round either way, hence the tolerance of 1 around 0x80.
  const Bytes file = encode({&GUID_ContainerFormatPng, &picture});
  const Picture decoded = read_frame(first_frame(file).get(), 32);
  EXPECT_EQ(decoded.format, GUID_WICPixelFormat32bppBGRA);
  ASSERT_EQ(decoded.pixels.size(), 12u);
  EXPECT_NEAR(decoded.pixels[0], 0x80, 1);
  EXPECT_NEAR(decoded.pixels[1], 0x40, 1);
  EXPECT_NEAR(decoded.pixels[2], 0x20, 1);
  EXPECT_EQ(decoded.pixels[3], 0x80);
  // With alpha 0 the original colour cannot be recovered, so the alpha alone is checked.
  EXPECT_EQ(decoded.pixels[7], 0);  // fully transparent
  // At full alpha the division changes nothing, so the opaque pixel has to match exactly.
  EXPECT_EQ((Bytes(decoded.pixels.begin() + 8, decoded.pixels.end())), (Bytes{10, 20, 30, 0xFF}));
}

TEST(PngEncoder, StoresRgbRowsAsBgr) {
  Picture picture{2, 1, GUID_WICPixelFormat24bppRGB, 6, {1, 2, 3, 4, 5, 6}, {}};
  const Picture decoded = read_frame(first_frame(encode({&GUID_ContainerFormatPng, &picture})).get(), 24);
  EXPECT_EQ(decoded.format, GUID_WICPixelFormat24bppBGR);
  EXPECT_EQ(decoded.pixels, (Bytes{3, 2, 1, 6, 5, 4}));
}

TEST(PngEncoder, WritesTheResolutionItIsGiven) {
  Picture picture = pattern(2, 2, GUID_WICPixelFormat24bppBGR, 24);
  auto factory = imaging_factory();
  ComPtr<IWICBitmapEncoder> encoder;
  ASSERT_EQ(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put()), S_OK);
  auto stream = new_memory_stream();
  ASSERT_EQ(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), S_OK);
  ComPtr<IWICBitmapFrameEncode> frame;
  ASSERT_EQ(encoder->CreateNewFrame(frame.put(), nullptr), S_OK);
  ASSERT_EQ(frame->Initialize(nullptr), S_OK);
  ASSERT_EQ(frame->SetSize(2, 2), S_OK);
  // Unequal values reveal swapped axes. 300 dpi is 11811.02 pixels per metre, stored as 11811 and
  // read back as about 299.999; 150 dpi is 5905.5, and rounding it either way stays within about
  // 0.013.
  ASSERT_EQ(frame->SetResolution(300, 150), S_OK);
  GUID format = picture.format;
  ASSERT_EQ(frame->SetPixelFormat(&format), S_OK);
  ASSERT_EQ(
      frame->WritePixels(2, picture.stride, static_cast<UINT>(picture.pixels.size()), picture.pixels.data()),
      S_OK);
  ASSERT_EQ(frame->Commit(), S_OK);
  ASSERT_EQ(encoder->Commit(), S_OK);
  double dpi_x = 0, dpi_y = 0;
  ASSERT_EQ(first_frame(contents_of(stream.get()))->GetResolution(&dpi_x, &dpi_y), S_OK);
  EXPECT_NEAR(dpi_x, 300, 0.05);  // stored in whole pixels per metre
  EXPECT_NEAR(dpi_y, 150, 0.05);
}

TEST(PngEncoder, FrameWithoutResolutionDecodesAt96Dpi) {
  Picture picture = pattern(2, 2, GUID_WICPixelFormat8bppGray, 8);
  double dpi_x = 0, dpi_y = 0;
  ASSERT_EQ(first_frame(encode({&GUID_ContainerFormatPng, &picture}))->GetResolution(&dpi_x, &dpi_y), S_OK);
  EXPECT_EQ(dpi_x, 96.0);
  EXPECT_EQ(dpi_y, 96.0);
}

}  // namespace
}  // namespace test

namespace test {
namespace {

// A decoded frame written with WriteSource: the frame takes the source's size, format and colours.
Bytes transcode(IWICBitmapSource* source, const GUID& container) {
  // Failures here are recorded without stopping, because a function that returns a value cannot
  // use the fatal assertions.
  ComPtr<IWICBitmapEncoder> encoder;
  EXPECT_EQ(imaging_factory()->CreateEncoder(container, nullptr, encoder.put()), S_OK);
  auto stream = new_memory_stream();
  EXPECT_EQ(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), S_OK);
  ComPtr<IWICBitmapFrameEncode> frame;
  EXPECT_EQ(encoder->CreateNewFrame(frame.put(), nullptr), S_OK);
  EXPECT_EQ(frame->Initialize(nullptr), S_OK);
  // This one call stands in for SetSize, SetPixelFormat, SetPalette and WritePixels; the null
  // rectangle means the whole source.
  EXPECT_EQ(frame->WriteSource(source, nullptr), S_OK);
  EXPECT_EQ(frame->Commit(), S_OK);
  EXPECT_EQ(encoder->Commit(), S_OK);
  return contents_of(stream.get());
}

TEST(WriteSource, AnIndexedFrameKeepsItsIndicesAndColours) {
  auto gif_frame = first_frame(read_fixture("animation.gif"));
  ASSERT_TRUE(gif_frame);
  const Picture original = read_frame(gif_frame.get(), 8);
  // The GIF frame goes straight to the PNG encoder. PNG is lossless and stores 8-bit indices, so
  // both indices and colours can be compared exactly.
  const Picture copy = read_frame(first_frame(transcode(gif_frame.get(), GUID_ContainerFormatPng)).get(), 8);
  EXPECT_EQ(copy.format, GUID_WICPixelFormat8bppIndexed);
  EXPECT_EQ(copy.pixels, original.pixels);
  EXPECT_EQ(copy.palette, original.palette);
}

TEST(WriteSource, RowsComeInBandsAndAsARectangle) {
  // Tall enough that the source is read in several bands.
  const Picture tall = pattern(700, 2000, GUID_WICPixelFormat32bppBGRA, 32);
  auto frame = first_frame(encode({&GUID_ContainerFormatPng, &tall}));
  ASSERT_TRUE(frame);
  EXPECT_EQ(read_frame(first_frame(transcode(frame.get(), GUID_ContainerFormatPng)).get(), 32).pixels,
            tall.pixels);

  ComPtr<IWICBitmapEncoder> encoder;
  ASSERT_EQ(imaging_factory()->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put()), S_OK);
  auto stream = new_memory_stream();
  ASSERT_EQ(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), S_OK);
  ComPtr<IWICBitmapFrameEncode> part;
  ASSERT_EQ(encoder->CreateNewFrame(part.put(), nullptr), S_OK);
  ASSERT_EQ(part->Initialize(nullptr), S_OK);
  // Columns 10 to 14 and rows 1990 to 1999, so the rectangle ends exactly on the last of the 2000
  // rows. With no SetSize call, the frame takes its 5 by 10 size from it.
  WICRect rect{10, 1990, 5, 10};
  ASSERT_EQ(part->WriteSource(frame.get(), &rect), S_OK);
  // Rows 1995 to 2004 run past the bottom. The refusal must leave the ten rows already written
  // intact, since the frame is committed and read back next.
  WICRect outside{10, 1995, 5, 10};
  EXPECT_EQ(part->WriteSource(frame.get(), &outside), E_INVALIDARG);
  ASSERT_EQ(part->Commit(), S_OK);
  ASSERT_EQ(encoder->Commit(), S_OK);
  const Picture copy = read_frame(first_frame(contents_of(stream.get())).get(), 32);
  ASSERT_EQ(copy.width, 5u);
  ASSERT_EQ(copy.height, 10u);
  // A copied row is 5 pixels of 4 bytes, so 20 bytes. Its source starts at pixel (1990 + y) * 700
  // + 10 of the tall picture, which for y = 0 is byte 5572040.
  for (UINT y = 0; y < 10; ++y)
    EXPECT_EQ(Bytes(copy.pixels.begin() + y * 20, copy.pixels.begin() + y * 20 + 20),
              Bytes(tall.pixels.begin() + ((1990 + y) * 700 + 10) * 4,
                    tall.pixels.begin() + ((1990 + y) * 700 + 15) * 4));
}

TEST(WriteSource, CmykPagesBecomeCmykJpegs) {
  auto tiff_frame = first_frame(read_fixture("cmyk.tif"));
  ASSERT_TRUE(tiff_frame);
  const Picture original = read_frame(tiff_frame.get(), 32);
  const Picture copy =
      read_frame(first_frame(transcode(tiff_frame.get(), GUID_ContainerFormatJpeg)).get(), 32);
  // The format must stay CMYK; a conversion to BGR on the way would fail here before any values
  // are compared.
  EXPECT_EQ(copy.format, GUID_WICPixelFormat32bppCMYK);
  ASSERT_EQ(copy.pixels.size(), original.pixels.size());
  // The tolerance is wide to allow for JPEG loss, but inverted inks, such as 255 in place of 0,
  // would still fail. The index is printed to show which sample was off.
  for (std::size_t i = 0; i < copy.pixels.size(); ++i)
    EXPECT_NEAR(copy.pixels[i], original.pixels[i], 40) << i;
}

}  // namespace
}  // namespace test
