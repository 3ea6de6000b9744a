// Files that are no image, are cut short or are damaged fail with the imaging service's errors, at the first
// call that needs what is missing, and never hand out pixels.
#include "wic_client.h"

namespace test {
namespace {

Bytes sample_file(const GUID& container) {
  static const Picture picture = pattern(24, 16, GUID_WICPixelFormat24bppBGR, 24);
  return encode({&container, &picture});
}

// Decodes the bytes all the way; returns the first failure (S_OK when every call worked), and the frames'
// pixels, each row 16 bytes a pixel apart so that any format fits.
HRESULT decode_fully(const Bytes& bytes, std::vector<Bytes>* frames = nullptr) {
  ComPtr<IWICBitmapDecoder> decoder;
  HRESULT hr = decode(bytes, decoder);
  if (FAILED(hr)) return hr;
  UINT count = 0;
  if (hr = decoder->GetFrameCount(&count); FAILED(hr)) return hr;
  for (UINT i = 0; i < count; ++i) {
    ComPtr<IWICBitmapFrameDecode> frame;
    if (hr = decoder->GetFrame(i, frame.put()); FAILED(hr)) return hr;
    UINT width = 0, height = 0;
    frame->GetSize(&width, &height);
    Bytes pixels(std::size_t{width} * height * 16);
    if (hr = frame->CopyPixels(nullptr, width * 16, static_cast<UINT>(pixels.size()), pixels.data());
        FAILED(hr))
      return hr;
    if (frames) frames->push_back(std::move(pixels));
  }
  return S_OK;
}

bool is_decode_error(HRESULT hr) {
  return hr == WINCODEC_ERR_BADHEADER || hr == WINCODEC_ERR_BADIMAGE ||
         hr == WINCODEC_ERR_COMPONENTNOTFOUND || hr == WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT ||
         hr == WINCODEC_ERR_UNSUPPORTEDOPERATION || hr == WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
}

TEST(DecodeErrors, BytesThatAreNoImageFindNoDecoder) {
  for (const Bytes& bytes : {Bytes{}, Bytes{'h', 'e', 'l', 'l', 'o'}, Bytes(64, 0), Bytes{0x89, 'P', 'N'}}) {
    ComPtr<IWICBitmapDecoder> decoder;
    EXPECT_EQ(decode(bytes, decoder), WINCODEC_ERR_COMPONENTNOTFOUND);
    EXPECT_FALSE(decoder);
  }
}

// A file cut anywhere either fails with a decoding error or, where what was cut held no pixels (a GIF's
// trailer, a TIFF's unused tail), gives exactly the frames of the whole file: never invented pixels.
TEST(DecodeErrors, EveryCutOfEveryContainerFailsOrKeepsOnlyWholeFrames) {
  for (const char* name :
       {"animation.gif", "interlaced.gif", "pages.tif", "palette.tif", "bilevel.tif", "ycbcr_jpeg.tif",
        "tiled.tif", "progressive.jpg", "cmyk.jpg", "rgba16.png", "palette_interlaced.png"}) {
    const Bytes whole = read_fixture(name);
    std::vector<Bytes> expected;
    ASSERT_EQ(decode_fully(whole, &expected), S_OK) << name;
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
      std::vector<Bytes> frames;
      const HRESULT hr = decode_fully(Bytes(whole.begin(), whole.begin() + cut), &frames);
      if (SUCCEEDED(hr)) {
        ASSERT_LE(frames.size(), expected.size()) << name << " cut at " << cut;
        for (std::size_t i = 0; i < frames.size(); ++i)
          EXPECT_EQ(frames[i], expected[i]) << name << " cut at " << cut;
      } else {
        EXPECT_TRUE(is_decode_error(hr)) << name << " cut at " << cut << ": " << std::hex << hr;
      }
    }
  }
}

TEST(DecodeErrors, EveryCutOfAnEncodedFileFails) {
  for (const GUID* container : {&GUID_ContainerFormatPng, &GUID_ContainerFormatJpeg}) {
    const Bytes whole = sample_file(*container);
    ASSERT_EQ(decode_fully(whole), S_OK);
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
      const HRESULT hr = decode_fully(Bytes(whole.begin(), whole.begin() + cut));
      EXPECT_TRUE(hr == WINCODEC_ERR_BADHEADER || hr == WINCODEC_ERR_BADIMAGE ||
                  hr == WINCODEC_ERR_COMPONENTNOTFOUND)
          << "cut at " << cut << " of " << whole.size() << ": " << std::hex << hr;
    }
  }
}

