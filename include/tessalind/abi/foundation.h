// Windows.Foundation and Windows.UI value types of the binary contract, boxed values
// (IPropertyValue, IReference, IReferenceArray), asynchronous operations and the
// collection interfaces, with the platform library's helpers that make them.
//
// A parameterised interface has no IID of its own: each instance computes its IID from
// its type signature (iid_rule.h). winrt_type<T> gives each type argument's signature,
// its Windows Runtime name and the type that crosses the boundary for it (bool crosses
// as the one-byte boolean). A type used as an argument that is not listed here gets a
// specialisation next to its declaration.
#pragma once

#include <string_view>
#include <type_traits>

#include "tessalind/abi/iid_rule.h"
#include "tessalind/abi/winrt.h"

namespace ABI::Windows::Foundation {
// Point and Size have the same layout, two floats, but distinct signatures, so IReference<Point>
// and IReference<Size> get different IIDs and one cannot stand in for the other.
struct Point {
  float X;
  float Y;
};
struct Size {
  float Width;
  float Height;
};
struct Rect {
  float X;
  float Y;
  float Width;
  float Height;
};
// 100-nanosecond intervals since 1601-01-01 UTC.
struct DateTime {
  // One second is 10,000,000 units, and 1970-01-01 UTC is 116444736000000000. The value is signed,
  // so earlier dates than the epoch are negative.
  std::int64_t UniversalTime;
};
// A length of time in 100-nanosecond units.
struct TimeSpan {
  // Signed, so a span can run backwards: 1.5 seconds is 15,000,000 and its opposite is
  // -15,000,000.
  std::int64_t Duration;
};
}  // namespace ABI::Windows::Foundation

namespace ABI::Windows::UI {
// Alpha comes first in memory. Opaque red is the bytes FF FF 00 00, which a little-endian 32-bit
// read sees as 0x0000FFFF and not as 0xFFFF0000, so convert packed ARGB values field by field.
struct Color {
  std::uint8_t A;
  std::uint8_t R;
  std::uint8_t G;
  std::uint8_t B;
};
}  // namespace ABI::Windows::UI

// These structs cross the boundary by value, so a new field or unexpected padding has to stop the
// build instead of shifting arguments at run time.
static_assert(sizeof(ABI::Windows::Foundation::Point) == 8);
static_assert(sizeof(ABI::Windows::Foundation::Rect) == 16);
static_assert(sizeof(ABI::Windows::UI::Color) == 4);

