// Text at the boundary: string_param, the argument type
// of every HSTRING parameter, which takes UTF-16 or UTF-8 text without asking the
// caller to build an HSTRING.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tessalind/abi/winrt.h"
#include "tessalind/projection/hresult_error.h"
#include "tessalind/projection/utf.h"

namespace tessalind {

/// UTF-16 from UTF-8; malformed UTF-8 throws E_INVALIDARG.
inline std::u16string to_utf16(std::string_view utf8) {
  std::u16string out;
  if (!decode_utf8(utf8, out)) throw hresult_error(E_INVALIDARG, u"the text is not valid UTF-8");
  return out;
}

/// An HSTRING argument for the length of one call. NUL-terminated UTF-16 (a literal, a
/// std::u16string) is passed as a string reference, without a copy; a view is copied into
/// a new HSTRING; UTF-8 is converted first.
class string_param {
 public:
  string_param(const char16_t* text) { refer(text, text ? std::char_traits<char16_t>::length(text) : 0); }
  string_param(const std::u16string& text) { refer(text.c_str(), text.size()); }
  string_param(std::u16string_view text) {
    owned_ = true;
    check(WindowsCreateString(text.data(), checked_length(text.size()), &string_));
  }
  string_param(const char* utf8) : string_param(std::string_view(utf8 ? utf8 : "")) {}
  string_param(const std::string& utf8) : string_param(std::string_view(utf8)) {}
  string_param(std::string_view utf8) : converted_(to_utf16(utf8)) {
    refer(converted_.c_str(), converted_.size());
  }
  string_param(const string_param&) = delete;
  string_param& operator=(const string_param&) = delete;
  ~string_param() {
    if (owned_) WindowsDeleteString(string_);
  }

  HSTRING get() const noexcept { return string_; }

 private:
  static std::uint32_t checked_length(std::size_t length) {
    if (length > UINT32_MAX) throw hresult_error(E_INVALIDARG, u"the text is longer than a string can hold");
    return static_cast<std::uint32_t>(length);
  }
  void refer(const char16_t* text, std::size_t length) {
    if (length != 0) check(WindowsCreateStringReference(text, checked_length(length), &header_, &string_));
  }

  std::u16string converted_;
  HSTRING_HEADER header_;
  HSTRING string_ = nullptr;
  bool owned_ = false;
};

}  // namespace tessalind
