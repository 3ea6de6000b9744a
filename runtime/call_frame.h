// The call frame every member, factory method, ActivateInstance and Close passes through:
// the disposed check, the out values cleared, the result written only on success, and
// exceptions turned into HRESULTs. Written once; each member is one call of `invoke`.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

#include "runtime/array.h"
#include "tessalind/abi/com.h"
#include "tessalind/platform/platform_exception.h"

namespace tessalind::runtime {

// Ends the process: an exception the component does not know crossed a member.
[[noreturn]] void fail_fast() noexcept;
// The bad_alloc of our own code, reported like the platform's out-of-memory exception.
HRESULT report_out_of_memory() noexcept;

namespace detail {

template <typename Body>
HRESULT guarded(Body&& body) noexcept {
  try {
    body();
    return S_OK;
  } catch (const Platform::Exception& e) {
    return Platform::Details::ReCreateFromException(e);
  } catch (const std::bad_alloc&) {
    return report_out_of_memory();
  } catch (...) {
    fail_fast();
  }
}

template <typename Object>
bool is_disposed(const Object* self) {
  if constexpr (requires { self->disposed(); })
    return self->disposed();
  else
    return false;
}

}  // namespace detail

// A static member, factory method or Close: no disposed check.
template <typename Body>
HRESULT invoke_static(Body&& body) noexcept {
  return detail::guarded([&] { body(); });
}

// The same with one result, written through out only when the body returns normally.
template <typename Out, typename Body>
HRESULT invoke_static(Out* out, Body&& body) noexcept {
  if (!out) return E_POINTER;
  *out = Out{};
  return detail::guarded([&] { *out = body(); });
}

// The same with an array result: the count and the elements, in CoTaskMemAlloc storage
// that the caller frees.
template <typename T, typename Body>
HRESULT invoke_static(std::uint32_t* count, T** items, Body&& body) noexcept {
  if (!count || !items) return E_POINTER;
  *count = 0;
  *items = nullptr;
  return detail::guarded([&] { hand_out(body(), count, items); });
}

// An instance member: a closed object fails with RO_E_CLOSED and its out values stay
// untouched; otherwise as invoke_static.
template <typename Object, typename... Args>
HRESULT invoke(const Object* self, Args&&... args) noexcept {
  if (detail::is_disposed(self)) return RO_E_CLOSED;
  return invoke_static(std::forward<Args>(args)...);
}

}  // namespace tessalind::runtime