namespace tessalind {

// Declared without a definition on purpose of lookup: a type argument with no specialisation fails
// to compile where its abi or signature is needed, instead of quietly producing an IID no other
// component would recognise.
template <typename T>
struct winrt_type;

// The type that crosses the boundary for type argument T.
template <typename T>
using abi_t = typename winrt_type<T>::abi;

// The signature is passed as a template value, its length deduced from the literal. A string_view
// cannot be a template value itself, so the name goes in as a reference to a variable with static
// storage. T is the boundary type, which need not be the type the specialisation is keyed on.
template <typename T, iid_rule::Signature type_signature, std::u16string_view const& type_name>
struct winrt_value_type {
  using abi = T;
  static constexpr auto signature = type_signature;
  static constexpr std::u16string_view name = type_name;
};

namespace type_names {
// These are namespace variables and not literals at the point of use because winrt_value_type
// binds a reference to each of them. The trailing underscore in double_ avoids the keyword.
inline constexpr std::u16string_view uint8 = u"UInt8", int16 = u"Int16", uint16 = u"UInt16", int32 = u"Int32",
                                     uint32 = u"UInt32", int64 = u"Int64", uint64 = u"UInt64",
                                     single = u"Single", double_ = u"Double", char16 = u"Char16",
                                     boolean = u"Boolean", string = u"String", guid = u"Guid",
                                     object = u"Object", point = u"Windows.Foundation.Point",
                                     size = u"Windows.Foundation.Size", rect = u"Windows.Foundation.Rect",
                                     date_time = u"Windows.Foundation.DateTime",
                                     time_span = u"Windows.Foundation.TimeSpan", color = u"Windows.UI.Color";
}  // namespace type_names

// clang-format off
template <> struct winrt_type<std::uint8_t> : winrt_value_type<std::uint8_t, iid_rule::Signature("u1"), type_names::uint8> {};
// A basic signature is a kind letter and a size in bytes: i for signed, u for unsigned, f for
// floating point, so "i2" is a signed 16-bit integer. The text is hashed into the IID, so changing
// a single character changes every IID built from it.
template <> struct winrt_type<std::int16_t> : winrt_value_type<std::int16_t, iid_rule::Signature("i2"), type_names::int16> {};
template <> struct winrt_type<std::uint16_t> : winrt_value_type<std::uint16_t, iid_rule::Signature("u2"), type_names::uint16> {};
template <> struct winrt_type<std::int32_t> : winrt_value_type<std::int32_t, iid_rule::Signature("i4"), type_names::int32> {};
template <> struct winrt_type<std::uint32_t> : winrt_value_type<std::uint32_t, iid_rule::Signature("u4"), type_names::uint32> {};
template <> struct winrt_type<std::int64_t> : winrt_value_type<std::int64_t, iid_rule::Signature("i8"), type_names::int64> {};
template <> struct winrt_type<std::uint64_t> : winrt_value_type<std::uint64_t, iid_rule::Signature("u8"), type_names::uint64> {};
template <> struct winrt_type<float> : winrt_value_type<float, iid_rule::Signature("f4"), type_names::single> {};
template <> struct winrt_type<double> : winrt_value_type<double, iid_rule::Signature("f8"), type_names::double_> {};
template <> struct winrt_type<char16_t> : winrt_value_type<char16_t, iid_rule::Signature("c2"), type_names::char16> {};
// Here key and boundary type differ. IReference<bool> hashes "b1", while its get_Value writes
// through a boolean*; keying on bool keeps flags apart from other one-byte values.
template <> struct winrt_type<bool> : winrt_value_type<boolean, iid_rule::Signature("b1"), type_names::boolean> {};
template <> struct winrt_type<HSTRING> : winrt_value_type<HSTRING, iid_rule::Signature("string"), type_names::string> {};
template <> struct winrt_type<GUID> : winrt_value_type<GUID, iid_rule::Signature("g16"), type_names::guid> {};
// This full specialisation wins over the partial one for interface pointers further down. Without
// it, IInspectable* would be spelled as a bare GUID, and IVector<IInspectable*> would get an IID
// that doesn't match the platform's.
template <> struct winrt_type<IInspectable*> : winrt_value_type<IInspectable*, iid_rule::Signature("cinterface(IInspectable)"), type_names::object> {};
// A struct's signature lists its full name and then its field types in declaration order, so it
// has to follow the struct's definition: two floats here, four for Rect, one i8 for DateTime.
template <> struct winrt_type<ABI::Windows::Foundation::Point> : winrt_value_type<ABI::Windows::Foundation::Point, iid_rule::Signature("struct(Windows.Foundation.Point;f4;f4)"), type_names::point> {};
template <> struct winrt_type<ABI::Windows::Foundation::Size> : winrt_value_type<ABI::Windows::Foundation::Size, iid_rule::Signature("struct(Windows.Foundation.Size;f4;f4)"), type_names::size> {};
template <> struct winrt_type<ABI::Windows::Foundation::Rect> : winrt_value_type<ABI::Windows::Foundation::Rect, iid_rule::Signature("struct(Windows.Foundation.Rect;f4;f4;f4;f4)"), type_names::rect> {};
template <> struct winrt_type<ABI::Windows::Foundation::DateTime> : winrt_value_type<ABI::Windows::Foundation::DateTime, iid_rule::Signature("struct(Windows.Foundation.DateTime;i8)"), type_names::date_time> {};
template <> struct winrt_type<ABI::Windows::Foundation::TimeSpan> : winrt_value_type<ABI::Windows::Foundation::TimeSpan, iid_rule::Signature("struct(Windows.Foundation.TimeSpan;i8)"), type_names::time_span> {};
template <> struct winrt_type<ABI::Windows::UI::Color> : winrt_value_type<ABI::Windows::UI::Color, iid_rule::Signature("struct(Windows.UI.Color;u1;u1;u1;u1)"), type_names::color> {};
// clang-format on

template <typename I>
concept parameterised_interface = requires {
  I::signature;
};

// An interface argument: a parameterised instance by its own signature, any other
// interface by its IID.
template <typename I>
requires std::is_base_of_v<IUnknown, I>
struct winrt_type<I*> {
  using abi = I*;
  // The lambda runs at compile time and its two branches return Signature types of different
  // lengths, so if constexpr must discard one for the return type to deduce. Nested instances work
  // through the first branch: IVector<IReference<float>*> embeds the whole "pinterface(...;f4)"
  // text as its argument. This specialisation provides no name member, unlike the value types
  // above.
  static constexpr auto signature = [] {
    if constexpr (parameterised_interface<I>)
      return I::signature;
    else
      return iid_rule::guid_signature(I::iid);
  }();
};

// "pinterface({generic};arg1;arg2...)", the signature of a parameterised instance.
template <typename... Args>
constexpr auto pinterface_signature(const GUID& generic) {
  // The fold starts from "pinterface({guid}" and appends ";" and a signature for each argument
  // from left to right, then the closing bracket. IReference<float> gives
  // "pinterface({61c17706-2d65-11e0-9ae8-d48564015472};f4)", whose length is 11 + 38 + 1 + 2 + 1 =
  // 53, so the result is a Signature<53>. Argument order matters: swapping two different arguments
  // gives another text and thus another IID.
  return ((iid_rule::Signature("pinterface(") + iid_rule::guid_signature(generic)) + ... +
          (iid_rule::Signature(";") + winrt_type<Args>::signature)) +
         iid_rule::Signature(")");
}

}  // namespace tessalind

