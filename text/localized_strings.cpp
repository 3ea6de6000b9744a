/*
 * Finds locales by name and reads names and strings by index from the wrapped string set. Reading
 * takes two native calls: one asks for the length, the other fills a buffer with one unit more for
 * the terminator. The text is then cut at its first zero and returned as a new HSTRING.
 */
#include "text/localized_strings.h"

#include <algorithm>
#include <string>

#include "runtime/hstring.h"

namespace tessalind::text {

namespace {

std::u16string text_of(HSTRING value) {
  std::uint32_t length = 0;
  const char16_t* chars = WindowsGetStringRawBuffer(value, &length);
  return std::u16string(chars ? chars : u"", chars ? length : 0);
}

// The buffer up to its first zero code unit.
HSTRING string_up_to_zero(const std::u16string& buffer) {
  // Going through c_str() drops the terminator that the buffer's size includes: 6 units holding
  // "en-US" give a string of 5.
  return runtime::make_hstring(std::u16string_view(buffer.c_str())).detach();
}

}  // namespace

HRESULT LocalizedStrings::FindLocaleName(HSTRING localeName, std::uint32_t* index, boolean* result) {
  if (!index || !result) return runtime::missing_result(this);
  *index = 0;
  *result = 0;
  return runtime::invoke(this, [&] {
    UINT32 found_index = 0;
    BOOL found = 0;
    // The temporary from text_of lives until the whole statement ends, so its pointer holds during
    // the call. A locale that is not found is no failure: the result is just 0.
    runtime::check(native_->FindLocaleName(text_of(localeName).c_str(), &found_index, &found));
    *index = found_index;
    *result = found ? 1 : 0;
  });
}

HRESULT LocalizedStrings::GetLocaleName(std::uint32_t index, std::uint32_t length, HSTRING* result) {
  return runtime::invoke(this, result, [&] {
    UINT32 actual = 0;
    runtime::check(native_->GetLocaleNameLength(index, &actual));
    // A longer length than the name needs changes nothing but the buffer's size, so the
    // buffer is never larger than the name.
    std::u16string buffer(std::size_t{std::min(length, actual)} + 1, u'\0');
    // For "en-US", a length of 100 gives a buffer of 6 units, which is enough; a length of 3 gives
    // 4, which the service refuses.
    runtime::check(native_->GetLocaleName(index, buffer.data(), static_cast<UINT32>(buffer.size())));
    return string_up_to_zero(buffer);
  });
}

HRESULT LocalizedStrings::GetString(std::uint32_t index, HSTRING* result) {
  return runtime::invoke(this, result, [&] {
    UINT32 length = 0;
    runtime::check(native_->GetStringLength(index, &length));
    std::u16string buffer(std::size_t{length} + 1, u'\0');
    runtime::check(native_->GetString(index, buffer.data(), static_cast<UINT32>(buffer.size())));
    return string_up_to_zero(buffer);
  });
}

HRESULT LocalizedStrings::GetCount(std::uint32_t* result) {
  return runtime::invoke(this, result, [&] { return native_->GetCount(); });
}

}  // namespace tessalind::text
