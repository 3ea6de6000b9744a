// The Platform exception types, and the table from an HRESULT to the type that carries it.

#include "tessalind/platform/platform_exception.h"

#include <new>

#include "platform/com/error_info.h"

namespace Platform {

// A success code cannot stand for a failure, so it is swapped for E_UNEXPECTED: an Exception built
// with S_OK reports E_UNEXPECTED from hresult().
Exception::Exception(HRESULT hresult, std::u16string_view message)
    : hresult_(FAILED(hresult) ? hresult : E_UNEXPECTED), message_(message) {}
Exception::~Exception() = default;

// Each type's constructor and its destructor, the key function that places the type's
// vtable and type information in this library alone.
#define TESSALIND_DEFINE_PLATFORM_EXCEPTION(Name)                       \
  Name::Name(std::u16string_view message) : Exception(code, message) {} \
  Name::~Name() = default;

TESSALIND_DEFINE_PLATFORM_EXCEPTION(NotImplementedException)
TESSALIND_DEFINE_PLATFORM_EXCEPTION(InvalidCastException)
TESSALIND_DEFINE_PLATFORM_EXCEPTION(NullReferenceException)
TESSALIND_DEFINE_PLATFORM_EXCEPTION(OperationCanceledException)
TESSALIND_DEFINE_PLATFORM_EXCEPTION(FailureException)
TESSALIND_DEFINE_PLATFORM_EXCEPTION(OutOfBoundsException)
TESSALIND_DEFINE_PLATFORM_EXCEPTION(ChangedStateException)
TESSALIND_DEFINE_PLATFORM_EXCEPTION(ObjectDisposedException)
TESSALIND_DEFINE_PLATFORM_EXCEPTION(DisconnectedException)
TESSALIND_DEFINE_PLATFORM_EXCEPTION(WrongThreadException)
TESSALIND_DEFINE_PLATFORM_EXCEPTION(ClassNotRegisteredException)
TESSALIND_DEFINE_PLATFORM_EXCEPTION(AccessDeniedException)
TESSALIND_DEFINE_PLATFORM_EXCEPTION(OutOfMemoryException)
TESSALIND_DEFINE_PLATFORM_EXCEPTION(InvalidArgumentException)
#undef TESSALIND_DEFINE_PLATFORM_EXCEPTION

COMException::COMException(HRESULT hresult, std::u16string_view message) : Exception(hresult, message) {}
COMException::~COMException() = default;

}  // namespace Platform

namespace Platform::Details {
namespace {

// Wraps the throw in a plain function, so that rows for unrelated types can share one pointer type
// in ExceptionRow.
template <typename ExceptionType>
void throw_as(std::u16string_view message) {
  throw ExceptionType(message);
}

struct ExceptionRow {
  HRESULT hresult;
  void (*raise)(std::u16string_view message);
};

template <typename ExceptionType>
constexpr ExceptionRow row_for() {
  return {ExceptionType::code, &throw_as<ExceptionType>};
}

// A type left out of this table still compiles, but ThrowForHResult then reports its HRESULT as a
// COMException. If two rows had the same code, the first would win.
constexpr ExceptionRow exception_rows[] = {
    row_for<NotImplementedException>(),
    row_for<InvalidCastException>(),
    row_for<NullReferenceException>(),
    row_for<OperationCanceledException>(),
    row_for<FailureException>(),
    row_for<OutOfBoundsException>(),
    row_for<ChangedStateException>(),
    row_for<ObjectDisposedException>(),
    row_for<DisconnectedException>(),
    row_for<WrongThreadException>(),
    row_for<ClassNotRegisteredException>(),
    row_for<AccessDeniedException>(),
    row_for<OutOfMemoryException>(),
    row_for<InvalidArgumentException>(),
};

}  // namespace

// raise does not return, so the first matching row ends the search by throwing. An hr without a
// row falls through to COMException, and a success code that gets there is carried as
// E_UNEXPECTED.
void ThrowForHResult(HRESULT hr, std::u16string_view message) {
  for (const ExceptionRow& row : exception_rows)
    if (row.hresult == hr) row.raise(message);
  throw COMException(hr, message);
}

HRESULT ReCreateFromException(const Platform::Exception& exception) {
  tessalind::platform::record_error(exception.hresult(), exception.message());
  return exception.hresult();
}

// Records "member: text" and returns the exception's code. The text is the exception's own message
// if it has one, else what recorded_since finds for this hr and mark, else the standard text:
// member "Image.Draw" with message "no device" records "Image.Draw: no device".
HRESULT ReCreateFromException(const Platform::Exception& exception, std::u16string_view member,
                              std::uint64_t mark) {
  using namespace tessalind::platform;
  // Read before anything can fail, so the caller gets the right code even when no message could be
  // recorded.
  const HRESULT hr = exception.hresult();
  try {
    std::u16string message(member);
    message += u": ";
    if (!exception.message().empty())
      message += exception.message();
    else if (const auto recorded = recorded_since(hr, mark))
      message += *recorded;
    else
      message += standard_error_text(hr);
    record_error(hr, message);
  } catch (const std::bad_alloc&) {
    // Building the longer message ran out of memory. This second attempt builds no string here,
    // and if it fails too the exception is swallowed so that it cannot replace hr.
    try {
      record_error(hr, exception.message());  // the message without the member's name
    } catch (const std::bad_alloc&) {
    }
  }
  return hr;
}

}  // namespace Platform::Details
