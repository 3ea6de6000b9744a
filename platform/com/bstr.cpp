// BSTR: UTF-16 text preceded by its byte length (32 bits) and followed by a NUL. The
// handle points at the first character; null is the empty string.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "tessalind/abi/com.h"

namespace {

using ByteLength = std::uint32_t;

// The byte length and the NUL must fit beside the text in a 32-bit byte count.
constexpr std::uint32_t max_bstr_length =
    (std::numeric_limits<ByteLength>::max() - sizeof(ByteLength) - sizeof(char16_t)) / sizeof(char16_t);

unsigned char* block_of(BSTR text) { return reinterpret_cast<unsigned char*>(text) - sizeof(ByteLength); }

}  // namespace

extern "C" {

BSTR SysAllocStringLen(const char16_t* text, std::uint32_t length) {
  if (length > max_bstr_length) return nullptr;
  const ByteLength bytes = length * sizeof(char16_t);
  auto* block = static_cast<unsigned char*>(std::malloc(sizeof(ByteLength) + bytes + sizeof(char16_t)));
  if (!block) return nullptr;
  std::memcpy(block, &bytes, sizeof(bytes));
  auto* chars = reinterpret_cast<char16_t*>(block + sizeof(ByteLength));
  // Without a source the text is zero-filled, so it never exposes old heap contents.
  if (text)
    std::copy_n(text, length, chars);
  else
    std::fill_n(chars, length, u'\0');
  chars[length] = u'\0';
  return chars;
}

BSTR SysAllocString(const char16_t* text) {
  if (!text) return nullptr;
  const std::size_t length = std::char_traits<char16_t>::length(text);
  if (length > max_bstr_length) return nullptr;
  return SysAllocStringLen(text, static_cast<std::uint32_t>(length));
}

void SysFreeString(BSTR text) {
  if (text) std::free(block_of(text));
}

std::uint32_t SysStringLen(BSTR text) {
  if (!text) return 0;
  ByteLength bytes = 0;
  std::memcpy(&bytes, block_of(text), sizeof(bytes));
  return bytes / sizeof(char16_t);
}

}  // extern "C"
