// CreateStreamOverRandomAccessStream: a COM IStream over memory, file and a client's own
// streams, and the synchronous helpers over a stream that completes on other threads.
#include <filesystem>
#include <fstream>

#include "threaded_stream.h"

namespace test {
namespace {

// Checks the IStream made over a random-access stream, and the two blocking helpers that read and
// write a stream without it. Bytes go in through write_all, seek moves or reports the pointer, and
// the tests then look at positions, counts and error codes. Where a test keeps the stream
// underneath, it also reads that stream directly, since both sides share one position. The same
// calls run over memory, over a file and over a stream that completes on its own threads, where
// each call has to wait for the result.
ComPtr<IStream> adapter_over(IUnknown* stream) {
  ComPtr<IStream> adapter;
  EXPECT_EQ(CreateStreamOverRandomAccessStream(stream, IStream::iid, adapter.put_void()), S_OK);
  return adapter;
}

// An ASSERT in a helper leaves only the helper: a failed write marks the test as failed, but the
// caller runs on.
void write_all(IStream* stream, std::string_view text) {
  ULONG written = 0;
  ASSERT_EQ(stream->Write(text.data(), static_cast<ULONG>(text.size()), &written), S_OK);
  ASSERT_EQ(written, text.size());
}

// A move of 0 from STREAM_SEEK_CUR reads the pointer without moving it. If Seek fails, the test is
// marked failed and the position returned is whatever the call left there, 0 at the start.
std::uint64_t seek(IStream* stream, std::int64_t move, std::uint32_t origin) {
  std::uint64_t position = 0;
  EXPECT_EQ(stream->Seek(move, origin, &position), S_OK);
  return position;
}

TEST(StreamAdapter, ReadsWritesAndSeeksAMemoryStream) {
  auto memory = new_memory_stream();
  auto stream = adapter_over(memory.get());
  ASSERT_TRUE(stream);
  EXPECT_TRUE(answers<ISequentialStream>(stream.get()));
  write_all(stream.get(), "0123456789");
  // Each seek builds on the one before: the write ends at 10, then 2 from the start, 2 + 3 = 5,
  // and 10 - 4 = 6, which leaves exactly the four bytes read below.
  EXPECT_EQ(seek(stream.get(), 0, STREAM_SEEK_CUR), 10u);
  EXPECT_EQ(seek(stream.get(), 2, STREAM_SEEK_SET), 2u);
  EXPECT_EQ(seek(stream.get(), 3, STREAM_SEEK_CUR), 5u);
  EXPECT_EQ(seek(stream.get(), -4, STREAM_SEEK_END), 6u);
  char text[4] = {};
  ULONG read = 0;
  ASSERT_EQ(stream->Read(text, 4, &read), S_OK);
  EXPECT_EQ(std::string(text, read), "6789");
  // The seek pointer is the stream's position.
  std::uint64_t position = 0;
  ASSERT_EQ(memory->get_Position(&position), S_OK);
  EXPECT_EQ(position, 10u);
}

TEST(StreamAdapter, AShortReadAtTheEndIsSFalse) {
  // The pointer to the memory stream is a temporary that goes away after this statement, so the
  // adapter has to hold a reference of its own.
  auto stream = adapter_over(new_memory_stream().get());
  write_all(stream.get(), "abc");
  seek(stream.get(), 1, STREAM_SEEK_SET);
  char text[8] = {};
  ULONG read = 0;
  // From offset 1 of three bytes only two are left for a request of eight. S_FALSE is still a
  // success code, so a caller must look at the count.
  EXPECT_EQ(stream->Read(text, 8, &read), S_FALSE);
  EXPECT_EQ(std::string(text, read), "bc");
  // At the very end the answer is the same with a count of zero, not an error.
  EXPECT_EQ(stream->Read(text, 8, &read), S_FALSE);
  EXPECT_EQ(read, 0u);
  // Nothing asked for means nothing is short, so this is S_OK even at the end. The count pointer
  // may be null.
  EXPECT_EQ(stream->Read(text, 0, nullptr), S_OK);
}

TEST(StreamAdapter, RefusesSeeksOutsideTheStreamAndBadArguments) {
  auto stream = adapter_over(new_memory_stream().get());
  write_all(stream.get(), "abc");
  // A value no seek here could give: the check below shows that a refused seek leaves the caller's
  // variable alone.
  std::uint64_t position = 99;
  EXPECT_EQ(stream->Seek(-4, STREAM_SEEK_END, &position), STG_E_INVALIDFUNCTION);
  // Before the start is an error from every origin, the start itself included.
  EXPECT_EQ(stream->Seek(-1, STREAM_SEEK_SET, &position), STG_E_INVALIDFUNCTION);
  // 3 plus the smallest 64-bit number is negative. Taken as unsigned it would look like a huge
  // forward offset, so the sum must be judged by sign.
  EXPECT_EQ(stream->Seek(std::numeric_limits<std::int64_t>::min(), STREAM_SEEK_CUR, &position),
            STG_E_INVALIDFUNCTION);
  // The origins are 0, 1 and 2; 3 names none of them.
  EXPECT_EQ(stream->Seek(0, 3, &position), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(position, 99u);
  // The refused seeks did not move the pointer either: it is where the three-byte write left it.
  EXPECT_EQ(seek(stream.get(), 0, STREAM_SEEK_CUR), 3u);
  EXPECT_EQ(stream->Read(nullptr, 1, nullptr), STG_E_INVALIDPOINTER);
  EXPECT_EQ(stream->Write(nullptr, 1, nullptr), STG_E_INVALIDPOINTER);
  EXPECT_EQ(stream->LockRegion(0, 1, 0), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(stream->UnlockRegion(0, 1, 0), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(stream->Stat(nullptr, STATFLAG_NONAME), STG_E_INVALIDPOINTER);
  STATSTG stat{};
  EXPECT_EQ(stream->Stat(&stat, 7), STG_E_INVALIDFLAG);
  EXPECT_EQ(stream->CopyTo(nullptr, 1, nullptr, nullptr), STG_E_INVALIDPOINTER);

  ComPtr<IStream> none;
  EXPECT_EQ(CreateStreamOverRandomAccessStream(nullptr, IStream::iid, none.put_void()), E_INVALIDARG);
  // A live COM object that is no stream: the failure comes from asking for the interface, hence a
  // different code than for null.
  ComPtr<wfc::IVector<float>> not_a_stream;
  ASSERT_EQ(TessalindCreateSingleVector(0, nullptr, not_a_stream.put()), S_OK);
  EXPECT_EQ(CreateStreamOverRandomAccessStream(not_a_stream.get(), IStream::iid, none.put_void()),
            E_NOINTERFACE);
  EXPECT_FALSE(none);
}

TEST(StreamAdapter, StatReportsAStreamOfTheCurrentSize) {
  auto stream = adapter_over(new_memory_stream().get());
  write_all(stream.get(), "12345");
  // Grows the stream past its five written bytes, so that cbSize must come from the present size
  // and not from what was written.
  ASSERT_EQ(stream->SetSize(7), S_OK);
  STATSTG stat{};
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.type, STGTY_STREAM);
  EXPECT_EQ(stat.cbSize, 7u);
  EXPECT_EQ(stat.pwcsName, nullptr);
  EXPECT_EQ(stat.grfMode, 2u);  // STGM_READWRITE
  // Without STATFLAG_NONAME the call allocates a name, which then belongs to the caller and must
  // be released with CoTaskMemFree.
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_DEFAULT), S_OK);
  ASSERT_NE(stat.pwcsName, nullptr);
  EXPECT_EQ(stat.pwcsName[0], u'\0');
  CoTaskMemFree(stat.pwcsName);
}

TEST(StreamAdapter, CommitRevertAndCloneKeepTheirMeaning) {
  auto stream = adapter_over(new_memory_stream().get());
  write_all(stream.get(), "clone me");
  EXPECT_EQ(stream->Commit(0), S_OK);
  EXPECT_EQ(stream->Revert(), S_OK);
  seek(stream.get(), 6, STREAM_SEEK_SET);
  ComPtr<IStream> clone;
  ASSERT_EQ(stream->Clone(clone.put()), S_OK);
  // The clone starts at the position the original had when it was cloned, here on "me".
  EXPECT_EQ(seek(clone.get(), 0, STREAM_SEEK_CUR), 6u);
  char text[2] = {};
  ULONG read = 0;
  ASSERT_EQ(clone->Read(text, 2, &read), S_OK);
  EXPECT_EQ(std::string(text, read), "me");
  // Reading took the clone to 8 and left the original at 6: after cloning, the two pointers are
  // independent.
  EXPECT_EQ(seek(stream.get(), 0, STREAM_SEEK_CUR), 6u);
}

TEST(StreamAdapter, CopyToMovesTheBytesUpToTheEnd) {
  auto source = adapter_over(new_memory_stream().get());
  auto target_memory = new_memory_stream();
  auto target = adapter_over(target_memory.get());
  write_all(source.get(), "copied bytes");
  // Twelve bytes less the seven skipped leave five, so the request for 100 ends early and still
  // counts as S_OK.
  seek(source.get(), 7, STREAM_SEEK_SET);
  std::uint64_t read = 0, written = 0;
  ASSERT_EQ(source->CopyTo(target.get(), 100, &read, &written), S_OK);
  EXPECT_EQ(read, 5u);
  EXPECT_EQ(written, 5u);
  // Copying left the target's own position at 5, so it must be rewound before the bytes can be
  // read back.
  ASSERT_EQ(target_memory->Seek(0), S_OK);
  EXPECT_EQ(read_text(target_memory.get(), 100), "bytes");
}

// Gives each test a new directory of its own and removes it with its contents afterwards, so runs
// do not meet each other's files.
class StreamAdapterOverFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the path has to be a writable string
    // and is taken only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "tessalind-adapter-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }
  std::u16string path() const { return u16((directory_ / "data.bin").string()); }

