// RandomAccessStream, the projection of the platform's random-access streams, with the
// two ways to get one: a file (FileStream) and memory (InMemoryStream).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "tessalind/abi/streams.h"
#include "tessalind/projection/marshal.h"
#include "tessalind/projection/strings.h"

namespace tessalind {

/// A random-access stream of bytes: a file (FileStream) or memory (InMemoryStream). Closable.
class RandomAccessStream
    : public projection::closable_class_base<RandomAccessStream,
                                             ABI::Windows::Storage::Streams::IRandomAccessStream> {
 public:
  /// A null stream.
  RandomAccessStream(std::nullptr_t) noexcept {}

  /// The stream's length in bytes.
  std::uint64_t Size() const {
    std::uint64_t value = 0;
    check(checked()->get_Size(&value));
    return value;
  }
  /// Cuts or extends the stream to size bytes.
  void Size(std::uint64_t size) const { check(checked()->put_Size(size)); }
  /// Where the next read or write of the stream's own position happens.
  std::uint64_t Position() const {
    std::uint64_t value = 0;
    check(checked()->get_Position(&value));
    return value;
  }
  /// Moves the position to position.
  void Seek(std::uint64_t position) const { check(checked()->Seek(position)); }
  /// Whether the stream can be read.
  bool CanRead() const {
    boolean value = 0;
    check(checked()->get_CanRead(&value));
    return value != 0;
  }
  /// Whether the stream can be written.
  bool CanWrite() const {
    boolean value = 0;
    check(checked()->get_CanWrite(&value));
    return value != 0;
  }
  /// A second stream over the same bytes, with a position of its own.
  RandomAccessStream CloneStream() const {
    abi_type* stream = nullptr;
    const HRESULT hr = checked()->CloneStream(&stream);
    RandomAccessStream clone = attach(stream);
    check(hr);
    return clone;
  }

  /// Up to count bytes from position on; fewer at the end of the stream.
  std::vector<std::uint8_t> Read(std::uint64_t position, std::uint32_t count) const {
    ComPtr<ABI::Windows::Storage::Streams::IInputStream> input;
    check(checked()->GetInputStreamAt(position, input.put()));
    std::vector<std::uint8_t> bytes(count);
    std::uint32_t total = 0;
    while (total < count) {
      std::uint32_t read = 0;
      check(TessalindReadStream(input.get(), bytes.data() + total, count - total, &read));
      if (read == 0) break;
      total += read;
    }
    bytes.resize(total);
    return bytes;
  }
  /// Writes all of bytes at position.
  void Write(std::uint64_t position, std::span<const std::uint8_t> bytes) const {
    ComPtr<ABI::Windows::Storage::Streams::IOutputStream> output;
    check(checked()->GetOutputStreamAt(position, output.put()));
    std::size_t total = 0;
    while (total < bytes.size()) {
      std::uint32_t written = 0;
      check(TessalindWriteStream(output.get(), bytes.data() + total,
                                 projection::array_length(bytes.size() - total), &written));
      if (written == 0) throw hresult_error(STG_E_WRITEFAULT, u"the stream took no bytes");
      total += written;
    }
  }
};

/// Streams over files.
struct FileStream {
  /// Opens the file at path for reading and writing, creating it or emptying it.
  static RandomAccessStream Create(const string_param& path) {
    return open(path, TESSALIND_FILE_ACCESS_READ_WRITE);
  }
  /// Opens the existing file at path for reading. A missing file throws 0x80070002 (file not found), a
  /// missing folder 0x80070003 (path not found).
  static RandomAccessStream Open(const string_param& path) { return open(path, TESSALIND_FILE_ACCESS_READ); }

 private:
  static RandomAccessStream open(const string_param& path, std::uint32_t mode) {
    std::uint32_t length = 0;
    const char16_t* characters = WindowsGetStringRawBuffer(path.get(), &length);
    // The platform reads the path up to its first NUL: one inside would name another file.
    if (std::u16string_view(characters, length).find(u'\0') != std::u16string_view::npos)
      throw hresult_error(E_INVALIDARG, u"the path holds a NUL character");
    ABI::Windows::Storage::Streams::IRandomAccessStream* stream = nullptr;
    check(CreateRandomAccessStreamOnFile(characters, mode,
                                         ABI::Windows::Storage::Streams::IRandomAccessStream::iid,
                                         reinterpret_cast<void**>(&stream)));
    return RandomAccessStream::attach(stream);
  }
};

/// Streams in memory.
struct InMemoryStream {
  /// A new, empty stream in memory.
  static RandomAccessStream Create() {
    const string_param class_name(u"Windows.Storage.Streams.InMemoryRandomAccessStream");
    ComPtr<IInspectable> instance;
    check(RoActivateInstance(class_name.get(), instance.put()));
    return Object::attach(instance.detach()).as<RandomAccessStream>();
  }
};

}  // namespace tessalind
