// What the projected members use to pass arguments and take results across the binary
// interface: arrays, float vectors, boxed colours, and owners of the string and CoTaskMem
// array results a member hands out, so that a failure leaks nothing. (An object result is
// attached to its class as soon as the call returns.)
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/projection/object.h"

namespace tessalind::projection {

inline std::uint32_t array_length(std::size_t size) {
  if (size > UINT32_MAX) throw hresult_error(E_INVALIDARG, u"the array is longer than a call can pass");
  return static_cast<std::uint32_t>(size);
}

/// The interface pointers of a span of objects, in order (null for a null object).
template <typename Class>
class object_array {
 public:
  using Interface = typename Class::abi_type;
  explicit object_array(std::span<const Class> objects) {
    array_length(objects.size());
    items_.reserve(objects.size());
    for (const Class& object : objects) items_.push_back(object.abi());
  }
  std::uint32_t size() const noexcept { return static_cast<std::uint32_t>(items_.size()); }
  Interface** data() const noexcept { return const_cast<Interface**>(items_.data()); }

 private:
  std::vector<Interface*> items_;
};

/// A platform vector of floats holding a copy of the span, for the call.
class float_vector {
 public:
  using Vector = ABI::Windows::Foundation::Collections::IVector<float>;
  explicit float_vector(std::span<const float> values) {
    check(TessalindCreateSingleVector(array_length(values.size()), values.data(), vector_.put()));
  }
  Vector* get() const noexcept { return vector_.get(); }

 private:
  ComPtr<Vector> vector_;
};

/// A boxed colour for the call, or null for no colour.
class color_reference {
 public:
  using Reference = ABI::Windows::Foundation::IReference<ABI::Windows::UI::Color>;
  explicit color_reference(std::optional<ABI::Windows::UI::Color> color) {
    if (color) check(TessalindBoxColor(*color, box_.put()));
  }
  Reference* get() const noexcept { return box_.get(); }

 private:
  ComPtr<Reference> box_;
};

/// A string result: owned until copied out.
class string_result {
 public:
  string_result() = default;
  string_result(const string_result&) = delete;
  string_result& operator=(const string_result&) = delete;
  ~string_result() { WindowsDeleteString(value_); }
  HSTRING* put() noexcept { return &value_; }
  std::u16string take() const {
    std::uint32_t length = 0;
    const char16_t* text = WindowsGetStringRawBuffer(value_, &length);
    return std::u16string(text, length);
  }

 private:
  HSTRING value_ = nullptr;
};

/// An array result in CoTaskMem storage: freed once copied out.
template <typename T>
class array_result {
 public:
  array_result() = default;
  array_result(const array_result&) = delete;
  array_result& operator=(const array_result&) = delete;
  ~array_result() { CoTaskMemFree(items_); }
  std::uint32_t* length() noexcept { return &length_; }
  T** put() noexcept { return &items_; }
  std::vector<T> take() const { return items_ ? std::vector<T>(items_, items_ + length_) : std::vector<T>(); }

 private:
  std::uint32_t length_ = 0;
  T* items_ = nullptr;
};

/// A default-constructed instance of Class, through its factory's ActivateInstance.
template <typename Class>
Class activate(IActivationFactory* factory) {
  ComPtr<IInspectable> instance;
  check(factory->ActivateInstance(instance.put()));
  void* found = nullptr;
  check_query(instance->QueryInterface(Class::abi_type::iid, &found));
  return Class::attach(static_cast<typename Class::abi_type*>(found));
}

}  // namespace tessalind::projection
