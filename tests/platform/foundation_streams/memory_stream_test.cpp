// Buffers and "Windows.Storage.Streams.InMemoryRandomAccessStream".
#include "client.h"

namespace test {
namespace {

// Buffers come from the factory because plain activation of the class is refused. Length starts at
// 0 whatever the capacity.
ComPtr<wss::IBuffer> new_buffer(std::uint32_t capacity) {
  ComPtr<wss::IBuffer> buffer;
  EXPECT_EQ(
      factory_of<wss::IBufferFactory>(u"Windows.Storage.Streams.Buffer")->Create(capacity, buffer.put()),
      S_OK);
  return buffer;
}

// Returns a pointer into the buffer's own storage and keeps no reference, so the caller must hold
// the buffer for as long as it uses the bytes.
std::uint8_t* bytes_of(wss::IBuffer* buffer) {
  std::uint8_t* bytes = nullptr;
  EXPECT_EQ(ComPtr<wss::IBuffer>(buffer).as<wss::IBufferByteAccess>()->Buffer(&bytes), S_OK);
  return bytes;
}

// Starts from 0 and records a failed call without stopping, so a closed stream would show up as a
// failure here; tests of closed streams call get_Size directly.
std::uint64_t size_of(wss::IRandomAccessStream* stream) {
  std::uint64_t size = 0;
  EXPECT_EQ(stream->get_Size(&size), S_OK);
  return size;
}

// Asking for the position does not move it, so this can be used between reads and writes.
std::uint64_t position_of(wss::IRandomAccessStream* stream) {
  std::uint64_t position = 0;
  EXPECT_EQ(stream->get_Position(&position), S_OK);
  return position;
}

TEST(Buffer, HasItsCapacityZeroBytesAndALengthWithinIt) {
  auto buffer = new_buffer(16);
  // 99 is a wrong starting value: a length of 0 can then only come from the getter.
  std::uint32_t capacity = 0, length = 99;
  ASSERT_EQ(buffer->get_Capacity(&capacity), S_OK);
  ASSERT_EQ(buffer->get_Length(&length), S_OK);
  EXPECT_EQ(capacity, 16u);
  EXPECT_EQ(length, 0u);
  const std::uint8_t* bytes = bytes_of(buffer.get());
  EXPECT_EQ(std::count(bytes, bytes + 16, 0), 16);
  EXPECT_EQ(buffer->put_Length(16), S_OK);
  // Capacity itself is a valid length and one more is not. The refused call must leave the earlier
  // 16 in place, as the next read of the length shows.
  EXPECT_EQ(buffer->put_Length(17), E_INVALIDARG);
  ASSERT_EQ(buffer->get_Length(&length), S_OK);
  EXPECT_EQ(length, 16u);
  EXPECT_EQ(class_name_of(buffer.get()), u"Windows.Storage.Streams.Buffer");
}

TEST(Buffer, IsMadeWithACapacityOnly) {
  ComPtr<IInspectable> instance;
  // A buffer needs a capacity, which default activation has no way to pass, so it reports
  // E_NOTIMPL.
  EXPECT_EQ(RoActivateInstance(HString(u"Windows.Storage.Streams.Buffer").get(), instance.put()), E_NOTIMPL);
  auto empty = new_buffer(0);
  // Even with no capacity the byte pointer is not null, so a caller need not treat an empty buffer
  // as a special case. Any length above 0 is still refused.
  EXPECT_NE(bytes_of(empty.get()), nullptr);
  EXPECT_EQ(empty->put_Length(1), E_INVALIDARG);
}

TEST(MemoryStream, IsActivatedEmptyAndAnswersTheStreamInterfaces) {
  auto stream = new_memory_stream();
  ASSERT_TRUE(stream);
  EXPECT_EQ(class_name_of(stream.get()), u"Windows.Storage.Streams.InMemoryRandomAccessStream");
  EXPECT_TRUE(answers<wss::IInputStream>(stream.get()));
  EXPECT_TRUE(answers<wss::IOutputStream>(stream.get()));
  EXPECT_TRUE(answers<wf::IClosable>(stream.get()));
  EXPECT_EQ(size_of(stream.get()), 0u);
  EXPECT_EQ(position_of(stream.get()), 0u);
  boolean can_read = 0, can_write = 0;
  ASSERT_EQ(stream->get_CanRead(&can_read), S_OK);
  ASSERT_EQ(stream->get_CanWrite(&can_write), S_OK);
  EXPECT_TRUE(can_read);
  EXPECT_TRUE(can_write);
}

TEST(MemoryStream, WritesThenReadsBackAfterASeek) {
  auto stream = new_memory_stream();
  write_text(stream.get(), "hello world");
  EXPECT_EQ(size_of(stream.get()), 11u);
  EXPECT_EQ(position_of(stream.get()), 11u);
  // The write left the position at 11, which is the end, so there is nothing to read until a seek.
  EXPECT_EQ(read_text(stream.get(), 4), "");
  ASSERT_EQ(stream->Seek(6), S_OK);
  EXPECT_EQ(read_text(stream.get(), 100), "world");
  ASSERT_EQ(stream->Seek(0), S_OK);
  write_text(stream.get(), "J");
  ASSERT_EQ(stream->Seek(0), S_OK);
  EXPECT_EQ(read_text(stream.get(), 5), "Jello");
  // Offset 9 is the 'l' of "world". Two of the four bytes overwrite "ld" at 9 and 10 and the other
  // two extend the stream, so the size goes from 11 to 13 and not to 15.
  ASSERT_EQ(stream->Seek(9), S_OK);
  write_text(stream.get(), "ld!!");
  EXPECT_EQ(size_of(stream.get()), 13u) << "a write across the end overwrites, then appends";
  ASSERT_EQ(stream->Seek(0), S_OK);
  EXPECT_EQ(read_text(stream.get(), 100), "Jello world!!");
}

TEST(MemoryStream, ReadAsyncFillsTheGivenBufferAndCompletesWithIt) {
  auto stream = new_memory_stream();
  write_text(stream.get(), "abcdef");
  // From offset 2 a three-byte read takes "cde" and leaves the position at 5.
  ASSERT_EQ(stream->Seek(2), S_OK);
  auto buffer = new_buffer(3);
  ComPtr<wss::ReadOperation> operation;
  ASSERT_EQ(stream.as<wss::IInputStream>()->ReadAsync(buffer.get(), 3, wss::InputStreamOptions::None,
                                                      operation.put()),
            S_OK);
  ComPtr<wss::IBuffer> result;
  // No handler is set and nothing waits, so the operation must already be complete when ReadAsync
  // returns.
  ASSERT_EQ(operation->GetResults(result.put()), S_OK);
  // Pointer equality: the result is the caller's own buffer, filled in place, and not a new one.
  EXPECT_EQ(result.get(), buffer.get());
  std::uint32_t length = 0;
  ASSERT_EQ(buffer->get_Length(&length), S_OK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes_of(buffer.get())), length), "cde");
  EXPECT_EQ(position_of(stream.get()), 5u);
  EXPECT_EQ(class_name_of(operation.get()),
            u"Windows.Foundation.IAsyncOperationWithProgress`2<Windows.Storage.Streams.IBuffer, UInt32>");

