// Encoding into a client's stream and decoding it again, through the component only:
// ImageStream, the PNG and JPEG encoders and their frames, the decoder and its frames.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/component/imaging/imaging_client.h"

namespace tessalind::testing {
namespace {

// Either encoder, through the same three members.
template <typename Encoder>
ComPtr<__IBitmapFrameEncodePublicNonVirtuals> start_frame(Encoder* encoder,
                                                          __IImageStreamPublicNonVirtuals* stream,
                                                          std::uint32_t width, std::uint32_t height,
                                                          const GUID& format) {
  // The order counts: the encoder must have its stream before it can create a frame, and the frame
  // must be initialised before it takes a size and a format. Rows can follow once this returns.
  EXPECT_EQ(encoder->Initialize(stream), S_OK);
  ComPtr<__IBitmapFrameEncodePublicNonVirtuals> frame;
  EXPECT_EQ(encoder->CreateNewFrame(frame.put()), S_OK);
  EXPECT_EQ(frame->Initialize(), S_OK);
  EXPECT_EQ(frame->SetSize(width, height), S_OK);
  EXPECT_EQ(frame->SetPixelFormat(format), S_OK);
  return frame;
}

// Holds the factory and the two halves of a round trip. write_png puts a finished image into a
// client's stream; decode_bgra reads any supported image back in one fixed layout, so a test can
// compare plain bytes whichever encoder wrote them.
class EncodeDecode : public ComponentTest {
 protected:
  void TearDown() override {
    // The fixture's members outlive TearDown, so the factory is let go here, before the base class
    // tears down.
    factory_.reset();
    ComponentTest::TearDown();
  }

  ComPtr<__IImageStreamPublicNonVirtuals> image_stream_over(IRandomAccessStream* stream) {
    ComPtr<__IImageStreamPublicNonVirtuals> image_stream;
    EXPECT_EQ(factory_->CreateStream(stream, image_stream.put()), S_OK);
    return image_stream;
  }

  // Writes rows (32bppBGRA, width × height) as PNG into stream.
  void write_png(IRandomAccessStream* stream, std::uint32_t width, std::uint32_t height, Bytes rows) {
    const auto image_stream = image_stream_over(stream);
    ComPtr<__IPngBitmapEncoderPublicNonVirtuals> encoder;
    // A failed ASSERT leaves only this helper, not the test that called it; the test then goes on
    // and fails when it decodes.
    ASSERT_EQ(factory_->CreatePngEncoder(encoder.put()), S_OK);
    const auto frame = start_frame(encoder.get(), image_stream.get(), width, height, format_bgra32);
    // The size is passed twice: first the bytes the caller claims to supply, then the length of
    // the array. Rows are packed without padding, so the stride is just width × 4.
    ASSERT_EQ(frame->WritePixels(height, width * 4, std::uint32_t(rows.size()), std::uint32_t(rows.size()),
                                 rows.data()),
              S_OK);
    // Commits go from the inside out: frame, encoder, stream. An encoder refuses to commit while
    // its frame is still open.
    ASSERT_EQ(frame->Commit(), S_OK);
    ASSERT_EQ(encoder->Commit(), S_OK);
    ASSERT_EQ(image_stream->Commit(), S_OK);
  }

  // The first frame of the image in stream, as 32bppBGRA rows.
  Bytes decode_bgra(IRandomAccessStream* stream, std::uint32_t expected_width) {
    // Writing leaves the stream's position behind the image, so it is set back to the start before
    // the decoder reads.
    EXPECT_EQ(stream->Seek(0), S_OK);
    ComPtr<__IBitmapDecoderPublicNonVirtuals> decoder;
    EXPECT_EQ(factory_->CreateDecoderFromStream(stream, 0, decoder.put()), S_OK);
    // EXPECT does not stop the function, so a missing decoder has to be caught here. The empty
    // result then also fails the caller's comparison.
    if (!decoder) return {};
    std::uint32_t frames = 0;
    EXPECT_EQ(decoder->GetFrameCount(&frames), S_OK);
    EXPECT_EQ(frames, 1u);
    ComPtr<__IBitmapFrameDecodePublicNonVirtuals> frame;
    EXPECT_EQ(decoder->GetFrame(0, frame.put()), S_OK);
    // The decoded frame may have the container's own pixel format. Converting it gives every
    // caller B, G, R, A order, with alpha 255 where the container stores none.
    const auto bitmap = converted(factory_.get(), frame.get(), format_bgra32);
    Size size{};
    EXPECT_EQ(bitmap->GetSize(&size), S_OK);
    // Only the width is checked here; a wrong height shows up as a wrong number of bytes when the
    // caller compares the rows.
    EXPECT_EQ(size.Width, float(expected_width));
    return read_pixels(bitmap.get(), expected_width * 4);
  }