namespace ABI::Windows::Foundation {

// Parameterised instances carry their signature and the IID computed from it.
#define TESSALIND_PARAMETERISED_IID(generic, ...)                                            \
  static constexpr auto signature = ::tessalind::pinterface_signature<__VA_ARGS__>(generic); \
  static constexpr IID iid = ::tessalind::iid_rule::name_based_iid(signature.view())

// An array type is its element's value plus 1024: UInt8 is 1 and UInt8Array 1025, Rect is 19 and
// RectArray 1043. The numbers cross the boundary, so they cannot be renumbered. Don't derive a
// getter's vtable position from them either: Guid follows TimeSpan here, but GetGuid comes before
// GetDateTime in IPropertyValue.
enum class PropertyType : std::int32_t {
  Empty = 0,
  UInt8 = 1,
  Int16 = 2,
  UInt16 = 3,
  Int32 = 4,
  UInt32 = 5,
  Int64 = 6,
  UInt64 = 7,
  Single = 8,
  Double = 9,
  Char16 = 10,
  Boolean = 11,
  String = 12,
  Inspectable = 13,
  DateTime = 14,
  TimeSpan = 15,
  Guid = 16,
  Point = 17,
  Size = 18,
  Rect = 19,
  OtherType = 20,
  UInt8Array = 1025,
  Int16Array = 1026,
  UInt16Array = 1027,
  Int32Array = 1028,
  UInt32Array = 1029,
  Int64Array = 1030,
  UInt64Array = 1031,
  SingleArray = 1032,
  DoubleArray = 1033,
  Char16Array = 1034,
  BooleanArray = 1035,
  StringArray = 1036,
  InspectableArray = 1037,
  DateTimeArray = 1038,
  TimeSpanArray = 1039,
  GuidArray = 1040,
  PointArray = 1041,
  SizeArray = 1042,
  RectArray = 1043,
  OtherTypeArray = 1044,
};

// A getter asked for a type the value does not hold or convert to.
constexpr HRESULT TYPE_E_TYPEMISMATCH = make_hresult(0x80028CA0);
// A numeric conversion whose result does not fit the asked type.
constexpr HRESULT DISP_E_OVERFLOW = make_hresult(0x8002000A);

// A boxed value. Array getters hand out CoTaskMemAlloc storage the caller frees.
struct IPropertyValue : IInspectable {
  static constexpr IID iid = {0x4BD682DD, 0x7554, 0x40E9, {0x9A, 0x9B, 0x82, 0x65, 0x4E, 0xDE, 0x7E, 0x62}};
  // Ask for the type first, then call the matching getter. Empty, Inspectable and OtherType have
  // no scalar getter below; a boxed Color, for example, reports OtherType and is read through
  // IReference<Color>. The order of these methods is the vtable order, so a new one cannot be
  // inserted between them.
  virtual HRESULT get_Type(PropertyType* value) = 0;
  virtual HRESULT get_IsNumericScalar(boolean* value) = 0;
  // Numeric getters may convert, so success doesn't prove that the box holds this exact type. A
  // UInt16 box holding 300 does not fit the 0 to 255 range here and is the DISP_E_OVERFLOW case,
  // whereas a box of an unrelated type is the TYPE_E_TYPEMISMATCH case.
  virtual HRESULT GetUInt8(std::uint8_t* value) = 0;
  virtual HRESULT GetInt16(std::int16_t* value) = 0;
  virtual HRESULT GetUInt16(std::uint16_t* value) = 0;
  virtual HRESULT GetInt32(std::int32_t* value) = 0;
  virtual HRESULT GetUInt32(std::uint32_t* value) = 0;
  virtual HRESULT GetInt64(std::int64_t* value) = 0;
  virtual HRESULT GetUInt64(std::uint64_t* value) = 0;
  virtual HRESULT GetSingle(float* value) = 0;
  virtual HRESULT GetDouble(double* value) = 0;
  virtual HRESULT GetChar16(char16_t* value) = 0;
  virtual HRESULT GetBoolean(boolean* value) = 0;
  virtual HRESULT GetString(HSTRING* value) = 0;
  virtual HRESULT GetGuid(GUID* value) = 0;
  virtual HRESULT GetDateTime(DateTime* value) = 0;
  virtual HRESULT GetTimeSpan(TimeSpan* value) = 0;
  virtual HRESULT GetPoint(Point* value) = 0;
  virtual HRESULT GetSize(Size* value) = 0;
  virtual HRESULT GetRect(Rect* value) = 0;
  // In the array getters length counts elements, not bytes: three doubles report 3 for a 24-byte
  // block. Both out parameters are needed, since the block carries no length of its own.
  virtual HRESULT GetUInt8Array(std::uint32_t* length, std::uint8_t** value) = 0;
  virtual HRESULT GetInt16Array(std::uint32_t* length, std::int16_t** value) = 0;
  virtual HRESULT GetUInt16Array(std::uint32_t* length, std::uint16_t** value) = 0;
  virtual HRESULT GetInt32Array(std::uint32_t* length, std::int32_t** value) = 0;
  virtual HRESULT GetUInt32Array(std::uint32_t* length, std::uint32_t** value) = 0;
  virtual HRESULT GetInt64Array(std::uint32_t* length, std::int64_t** value) = 0;
  virtual HRESULT GetUInt64Array(std::uint32_t* length, std::uint64_t** value) = 0;
  virtual HRESULT GetSingleArray(std::uint32_t* length, float** value) = 0;
  virtual HRESULT GetDoubleArray(std::uint32_t* length, double** value) = 0;
  virtual HRESULT GetChar16Array(std::uint32_t* length, char16_t** value) = 0;
  virtual HRESULT GetBooleanArray(std::uint32_t* length, boolean** value) = 0;
  // The caller owns the strings as well as the block. Delete each HSTRING first and free the block
  // last, because freeing it first loses the handles.
  virtual HRESULT GetStringArray(std::uint32_t* length, HSTRING** value) = 0;
  // The extra pointer level is the out parameter for an array of interface pointers. Each non-null
  // element holds a reference to release before the block is freed.
  virtual HRESULT GetInspectableArray(std::uint32_t* length, IInspectable*** value) = 0;
  virtual HRESULT GetGuidArray(std::uint32_t* length, GUID** value) = 0;
  virtual HRESULT GetDateTimeArray(std::uint32_t* length, DateTime** value) = 0;
  virtual HRESULT GetTimeSpanArray(std::uint32_t* length, TimeSpan** value) = 0;
  virtual HRESULT GetPointArray(std::uint32_t* length, Point** value) = 0;
  virtual HRESULT GetSizeArray(std::uint32_t* length, Size** value) = 0;
  virtual HRESULT GetRectArray(std::uint32_t* length, Rect** value) = 0;

