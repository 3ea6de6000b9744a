// The COM byte stream (ISequentialStream, IStream), as codecs and marshaling use it.
#pragma once

#include "tessalind/abi/com.h"

// The 64-bit count is split into two 32-bit halves: join them as (high << 32) | low, so high 1 and
// low 5 give 4294967301. The halves need just 4-byte alignment, so don't read the struct through a
// 64-bit pointer.
struct FILETIME {
  std::uint32_t dwLowDateTime;
  std::uint32_t dwHighDateTime;
};

enum STREAM_SEEK : std::uint32_t { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };
enum STGTY : std::uint32_t { STGTY_STORAGE = 1, STGTY_STREAM = 2, STGTY_LOCKBYTES = 3, STGTY_PROPERTY = 4 };
enum STATFLAG : std::uint32_t { STATFLAG_DEFAULT = 0, STATFLAG_NONAME = 1 };

// Field order is binary layout. The 4-byte type is followed by padding that brings cbSize to an
// 8-byte boundary.
struct STATSTG {
  char16_t* pwcsName;  // CoTaskMemAlloc storage the caller frees; null with STATFLAG_NONAME
  std::uint32_t type;
  std::uint64_t cbSize;
  FILETIME mtime;
  FILETIME ctime;
  FILETIME atime;
  std::uint32_t grfMode;
  std::uint32_t grfLocksSupported;
  CLSID clsid;
  std::uint32_t grfStateBits;
  std::uint32_t reserved;
};

struct ISequentialStream : IUnknown {
  static constexpr IID iid = {0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
  virtual HRESULT Read(void* buffer, ULONG size, ULONG* read) = 0;
  virtual HRESULT Write(const void* buffer, ULONG size, ULONG* written) = 0;

 protected:
  // Lifetime runs through Release, so delete through this pointer doesn't compile; a virtual
  // destructor here would also add vtable entries and shift IStream's methods.
  ~ISequentialStream() = default;
};

// Declaration order fixes the vtable: Seek takes slot 5, after three IUnknown methods, Read and
// Write, and Clone takes slot 13.
struct IStream : ISequentialStream {
  static constexpr IID iid = {0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  // Offsets are LARGE_INTEGER / ULARGE_INTEGER: 64-bit, passed by value.
  virtual HRESULT Seek(std::int64_t move, std::uint32_t origin, std::uint64_t* newPosition) = 0;
  virtual HRESULT SetSize(std::uint64_t newSize) = 0;
  virtual HRESULT CopyTo(IStream* target, std::uint64_t size, std::uint64_t* read,
                         std::uint64_t* written) = 0;
  virtual HRESULT Commit(std::uint32_t flags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT LockRegion(std::uint64_t offset, std::uint64_t size, std::uint32_t lockType) = 0;
  virtual HRESULT UnlockRegion(std::uint64_t offset, std::uint64_t size, std::uint32_t lockType) = 0;
  virtual HRESULT Stat(STATSTG* stat, std::uint32_t flags) = 0;
  virtual HRESULT Clone(IStream** clone) = 0;

 protected:
  ~IStream() = default;
};
