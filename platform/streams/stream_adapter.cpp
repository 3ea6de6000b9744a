// The COM stream adapter: an IStream over any Windows Runtime random-access stream,
// moving its bytes through the synchronous helpers (exported as
// CreateStreamOverRandomAccessStream).
#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/streams/operation_wait.h"
#include "tessalind/abi/com_stream.h"
#include "tessalind/abi/streams.h"

namespace tessalind::platform {
namespace {

namespace wss = ABI::Windows::Storage::Streams;

// The most bytes one call into the stream moves, which bounds the transfer buffers.
constexpr std::uint32_t transfer_chunk = 1u << 20;

constexpr std::uint32_t STGM_READ = 0x0, STGM_WRITE = 0x1, STGM_READWRITE = 0x2;

// Keeps no position of its own: Read, Write and Seek all act on the position of the wrapped
// stream.
class StreamAdapter final : public ComObject<StreamAdapter, IStream, IAgileObject> {
 public:
  // The members are initialised in the order they are declared, so stream_ must stay first: the
  // other two are queried from it after the parameter has been moved away.
  explicit StreamAdapter(ComPtr<wss::IRandomAccessStream> stream)
      : stream_(std::move(stream)),
        input_(stream_.as<wss::IInputStream>()),
        output_(stream_.as<wss::IOutputStream>()) {}

  // ISequentialStream is the base of IStream, so the same pointer answers for both.
  void* query_extra(REFIID riid) {
    return riid == ISequentialStream::iid ? static_cast<IStream*>(this) : nullptr;
  }

  // A stream that refuses writing is reported as IStream reports it, whichever side refused.
  static HRESULT in_stream_terms(HRESULT hr) { return hr == E_ACCESSDENIED ? STG_E_ACCESSDENIED : hr; }

  // Keeps asking until the request is filled, since one call into the stream may give fewer bytes
  // than asked without being at the end. Only a failure or a read of 0 bytes stops it early. A
  // short total with no error is S_FALSE, and *read is set even when a later chunk fails.
  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    if (read) *read = 0;
    if (!buffer && size > 0) return STG_E_INVALIDPOINTER;
    if (!input_) return STG_E_ACCESSDENIED;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    ULONG total = 0;
    HRESULT hr = S_OK;
    while (total < size) {
      std::uint32_t got = 0;
      // A request of 2.5 MiB goes out as 1 MiB, 1 MiB and 0.5 MiB if each call is filled.
      hr = TessalindReadStream(input_.get(), bytes + total, std::min(size - total, transfer_chunk), &got);
      if (FAILED(hr) || got == 0) break;
      total += got;
    }
    if (read) *read = total;
    if (FAILED(hr)) return hr;
    return total < size ? S_FALSE : S_OK;
  }

  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    if (written) *written = 0;
    if (!buffer && size > 0) return STG_E_INVALIDPOINTER;
    if (!output_) return STG_E_ACCESSDENIED;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    ULONG total = 0;
    HRESULT hr = S_OK;
    while (total < size) {
      std::uint32_t put = 0;
      hr = TessalindWriteStream(output_.get(), bytes + total, std::min(size - total, transfer_chunk), &put);
      if (FAILED(hr)) break;
      // A write that succeeds without taking a byte would repeat forever, so it ends the loop as a
      // full medium.
      if (put == 0) {
        hr = STG_E_MEDIUMFULL;
        break;
      }
      total += put;
    }
    // Set on failure too, so the caller learns how much went through before the error.
    if (written) *written = total;
    return in_stream_terms(hr);
  }

  // Turns the move into an absolute position from a base of 0, the current position or the size,
  // because the wrapped stream seeks only to absolute positions.
  HRESULT Seek(std::int64_t move, std::uint32_t origin, std::uint64_t* newPosition) override {
    std::uint64_t base = 0;
    HRESULT hr = S_OK;
    switch (origin) {
      case STREAM_SEEK_SET:
        break;
      case STREAM_SEEK_CUR:
        hr = stream_->get_Position(&base);
        break;
      case STREAM_SEEK_END:
        hr = stream_->get_Size(&base);
        break;
      default:
        return STG_E_INVALIDFUNCTION;
    }
    if (FAILED(hr)) return hr;
    // Neither before the start nor past what 64 bits hold.
    const std::uint64_t magnitude =
        move < 0 ? 0 - static_cast<std::uint64_t>(move) : static_cast<std::uint64_t>(move);
    // The magnitude is taken in unsigned arithmetic because negating the lowest 64-bit value would
    // overflow. From base 100, a move of -30 gives 70, while -101 is refused. From STREAM_SEEK_SET
    // the base is 0, so any negative move is refused.
    if (move < 0 ? magnitude > base : magnitude > std::numeric_limits<std::uint64_t>::max() - base)
      return STG_E_INVALIDFUNCTION;
    const std::uint64_t target = move < 0 ? base - magnitude : base + magnitude;
    if (hr = stream_->Seek(target); FAILED(hr)) return hr;
    if (newPosition) *newPosition = target;
    return S_OK;
  }

  // Leaves the position alone, even when the new size is below it.
  HRESULT SetSize(std::uint64_t newSize) override { return in_stream_terms(stream_->put_Size(newSize)); }

