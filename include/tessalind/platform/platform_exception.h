// The exceptions a failure travels as inside the component, and their conversion from
// and to HRESULTs. The platform library defines them, so the component (a separate
// library) and the platform throw and catch one and the same type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tessalind/abi/com.h"

namespace Platform {

// A failure: its HRESULT (always a failure code) and a message for the caller's error information.
class TESSALIND_EXPORT Exception {
 public:
  // A success code here is a mistake of the thrower; it becomes E_UNEXPECTED, so an
  // exception never reaches a caller as success.
  explicit Exception(HRESULT hresult, std::u16string_view message = {});
  virtual ~Exception();

  HRESULT hresult() const { return hresult_; }
  std::u16string_view message() const { return message_; }

 private:
  HRESULT hresult_;
  std::u16string message_;
};

// Each HRESULT below has an exception type of its own (its `code`); ThrowForHResult
// throws that type.
class TESSALIND_EXPORT NotImplementedException : public Exception {
 public:
  static constexpr HRESULT code = E_NOTIMPL;
  explicit NotImplementedException(std::u16string_view message = {});
  ~NotImplementedException() override;
};

class TESSALIND_EXPORT InvalidCastException : public Exception {
 public:
  static constexpr HRESULT code = E_NOINTERFACE;
  explicit InvalidCastException(std::u16string_view message = {});
  ~InvalidCastException() override;
};

class TESSALIND_EXPORT NullReferenceException : public Exception {
 public:
  static constexpr HRESULT code = E_POINTER;
  explicit NullReferenceException(std::u16string_view message = {});
  ~NullReferenceException() override;
};

class TESSALIND_EXPORT OperationCanceledException : public Exception {
 public:
  static constexpr HRESULT code = E_ABORT;
  explicit OperationCanceledException(std::u16string_view message = {});
  ~OperationCanceledException() override;
};

class TESSALIND_EXPORT FailureException : public Exception {
 public:
  static constexpr HRESULT code = E_FAIL;
  explicit FailureException(std::u16string_view message = {});
  ~FailureException() override;
};

class TESSALIND_EXPORT OutOfBoundsException : public Exception {
 public:
  static constexpr HRESULT code = E_BOUNDS;
  explicit OutOfBoundsException(std::u16string_view message = {});
  ~OutOfBoundsException() override;
};

class TESSALIND_EXPORT ChangedStateException : public Exception {
 public:
  static constexpr HRESULT code = E_CHANGED_STATE;
  explicit ChangedStateException(std::u16string_view message = {});
  ~ChangedStateException() override;
};

class TESSALIND_EXPORT ObjectDisposedException : public Exception {
 public:
  static constexpr HRESULT code = RO_E_CLOSED;
  explicit ObjectDisposedException(std::u16string_view message = {});
  ~ObjectDisposedException() override;
};

class TESSALIND_EXPORT DisconnectedException : public Exception {
 public:
  static constexpr HRESULT code = RPC_E_DISCONNECTED;
  explicit DisconnectedException(std::u16string_view message = {});
  ~DisconnectedException() override;
};

class TESSALIND_EXPORT WrongThreadException : public Exception {
 public:
  static constexpr HRESULT code = RPC_E_WRONG_THREAD;
  explicit WrongThreadException(std::u16string_view message = {});
  ~WrongThreadException() override;
};

class TESSALIND_EXPORT ClassNotRegisteredException : public Exception {
 public:
  static constexpr HRESULT code = REGDB_E_CLASSNOTREG;
  explicit ClassNotRegisteredException(std::u16string_view message = {});
  ~ClassNotRegisteredException() override;
};

class TESSALIND_EXPORT AccessDeniedException : public Exception {
 public:
  static constexpr HRESULT code = E_ACCESSDENIED;
  explicit AccessDeniedException(std::u16string_view message = {});
  ~AccessDeniedException() override;
};

class TESSALIND_EXPORT OutOfMemoryException : public Exception {
 public:
  static constexpr HRESULT code = E_OUTOFMEMORY;
  explicit OutOfMemoryException(std::u16string_view message = {});
  ~OutOfMemoryException() override;
};

class TESSALIND_EXPORT InvalidArgumentException : public Exception {
 public:
  static constexpr HRESULT code = E_INVALIDARG;
  explicit InvalidArgumentException(std::u16string_view message = {});
  ~InvalidArgumentException() override;
};

// Any HRESULT without an exception type of its own.
class TESSALIND_EXPORT COMException : public Exception {
 public:
  explicit COMException(HRESULT hresult, std::u16string_view message = {});
  ~COMException() override;
};

}  // namespace Platform

namespace Platform::Details {

// Throws the exception type of hr (COMException for an HRESULT without one of its own).
[[noreturn]] TESSALIND_EXPORT void ThrowForHResult(HRESULT hr, std::u16string_view message = {});

// Records the exception as the calling thread's error information (its message, or the
// standard text of its HRESULT when it has none) and returns its HRESULT.
TESSALIND_EXPORT HRESULT ReCreateFromException(const Platform::Exception& exception);

// Counts the errors recorded on this thread. A call reads it as it begins: a record
// stamped later was made during that call. Per thread and constant-initialized, so the
// read is one load, which the compiler drops where nothing in the call can fail.
TESSALIND_EXPORT extern thread_local constinit std::uint64_t recorded_errors;

inline std::uint64_t ErrorMark() { return recorded_errors; }

// Records "<member>: <cause>" for the exception and returns its HRESULT. The cause is the
// exception's message; without one, the message a service recorded on this thread for
// the same HRESULT after mark (the failure at hand, not an older one); else the standard
// text of the HRESULT.
TESSALIND_EXPORT HRESULT ReCreateFromException(const Platform::Exception& exception,
                                               std::u16string_view member, std::uint64_t mark);

}  // namespace Platform::Details
