// JPEG: the three stored layouts come back close to what was written; other formats are converted in.
#include <cstdlib>

#include "tests/support/recorded_error.h"
#include "wic_client.h"

namespace test {
namespace {

// A smooth picture, which JPEG keeps within a few levels.
Picture smooth(UINT width, UINT height, const GUID& format, UINT channels) {
  // The braces fill width, height, format, stride, pixels and palette in that order. The stride is
  // width times channels, so samples are one byte each and rows carry no padding.
  Picture picture{width, height, format, width * channels, {}, {}};
  picture.pixels.resize(std::size_t{picture.stride} * height);
  // Values climb by 4 a column, 2 a row and 30 a channel, gentle steps that survive JPEG's
  // quantisation. Column 2, row 1, channel 1 holds 40 + 8 + 2 + 30 = 80. At 32 by 16 with three
  // channels the last byte is 254; the cast keeps the low eight bits of anything larger.
  for (UINT y = 0; y < height; ++y)
    for (UINT x = 0; x < width; ++x)
      for (UINT c = 0; c < channels; ++c)
        picture.pixels[y * picture.stride + x * channels + c] =
            static_cast<BYTE>(40 + x * 4 + y * 2 + c * 30);
  return picture;
}

// Bytes promote to int before the subtraction, so a negative difference is kept and abs sees its
// true size. The loop stops at the shorter buffer, so callers must assert equal sizes first or a
// missing tail would go unnoticed.
int largest_difference(const Bytes& a, const Bytes& b) {
  int largest = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

TEST(JpegCodec, StoredLayoutsRoundTripWithinATolerance) {
  const struct {
    const GUID& format;
    UINT channels;
  } cases[] = {
      {GUID_WICPixelFormat24bppBGR, 3}, {GUID_WICPixelFormat8bppGray, 1}, {GUID_WICPixelFormat32bppCMYK, 4}};
  // The channel count doubles as the byte count per pixel here, so channels * 8 is the depth
  // handed to read_frame, for example 24 for BGR.
  for (const auto& c : cases) {
    const Picture picture = smooth(32, 16, c.format, c.channels);
    GUID stored{};
    const Bytes file = encode({&GUID_ContainerFormatJpeg, &picture}, &stored);
    // The format is checked twice: once as the encoder answered it, and below as the decoder finds
    // it in the finished file.
    EXPECT_EQ(stored, c.format);
    const Picture decoded = read_frame(first_frame(file).get(), c.channels * 8);
    EXPECT_EQ(decoded.format, c.format);
    ASSERT_EQ(decoded.pixels.size(), picture.pixels.size());
    EXPECT_LE(largest_difference(decoded.pixels, picture.pixels), 10);
  }
}

TEST(JpegCodec, BgraRowsKeepTheirColourAndLoseTheirAlpha) {
  Picture bgra = smooth(16, 8, GUID_WICPixelFormat32bppBGRA, 4);
  // An alpha of 7 is nearly transparent. If the encoder multiplied the colours by it they would
  // fall almost to black, far outside the tolerance of 6.
  for (std::size_t i = 3; i < bgra.pixels.size(); i += 4) bgra.pixels[i] = 7;  // alpha that must not matter
  GUID stored{};
  const Bytes file = encode({&GUID_ContainerFormatJpeg, &bgra}, &stored);
  EXPECT_EQ(stored, GUID_WICPixelFormat24bppBGR);
  const Picture decoded = read_frame(first_frame(file).get(), 24);
  ASSERT_EQ(decoded.pixels.size(), std::size_t{16} * 8 * 3);
  int largest = 0;
  // The same pixel sits at different offsets on the two sides: pixel 2, channel 1 is byte 7 of the
  // decoded BGR and byte 9 of the BGRA source. Stopping c at 3 leaves the source's alpha out of
  // the comparison.
  for (std::size_t p = 0; p < 16 * 8; ++p)
    for (int c = 0; c < 3; ++c)
      largest = std::max(largest, std::abs(decoded.pixels[p * 3 + c] - bgra.pixels[p * 4 + c]));
  EXPECT_LE(largest, 6);
}

TEST(JpegCodec, LowerQualityGivesASmallerFile) {
  const Picture picture = pattern(64, 64, GUID_WICPixelFormat24bppBGR, 24);
  // The false fills the interlace field, which has to be given to reach the quality behind it.
  const Bytes best = encode({&GUID_ContainerFormatJpeg, &picture, false, 1.0f});
  const Bytes default_quality = encode({&GUID_ContainerFormatJpeg, &picture});
  const Bytes low = encode({&GUID_ContainerFormatJpeg, &picture, false, 0.2f});
  // Strict comparisons place the default between the extremes: qualities 1.0, 0.9 (the default the
  // next test reads) and 0.2 must give falling sizes, so an ignored quality fails here.
  EXPECT_GT(best.size(), default_quality.size());
  EXPECT_GT(default_quality.size(), low.size());
}

TEST(JpegCodec, OptionsStartAtTheContainerDefaults) {
  ComPtr<IWICBitmapEncoder> encoder;
  ASSERT_EQ(imaging_factory()->CreateEncoder(GUID_ContainerFormatJpeg, &GUID_VendorMicrosoft, encoder.put()),
            S_OK);
  // No variable keeps the stream, because this test looks at the options and never at written
  // bytes.
  ASSERT_EQ(encoder->Initialize(new_memory_stream().get(), WICBitmapEncoderNoCache), S_OK);
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  // Passing a second out pointer asks for the frame's option bag. It is examined before any
  // frame->Initialize, while it still holds the defaults.
  ASSERT_EQ(encoder->CreateNewFrame(frame.put(), options.put()), S_OK);
  PROPBAG2 property{};
  property.pstrName = const_cast<char16_t*>(u"ImageQuality");
  VARIANT value{};
  // Starting from a failure code means the S_OK expected below must have been put there by Read as
  // the status of this one property.
  HRESULT error = E_FAIL;
  ASSERT_EQ(options->Read(1, &property, nullptr, &value, &error), S_OK);
  EXPECT_EQ(error, S_OK);
  EXPECT_EQ(value.vt, VT_R4);
  EXPECT_FLOAT_EQ(value.fltVal, 0.9f);
  // Values are checked by name, type and range; a refused write keeps the old value.
  VARIANT wrong_type{};
  wrong_type.vt = VT_UI1;
  EXPECT_EQ(options->Write(1, &property, &wrong_type), WINCODEC_ERR_PROPERTYUNEXPECTEDTYPE);
  VARIANT too_high{};
  too_high.vt = VT_R4;
  // The type is right this time, so the range is the one thing left to refuse.
  too_high.fltVal = 1.5f;
  EXPECT_EQ(options->Write(1, &property, &too_high), E_INVALIDARG);
  PROPBAG2 unknown{};
  unknown.pstrName = const_cast<char16_t*>(u"NoSuchOption");
  // The value is the out-of-range one from above, yet the answer is about the name: an unknown
  // name is reported ahead of a bad value.
  EXPECT_EQ(options->Write(1, &unknown, &too_high), WINCODEC_ERR_PROPERTYNOTFOUND);
  ASSERT_EQ(options->Read(1, &property, nullptr, &value, &error), S_OK);
  EXPECT_FLOAT_EQ(value.fltVal, 0.9f);
  ULONG count = 0;
  // The bag is asked for its size first, so the array passed to GetPropertyInfo has room for every
  // entry; the check on written then guarantees that each entry read below was filled.
  ASSERT_EQ(options->CountProperties(&count), S_OK);
  std::vector<PROPBAG2> info(count);
  ULONG written = 0;
  ASSERT_EQ(options->GetPropertyInfo(0, count, info.data(), &written), S_OK);
  ASSERT_EQ(written, count);
  bool found_quality = false;
  for (PROPBAG2& entry : info) {
    found_quality |= std::u16string_view(entry.pstrName) == u"ImageQuality" && entry.vt == VT_R4;
    // The names are allocated for the caller, who must free them. This comes after the comparison,
    // which still reads the string.
    CoTaskMemFree(entry.pstrName);
  }
  EXPECT_TRUE(found_quality);
}

// The format stores at most 65500 pixels a side: a frame beyond it is refused as a size out of range (with a
// message saying so) as its first rows come, and one at the limit is written.
TEST(JpegCodec, ASideOverTheFormatsLimitIsASizeError) {
  // Each side is tried alone one pixel over the limit, so a check on just the width or just the
  // height would be caught.
  const struct {
    UINT width, height;
    HRESULT result;
  } cases[] = {{65501, 1, WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
               {1, 65501, WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
               {65500, 1, S_OK}};
  for (const auto& c : cases) {
    auto factory = imaging_factory();
    ComPtr<IWICBitmapEncoder> encoder;
    ASSERT_EQ(factory->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, encoder.put()), S_OK);
    auto stream = new_memory_stream();
    ASSERT_EQ(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), S_OK);
    ComPtr<IWICBitmapFrameEncode> frame;
    ASSERT_EQ(encoder->CreateNewFrame(frame.put(), nullptr), S_OK);
    ASSERT_EQ(frame->Initialize(nullptr), S_OK);
    // An oversized frame is still accepted here; the refusal is expected later, from WritePixels.
    ASSERT_EQ(frame->SetSize(c.width, c.height), S_OK);
    GUID format = GUID_WICPixelFormat8bppGray;
    ASSERT_EQ(frame->SetPixelFormat(&format), S_OK);
    // Grey at 8 bits takes one byte a pixel, so the width serves as both stride and buffer size.
    // One row is enough even for the 65501-high case, since the first write is the one refused.
    Bytes row(c.width, 128);
    // Discards an error left by an earlier call, so that the one examined below belongs to
    // WritePixels.
    tessalind::testing::take_recorded_error();
    EXPECT_EQ(frame->WritePixels(1, c.width, c.width, row.data()), c.result) << c.width << " x " << c.height;
    if (FAILED(c.result)) {
      const auto recorded = tessalind::testing::take_recorded_error();
      EXPECT_EQ(recorded.error, c.result);
      EXPECT_NE(recorded.message.find(u"65500"), std::u16string::npos);
    }
  }
}

TEST(JpegCodec, ResolutionRoundTripsInDotsPerInch) {
  const Picture picture = smooth(8, 8, GUID_WICPixelFormat8bppGray, 1);
  ComPtr<IWICBitmapEncoder> encoder;
  ASSERT_EQ(imaging_factory()->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, encoder.put()), S_OK);
  auto stream = new_memory_stream();
  ASSERT_EQ(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), S_OK);
  ComPtr<IWICBitmapFrameEncode> frame;
  ASSERT_EQ(encoder->CreateNewFrame(frame.put(), nullptr), S_OK);
  ASSERT_EQ(frame->Initialize(nullptr), S_OK);
  ASSERT_EQ(frame->SetSize(8, 8), S_OK);
  // The two axes differ so that swapping them would fail.
  ASSERT_EQ(frame->SetResolution(72, 144), S_OK);
  GUID format = picture.format;
  ASSERT_EQ(frame->SetPixelFormat(&format), S_OK);
  ASSERT_EQ(frame->WritePixels(8, 8, 64, const_cast<BYTE*>(picture.pixels.data())), S_OK);
  // The frame has to be committed before its encoder; the stream holds a complete file after both.
  ASSERT_EQ(frame->Commit(), S_OK);
  ASSERT_EQ(encoder->Commit(), S_OK);
  double dpi_x = 0, dpi_y = 0;
  ASSERT_EQ(first_frame(contents_of(stream.get()))->GetResolution(&dpi_x, &dpi_y), S_OK);
  // Exact comparison works because JPEG can store whole dots per inch, so 72 and 144 need no
  // conversion.
  EXPECT_EQ(dpi_x, 72.0);
  EXPECT_EQ(dpi_y, 144.0);
}

// The first marker segment of type marker in a JPEG file, from its 0xFF.
std::size_t marker_at(const Bytes& file, BYTE marker) {
  // The search begins after the two-byte start-of-image marker. It compares raw byte pairs without
  // following segment lengths, so the first match counts wherever it stands.
  for (std::size_t i = 2; i + 1 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == marker) return i;
  // A fatal assertion cannot be used in a function that returns a value, so the failure is
  // recorded and 0 returned.
  ADD_FAILURE() << "no marker " << int{marker};
  return 0;
}

TEST(JpegCodec, FeaturesItDoesNotDecodeAreRefusedAsUnsupported) {
  const Picture picture = smooth(16, 16, GUID_WICPixelFormat24bppBGR, 3);
  const Bytes baseline = encode({&GUID_ContainerFormatJpeg, &picture});
  // 0xC0 marks a baseline frame header. The tests below alter copies of this header and leave the
  // rest of the file as it was.
  const std::size_t frame = marker_at(baseline, 0xC0);
  Bytes twelve_bit = baseline;
  // The marker and the segment length take two bytes each, which puts the precision at offset 4.
  twelve_bit[frame + 4] = 12;  // the sample precision
  Bytes lossless = baseline;
  // 0xC3 announces a lossless frame, and 0xC5 below a differential one as used in hierarchical
  // files.
  lossless[frame + 1] = 0xC3;
  Bytes hierarchical = baseline;
  hierarchical[frame + 1] = 0xC5;
  for (const Bytes* file : {&twelve_bit, &lossless, &hierarchical}) {
    ComPtr<IWICBitmapDecoder> decoder;
    EXPECT_EQ(decode(*file, decoder), WINCODEC_ERR_UNSUPPORTEDOPERATION) << file - &twelve_bit;
  }
  // Six bytes keep the marker, the length, the precision and half of the two-byte height, so the
  // file stops inside the frame header.
  Bytes truncated_header(baseline.begin(), baseline.begin() + frame + 6);
  ComPtr<IWICBitmapDecoder> decoder;
  EXPECT_EQ(decode(truncated_header, decoder), WINCODEC_ERR_BADHEADER) << "a bad header stays a bad header";
}

TEST(JpegCodec, AProgressiveFileOfTooManyScansIsRefused) {
  // The fixture's last scan repeated: each repeat is one more pass over the frame.
  const Bytes fixture = read_fixture("progressive.jpg");
  // Finds the last start-of-scan marker by overwriting the position at each match. Scan data
  // cannot imitate it, because JPEG follows a 0xFF data byte with a zero.
  std::size_t last_scan = 0;
  for (std::size_t i = 0; i + 1 < fixture.size(); ++i)
    if (fixture[i] == 0xFF && fixture[i + 1] == 0xDA) last_scan = i;
  const std::size_t end = fixture.size() - 2;  // the end-of-image marker
  // Builds the fixture without its end marker, then the last scan the given number of times, then
  // the end marker, so the scan count grows by exactly copies.
  auto repeated = [&](int copies) {
    Bytes file(fixture.begin(), fixture.begin() + end);
    for (int i = 0; i < copies; ++i)
      file.insert(file.end(), fixture.begin() + last_scan, fixture.begin() + end);
    file.insert(file.end(), fixture.begin() + end, fixture.end());
    return file;
  };
  const struct {
    int copies;
    HRESULT expected;
  } cases[] = {{20, S_OK}, {1200, WINCODEC_ERR_BADIMAGE}};
  for (const auto& c : cases) {
    const auto frame = first_frame(repeated(c.copies));
    // The frame is expected even with 1200 copies: opening the file succeeds and the scan limit
    // takes effect when pixels are asked for.
    ASSERT_TRUE(frame);
    // Room for three rows of 12 bytes, matching the stride passed to CopyPixels.
    Bytes pixels(4 * 3 * 3);
    tessalind::testing::take_recorded_error();
    EXPECT_EQ(frame->CopyPixels(nullptr, 12, static_cast<UINT>(pixels.size()), pixels.data()), c.expected)
        << c.copies;
    if (FAILED(c.expected)) {
      const auto recorded = tessalind::testing::take_recorded_error();
      EXPECT_EQ(recorded.error, c.expected);
      EXPECT_NE(recorded.message.find(u"at most 1000 scans"), std::u16string::npos);
    }
  }
}

}  // namespace
}  // namespace test