  // Bad arguments fail the call itself instead of producing an operation that fails later. A count
  // of 4 exceeds the capacity of 3, and a null buffer has a code of its own; refused stays empty
  // after both.
  ComPtr<wss::ReadOperation> refused;
  EXPECT_EQ(stream.as<wss::IInputStream>()->ReadAsync(buffer.get(), 4, wss::InputStreamOptions::None,
                                                      refused.put()),
            E_INVALIDARG);
  EXPECT_EQ(
      stream.as<wss::IInputStream>()->ReadAsync(nullptr, 1, wss::InputStreamOptions::None, refused.put()),
      E_POINTER);
  EXPECT_FALSE(refused);
}

TEST(MemoryStream, WritingPastTheEndFillsTheGapWithZeros) {
  auto stream = new_memory_stream();
  // Seeking past the end is allowed. The write at offset 3 then makes the stream 4 bytes long,
  // with three zeros before the 'x'.
  ASSERT_EQ(stream->Seek(3), S_OK);
  write_text(stream.get(), "x");
  ASSERT_EQ(stream->Seek(0), S_OK);
  EXPECT_EQ(read_text(stream.get(), 10), std::string("\0\0\0x", 4));
}

TEST(MemoryStream, SizeTruncatesOrExtendsWithZeros) {
  auto stream = new_memory_stream();
  write_text(stream.get(), "abcdef");
  ASSERT_EQ(stream->put_Size(2), S_OK);
  // Growing again after the cut must give zeros. If the old bytes were merely hidden by the
  // smaller size, "cd" would come back here.
  ASSERT_EQ(stream->put_Size(4), S_OK);
  ASSERT_EQ(stream->Seek(0), S_OK);
  EXPECT_EQ(read_text(stream.get(), 10), std::string("ab\0\0", 4));
  // A size that cannot be allocated is reported as an HRESULT, and the stream keeps its earlier
  // size of 4.
  EXPECT_EQ(stream->put_Size(std::numeric_limits<std::uint64_t>::max()), E_OUTOFMEMORY);
  EXPECT_EQ(size_of(stream.get()), 4u);
}

