#include "runtime/call_frame.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace tessalind::runtime {
namespace {

// "Graphics2D.DrawRectangle": the class id without its namespace, then the member.
std::u16string member_text(MemberName name) {
  std::u16string_view class_name = name.class_id;
  if (const auto dot = class_name.rfind(u'.'); dot != std::u16string_view::npos)
    class_name.remove_prefix(dot + 1);
  std::u16string text(class_name);
  text += u'.';
  for (const char* at = name.member; *at; ++at) text += static_cast<char16_t>(*at);  // ASCII identifiers
  return text;
}

// The frame's own failures come with their message, so no service record is looked for.
constexpr std::uint64_t no_service_record = std::numeric_limits<std::uint64_t>::max();

HRESULT report(MemberName name, const Platform::Exception& failure, std::uint64_t mark) noexcept {
  try {
    return Platform::Details::ReCreateFromException(failure, member_text(name), mark);
  } catch (const std::bad_alloc&) {
    try {
      return Platform::Details::ReCreateFromException(failure);
    } catch (const std::bad_alloc&) {
      return failure.hresult();
    }
  }
}

// The frame's own failure, when even its message cannot be made.
template <typename Failure>
HRESULT report_own(MemberName name, std::u16string_view message) noexcept {
  try {
    return report(name, Failure(message), no_service_record);
  } catch (const std::bad_alloc&) {
    return Failure::code;
  }
}

}  // namespace

void fail_fast() noexcept {
  std::fputs(
      "Quorvantel.Tessalind.WinRT: a member raised an exception that is not a platform exception; "
      "ending the process\n",
      stderr);
  std::abort();
}

HRESULT report_failure(MemberName name, const Platform::Exception& failure, std::uint64_t mark) noexcept {
  return report(name, failure, mark);
}

HRESULT report_out_of_memory(MemberName name, std::uint64_t mark) noexcept {
  return report(name, Platform::OutOfMemoryException(), mark);  // no message: nothing to allocate
}

HRESULT report_closed(MemberName name) noexcept {
  return report_own<Platform::ObjectDisposedException>(name, u"the object is closed");
}

HRESULT report_missing_result(MemberName name) noexcept {
  return report_own<Platform::NullReferenceException>(name, u"the result pointer is null");
}

}  // namespace tessalind::runtime
