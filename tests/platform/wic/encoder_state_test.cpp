// Encoders and their frames refuse calls out of order, rows beyond the frame and buffers that do not hold
// the rows they claim, and write nothing for a frame that was not committed.
#include <functional>

#include "wic_client.h"

namespace test {
namespace {

// One encoding in progress, whose helpers each take it a step further: start() makes an
// uninitialized frame, ready() leaves that frame waiting for rows, write() sends them. A test
// stops at the step whose state it wants to misuse.
struct Session {
  ComPtr<IStream> stream = new_memory_stream();
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  // Three rows of four 32-bit pixels, 48 bytes in all, matching the size and default format that
  // ready() sets.
  Bytes rows = Bytes(4 * 3 * 4, 0x55);

  // A fatal ASSERT cannot be used in a constructor, so a failed creation is only recorded and
  // leaves the encoder null.
  explicit Session(const GUID& container = GUID_ContainerFormatPng) {
    EXPECT_EQ(imaging_factory()->CreateEncoder(container, nullptr, encoder.put()), S_OK);
  }
  // Leaves the frame's own Initialize to the caller, so that cases can call the frame too early or
  // initialize it twice.
  HRESULT start() {
    HRESULT hr = encoder->Initialize(stream.get(), WICBitmapEncoderNoCache);
    if (SUCCEEDED(hr)) hr = encoder->CreateNewFrame(frame.put(), nullptr);
    return hr;
  }
  // Stops at the first failure and returns it. The format is copied because SetPixelFormat takes a
  // pointer it may write through.
  HRESULT ready(const GUID& format = GUID_WICPixelFormat32bppBGRA) {
    HRESULT hr = start();
    if (SUCCEEDED(hr)) hr = frame->Initialize(nullptr);
    if (SUCCEEDED(hr)) hr = frame->SetSize(4, 3);
    GUID requested = format;
    if (SUCCEEDED(hr)) hr = frame->SetPixelFormat(&requested);
    return hr;
  }
  // A size of 0 stands for exactly lines * stride, so write(3) claims 48 bytes. Rows are taken
  // from the start of the buffer on each call; a test that needs a later row calls WritePixels
  // itself.
  HRESULT write(UINT lines, UINT stride = 16, UINT size = 0) {
    return frame->WritePixels(lines, stride, size ? size : lines * stride, rows.data());
  }
  std::size_t bytes_written() { return contents_of(stream.get()).size(); }
};

TEST(EncoderState, MisuseSequencesFailWithTheirErrors) {
  const struct {
    const char* what;
    // Returns the result of the call under test. Results of the calls before it are dropped, so a
    // setup step that fails shows only through that last result.
    std::function<HRESULT(Session&)> steps;
    HRESULT expected;
  } cases[] = {
      {"frame before the encoder has a stream",
       [](Session& s) {
         ComPtr<IWICBitmapFrameEncode> frame;
         return s.encoder->CreateNewFrame(frame.put(), nullptr);
       },
       WINCODEC_ERR_NOTINITIALIZED},
      {"encoder initialized twice",
       [](Session& s) {
         s.encoder->Initialize(s.stream.get(), WICBitmapEncoderNoCache);
         return s.encoder->Initialize(s.stream.get(), WICBitmapEncoderNoCache);
       },
       WINCODEC_ERR_WRONGSTATE},
      {"encoder without a stream",
       [](Session& s) { return s.encoder->Initialize(nullptr, WICBitmapEncoderNoCache); }, E_INVALIDARG},
      {"size before frame Initialize",
       [](Session& s) {
         s.start();
         return s.frame->SetSize(4, 3);
       },
       WINCODEC_ERR_WRONGSTATE},
      {"frame initialized twice",
       [](Session& s) {
         s.start();
         s.frame->Initialize(nullptr);
         return s.frame->Initialize(nullptr);
       },
       WINCODEC_ERR_WRONGSTATE},
      {"rows before a size",
       [](Session& s) {
         s.start();
         s.frame->Initialize(nullptr);
         GUID format = GUID_WICPixelFormat32bppBGRA;
         s.frame->SetPixelFormat(&format);
         return s.write(1);
       },
       WINCODEC_ERR_WRONGSTATE},
      {"rows before a pixel format",
       [](Session& s) {
         s.start();
         s.frame->Initialize(nullptr);
         s.frame->SetSize(4, 3);
         return s.write(1);
       },
       WINCODEC_ERR_WRONGSTATE},
      {"rows beyond the height",
       [](Session& s) {
         s.ready();
         s.write(2);
         // Two rows are already in, so two more would make four in a frame of three. The 32 bytes
         // claimed are really there, which leaves the height as the only thing wrong.
         return s.write(2);
       },
       E_INVALIDARG},
      {"buffer smaller than its rows", [](Session& s) { return s.ready(), s.write(3, 16, 16 * 3 - 1); },
       E_INVALIDARG},
      {"stride shorter than a row", [](Session& s) { return s.ready(), s.write(1, 15, 64); }, E_INVALIDARG},
      {"null rows", [](Session& s) { return s.ready(), s.frame->WritePixels(1, 16, 16, nullptr); },
       E_INVALIDARG},
      {"size after rows",
       [](Session& s) {
         s.ready();
         s.write(1);
         // The size is the one already set: once a row is in, even an unchanged size is refused.
         return s.frame->SetSize(4, 3);
       },
       WINCODEC_ERR_WRONGSTATE},
      {"zero size",
       [](Session& s) { return s.start(), s.frame->Initialize(nullptr), s.frame->SetSize(0, 3); },
       E_INVALIDARG},
      {"commit before every row",
       [](Session& s) {
         s.ready();
         // Two of three rows leave the frame incomplete.
         s.write(2);
         return s.frame->Commit();
       },
       WINCODEC_ERR_WRONGSTATE},
      {"frame committed twice",
       [](Session& s) {
         s.ready();
         s.write(3);
         s.frame->Commit();
         return s.frame->Commit();
       },
       WINCODEC_ERR_WRONGSTATE},
      {"encoder commit before a frame", [](Session& s) { return s.start(), s.encoder->Commit(); },
       WINCODEC_ERR_WRONGSTATE},
      {"second frame of a one-frame container",
       [](Session& s) {
         // The first frame has to be committed for this refusal: while none is, a second frame can
         // still be created, as FramesMadeBeforeAnyCommitMayEachBeTheOne shows.
         s.ready();
         s.write(3);
         s.frame->Commit();
         ComPtr<IWICBitmapFrameEncode> second;
         return s.encoder->CreateNewFrame(second.put(), nullptr);
       },
       WINCODEC_ERR_WRONGSTATE},
      {"encoder committed twice",
       [](Session& s) {
         s.ready();
         s.write(3);
         s.frame->Commit();
         s.encoder->Commit();
         return s.encoder->Commit();
       },
       WINCODEC_ERR_WRONGSTATE},
      {"indexed rows without a palette",
       [](Session& s) {
         // One byte a pixel makes rows of 4 bytes and 12 for all three, so stride and size are
         // right and only the palette is lacking. The error is expected from the rows, not from
         // choosing the format.
         s.ready(GUID_WICPixelFormat8bppIndexed);
         return s.write(3, 4, 12);
       },
       WINCODEC_ERR_PALETTEUNAVAILABLE},
      {"palette after rows",
       [](Session& s) {
         s.ready();
         s.write(1);
         // The temporary palette lives until the end of the full expression, so its pointer is
         // good throughout the call.
         return s.frame->SetPalette(palette_of({0xFF000000, 0xFFFFFFFF}).get());
       },
       WINCODEC_ERR_WRONGSTATE},
      {"a pixel format that is none",
       [](Session& s) {
         s.start();
         s.frame->Initialize(nullptr);
         // A container's identifier has the same GUID type, so it compiles here, yet it names no
         // pixel format.
         GUID format = GUID_ContainerFormatPng;
         return s.frame->SetPixelFormat(&format);
       },
       WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT},
  };
  for (const auto& c : cases) {
    // A fresh session for each case, so no state left by one misuse can cause the next one's
    // error.
    Session session;
    EXPECT_EQ(c.steps(session), c.expected) << c.what;
  }
}

TEST(EncoderState, RowsMayComeInGroups) {
  Session whole, groups;
  ASSERT_EQ(whole.ready(), S_OK);
  ASSERT_EQ(groups.ready(), S_OK);
  // Bytes 0 to 47 make each row different. With the uniform 0x55 filling, a row that was repeated
  // or misplaced would go unnoticed.
  for (std::size_t i = 0; i < whole.rows.size(); ++i) whole.rows[i] = groups.rows[i] = static_cast<BYTE>(i);
  ASSERT_EQ(whole.write(3), S_OK);
  ASSERT_EQ(groups.frame->WritePixels(1, 16, 16, groups.rows.data()), S_OK);
  // A group of no rows is accepted and must not move the position: the next group still starts at
  // row 1, which is byte 16 of the buffer.
  ASSERT_EQ(groups.frame->WritePixels(0, 16, 0, groups.rows.data()), S_OK);
  ASSERT_EQ(groups.frame->WritePixels(2, 16, 32, groups.rows.data() + 16), S_OK);
  for (Session* s : {&whole, &groups}) {
    ASSERT_EQ(s->frame->Commit(), S_OK);
    ASSERT_EQ(s->encoder->Commit(), S_OK);
  }
  // Grouping must leave no trace in the output, so the two files are compared byte for byte.
  EXPECT_EQ(contents_of(whole.stream.get()), contents_of(groups.stream.get()));
}

TEST(EncoderState, AFrameNotCommittedWritesNothing) {
  Session session;
  ASSERT_EQ(session.ready(), S_OK);
  ASSERT_EQ(session.write(3), S_OK);
  // Gives up the frame after all its rows were accepted but before Commit. The stream must still
  // be empty, and the encoder has no frame to finish with.
  session.frame.reset();
  EXPECT_EQ(session.bytes_written(), 0u);
  EXPECT_EQ(session.encoder->Commit(), WINCODEC_ERR_WRONGSTATE);
}

TEST(EncoderState, FramesMadeBeforeAnyCommitMayEachBeTheOne) {
  Session session;
  // Uses start() rather than ready(), so the first frame is still uninitialized while the second
  // one is made and committed.
  ASSERT_EQ(session.start(), S_OK);
  ComPtr<IWICBitmapFrameEncode> second;
  ComPtr<IPropertyBag2> second_options;
  ASSERT_EQ(session.encoder->CreateNewFrame(second.put(), second_options.put()), S_OK);
  ASSERT_TRUE(second_options);
  ASSERT_EQ(second->Initialize(second_options.get()), S_OK);
  ASSERT_EQ(second->SetSize(4, 3), S_OK);
  GUID format = GUID_WICPixelFormat32bppBGRA;
  ASSERT_EQ(second->SetPixelFormat(&format), S_OK);
  ASSERT_EQ(second->WritePixels(3, 16, 48, session.rows.data()), S_OK);
  ASSERT_EQ(second->Commit(), S_OK);
  // The first frame may no longer be committed: the file holds one frame.
  ASSERT_EQ(session.frame->Initialize(nullptr), S_OK);
  // The losing frame still accepts its size, format and rows; it is refused only at its own
  // Commit.
  ASSERT_EQ(session.frame->SetSize(4, 3), S_OK);
  ASSERT_EQ(session.frame->SetPixelFormat(&format), S_OK);
  ASSERT_EQ(session.write(3), S_OK);
  EXPECT_EQ(session.frame->Commit(), WINCODEC_ERR_WRONGSTATE);
  // The refused commit does not spoil the encoder, which finishes the file with the second frame.
  EXPECT_EQ(session.encoder->Commit(), S_OK);
  EXPECT_GT(session.bytes_written(), 0u);
}

}  // namespace
}  // namespace test