TEST(MemoryStream, InputAndOutputStreamsShareTheBytesButNotThePosition) {
  auto stream = new_memory_stream();
  write_text(stream.get(), "0123456789");
  ComPtr<wss::IOutputStream> output;
  // Writes "AB" over offsets 2 and 3, giving "01AB456789". The input stream opened at 1 therefore
  // reads "1AB4", and the parent's position stays at 10 through both.
  ASSERT_EQ(stream->GetOutputStreamAt(2, output.put()), S_OK);
  std::uint32_t written = 0;
  ASSERT_EQ(TessalindWriteStream(output.get(), reinterpret_cast<const std::uint8_t*>("AB"), 2, &written),
            S_OK);
  ComPtr<wss::IInputStream> input;
  ASSERT_EQ(stream->GetInputStreamAt(1, input.put()), S_OK);
  char text[4] = {};
  std::uint32_t read = 0;
  ASSERT_EQ(TessalindReadStream(input.get(), reinterpret_cast<std::uint8_t*>(text), 4, &read), S_OK);
  EXPECT_EQ(std::string(text, read), "1AB4");
  EXPECT_EQ(position_of(stream.get()), 10u);
}

TEST(MemoryStream, AClonePointsAtTheSameBytesFromPositionZero) {
  auto stream = new_memory_stream();
  write_text(stream.get(), "shared");
  ComPtr<wss::IRandomAccessStream> clone;
  ASSERT_EQ(stream->CloneStream(clone.put()), S_OK);
  // The clone does not inherit the position: the original stands at 6 after its write while the
  // clone starts at 0.
  EXPECT_EQ(position_of(clone.get()), 0u);
  EXPECT_EQ(read_text(clone.get(), 6), "shared");
  // Reading six bytes brought the clone to 6, so this appends, and the original sees the size grow
  // to 7.
  write_text(clone.get(), "!");
  EXPECT_EQ(size_of(stream.get()), 7u);
  // Closing the clone ends only the clone; the original still answers with the shared size.
  ASSERT_EQ(clone.as<wf::IClosable>()->Close(), S_OK);
  EXPECT_EQ(size_of(stream.get()), 7u);
}

TEST(MemoryStream, AfterCloseEveryMemberIsClosed) {
  auto stream = new_memory_stream();
  write_text(stream.get(), "abc");
  ASSERT_EQ(stream.as<wf::IClosable>()->Close(), S_OK);
  std::uint64_t value = 0;
  boolean flag = 0;
  ComPtr<wss::IRandomAccessStream> clone;
  ComPtr<wss::IInputStream> input;
  ComPtr<wss::ReadOperation> read;
  ComPtr<wss::FlushOperation> flush;
  // A valid buffer is passed so that RO_E_CLOSED can only come from the closed state and not from
  // an argument check.
  auto buffer = new_buffer(1);
  EXPECT_EQ(stream->get_Size(&value), RO_E_CLOSED);
  EXPECT_EQ(stream->put_Size(1), RO_E_CLOSED);
  EXPECT_EQ(stream->get_Position(&value), RO_E_CLOSED);
  EXPECT_EQ(stream->Seek(0), RO_E_CLOSED);
  EXPECT_EQ(stream->get_CanRead(&flag), RO_E_CLOSED);
  EXPECT_EQ(stream->CloneStream(clone.put()), RO_E_CLOSED);
  EXPECT_EQ(stream->GetInputStreamAt(0, input.put()), RO_E_CLOSED);
  EXPECT_EQ(
      stream.as<wss::IInputStream>()->ReadAsync(buffer.get(), 1, wss::InputStreamOptions::None, read.put()),
      RO_E_CLOSED);
  EXPECT_EQ(stream.as<wss::IOutputStream>()->FlushAsync(flush.put()), RO_E_CLOSED);
  // Close may be repeated: the second call succeeds where the other calls on the closed stream
  // fail.
  EXPECT_EQ(stream.as<wf::IClosable>()->Close(), S_OK);
}

}  // namespace
}  // namespace test
