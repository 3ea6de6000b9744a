// Arrays at the boundary. An in-array wraps the caller's storage for the call; a new
// array owns zero-filled CoTaskMemAlloc storage; a result array hands its storage to the
// caller (or a copy, when something else still holds it).
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "tessalind/abi/com.h"
#include "tessalind/platform/platform_exception.h"

namespace tessalind::runtime {

// The failures of an element read, out of line: which element was read, and what the array holds.
[[noreturn]] void raise_null_array(std::uint32_t index);
[[noreturn]] void raise_past_end(std::uint32_t index, std::uint32_t length);

template <typename T>
class Array {
  static_assert(std::is_trivially_copyable_v<T>, "boundary arrays hold plain values or interface pointers");

 public:
  Array() = default;
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;
  Array(Array&& other) noexcept
      : length_(std::exchange(other.length_, 0)),
        items_(std::exchange(other.items_, nullptr)),
        owns_(std::exchange(other.owns_, false)) {}
  Array& operator=(Array&& other) noexcept {
    Array moved(std::move(other));
    swap(moved);
    return *this;
  }
  ~Array() {
    if (owns_) CoTaskMemFree(items_);
  }

  // The caller's in-array: (count, items) as the binary interface passes it, not copied.
  static Array wrap(std::uint32_t length, T* items) {
    Array a;
    a.length_ = length;
    a.items_ = items;
    return a;
  }

  // n zero-filled elements. Too large for 32-bit byte counts: InvalidCastException;
  // no memory: OutOfMemoryException.
  static Array allocate(std::uint32_t n) {
    Array a;
    if (n == 0) return a;
    if (std::uint64_t{n} * sizeof(T) > std::numeric_limits<std::uint32_t>::max())
      throw Platform::InvalidCastException(u"the array is too large");
    void* storage = CoTaskMemAlloc(std::size_t{n} * sizeof(T));
    if (!storage) throw Platform::OutOfMemoryException();
    std::memset(storage, 0, std::size_t{n} * sizeof(T));
    a.items_ = static_cast<T*>(storage);
    a.length_ = n;
    a.owns_ = true;
    return a;
  }

  // An owned copy of the first n elements of source, read with the element checks. The
  // last element is checked first, so a null or short source fails as the walk would
  // before anything is allocated (a null source with a huge count allocates nothing).
  static Array copy_of(const Array& source, std::uint32_t n) {
    if (n != 0) source.at(n - 1);
    Array a = allocate(n);
    for (std::uint32_t i = 0; i < n; ++i) a.items_[i] = source.at(i);
    return a;
  }
  Array clone() const { return copy_of(*this, length_); }

  std::uint32_t size() const { return length_; }
  T* data() const { return items_; }
  bool owns_storage() const { return owns_; }

  // Element i, after the two checks every walk makes: the elements exist, and i is in range.
  const T& at(std::uint32_t i) const {
    if (!items_) raise_null_array(i);
    if (i >= length_) raise_past_end(i, length_);
    return items_[i];
  }
  T& at(std::uint32_t i) { return const_cast<T&>(std::as_const(*this).at(i)); }

  // Gives the elements to a caller as a result array.
  friend void hand_out(Array&& array, std::uint32_t* count, T** items) {
    Array out = array.owns_ ? std::move(array) : array.clone();
    *count = out.length_;
    *items = out.length_ ? std::exchange(out.items_, nullptr) : nullptr;
    out.length_ = 0;
  }

 private:
  void swap(Array& other) noexcept {
    std::swap(length_, other.length_);
    std::swap(items_, other.items_);
    std::swap(owns_, other.owns_);
  }

  std::uint32_t length_ = 0;
  T* items_ = nullptr;
  bool owns_ = false;
};

}  // namespace tessalind::runtime