  ComPtr<__IImageFactoryPublicNonVirtuals> factory_ = image_factory();
};

// Packed BGRA rows whose four channels follow different formulas, so that swapped channels, rows
// or columns would show. Sides of up to 16 keep each value within a byte: at x = 15, y = 7 the
// pixel is 240, 112, 150, 150.
Bytes gradient(std::uint32_t width, std::uint32_t height) {
  // Widening the first factor makes the whole product a size_t, so it cannot wrap at 32 bits.
  Bytes rows(std::size_t{width} * height * 4);
  std::uint8_t* pixel = rows.data();
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x, pixel += 4) {
      pixel[0] = std::uint8_t(x * 16);
      pixel[1] = std::uint8_t(y * 16);
      pixel[2] = std::uint8_t(128 + x + y);
      // Opaque along the first row and the first column and more transparent away from them, so a
      // lost or altered alpha is noticed too.
      pixel[3] = std::uint8_t(255 - x * y);
    }
  return rows;
}

TEST_F(EncodeDecode, PngRoundTripsExactlyThroughAMemoryStream) {
  const auto stream = memory_stream();
  const Bytes rows = gradient(16, 8);
  write_png(stream.get(), 16, 8, rows);
  std::uint64_t size = 0;
  EXPECT_EQ(stream->get_Size(&size), S_OK);
  // Eight bytes is the length of the PNG signature, so a larger size means that image data follows
  // it.
  EXPECT_GT(size, 8u) << "the PNG bytes are in the caller's stream";
  // Exact equality is right here: PNG is lossless and stores the alpha separately from the
  // colours.
  EXPECT_EQ(decode_bgra(stream.get(), 16), rows);
}

TEST_F(EncodeDecode, PngRoundTripsThroughAFile) {
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                           "/tessalind-imaging-" +
                           std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png";
  const std::u16string wide(path.begin(), path.end());
  const Bytes rows = gradient(5, 3);
  {
    // The writing stream lives only in this inner block. It is released before the file is opened
    // again, so the decoder works from a stream of its own.
    ComPtr<IRandomAccessStream> file;
    ASSERT_EQ(CreateRandomAccessStreamOnFile(wide.c_str(), TESSALIND_FILE_ACCESS_READ_WRITE,
                                             IRandomAccessStream::iid, file.put_void()),
              S_OK);
    write_png(file.get(), 5, 3, rows);
  }
  ComPtr<IRandomAccessStream> file;
  ASSERT_EQ(CreateRandomAccessStreamOnFile(wide.c_str(), TESSALIND_FILE_ACCESS_READ, IRandomAccessStream::iid,
                                           file.put_void()),
            S_OK);
  EXPECT_EQ(decode_bgra(file.get(), 5), rows);
  // Released before the file is removed, so no stream is open on it any more.
  file.reset();
  std::remove(path.c_str());
}

TEST_F(EncodeDecode, JpegRoundTripsWithinATolerance) {
  const auto stream = memory_stream();
  const auto image_stream = image_stream_over(stream.get());
  ComPtr<__IJpegBitmapEncoderPublicNonVirtuals> encoder;
  ASSERT_EQ(factory_->CreateJpegEncoder(encoder.put()), S_OK);
  // Rows given as 32bppBGRA: the colour is kept, the alpha dropped.
  const std::uint32_t side = 16;
  Bytes rows;
  // One flat colour over the whole image keeps the loss of JPEG small. The bytes are blue 40,
  // green 120, red 200 and alpha 77.
  for (std::uint32_t i = 0; i < side * side; ++i) rows.insert(rows.end(), {40, 120, 200, 77});
  const auto frame = start_frame(encoder.get(), image_stream.get(), side, side, format_bgra32);
  ASSERT_EQ(
      frame->WritePixels(side, side * 4, std::uint32_t(rows.size()), std::uint32_t(rows.size()), rows.data()),
      S_OK);
  ASSERT_EQ(frame->Commit(), S_OK);
  ASSERT_EQ(encoder->Commit(), S_OK);
  ASSERT_EQ(image_stream->Commit(), S_OK);
  const Bytes decoded = decode_bgra(stream.get(), side);
  // Fatal, because the loop below indexes four bytes at a time, and over an empty result it would
  // check nothing and pass.
  ASSERT_EQ(decoded.size(), rows.size());
  for (std::size_t i = 0; i < decoded.size(); i += 4) {
    EXPECT_NEAR(decoded[i], 40, 6);
    EXPECT_NEAR(decoded[i + 1], 120, 6);
    EXPECT_NEAR(decoded[i + 2], 200, 6);
    // The 77 written does not come back: JPEG has no alpha channel, so the conversion to BGRA
    // fills in 255.
    EXPECT_EQ(decoded[i + 3], 255);
  }
}

TEST_F(EncodeDecode, RowsFromALiveLockAreAcceptedAndOtherAddressesRefused) {
  const Bytes rows = gradient(4, 4);
  const auto bitmap = bitmap_holding(factory_.get(), 4, 4, format_bgra32, rows);
  const auto stream = memory_stream();
  const auto image_stream = image_stream_over(stream.get());
  ComPtr<__IPngBitmapEncoderPublicNonVirtuals> encoder;
  ASSERT_EQ(factory_->CreatePngEncoder(encoder.put()), S_OK);
  const auto frame = start_frame(encoder.get(), image_stream.get(), 4, 4, format_bgra32);
  // Exactly the 4 × 16 bytes the frame needs, so the address alone is the reason for the refusal.
  Bytes own(64);
  EXPECT_EQ(
      frame->WritePixelsFromPointer(4, 16, std::int64_t(reinterpret_cast<std::uintptr_t>(own.data())), 64),
      E_INVALIDARG)
      << "not a lock's address";
  {
    // Covers the whole bitmap: four rows of 16 bytes, 64 in all.
    const auto lock = lock_of(bitmap.get(), {0, 0, 4, 4}, lock_read);
    WinRT::PixelDataAddress address{};
    std::int32_t size = 0;
    ASSERT_EQ(lock->GetDataPointer(&size, &address), S_OK);
    EXPECT_EQ(address.Reserved, 0);
    // One byte more than the lock covers, 65 instead of 64; the range is checked to its end and
    // not only where it starts.
    EXPECT_EQ(frame->WritePixelsFromPointer(4, 16, address.Address, std::uint32_t(size) + 1), E_INVALIDARG)
        << "past the lock's end";
    // The image is written in two calls of two rows each. The second starts 32 bytes into the
    // lock, so an address inside it is as good as its first one, and the frame carries on where
    // the first call stopped.
    EXPECT_EQ(frame->WritePixelsFromPointer(2, 16, address.Address, 32), S_OK);
    EXPECT_EQ(frame->WritePixelsFromPointer(2, 16, address.Address + 32, 32), S_OK);
    // Closed while the variable still holds a reference, so it is the Close and not the last
    // release that makes the address invalid.
    ASSERT_EQ(lock.as<IClosable>()->Close(), S_OK);
    EXPECT_EQ(frame->WritePixelsFromPointer(1, 16, address.Address, 16), E_INVALIDARG)
        << "the lock is closed";
  }
  ASSERT_EQ(frame->Commit(), S_OK);
  ASSERT_EQ(encoder->Commit(), S_OK);
  ASSERT_EQ(image_stream->Commit(), S_OK);
  // The frame has room for four rows and got exactly these, so the three refused calls left
  // nothing in it.
  EXPECT_EQ(decode_bgra(stream.get(), 4), rows);
}

TEST_F(EncodeDecode, WritePixelsNeverClaimsMoreBytesThanItWasGiven) {
  const auto stream = memory_stream();
  const auto image_stream = image_stream_over(stream.get());
  ComPtr<__IPngBitmapEncoderPublicNonVirtuals> encoder;
  ASSERT_EQ(factory_->CreatePngEncoder(encoder.put()), S_OK);
  const auto frame = start_frame(encoder.get(), image_stream.get(), 2, 2, format_bgra32);
  Bytes rows(16, 9);
  // Two rows of 8 bytes need 16, which the array has; the call claims 17, one more than was given,
  // and is refused for that.
  EXPECT_EQ(frame->WritePixels(2, 8, 17, 16, rows.data()), E_INVALIDARG);
  EXPECT_EQ(frame->WritePixels(3, 8, 24, 16, rows.data()), E_INVALIDARG) << "the service's refusal is raised";
  EXPECT_NE(frame->WritePixels(2, 8, 0, 0, nullptr), S_OK) << "no bytes for two rows";
  // The frame is only two rows high, so this succeeding shows that the refused calls used up none
  // of them.
  EXPECT_EQ(frame->WritePixels(2, 8, 16, 16, rows.data()), S_OK);
}

// The rows reach the service straight from the caller's array, which stays read-only for it: stored as
// given, or converted to the container's format first.
TEST_F(EncodeDecode, WritePixelsLeavesTheCallersRowsAsTheyWere) {
  struct Case {
    bool png;
    GUID format;
    const char* what;
  };
  for (const Case& c :
       {Case{true, format_bgra32, "PNG, stored as given"}, Case{true, format_pbgra32, "PNG, unpremultiplied"},
        Case{false, format_bgra32, "JPEG, alpha dropped"}}) {
    const auto stream = memory_stream();
    const auto image_stream = image_stream_over(stream.get());
    // Both encoders are declared outside the branches so that the one in use stays alive until its
    // frame is committed.
    ComPtr<__IPngBitmapEncoderPublicNonVirtuals> png;
    ComPtr<__IJpegBitmapEncoderPublicNonVirtuals> jpeg;
    ComPtr<__IBitmapFrameEncodePublicNonVirtuals> frame;
    if (c.png) {
      ASSERT_EQ(factory_->CreatePngEncoder(png.put()), S_OK);
      frame = start_frame(png.get(), image_stream.get(), 16, 8, c.format);
    } else {
      ASSERT_EQ(factory_->CreateJpegEncoder(jpeg.put()), S_OK);
      frame = start_frame(jpeg.get(), image_stream.get(), 16, 8, c.format);
    }
    Bytes rows = gradient(16, 8);
    for (std::size_t i = 3; i < rows.size(); i += 4) rows[i] = 0x80;  // alpha the colours fit under
    // Copied after the alpha is changed, so the comparison is with exactly the bytes handed to
    // WritePixels.
    const Bytes given = rows;
    ASSERT_EQ(
        frame->WritePixels(8, 16 * 4, std::uint32_t(rows.size()), std::uint32_t(rows.size()), rows.data()),
        S_OK)
        << c.what;
    EXPECT_EQ(rows, given) << c.what;
    // Only the frame is committed. The encoded output is not looked at here, so the encoder and
    // the stream are left uncommitted.
    EXPECT_EQ(frame->Commit(), S_OK) << c.what;
  }
}

TEST_F(EncodeDecode, WritePixelsWithElementsButNoArrayIsANullReference) {
  const auto stream = memory_stream();
  const auto image_stream = image_stream_over(stream.get());
  ComPtr<__IPngBitmapEncoderPublicNonVirtuals> encoder;
  ASSERT_EQ(factory_->CreatePngEncoder(encoder.put()), S_OK);
  const auto frame = start_frame(encoder.get(), image_stream.get(), 2, 2, format_bgra32);
  // The array is said to have 16 elements but is null. That is caught as a null pointer, whatever
  // the service would say to it.
  EXPECT_EQ(frame->WritePixels(2, 8, 16, 16, nullptr), E_POINTER);
  Bytes rows(16, 9);
  EXPECT_EQ(frame->WritePixels(2, 8, 16, 16, rows.data()), S_OK) << "the frame took no rows before";
}

TEST_F(EncodeDecode, OutOfOrderCallsRaiseTheServicesError) {
  const auto stream = memory_stream();
  const auto image_stream = image_stream_over(stream.get());
  ComPtr<__IPngBitmapEncoderPublicNonVirtuals> encoder;
  ASSERT_EQ(factory_->CreatePngEncoder(encoder.put()), S_OK);
  auto* frame = sentinel_pointer<__IBitmapFrameEncodePublicNonVirtuals>();
  EXPECT_TRUE(FAILED(encoder->CreateNewFrame(&frame))) << "before Initialize";
  EXPECT_EQ(frame, nullptr) << "no wrapper around a missing frame";
  // The two refused Initialize calls leave the encoder as it was, so start_frame can still
  // initialise it below.
  EXPECT_EQ(encoder->Initialize(nullptr), E_POINTER);
  ComPtr<__IPalettePublicNonVirtuals> not_a_stream;
  ASSERT_EQ(factory_->CreatePalette(not_a_stream.put()), S_OK);
  // The cast gets an object of another class past the compiler. The component has to notice at run
  // time that it is not one of its image streams.
  EXPECT_EQ(encoder->Initialize(reinterpret_cast<__IImageStreamPublicNonVirtuals*>(not_a_stream.get())),
            E_INVALIDARG);
  const auto started = start_frame(encoder.get(), image_stream.get(), 1, 1, format_bgra32);
  EXPECT_EQ(encoder->Commit(), wincodec_wrong_state) << "the frame is not committed";
  // The size promises one row and none was written, so the frame counts as incomplete.
  EXPECT_NE(started->Commit(), S_OK) << "no rows written";
}

TEST_F(EncodeDecode, AFrameClosedWithoutCommitIsNotCommitted) {
  const auto stream = memory_stream();
  const auto image_stream = image_stream_over(stream.get());
  ComPtr<__IPngBitmapEncoderPublicNonVirtuals> encoder;
  ASSERT_EQ(factory_->CreatePngEncoder(encoder.put()), S_OK);
  const auto frame = start_frame(encoder.get(), image_stream.get(), 1, 1, format_bgra32);
  Bytes pixel(4, 1);
  // All the rows are written before the close, so the missing Commit is the one thing that keeps
  // the frame from being finished.
  ASSERT_EQ(frame->WritePixels(1, 4, 4, 4, pixel.data()), S_OK);
  ASSERT_EQ(frame.as<IClosable>()->Close(), S_OK);
  // The wrapper can still be called after Close, but it answers with RO_E_CLOSED.
  EXPECT_EQ(frame->Commit(), RO_E_CLOSED);
  EXPECT_NE(encoder->Commit(), S_OK) << "the encoder has no committed frame";
}

TEST_F(EncodeDecode, GetPaletteReturnsThePaletteLastSet) {
  const auto stream = memory_stream();
  const auto image_stream = image_stream_over(stream.get());
  ComPtr<__IPngBitmapEncoderPublicNonVirtuals> encoder;
  ASSERT_EQ(factory_->CreatePngEncoder(encoder.put()), S_OK);
  const auto frame = start_frame(encoder.get(), image_stream.get(), 2, 1, format_indexed8);
  ComPtr<__IPalettePublicNonVirtuals> kept;
  // Having no palette is not an error: the call succeeds and gives null.
  EXPECT_EQ(frame->GetPalette(kept.put()), S_OK);
  EXPECT_FALSE(kept) << "none before SetPalette";
  ComPtr<__IPalettePublicNonVirtuals> p, q;
  ASSERT_EQ(factory_->CreatePalette(p.put()), S_OK);
  ASSERT_EQ(factory_->CreatePalette(q.put()), S_OK);
  std::int32_t colors[] = {std::int32_t(0xFF000000), std::int32_t(0xFFFFFFFF)};
  ASSERT_EQ(p->InitializeCustom(2, colors), S_OK);
  // Both palettes hold the same colours, so only their identity tells them apart. The checks below
  // show that the frame returns the very object it was given, not an equal one.
  ASSERT_EQ(q->InitializeCustom(2, colors), S_OK);
  // The count before the frame knows the palette, as the base for the two comparisons below.
  const ULONG p_alone = reference_count(p.get());
  ASSERT_EQ(frame->SetPalette(p.get()), S_OK);
  EXPECT_EQ(frame->GetPalette(kept.put()), S_OK);
  EXPECT_EQ(kept.get(), p.get());
  // The reference just returned would otherwise be counted below along with the frame's own.
  kept.reset();
  ASSERT_EQ(frame->SetPalette(p.get()), S_OK);
  EXPECT_EQ(reference_count(p.get()), p_alone + 1) << "setting the kept palette again takes no reference";
  ASSERT_EQ(frame->SetPalette(q.get()), S_OK);
  EXPECT_EQ(reference_count(p.get()), p_alone) << "the frame no longer holds P";
  EXPECT_EQ(frame->GetPalette(kept.put()), S_OK);
  EXPECT_EQ(kept.get(), q.get());
  // Null is refused, so it is no way to take a palette off a frame.
  EXPECT_EQ(frame->SetPalette(nullptr), E_POINTER);
  // One byte per pixel, each an index into the palette: 0 is black and 1 is white.
  Bytes indices = {0, 1};
  ASSERT_EQ(frame->WritePixels(1, 2, 2, 2, indices.data()), S_OK);
  ASSERT_EQ(frame->Commit(), S_OK);
  ASSERT_EQ(encoder->Commit(), S_OK);
  ASSERT_EQ(image_stream->Commit(), S_OK);
  // Two pixels in B, G, R, A order: black, then white, both opaque. The outer parentheses keep the
  // commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(decode_bgra(stream.get(), 2), (Bytes{0, 0, 0, 255, 255, 255, 255, 255}));
}

TEST_F(EncodeDecode, EachFrameKeepsItsOwnOptions) {
  const auto stream = memory_stream();
  const auto image_stream = image_stream_over(stream.get());
  ComPtr<__IJpegBitmapEncoderPublicNonVirtuals> encoder;
  ASSERT_EQ(factory_->CreateJpegEncoder(encoder.put()), S_OK);
  ASSERT_EQ(encoder->Initialize(image_stream.get()), S_OK);
  ComPtr<__IBitmapFrameEncodePublicNonVirtuals> first, second;
  ASSERT_EQ(encoder->CreateNewFrame(first.put()), S_OK);
  // The second frame is created before the first is initialised, which is the case that would mix
  // up their options.
  ASSERT_EQ(encoder->CreateNewFrame(second.put()), S_OK);
  EXPECT_NE(identity_of(first.get()), identity_of(second.get()));
  // The encoder now keeps only the second frame's options; the first still has its own.
  EXPECT_EQ(first->Initialize(), S_OK);
  EXPECT_EQ(second->Initialize(), S_OK);
  // Closed while both frames are still in use, so the next call shows that they do not depend on
  // the open encoder.
  ASSERT_EQ(encoder.as<IClosable>()->Close(), S_OK);
  EXPECT_EQ(first->SetSize(1, 1), S_OK) << "a frame outlives its closed encoder";
}

TEST_F(EncodeDecode, DecodingFailuresRaiseTheServicesError) {
  const auto stream = memory_stream();
  ComPtr<__IBitmapDecoderPublicNonVirtuals> decoder;
  EXPECT_NE(factory_->CreateDecoderFromStream(stream.get(), 0, decoder.put()), S_OK) << "an empty stream";
  EXPECT_FALSE(decoder);
  EXPECT_EQ(factory_->CreateDecoderFromStream(nullptr, 0, decoder.put()), E_POINTER);
  EXPECT_EQ(factory_->CreateStream(nullptr, nullptr), E_POINTER);
  // The same stream now gets a real image, so the failed attempt on it while empty has not made it
  // unusable.
  write_png(stream.get(), 2, 2, gradient(2, 2));
  ASSERT_EQ(stream->Seek(0), S_OK);
  ASSERT_EQ(factory_->CreateDecoderFromStream(stream.get(), 1, decoder.put()), S_OK);
  auto* frame = sentinel_pointer<__IBitmapFrameDecodePublicNonVirtuals>();
  // Frames count from 0 and this image has one, so index 1 is the first that does not exist.
  EXPECT_NE(decoder->GetFrame(1, &frame), S_OK) << "no second frame";
  EXPECT_EQ(frame, nullptr);
  ComPtr<__IBitmapFrameDecodePublicNonVirtuals> a, b;
  ASSERT_EQ(decoder->GetFrame(0, a.put()), S_OK);
  // Both wrappers are held together, so different identities mean two objects and not one address
  // used twice.
  ASSERT_EQ(decoder->GetFrame(0, b.put()), S_OK);
  EXPECT_NE(identity_of(a.get()), identity_of(b.get())) << "a new wrapper on every call";
}

}  // namespace
}  // namespace tessalind::testing
