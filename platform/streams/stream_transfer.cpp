// A synchronous way to move bytes through any input or output stream: the exported
// TessalindReadStream and TessalindWriteStream drive ReadAsync and WriteAsync and wait
// for the operation, wherever it completes.
#include <algorithm>
#include <cstring>

#include "platform/streams/buffer.h"
#include "platform/streams/operation_wait.h"

namespace tessalind::platform {
namespace {

// Reads once into a buffer object, waits for the operation and copies the result out. It does not
// loop, so fewer bytes than capacity, or none at the end, is still S_OK.
HRESULT read_stream(wss::IInputStream* stream, std::uint8_t* buffer, std::uint32_t capacity,
                    std::uint32_t* read) {
  if (!read) return E_POINTER;
  *read = 0;
  if (!stream || (!buffer && capacity > 0)) return E_POINTER;
  // Nothing to read: the stream is not called, so a closed one is not noticed here.
  if (capacity == 0) return S_OK;
  const ComPtr<wss::IBuffer> transfer = ByteBuffer::create(capacity);
  if (!transfer) return E_OUTOFMEMORY;
  ComPtr<wss::ReadOperation> operation;
  // Partial lets the stream complete with what it has instead of waiting for the full count.
  HRESULT hr = stream->ReadAsync(transfer.get(), capacity, wss::InputStreamOptions::Partial, operation.put());
  if (FAILED(hr)) return hr;
  if (!operation) return E_UNEXPECTED;
  ComPtr<wss::IBuffer> filled;
  if (hr = wait_for_results(operation.get(), filled.put()); FAILED(hr)) return hr;
  // The stream may complete with a buffer of its own.
  BufferBytes bytes;
  if (!filled) return E_UNEXPECTED;
  // The length comes from the stream's buffer, so it is cut to capacity before the copy; a longer
  // one would run past the caller's memory.
  if (hr = buffer_bytes(filled.get(), &bytes); FAILED(hr)) return hr;
  *read = std::min(bytes.length, capacity);
  std::memcpy(buffer, bytes.bytes, *read);
  return S_OK;
}

// The mirror of read_stream: one WriteAsync call, waited for, with the number of bytes taken
// reported in *written.
HRESULT write_stream(wss::IOutputStream* stream, const std::uint8_t* bytes, std::uint32_t count,
                     std::uint32_t* written) {
  if (!written) return E_POINTER;
  *written = 0;
  if (!stream || (!bytes && count > 0)) return E_POINTER;
  if (count == 0) return S_OK;
  const ComPtr<wss::IBuffer> transfer = ByteBuffer::create_holding(bytes, count);
  if (!transfer) return E_OUTOFMEMORY;
  ComPtr<wss::WriteOperation> operation;
  HRESULT hr = stream->WriteAsync(transfer.get(), operation.put());
  if (FAILED(hr)) return hr;
  if (!operation) return E_UNEXPECTED;
  std::uint32_t done = 0;
  // The count is then capped at what was asked, because StreamAdapter::Write adds it to its offset
  // and subtracts the total from the size.
  if (hr = wait_for_results(operation.get(), &done); FAILED(hr)) return hr;
  *written = std::min(done, count);
  return S_OK;
}

}  // namespace
}  // namespace tessalind::platform

extern "C" TESSALIND_EXPORT HRESULT TessalindReadStream(ABI::Windows::Storage::Streams::IInputStream* stream,
                                                        std::uint8_t* buffer, std::uint32_t capacity,
                                                        std::uint32_t* read) {
  return tessalind::platform::read_stream(stream, buffer, capacity, read);
}

extern "C" TESSALIND_EXPORT HRESULT
TessalindWriteStream(ABI::Windows::Storage::Streams::IOutputStream* stream, const std::uint8_t* bytes,
                     std::uint32_t count, std::uint32_t* written) {
  return tessalind::platform::write_stream(stream, bytes, count, written);
}
