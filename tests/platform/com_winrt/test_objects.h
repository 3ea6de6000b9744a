// Objects a client writes itself: a counted base and a small memory IStream.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "tessalind/abi/com_stream.h"

namespace test {

// Counting for a test object; QueryInterface is each class's own.
template <typename... Interfaces>
class CountedObject : public Interfaces... {
 public:
  ULONG AddRef() override { return ++count_; }
  // Gives up one reference and destroys the object with the last one. The new count is kept in a
  // local because count_ no longer exists after the delete, and a second read could see another
  // thread's change.
  ULONG Release() override {
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
  }
  ULONG count() const { return count_; }

 protected:
  // Protected, so outside code cannot delete an object past its count; virtual, so that `delete
  // this` runs the destructor of the derived class.
  virtual ~CountedObject() = default;

 private:
  // Starts at 1 for the reference that belongs to whoever calls `new`. That caller ends it with
  // Release or passes it to ComPtr::attach.
  std::atomic<ULONG> count_{1};
};

// An IStream over a byte vector: Read, Write and Seek, which is what marshaling uses.
class MemoryStream final : public CountedObject<IStream> {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (riid == IUnknown::iid || riid == ISequentialStream::iid || riid == IStream::iid) {
      *object = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    // Seek may put the position past the end. Taking the smaller value keeps the unsigned
    // subtraction from wrapping: with 10 bytes and position 12, 0 bytes are available.
    const std::size_t available = bytes_.size() - std::min(position_, bytes_.size());
    const ULONG count = static_cast<ULONG>(std::min<std::size_t>(size, available));
    if (count) std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    if (read) *read = count;
    // A short read still delivers what there was and reports S_FALSE, which is a success code, so
    // callers have to look at the count as well.
    return count == size ? S_OK : S_FALSE;
  }
  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    // Grows the vector when the write passes its end. A gap left by Seek is filled with zeros: 3
    // bytes, position 5 and a write of 2 give 7 bytes, with the two at 3 and 4 zero.
    if (bytes_.size() < position_ + size) bytes_.resize(position_ + size);
    if (size) std::memcpy(bytes_.data() + position_, buffer, size);
    position_ += size;
    if (written) *written = size;
    return S_OK;
  }
  HRESULT Seek(std::int64_t move, std::uint32_t origin, std::uint64_t* newPosition) override {
    // Any origin other than SET and CUR is measured from the end of the data.
    const std::int64_t base = origin == STREAM_SEEK_SET   ? 0
                              : origin == STREAM_SEEK_CUR ? static_cast<std::int64_t>(position_)
                                                          : static_cast<std::int64_t>(bytes_.size());
    // Refused before the position is changed, so a failed seek leaves the stream where it was.
    if (base + move < 0) return STG_E_INVALIDFUNCTION;
    position_ = static_cast<std::size_t>(base + move);
    if (newPosition) *newPosition = position_;
    return S_OK;
  }
  HRESULT SetSize(std::uint64_t) override { return E_NOTIMPL; }
  HRESULT CopyTo(IStream*, std::uint64_t, std::uint64_t*, std::uint64_t*) override { return E_NOTIMPL; }
  HRESULT Commit(std::uint32_t) override { return S_OK; }
  HRESULT Revert() override { return E_NOTIMPL; }
  HRESULT LockRegion(std::uint64_t, std::uint64_t, std::uint32_t) override { return E_NOTIMPL; }
  HRESULT UnlockRegion(std::uint64_t, std::uint64_t, std::uint32_t) override { return E_NOTIMPL; }
  HRESULT Stat(STATSTG*, std::uint32_t) override { return E_NOTIMPL; }
  HRESULT Clone(IStream**) override { return E_NOTIMPL; }

  // Resets the position without touching the bytes, so a test can read back what it has just
  // written.
  void rewind() { position_ = 0; }
  std::vector<unsigned char>& bytes() { return bytes_; }

 private:
  std::vector<unsigned char> bytes_;
  std::size_t position_ = 0;
};

}  // namespace test
