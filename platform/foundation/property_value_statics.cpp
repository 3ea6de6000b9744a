// "Windows.Foundation.PropertyValue": the activation factory whose statics box values,
// and the exported TessalindBoxColor.
#include "platform/foundation/foundation_factories.h"
#include "platform/foundation/property_value.h"

namespace tessalind::platform {
namespace {

// Boxes the platform does not make: the member fails with a message the caller can read.
HRESULT not_boxed(std::u16string_view what) {
  // The local keeps the message's handle valid through the call below. What RoOriginateError
  // returns is dropped, so the caller gets E_NOTIMPL whatever becomes of the message.
  HString message(what);
  RoOriginateError(E_NOTIMPL, message.get());
  return E_NOTIMPL;
}

// Has no fields, so calls from several threads share nothing here. Each static either forwards to
// box_scalar or box_array, with the template argument choosing the kind of box, or clears its out
// pointer and fails through not_boxed. A new kind of box is added by naming its type in the
// forwarding call.
class PropertyValueFactory final : public InspectableObject<PropertyValueFactory, IActivationFactory,
                                                            wf::IPropertyValueStatics, IAgileObject> {
 public:
  static constexpr std::u16string_view class_name = u"Windows.Foundation.PropertyValue";

  // PropertyValue has statics only.
  HRESULT ActivateInstance(IInspectable** instance) override {
    // A caller that ignores the result then holds null rather than an uninitialised pointer to
    // release. A null instance is tolerated, since the call fails either way.
    if (instance) *instance = nullptr;
    return E_NOTIMPL;
  }

  HRESULT CreateEmpty(IInspectable** value) override {
    // Cleared before failing, as in ActivateInstance. A null value is skipped rather than reported
    // as E_POINTER, so the result is E_NOTIMPL for every caller.
    if (value) *value = nullptr;
    return not_boxed(u"PropertyValue.CreateEmpty: empty boxes are not made by this platform");
  }
  HRESULT CreateUInt8(std::uint8_t v, IInspectable** value) override {
    // The out pointer goes on unchecked, here and in the other forwarding members, so a null value
    // is for box_scalar or box_array to deal with.
    return box_scalar<std::uint8_t>(v, value);
  }
  HRESULT CreateInt16(std::int16_t v, IInspectable** value) override {
    return box_scalar<std::int16_t>(v, value);
  }
  HRESULT CreateUInt16(std::uint16_t v, IInspectable** value) override {
    return box_scalar<std::uint16_t>(v, value);
  }
  HRESULT CreateInt32(std::int32_t v, IInspectable** value) override {
    return box_scalar<std::int32_t>(v, value);
  }
  HRESULT CreateUInt32(std::uint32_t v, IInspectable** value) override {
    return box_scalar<std::uint32_t>(v, value);
  }
  HRESULT CreateInt64(std::int64_t v, IInspectable** value) override {
    return box_scalar<std::int64_t>(v, value);
  }
  HRESULT CreateUInt64(std::uint64_t v, IInspectable** value) override {
    return box_scalar<std::uint64_t>(v, value);
  }
  HRESULT CreateSingle(float v, IInspectable** value) override { return box_scalar<float>(v, value); }
  HRESULT CreateDouble(double v, IInspectable** value) override { return box_scalar<double>(v, value); }
  // char16_t is a type of its own in C++, not another name for uint16_t, so the two 16-bit kinds
  // stay apart: u'A' given here picks box_scalar<char16_t>, while the same number, 65, given to
  // CreateUInt16 picks box_scalar<std::uint16_t>.
  HRESULT CreateChar16(char16_t v, IInspectable** value) override { return box_scalar<char16_t>(v, value); }
  // Any non-zero byte is true; the box keeps 1.
  HRESULT CreateBoolean(boolean v, IInspectable** value) override { return box_scalar<bool>(v, value); }
  HRESULT CreateString(HSTRING v, IInspectable** value) override { return box_scalar<HSTRING>(v, value); }
  HRESULT CreateInspectable(IInspectable*, IInspectable** value) override {
    // The object argument is left unnamed and untouched: no reference is taken or released, so the
    // caller owns exactly what it owned before the call.
    if (value) *value = nullptr;
    return not_boxed(u"PropertyValue.CreateInspectable: objects are not boxed by this platform");
  }
  HRESULT CreateGuid(GUID v, IInspectable** value) override { return box_scalar<GUID>(v, value); }
  HRESULT CreateDateTime(wf::DateTime v, IInspectable** value) override {
    return box_scalar<wf::DateTime>(v, value);
  }
  HRESULT CreateTimeSpan(wf::TimeSpan v, IInspectable** value) override {
    return box_scalar<wf::TimeSpan>(v, value);
  }
  HRESULT CreatePoint(wf::Point v, IInspectable** value) override { return box_scalar<wf::Point>(v, value); }
  HRESULT CreateSize(wf::Size v, IInspectable** value) override { return box_scalar<wf::Size>(v, value); }
  HRESULT CreateRect(wf::Rect v, IInspectable** value) override { return box_scalar<wf::Rect>(v, value); }

  HRESULT CreateUInt8Array(std::uint32_t n, std::uint8_t* v, IInspectable** value) override {
    return box_array<std::uint8_t>(n, v, value);
  }
  HRESULT CreateInt16Array(std::uint32_t n, std::int16_t* v, IInspectable** value) override {
    return box_array<std::int16_t>(n, v, value);
  }
  HRESULT CreateUInt16Array(std::uint32_t n, std::uint16_t* v, IInspectable** value) override {
    return box_array<std::uint16_t>(n, v, value);
  }
  HRESULT CreateInt32Array(std::uint32_t n, std::int32_t* v, IInspectable** value) override {
    // By the WinRT array convention n counts elements, not bytes: three Int32 values come as n = 3
    // although they take up 12 bytes. The same holds for the other array members.
    return box_array<std::int32_t>(n, v, value);
  }
  HRESULT CreateUInt32Array(std::uint32_t n, std::uint32_t* v, IInspectable** value) override {
    return box_array<std::uint32_t>(n, v, value);
  }
  HRESULT CreateInt64Array(std::uint32_t n, std::int64_t* v, IInspectable** value) override {
    return box_array<std::int64_t>(n, v, value);
  }
  HRESULT CreateUInt64Array(std::uint32_t n, std::uint64_t* v, IInspectable** value) override {
    return box_array<std::uint64_t>(n, v, value);
  }
  HRESULT CreateSingleArray(std::uint32_t n, float* v, IInspectable** value) override {
    return box_array<float>(n, v, value);
  }
  HRESULT CreateDoubleArray(std::uint32_t n, double* v, IInspectable** value) override {
    return box_array<double>(n, v, value);
  }
  HRESULT CreateChar16Array(std::uint32_t n, char16_t* v, IInspectable** value) override {
    return box_array<char16_t>(n, v, value);
  }
  HRESULT CreateBooleanArray(std::uint32_t n, boolean* v, IInspectable** value) override {
    // The one array member whose template argument is spelled differently from its parameter: v
    // points to the ABI's boolean while the box is asked for as bool. box_array therefore has to
    // accept the ABI form of its element type, not a pointer to the type it is named with.
    return box_array<bool>(n, v, value);
  }
  HRESULT CreateStringArray(std::uint32_t, HSTRING*, IInspectable** value) override {
    // The count and the array are not looked at, so even an empty array fails, and the strings
    // remain the caller's.
    if (value) *value = nullptr;
    return not_boxed(u"PropertyValue.CreateStringArray: string arrays are not boxed by this platform");
  }
  HRESULT CreateInspectableArray(std::uint32_t, IInspectable**, IInspectable** value) override {
    if (value) *value = nullptr;
    return not_boxed(u"PropertyValue.CreateInspectableArray: object arrays are not boxed by this platform");
  }
  HRESULT CreateGuidArray(std::uint32_t n, GUID* v, IInspectable** value) override {
    return box_array<GUID>(n, v, value);
  }
  HRESULT CreateDateTimeArray(std::uint32_t n, wf::DateTime* v, IInspectable** value) override {
    return box_array<wf::DateTime>(n, v, value);
  }
  HRESULT CreateTimeSpanArray(std::uint32_t n, wf::TimeSpan* v, IInspectable** value) override {
    return box_array<wf::TimeSpan>(n, v, value);
  }
  HRESULT CreatePointArray(std::uint32_t n, wf::Point* v, IInspectable** value) override {
    return box_array<wf::Point>(n, v, value);
  }
  HRESULT CreateSizeArray(std::uint32_t n, wf::Size* v, IInspectable** value) override {
    return box_array<wf::Size>(n, v, value);
  }
  HRESULT CreateRectArray(std::uint32_t n, wf::Rect* v, IInspectable** value) override {
    return box_array<wf::Rect>(n, v, value);
  }
};

}  // namespace

// Makes a new factory on each call instead of keeping one. Two requests give two separate objects,
// which makes no difference to callers because the factory holds no state.
HRESULT get_property_value_factory(REFIID iid, void** factory) {
  return make_and_query<PropertyValueFactory>(iid, factory);
}

}  // namespace tessalind::platform

// The statics above have no member for a colour, so this plain C function boxes one. C linkage
// keeps the exported name unmangled, so clients can look it up as written.
extern "C" TESSALIND_EXPORT HRESULT TessalindBoxColor(
    ABI::Windows::UI::Color color, ABI::Windows::Foundation::IReference<ABI::Windows::UI::Color>** box) {
  using tessalind::platform::PropertyValueBox;
  // The iid and the pointer type behind the cast must name the same interface. The cast hides the
  // type from the compiler, so changing one without the other would hand out a pointer that is
  // called through the wrong method table.
  return tessalind::platform::make_and_query<PropertyValueBox<ABI::Windows::UI::Color, false>>(
      ABI::Windows::Foundation::IReference<ABI::Windows::UI::Color>::iid, reinterpret_cast<void**>(box),
      color);
}