  // Copies until size bytes or the end of this stream.
  HRESULT CopyTo(IStream* target, std::uint64_t size, std::uint64_t* read, std::uint64_t* written) override {
    if (read) *read = 0;
    if (written) *written = 0;
    if (!target) return STG_E_INVALIDPOINTER;
    std::vector<std::uint8_t> chunk;
    try {
      // The buffer is no larger than the copy itself, so small copies allocate little. A size of 0
      // gives an empty buffer and the loop never runs.
      chunk.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size, transfer_chunk)));
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    std::uint64_t total_read = 0, total_written = 0;
    HRESULT hr = S_OK;
    while (total_read < size) {
      const auto asked = static_cast<ULONG>(std::min<std::uint64_t>(size - total_read, chunk.size()));
      ULONG got = 0, put = 0;
      hr = Read(chunk.data(), asked, &got);
      // Counted before the failure check, because Read reports the bytes it got ahead of an error.
      total_read += got;
      if (FAILED(hr) || got == 0) break;
      hr = target->Write(chunk.data(), got, &put);
      total_written += put;
      // Read fills the whole request unless the stream ends, so a short chunk is the last one and
      // needs no further call.
      if (FAILED(hr) || got < asked) break;
    }
    if (read) *read = total_read;
    if (written) *written = total_written;
    // Reaching the end early is a success here; the S_FALSE that Read gives for it is not passed
    // on.
    return FAILED(hr) ? hr : S_OK;
  }

  // Flushes the stream; a stream that cannot be written has nothing to commit.
  HRESULT Commit(std::uint32_t) override {
    if (!output_) return S_OK;
    ComPtr<wss::FlushOperation> operation;
    HRESULT hr = output_->FlushAsync(operation.put());
    if (FAILED(hr)) return hr;
    // The stream may be any implementation, so success without an operation is checked before
    // waiting on it.
    if (!operation) return E_UNEXPECTED;
    boolean flushed = 0;
    // Blocks the calling thread until the flush has finished, so an error in the operation becomes
    // the result of Commit.
    return wait_for_results(operation.get(), &flushed);
  }

  // Not transacted: there is nothing to revert.
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(std::uint64_t, std::uint64_t, std::uint32_t) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(std::uint64_t, std::uint64_t, std::uint32_t) override { return STG_E_INVALIDFUNCTION; }

  // The stream has no name of its own: STATFLAG_DEFAULT hands out an empty one.
  HRESULT Stat(STATSTG* stat, std::uint32_t flags) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    if (flags != STATFLAG_DEFAULT && flags != STATFLAG_NONAME) return STG_E_INVALIDFLAG;
    // Filled locally and copied out at the end, so a failure leaves the caller's structure
    // untouched.
    STATSTG filled{};
    filled.type = STGTY_STREAM;
    boolean can_read = 0, can_write = 0;
    HRESULT hr = stream_->get_Size(&filled.cbSize);
    if (SUCCEEDED(hr)) hr = stream_->get_CanRead(&can_read);
    if (SUCCEEDED(hr)) hr = stream_->get_CanWrite(&can_write);
    if (FAILED(hr)) return hr;
    filled.grfMode = can_write ? (can_read ? STGM_READWRITE : STGM_WRITE) : STGM_READ;
    if (flags == STATFLAG_DEFAULT) {
      // Allocated after every call that can fail, so no early return has to free it. The caller
      // owns the name and releases it with CoTaskMemFree.
      filled.pwcsName = static_cast<char16_t*>(CoTaskMemAlloc(sizeof(char16_t)));
      if (!filled.pwcsName) return E_OUTOFMEMORY;
      filled.pwcsName[0] = u'\0';
    }
    *stat = filled;
    return S_OK;
  }

  // A new adapter over a clone of the stream, at the same position.
  HRESULT Clone(IStream** clone) override {
    if (!clone) return STG_E_INVALIDPOINTER;
    *clone = nullptr;
    ComPtr<wss::IRandomAccessStream> copy;
    std::uint64_t position = 0;
    // A clone starts at position 0, so the current position is read from this stream and set on
    // the copy before the new adapter is made.
    HRESULT hr = stream_->CloneStream(copy.put());
    if (SUCCEEDED(hr) && !copy) hr = E_UNEXPECTED;
    if (SUCCEEDED(hr)) hr = stream_->get_Position(&position);
    if (SUCCEEDED(hr)) hr = copy->Seek(position);
    if (FAILED(hr)) return hr;
    return make_and_query<StreamAdapter>(IStream::iid, reinterpret_cast<void**>(clone), std::move(copy));
  }

 private:
  // input_ and output_ are other interfaces of this same object, not streams from GetInputStreamAt
  // or GetOutputStreamAt, which would have positions of their own. Either is null when the object
  // lacks that interface, and Read, Write and Commit test for it.
  const ComPtr<wss::IRandomAccessStream> stream_;
  const ComPtr<wss::IInputStream> input_;
  const ComPtr<wss::IOutputStream> output_;
};

}  // namespace
}  // namespace tessalind::platform

extern "C" TESSALIND_EXPORT HRESULT CreateStreamOverRandomAccessStream(IUnknown* randomAccessStream,
                                                                       REFIID riid, void** stream) {
  namespace wss = ABI::Windows::Storage::Streams;
  if (!stream) return E_POINTER;
  *stream = nullptr;
  if (!randomAccessStream) return E_INVALIDARG;
  tessalind::ComPtr<wss::IRandomAccessStream> source;
  // The stream must offer IRandomAccessStream; whatever error the query gives, the caller sees
  // E_NOINTERFACE.
  if (FAILED(randomAccessStream->QueryInterface(wss::IRandomAccessStream::iid, source.put_void())) || !source)
    return E_NOINTERFACE;
  return tessalind::platform::make_and_query<tessalind::platform::StreamAdapter>(riid, stream,
                                                                                 std::move(source));
}
