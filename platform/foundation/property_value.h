// Boxed values: a scalar answers IReference<T>, an array IReferenceArray<T>, and both
// answer IPropertyValue with the value's PropertyType and the numeric conversions of
// value_conversion.h. Getters for any other type fail with TYPE_E_TYPEMISMATCH.
#pragma once

#include <new>
#include <type_traits>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/foundation/runtime_class_name.h"
#include "platform/foundation/value_conversion.h"
#include "tessalind/abi/foundation.h"

namespace tessalind::platform {

namespace wf = ABI::Windows::Foundation;

// Maps a logical type to the PropertyType its box reports. A type with no specialization below
// falls back to OtherType, so a box of it still compiles and answers get_Type. PropertyValueBox
// reads this at compile time for scalars and passes it through array_property_type for arrays.
template <typename T>
inline constexpr wf::PropertyType scalar_property_type = wf::PropertyType::OtherType;
template <>
inline constexpr wf::PropertyType scalar_property_type<std::uint8_t> = wf::PropertyType::UInt8;
template <>
inline constexpr wf::PropertyType scalar_property_type<std::int16_t> = wf::PropertyType::Int16;
template <>
inline constexpr wf::PropertyType scalar_property_type<std::uint16_t> = wf::PropertyType::UInt16;
template <>
inline constexpr wf::PropertyType scalar_property_type<std::int32_t> = wf::PropertyType::Int32;
template <>
inline constexpr wf::PropertyType scalar_property_type<std::uint32_t> = wf::PropertyType::UInt32;
template <>
inline constexpr wf::PropertyType scalar_property_type<std::int64_t> = wf::PropertyType::Int64;
template <>
inline constexpr wf::PropertyType scalar_property_type<std::uint64_t> = wf::PropertyType::UInt64;
template <>
inline constexpr wf::PropertyType scalar_property_type<float> = wf::PropertyType::Single;
template <>
inline constexpr wf::PropertyType scalar_property_type<double> = wf::PropertyType::Double;
template <>
inline constexpr wf::PropertyType scalar_property_type<char16_t> = wf::PropertyType::Char16;
// Keyed on bool, the logical type, and not on boolean, its byte-sized boundary type, so a boxed
// Boolean stays distinct from a boxed UInt8.
template <>
inline constexpr wf::PropertyType scalar_property_type<bool> = wf::PropertyType::Boolean;
template <>
inline constexpr wf::PropertyType scalar_property_type<HSTRING> = wf::PropertyType::String;
template <>
inline constexpr wf::PropertyType scalar_property_type<wf::DateTime> = wf::PropertyType::DateTime;
template <>
inline constexpr wf::PropertyType scalar_property_type<wf::TimeSpan> = wf::PropertyType::TimeSpan;
template <>
inline constexpr wf::PropertyType scalar_property_type<GUID> = wf::PropertyType::Guid;
template <>
inline constexpr wf::PropertyType scalar_property_type<wf::Point> = wf::PropertyType::Point;
template <>
inline constexpr wf::PropertyType scalar_property_type<wf::Size> = wf::PropertyType::Size;
template <>
inline constexpr wf::PropertyType scalar_property_type<wf::Rect> = wf::PropertyType::Rect;

// An array type is its element's type plus 1024 (OtherType gives OtherTypeArray).
constexpr wf::PropertyType array_property_type(wf::PropertyType element) {
  // For example Int32 is 4, so an array of Int32 reports 1028, Int32Array. The argument must be an
  // element type: passing an array type would add the offset twice.
  return static_cast<wf::PropertyType>(static_cast<std::int32_t>(element) + 1024);
}

// What a box keeps of one T: the boundary value, or an owned copy of a string.
template <typename T>
struct box_element {
  using type = abi_t<T>;
  // Plain assignment cannot fail. The HRESULT is there so that scalar() can return either version
  // of copy_out directly.
  static HRESULT copy_out(const type& kept, abi_t<T>* out) {
    *out = kept;
    return S_OK;
  }
};
template <>
struct box_element<HSTRING> {
  using type = HString;
  // The caller gets a string reference of its own to delete, and the box keeps its own, so the two
  // can be released in either order.
  static HRESULT copy_out(const HString& kept, HSTRING* out) {
    return WindowsDuplicateString(kept.get(), out);
  }
};

// IPropertyValue written once: each getter asks Derived for the logical type it names.
template <typename Derived>
class PropertyValueGetters : public wf::IPropertyValue {
 public:
  // The answer is a compile-time constant of the box type, so no stored value is read.
  HRESULT get_Type(wf::PropertyType* value) override {
    if (!value) return E_POINTER;
    *value = Derived::property_type;
    return S_OK;
  }
  // False for an array box even when its elements are numbers, because is_numeric_scalar also
  // requires the box not to be an array.
  HRESULT get_IsNumericScalar(boolean* value) override {
    if (!value) return E_POINTER;
    *value = Derived::is_numeric_scalar;
    return S_OK;
  }
  // The template argument, not the pointer type, selects the branch inside scalar(). Each box type
  // compiles this whole list of getters, so scalar() has to be valid for every type named here,
  // including those that end in a type mismatch.
  HRESULT GetUInt8(std::uint8_t* value) override { return self().template scalar<std::uint8_t>(value); }
  HRESULT GetInt16(std::int16_t* value) override { return self().template scalar<std::int16_t>(value); }
  HRESULT GetUInt16(std::uint16_t* value) override { return self().template scalar<std::uint16_t>(value); }
  HRESULT GetInt32(std::int32_t* value) override { return self().template scalar<std::int32_t>(value); }
  HRESULT GetUInt32(std::uint32_t* value) override { return self().template scalar<std::uint32_t>(value); }
  HRESULT GetInt64(std::int64_t* value) override { return self().template scalar<std::int64_t>(value); }
  HRESULT GetUInt64(std::uint64_t* value) override { return self().template scalar<std::uint64_t>(value); }
  HRESULT GetSingle(float* value) override { return self().template scalar<float>(value); }
  HRESULT GetDouble(double* value) override { return self().template scalar<double>(value); }
  HRESULT GetChar16(char16_t* value) override { return self().template scalar<char16_t>(value); }
  // Asks for bool although the pointer is a boolean*: the logical type is what matches a box made
  // for bool.
  HRESULT GetBoolean(boolean* value) override { return self().template scalar<bool>(value); }
  HRESULT GetString(HSTRING* value) override { return self().template scalar<HSTRING>(value); }
  HRESULT GetGuid(GUID* value) override { return self().template scalar<GUID>(value); }
  HRESULT GetDateTime(wf::DateTime* value) override { return self().template scalar<wf::DateTime>(value); }
  HRESULT GetTimeSpan(wf::TimeSpan* value) override { return self().template scalar<wf::TimeSpan>(value); }
  HRESULT GetPoint(wf::Point* value) override { return self().template scalar<wf::Point>(value); }
  HRESULT GetSize(wf::Size* value) override { return self().template scalar<wf::Size>(value); }
  HRESULT GetRect(wf::Rect* value) override { return self().template scalar<wf::Rect>(value); }
  // The array getters pass the element type to array() in the same way. On success the caller owns
  // the returned block and frees it with CoTaskMemFree.
  HRESULT GetUInt8Array(std::uint32_t* length, std::uint8_t** value) override {
    return self().template array<std::uint8_t>(length, value);
  }
  HRESULT GetInt16Array(std::uint32_t* length, std::int16_t** value) override {
    return self().template array<std::int16_t>(length, value);
  }
  HRESULT GetUInt16Array(std::uint32_t* length, std::uint16_t** value) override {
    return self().template array<std::uint16_t>(length, value);
  }
  HRESULT GetInt32Array(std::uint32_t* length, std::int32_t** value) override {
    return self().template array<std::int32_t>(length, value);
  }
  HRESULT GetUInt32Array(std::uint32_t* length, std::uint32_t** value) override {
    return self().template array<std::uint32_t>(length, value);
  }
  HRESULT GetInt64Array(std::uint32_t* length, std::int64_t** value) override {
    return self().template array<std::int64_t>(length, value);
  }
  HRESULT GetUInt64Array(std::uint32_t* length, std::uint64_t** value) override {
    return self().template array<std::uint64_t>(length, value);
  }
  HRESULT GetSingleArray(std::uint32_t* length, float** value) override {
    return self().template array<float>(length, value);
  }
  HRESULT GetDoubleArray(std::uint32_t* length, double** value) override {
    return self().template array<double>(length, value);
  }
  HRESULT GetChar16Array(std::uint32_t* length, char16_t** value) override {
    return self().template array<char16_t>(length, value);
  }
  HRESULT GetBooleanArray(std::uint32_t* length, boolean** value) override {
    return self().template array<bool>(length, value);
  }
  HRESULT GetStringArray(std::uint32_t* length, HSTRING** value) override {
    return self().template array<HSTRING>(length, value);
  }
  HRESULT GetInspectableArray(std::uint32_t* length, IInspectable*** value) override {
    return self().template array<IInspectable*>(length, value);
  }
  HRESULT GetGuidArray(std::uint32_t* length, GUID** value) override {
    return self().template array<GUID>(length, value);
  }
  HRESULT GetDateTimeArray(std::uint32_t* length, wf::DateTime** value) override {
    return self().template array<wf::DateTime>(length, value);
  }
  HRESULT GetTimeSpanArray(std::uint32_t* length, wf::TimeSpan** value) override {
    return self().template array<wf::TimeSpan>(length, value);
  }
  HRESULT GetPointArray(std::uint32_t* length, wf::Point** value) override {
    return self().template array<wf::Point>(length, value);
  }
  HRESULT GetSizeArray(std::uint32_t* length, wf::Size** value) override {
    return self().template array<wf::Size>(length, value);
  }
  HRESULT GetRectArray(std::uint32_t* length, wf::Rect** value) override {
    return self().template array<wf::Rect>(length, value);
  }

