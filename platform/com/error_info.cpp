// Per-thread error information: RoOriginateError records it, GetRestrictedErrorInfo
// hands it out once as an IRestrictedErrorInfo object.

#include "platform/com/error_info.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/com/com_object.h"
#include "platform/winrt/hstring_view.h"
#include "tessalind/abi/streams.h"
#include "tessalind/abi/winrt.h"
#include "tessalind/platform/platform_exception.h"
#include "tessalind/platform/wincodec.h"

namespace tessalind::platform {
namespace {

// A recorded message keeps this many characters at most (512 with its NUL).
constexpr std::size_t max_message_length = 511;

// One failure as its thread keeps it. GetRestrictedErrorInfo moves the whole record into the
// object it hands out, so the text is owned here and not viewed.
struct RecordedError {
  HRESULT error;
  std::u16string message;
  std::uint64_t stamp;  // the thread's recorded_errors once this record counted itself
};

// A single slot for each thread: a newer error replaces the older one. It is empty until the first
// failure is recorded and again once GetRestrictedErrorInfo has taken the record.
thread_local std::optional<RecordedError> recorded_error;

struct ErrorName {
  HRESULT error;
  std::u16string_view name;
  std::u16string_view description;
};

// Searched from the top by standard_error_text. A code that is absent here still gets a text, its
// hexadecimal value alone.
constexpr ErrorName error_names[] = {
    {E_NOTIMPL, u"E_NOTIMPL", u"Not implemented"},
    {E_NOINTERFACE, u"E_NOINTERFACE", u"No such interface supported"},
    {E_POINTER, u"E_POINTER", u"Invalid pointer"},
    {E_ABORT, u"E_ABORT", u"Operation aborted"},
    {E_FAIL, u"E_FAIL", u"Unspecified error"},
    {E_UNEXPECTED, u"E_UNEXPECTED", u"Catastrophic failure"},
    {E_BOUNDS, u"E_BOUNDS", u"The operation attempted to access data outside the valid range"},
    {E_CHANGED_STATE, u"E_CHANGED_STATE",
     u"A concurrent or interleaved operation changed the state of the object, invalidating this operation"},
    {E_ILLEGAL_METHOD_CALL, u"E_ILLEGAL_METHOD_CALL", u"A method was called at an unexpected time"},
    {RO_E_CLOSED, u"RO_E_CLOSED", u"The object has been closed"},
    {RPC_E_DISCONNECTED, u"RPC_E_DISCONNECTED", u"The object invoked has disconnected from its clients"},
    {RPC_E_WRONG_THREAD, u"RPC_E_WRONG_THREAD",
     u"The application called an interface that was marshalled for a different thread"},
    {CLASS_E_NOAGGREGATION, u"CLASS_E_NOAGGREGATION", u"Class does not support aggregation"},
    {REGDB_E_CLASSNOTREG, u"REGDB_E_CLASSNOTREG", u"Class not registered"},
    {E_ACCESSDENIED, u"E_ACCESSDENIED", u"General access denied error"},
    {E_HANDLE, u"E_HANDLE", u"Invalid handle"},
    {E_OUTOFMEMORY, u"E_OUTOFMEMORY", u"Ran out of memory"},
    {E_INVALIDARG, u"E_INVALIDARG", u"One or more arguments are invalid"},
    {HRESULT_FILE_NOT_FOUND, u"ERROR_FILE_NOT_FOUND", u"The system cannot find the file specified"},
    {HRESULT_PATH_NOT_FOUND, u"ERROR_PATH_NOT_FOUND", u"The system cannot find the path specified"},
    {HRESULT_DISK_FULL, u"ERROR_DISK_FULL", u"There is not enough space on the disk"},
    {STG_E_MEDIUMFULL, u"STG_E_MEDIUMFULL", u"There is not enough space on the medium"},
    // What the imaging service found in the data, in the words a caller acts on.
    {WINCODEC_ERR_COMPONENTNOTFOUND, u"WINCODEC_ERR_COMPONENTNOTFOUND",
     u"Not an image of a known kind: no codec takes this data or this container"},
    {WINCODEC_ERR_UNKNOWNIMAGEFORMAT, u"WINCODEC_ERR_UNKNOWNIMAGEFORMAT", u"Not an image of a known kind"},
    {WINCODEC_ERR_BADIMAGE, u"WINCODEC_ERR_BADIMAGE", u"The image data is truncated or corrupt"},
    {WINCODEC_ERR_BADHEADER, u"WINCODEC_ERR_BADHEADER", u"The image header is truncated or corrupt"},
    {WINCODEC_ERR_BADSTREAMDATA, u"WINCODEC_ERR_BADSTREAMDATA", u"The image data is corrupt"},
    {WINCODEC_ERR_STREAMREAD, u"WINCODEC_ERR_STREAMREAD", u"The image is truncated: its stream ends early"},
    {WINCODEC_ERR_STREAMWRITE, u"WINCODEC_ERR_STREAMWRITE", u"The stream could not be written"},
    {WINCODEC_ERR_STREAMNOTAVAILABLE, u"WINCODEC_ERR_STREAMNOTAVAILABLE", u"No stream is available"},
    {WINCODEC_ERR_UNSUPPORTEDOPERATION, u"WINCODEC_ERR_UNSUPPORTEDOPERATION",
     u"The image uses a feature this codec does not support"},
    {WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT, u"WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT",
     u"The pixel format is not supported here"},
    {WINCODEC_ERR_IMAGESIZEOUTOFRANGE, u"WINCODEC_ERR_IMAGESIZEOUTOFRANGE",
     u"The image is larger than the limit"},
    {WINCODEC_ERR_VALUEOVERFLOW, u"WINCODEC_ERR_VALUEOVERFLOW", u"The size overflows what can be stored"},
    {WINCODEC_ERR_VALUEOUTOFRANGE, u"WINCODEC_ERR_VALUEOUTOFRANGE", u"A value is out of range"},
    {WINCODEC_ERR_FRAMEMISSING, u"WINCODEC_ERR_FRAMEMISSING", u"No frame has that index"},
    {WINCODEC_ERR_WRONGSTATE, u"WINCODEC_ERR_WRONGSTATE", u"The call comes at the wrong step"},
    {WINCODEC_ERR_NOTINITIALIZED, u"WINCODEC_ERR_NOTINITIALIZED", u"The object is not initialized yet"},
    {WINCODEC_ERR_ALREADYLOCKED, u"WINCODEC_ERR_ALREADYLOCKED", u"The bitmap is already locked"},
    {WINCODEC_ERR_PALETTEUNAVAILABLE, u"WINCODEC_ERR_PALETTEUNAVAILABLE", u"There is no palette"},
    {WINCODEC_ERR_CODECNOTHUMBNAIL, u"WINCODEC_ERR_CODECNOTHUMBNAIL", u"The image has no thumbnail"},
    {WINCODEC_ERR_PROPERTYNOTFOUND, u"WINCODEC_ERR_PROPERTYNOTFOUND", u"The property does not exist"},
    {WINCODEC_ERR_INSUFFICIENTBUFFER, u"WINCODEC_ERR_INSUFFICIENTBUFFER", u"The buffer is too small"},
};

// Goes from the top four bits down to the lowest, so there are eight digits with leading zeros
// kept: for 0x80070057 the shift by 28 gives 8 and the shift by 0 gives 7.
std::u16string hex_text(HRESULT error) {
  std::u16string text = u"0x";
  // Failure codes are negative as HRESULT; the unsigned form makes the right shifts bring in
  // zeros.
  const auto bits = static_cast<std::uint32_t>(error);
  for (int shift = 28; shift >= 0; shift -= 4) text += u"0123456789ABCDEF"[(bits >> shift) & 0xF];
  return text;
}

// Holds its own record, so errors recorded on the thread later do not change what an object
// already handed out reports.
class RestrictedErrorInfo final : public ComObject<RestrictedErrorInfo, IRestrictedErrorInfo> {
 public:
  explicit RestrictedErrorInfo(RecordedError recorded) : recorded_(std::move(recorded)) {}

