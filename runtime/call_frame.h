// The call frame every member, factory method, ActivateInstance and Close passes through:
// the disposed check, the out values cleared, the result written only on success, and
// exceptions turned into HRESULTs with a message that names the member. Written once;
// each member is one call of `invoke`.
#pragma once

#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "runtime/array.h"
#include "tessalind/abi/com.h"
#include "tessalind/platform/platform_exception.h"

namespace tessalind::runtime {

// Ends the process: an exception the component does not know crossed a member.
[[noreturn]] void fail_fast() noexcept;

namespace detail {

template <typename Object>
bool is_disposed(const Object* self) {
  if constexpr (requires { self->disposed(); })
    return self->disposed();
  else
    return false;
}

// A factory is named after the class it makes ("GraphicBrush.CreateInstance2").
template <typename Object>
constexpr std::u16string_view class_id_of() {
  if constexpr (requires { Object::instance_class_id; })
    return Object::instance_class_id.view();
  else
    return Object::runtime_class_name;
}

}  // namespace detail

// The member a call entered, for the message of its failure: the class and the member's
// own name, which is the function that calls invoke as the compiler names it (GCC's and
// Clang's __builtin_FUNCTION, taken where the call is written), and whether the object is
// closed. The success path carries two constant pointers and the disposed flag.
struct MemberCall {
  template <typename Object>
  MemberCall(const Object* self, const char* member = __builtin_FUNCTION())
      : closed(self && detail::is_disposed(self)), class_id(detail::class_id_of<Object>()), member(member) {}

  bool closed;
  std::u16string_view class_id;  // "Quorvantel.Tessalind.WinRT.Graphics2D"
  const char* member;            // "DrawRectangle"
};

// The failure paths, out of line: each records "<Class>.<member>: <cause>" as the calling
// thread's error information and returns the HRESULT. mark is the ErrorMark taken as the
// call began, so a message a service recorded for this very failure is kept as its cause.
HRESULT report_failure(const MemberCall& call, const Platform::Exception& failure,
                       std::uint64_t mark) noexcept;
HRESULT report_out_of_memory(const MemberCall& call, std::uint64_t mark) noexcept;
HRESULT report_closed(const MemberCall& call) noexcept;
HRESULT report_missing_result(const MemberCall& call) noexcept;

namespace detail {

template <typename Body>
HRESULT guarded(const MemberCall& call, Body&& body) noexcept {
  const std::uint64_t mark = Platform::Details::ErrorMark();
  try {
    body();
    return S_OK;
  } catch (const Platform::Exception& e) {
    return report_failure(call, e, mark);
  } catch (const std::bad_alloc&) {
    return report_out_of_memory(call, mark);
  } catch (...) {
    fail_fast();
  }
}

}  // namespace detail

// A static member, factory method or Close: no disposed check.
template <typename Body>
HRESULT invoke_static(MemberCall call, Body&& body) noexcept {
  return detail::guarded(call, [&] { body(); });
}

// The same with one result, written through out only when the body returns normally.
template <typename Out, typename Body>
HRESULT invoke_static(MemberCall call, Out* out, Body&& body) noexcept {
  if (!out) return report_missing_result(call);
  *out = Out{};
  return detail::guarded(call, [&] { *out = body(); });
}

// The same with an array result: the count and the elements, in CoTaskMemAlloc storage
// that the caller frees.
template <typename T, typename Body>
HRESULT invoke_static(MemberCall call, std::uint32_t* count, T** items, Body&& body) noexcept {
  if (!count || !items) return report_missing_result(call);
  *count = 0;
  *items = nullptr;
  return detail::guarded(call, [&] { hand_out(body(), count, items); });
}

// An instance member: a closed object fails with RO_E_CLOSED, records that it is closed
// (so the error information is this failure's) and leaves its out values untouched;
// otherwise as invoke_static.
template <typename... Args>
HRESULT invoke(MemberCall call, Args&&... args) noexcept {
  if (call.closed) return report_closed(call);
  return invoke_static(call, std::forward<Args>(args)...);
}

}  // namespace tessalind::runtime
