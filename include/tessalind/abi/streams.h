// Windows.Storage.Streams of the binary contract: buffers, input, output and
// random-access streams, and the platform library's stream functions (file streams,
// the COM stream adapter, and a synchronous way to move bytes through a stream).
#pragma once

#include "tessalind/abi/com_stream.h"
#include "tessalind/abi/foundation.h"

namespace ABI::Windows::Storage::Streams {

// Bytes of fixed capacity; Length is how many of them hold data.
struct IBuffer : IInspectable {
  static constexpr IID iid = {0x905A0FE0, 0xBC53, 0x11DF, {0x8C, 0x49, 0x00, 0x1E, 0x4F, 0xC6, 0x86, 0xDA}};
  virtual HRESULT get_Capacity(std::uint32_t* value) = 0;
  virtual HRESULT get_Length(std::uint32_t* value) = 0;
  // E_INVALIDARG when value exceeds the capacity.
  virtual HRESULT put_Length(std::uint32_t value) = 0;

 protected:
  ~IBuffer() = default;
};

// The activation factory of "Windows.Storage.Streams.Buffer".
struct IBufferFactory : IInspectable {
  static constexpr IID iid = {0x71AF914D, 0xC10F, 0x484B, {0xBC, 0x50, 0x14, 0xBC, 0x62, 0x3B, 0x3A, 0x27}};
  virtual HRESULT Create(std::uint32_t capacity, IBuffer** value) = 0;

 protected:
  ~IBufferFactory() = default;
};

// A buffer's bytes in place (a COM interface every buffer answers).
struct IBufferByteAccess : IUnknown {
  static constexpr IID iid = {0x905A0FEF, 0xBC53, 0x11DF, {0x8C, 0x49, 0x00, 0x1E, 0x4F, 0xC6, 0x86, 0xDA}};
  virtual HRESULT Buffer(std::uint8_t** value) = 0;

 protected:
  ~IBufferByteAccess() = default;
};

enum class InputStreamOptions : std::uint32_t { None = 0, Partial = 1, ReadAhead = 2 };

// Completes with the buffer that holds the bytes read (Length set); progress is the count read.
using ReadOperation = Foundation::IAsyncOperationWithProgress<IBuffer*, std::uint32_t>;
// Completes with the count of bytes written.
using WriteOperation = Foundation::IAsyncOperationWithProgress<std::uint32_t, std::uint32_t>;
using FlushOperation = Foundation::IAsyncOperation<bool>;

struct IInputStream : IInspectable {
  static constexpr IID iid = {0x905A0FE2, 0xBC53, 0x11DF, {0x8C, 0x49, 0x00, 0x1E, 0x4F, 0xC6, 0x86, 0xDA}};
  virtual HRESULT ReadAsync(IBuffer* buffer, std::uint32_t count, InputStreamOptions options,
                            ReadOperation** operation) = 0;

 protected:
  ~IInputStream() = default;
};

struct IOutputStream : IInspectable {
  static constexpr IID iid = {0x905A0FE6, 0xBC53, 0x11DF, {0x8C, 0x49, 0x00, 0x1E, 0x4F, 0xC6, 0x86, 0xDA}};
  // Writes the buffer's Length bytes.
  virtual HRESULT WriteAsync(IBuffer* buffer, WriteOperation** operation) = 0;
  virtual HRESULT FlushAsync(FlushOperation** operation) = 0;

 protected:
  ~IOutputStream() = default;
};

// Its objects also answer IInputStream, IOutputStream and IClosable.
struct IRandomAccessStream : IInspectable {
  static constexpr IID iid = {0x905A0FE1, 0xBC53, 0x11DF, {0x8C, 0x49, 0x00, 0x1E, 0x4F, 0xC6, 0x86, 0xDA}};
  virtual HRESULT get_Size(std::uint64_t* value) = 0;
  virtual HRESULT put_Size(std::uint64_t value) = 0;
  virtual HRESULT GetInputStreamAt(std::uint64_t position, IInputStream** stream) = 0;
  virtual HRESULT GetOutputStreamAt(std::uint64_t position, IOutputStream** stream) = 0;
  virtual HRESULT get_Position(std::uint64_t* value) = 0;
  virtual HRESULT Seek(std::uint64_t position) = 0;
  virtual HRESULT CloneStream(IRandomAccessStream** stream) = 0;
  virtual HRESULT get_CanRead(boolean* value) = 0;
  virtual HRESULT get_CanWrite(boolean* value) = 0;

 protected:
  ~IRandomAccessStream() = default;
};

}  // namespace ABI::Windows::Storage::Streams

// Results of the COM stream adapter beyond those of com.h.
constexpr HRESULT STG_E_INVALIDPOINTER = make_hresult(0x80030009);
constexpr HRESULT STG_E_MEDIUMFULL = make_hresult(0x80030070);
constexpr HRESULT STG_E_INVALIDFLAG = make_hresult(0x800300FF);

// The modes of CreateRandomAccessStreamOnFile.
constexpr std::uint32_t TESSALIND_FILE_ACCESS_READ = 0;
constexpr std::uint32_t TESSALIND_FILE_ACCESS_READ_WRITE = 1;

extern "C" {
// A random-access stream over the file at path (UTF-16, NUL-terminated). Mode 0 opens an
// existing file for reading; mode 1 opens for reading and writing, creating the file or
// truncating it. A missing file is 0x80070002, a refused one E_ACCESSDENIED.
TESSALIND_EXPORT HRESULT CreateRandomAccessStreamOnFile(const char16_t* path, std::uint32_t accessMode,
                                                        REFIID riid, void** stream);
// A COM IStream over randomAccessStream (any object answering IRandomAccessStream),
// which it keeps a reference to. Its seek pointer is the stream's Position; Read and
// Write go through TessalindReadStream and TessalindWriteStream, Commit through
// FlushAsync. A Read that reaches the end with fewer bytes than asked returns S_FALSE.
// LockRegion and UnlockRegion are STG_E_INVALIDFUNCTION; Revert does nothing.
TESSALIND_EXPORT HRESULT CreateStreamOverRandomAccessStream(IUnknown* randomAccessStream, REFIID riid,
                                                            void** stream);
// Reads up to capacity bytes into buffer through ReadAsync and waits for the operation,
// on whichever thread it completes. *read is 0 at the end of the stream.
TESSALIND_EXPORT HRESULT TessalindReadStream(ABI::Windows::Storage::Streams::IInputStream* stream,
                                             std::uint8_t* buffer, std::uint32_t capacity,
                                             std::uint32_t* read);
// Writes count bytes through WriteAsync and waits for the operation.
TESSALIND_EXPORT HRESULT TessalindWriteStream(ABI::Windows::Storage::Streams::IOutputStream* stream,
                                              const std::uint8_t* bytes, std::uint32_t count,
                                              std::uint32_t* written);
}
