// The imaging stream over memory, over another stream and over a region of one.
#include "wic_client.h"

namespace test {
namespace {

// Left uninitialized on purpose: each test picks the Initialize call that it is about.
ComPtr<IWICStream> new_wic_stream() {
  ComPtr<IWICStream> stream;
  EXPECT_EQ(imaging_factory()->CreateStream(stream.put()), S_OK);
  return stream;
}

TEST(WicStream, RefusesEveryCallUntilInitialized) {
  auto stream = new_wic_stream();
  BYTE byte = 0;
  // Starts at a value other than zero, so the check after the failed Read shows that Read itself
  // cleared it.
  ULONG count = 7;
  EXPECT_EQ(stream->Read(&byte, 1, &count), WINCODEC_ERR_NOTINITIALIZED);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(stream->Write(&byte, 1, &count), WINCODEC_ERR_NOTINITIALIZED);
  EXPECT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), WINCODEC_ERR_NOTINITIALIZED);
  EXPECT_EQ(stream->Commit(0), WINCODEC_ERR_NOTINITIALIZED);
  STATSTG stat{};
  EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), WINCODEC_ERR_NOTINITIALIZED);
}

TEST(WicStream, OverMemoryReadsAndWritesInsideTheBufferOnly) {
  Bytes memory = {1, 2, 3, 4, 5};
  auto stream = new_wic_stream();
  ASSERT_EQ(stream->InitializeFromMemory(memory.data(), 5), S_OK);
  // One initialization per stream: the same arguments again are refused, and the reads below still
  // see the first one.
  EXPECT_EQ(stream->InitializeFromMemory(memory.data(), 5), WINCODEC_ERR_WRONGSTATE);
  BYTE out[8] = {};
  ULONG read = 0;
  EXPECT_EQ(stream->Read(out, 3, &read), S_OK);
  EXPECT_EQ(read, 3u);
  // Three of the five bytes are gone, so a request for eight gives 4 and 5, a count of 2 and
  // S_FALSE.
  EXPECT_EQ(stream->Read(out, 8, &read), S_FALSE);  // the end comes first
  EXPECT_EQ(read, 2u);
  EXPECT_EQ(out[0], 4);
  std::uint64_t position = 0;
  ASSERT_EQ(stream->Seek(-2, STREAM_SEEK_END, &position), S_OK);
  EXPECT_EQ(position, 3u);
  const BYTE text[] = {9, 8, 7};
  ULONG written = 0;
  // From position 3 there is room for two bytes: 9 and 8 land, 7 does not. The count tells how
  // much was written although the call fails.
  EXPECT_EQ(stream->Write(text, 3, &written), STG_E_MEDIUMFULL);
  EXPECT_EQ(written, 2u);
  EXPECT_EQ(memory, (Bytes{1, 2, 3, 9, 8}));
  // Positions 6 and -1 both lie outside the five bytes.
  EXPECT_EQ(stream->Seek(1, STREAM_SEEK_END, nullptr), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(stream->Seek(-1, STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
  STATSTG stat{};
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.cbSize, 5u);
}

TEST(WicStream, OverAStreamIsThatStream) {
  auto inner = new_memory_stream();
  auto stream = new_wic_stream();
  ASSERT_EQ(stream->InitializeFromIStream(inner.get()), S_OK);
  const BYTE text[] = {'a', 'b', 'c'};
  ASSERT_EQ(stream->Write(text, 3, nullptr), S_OK);
  // Looked at before Commit, so the write must already have reached the inner stream.
  EXPECT_EQ(contents_of(inner.get()), (Bytes{'a', 'b', 'c'}));
  EXPECT_EQ(stream->Commit(0), S_OK);
  // The stream is initialized by now, yet the null argument decides the error, not the wrong
  // state.
  EXPECT_EQ(stream->InitializeFromIStream(nullptr), E_INVALIDARG);
}

TEST(WicStream, OverARegionSeesOnlyTheRegion) {
  auto inner = new_memory_stream();
  const BYTE text[] = {'0', '1', '2', '3', '4', '5', '6', '7'};
  ASSERT_EQ(inner->Write(text, 8, nullptr), S_OK);
  auto stream = new_wic_stream();
  // Offset 2 and length 4 cover the inner bytes '2' to '5'. The inner position is 8 after the
  // write, but the region starts reading at its own beginning.
  ASSERT_EQ(stream->InitializeFromIStreamRegion(inner.get(), 2, 4), S_OK);
  BYTE out[8] = {};
  ULONG read = 0;
  EXPECT_EQ(stream->Read(out, 8, &read), S_FALSE);
  EXPECT_EQ(read, 4u);
  EXPECT_EQ(std::string(out, out + 4), "2345");
  STATSTG stat{};
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.cbSize, 4u);
  // Position 3 of the region is byte 5 of the inner stream, the last one it may touch. So 'x'
  // replaces '5', 'y' finds no room, and '6' behind the region stays.
  ASSERT_EQ(stream->Seek(3, STREAM_SEEK_SET, nullptr), S_OK);
  const BYTE x[] = {'x', 'y'};
  ULONG written = 0;
  EXPECT_EQ(stream->Write(x, 2, &written), STG_E_MEDIUMFULL);
  EXPECT_EQ(written, 1u);
  EXPECT_EQ(contents_of(inner.get()), (Bytes{'0', '1', '2', '3', '4', 'x', '6', '7'}));
}

}  // namespace
}  // namespace test
