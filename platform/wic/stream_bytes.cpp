/*
 * Moves byte buffers through COM streams, whose calls may handle fewer bytes than asked. Reading
 * gathers what lies between the stream's current position and its end in a new vector and hands it
 * over only on success, so a failure leaves the caller's bytes as they were. Writing repeats until
 * the stream has taken the last byte or fails.
 */
#include "platform/wic/stream_bytes.h"

#include <algorithm>
#include <new>

namespace tessalind::platform::wic {
namespace {
constexpr ULONG chunk = 1u << 20;
// What is read past the expected end to see that the stream ends there.
constexpr std::size_t end_probe = 4096;
}  // namespace

HRESULT read_remaining_bytes(IStream* stream, FileBytes& bytes) {
  if (!stream) return E_INVALIDARG;
  try {
    auto content = std::make_shared<std::vector<BYTE>>();
    // The size is a hint for one allocation; the reads decide where the stream ends.
    std::size_t expected = 0;
    std::uint64_t position = 0;
    STATSTG stat{};
    if (SUCCEEDED(stream->Seek(0, STREAM_SEEK_CUR, &position)) &&
        SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && stat.cbSize > position &&
        stat.cbSize - position <= max_frame_bytes)
      expected = static_cast<std::size_t>(stat.cbSize - position);
    content->reserve(expected + end_probe);
    for (;;) {
      const std::size_t used = content->size();
      // With 2.5 MiB expected, full reads ask for 1 MiB, 1 MiB and 0.5 MiB, then a 4096-byte probe
      // that finds the end. With no usable size the probe comes first and whole chunks follow.
      const std::size_t want = used < expected ? std::min<std::size_t>(expected - used, chunk)
                                               : (used == expected ? end_probe : chunk);
      content->resize(used + want);
      ULONG read = 0;
      const HRESULT hr = stream->Read(content->data() + used, static_cast<ULONG>(want), &read);
      // A short read is not the end: the vector shrinks to what was delivered and the loop asks
      // again.
      content->resize(used + std::min<std::size_t>(read, want));
      if (FAILED(hr)) return hr;
      if (read == 0) break;
    }
    bytes = std::move(content);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const std::length_error&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT write_all_bytes(IStream* stream, const BYTE* bytes, std::size_t size) {
  while (size > 0) {
    const ULONG part = static_cast<ULONG>(std::min<std::size_t>(size, chunk));
    ULONG written = 0;
    const HRESULT hr = stream->Write(bytes, part, &written);
    if (FAILED(hr)) return hr;
    // A success that takes nothing would otherwise loop forever.
    if (written == 0) return WINCODEC_ERR_STREAMWRITE;
    bytes += written;
    size -= written;
  }
  return S_OK;
}

}  // namespace tessalind::platform::wic
