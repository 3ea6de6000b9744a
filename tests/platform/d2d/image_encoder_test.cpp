// A target's pixels written by the imaging service's image encoder into a PNG frame and
// read back: the route the component's SaveAsPng takes.

#include <gtest/gtest.h>

#include "tessalind/abi/com_stream.h"
#include "tessalind/abi/streams.h"
#include "tessalind/platform/wincodec.h"
#include "tests/platform/d2d/device_stack.h"
#include "tests/support/imaging_factory.h"

namespace {

using tessalind::ComPtr;
using namespace tessalind::testing;

// Draws a small target that is red on the left and blue on the right, encodes it as PNG into an
// in-memory stream, then decodes that stream and compares the pixels with those read directly from
// the target. The target must be finished with EndDraw before the image encoder takes it, and the
// same stream serves first the writer and then the reader. Each step needs the object made by the
// one before it, so a failed call ends the test at once.
TEST(ImageEncoder, WritesATargetBitmapIntoAPngFrameAsDrawn) {
  RenderContext r(6, 4);
  r.context->BeginDraw();
  const D2D1_COLOR_F blue{0, 0, 1, 1};
  r.context->Clear(&blue);
  const D2D1_RECT_F left{0, 0, 3, 4};
  r.context->FillRectangle(&left, r.brush(1, 0, 0).get());
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);

  ComPtr<IWICImagingFactory2> imaging;
  ASSERT_EQ(tessalind::testing::create_imaging_factory(imaging.put()), S_OK);
  ComPtr<IInspectable> memory;
  const tessalind::HString name(u"Windows.Storage.Streams.InMemoryRandomAccessStream");
  ASSERT_EQ(RoActivateInstance(name.get(), memory.put()), S_OK);
  ComPtr<IStream> stream;
  ASSERT_EQ(CreateStreamOverRandomAccessStream(memory.get(), IStream::iid, stream.put_void()), S_OK);

  ComPtr<IWICBitmapEncoder> encoder;
  ASSERT_EQ(imaging->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put()), S_OK);
  ASSERT_EQ(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), S_OK);
  ComPtr<IWICBitmapFrameEncode> frame;
  ASSERT_EQ(encoder->CreateNewFrame(frame.put(), nullptr), S_OK);
  ASSERT_EQ(frame->Initialize(nullptr), S_OK);
  ComPtr<IWICImageEncoder> image_encoder;
  ASSERT_EQ(imaging->CreateImageEncoder(r.device.get(), image_encoder.put()), S_OK);
  ASSERT_EQ(image_encoder->WriteFrame(r.target.get(), frame.get(), nullptr), S_OK);
  // The frame has to be committed before its encoder; the encoder's own commit then completes the
  // file in the stream.
  ASSERT_EQ(frame->Commit(), S_OK);
  ASSERT_EQ(encoder->Commit(), S_OK);

  // Writing has moved the stream's position, so the decoder would not start at the PNG signature
  // without this rewind.
  ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
  ComPtr<IWICBitmapDecoder> decoder;
  ASSERT_EQ(
      imaging->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put()),
      S_OK);
  ComPtr<IWICBitmapFrameDecode> decoded;
  ASSERT_EQ(decoder->GetFrame(0, decoded.put()), S_OK);
  ComPtr<IWICFormatConverter> converter;
  ASSERT_EQ(imaging->CreateFormatConverter(converter.put()), S_OK);
  // The decoded frame may have another channel order or straight alpha; converting it to
  // premultiplied BGRA makes its values comparable with the packed ones from the target.
  ASSERT_EQ(converter->Initialize(decoded.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                  nullptr, 0, WICBitmapPaletteTypeCustom),
            S_OK);
  UINT width = 0, height = 0;
  ASSERT_EQ(converter->GetSize(&width, &height), S_OK);
  ASSERT_EQ(width, 6u);
  ASSERT_EQ(height, 4u);
  std::vector<std::uint32_t> pixels(24);
  // A row is 6 pixels of 4 bytes, 24 bytes, and 4 rows make the 96 bytes of the buffer.
  ASSERT_EQ(converter->CopyPixels(nullptr, 24, 96, reinterpret_cast<BYTE*>(pixels.data())), S_OK);
  EXPECT_EQ(pixels, r.pixels().values);
  EXPECT_EQ(pixels[0], 0xFFFF0000u);
  EXPECT_EQ(pixels[5], 0xFF0000FFu);
}

}  // namespace