TEST(DecodeErrors, CutPixelDataFailsAtCopyPixelsNotBefore) {
  const Bytes whole = sample_file(GUID_ContainerFormatPng);
  const Bytes cut(whole.begin(), whole.end() - 30);  // inside the image data
  ComPtr<IWICBitmapDecoder> decoder;
  ASSERT_EQ(decode(cut, decoder), S_OK);
  ComPtr<IWICBitmapFrameDecode> frame;
  ASSERT_EQ(decoder->GetFrame(0, frame.put()), S_OK);
  UINT width = 0, height = 0;
  ASSERT_EQ(frame->GetSize(&width, &height), S_OK);
  EXPECT_EQ(width, 24u);
  Bytes pixels(24 * 16 * 3);
  EXPECT_EQ(frame->CopyPixels(nullptr, 24 * 3, static_cast<UINT>(pixels.size()), pixels.data()),
            WINCODEC_ERR_BADIMAGE);
  // The failure stays, for the whole frame and for any part of it.
  EXPECT_EQ(frame->CopyPixels(nullptr, 24 * 3, static_cast<UINT>(pixels.size()), pixels.data()),
            WINCODEC_ERR_BADIMAGE);
  const WICRect first_row{0, 0, 24, 1};
  EXPECT_EQ(frame->CopyPixels(&first_row, 24 * 3, 24 * 3, pixels.data()), WINCODEC_ERR_BADIMAGE);
}

TEST(DecodeErrors, DamagedBytesFailOrDecodeButNeverCrash) {
  std::vector<Bytes> files = {sample_file(GUID_ContainerFormatPng), sample_file(GUID_ContainerFormatJpeg)};
  for (const char* name : {"animation.gif", "pages.tif", "cmyk.tif", "grey.jpg"})
    files.push_back(read_fixture(name));
  for (const Bytes& whole : files) {
    for (std::size_t at = 0; at < whole.size(); at += 3) {
      Bytes damaged = whole;
      damaged[at] ^= 0x5A;
      const HRESULT hr = decode_fully(damaged);
      EXPECT_TRUE(hr == S_OK || is_decode_error(hr)) << "byte " << at << ": " << std::hex << hr;
    }
  }
}

TEST(DecodeErrors, AGifFrameLargerThanItsBytesCouldHoldIsABadImage) {
  // A 16000 x 16000 image (within the frame limit) described in a file of a few dozen bytes: refused before
  // its pixels are allocated.
  const Bytes file = {'G',  'I',  'F',  '8',  '9', 'a', 1,   0,    1,    0, 0x80, 0,
                      0,    0,    0,    0,    255, 255, 255, 0x2C, 0,    0, 0,    0,
                      0x80, 0x3E, 0x80, 0x3E, 0,   2,   2,   0x44, 0x01, 0, 0x3B};
  ComPtr<IWICBitmapDecoder> decoder;
  ASSERT_EQ(decode(file, decoder), S_OK);
  ComPtr<IWICBitmapFrameDecode> frame;
  ASSERT_EQ(decoder->GetFrame(0, frame.put()), S_OK);
  UINT width = 0, height = 0;
  ASSERT_EQ(frame->GetSize(&width, &height), S_OK);
  EXPECT_EQ(width, 16000u);
  BYTE pixel = 0;
  const WICRect one{0, 0, 1, 1};
  EXPECT_EQ(frame->CopyPixels(&one, 1, 1, &pixel), WINCODEC_ERR_BADIMAGE);
}

TEST(DecodeErrors, PngWithABadChecksumIsABadImage) {
  Bytes file = sample_file(GUID_ContainerFormatPng);
  // The last bytes are the end chunk's checksum; the image data's checksum sits just before IEND.
  file[file.size() - 12 - 1] ^= 0xFF;
  EXPECT_EQ(decode_fully(file), WINCODEC_ERR_BADIMAGE);
}

}  // namespace
}  // namespace test