 protected:
  // Protected and non-virtual: boxes are released, not deleted, and the vtable keeps exactly the
  // methods of the binary contract.
  ~IPropertyValue() = default;
};

// The statics of "Windows.Foundation.PropertyValue": each member boxes its argument.
struct IPropertyValueStatics : IInspectable {
  static constexpr IID iid = {0x629BDBC8, 0xD932, 0x4FF4, {0x96, 0xB9, 0x8D, 0x96, 0xC5, 0xC1, 0xE8, 0x58}};
  virtual HRESULT CreateEmpty(IInspectable** propertyValue) = 0;
  // The box comes back as IInspectable, so reading it takes a QueryInterface for IPropertyValue or
  // for the matching IReference<T>. The caller releases the box.
  virtual HRESULT CreateUInt8(std::uint8_t value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateInt16(std::int16_t value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateUInt16(std::uint16_t value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateInt32(std::int32_t value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateUInt32(std::uint32_t value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateInt64(std::int64_t value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateUInt64(std::uint64_t value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateSingle(float value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateDouble(double value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateChar16(char16_t value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateBoolean(boolean value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateString(HSTRING value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateInspectable(IInspectable* value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateGuid(GUID value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateDateTime(DateTime value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateTimeSpan(TimeSpan value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreatePoint(Point value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateSize(Size value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateRect(Rect value, IInspectable** propertyValue) = 0;
  // Array creators take the element count before the pointer. The input block stays the caller's,
  // so it is still the caller's to free after the call.
  virtual HRESULT CreateUInt8Array(std::uint32_t length, std::uint8_t* value,
                                   IInspectable** propertyValue) = 0;
  virtual HRESULT CreateInt16Array(std::uint32_t length, std::int16_t* value,
                                   IInspectable** propertyValue) = 0;
  virtual HRESULT CreateUInt16Array(std::uint32_t length, std::uint16_t* value,
                                    IInspectable** propertyValue) = 0;
  virtual HRESULT CreateInt32Array(std::uint32_t length, std::int32_t* value,
                                   IInspectable** propertyValue) = 0;
  virtual HRESULT CreateUInt32Array(std::uint32_t length, std::uint32_t* value,
                                    IInspectable** propertyValue) = 0;
  virtual HRESULT CreateInt64Array(std::uint32_t length, std::int64_t* value,
                                   IInspectable** propertyValue) = 0;
  virtual HRESULT CreateUInt64Array(std::uint32_t length, std::uint64_t* value,
                                    IInspectable** propertyValue) = 0;
  virtual HRESULT CreateSingleArray(std::uint32_t length, float* value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateDoubleArray(std::uint32_t length, double* value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateChar16Array(std::uint32_t length, char16_t* value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateBooleanArray(std::uint32_t length, boolean* value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateStringArray(std::uint32_t length, HSTRING* value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateInspectableArray(std::uint32_t length, IInspectable** value,
                                         IInspectable** propertyValue) = 0;
  virtual HRESULT CreateGuidArray(std::uint32_t length, GUID* value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateDateTimeArray(std::uint32_t length, DateTime* value,
                                      IInspectable** propertyValue) = 0;
  virtual HRESULT CreateTimeSpanArray(std::uint32_t length, TimeSpan* value,
                                      IInspectable** propertyValue) = 0;
  virtual HRESULT CreatePointArray(std::uint32_t length, Point* value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateSizeArray(std::uint32_t length, Size* value, IInspectable** propertyValue) = 0;
  virtual HRESULT CreateRectArray(std::uint32_t length, Rect* value, IInspectable** propertyValue) = 0;

 protected:
  ~IPropertyValueStatics() = default;
};

// This GUID is an ingredient of the signature, not an IID to query for. IReference<float> and
// IReference<double> both start from it and end up with unrelated IIDs.
inline constexpr GUID reference_generic_iid = {
    0x61C17706, 0x2D65, 0x11E0, {0x9A, 0xE8, 0xD4, 0x85, 0x64, 0x01, 0x54, 0x72}};
inline constexpr GUID reference_array_generic_iid = {
    0x61C17707, 0x2D65, 0x11E0, {0x9A, 0xE8, 0xD4, 0x85, 0x64, 0x01, 0x54, 0x72}};

// A boxed T (a nullable value).
template <typename T>
struct IReference : IInspectable {
  // The macro takes the generic's GUID and then the type arguments, and declares signature and
  // iid. Declaring signature also makes the instance satisfy parameterised_interface, which lets
  // IReference<T>* serve as a type argument in turn.
  TESSALIND_PARAMETERISED_IID(reference_generic_iid, T);
  virtual HRESULT get_Value(::tessalind::abi_t<T>* value) = 0;

 protected:
  ~IReference() = default;
};

// A boxed array of T; the storage handed out is CoTaskMemAlloc storage the caller frees.
template <typename T>
struct IReferenceArray : IInspectable {
  TESSALIND_PARAMETERISED_IID(reference_array_generic_iid, T);
  virtual HRESULT get_Value(std::uint32_t* length, ::tessalind::abi_t<T>** value) = 0;

 protected:
  ~IReferenceArray() = default;
};

// Started is the one unfinished state; the other three are final. Values are fixed because
// handlers receive them across the boundary.
enum class AsyncStatus : std::int32_t { Started = 0, Completed = 1, Canceled = 2, Error = 3 };

// Returned by put_Completed when a completion handler was already set.
constexpr HRESULT E_ILLEGAL_DELEGATE_ASSIGNMENT = make_hresult(0x80000018);
// Returned by Close on an operation that has not finished.
constexpr HRESULT E_ILLEGAL_STATE_CHANGE = make_hresult(0x8000000D);

// IAsyncOperation does not derive from this interface, so status, cancellation and closing are
// reached by QueryInterface on the operation. The usual order is to wait for a final status, fetch
// the results and then Close.
struct IAsyncInfo : IInspectable {
  static constexpr IID iid = {0x00000036, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  virtual HRESULT get_Id(std::uint32_t* id) = 0;
  virtual HRESULT get_Status(AsyncStatus* status) = 0;
  // Two results are in play: the returned HRESULT says whether this call worked, while errorCode
  // says how the operation itself ended. A failed operation can therefore return success here with
  // a failure in errorCode.
  virtual HRESULT get_ErrorCode(HRESULT* errorCode) = 0;
  // A request, not a wait: the operation may still finish as Completed, so check the final status
  // instead of assuming Canceled.
  virtual HRESULT Cancel() = 0;
  virtual HRESULT Close() = 0;

 protected:
  ~IAsyncInfo() = default;
};

// Handlers take a pointer to the operation and the operation takes pointers to its handlers, so
// one side must be declared first. Their IIDs don't form a cycle, since each signature uses just
// the type arguments.
template <typename TResult>
struct IAsyncOperation;
template <typename TResult, typename TProgress>
struct IAsyncOperationWithProgress;

inline constexpr GUID async_operation_generic_iid = {
    0x9FC2B0BB, 0xE446, 0x44E2, {0xAA, 0x61, 0x9C, 0xAB, 0x8F, 0x63, 0x6A, 0xF2}};
inline constexpr GUID async_operation_completed_handler_generic_iid = {
    0xFCDCF02C, 0xE5D8, 0x4478, {0x91, 0x5A, 0x4D, 0x90, 0xB7, 0x4B, 0x83, 0xA5}};
inline constexpr GUID async_operation_with_progress_generic_iid = {
    0xB5D036D7, 0xE297, 0x498F, {0xBA, 0x60, 0x02, 0x89, 0xE7, 0x6E, 0x23, 0xDD}};
inline constexpr GUID async_operation_with_progress_completed_handler_generic_iid = {
    0xE85DF41D, 0x6AA7, 0x46E3, {0xA8, 0xE2, 0xF0, 0x09, 0xD8, 0x40, 0xC6, 0x27}};
inline constexpr GUID async_operation_progress_handler_generic_iid = {
    0x55690902, 0x0AAB, 0x421A, {0x87, 0x78, 0xF8, 0xCE, 0x50, 0x26, 0xD7, 0x58}};

// Delegates are IUnknown-based: one Invoke after the three IUnknown methods.
template <typename TResult>
struct AsyncOperationCompletedHandler : IUnknown {
  TESSALIND_PARAMETERISED_IID(async_operation_completed_handler_generic_iid, TResult);
  // Invoke sits in slot 3, with no IInspectable methods before it. Check status before GetResults,
  // as the handler also runs for Canceled and Error. The asyncInfo pointer is borrowed for the
  // call; a handler that keeps it must AddRef it.
  virtual HRESULT Invoke(IAsyncOperation<TResult>* asyncInfo, AsyncStatus status) = 0;

 protected:
  ~AsyncOperationCompletedHandler() = default;
};

template <typename TResult>
struct IAsyncOperation : IInspectable {
  TESSALIND_PARAMETERISED_IID(async_operation_generic_iid, TResult);
  // The handler can be set once, so a caller that needs several reactions must combine them in one
  // delegate. Setting it after the operation has finished still leads to an Invoke, so there is no
  // race between starting the work and attaching the handler.
  virtual HRESULT put_Completed(AsyncOperationCompletedHandler<TResult>* handler) = 0;
  virtual HRESULT get_Completed(AsyncOperationCompletedHandler<TResult>** handler) = 0;
  // Does not wait: calling it while the status is Started fails. For an HSTRING or interface
  // result the caller receives ownership and must delete or release it.
  virtual HRESULT GetResults(::tessalind::abi_t<TResult>* results) = 0;

 protected:
  ~IAsyncOperation() = default;
};

template <typename TResult, typename TProgress>
struct AsyncOperationProgressHandler : IUnknown {
  TESSALIND_PARAMETERISED_IID(async_operation_progress_handler_generic_iid, TResult, TProgress);
  // Progress arrives by value in its boundary form, so a bool progress type is a boolean here. It
  // may be called many times or not at all before completion.
  virtual HRESULT Invoke(IAsyncOperationWithProgress<TResult, TProgress>* asyncInfo,
                         ::tessalind::abi_t<TProgress> progressInfo) = 0;

 protected:
  ~AsyncOperationProgressHandler() = default;
};

template <typename TResult, typename TProgress>
struct AsyncOperationWithProgressCompletedHandler : IUnknown {
  TESSALIND_PARAMETERISED_IID(async_operation_with_progress_completed_handler_generic_iid, TResult,
                              TProgress);
  // No progress value is passed, yet TProgress is part of this handler's signature because the
  // type of asyncInfo depends on it. Handlers for the same result but different progress types
  // have different IIDs.
  virtual HRESULT Invoke(IAsyncOperationWithProgress<TResult, TProgress>* asyncInfo, AsyncStatus status) = 0;

 protected:
  ~AsyncOperationWithProgressCompletedHandler() = default;
};

template <typename TResult, typename TProgress>
struct IAsyncOperationWithProgress : IInspectable {
  TESSALIND_PARAMETERISED_IID(async_operation_with_progress_generic_iid, TResult, TProgress);
  // The progress pair comes first, which moves put_Completed to slot 8; in IAsyncOperation it is
  // slot 6. Casting one kind of operation to the other would therefore call the wrong method.
  virtual HRESULT put_Progress(AsyncOperationProgressHandler<TResult, TProgress>* handler) = 0;
  virtual HRESULT get_Progress(AsyncOperationProgressHandler<TResult, TProgress>** handler) = 0;
  virtual HRESULT put_Completed(AsyncOperationWithProgressCompletedHandler<TResult, TProgress>* handler) = 0;
  virtual HRESULT get_Completed(AsyncOperationWithProgressCompletedHandler<TResult, TProgress>** handler) = 0;
  virtual HRESULT GetResults(::tessalind::abi_t<TResult>* results) = 0;

 protected:
  ~IAsyncOperationWithProgress() = default;
};

}  // namespace ABI::Windows::Foundation

namespace ABI::Windows::Foundation::Collections {

inline constexpr GUID iterable_generic_iid = {
    0xFAA585EA, 0x6214, 0x4217, {0xAF, 0xDA, 0x7F, 0x46, 0xDE, 0x58, 0x69, 0xB3}};
inline constexpr GUID iterator_generic_iid = {
    0x6A79E863, 0x4300, 0x459A, {0x99, 0x66, 0xCB, 0xB6, 0x60, 0x96, 0x3E, 0xE1}};
inline constexpr GUID vector_generic_iid = {
    0x913337E9, 0x11A1, 0x4345, {0xA3, 0xA2, 0x4E, 0x7F, 0x95, 0x6E, 0x22, 0x2D}};
inline constexpr GUID vector_view_generic_iid = {
    0xBBE1FA4C, 0xB0E3, 0x4583, {0xBA, 0xEF, 0x1F, 0x1B, 0x2E, 0x48, 0x3E, 0x56}};

// GetMany members fill the caller's storage of capacity elements.
template <typename T>
struct IIterator : IInspectable {
  TESSALIND_PARAMETERISED_IID(iterator_generic_iid, T);
  // Valid while get_HasCurrent reports true; past the end, or on an empty collection, it fails
  // instead of giving a default value.
  virtual HRESULT get_Current(::tessalind::abi_t<T>* current) = 0;
  virtual HRESULT get_HasCurrent(boolean* hasCurrent) = 0;
  // A new iterator already stands on the first element, so read before moving; calling this first
  // would skip one. Over three elements the successive calls report true, true, false.
  virtual HRESULT MoveNext(boolean* hasCurrent) = 0;
  // Copies from the current position and advances past what it copied. With five elements and
  // capacity 4, the first call gives actual 4 and the second 1, so use actual and not capacity as
  // the count of filled items.
  virtual HRESULT GetMany(std::uint32_t capacity, ::tessalind::abi_t<T>* items, std::uint32_t* actual) = 0;

 protected:
  ~IIterator() = default;
};

template <typename T>
struct IIterable : IInspectable {
  TESSALIND_PARAMETERISED_IID(iterable_generic_iid, T);
  // Each call gives an iterator at the start, which the caller releases.
  virtual HRESULT First(IIterator<T>** first) = 0;

 protected:
  ~IIterable() = default;
};

template <typename T>
struct IVectorView : IInspectable {
  TESSALIND_PARAMETERISED_IID(vector_view_generic_iid, T);
  virtual HRESULT GetAt(std::uint32_t index, ::tessalind::abi_t<T>* item) = 0;
  virtual HRESULT get_Size(std::uint32_t* size) = 0;
  // A missing value is not a failure: found is false and the call succeeds. Test found before
  // index, because 0 is also the position of the first element.
  virtual HRESULT IndexOf(::tessalind::abi_t<T> value, std::uint32_t* index, boolean* found) = 0;
  // With ten elements, startIndex 8 and capacity 4, actual is 2: the copy stops at the end of the
  // view.
  virtual HRESULT GetMany(std::uint32_t startIndex, std::uint32_t capacity, ::tessalind::abi_t<T>* items,
                          std::uint32_t* actual) = 0;

 protected:
  ~IVectorView() = default;
};

// Not a superset of IVectorView in the vtable: GetView takes slot 8, where the view has IndexOf,
// so a vector pointer cannot be cast to a view pointer. It doesn't derive from IIterable either;
// iteration needs a QueryInterface.
template <typename T>
struct IVector : IInspectable {
  TESSALIND_PARAMETERISED_IID(vector_generic_iid, T);
  virtual HRESULT GetAt(std::uint32_t index, ::tessalind::abi_t<T>* item) = 0;
  virtual HRESULT get_Size(std::uint32_t* size) = 0;
  virtual HRESULT GetView(IVectorView<T>** view) = 0;
  virtual HRESULT IndexOf(::tessalind::abi_t<T> value, std::uint32_t* index, boolean* found) = 0;
  // Overwrites an existing element, so index must be below the size. On {1, 2, 3}, SetAt(1, 9)
  // gives {1, 9, 3}, while InsertAt(1, 9) gives {1, 9, 2, 3}.
  virtual HRESULT SetAt(std::uint32_t index, ::tessalind::abi_t<T> item) = 0;
  // Unlike SetAt, it accepts an index equal to the size, which appends.
  virtual HRESULT InsertAt(std::uint32_t index, ::tessalind::abi_t<T> item) = 0;
  // Later elements move down by one, so a loop that removes several by index should run from the
  // end to the start.
  virtual HRESULT RemoveAt(std::uint32_t index) = 0;
  virtual HRESULT Append(::tessalind::abi_t<T> item) = 0;
  virtual HRESULT RemoveAtEnd() = 0;
  virtual HRESULT Clear() = 0;
  virtual HRESULT GetMany(std::uint32_t startIndex, std::uint32_t capacity, ::tessalind::abi_t<T>* items,
                          std::uint32_t* actual) = 0;
  // Drops the old contents whatever their length and takes count new elements, so count 0 leaves
  // the vector empty. The items block remains the caller's.
  virtual HRESULT ReplaceAll(std::uint32_t count, ::tessalind::abi_t<T>* items) = 0;

 protected:
  ~IVector() = default;
};

}  // namespace ABI::Windows::Foundation::Collections

extern "C" {
// A new IVector<float> holding a copy of the count values (values may be null when count is 0).
TESSALIND_EXPORT HRESULT TessalindCreateSingleVector(
    std::uint32_t count, const float* values, ABI::Windows::Foundation::Collections::IVector<float>** vector);
// A new boxed Color (IReference<Color>, also answering IPropertyValue as OtherType).
TESSALIND_EXPORT HRESULT TessalindBoxColor(
    ABI::Windows::UI::Color color, ABI::Windows::Foundation::IReference<ABI::Windows::UI::Color>** box);
}
