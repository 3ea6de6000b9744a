// HSTRING: an immutable UTF-16 string. A counted string is one heap block (header,
// reference count, characters, NUL); a string reference is a header in the caller's
// HSTRING_HEADER over the caller's characters, and is never counted or freed.

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <string_view>

#include "tessalind/abi/winrt.h"

namespace {

// Where every HSTRING points.
struct StringHeader {
  std::uint32_t flags;
  std::uint32_t length;
  const char16_t* chars;
};
constexpr std::uint32_t string_reference_flag = 1;
static_assert(sizeof(StringHeader) <= sizeof(HSTRING_HEADER) &&
              alignof(StringHeader) <= alignof(HSTRING_HEADER));

struct CountedString {
  StringHeader header;  // first, so a handle converts back to its block
  std::atomic<std::uint32_t> references;
  // length + 1 characters follow.
};

// The whole block's size must stay representable in 32 bits, as a string's byte size is.
constexpr std::uint32_t max_counted_length =
    (std::numeric_limits<std::uint32_t>::max() - sizeof(CountedString)) / sizeof(char16_t) - 1;

StringHeader* header_of(HSTRING string) { return reinterpret_cast<StringHeader*>(string); }
HSTRING handle_of(StringHeader* header) { return reinterpret_cast<HSTRING>(header); }
bool is_reference(const StringHeader* header) { return (header->flags & string_reference_flag) != 0; }

HRESULT create_counted(const char16_t* source, std::uint32_t length, HSTRING* string) {
  if (length > max_counted_length) return E_OUTOFMEMORY;
  const std::size_t bytes = sizeof(CountedString) + (std::size_t{length} + 1) * sizeof(char16_t);
  void* storage = ::operator new(bytes, std::nothrow);
  if (!storage) return E_OUTOFMEMORY;
  auto* block = new (storage) CountedString;
  auto* chars = reinterpret_cast<char16_t*>(block + 1);
  std::copy_n(source, length, chars);
  chars[length] = u'\0';
  block->header = {0, length, chars};
  block->references.store(1, std::memory_order_relaxed);
  *string = handle_of(&block->header);
  return S_OK;
}

void release_counted(StringHeader* header) {
  auto* block = reinterpret_cast<CountedString*>(header);
  if (block->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    block->~CountedString();
    ::operator delete(block);
  }
}

std::u16string_view view_of(HSTRING string) {
  if (!string) return {};
  const StringHeader* header = header_of(string);
  return {header->chars, header->length};
}

}  // namespace

extern "C" {

HRESULT WindowsCreateString(const char16_t* source, std::uint32_t length, HSTRING* string) {
  if (!string) return E_INVALIDARG;
  *string = nullptr;
  if (length == 0) return S_OK;
  if (!source) return E_POINTER;
  return create_counted(source, length, string);
}

HRESULT WindowsCreateStringReference(const char16_t* source, std::uint32_t length, HSTRING_HEADER* header,
                                     HSTRING* string) {
  if (!string) return E_INVALIDARG;
  *string = nullptr;
  if (!header) return E_INVALIDARG;
  if (length == 0) return S_OK;
  if (!source) return E_POINTER;
  if (source[length] != u'\0') return E_INVALIDARG;
  auto* reference = new (header->reserved) StringHeader{string_reference_flag, length, source};
  *string = handle_of(reference);
  return S_OK;
}

HRESULT WindowsDeleteString(HSTRING string) {
  if (string && !is_reference(header_of(string))) release_counted(header_of(string));
  return S_OK;
}

HRESULT WindowsDuplicateString(HSTRING string, HSTRING* newString) {
  if (!newString) return E_INVALIDARG;
  *newString = nullptr;
  if (!string) return S_OK;
  StringHeader* header = header_of(string);
  // A reference's characters belong to the caller and may go away: the duplicate owns a copy.
  if (is_reference(header)) return create_counted(header->chars, header->length, newString);
  reinterpret_cast<CountedString*>(header)->references.fetch_add(1, std::memory_order_relaxed);
  *newString = string;
  return S_OK;
}

const char16_t* WindowsGetStringRawBuffer(HSTRING string, std::uint32_t* length) {
  const std::u16string_view text = view_of(string);
  if (length) *length = static_cast<std::uint32_t>(text.size());
  return string ? text.data() : u"";
}

std::uint32_t WindowsGetStringLen(HSTRING string) {
  return static_cast<std::uint32_t>(view_of(string).size());
}

BOOL WindowsIsStringEmpty(HSTRING string) { return view_of(string).empty() ? 1 : 0; }

HRESULT WindowsCompareStringOrdinal(HSTRING string1, HSTRING string2, std::int32_t* result) {
  if (!result) return E_INVALIDARG;
  // char16_t compares as an unsigned code unit; the views carry embedded NULs.
  const int order = view_of(string1).compare(view_of(string2));
  *result = order < 0 ? -1 : (order > 0 ? 1 : 0);
  return S_OK;
}

}  // extern "C"
