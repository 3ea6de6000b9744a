// UTF-16 text as the service receives it, turned into the UTF-8 that fontconfig and
// FreeType's callers need. Unpaired surrogates become U+FFFD.
#pragma once

#include <unicode/uchar.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "tessalind/platform/dwrite.h"

namespace tessalind::platform::dwrite {

// The code point at text[at] and the code units it takes (1 or 2).
inline char32_t code_point_at(std::u16string_view text, std::size_t at, std::size_t* units) {
  const char16_t c = text[at];
  if (c >= 0xD800 && c < 0xDC00 && at + 1 < text.size()) {
    const char16_t low = text[at + 1];
    if (low >= 0xDC00 && low < 0xE000) {
      *units = 2;
      return 0x10000 + ((char32_t{c} - 0xD800) << 10) + (low - 0xDC00);
    }
  }
  *units = 1;
  return (c >= 0xD800 && c < 0xE000) ? U'\uFFFD' : char32_t{c};
}

inline std::string to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0, units = 0; at < text.size(); at += units) {
    const char32_t cp = code_point_at(text, at, &units);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// Decodes UTF-8 (fontconfig's strings); a malformed byte becomes U+FFFD.
inline std::u16string from_utf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    char32_t cp = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    bool valid = extra >= 0 && at + extra < text.size() + (extra == 0 ? 1 : 0);
    for (int i = 1; valid && i <= extra; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!valid) {
      out += u'\uFFFD';
      ++at;
      continue;
    }
    at += extra + 1;
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

// The length of a zero-terminated UTF-16 string (0 for null).
inline std::u16string_view view_of(const char16_t* text) {
  return text ? std::u16string_view(text) : std::u16string_view();
}

// Simple Unicode case folding per code unit: family and locale names compare without case.
inline std::u16string fold_case(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = static_cast<char16_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT));
  return out;
}

// Copies text and its terminating zero into a caller's buffer of `size` code units; a
// buffer too small gets an empty string and E_NOT_SUFFICIENT_BUFFER.
inline HRESULT copy_text_out(std::u16string_view text, char16_t* buffer, std::uint32_t size) {
  if (!buffer) return size > 0 ? E_INVALIDARG : E_NOT_SUFFICIENT_BUFFER;
  if (size <= text.size()) {
    if (size > 0) buffer[0] = 0;
    return E_NOT_SUFFICIENT_BUFFER;
  }
  text.copy(buffer, text.size());
  buffer[text.size()] = 0;
  return S_OK;
}

}  // namespace tessalind::platform::dwrite
