// A decoder's frame converted as a whole, which its codec may write in the target format itself, gives the
// bytes of the same frame converted a row at a time from its own format.
#include "wic_client.h"

namespace test {
namespace {

// A picture with every kind of edge a codec's colour conversion and upsampling meet: an odd size, smooth
// light and sharp detail.
Bytes photo_jpeg(const GUID& format, UINT channels) {
  Picture picture{37, 19, format, 37 * channels, {}, {}};
  picture.pixels.resize(std::size_t{picture.stride} * picture.height);
  for (UINT y = 0; y < picture.height; ++y)
    for (UINT x = 0; x < picture.width; ++x)
      for (UINT c = 0; c < channels; ++c)
        picture.pixels[y * picture.stride + x * channels + c] =
            static_cast<BYTE>((x * 7 + y * 5) * (c + 1) + ((x ^ y) & 4 ? 60 : 0));
  return encode({&GUID_ContainerFormatJpeg, &picture});
}

struct Converted {
  HRESULT result;
  Bytes pixels;
};

// The frame of file in format: all of it in one call, or one row a call.
Converted convert(const Bytes& file, const GUID& format, UINT bits_per_pixel, bool by_rows) {
  const auto frame = first_frame(file);
  ComPtr<IWICFormatConverter> converter;
  EXPECT_EQ(imaging_factory()->CreateFormatConverter(converter.put()), S_OK);
  EXPECT_EQ(converter->Initialize(frame.get(), format, WICBitmapDitherTypeNone, nullptr, 0,
                                  WICBitmapPaletteTypeCustom),
            S_OK);
  UINT width = 0, height = 0;
  EXPECT_EQ(converter->GetSize(&width, &height), S_OK);
  const UINT stride = packed_stride(width, bits_per_pixel) + 5;  // rows apart, as a caller's may be
  Converted out{S_OK, Bytes(std::size_t{stride} * height, 0xCD)};
  if (!by_rows) {
    out.result =
        converter->CopyPixels(nullptr, stride, static_cast<UINT>(out.pixels.size()), out.pixels.data());
    return out;
  }
  for (UINT y = 0; y < height && SUCCEEDED(out.result); ++y) {
    const WICRect row{0, static_cast<INT>(y), static_cast<INT>(width), 1};
    out.result = converter->CopyPixels(&row, stride, stride, out.pixels.data() + std::size_t{y} * stride);
  }
  return out;
}

TEST(DecodeIntoFormat, WholeFramesGiveTheBytesOfRowByRowConversion) {
  const Picture bgra = pattern(29, 11, GUID_WICPixelFormat32bppBGRA, 32);
  const Picture bgr = pattern(29, 11, GUID_WICPixelFormat24bppBGR, 24);
  const Picture grey = pattern(29, 11, GUID_WICPixelFormat8bppGray, 8);
  const struct {
    const char* name;
    Bytes file;
  } files[] = {
      {"colour JPEG", photo_jpeg(GUID_WICPixelFormat24bppBGR, 3)},
      {"grey JPEG", photo_jpeg(GUID_WICPixelFormat8bppGray, 1)},
      {"progressive.jpg", read_fixture("progressive.jpg")},
      {"grey.jpg", read_fixture("grey.jpg")},
      {"cmyk.jpg", read_fixture("cmyk.jpg")},
      {"BGRA PNG", encode({&GUID_ContainerFormatPng, &bgra})},
      {"BGR PNG", encode({&GUID_ContainerFormatPng, &bgr})},
      {"grey PNG", encode({&GUID_ContainerFormatPng, &grey})},
      {"grey_alpha.png", read_fixture("grey_alpha.png")},
      {"rgb_trns.png", read_fixture("rgb_trns.png")},
      {"rgba16.png", read_fixture("rgba16.png")},
      {"palette_interlaced.png", read_fixture("palette_interlaced.png")},
  };
  const struct {
    const GUID& format;
    UINT bits;
  } targets[] = {
      {GUID_WICPixelFormat24bppBGR, 24},   {GUID_WICPixelFormat24bppRGB, 24},
      {GUID_WICPixelFormat32bppBGRA, 32},  {GUID_WICPixelFormat32bppRGBA, 32},
      {GUID_WICPixelFormat32bppPBGRA, 32}, {GUID_WICPixelFormat32bppPRGBA, 32},
      {GUID_WICPixelFormat32bppBGR, 32},   {GUID_WICPixelFormat32bppRGB, 32},
      {GUID_WICPixelFormat8bppGray, 8},    {GUID_WICPixelFormat64bppRGBA, 64},
  };
  for (const auto& file : files)
    for (const auto& target : targets) {
      const Converted whole = convert(file.file, target.format, target.bits, false);
      const Converted rows = convert(file.file, target.format, target.bits, true);
      EXPECT_EQ(whole.result, S_OK) << file.name;
      EXPECT_EQ(rows.result, S_OK) << file.name;
      EXPECT_TRUE(whole.pixels == rows.pixels) << file.name << " to format " << &target - targets;
    }
}

TEST(DecodeIntoFormat, ACorruptFrameFailsTheSameEitherWay) {
  Bytes file = photo_jpeg(GUID_WICPixelFormat24bppBGR, 3);
  file.resize(file.size() * 2 / 3);  // the header intact, the scan cut short
  for (const bool by_rows : {false, true})
    EXPECT_EQ(convert(file, GUID_WICPixelFormat32bppRGBA, 32, by_rows).result, WINCODEC_ERR_BADIMAGE)
        << by_rows;
}

}  // namespace
}  // namespace test
