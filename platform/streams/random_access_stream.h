// A random-access stream (IRandomAccessStream, IInputStream, IOutputStream, IClosable)
// written once over a storage shared by the stream, its clones and the input and output
// streams it hands out; each of them has its own position and closes on its own.
// ReadAsync, WriteAsync and FlushAsync do their work in the call and hand out a finished
// operation; a failure of the storage becomes an operation in error.
//
// A Storage provides:
//   static constexpr std::u16string_view class_name;
//   bool can_read() const;  bool can_write() const;
//   HRESULT read_at(std::uint64_t offset, std::uint8_t* bytes, std::uint32_t count, std::uint32_t* read);
//   HRESULT write_at(std::uint64_t offset, const std::uint8_t* bytes, std::uint32_t count);
//   HRESULT size(std::uint64_t* size);  HRESULT resize(std::uint64_t size);  HRESULT flush();
#pragma once

#include <memory>
#include <mutex>

#include "platform/com/com_object.h"
#include "platform/foundation/async_operation.h"
#include "platform/streams/buffer.h"
#include "tessalind/abi/streams.h"

namespace tessalind::platform {

namespace wf = ABI::Windows::Foundation;

namespace stream_operation_names {
inline constexpr std::u16string_view read =
    u"Windows.Foundation.IAsyncOperationWithProgress`2<Windows.Storage.Streams.IBuffer, UInt32>";
inline constexpr std::u16string_view write =
    u"Windows.Foundation.IAsyncOperationWithProgress`2<UInt32, UInt32>";
inline constexpr std::u16string_view flush = u"Windows.Foundation.IAsyncOperation`1<Boolean>";
}  // namespace stream_operation_names

using ReadOperationObject = FinishedOperation<wss::ReadOperation, stream_operation_names::read>;
using WriteOperationObject = FinishedOperation<wss::WriteOperation, stream_operation_names::write>;
using FlushOperationObject = FinishedOperation<wss::FlushOperation, stream_operation_names::flush>;

template <typename Storage>
class RandomAccessStream final
    : public InspectableObject<RandomAccessStream<Storage>, wss::IRandomAccessStream, wss::IInputStream,
                               wss::IOutputStream, wf::IClosable, IAgileObject> {
 public:
  static constexpr std::u16string_view class_name = Storage::class_name;

  RandomAccessStream(std::shared_ptr<Storage> storage, std::uint64_t position)
      : storage_(std::move(storage)), position_(position) {}

  HRESULT get_Size(std::uint64_t* value) override {
    if (!value) return E_POINTER;
    return with_storage([&](Storage& storage) { return storage.size(value); });
  }
  HRESULT put_Size(std::uint64_t value) override {
    return with_storage(
        [&](Storage& storage) { return storage.can_write() ? storage.resize(value) : E_ACCESSDENIED; });
  }
  HRESULT GetInputStreamAt(std::uint64_t position, wss::IInputStream** stream) override {
    return make_sibling(stream, position, &Storage::can_read);
  }
  HRESULT GetOutputStreamAt(std::uint64_t position, wss::IOutputStream** stream) override {
    return make_sibling(stream, position, &Storage::can_write);
  }
  HRESULT get_Position(std::uint64_t* value) override {
    if (!value) return E_POINTER;
    return with_storage([&](Storage&) {
      *value = position_;
      return S_OK;
    });
  }
  // Any position is allowed; reading past the end gives no bytes, writing there fills the gap with zeros.
  HRESULT Seek(std::uint64_t position) override {
    return with_storage([&](Storage&) {
      position_ = position;
      return S_OK;
    });
  }
  // A new stream over the same bytes, at position 0.
  HRESULT CloneStream(wss::IRandomAccessStream** stream) override { return make_sibling(stream, 0, nullptr); }
  HRESULT get_CanRead(boolean* value) override {
    if (!value) return E_POINTER;
    return with_storage([&](Storage& storage) {
      *value = storage.can_read();
      return S_OK;
    });
  }
  HRESULT get_CanWrite(boolean* value) override {
    if (!value) return E_POINTER;
    return with_storage([&](Storage& storage) {
      *value = storage.can_write();
      return S_OK;
    });
  }

  // Reads up to count bytes at the position into buffer (count at most its capacity),
  // sets the buffer's Length and completes with that buffer.
  HRESULT ReadAsync(wss::IBuffer* buffer, std::uint32_t count, wss::InputStreamOptions,
                    wss::ReadOperation** operation) override {
    if (!operation) return E_POINTER;
    *operation = nullptr;
    return with_storage([&](Storage& storage) {
      if (!buffer) return E_POINTER;
      if (!storage.can_read()) return E_ACCESSDENIED;
      BufferBytes target;
      if (const HRESULT hr = buffer_bytes(buffer, &target); FAILED(hr)) return hr;
      if (count > target.capacity) return E_INVALIDARG;
      std::uint32_t read = 0;
      HRESULT hr = storage.read_at(position_, target.bytes, count, &read);
      if (SUCCEEDED(hr)) hr = buffer->put_Length(read);
      if (FAILED(hr)) return make_failed_operation<ReadOperationObject>(hr, operation);
      position_ += read;
      return make_completed_operation<ReadOperationObject>(ComPtr<wss::IBuffer>(buffer), operation);
    });
  }
  // Writes the buffer's Length bytes at the position and completes with that count.
  HRESULT WriteAsync(wss::IBuffer* buffer, wss::WriteOperation** operation) override {
    if (!operation) return E_POINTER;
    *operation = nullptr;
    return with_storage([&](Storage& storage) {
      if (!buffer) return E_POINTER;
      if (!storage.can_write()) return E_ACCESSDENIED;
      BufferBytes source;
      if (const HRESULT hr = buffer_bytes(buffer, &source); FAILED(hr)) return hr;
      if (const HRESULT hr = storage.write_at(position_, source.bytes, source.length); FAILED(hr))
        return make_failed_operation<WriteOperationObject>(hr, operation);
      position_ += source.length;
      return make_completed_operation<WriteOperationObject>(source.length, operation);
    });
  }
  HRESULT FlushAsync(wss::FlushOperation** operation) override {
    if (!operation) return E_POINTER;
    *operation = nullptr;
    return with_storage([&](Storage& storage) {
      if (const HRESULT hr = storage.flush(); FAILED(hr))
        return make_failed_operation<FlushOperationObject>(hr, operation);
      return make_completed_operation<FlushOperationObject>(boolean{1}, operation);
    });
  }

  // Lets go of the storage (the last stream over a file closes it); later calls are RO_E_CLOSED.
  HRESULT Close() override {
    std::shared_ptr<Storage> released;
    std::lock_guard hold(lock_);
    std::swap(released, storage_);
    return S_OK;
  }

 private:
  template <typename Action>
  HRESULT with_storage(Action action) {
    std::lock_guard hold(lock_);
    if (!storage_) return RO_E_CLOSED;
    return action(*storage_);
  }

  // A new stream over the same storage, refused when the storage lacks the access it needs.
  template <typename Interface>
  HRESULT make_sibling(Interface** stream, std::uint64_t position, bool (Storage::*needs)() const) {
    if (!stream) return E_POINTER;
    *stream = nullptr;
    std::shared_ptr<Storage> shared;
    if (const HRESULT hr = with_storage([&](Storage& storage) {
          if (needs && !(storage.*needs)()) return E_ACCESSDENIED;
          shared = storage_;
          return S_OK;
        });
        FAILED(hr))
      return hr;
    return make_and_query<RandomAccessStream>(Interface::iid, reinterpret_cast<void**>(stream),
                                              std::move(shared), position);
  }

  std::mutex lock_;
  std::shared_ptr<Storage> storage_;
  std::uint64_t position_;
};

}  // namespace tessalind::platform
