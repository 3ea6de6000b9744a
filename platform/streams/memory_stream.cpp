// "Windows.Storage.Streams.InMemoryRandomAccessStream": a random-access stream over bytes
// in memory, made by RoActivateInstance.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/streams/random_access_stream.h"
#include "platform/streams/stream_factories.h"

namespace tessalind::platform {
namespace {

// One instance is shared, through a shared_ptr, by a stream, its clones and the streams it hands
// out. Each of those locks only its own mutex, so lock_ here is what keeps two of them from
// touching bytes_ at once. Positions stay in the streams; every call here gets its offset.
class MemoryStorage {
 public:
  static constexpr std::u16string_view class_name = u"Windows.Storage.Streams.InMemoryRandomAccessStream";

  bool can_read() const { return true; }
  bool can_write() const { return true; }

  HRESULT read_at(std::uint64_t offset, std::uint8_t* bytes, std::uint32_t count, std::uint32_t* read) {
    std::lock_guard hold(lock_);
    *read = 0;
    // Reading at or past the end succeeds with no bytes, and the test also keeps the subtraction
    // below from wrapping. With 10 bytes stored, a read of 5 at offset 8 gives 2.
    if (offset >= bytes_.size()) return S_OK;
    *read = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, bytes_.size() - offset));
    std::memcpy(bytes, bytes_.data() + offset, *read);
    return S_OK;
  }
  HRESULT write_at(std::uint64_t offset, const std::uint8_t* bytes, std::uint32_t count) {
    if (count == 0) return S_OK;
    std::lock_guard hold(lock_);
    // Written as a subtraction because offset + count could wrap for an offset near the 64-bit
    // limit.
    if (offset > bytes_.max_size() - count) return E_OUTOFMEMORY;
    if (offset + count > bytes_.size()) {
      if (offset <= bytes_.size()) {
        // Past the end the bytes are appended as they are copied, not zero-filled first.
        const std::size_t inside = bytes_.size() - offset;
        // Appending comes first because only it can fail, so running out of memory leaves the old
        // bytes as they were. With 10 bytes stored, writing 5 at offset 8 appends the last 3, then
        // overwrites bytes 8 and 9 with the first 2.
        if (const HRESULT hr = append(bytes + inside, count - inside); FAILED(hr)) return hr;
        std::memcpy(bytes_.data() + offset, bytes, inside);
        return S_OK;
      }
      if (const HRESULT hr = grow_or_shrink(offset + count); FAILED(hr)) return hr;
    }
    std::memcpy(bytes_.data() + offset, bytes, count);
    return S_OK;
  }
  HRESULT size(std::uint64_t* size) {
    std::lock_guard hold(lock_);
    *size = bytes_.size();
    return S_OK;
  }
  HRESULT resize(std::uint64_t size) {
    std::lock_guard hold(lock_);
    return grow_or_shrink(size);
  }
  HRESULT flush() { return S_OK; }

 private:
  // New bytes are zero.
  HRESULT grow_or_shrink(std::uint64_t size) {
    // resize would throw length_error above this limit, which the handler below does not catch.
    if (size > bytes_.max_size()) return E_OUTOFMEMORY;
    try {
      bytes_.resize(size);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }

  // Takes no lock: write_at already holds lock_ and has checked the final size against max_size.
  HRESULT append(const std::uint8_t* bytes, std::size_t count) {
    try {
      bytes_.insert(bytes_.end(), bytes, bytes + count);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }

  std::mutex lock_;
  std::vector<std::uint8_t> bytes_;
};

using MemoryStream = RandomAccessStream<MemoryStorage>;

class MemoryStreamFactory final
    : public InspectableObject<MemoryStreamFactory, IActivationFactory, IAgileObject> {
 public:
  static constexpr std::u16string_view class_name = MemoryStorage::class_name;

  // An empty stream at position 0.
  HRESULT ActivateInstance(IInspectable** instance) override {
    if (!instance) return E_POINTER;
    *instance = nullptr;
    std::shared_ptr<MemoryStorage> storage;
    try {
      storage = std::make_shared<MemoryStorage>();
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return make_and_query<MemoryStream>(IInspectable::iid, reinterpret_cast<void**>(instance),
                                        std::move(storage), 0);
  }
};

}  // namespace

HRESULT get_memory_stream_factory(REFIID iid, void** factory) {
  return make_and_query<MemoryStreamFactory>(iid, factory);
}

}  // namespace tessalind::platform