namespace test {
namespace {

TEST(EncoderState, AStreamThatRefusesTheFileFailsTheCommit) {
  Bytes room(40);  // far too small for any PNG of these rows
  ComPtr<IWICStream> small;
  ASSERT_EQ(imaging_factory()->CreateStream(small.put()), S_OK);
  // The stream works directly on these 40 bytes and cannot grow. A PNG's signature and header
  // chunk alone take 8 + 25 = 33, which leaves 7 for everything else.
  ASSERT_EQ(small->InitializeFromMemory(room.data(), static_cast<DWORD>(room.size())), S_OK);
  ComPtr<IWICBitmapEncoder> encoder;
  ASSERT_EQ(imaging_factory()->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put()), S_OK);
  ASSERT_EQ(encoder->Initialize(small.get(), WICBitmapEncoderNoCache), S_OK);
  ComPtr<IWICBitmapFrameEncode> frame;
  ASSERT_EQ(encoder->CreateNewFrame(frame.put(), nullptr), S_OK);
  ASSERT_EQ(frame->Initialize(nullptr), S_OK);
  ASSERT_EQ(frame->SetSize(4, 3), S_OK);
  GUID format = GUID_WICPixelFormat32bppBGRA;
  ASSERT_EQ(frame->SetPixelFormat(&format), S_OK);
  Bytes rows(48, 0x11);
  ASSERT_EQ(frame->WritePixels(3, 16, 48, rows.data()), S_OK);
  // The stream's own error comes through unchanged, and at the frame's Commit: the rows before it
  // were accepted without complaint.
  EXPECT_EQ(frame->Commit(), STG_E_MEDIUMFULL);
  EXPECT_EQ(encoder->Commit(), WINCODEC_ERR_WRONGSTATE);  // no frame was stored
}

TEST(EncoderState, EncodesIntoAFileByName) {
  const std::string path = ::testing::TempDir() + "tessalind-wic-encoded.png";
  // Widens each char to one UTF-16 unit, which is correct for ASCII paths.
  const std::u16string name(path.begin(), path.end());
  ComPtr<IWICStream> file;
  ASSERT_EQ(imaging_factory()->CreateStream(file.put()), S_OK);
  ASSERT_EQ(file->InitializeFromFilename(name.c_str(), GENERIC_WRITE), S_OK);
  const Picture picture = pattern(5, 4, GUID_WICPixelFormat24bppBGR, 24);
  ComPtr<IWICBitmapEncoder> encoder;
  ASSERT_EQ(imaging_factory()->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put()), S_OK);
  ASSERT_EQ(encoder->Initialize(file.get(), WICBitmapEncoderNoCache), S_OK);
  ComPtr<IWICBitmapFrameEncode> frame;
  ASSERT_EQ(encoder->CreateNewFrame(frame.put(), nullptr), S_OK);
  ASSERT_EQ(frame->Initialize(nullptr), S_OK);
  ASSERT_EQ(frame->SetSize(5, 4), S_OK);
  GUID format = picture.format;
  ASSERT_EQ(frame->SetPixelFormat(&format), S_OK);
  // WritePixels takes a non-const pointer although it receives the rows as input, hence the cast.
  ASSERT_EQ(frame->WritePixels(4, picture.stride, static_cast<UINT>(picture.pixels.size()),
                               const_cast<BYTE*>(picture.pixels.data())),
            S_OK);
  // Commits go from the inside out: the frame, then the encoder that holds it, then the stream
  // beneath both.
  ASSERT_EQ(frame->Commit(), S_OK);
  ASSERT_EQ(encoder->Commit(), S_OK);
  ASSERT_EQ(file->Commit(0), S_OK);
  // Encoder and frame may hold references to the stream, so all three are released before the file
  // is opened again for reading.
  encoder.reset();
  frame.reset();
  file.reset();
  ComPtr<IWICBitmapDecoder> decoder;
  ASSERT_EQ(imaging_factory()->CreateDecoderFromFilename(name.c_str(), nullptr, GENERIC_READ,
                                                         WICDecodeMetadataCacheOnDemand, decoder.put()),
            S_OK);
  ComPtr<IWICBitmapFrameDecode> decoded;
  ASSERT_EQ(decoder->GetFrame(0, decoded.put()), S_OK);
  EXPECT_EQ(read_frame(decoded.get(), 24).pixels, picture.pixels);
  // The readers are released too before the file is deleted.
  decoder.reset();
  decoded.reset();
  std::remove(path.c_str());
}

}  // namespace
}  // namespace test
