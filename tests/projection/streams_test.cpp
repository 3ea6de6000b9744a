// RandomAccessStream over memory and over files.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/projection/projection_test.h"

namespace tessalind::testing {
namespace {

// The zero in the middle would cut the data short if it were ever handled as a C string.
const std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0, 0xFF, 7};

TEST_F(ProjectionTest, AMemoryStreamKeepsWhatIsWritten) {
  const RandomAccessStream stream = InMemoryStream::Create();
  EXPECT_TRUE(stream.CanRead());
  EXPECT_TRUE(stream.CanWrite());
  EXPECT_EQ(stream.Size(), 0u);
  stream.Write(0, bytes);
  EXPECT_EQ(stream.Size(), bytes.size());
  EXPECT_EQ(stream.Read(0, 100), bytes) << "a read past the end gives what there is";
  // Offset 5 with a count of 2 reaches exactly the end of the seven bytes and gives 0xFF and 7.
  EXPECT_EQ(stream.Read(5, 2), std::vector<std::uint8_t>(bytes.begin() + 5, bytes.end()));
  stream.Seek(3);
  EXPECT_EQ(stream.Position(), 3u);
  // Read takes its own offset: with the original's position at 3, reading the clone from 0 still
  // gives the first four bytes.
  EXPECT_EQ(stream.CloneStream().Read(0, 4), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4));
  // Setting a smaller size cuts the content, so a read of up to 100 bytes now gives two.
  stream.Size(2);
  EXPECT_EQ(stream.Read(0, 100), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 2));
  stream.Close();
  EXPECT_EQ(thrown_by([&] { stream.Size(); }).code(), RO_E_CLOSED);
}

class FileStreams : public ProjectionTest {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/tessalind-projection-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    // The files go first because rmdir removes only an empty folder. A listed file that was never
    // made just fails to be removed, and that result is ignored.
    for (const std::string& file : files_) std::remove(file.c_str());
    rmdir(folder_.c_str());
    // This override replaces the base version, so without this call the check for live objects
    // would not run.
    ProjectionTest::TearDown();
  }
  // Makes no file: it only builds the path and records it for TearDown.
  std::string file(const std::string& name) { return files_.emplace_back(folder_ + "/" + name); }

 private:
  std::string folder_;
  std::vector<std::string> files_;
};

TEST_F(FileStreams, CreateWritesAFileThatOpenReads) {
  for (const std::string& name : {std::string("plain.bin"), std::string("caf\xC3\xA9 \xE2\x82\xAC.bin")}) {
    const std::string path = file(name);
    {
      // The block releases the writing stream before the same path is opened for reading.
      const RandomAccessStream created = FileStream::Create(path);
      created.Write(0, bytes);
    }
    const RandomAccessStream opened = FileStream::Open(path);
    EXPECT_FALSE(opened.CanWrite()) << name;
    EXPECT_EQ(opened.Read(0, 64), bytes) << name;
    const RandomAccessStream recreated = FileStream::Create(path);
    EXPECT_EQ(recreated.Size(), 0u) << name << ": Create empties an existing file";
  }
}

TEST_F(FileStreams, OpeningAMissingFileFails) {
  const std::string path = file("missing.bin");
  EXPECT_EQ(thrown_by([&] { FileStream::Open(path); }).code(), HRESULT_FILE_NOT_FOUND);
}

TEST_F(FileStreams, APathWithANulInsideIsRefusedAndCreatesNothing) {
  const std::string truncated = file("first");
  // The NUL is added as a counted string because a literal holding it would end there. Code that
  // took the path as a C string would see only the part named by truncated.
  const std::string path = truncated + std::string(1, '\0') + "second";
  EXPECT_EQ(thrown_by([&] { FileStream::Create(path); }).code(), E_INVALIDARG);
  EXPECT_NE(access(truncated.c_str(), F_OK), 0) << "no file is made at the path's first part";
}

}  // namespace
}  // namespace tessalind::testing