 protected:
  // Protected and not virtual, so a box cannot be deleted through this base; its lifetime follows
  // its reference count.
  ~PropertyValueGetters() = default;

 private:
  // Valid only because Derived inherits from this class with itself as the argument. The call is
  // resolved at compile time, which is why scalar() and array() are public in the box but not
  // virtual.
  Derived& self() { return static_cast<Derived&>(*this); }
};

// The typed face of a box: IReference<T>::get_Value or IReferenceArray<T>::get_Value.
template <typename Derived, typename T, bool is_array>
class ReferenceGetter;
// The flag selects the interface a box implements, since the two get_Value members differ in
// signature: one value here, a length and a block in the array version.
template <typename Derived, typename T>
class ReferenceGetter<Derived, T, false> : public wf::IReference<T> {
 public:
  // Asks for the box's own T, so scalar() takes its exact-match branch and no numeric conversion
  // happens.
  HRESULT get_Value(abi_t<T>* value) override {
    return static_cast<Derived&>(*this).template scalar<T>(value);
  }

 protected:
  ~ReferenceGetter() = default;
};
template <typename Derived, typename T>
class ReferenceGetter<Derived, T, true> : public wf::IReferenceArray<T> {
 public:
  HRESULT get_Value(std::uint32_t* length, abi_t<T>** value) override {
    return static_cast<Derived&>(*this).template array<T>(length, value);
  }