  std::filesystem::path directory_;
};

TEST_F(StreamAdapterOverFile, WritesAFileThatReadsBackThroughAReadOnlyStream) {
  ComPtr<IUnknown> file;
  ASSERT_EQ(CreateRandomAccessStreamOnFile(path().c_str(), TESSALIND_FILE_ACCESS_READ_WRITE, IUnknown::iid,
                                           file.put_void()),
            S_OK);
  auto writer = adapter_over(file.get());
  write_all(writer.get(), "through the adapter");
  // The writer stays open while a second stream opens the same file, so the bytes must have
  // reached the file by the time Commit returns.
  ASSERT_EQ(writer->Commit(0), S_OK);

  ComPtr<IUnknown> read_only;
  ASSERT_EQ(CreateRandomAccessStreamOnFile(path().c_str(), TESSALIND_FILE_ACCESS_READ, IUnknown::iid,
                                           read_only.put_void()),
            S_OK);
  auto reader = adapter_over(read_only.get());
  char text[64] = {};
  ULONG read = 0;
  // The buffer holds 64 bytes and the file 19, so a complete read of the file is a short one.
  EXPECT_EQ(reader->Read(text, sizeof text, &read), S_FALSE);
  EXPECT_EQ(std::string(text, read), "through the adapter");
  STATSTG stat{};
  ASSERT_EQ(reader->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.grfMode, 0u);  // STGM_READ
  EXPECT_EQ(stat.cbSize, 19u);
  ULONG written = 0;
  EXPECT_EQ(reader->Write("x", 1, &written), STG_E_ACCESSDENIED);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(reader->SetSize(0), STG_E_ACCESSDENIED);
  // Commit is no write: it succeeds on a stream that refuses Write and SetSize.
  EXPECT_EQ(reader->Commit(0), S_OK);
}

ComPtr<ThreadedStream> new_threaded_stream() { return ComPtr<ThreadedStream>::attach(new ThreadedStream); }

TEST(StreamAdapterOverAClientStream, WaitsForOperationsThatCompleteOnOtherThreads) {
  auto client = new_threaded_stream();
  // The class has several interface bases, each with its own IUnknown, so the cast picks the one
  // to pass.
  auto stream = adapter_over(static_cast<wss::IRandomAccessStream*>(client.get()));
  write_all(stream.get(), "late bytes");
  EXPECT_EQ(stream->Commit(0), S_OK);
  EXPECT_EQ(seek(stream.get(), 5, STREAM_SEEK_SET), 5u);
  char text[16] = {};
  ULONG read = 0;
  EXPECT_EQ(stream->Read(text, sizeof text, &read), S_FALSE);
  EXPECT_EQ(std::string(text, read), "bytes");

  // Checked after the calls: had the adapter run an operation on the caller's thread, this
  // thread's id would be in the set.
  const std::set<std::thread::id> threads = client->completing_threads();
  EXPECT_FALSE(threads.empty());
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(StreamAdapterOverAClientStream, PassesOnTheErrorAnOperationFinishesWith) {
  auto client = new_threaded_stream();
  auto stream = adapter_over(static_cast<wss::IRandomAccessStream*>(client.get()));
  client->fail_with(HRESULT_DISK_FULL);
  // Starts at a nonzero value so that the check shows the failed call setting the count to 0; read
  // does the same below.
  ULONG written = 5;
  EXPECT_EQ(stream->Write("abc", 3, &written), HRESULT_DISK_FULL);
  EXPECT_EQ(written, 0u);
  std::uint8_t byte = 0;
  std::uint32_t read = 7;
  EXPECT_EQ(TessalindReadStream(client.get(), &byte, 1, &read), HRESULT_DISK_FULL);
  EXPECT_EQ(read, 0u);
  // The client's flush operation ends with the same code, and Commit hands it on.
  EXPECT_EQ(stream->Commit(0), HRESULT_DISK_FULL);
}

TEST(StreamTransfer, MovesBytesThroughAClientStreamThatCompletesLater) {
  auto client = new_threaded_stream();
  std::uint32_t written = 0;
  ASSERT_EQ(TessalindWriteStream(client.get(), reinterpret_cast<const std::uint8_t*>("xyz"), 3, &written),
            S_OK);
  EXPECT_EQ(written, 3u);
  // The write moved the client's position to 3; without this the read would find nothing.
  ASSERT_EQ(client->Seek(0), S_OK);
  std::uint8_t bytes[8] = {};
  std::uint32_t read = 0;
  // Three of eight bytes is plain S_OK here, unlike IStream::Read, so only the count tells that
  // the end was reached.
  ASSERT_EQ(TessalindReadStream(client.get(), bytes, sizeof bytes, &read), S_OK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), read), "xyz");
}

TEST(StreamTransfer, RefusesBadArguments) {
  auto memory = new_memory_stream();
  std::uint32_t count = 9;
  std::uint8_t byte = 0;
  EXPECT_EQ(TessalindReadStream(nullptr, &byte, 1, &count), E_POINTER);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(TessalindReadStream(memory.as<wss::IInputStream>().get(), nullptr, 1, &count), E_POINTER);
  EXPECT_EQ(TessalindReadStream(memory.as<wss::IInputStream>().get(), &byte, 1, nullptr), E_POINTER);
  EXPECT_EQ(TessalindWriteStream(memory.as<wss::IOutputStream>().get(), nullptr, 1, &count), E_POINTER);
  // A null buffer is an error only when there are bytes to take from it.
  EXPECT_EQ(TessalindWriteStream(memory.as<wss::IOutputStream>().get(), nullptr, 0, &count), S_OK);
  EXPECT_EQ(count, 0u);
}

}  // namespace
}  // namespace test
