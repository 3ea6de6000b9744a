// Small RAII helpers over the binary contract, for clients and for our own code:
// ComPtr (a counted interface reference) and HString (an owned HSTRING).
#pragma once

#include <string_view>
#include <utility>

#include "tessalind/abi/winrt.h"

namespace tessalind {

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a new reference to p.
  explicit ComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.p_) {}
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ~ComPtr() { reset(); }
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }

  // Adopts a reference the caller already owns.
  static ComPtr attach(T* p) {
    ComPtr result;
    result.p_ = p;
    return result;
  }
  T* detach() { return std::exchange(p_, nullptr); }
  void reset() {
    if (T* old = std::exchange(p_, nullptr)) old->Release();
  }
  // Releases what is held and returns the slot for an out-parameter.
  T** put() {
    reset();
    return &p_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // QueryInterface for I; null when the object does not answer it.
  template <typename I>
  ComPtr<I> as() const {
    ComPtr<I> result;
    if (p_) p_->QueryInterface(I::iid, result.put_void());
    return result;
  }

  friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.p_ == b.p_; }

 private:
  T* p_ = nullptr;
};

class HString {
 public:
  HString() = default;
  HString(std::u16string_view text) {
    WindowsCreateString(text.data(), static_cast<std::uint32_t>(text.size()), &s_);
  }
  HString(const HString& other) { WindowsDuplicateString(other.s_, &s_); }
  HString(HString&& other) noexcept : s_(std::exchange(other.s_, nullptr)) {}
  ~HString() { WindowsDeleteString(s_); }
  HString& operator=(HString other) noexcept {
    std::swap(s_, other.s_);
    return *this;
  }

  static HString attach(HSTRING s) {
    HString result;
    result.s_ = s;
    return result;
  }
  HSTRING detach() { return std::exchange(s_, nullptr); }
  HSTRING get() const { return s_; }
  HSTRING* put() {
    WindowsDeleteString(std::exchange(s_, nullptr));
    return &s_;
  }
  std::u16string_view view() const {
    std::uint32_t length = 0;
    const char16_t* chars = WindowsGetStringRawBuffer(s_, &length);
    return {chars, length};
  }

 private:
  HSTRING s_ = nullptr;
};

}  // namespace tessalind
