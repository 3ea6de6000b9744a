// CreateRandomAccessStreamOnFile over real files in a temporary directory.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "client.h"

namespace test {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh directory and removes it with its contents afterwards. Tests open
// streams by a name relative to that directory and check the outcome from outside, through
// file_contents, rather than trusting the stream's own account.
class FileStream : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and pattern
    // holds the real directory name once it returns.
    std::string pattern = (fs::temp_directory_path() / "tessalind-file-stream-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  // Widening goes through u16, so both the directory and the name must be ASCII. A test of other
  // names appends its own UTF-16 text.
  std::u16string path(std::string_view name) const { return u16((directory_ / name).string()); }

  ComPtr<wss::IRandomAccessStream> open(std::string_view name, std::uint32_t mode) {
    // A failed open is recorded and the pointer is still returned, so a test that could not go on
    // without the stream checks it first.
    ComPtr<wss::IRandomAccessStream> stream;
    EXPECT_EQ(CreateRandomAccessStreamOnFile(path(name).c_str(), mode, wss::IRandomAccessStream::iid,
                                             stream.put_void()),
              S_OK);
    return stream;
  }

  std::string file_contents(std::string_view name) const {
    // Reads through a separate handle, so it sees what has reached the file. A file that cannot be
    // opened also gives an empty string, so a comparison with "" does not prove that the file
    // exists.
    std::ifstream in(directory_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path directory_;
};

TEST_F(FileStream, ReadWriteCreatesTheFileAndWritesItsBytes) {
  auto stream = open("made.bin", TESSALIND_FILE_ACCESS_READ_WRITE);
  ASSERT_TRUE(stream);
  EXPECT_EQ(class_name_of(stream.get()), u"Windows.Storage.Streams.FileRandomAccessStream");
  write_text(stream.get(), "file bytes");
  std::uint64_t size = 0;
  ASSERT_EQ(stream->get_Size(&size), S_OK);
  EXPECT_EQ(size, 10u);
  ComPtr<wss::FlushOperation> flush;
  ASSERT_EQ(stream.as<wss::IOutputStream>()->FlushAsync(flush.put()), S_OK);
  boolean flushed = 0;
  // The result is fetched with no wait and no Completed handler, so the flush has to be complete
  // by the time FlushAsync returns.
  EXPECT_EQ(flush->GetResults(&flushed), S_OK);
  EXPECT_EQ(file_contents("made.bin"), "file bytes");
  // Offset 5 is just after "file ", so 5 of the 10 bytes remain and the 64-byte request comes back
  // short.
  ASSERT_EQ(stream->Seek(5), S_OK);
  EXPECT_EQ(read_text(stream.get(), 64), "bytes");
}

TEST_F(FileStream, ReadWriteTruncatesAnExistingFile) {
  // The temporary ofstream is destroyed at the end of this statement, which flushes and closes it
  // before the stream opens the same file.
  std::ofstream(directory_ / "old.bin") << "old contents";
  auto stream = open("old.bin", TESSALIND_FILE_ACCESS_READ_WRITE);
  // Starts at a wrong value so that a getter which succeeds without writing its result is caught.
  std::uint64_t size = 99;
  ASSERT_EQ(stream->get_Size(&size), S_OK);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(file_contents("old.bin"), "");
}

TEST_F(FileStream, ReadOnlyReadsAndRefusesEveryWrite) {
  std::ofstream(directory_ / "input.bin") << "read me";
  auto stream = open("input.bin", TESSALIND_FILE_ACCESS_READ);
  EXPECT_EQ(read_text(stream.get(), 64), "read me");
  // Each flag starts as the opposite of the expected answer, so an untouched output fails the
  // test.
  boolean can_read = 0, can_write = 1;
  ASSERT_EQ(stream->get_CanRead(&can_read), S_OK);
  ASSERT_EQ(stream->get_CanWrite(&can_write), S_OK);
  EXPECT_TRUE(can_read);
  EXPECT_FALSE(can_write);

  ComPtr<wss::IBuffer> buffer;
  // No bytes are put into this buffer and its length is never set, so the refusal below has to
  // come from the access mode and not from the data.
  ASSERT_EQ(factory_of<wss::IBufferFactory>(u"Windows.Storage.Streams.Buffer")->Create(4, buffer.put()),
            S_OK);
  ComPtr<wss::WriteOperation> write;
  EXPECT_EQ(stream.as<wss::IOutputStream>()->WriteAsync(buffer.get(), write.put()), E_ACCESSDENIED);
  std::uint32_t written = 0;
  EXPECT_EQ(TessalindWriteStream(stream.as<wss::IOutputStream>().get(),
                                 reinterpret_cast<const std::uint8_t*>("x"), 1, &written),
            E_ACCESSDENIED);
  EXPECT_EQ(stream->put_Size(0), E_ACCESSDENIED);
  ComPtr<wss::IOutputStream> output;
  EXPECT_EQ(stream->GetOutputStreamAt(0, output.put()), E_ACCESSDENIED);
  // After four refused attempts, among them a resize to 0, the file must still hold its original
  // bytes.
  EXPECT_EQ(file_contents("input.bin"), "read me");
}

TEST_F(FileStream, OpeningFailsWithTheReasonsHResult) {
  // One pointer serves all the calls because each is expected to fail; it must still be empty at
  // the end.
  ComPtr<IUnknown> stream;
  EXPECT_EQ(CreateRandomAccessStreamOnFile(path("missing.bin").c_str(), TESSALIND_FILE_ACCESS_READ,
                                           IUnknown::iid, stream.put_void()),
            HRESULT_FILE_NOT_FOUND);
  // A folder missing on the way is a missing path, whichever mode opens it.
  for (const std::uint32_t mode : {TESSALIND_FILE_ACCESS_READ, TESSALIND_FILE_ACCESS_READ_WRITE})
    EXPECT_EQ(CreateRandomAccessStreamOnFile(path("no/such/dir.bin").c_str(), mode, IUnknown::iid,
                                             stream.put_void()),
              HRESULT_PATH_NOT_FOUND)
        << "mode " << mode;
  // A directory exists but has no byte stream, so it gives access denied in both modes rather than
  // a not-found code.
  fs::create_directory(directory_ / "folder");
  EXPECT_EQ(CreateRandomAccessStreamOnFile(path("folder").c_str(), TESSALIND_FILE_ACCESS_READ, IUnknown::iid,
                                           stream.put_void()),
            E_ACCESSDENIED);
  EXPECT_EQ(CreateRandomAccessStreamOnFile(path("folder").c_str(), TESSALIND_FILE_ACCESS_READ_WRITE,
                                           IUnknown::iid, stream.put_void()),
            E_ACCESSDENIED);
  // 2 is not an accepted mode. The name is used nowhere else, so the existence check at the end
  // shows that the mode is refused before a file is created.
  EXPECT_EQ(CreateRandomAccessStreamOnFile(path("any.bin").c_str(), 2, IUnknown::iid, stream.put_void()),
            E_INVALIDARG);
  EXPECT_EQ(
      CreateRandomAccessStreamOnFile(nullptr, TESSALIND_FILE_ACCESS_READ, IUnknown::iid, stream.put_void()),
      E_INVALIDARG);
  // 0xD800 is a high surrogate that must be followed by a low one. Here 'b' follows, so the text
  // is not valid UTF-16 and has no UTF-8 form to name a file with. The closing 0 ends the string.
  const char16_t unpaired[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(CreateRandomAccessStreamOnFile(unpaired, TESSALIND_FILE_ACCESS_READ_WRITE, IUnknown::iid,
                                           stream.put_void()),
            E_INVALIDARG);
  EXPECT_FALSE(stream);
  EXPECT_FALSE(fs::exists(directory_ / "any.bin"));
}

// A FIFO has no bytes to stream, and opening it must not wait for a writer that never comes.
TEST_F(FileStream, AFifoIsRefusedAtOnceNotWaitedOn) {
  const fs::path fifo = directory_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The link makes sure the decision rests on what the path leads to: a check that looked only at
  // the link itself would let the FIFO through.
  fs::create_symlink(fifo, directory_ / "link-to-fifo");
  for (const char* name : {"fifo", "link-to-fifo"}) {
    for (const std::uint32_t mode : {TESSALIND_FILE_ACCESS_READ, TESSALIND_FILE_ACCESS_READ_WRITE}) {
      // The open runs on a thread of its own so that this one can time it. The lambda captures by
      // reference, which holds because get() below waits for it within the same loop pass.
      auto opening = std::async(std::launch::async, [&] {
        ComPtr<IUnknown> stream;
        return CreateRandomAccessStreamOnFile(path(name).c_str(), mode, IUnknown::iid, stream.put_void());
      });
      // Ten seconds is only a ceiling for a stuck open; a prompt refusal ends the wait at once.
      if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Release the blocked open with a writer, so that the failure is reported instead of hanging.
        std::ofstream(fifo) << "x";
        ADD_FAILURE() << name << " blocked the caller in mode " << mode;
      }
      // Carries the result back from the other thread, so each name and mode pair is checked for
      // its code as well as for not blocking.
      EXPECT_EQ(opening.get(), E_ACCESSDENIED) << name << " mode " << mode;
    }
  }
}

// Reading at or past the end gives no bytes and succeeds at every position a stream can take,
// up to the largest.
TEST_F(FileStream, AReadPastTheEndGivesNoBytesAtEveryPosition) {
  auto stream = open("short.bin", TESSALIND_FILE_ACCESS_READ_WRITE);
  write_text(stream.get(), "abc");
  // The largest signed 64-bit value, 2^63 - 1, is the edge for signed file offsets. The positions
  // below take the exact end (3), a point well past it (4096), one where offset plus 10 bytes
  // would cross that edge, the edge itself, and two values that no signed offset can hold.
  const std::uint64_t largest_offset = std::numeric_limits<std::int64_t>::max();
  for (const std::uint64_t position : {std::uint64_t{3}, std::uint64_t{4096}, largest_offset - 4,
                                       largest_offset, largest_offset + 1, ~std::uint64_t{0}}) {
    ASSERT_EQ(stream->Seek(position), S_OK) << position;
    EXPECT_EQ(read_text(stream.get(), 10), "") << position;
  }
}

TEST_F(FileStream, APathBeyondAsciiNamesTheFileInUtf8) {
  // Joining an empty name leaves a trailing separator on the directory, so the text added here
  // becomes a file inside it. In UTF-16 the accented letter takes one unit and U+1F600 takes a
  // surrogate pair.
  const std::u16string name = path("") + u"caf\u00e9-\U0001F600.txt";
  ComPtr<wss::IRandomAccessStream> stream;
  ASSERT_EQ(CreateRandomAccessStreamOnFile(name.c_str(), TESSALIND_FILE_ACCESS_READ_WRITE,
                                           wss::IRandomAccessStream::iid, stream.put_void()),
            S_OK);
  write_text(stream.get(), "ok");
  // The pair must become one four-byte sequence, F0 9F 98 80. Converting each surrogate alone
  // would produce another name, and this lookup would find nothing.
  EXPECT_EQ(file_contents("caf\xC3\xA9-\xF0\x9F\x98\x80.txt"), "ok");
}

TEST_F(FileStream, ClonesShareTheFileWithPositionsOfTheirOwn) {
  auto stream = open("shared.bin", TESSALIND_FILE_ACCESS_READ_WRITE);
  write_text(stream.get(), "0123456789");
  ComPtr<wss::IRandomAccessStream> clone;
  ASSERT_EQ(stream->CloneStream(clone.put()), S_OK);
  // Moves the clone only. The original stays at 10, the end of its write, so "AB" below lands at
  // offsets 10 and 11 while the clone, having read 4 to 6, goes on from 7.
  ASSERT_EQ(clone->Seek(4), S_OK);
  EXPECT_EQ(read_text(clone.get(), 3), "456");
  write_text(stream.get(), "AB");
  ASSERT_EQ(stream.as<wf::IClosable>()->Close(), S_OK);
  // The clone still holds the file open.
  EXPECT_EQ(read_text(clone.get(), 3), "789");
  // Finds the bytes written through the original before it was closed, so the clone reads the live
  // file and not a snapshot taken when it was made.
  ASSERT_EQ(clone->Seek(10), S_OK);
  EXPECT_EQ(read_text(clone.get(), 3), "AB");
  std::uint64_t size = 0;
  EXPECT_EQ(stream->get_Size(&size), RO_E_CLOSED);
}

TEST_F(FileStream, SizeTruncatesAndExtendsTheFile) {
  auto stream = open("sized.bin", TESSALIND_FILE_ACCESS_READ_WRITE);
  write_text(stream.get(), "abcdef");
  ASSERT_EQ(stream->put_Size(3), S_OK);
  EXPECT_EQ(file_contents("sized.bin"), "abc");
  ASSERT_EQ(stream->put_Size(5), S_OK);
  // The explicit length 5 is needed: built from the literal alone, the string would stop at the
  // first zero byte.
  EXPECT_EQ(file_contents("sized.bin"), std::string("abc\0\0", 5));
  // 2^64 - 1 does not fit a signed file size, so it is refused as a bad argument. The memory
  // stream answers the same request with E_OUTOFMEMORY.
  EXPECT_EQ(stream->put_Size(std::numeric_limits<std::uint64_t>::max()), E_INVALIDARG);
}

}  // namespace
}  // namespace test
