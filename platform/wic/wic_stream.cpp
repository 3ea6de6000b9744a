/*
 * Implements one stream interface over three kinds of source: another stream passed through whole,
 * a fixed window of another stream, and a caller's memory block. An Initialize call picks the kind
 * once, and the stream calls then branch on it under the mutex. A whole stream keeps its own
 * position and receives the calls directly. For a window or memory this object keeps the position,
 * bounds transfers by the fixed size and refuses to resize. A file is opened as a stream and then
 * treated as a whole stream.
 */
#include "platform/wic/wic_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "tessalind/abi/streams.h"

namespace tessalind::platform::wic {

void* WicStream::query_extra(REFIID riid) {
  // The base interfaces of IWICStream have their own ids. One pointer serves them all, as they
  // form a single inheritance chain.
  if (riid == IStream::iid || riid == ISequentialStream::iid) return static_cast<IWICStream*>(this);
  return nullptr;
}

// Calls pass straight through, so reading here also moves the position of the given stream. That
// is why position_ is not used for this kind.
HRESULT WicStream::InitializeFromIStream(IStream* stream) {
  if (!stream) return E_INVALIDARG;
  std::lock_guard lock(mutex_);
  if (kind_ != Kind::none) return WINCODEC_ERR_WRONGSTATE;
  stream_ = ComPtr<IStream>(stream);
  kind_ = Kind::whole_stream;
  return S_OK;
}

HRESULT WicStream::InitializeFromIStreamRegion(IStream* stream, std::uint64_t offset, std::uint64_t maxSize) {
  if (!stream) return E_INVALIDARG;
  // Keeps offset plus size within 64 bits, so that region_offset_ + position_ cannot wrap for a
  // position inside the window.
  if (maxSize > std::numeric_limits<std::uint64_t>::max() - offset) return E_INVALIDARG;
  std::lock_guard lock(mutex_);
  if (kind_ != Kind::none) return WINCODEC_ERR_WRONGSTATE;
  stream_ = ComPtr<IStream>(stream);
  region_offset_ = offset;
  region_size_ = maxSize;
  position_ = 0;
  kind_ = Kind::region;
  return S_OK;
}

// The buffer is used in place, not copied: the caller must keep it alive while this stream or a
// clone uses it, and writes change it. A null buffer is accepted with size zero.
HRESULT WicStream::InitializeFromMemory(WICInProcPointer buffer, DWORD bufferSize) {
  if (!buffer && bufferSize) return E_INVALIDARG;
  std::lock_guard lock(mutex_);
  if (kind_ != Kind::none) return WINCODEC_ERR_WRONGSTATE;
  memory_ = buffer;
  region_size_ = bufferSize;
  position_ = 0;
  kind_ = Kind::memory;
  return S_OK;
}

HRESULT WicStream::InitializeFromFilename(LPCWSTR fileName, DWORD desiredAccess) {
  if (!fileName) return E_INVALIDARG;
  // Writing creates or truncates the file, reading needs it to exist.
  const std::uint32_t mode =
      (desiredAccess & GENERIC_WRITE) ? TESSALIND_FILE_ACCESS_READ_WRITE : TESSALIND_FILE_ACCESS_READ;
  ComPtr<IUnknown> file;
  HRESULT hr = CreateRandomAccessStreamOnFile(fileName, mode, IUnknown::iid, file.put_void());
  if (FAILED(hr)) return hr;
  ComPtr<IStream> stream;
  hr = CreateStreamOverRandomAccessStream(file.get(), IStream::iid, stream.put_void());
  if (FAILED(hr)) return hr;
  // InitializeFromIStream takes the mutex itself. Holding it here as well would deadlock, as
  // std::mutex is not recursive.
  return InitializeFromIStream(stream.get());
}

// Runs with the mutex held, like the other private helpers. In a 100-byte block at position 90, a
// request for 20 copies 10, moves to 100 and returns S_FALSE.
HRESULT WicStream::read_memory(void* buffer, ULONG size, ULONG* read) {
  const std::uint64_t available = position_ < region_size_ ? region_size_ - position_ : 0;
  const ULONG count = static_cast<ULONG>(std::min<std::uint64_t>(size, available));
  // An empty block may have a null pointer, which must not reach memcpy.
  if (count) std::memcpy(buffer, memory_ + position_, count);
  position_ += count;
  if (read) *read = count;
  return count < size ? S_FALSE : S_OK;
}

// What fits is stored and counted even when the result is STG_E_MEDIUMFULL, so a failure here does
// not mean that nothing was written.
HRESULT WicStream::write_memory(const void* buffer, ULONG size, ULONG* written) {
  const std::uint64_t room = position_ < region_size_ ? region_size_ - position_ : 0;
  const ULONG count = static_cast<ULONG>(std::min<std::uint64_t>(size, room));
  if (count) std::memcpy(memory_ + position_, buffer, count);
  position_ += count;
  if (written) *written = count;
  return count < size ? STG_E_MEDIUMFULL : S_OK;
}

// The part of the window that the source really covers now. With offset 900 and size 200, a
// 1000-byte source gives 100 and an 800-byte source gives 0. It is asked anew each time because
// the source may change length.
HRESULT WicStream::region_length(std::uint64_t& length) {
  STATSTG stat{};
  const HRESULT hr = stream_->Stat(&stat, STATFLAG_NONAME);
  if (FAILED(hr)) return hr;
  const std::uint64_t after_offset = stat.cbSize > region_offset_ ? stat.cbSize - region_offset_ : 0;
  length = std::min(after_offset, region_size_);
  return S_OK;
}

HRESULT WicStream::read_region(void* buffer, ULONG size, ULONG* read) {
  const std::uint64_t room = position_ < region_size_ ? region_size_ - position_ : 0;
  // The limit is the declared window, not the source's present length; a source that ends sooner
  // shows it through a smaller count.
  const ULONG wanted = static_cast<ULONG>(std::min<std::uint64_t>(size, room));
  ULONG count = 0;
  HRESULT hr = S_OK;
  if (wanted) {
    // The source has one position that its other users may have moved, so it is set before each
    // transfer instead of being assumed.
    hr = stream_->Seek(static_cast<std::int64_t>(region_offset_ + position_), STREAM_SEEK_SET, nullptr);
    if (SUCCEEDED(hr)) hr = stream_->Read(buffer, wanted, &count);
  }
  // Bytes delivered before a failure still count, which keeps position_ and the reported count in
  // step.
  position_ += count;
  if (read) *read = count;
  if (FAILED(hr)) return hr;
  return count < size ? S_FALSE : S_OK;
}

HRESULT WicStream::write_region(const void* buffer, ULONG size, ULONG* written) {
  // Room is measured to the window's end and not to the source's current end, so a write may ask
  // the source to grow within the window.
  const std::uint64_t room = position_ < region_size_ ? region_size_ - position_ : 0;
  const ULONG wanted = static_cast<ULONG>(std::min<std::uint64_t>(size, room));
  ULONG count = 0;
  HRESULT hr = S_OK;
  if (wanted) {
    hr = stream_->Seek(static_cast<std::int64_t>(region_offset_ + position_), STREAM_SEEK_SET, nullptr);
    if (SUCCEEDED(hr)) hr = stream_->Write(buffer, wanted, &count);
  }
  position_ += count;
  if (written) *written = count;
  if (FAILED(hr)) return hr;
  return count < size ? STG_E_MEDIUMFULL : S_OK;
}

HRESULT WicStream::Read(void* buffer, ULONG size, ULONG* read) {
  // Cleared before the checks, so the early error returns report zero bytes.
  if (read) *read = 0;
  if (!buffer && size) return STG_E_INVALIDPOINTER;
  std::lock_guard lock(mutex_);
  switch (kind_) {
    case Kind::whole_stream:
      return stream_->Read(buffer, size, read);
    case Kind::region:
      return read_region(buffer, size, read);
    case Kind::memory:
      return read_memory(buffer, size, read);
    case Kind::none:
      break;
  }
  return WINCODEC_ERR_NOTINITIALIZED;
}

HRESULT WicStream::Write(const void* buffer, ULONG size, ULONG* written) {
  if (written) *written = 0;
  if (!buffer && size) return STG_E_INVALIDPOINTER;
  std::lock_guard lock(mutex_);
  switch (kind_) {
    case Kind::whole_stream:
      return stream_->Write(buffer, size, written);
    case Kind::region:
      return write_region(buffer, size, written);
    case Kind::memory:
      return write_memory(buffer, size, written);
    case Kind::none:
      break;
  }
  return WINCODEC_ERR_NOTINITIALIZED;
}

// The end origin uses the length passed in, while the upper limit is region_size_. For a window of
// 100 with 40 bytes present, end minus 10 gives 30, end plus 10 gives 50, and end plus 70 is
// refused. A refused move leaves position_ as it was.
HRESULT WicStream::seek_within(std::uint64_t length, std::int64_t move, std::uint32_t origin,
                               std::uint64_t* newPosition) {
  std::int64_t base = 0;
  switch (origin) {
    case STREAM_SEEK_SET:
      break;
    case STREAM_SEEK_CUR:
      base = static_cast<std::int64_t>(position_);
      break;
    case STREAM_SEEK_END:
      base = static_cast<std::int64_t>(length);
      break;
    default:
      return STG_E_INVALIDFUNCTION;
  }
  if ((move < 0 && base + move < 0) || (move > 0 && static_cast<std::uint64_t>(base + move) > region_size_))
    return STG_E_INVALIDFUNCTION;  // a fixed window cannot be left
  position_ = static_cast<std::uint64_t>(base + move);
  if (newPosition) *newPosition = position_;
  return S_OK;
}

HRESULT WicStream::Seek(std::int64_t move, std::uint32_t origin, std::uint64_t* newPosition) {
  std::lock_guard lock(mutex_);
  switch (kind_) {
    case Kind::whole_stream:
      return stream_->Seek(move, origin, newPosition);
    case Kind::region: {
      std::uint64_t length = 0;
      // The source is asked for its length on each seek, whatever the origin, so a failing Stat
      // makes the seek fail.
      const HRESULT hr = region_length(length);
      return FAILED(hr) ? hr : seek_within(length, move, origin, newPosition);
    }
    case Kind::memory:
      return seek_within(region_size_, move, origin, newPosition);
    case Kind::none:
      break;
  }
  return WINCODEC_ERR_NOTINITIALIZED;
}

HRESULT WicStream::SetSize(std::uint64_t newSize) {
  std::lock_guard lock(mutex_);
  switch (kind_) {
    case Kind::whole_stream:
      return stream_->SetSize(newSize);
    case Kind::region:
    case Kind::memory:
      return STG_E_INVALIDFUNCTION;  // the window is fixed
    case Kind::none:
      break;
  }
  return WINCODEC_ERR_NOTINITIALIZED;
}

// Works through the public Read, which locks for one chunk at a time, so the mutex must not be
// held here. The target is written without the lock, and other calls may come between chunks.
HRESULT WicStream::CopyTo(IStream* target, std::uint64_t size, std::uint64_t* read, std::uint64_t* written) {
  if (read) *read = 0;
  if (written) *written = 0;
  if (!target) return STG_E_INVALIDPOINTER;
  BYTE chunk[64 * 1024];
  std::uint64_t total_read = 0, total_written = 0;
  while (total_read < size) {
    ULONG got = 0;
    HRESULT hr =
        Read(chunk, static_cast<ULONG>(std::min<std::uint64_t>(sizeof chunk, size - total_read)), &got);
    if (FAILED(hr)) return hr;
    // The source ending before the requested size is a success; the counts tell how much was
    // copied.
    if (got == 0) break;
    total_read += got;
    ULONG put = 0;
    hr = target->Write(chunk, got, &put);
    total_written += put;
    // The totals are stored before the result is tested, so a caller sees the progress made up to
    // a failed write.
    if (read) *read = total_read;
    if (written) *written = total_written;
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT WicStream::Commit(std::uint32_t flags) {
  std::lock_guard lock(mutex_);
  if (kind_ == Kind::none) return WINCODEC_ERR_NOTINITIALIZED;
  // Memory has no stream behind it: stream_ is null there and must not be called.
  return kind_ == Kind::memory ? S_OK : stream_->Commit(flags);
}

HRESULT WicStream::Revert() {
  std::lock_guard lock(mutex_);
  if (kind_ == Kind::none) return WINCODEC_ERR_NOTINITIALIZED;
  return kind_ == Kind::memory ? S_OK : stream_->Revert();
}

HRESULT WicStream::LockRegion(std::uint64_t offset, std::uint64_t size, std::uint32_t lockType) {
  std::lock_guard lock(mutex_);
  if (kind_ == Kind::none) return WINCODEC_ERR_NOTINITIALIZED;
  // Offsets are passed on untranslated, which is right only for a whole stream; a window or memory
  // refuses instead.
  return kind_ == Kind::whole_stream ? stream_->LockRegion(offset, size, lockType) : STG_E_INVALIDFUNCTION;
}

HRESULT WicStream::UnlockRegion(std::uint64_t offset, std::uint64_t size, std::uint32_t lockType) {
  std::lock_guard lock(mutex_);
  if (kind_ == Kind::none) return WINCODEC_ERR_NOTINITIALIZED;
  return kind_ == Kind::whole_stream ? stream_->UnlockRegion(offset, size, lockType) : STG_E_INVALIDFUNCTION;
}

HRESULT WicStream::Stat(STATSTG* stat, std::uint32_t flags) {
  if (!stat) return STG_E_INVALIDPOINTER;
  std::lock_guard lock(mutex_);
  switch (kind_) {
    case Kind::whole_stream:
      return stream_->Stat(stat, flags);
    case Kind::region: {
      std::uint64_t length = 0;
      const HRESULT hr = region_length(length);
      if (FAILED(hr)) return hr;
      *stat = {};
      // Only the type and the size are filled in. There is no name to free, whatever the flags
      // say.
      stat->type = STGTY_STREAM;
      stat->cbSize = length;
      return S_OK;
    }
    case Kind::memory:
      *stat = {};
      stat->type = STGTY_STREAM;
      stat->cbSize = region_size_;
      return S_OK;
    case Kind::none:
      break;
  }
  return WINCODEC_ERR_NOTINITIALIZED;
}

// For a whole stream the clone is whatever the source's own Clone gives, not a WicStream. For the
// other kinds the copy shares the same source or memory and starts at the current position, then
// keeps a position of its own.
HRESULT WicStream::Clone(IStream** clone) {
  if (!clone) return STG_E_INVALIDPOINTER;
  *clone = nullptr;
  std::lock_guard lock(mutex_);
  if (kind_ == Kind::none) return WINCODEC_ERR_NOTINITIALIZED;
  if (kind_ == Kind::whole_stream) return stream_->Clone(clone);
  WicStream* copy = make_object<WicStream>();
  if (!copy) return E_OUTOFMEMORY;
  copy->kind_ = kind_;
  copy->stream_ = stream_;
  copy->region_offset_ = region_offset_;
  copy->region_size_ = region_size_;
  copy->memory_ = memory_;
  copy->position_ = position_;
  *clone = copy;
  return S_OK;
}

}  // namespace tessalind::platform::wic