  HRESULT GetErrorDetails(BSTR* description, HRESULT* error, BSTR* restrictedDescription,
                          BSTR* capabilitySid) override {
    // All four pointers are checked before the first write, so E_POINTER leaves the caller's
    // variables untouched.
    if (!description || !error || !restrictedDescription || !capabilitySid) return E_POINTER;
    *description = copy_message();
    *restrictedDescription = copy_message();
    *capabilitySid = nullptr;
    *error = recorded_.error;
    // One copy may have succeeded where the other failed. Both are freed (SysFreeString accepts
    // null) and set to null, so the caller is left with no string to free and no dangling pointer.
    if (!*description || !*restrictedDescription) {
      SysFreeString(std::exchange(*description, nullptr));
      SysFreeString(std::exchange(*restrictedDescription, nullptr));
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }
  // There is no reference text to give: success comes with a null string.
  HRESULT GetReference(BSTR* reference) override {
    if (!reference) return E_POINTER;
    *reference = nullptr;
    return S_OK;
  }

 private:
  // Each call allocates a new string, because the caller frees the description and the restricted
  // description separately. Null means that memory ran out.
  BSTR copy_message() const {
    return SysAllocStringLen(recorded_.message.data(), static_cast<std::uint32_t>(recorded_.message.size()));
  }

  RecordedError recorded_;
};

}  // namespace

// Only looks: the record stays in place for GetRestrictedErrorInfo. Once that has taken it, the
// result here is nullopt.
std::optional<std::u16string> recorded_since(HRESULT error, std::uint64_t mark) {
  // The stamp must be greater than the mark. With a mark of 4, a record stamped 5 came later and
  // counts, while one stamped 4 was already there and is stale, even for the same error.
  if (!recorded_error || recorded_error->error != error || recorded_error->stamp <= mark) return std::nullopt;
  return recorded_error->message;
}

std::u16string standard_error_text(HRESULT error) {
  for (const ErrorName& known : error_names)
    if (known.error == error)
      return std::u16string(known.name) + u" (" + hex_text(error) + u"): " +
             std::u16string(known.description);
  return u"HRESULT " + hex_text(error);
}

// The new record is built complete, with its own copy of the text, before it replaces the old one.
bool record_error(HRESULT error, std::u16string_view message) {
  if (SUCCEEDED(error)) return false;
  // Cuts at the first NUL or at the limit, whichever comes first. Without a NUL, find returns
  // npos, so 600 characters become 511; a NUL at index 2 leaves two characters. A message that
  // starts with NUL becomes empty and so gets the standard text.
  message = message.substr(0, std::min(message.find(u'\0'), max_message_length));
  // Incremented before use, so a thread's first record has stamp 1 and lies after a mark of 0.
  const std::uint64_t stamp = ++Platform::Details::recorded_errors;
  recorded_error =
      RecordedError{error, message.empty() ? standard_error_text(error) : std::u16string(message), stamp};
  return true;
}

}  // namespace tessalind::platform

// Each thread counts from 0 on its own, so a mark means something only on the thread where it was
// taken.
thread_local constinit std::uint64_t Platform::Details::recorded_errors = 0;

extern "C" {

// The text is copied into the record, so the record does not depend on the caller's string
// afterwards.
BOOL RoOriginateError(HRESULT error, HSTRING message) {
  return tessalind::platform::record_error(error, tessalind::platform::hstring_view(message)) ? 1 : 0;
}

// S_FALSE is a success code too, so callers must look at the pointer or compare with S_OK. A
// second call with no new error in between gets S_FALSE and null.
HRESULT GetRestrictedErrorInfo(IRestrictedErrorInfo** info) {
  using namespace tessalind::platform;
  if (!info) return E_POINTER;
  *info = nullptr;
  if (!recorded_error) return S_FALSE;
  // Nothing is moved out when the allocation fails, so the error stays recorded then.
  RestrictedErrorInfo* object = make_object<RestrictedErrorInfo>(std::move(*recorded_error));
  if (!object) return E_OUTOFMEMORY;
  // Moving from the record does not empty the optional. Without the reset the next call would hand
  // out the same error again, with a moved-from message.
  recorded_error.reset();
  *info = object;
  return S_OK;
}

}  // extern "C"
