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

// The member a call entered, for the message of its failure: two pointers, so that it
// passes in registers and costs the success path nothing but their constants.
struct MemberName {
  const char16_t* class_id;  // "Quorvantel.Tessalind.WinRT.Graphics2D", NUL-terminated
  const char* member;        // "DrawRectangle"
};

// A call as it enters: the member's name, which is the function that calls invoke as the
// compiler names it (GCC's and Clang's __builtin_FUNCTION, taken where the call is
// written), and whether the object is closed.
struct MemberCall {
  template <typename Object>
  MemberCall(const Object* self, const char* member = __builtin_FUNCTION())
      : closed(self && detail::is_disposed(self)), name{detail::class_id_of<Object>().data(), member} {}

  bool closed;
  MemberName name;
};

// The failure paths, out of line: each records "<Class>.<member>: <cause>" as the calling
// thread's error information and returns the HRESULT. mark is the ErrorMark taken as the
// call began, so a message a service recorded for this very failure is kept as its cause.
[[gnu::cold]] HRESULT report_failure(MemberName name, const Platform::Exception& failure,
                                     std::uint64_t mark) noexcept;
[[gnu::cold]] HRESULT report_out_of_memory(MemberName name, std::uint64_t mark) noexcept;
[[gnu::cold]] HRESULT report_closed(MemberName name) noexcept;
[[gnu::cold]] HRESULT report_missing_result(MemberName name) noexcept;

namespace detail {

template <typename Body>
HRESULT guarded(MemberName name, Body&& body) noexcept {
  const std::uint64_t mark = Platform::Details::ErrorMark();
  try {
    body();
    return S_OK;
  } catch (const Platform::Exception& e) {
    return report_failure(name, e, mark);
  } catch (const std::bad_alloc&) {
    return report_out_of_memory(name, mark);
  } catch (...) {
    fail_fast();
  }
}

// The frame once the member's name is taken out of its MemberCall: passed by value from
// here on, so that it stays in registers and the success path keeps no copy of it.
template <typename Body>
HRESULT run(MemberName name, Body&& body) noexcept {
  return guarded(name, [&] { body(); });
}

template <typename Out, typename Body>
HRESULT run(MemberName name, Out* out, Body&& body) noexcept {
  if (!out) return report_missing_result(name);
  *out = Out{};
  return guarded(name, [&] { *out = body(); });
}

template <typename T, typename Body>
HRESULT run(MemberName name, std::uint32_t* count, T** items, Body&& body) noexcept {
  if (!count || !items) return report_missing_result(name);
  *count = 0;
  *items = nullptr;
  return guarded(name, [&] { hand_out(body(), count, items); });
}

}  // namespace detail

// A static member, factory method or Close: no disposed check. With one result (an out
// pointer), it is written only when the body returns normally; with an array result (the
// count and the elements), in CoTaskMemAlloc storage that the caller frees.
template <typename... Args>
HRESULT invoke_static(const MemberCall& call, Args&&... args) noexcept {
  const MemberName name = call.name;
  return detail::run(name, std::forward<Args>(args)...);
}

// An instance member: a closed object fails with RO_E_CLOSED, records that it is closed
// (so the error information is this failure's) and leaves its out values untouched;
// otherwise as invoke_static.
template <typename... Args>
HRESULT invoke(const MemberCall& call, Args&&... args) noexcept {
  const MemberName name = call.name;
  if (call.closed) return report_closed(name);
  return detail::run(name, std::forward<Args>(args)...);
}

// For a member with two out values, which checks them itself before entering the frame:
// the failures the frame would record.
inline HRESULT closed_failure(const MemberCall& call) noexcept { return report_closed(call.name); }
inline HRESULT missing_result(const MemberCall& call) noexcept { return report_missing_result(call.name); }

}  // namespace tessalind::runtime
