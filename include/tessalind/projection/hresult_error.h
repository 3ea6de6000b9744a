// hresult_error: how the projection reports a failed HRESULT, with the message the
// failing member recorded for this thread.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "tessalind/abi/com_ptr.h"
#include "tessalind/projection/utf.h"

namespace tessalind {

/// What a failed member throws: its HRESULT (code()) and the message it recorded (message()).
class hresult_error : public std::exception {
 public:
  /// Takes the error information the failing call recorded on this thread, when it
  /// recorded it for this HRESULT; other (stale) information is dropped.
  explicit hresult_error(HRESULT code) : code_(code) {
    ComPtr<IRestrictedErrorInfo> info;
    if (GetRestrictedErrorInfo(info.put()) == S_OK && info) {
      BSTR description = nullptr, restricted = nullptr, capability = nullptr;
      HRESULT recorded = S_OK;
      if (SUCCEEDED(info->GetErrorDetails(&description, &recorded, &restricted, &capability)) &&
          recorded == code && description)
        message_.assign(description, SysStringLen(description));
      SysFreeString(description);
      SysFreeString(restricted);
      SysFreeString(capability);
    }
    what_ = describe();
  }
  hresult_error(HRESULT code, std::u16string message) : code_(code), message_(std::move(message)) {
    what_ = describe();
  }

  HRESULT code() const noexcept { return code_; }
  /// The recorded message, UTF-16 as the member wrote it; empty when none was recorded.
  const std::u16string& message() const noexcept { return message_; }
  /// "0x80004001: <message>", in UTF-8.
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::string describe() const {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4)
      text.push_back(digits[(static_cast<std::uint32_t>(code_) >> shift) & 0xF]);
    if (!message_.empty()) {
      text += ": ";
      text += to_utf8(message_);
    }
    return text;
  }

  HRESULT code_;
  std::u16string message_;
  std::string what_;
};

/// Kept out of line from the callers' fast path.
[[noreturn, gnu::noinline, gnu::cold]] inline void throw_hresult(HRESULT hr) { throw hresult_error(hr); }

inline void check(HRESULT hr) {
  if (FAILED(hr)) [[unlikely]]
    throw_hresult(hr);
}

/// For QueryInterface, which records no error information: the failure gets its own
/// message rather than whatever an earlier call left recorded for the same HRESULT.
inline void check_query(HRESULT hr) {
  if (FAILED(hr)) [[unlikely]]
    throw hresult_error(hr, u"the object does not answer the interface asked for");
}

}  // namespace tessalind
