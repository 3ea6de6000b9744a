// BMP and icon files, built byte by byte here: each layout decodes into the format the platform gives it.
#include "wic_client.h"

namespace test {
namespace {

// BMP and icon fields are little-endian, so the low byte goes first: 0x0118 becomes 0x18, 0x01.
// Bits above the sixteenth are dropped by the casts.
void put16(Bytes& out, unsigned value) {
  out.push_back(static_cast<BYTE>(value));
  out.push_back(static_cast<BYTE>(value >> 8));
}
void put32(Bytes& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// The case tables fill this aggregate by position, so a field added, removed or moved shifts their
// values. Optional fields come last and have defaults, which lets a plain case stop after the
// pixels.
struct Dib {
  std::int32_t width;
  std::int32_t height;  // negative: top-down
  unsigned bits;
  std::uint32_t compression = 0;
  // Alpha is not stored in the file and reads back as 0xFF, so entries must be opaque to compare
  // equal after decoding.
  std::vector<WICColor> palette = {};
  std::vector<std::uint32_t> masks = {};  // written into a 124-byte header when present
  Bytes pixels = {};                      // stored rows, padding included
  std::int32_t pixels_per_metre = 0;
  std::uint32_t header_size = 0;  // 0: 40 bytes, or 124 with masks; others cut or pad the 40-byte layout
};

// An explicit size wins even when masks are present. dib_bytes and bmp_file both ask here, which
// keeps the pixel offset in the file header in step with the header really written.
std::uint32_t header_size_of(const Dib& dib) {
  return dib.header_size ? dib.header_size : dib.masks.empty() ? 40 : 124;
}

// The bitmap header, colour table and pixels, as a file (with its file header) or as an icon image.
Bytes dib_bytes(const Dib& dib, std::int32_t stored_height) {
  Bytes out;
  const bool long_header = !dib.masks.empty();
  put32(out, header_size_of(dib));
  put32(out, static_cast<std::uint32_t>(dib.width));
  // The height is passed separately because an icon image stores twice its height, to count the
  // mask rows too. A negative height keeps its two's complement bits through the cast.
  put32(out, static_cast<std::uint32_t>(stored_height));
  put16(out, 1);
  put16(out, dib.bits);
  put32(out, dib.compression);
  put32(out, static_cast<std::uint32_t>(dib.pixels.size()));
  put32(out, static_cast<std::uint32_t>(dib.pixels_per_metre));
  put32(out, static_cast<std::uint32_t>(dib.pixels_per_metre));
  // The colour count lets a table be shorter than the bit depth allows: 3 entries at 8 bits
  // instead of 256.
  put32(out, static_cast<std::uint32_t>(dib.palette.size()));
  put32(out, 0);
  if (long_header) {
    // Four masks are written even when the case gives three; the missing alpha mask becomes 0,
    // meaning the format has no alpha.
    for (std::size_t i = 0; i < 4; ++i) put32(out, i < dib.masks.size() ? dib.masks[i] : 0);
  }
  // This must come before the colour table, which starts right where the header ends. A size of 16
  // keeps only the fields up to the bit count, 24 also keeps the compression and image size, and
  // 64 or 124 adds zeros.
  out.resize(header_size_of(dib), 0);
  // A colour 0xAARRGGBB with its alpha cleared comes out as blue, green, red, 0: 0xFFFF0000 is
  // stored as 0, 0, 0xFF, 0.
  for (WICColor c : dib.palette) put32(out, c & 0xFFFFFF);
  out.insert(out.end(), dib.pixels.begin(), dib.pixels.end());
  return out;
}

Bytes bmp_file(const Dib& dib) {
  const Bytes body = dib_bytes(dib, dib.height);
  // The pixels start after the 14-byte file header, the bitmap header and four bytes a colour.
  // With a 40-byte header and three colours that is 14 + 40 + 12 = 66.
  const std::size_t header = header_size_of(dib) + dib.palette.size() * 4;
  Bytes out = {'B', 'M'};
  put32(out, static_cast<std::uint32_t>(14 + body.size()));
  put32(out, 0);
  put32(out, static_cast<std::uint32_t>(14 + header));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

const std::vector<WICColor> four_colours = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};

// The run-length cases read bottom row first. In RLE8, 3, 2 is three pixels of index 2 and 0, 0
// ends the row, whose last pixel stays 0; 0, 3 then introduces three literal indices 1, 3, 2 and a
// padding byte, and 0, 1 ends the bitmap. In RLE4, 2, 0x12 gives pixels 1 and 2, and 0, 2, 1, 0
// moves one pixel right, so the top row starts with a 0 before the literals 3, 2, 1.
TEST(BmpDecode, EveryLayoutGivesItsFormatAndRows) {
  // Fields with no matching format are scaled to 8 bits each. The 4444 pixel 0xA05F has alpha A,
  // red 0, green 5 and blue F, which become 0xAA, 0, 0x55 and 0xFF. Where the alpha mask is 0, as
  // in the 32-bit field case, the pixel comes out opaque.
  const struct {
    const char* what;
    Dib dib;
    const GUID& format;
    Bytes rows;  // top row first, packed
  } cases[] = {
      {"1 bit, bottom-up",
       {3, 2, 1, 0, {0xFF000000, 0xFFFFFFFF}, {}, {0x40, 0, 0, 0, 0xA0, 0, 0, 0}},
       GUID_WICPixelFormat1bppIndexed,
       {0xA0, 0x40}},
      {"4 bit, top-down",
       {3, -2, 4, 0, four_colours, {}, {0x12, 0x30, 0, 0, 0x01, 0x20, 0, 0}},
       GUID_WICPixelFormat4bppIndexed,
       {0x12, 0x30, 0x01, 0x20}},
      {"8 bit, three colours",
       {2, 1, 8, 0, {0xFF010203, 0xFF040506, 0xFF070809}, {}, {2, 1, 0, 0}},
       GUID_WICPixelFormat8bppIndexed,
       {2, 1}},
      {"24 bit, padded rows",
       {1, 2, 24, 0, {}, {}, {1, 2, 3, 0, 4, 5, 6, 0}},
       GUID_WICPixelFormat24bppBGR,
       {4, 5, 6, 1, 2, 3}},
      {"32 bit without masks",
       {1, 1, 32, 0, {}, {}, {1, 2, 3, 4}},
       GUID_WICPixelFormat32bppBGR,
       {1, 2, 3, 4}},
      {"16 bit without masks",
       {2, 1, 16, 0, {}, {}, {0x1F, 0x7C, 0xE0, 0x03}},
       GUID_WICPixelFormat16bppBGR555,
       {0x1F, 0x7C, 0xE0, 0x03}},
      {"16 bit 565 fields",
       {1, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, {0x1F, 0xF8, 0, 0}},
       GUID_WICPixelFormat16bppBGR565,
       {0x1F, 0xF8}},
      {"32 bit fields with alpha",
       {1, 1, 32, 3, {}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {1, 2, 3, 4}},
       GUID_WICPixelFormat32bppBGRA,
       {1, 2, 3, 4}},
      {"a field of all 32 bits",
       {1, 1, 32, 3, {}, {0xFFFFFFFF, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}},
       GUID_WICPixelFormat32bppBGRA,
       {0, 0, 0xFF, 0xFF}},
      {"16 bit 4444 fields",
       {1, 1, 16, 3, {}, {0x0F00, 0x00F0, 0x000F, 0xF000}, {0x5F, 0xA0, 0, 0}},
       GUID_WICPixelFormat32bppBGRA,
       {0xFF, 0x55, 0, 0xAA}},
      {"RLE8",
       {4, 2, 8, 1, four_colours, {}, {3, 2, 0, 0, 0, 3, 1, 3, 2, 0, 0, 1}},
       GUID_WICPixelFormat8bppIndexed,
       {1, 3, 2, 0, 2, 2, 2, 0}},
      {"RLE4 with a move",
       {4, 2, 4, 2, four_colours, {}, {2, 0x12, 0, 0, 0, 2, 1, 0, 0, 3, 0x32, 0x10, 0, 1}},
       GUID_WICPixelFormat8bppIndexed,
       {0, 3, 2, 1, 1, 2, 0, 0}},
  };
  for (const auto& c : cases) {
    auto frame = first_frame(bmp_file(c.dib));
    ASSERT_TRUE(frame) << c.what;
    GUID format{};
    ASSERT_EQ(frame->GetPixelFormat(&format), S_OK);
    EXPECT_EQ(format, c.format) << c.what;
    UINT width = 0, height = 0;
    ASSERT_EQ(frame->GetSize(&width, &height), S_OK);
    // The stride is the packed row length, without the file's padding: the 24-bit case has 6
    // expected bytes over 2 rows, so 3. The height reported is positive for top-down files too.
    const UINT stride = static_cast<UINT>(c.rows.size()) / height;
    Bytes rows(c.rows.size());
    ASSERT_EQ(frame->CopyPixels(nullptr, stride, static_cast<UINT>(rows.size()), rows.data()), S_OK)
        << c.what;
    EXPECT_EQ(rows, c.rows) << c.what;
    if (!c.dib.palette.empty()) {
      ComPtr<IWICPalette> palette;
      ASSERT_EQ(imaging_factory()->CreatePalette(palette.put()), S_OK);
      ASSERT_EQ(frame->CopyPalette(palette.get()), S_OK);
      // Comparing whole vectors checks the count as well, so a three-colour table must not come
      // back filled up to 256 entries.
      EXPECT_EQ(palette_colors(palette.get()), c.dib.palette) << c.what;
    }
  }
}

TEST(BmpDecode, TheShortOldHeaderWithThreeByteColours) {
  // A 12-byte header: 16-bit sizes, then a colour table of blue, green, red triples.
  Bytes file = {'B', 'M'};
  // The file header, the 12-byte header, two three-byte colours and one padded row make 36 bytes,
  // with the pixels at 32. It is written by hand because dib_bytes writes 32-bit sizes and
  // four-byte colours.
  put32(file, 14 + 12 + 6 + 4);
  put32(file, 0);
  put32(file, 14 + 12 + 6);
  put32(file, 12);
  put16(file, 2);
  put16(file, 1);
  put16(file, 1);
  put16(file, 1);
  const Bytes table = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
  file.insert(file.end(), table.begin(), table.end());
  const Bytes row = {0x40, 0, 0, 0};  // pixels 0 and 1: colours 0 and 1
  file.insert(file.end(), row.begin(), row.end());
  const Picture picture = read_frame(first_frame(file).get(), 1);
  EXPECT_EQ(picture.format, GUID_WICPixelFormat1bppIndexed);
  EXPECT_EQ(picture.width, 2u);
  EXPECT_EQ(picture.palette, (std::vector<WICColor>{0xFF302010, 0xFF605040}));
  // Only the top two bits belong to the two pixels; the other six are padding, so they are masked
  // out.
  EXPECT_EQ(picture.pixels[0] & 0xC0, 0x40);
}

// OS/2's second header: 16 to 64 bytes, the first 40 laid out as the Windows header, four-byte colours.
TEST(BmpDecode, TheOs2HeadersOfSixteenToSixtyFourBytes) {
  // The last two values of each case are the resolution and the header size. The 16-byte header
  // ends before the colour count, so its 1-bit case has to supply both colours.
  const struct {
    const char* what;
    Dib dib;
    const GUID& format;
    Bytes rows;
  } cases[] = {
      {"16 bytes, 1 bit, a whole colour table",
       {3, 2, 1, 0, {0xFF000000, 0xFFFFFFFF}, {}, {0x40, 0, 0, 0, 0xA0, 0, 0, 0}, 0, 16},
       GUID_WICPixelFormat1bppIndexed,
       {0xA0, 0x40}},
      {"24 bytes, 24 bit",
       {1, 1, 24, 0, {}, {}, {1, 2, 3, 0}, 0, 24},
       GUID_WICPixelFormat24bppBGR,
       {1, 2, 3}},
      {"64 bytes, 4 bit",
       {3, 1, 4, 0, four_colours, {}, {0x12, 0x30, 0, 0}, 0, 64},
       GUID_WICPixelFormat4bppIndexed,
       {0x12, 0x30}},
  };
  for (const auto& c : cases) {
    const auto frame = first_frame(bmp_file(c.dib));
    ASSERT_TRUE(frame) << c.what;
    // The stored depth serves as the decoded depth because these uncompressed cases keep their
    // format; the RLE4 and 4444 cases above would not.
    const Picture picture = read_frame(frame.get(), c.dib.bits);
    EXPECT_EQ(picture.format, c.format) << c.what;
    EXPECT_EQ(picture.pixels, c.rows) << c.what;
    if (!c.dib.palette.empty()) {
      EXPECT_EQ(picture.palette, std::vector<WICColor>(c.dib.palette.begin(), c.dib.palette.end())) << c.what;
    }
  }
}

// Its Huffman and 24-bit run-length compressions are refused as what this platform does not take.
TEST(BmpDecode, Os2CompressionsAreUnsupported) {
  // Compression 3 means bit fields at 16 or 32 bits, as in the layouts above, but Huffman at 1
  // bit. The last case has a 40-byte header, so the bit depth has to decide and not the header
  // size.
  const struct {
    const char* what;
    Dib dib;
  } cases[] = {
      {"Huffman", {8, 1, 1, 3, {0xFF000000, 0xFFFFFFFF}, {}, Bytes(4), 0, 64}},
      {"24-bit runs", {1, 1, 24, 4, {}, {}, Bytes(4), 0, 64}},
      {"Huffman with a Windows header", {8, 1, 1, 3, {0xFF000000, 0xFFFFFFFF}, {}, Bytes(4)}},
  };
  for (const auto& c : cases) {
    ComPtr<IWICBitmapDecoder> decoder;
    EXPECT_EQ(decode(bmp_file(c.dib), decoder), WINCODEC_ERR_UNSUPPORTEDOPERATION) << c.what;
  }
}

TEST(BmpDecode, ResolutionComesFromPixelsPerMetre) {
  Dib dib{1, 1, 24, 0, {}, {}, {1, 2, 3, 0}, 3780};
  double dpi_x = 0, dpi_y = 0;
  ASSERT_EQ(first_frame(bmp_file(dib))->GetResolution(&dpi_x, &dpi_y), S_OK);
  // 3780 x 0.0254 is 96.012, hence the tolerance.
  EXPECT_NEAR(dpi_x, 96.0, 0.02);  // 3780 pixels a metre
  EXPECT_NEAR(dpi_y, 96.0, 0.02);
}

TEST(BmpDecode, BadFilesFailWhereTheyFail) {
  // Four 24-bit pixels fill 12 bytes, so rows need no padding and the 48 bytes are all pixels. The
  // byte cut off below is then the last one of the top row, and the header stays whole: opening
  // and GetFrame work, and only CopyPixels fails.
  Dib rows{4, 4, 24, 0, {}, {}, Bytes(48, 7)};
  Bytes cut = bmp_file(rows);
  cut.resize(cut.size() - 1);
  ComPtr<IWICBitmapDecoder> decoder;
  ASSERT_EQ(decode(cut, decoder), S_OK);
  ComPtr<IWICBitmapFrameDecode> frame;
  ASSERT_EQ(decoder->GetFrame(0, frame.put()), S_OK);
  Bytes out(48);
  EXPECT_EQ(frame->CopyPixels(nullptr, 12, 48, out.data()), WINCODEC_ERR_BADIMAGE);

  // The codes give one row and its end, with neither a second row nor an end of bitmap.
  Dib runs{4, 2, 8, 1, four_colours, {}, {3, 2, 0, 0}};  // ends before the last row
  decoder.reset();
  ASSERT_EQ(decode(bmp_file(runs), decoder), S_OK);
  frame.reset();
  ASSERT_EQ(decoder->GetFrame(0, frame.put()), S_OK);
  EXPECT_EQ(frame->CopyPixels(nullptr, 4, 8, out.data()), WINCODEC_ERR_BADIMAGE);

  // These contradict themselves in the header, so opening already fails. The mask 0x0505 has bits
  // 0, 2, 8 and 10 set, which is no single run of bits.
  const struct {
    const char* what;
    Dib dib;
  } bad_headers[] = {
      {"zero width", {0, 1, 24, 0, {}, {}, Bytes(4)}},
      {"RLE8 with 4 bits", {2, 1, 4, 1, four_colours, {}, Bytes(4)}},
      {"top-down RLE", {2, -1, 8, 1, four_colours, {}, Bytes(4)}},
      {"fields that are not runs", {1, 1, 16, 3, {}, {0x0505, 0x00F0, 0x000F}, Bytes(4)}},
  };
  for (const auto& c : bad_headers) {
    decoder.reset();
    EXPECT_EQ(decode(bmp_file(c.dib), decoder), WINCODEC_ERR_BADHEADER) << c.what;
  }
  Bytes short_file = bmp_file(rows);
  // Thirty bytes hold the file header and 16 bytes of a header that announces 40, so this is a
  // header error and not missing pixels.
  short_file.resize(30);
  decoder.reset();
  EXPECT_EQ(decode(short_file, decoder), WINCODEC_ERR_BADHEADER);
}

TEST(IcoDecode, EveryImageIsABgraFrameWithItsMaskApplied) {
  // A 2 x 2 24-bit image whose mask hides the top-left pixel, and a PNG image.
  Dib image{2, 2, 24, 0, {}, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}};
  // The stored height of 4 counts two colour rows and two mask rows. An icon image has no file
  // header, so dib_bytes is used directly.
  Bytes icon_image = dib_bytes(image, 4);
  // Mask rows are one bit a pixel, padded to four bytes, and a set bit hides its pixel. 0x80 is
  // the leftmost pixel of the top row.
  const Bytes mask_rows = {0x00, 0, 0, 0, 0x80, 0, 0, 0};  // bottom row first
  icon_image.insert(icon_image.end(), mask_rows.begin(), mask_rows.end());
  const Picture png_picture{3, 1, GUID_WICPixelFormat32bppBGRA, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                            {}};
  const Bytes png = encode({&GUID_ContainerFormatPng, &png_picture});

  Bytes file;
  put16(file, 0);
  put16(file, 1);
  put16(file, 2);
  const Bytes* images[] = {&icon_image, &png};
  // Offsets count from the start of the file: 6 bytes of header and two 16-byte entries put the
  // first image at 38. That image is 40 + 16 + 8 = 64 bytes, so the second starts at 102.
  std::uint32_t offset = 6 + 2 * 16;
  const BYTE sizes[][2] = {{2, 2}, {3, 1}};
  for (int i = 0; i < 2; ++i) {
    file.push_back(sizes[i][0]);
    file.push_back(sizes[i][1]);
    put16(file, 0);
    put16(file, 1);
    // The entry says 32 bits for both images, though the bitmap itself has 24.
    put16(file, 32);
    put32(file, static_cast<std::uint32_t>(images[i]->size()));
    put32(file, offset);
    offset += static_cast<std::uint32_t>(images[i]->size());
  }
  // The images must follow in the order in which the offsets were added up.
  for (const Bytes* bytes : images) file.insert(file.end(), bytes->begin(), bytes->end());

  ComPtr<IWICBitmapDecoder> decoder;
  ASSERT_EQ(decode(file, decoder), S_OK);
  GUID container{};
  EXPECT_EQ(decoder->GetContainerFormat(&container), S_OK);
  EXPECT_EQ(container, GUID_ContainerFormatIco);
  UINT count = 0;
  ASSERT_EQ(decoder->GetFrameCount(&count), S_OK);
  ASSERT_EQ(count, 2u);
  ComPtr<IWICBitmapFrameDecode> first, second;
  ASSERT_EQ(decoder->GetFrame(0, first.put()), S_OK);
  ASSERT_EQ(decoder->GetFrame(1, second.put()), S_OK);
  const Picture bitmap = read_frame(first.get(), 32);
  EXPECT_EQ(bitmap.format, GUID_WICPixelFormat32bppBGRA);
  // The top row was stored last, so 7, 8, 9 comes first. The mask clears only its alpha and leaves
  // the colour; the other pixels become opaque.
  EXPECT_EQ(bitmap.pixels, (Bytes{7, 8, 9, 0, 10, 11, 12, 0xFF, 1, 2, 3, 0xFF, 4, 5, 6, 0xFF}));
  const Picture from_png = read_frame(second.get(), 32);
  EXPECT_EQ(from_png.format, GUID_WICPixelFormat32bppBGRA);
  // The PNG image has no mask, and its own alpha values 4, 8 and 12 come through unchanged.
  EXPECT_EQ(from_png.pixels, png_picture.pixels);
}

}  // namespace
}  // namespace test
