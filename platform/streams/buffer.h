// The runtime class "Windows.Storage.Streams.Buffer": bytes of fixed capacity (IBuffer), reachable in place
// through IBufferByteAccess.
#pragma once

#include <memory>

#include "platform/com/com_object.h"
#include "tessalind/abi/streams.h"

namespace tessalind::platform {

namespace wss = ABI::Windows::Storage::Streams;

class ByteBuffer final
    : public InspectableObject<ByteBuffer, wss::IBuffer, wss::IBufferByteAccess, IAgileObject> {
 public:
  static constexpr std::u16string_view class_name = u"Windows.Storage.Streams.Buffer";

  // A zero-filled buffer of capacity bytes with Length 0 (null when memory runs out).
  static ComPtr<wss::IBuffer> create(std::uint32_t capacity);
  // A buffer holding a copy of count bytes, with Length count (null when memory runs out).
  static ComPtr<wss::IBuffer> create_holding(const std::uint8_t* bytes, std::uint32_t count);

  HRESULT get_Capacity(std::uint32_t* value) override;
  HRESULT get_Length(std::uint32_t* value) override;
  HRESULT put_Length(std::uint32_t value) override;
  HRESULT Buffer(std::uint8_t** value) override;

 private:
  ByteBuffer(std::unique_ptr<std::uint8_t[]> bytes, std::uint32_t capacity)
      : bytes_(std::move(bytes)), capacity_(capacity) {}

  const std::unique_ptr<std::uint8_t[]> bytes_;
  const std::uint32_t capacity_;
  std::atomic<std::uint32_t> length_{0};
};

// The bytes and Length of any client's buffer, read through IBufferByteAccess.
struct BufferBytes {
  std::uint8_t* bytes = nullptr;
  std::uint32_t capacity = 0;
  std::uint32_t length = 0;
};
HRESULT buffer_bytes(wss::IBuffer* buffer, BufferBytes* view);

}  // namespace tessalind::platform
