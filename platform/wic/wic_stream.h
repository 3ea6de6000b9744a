// The imaging stream (IWICStream): an IStream over another stream, a region of one, a file or a caller's
// memory, chosen once by its Initialize call. Before that every stream call is WINCODEC_ERR_NOTINITIALIZED.
#pragma once

#include <mutex>

#include "platform/com/com_object.h"
#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

// Holds the chosen source and the position within it. The mutex guards this state, and the
// Initialize calls test and set the kind under it, so only the first successful one takes effect.
class WicStream final : public ComObject<WicStream, IWICStream, IAgileObject> {
 public:
  void* query_extra(REFIID riid);

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override;
  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override;
  HRESULT Seek(std::int64_t move, std::uint32_t origin, std::uint64_t* newPosition) override;
  HRESULT SetSize(std::uint64_t newSize) override;
  HRESULT CopyTo(IStream* target, std::uint64_t size, std::uint64_t* read, std::uint64_t* written) override;
  HRESULT Commit(std::uint32_t flags) override;
  HRESULT Revert() override;
  HRESULT LockRegion(std::uint64_t offset, std::uint64_t size, std::uint32_t lockType) override;
  HRESULT UnlockRegion(std::uint64_t offset, std::uint64_t size, std::uint32_t lockType) override;
  HRESULT Stat(STATSTG* stat, std::uint32_t flags) override;
  HRESULT Clone(IStream** clone) override;

  HRESULT InitializeFromIStream(IStream* stream) override;
  HRESULT InitializeFromFilename(LPCWSTR fileName, DWORD desiredAccess) override;
  HRESULT InitializeFromMemory(WICInProcPointer buffer, DWORD bufferSize) override;
  HRESULT InitializeFromIStreamRegion(IStream* stream, std::uint64_t offset, std::uint64_t maxSize) override;

 private:
  // Leaves none once and never returns to it, so an object cannot be pointed at a second source.
  enum class Kind { none, whole_stream, region, memory };

  // The private helpers expect mutex_ to be held and the kind to be already checked; they do not
  // lock.
  HRESULT read_memory(void* buffer, ULONG size, ULONG* read);
  HRESULT write_memory(const void* buffer, ULONG size, ULONG* written);
  HRESULT read_region(void* buffer, ULONG size, ULONG* read);
  HRESULT write_region(const void* buffer, ULONG size, ULONG* written);
  HRESULT region_length(std::uint64_t& length);
  HRESULT seek_within(std::uint64_t length, std::int64_t move, std::uint32_t origin,
                      std::uint64_t* newPosition);

  std::mutex mutex_;
  Kind kind_ = Kind::none;
  // Set for a whole stream and a region, null for memory.
  ComPtr<IStream> stream_;
  std::uint64_t region_offset_ = 0;
  // The declared window size for a region, or the buffer size for memory; unused for a whole
  // stream.
  std::uint64_t region_size_ = 0;
  // Borrowed from the caller and never freed here.
  BYTE* memory_ = nullptr;
  std::uint64_t position_ = 0;  // within the region or the memory
};

}  // namespace tessalind::platform::wic
