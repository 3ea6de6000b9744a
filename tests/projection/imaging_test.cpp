// The imaging classes through the projection: encode into a client's stream, decode,
// convert, lock, and palettes.
#include <cstring>
#include <vector>

#include "tests/projection/projection_test.h"

namespace tessalind::testing {
namespace {

// Known pixels are encoded as PNG into a memory stream, decoded, converted to a fixed format and
// read back through a lock, where they must match byte for byte. A second test sends colours
// through a palette and then closes it.
constexpr std::int32_t cache_on_load = 2, lock_read = 1;

std::vector<std::uint8_t> gradient(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> rows;
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x)
      rows.insert(rows.end(), {std::uint8_t(x * 40), std::uint8_t(y * 60), std::uint8_t(7 + x + y),
                               std::uint8_t(255 - x * y)});
  return rows;
}

// The rows of bitmap, read through a lock.
std::vector<std::uint8_t> pixels_of(const WicBitmap& bitmap, std::uint32_t row_bytes) {
  const Size size = bitmap.GetSize();
  const BitmapLock lock = bitmap.Lock({0, 0, size.Width, size.Height}, lock_read);
  const std::uint32_t stride = lock.GetStride();
  const auto [buffer_size, address] = lock.GetDataPointer();
  // The last row may lack padding: 4 by 3 pixels with a stride of 16 need 16 * 2 + 16 = 48 bytes.
  EXPECT_GE(buffer_size, static_cast<std::int32_t>(stride * (size.Height - 1) + row_bytes));
  const auto* data = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(address.Address));
  std::vector<std::uint8_t> rows;
  for (std::uint32_t y = 0; y < static_cast<std::uint32_t>(size.Height); ++y)
    rows.insert(rows.end(), data + y * stride, data + y * stride + row_bytes);
  return rows;
}

TEST_F(ProjectionTest, APngRoundTripsThroughTheImagingClasses) {
  const ImageFactory images;
  const RandomAccessStream stream = InMemoryStream::Create();
  const std::vector<std::uint8_t> rows = gradient(4, 3);
  {
    // The block releases the encoder, its frame and the stream wrapper before the result is read.
    const ImageStream target = images.CreateStream(stream);
    const PngBitmapEncoder encoder = images.CreatePngEncoder();
    encoder.Initialize(target);
    const BitmapFrameEncode frame = encoder.CreateNewFrame();
    frame.Initialize();
    frame.SetSize(4, 3);
    frame.SetPixelFormat(PixelFormat::Format32bppBGRA());
    // Three rows of 16 bytes, four pixels of four bytes each, make the 48 bytes passed. Size and
    // format are set before any pixels are written.
    frame.WritePixels(3, 16, static_cast<std::uint32_t>(rows.size()), rows);
    // Commits go from the inside out: the frame, then the encoder that holds it, then the stream
    // beneath.
    frame.Commit();
    encoder.Commit();
    target.Commit();
  }
  const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_EQ(stream.Read(0, 8), signature);

  stream.Seek(0);
  const BitmapDecoder decoder = images.CreateDecoderFromStream(stream, 0);
  ASSERT_EQ(decoder.GetFrameCount(), 1u);
  const FormatConverter converter = images.CreateFormatConverter();
  converter.Initialize(decoder.GetFrame(0), PixelFormat::Format32bppBGRA(), 0, nullptr, 0.0, 0);
  const WicBitmap bitmap = images.CreateBitmapFromSource(converter, cache_on_load);
  EXPECT_EQ(bitmap.GetSize().Width, 4.0f);
  // PNG is lossless and the format is the same on both sides, so the bytes must match exactly.
  EXPECT_EQ(pixels_of(bitmap, 16), rows);
}

TEST_F(ProjectionTest, APaletteHandsBackItsColours) {
  const ImageFactory images;
  const Palette palette = images.CreatePalette();
  // The casts are needed because values above 0x7FFFFFFF do not fit a signed 32-bit integer, and
  // braces refuse narrowing.
  const std::vector<std::int32_t> colours = {static_cast<std::int32_t>(0xFF000000u), 0x7F102030,
                                             static_cast<std::int32_t>(0xFFFFFFFFu)};
  palette.InitializeCustom(colours);
  EXPECT_EQ(palette.GetColors(), colours);
  palette.Close();
  EXPECT_EQ(thrown_by([&] { palette.GetColors(); }).code(), RO_E_CLOSED);
}

}  // namespace
}  // namespace tessalind::testing
