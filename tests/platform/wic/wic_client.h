// What the imaging tests use to call the imaging service the way a client does: through
// CoCreateInstanceFromApp, its interfaces and the platform's streams.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tessalind/abi/com_ptr.h"
#include "tessalind/abi/streams.h"
#include "tessalind/abi/winrt.h"
#include "tessalind/platform/wincodec.h"
#include "tests/support/imaging_factory.h"

// gtest finds PrintTo by argument-dependent lookup when it reports a failed comparison, so a
// mismatch of pixel or container formats shows a readable GUID. Without it the message would be a
// dump of sixteen raw bytes.
inline void PrintTo(const GUID& g, std::ostream* out) {
  // The text is 38 characters, 32 hex digits with four hyphens and two braces, and the terminator
  // makes 39.
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                g.Data4[7]);
  *out << text;
}

namespace test {

using tessalind::ComPtr;
using tessalind::HString;
using Bytes = std::vector<BYTE>;

inline ComPtr<IWICImagingFactory2> imaging_factory() {
  ComPtr<IWICImagingFactory2> factory;
  // EXPECT and not ASSERT, here and in the other helpers that return a value: ASSERT_* expands to
  // a plain return, which compiles only in a function returning void. A failure is recorded and
  // the helper runs on.
  EXPECT_EQ(tessalind::testing::create_imaging_factory(factory.put()), S_OK);
  return factory;
}

// A growable COM stream: the platform's memory stream behind its stream adapter.
inline ComPtr<IStream> new_memory_stream() {
  ComPtr<IInspectable> memory;
  EXPECT_EQ(
      RoActivateInstance(HString(u"Windows.Storage.Streams.InMemoryRandomAccessStream").get(), memory.put()),
      S_OK);
  // The memory stream's local pointer goes at return, so from then on the storage lives through
  // the reference that the adapter holds.
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateStreamOverRandomAccessStream(memory.get(), IStream::iid, stream.put_void()), S_OK);
  return stream;
}

// Everything in the stream, from its start.
inline Bytes contents_of(IStream* stream) {
  // After a write the position is at the end, where a read would give nothing. The rewind is made
  // on the caller's own stream, which this function leaves at its end.
  EXPECT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
  Bytes bytes;
  BYTE chunk[4096];
  for (;;) {
    ULONG read = 0;
    // A short read may come back as S_FALSE, which still counts as success. The loop therefore
    // ends on a read of zero bytes or on a failure: 5000 bytes arrive as 4096, 904 and 0.
    const HRESULT hr = stream->Read(chunk, sizeof chunk, &read);
    EXPECT_TRUE(SUCCEEDED(hr));
    bytes.insert(bytes.end(), chunk, chunk + read);
    if (read == 0 || FAILED(hr)) return bytes;
  }
}

// A stream over the caller's bytes, which must outlive it.
inline ComPtr<IWICStream> stream_over(const Bytes& bytes) {
  ComPtr<IWICStream> stream;
  EXPECT_EQ(imaging_factory()->CreateStream(stream.put()), S_OK);
  // The cast only satisfies the parameter type. The stream works on these very bytes, so a Write
  // through it would change the caller's vector.
  EXPECT_EQ(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())),
            S_OK);
  return stream;
}

// Returns the result unchecked, so a test can also pass bytes that must be refused. The decoder
// may read later than this call, through the stream it keeps, so the bytes must outlive the
// decoder and its frames.
inline HRESULT decode(const Bytes& bytes, ComPtr<IWICBitmapDecoder>& decoder) {
  return imaging_factory()->CreateDecoderFromStream(stream_over(bytes).get(), &GUID_VendorMicrosoftBuiltIn,
                                                    WICDecodeMetadataCacheOnDemand, decoder.put());
}

// Rows of pixels in one format, packed at stride.
struct Picture {
  UINT width = 0;
  UINT height = 0;
  // The layout of the pixels, and the format that encode asks the frame to store.
  GUID format{};
  UINT stride = 0;
  Bytes pixels;
  // Empty means that there is no palette: encode then skips SetPalette, and read_frame leaves it
  // so when the frame has none.
  std::vector<WICColor> palette;
};

// Adding 7 rounds up to whole bytes, with no padding to four: 10 pixels of 1 bit give 17 / 8 = 2,
// and 3 pixels of 24 bits give 79 / 8 = 9. The product is formed in UINT and must fit it.
inline UINT packed_stride(UINT width, UINT bits_per_pixel) { return (width * bits_per_pixel + 7) / 8; }

