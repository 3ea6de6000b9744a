/*
 * Makes memory buffers whose address and capacity stay fixed while only Length moves, and finds
 * the bytes behind a client's buffer. The factory's Create goes through ByteBuffer::create;
 * create_holding instead copies bytes in and sets Length to match. buffer_bytes goes through the
 * interfaces alone, so it also takes buffers of other classes.
 */
#include "platform/streams/buffer.h"

#include <cstring>
#include <new>

#include "platform/streams/stream_factories.h"

namespace tessalind::platform {

ComPtr<wss::IBuffer> ByteBuffer::create(std::uint32_t capacity) {
  // One byte at least, so that Buffer() always hands out a valid address.
  std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[capacity > 0 ? capacity : 1]());
  if (!bytes) return nullptr;
  auto* buffer = new (std::nothrow) ByteBuffer(std::move(bytes), capacity);
  // attach takes over the new object's first reference, and a failed allocation passes through as
  // null.
  return ComPtr<wss::IBuffer>::attach(buffer);
}

ComPtr<wss::IBuffer> ByteBuffer::create_holding(const std::uint8_t* bytes, std::uint32_t count) {
  // Not zero-filled first: the copy fills every byte.
  std::unique_ptr<std::uint8_t[]> storage(new (std::nothrow) std::uint8_t[count > 0 ? count : 1]);
  if (!storage) return nullptr;
  // memcpy must not be given null even for no bytes, so the check lets bytes be null when count is
  // 0.
  if (count > 0) std::memcpy(storage.get(), bytes, count);
  auto* buffer = new (std::nothrow) ByteBuffer(std::move(storage), count);
  if (buffer) buffer->length_.store(count, std::memory_order_relaxed);
  return ComPtr<wss::IBuffer>::attach(buffer);
}

HRESULT ByteBuffer::get_Capacity(std::uint32_t* value) {
  if (!value) return E_POINTER;
  *value = capacity_;
  return S_OK;
}

HRESULT ByteBuffer::get_Length(std::uint32_t* value) {
  if (!value) return E_POINTER;
  *value = length_.load(std::memory_order_relaxed);
  return S_OK;
}

HRESULT ByteBuffer::put_Length(std::uint32_t value) {
  // Keeps Length within the capacity: with capacity 8, 8 is accepted and 9 leaves Length as it
  // was.
  if (value > capacity_) return E_INVALIDARG;
  // Relaxed order makes only the number atomic; threads sharing the bytes need their own
  // synchronisation.
  length_.store(value, std::memory_order_relaxed);
  return S_OK;
}

HRESULT ByteBuffer::Buffer(std::uint8_t** value) {
  // The address is lent, and lasts only as long as the buffer.
  if (!value) return E_POINTER;
  *value = bytes_.get();
  return S_OK;
}

HRESULT buffer_bytes(wss::IBuffer* buffer, BufferBytes* view) {
  if (!buffer) return E_POINTER;
  ComPtr<wss::IBufferByteAccess> access;
  if (FAILED(buffer->QueryInterface(wss::IBufferByteAccess::iid, access.put_void()))) return E_INVALIDARG;
  BufferBytes found;
  HRESULT hr = access->Buffer(&found.bytes);
  if (SUCCEEDED(hr)) hr = buffer->get_Capacity(&found.capacity);
  if (SUCCEEDED(hr)) hr = buffer->get_Length(&found.length);
  if (FAILED(hr)) return hr;
  // A client's own class may report anything, such as Length 6 with capacity 4. view is written
  // only after this check, and holds no reference, so the caller must keep buffer alive while
  // using the bytes.
  if (!found.bytes || found.length > found.capacity) return E_INVALIDARG;
  *view = found;
  return S_OK;
}

namespace {

class BufferFactory final
    : public InspectableObject<BufferFactory, IActivationFactory, wss::IBufferFactory, IAgileObject> {
 public:
  static constexpr std::u16string_view class_name = u"Windows.Storage.Streams.Buffer";

  // A buffer is made with a capacity only.
  HRESULT ActivateInstance(IInspectable** instance) override {
    if (instance) *instance = nullptr;
    return E_NOTIMPL;
  }
  HRESULT Create(std::uint32_t capacity, wss::IBuffer** value) override {
    if (!value) return E_POINTER;
    *value = ByteBuffer::create(capacity).detach();
    return *value ? S_OK : E_OUTOFMEMORY;
  }
};

}  // namespace

HRESULT get_buffer_factory(REFIID iid, void** factory) { return make_and_query<BufferFactory>(iid, factory); }

}  // namespace tessalind::platform
