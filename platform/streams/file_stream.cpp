// Random-access streams over files ("Windows.Storage.Streams.FileRandomAccessStream"),
// with positioned POSIX I/O so that streams sharing a file never disturb each other's
// position, and the exported CreateRandomAccessStreamOnFile.
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>
#include <string>
#include <string_view>

#include "platform/com/error_info.h"
#include "platform/streams/random_access_stream.h"

namespace tessalind::platform {
namespace {

HRESULT hresult_from_errno(int error) {
  switch (error) {
    case ENOENT:
      return HRESULT_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return HRESULT_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case ENXIO:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return E_ACCESSDENIED;
    case ENOSPC:
    case EDQUOT:
      return HRESULT_DISK_FULL;
    case ENOMEM:
      return E_OUTOFMEMORY;
    case EFBIG:
    case EINVAL:
      return E_INVALIDARG;
    case EBADF:
      return E_HANDLE;
    default:
      return E_FAIL;
  }
}

constexpr std::uint64_t largest_offset = std::numeric_limits<off_t>::max();

class FileStorage {
 public:
  static constexpr std::u16string_view class_name = u"Windows.Storage.Streams.FileRandomAccessStream";

  FileStorage(int descriptor, bool writable) : descriptor_(descriptor), writable_(writable) {}
  FileStorage(const FileStorage&) = delete;
  FileStorage& operator=(const FileStorage&) = delete;
  ~FileStorage() { ::close(descriptor_); }

  bool can_read() const { return true; }
  bool can_write() const { return writable_; }

  // Reads until count bytes or the end of the file. No file reaches past the largest offset, so a read
  // that would is a read past the end: it stops there, as at any other end.
  HRESULT read_at(std::uint64_t offset, std::uint8_t* bytes, std::uint32_t count, std::uint32_t* read) {
    *read = 0;
    if (offset >= largest_offset) return S_OK;
    count = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, largest_offset - offset));
    while (*read < count) {
      const ssize_t got =
          ::pread(descriptor_, bytes + *read, count - *read, static_cast<off_t>(offset + *read));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return hresult_from_errno(errno);
      if (got == 0) break;
      *read += static_cast<std::uint32_t>(got);
    }
    return S_OK;
  }
  HRESULT write_at(std::uint64_t offset, const std::uint8_t* bytes, std::uint32_t count) {
    if (offset > largest_offset - count) return E_INVALIDARG;
    std::uint32_t written = 0;
    while (written < count) {
      const ssize_t put =
          ::pwrite(descriptor_, bytes + written, count - written, static_cast<off_t>(offset + written));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return hresult_from_errno(errno);
      written += static_cast<std::uint32_t>(put);
    }
    return S_OK;
  }
  HRESULT size(std::uint64_t* size) {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) return hresult_from_errno(errno);
    *size = static_cast<std::uint64_t>(status.st_size);
    return S_OK;
  }
  HRESULT resize(std::uint64_t size) {
    if (size > largest_offset) return E_INVALIDARG;
    while (::ftruncate(descriptor_, static_cast<off_t>(size)) != 0)
      if (errno != EINTR) return hresult_from_errno(errno);
    return S_OK;
  }
  // Only a writable file has anything to flush.
  HRESULT flush() {
    if (writable_ && ::fsync(descriptor_) != 0) return hresult_from_errno(errno);
    return S_OK;
  }

 private:
  const int descriptor_;
  const bool writable_;
};

using FileStream = RandomAccessStream<FileStorage>;

// UTF-16 to UTF-8; an unpaired surrogate or an embedded NUL is not a path.
bool utf8_path(const char16_t* path, std::string* out) {
  for (const char16_t* at = path; *at; ++at) {
    char32_t code = *at;
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (at[1] < 0xDC00 || at[1] > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (at[1] - 0xDC00);
      ++at;
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      return false;
    }
    if (code < 0x80) {
      out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out->push_back(static_cast<char>(0xC0 | (code >> 6)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | (code >> 12)));
      out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | (code >> 18)));
      out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return true;
}

// ENOENT names both a missing file and a missing folder on its way; the caller is told which.
HRESULT missing_path_result(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat status {};
  const bool parent_is_folder = ::stat(parent.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
  return parent_is_folder ? HRESULT_FILE_NOT_FOUND : HRESULT_PATH_NOT_FOUND;
}

// Records why path could not be opened, with the path as the caller gave it, and returns hr.
HRESULT refuse_path(HRESULT hr, const char16_t* path, std::string_view reason) {
  std::u16string message = u"CreateRandomAccessStreamOnFile: \"";
  message += path;
  message += u"\": ";
  for (const char c : reason) message += static_cast<char16_t>(static_cast<unsigned char>(c));
  record_error(hr, message);
  return hr;
}

// The system's own words for an open that failed ("No such file or directory").
std::string_view system_reason(int error) {
  const char* described = ::strerrordesc_np(error);
  return described ? described : "the system refused it";
}

HRESULT open_file_stream(const char16_t* path, std::uint32_t access_mode, REFIID riid, void** stream) {
  if (access_mode != TESSALIND_FILE_ACCESS_READ && access_mode != TESSALIND_FILE_ACCESS_READ_WRITE) {
    record_error(E_INVALIDARG,
                 u"CreateRandomAccessStreamOnFile: accessMode must be 0 (read) or 1 (read and write)");
    return E_INVALIDARG;
  }
  std::string utf8;
  if (!utf8_path(path, &utf8) || utf8.empty()) {
    record_error(E_INVALIDARG, u"CreateRandomAccessStreamOnFile: the path is empty or not valid UTF-16");
    return E_INVALIDARG;
  }
  const bool writable = access_mode == TESSALIND_FILE_ACCESS_READ_WRITE;
  // Opened without blocking, so that a FIFO or a device waiting for its other side cannot hold the caller;
  // only a regular file is kept, and its descriptor then blocks as usual.
  const int flags = (writable ? O_RDWR | O_CREAT | O_TRUNC : O_RDONLY) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  int descriptor;
  do {
    descriptor = ::open(utf8.c_str(), flags, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    const int error = errno;
    if (error != ENOENT) return refuse_path(hresult_from_errno(error), path, system_reason(error));
    const HRESULT missing = missing_path_result(utf8);
    return refuse_path(missing, path,
                       missing == HRESULT_FILE_NOT_FOUND
                           ? "No such file or directory"
                           : "No such file or directory (a folder on the path does not exist)");
  }
  // A directory opens for reading on POSIX, but holds no bytes to stream.
  struct stat status {};
  const bool is_file = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  if (!is_file || ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(descriptor);
    return refuse_path(
        E_ACCESSDENIED, path,
        !is_file && S_ISDIR(status.st_mode) ? "Is a folder, not a file" : "Not a regular file");
  }
  std::shared_ptr<FileStorage> storage;
  try {
    storage = std::make_shared<FileStorage>(descriptor, writable);
  } catch (const std::bad_alloc&) {
    ::close(descriptor);
    return E_OUTOFMEMORY;
  }
  return make_and_query<FileStream>(riid, stream, std::move(storage), 0);
}

}  // namespace
}  // namespace tessalind::platform

extern "C" TESSALIND_EXPORT HRESULT CreateRandomAccessStreamOnFile(const char16_t* path,
                                                                   std::uint32_t accessMode, REFIID riid,
                                                                   void** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  try {
    if (!path) {
      tessalind::platform::record_error(E_INVALIDARG, u"CreateRandomAccessStreamOnFile: the path is null");
      return E_INVALIDARG;
    }
    return tessalind::platform::open_file_stream(path, accessMode, riid, stream);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