// A picture of recognisable bytes: each byte a function of its position.
inline Picture pattern(UINT width, UINT height, const GUID& format, UINT bits_per_pixel) {
  Picture picture{width, height, format, packed_stride(width, bits_per_pixel), {}, {}};
  // Widened before multiplying, so that the size is not computed in 32 bits.
  picture.pixels.resize(std::size_t{picture.stride} * height);
  // Multiplying by 37 alone would repeat every 256 bytes and make rows at such a distance equal.
  // The i / 7 term breaks that: byte 0 is 0, while byte 256 is 36.
  for (std::size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = static_cast<BYTE>(i * 37 + i / 7);
  return picture;
}

// The vector is sized from the announced count, then cut to the number of colours that GetColors
// says it wrote.
inline std::vector<WICColor> palette_colors(IWICPalette* palette) {
  UINT count = 0;
  EXPECT_EQ(palette->GetColorCount(&count), S_OK);
  std::vector<WICColor> colors(count);
  UINT actual = 0;
  EXPECT_EQ(palette->GetColors(count, colors.data(), &actual), S_OK);
  colors.resize(actual);
  return colors;
}

inline ComPtr<IWICPalette> palette_of(const std::vector<WICColor>& colors) {
  ComPtr<IWICPalette> palette;
  EXPECT_EQ(imaging_factory()->CreatePalette(palette.put()), S_OK);
  // InitializeCustom takes a pointer to non-const colours, so it gets a copy and the caller's
  // vector stays const.
  std::vector<WICColor> copy = colors;
  EXPECT_EQ(palette->InitializeCustom(copy.data(), static_cast<UINT>(copy.size())), S_OK);
  return palette;
}

// The frame's pixels, packed, with its palette when it has one.
inline Picture read_frame(IWICBitmapSource* frame, UINT bits_per_pixel) {
  Picture picture;
  EXPECT_EQ(frame->GetSize(&picture.width, &picture.height), S_OK);
  EXPECT_EQ(frame->GetPixelFormat(&picture.format), S_OK);
  // bits_per_pixel comes from the caller and is not checked against the frame's format. It must
  // match, since both the stride and the buffer size follow from it.
  picture.stride = packed_stride(picture.width, bits_per_pixel);
  picture.pixels.resize(std::size_t{picture.stride} * picture.height);
  EXPECT_EQ(frame->CopyPixels(nullptr, picture.stride, static_cast<UINT>(picture.pixels.size()),
                              picture.pixels.data()),
            S_OK);
  ComPtr<IWICPalette> palette;
  EXPECT_EQ(imaging_factory()->CreatePalette(palette.put()), S_OK);
  // A failure here is the ordinary answer of a frame without a palette, so it is not reported as
  // an error.
  if (SUCCEEDED(frame->CopyPalette(palette.get()))) picture.palette = palette_colors(palette.get());
  return picture;
}

// Gives a null frame when decoding fails, after recording the failure. The decoder itself is
// released at return, and the frame keeps what it needs of it.
inline ComPtr<IWICBitmapFrameDecode> first_frame(const Bytes& bytes) {
  ComPtr<IWICBitmapDecoder> decoder;
  EXPECT_EQ(decode(bytes, decoder), S_OK);
  ComPtr<IWICBitmapFrameDecode> frame;
  if (decoder) {
    EXPECT_EQ(decoder->GetFrame(0, frame.put()), S_OK);
  }
  return frame;
}

// How a test encodes: one frame, default options unless it changes them.
struct EncodeRequest {
  const GUID* container = &GUID_ContainerFormatPng;
  // Must be set before encode, which dereferences it at once. Neither pointer is owned, so both
  // targets must live through the call.
  const Picture* picture = nullptr;
  bool interlace = false;
  float quality = 0;  // 0 keeps the default
};

// Encodes the picture in its own format; the stored format comes back in stored.
inline Bytes encode(const EncodeRequest& request, GUID* stored = nullptr) {
  const Picture& picture = *request.picture;
  auto factory = imaging_factory();
  ComPtr<IWICBitmapEncoder> encoder;
  EXPECT_EQ(factory->CreateEncoder(*request.container, nullptr, encoder.put()), S_OK);
  auto stream = new_memory_stream();
  EXPECT_EQ(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), S_OK);
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  EXPECT_EQ(encoder->CreateNewFrame(frame.put(), options.put()), S_OK);
  // Writes one named option into the bag from CreateNewFrame. The calls must come before the
  // frame's Initialize, which is where the bag is handed over.
  auto write_option = [&](const char16_t* name, VARIANT value) {
    PROPBAG2 property{};
    property.pstrName = const_cast<char16_t*>(name);
    EXPECT_EQ(options->Write(1, &property, &value), S_OK);
  };
  if (request.interlace) {
    VARIANT value{};
    value.vt = VT_BOOL;
    value.boolVal = VARIANT_TRUE;
    write_option(u"InterlaceOption", value);
  }
  if (request.quality > 0) {
    VARIANT value{};
    value.vt = VT_R4;
    value.fltVal = request.quality;
    write_option(u"ImageQuality", value);
  }
  EXPECT_EQ(frame->Initialize(options.get()), S_OK);
  EXPECT_EQ(frame->SetSize(picture.width, picture.height), S_OK);
  // SetPixelFormat may replace the format with the one that the container will store, so it works
  // on a copy and the picture stays as it was.
  GUID format = picture.format;
  EXPECT_EQ(frame->SetPixelFormat(&format), S_OK);
  if (stored) *stored = format;
  if (!picture.palette.empty()) {
    EXPECT_EQ(frame->SetPalette(palette_of(picture.palette).get()), S_OK);
  }
  EXPECT_EQ(frame->WritePixels(picture.height, picture.stride, static_cast<UINT>(picture.pixels.size()),
                               const_cast<BYTE*>(picture.pixels.data())),
            S_OK);
  // The frame is committed before its encoder, and the stream is read after both, when the file is
  // complete.
  EXPECT_EQ(frame->Commit(), S_OK);
  EXPECT_EQ(encoder->Commit(), S_OK);
  return contents_of(stream.get());
}

inline Bytes read_fixture(const std::string& name) {
  // Binary mode keeps line-end translation away from the image bytes. A missing file fails with
  // its name in the message.
  std::ifstream in(std::string(TESSALIND_WIC_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace test