 protected:
  ~ReferenceGetter() = default;
};

// The box joins the typed getter and the IPropertyValue getters on one object, and both end in
// scalar() or array() below. The value is set once by the constructor and is const afterwards, so
// getters need no lock even though IAgileObject lets callers use the box from any thread.
template <typename T, bool is_array>
class PropertyValueBox final
    : public InspectableObject<PropertyValueBox<T, is_array>,
                               ReferenceGetter<PropertyValueBox<T, is_array>, T, is_array>,
                               PropertyValueGetters<PropertyValueBox<T, is_array>>, IAgileObject> {
  using Element = typename box_element<T>::type;
  using Kept = std::conditional_t<is_array, std::vector<Element>, Element>;

 public:
  static constexpr std::u16string_view class_name =
      instance_name<(is_array ? name_parts::reference_array : name_parts::reference), T>;
  static constexpr wf::PropertyType property_type =
      is_array ? array_property_type(scalar_property_type<T>) : scalar_property_type<T>;
  static constexpr boolean is_numeric_scalar = !is_array && numeric_value<T>;

  // Takes over a value that is already in its kept form: a string must arrive as an owned HString,
  // and booleans already reduced to 0 or 1. box_scalar and box_array prepare it.
  explicit PropertyValueBox(Kept value) : value_(std::move(value)) {}

  template <typename U>
  HRESULT scalar(abi_t<U>* out) {
    if (!out) return E_POINTER;
    // The exact match is tested first, so a number read as its own type is copied and not
    // converted. With a boxed Int32, GetInt32 copies, GetDouble goes through convert_number and
    // returns its result code, and GetString is a type mismatch. An array box fails every scalar
    // getter. The tests must stay if constexpr, as the copy and the conversion would not compile
    // for unrelated types. A mismatch leaves *out untouched.
    if constexpr (!is_array && std::is_same_v<U, T>)
      return box_element<T>::copy_out(value_, out);
    else if constexpr (!is_array && numeric_value<T> && numeric_value<U>)
      return convert_number(value_, out);
    else
      return wf::TYPE_E_TYPEMISMATCH;
  }

  // Hands out a copy in CoTaskMemAlloc storage; an empty array is 0 and null.
  template <typename U>
  HRESULT array(std::uint32_t* length, abi_t<U>** out) {
    // Both outputs are cleared before anything else can fail, so every later error leaves the
    // caller with 0 and null.
    if (!length || !out) return E_POINTER;
    *length = 0;
    *out = nullptr;
    // Numeric arrays convert element by element to another numeric type; any other pair of types,
    // and every scalar box, ends in the mismatch below.
    if constexpr (is_array && (std::is_same_v<U, T> || (numeric_value<T> && numeric_value<U>))) {
      // Returning before the allocation matters: a zero-byte CoTaskMemAlloc can yield a real
      // block, which would break the rule of null for an empty array.
      if (value_.empty()) return S_OK;
      // Sized by the requested type, not the kept one: three Int32 elements read as double need 24
      // bytes, not 12.
      auto* items = static_cast<abi_t<U>*>(CoTaskMemAlloc(sizeof(abi_t<U>) * value_.size()));
      if (!items) return E_OUTOFMEMORY;
      for (std::size_t i = 0; i < value_.size(); ++i) {
        if constexpr (std::is_same_v<U, T>) {
          items[i] = value_[i];
        } else if (const HRESULT hr = convert_number(value_[i], &items[i]); FAILED(hr)) {
          // One element that fails to convert fails the whole call. The outputs are set only after
          // the loop, so the caller never sees the freed block or a partly filled array.
          CoTaskMemFree(items);
          return hr;
        }
      }
      *length = static_cast<std::uint32_t>(value_.size());
      *out = items;
      return S_OK;
    } else {
      return wf::TYPE_E_TYPEMISMATCH;
    }
  }

 private:
  const Kept value_;
};

// A boolean is stored as 0 or 1 whatever byte the caller passed, in scalars and arrays alike.
template <typename T>
abi_t<T> stored_value(abi_t<T> value) {
  // For example a byte of 5 is stored as 1. Other types pass through unchanged.
  if constexpr (std::is_same_v<T, bool>) {
    return value != 0 ? 1 : 0;
  } else {
    return value;
  }
}

// A new box of value, answered as IInspectable.
template <typename T>
HRESULT box_scalar(abi_t<T> value, IInspectable** box) {
  // A string is duplicated first because the caller keeps ownership of the one passed in. attach
  // then takes over the copy without duplicating it again, so the HString releases it, also when
  // making the box fails.
  if constexpr (std::is_same_v<T, HSTRING>) {
    HSTRING copy = nullptr;
    if (const HRESULT hr = WindowsDuplicateString(value, &copy); FAILED(hr)) return hr;
    return make_and_query<PropertyValueBox<T, false>>(IInspectable::iid, reinterpret_cast<void**>(box),
                                                      HString::attach(copy));
  } else {
    return make_and_query<PropertyValueBox<T, false>>(IInspectable::iid, reinterpret_cast<void**>(box),
                                                      stored_value<T>(value));
  }
}

// A new box holding a copy of the length items (items may be null when length is 0).
template <typename T>
HRESULT box_array(std::uint32_t length, const abi_t<T>* items, IInspectable** box) {
  if (!box) return E_POINTER;
  *box = nullptr;
  // Checked after *box is cleared, so a rejected call still leaves a null box.
  if (!items && length > 0) return E_POINTER;
  // The items are copied here so that running out of memory becomes an error code and no exception
  // crosses the COM boundary.
  std::vector<abi_t<T>> copy;
  try {
    // With a null items and a length of 0 this is an empty range, which gives an empty box.
    copy.assign(items, items + length);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // Works on the copy, so the caller's items are not modified.
  if constexpr (std::is_same_v<T, bool>)
    for (auto& item : copy) item = stored_value<T>(item);
  // The vector is moved, so the box takes over its storage and the elements are not copied a
  // second time.
  return make_and_query<PropertyValueBox<T, true>>(IInspectable::iid, reinterpret_cast<void**>(box),
                                                   std::move(copy));
}

}  // namespace tessalind::platform
