// Boxed values through "Windows.Foundation.PropertyValue" and TessalindBoxColor.
#include <cmath>
#include <cstring>
#include <limits>

#include "client.h"
#include "tests/support/recorded_error.h"

namespace test {
namespace {

// Asks for the factory on each call. The returned pointer holds its own reference, so a test may
// keep it or use it for a single statement.
ComPtr<wf::IPropertyValueStatics> statics() {
  return factory_of<wf::IPropertyValueStatics>(u"Windows.Foundation.PropertyValue");
}

// Each box is queried for IPropertyValue at the point of use, so the tests hold boxes as the plain
// IInspectable that the factory returns.
ComPtr<wf::IPropertyValue> as_value(const ComPtr<IInspectable>& box) { return box.as<wf::IPropertyValue>(); }

TEST(PropertyValue, ScalarsRoundTripWithTheirTypeAndClassName) {
  auto boxes = statics();
  ComPtr<IInspectable> int32, single, point, guid;
  ASSERT_EQ(boxes->CreateInt32(-123456, int32.put()), S_OK);
  // 2.5, 1.5 and -2 are exact in binary floating point, which is why the values can be compared
  // for equality after the round trip.
  ASSERT_EQ(boxes->CreateSingle(2.5f, single.put()), S_OK);
  ASSERT_EQ(boxes->CreatePoint({1.5f, -2.0f}, point.put()), S_OK);
  const GUID id = {0x01234567, 0x89AB, 0xCDEF, {1, 2, 3, 4, 5, 6, 7, 8}};
  ASSERT_EQ(boxes->CreateGuid(id, guid.put()), S_OK);

  wf::PropertyType type{};
  boolean numeric = 0;
  std::int32_t i = 0;
  ASSERT_EQ(as_value(int32)->get_Type(&type), S_OK);
  EXPECT_EQ(type, wf::PropertyType::Int32);
  ASSERT_EQ(as_value(int32)->get_IsNumericScalar(&numeric), S_OK);
  EXPECT_TRUE(numeric);
  ASSERT_EQ(as_value(int32)->GetInt32(&i), S_OK);
  EXPECT_EQ(i, -123456);
  // Cleared so that the second read, through the typed interface, has to deliver the value again.
  i = 0;
  ASSERT_EQ(int32.as<wf::IReference<std::int32_t>>()->get_Value(&i), S_OK);
  EXPECT_EQ(i, -123456);
  EXPECT_EQ(class_name_of(int32.get()), u"Windows.Foundation.IReference`1<Int32>");

  float f = 0;
  ASSERT_EQ(single.as<wf::IReference<float>>()->get_Value(&f), S_OK);
  EXPECT_EQ(f, 2.5f);
  EXPECT_EQ(class_name_of(single.get()), u"Windows.Foundation.IReference`1<Single>");

  wf::Point p{};
  ASSERT_EQ(as_value(point)->get_Type(&type), S_OK);
  EXPECT_EQ(type, wf::PropertyType::Point);
  // numeric is still true from the Int32 check, so the getter must actively write false for a
  // Point.
  ASSERT_EQ(as_value(point)->get_IsNumericScalar(&numeric), S_OK);
  EXPECT_FALSE(numeric);
  ASSERT_EQ(point.as<wf::IReference<wf::Point>>()->get_Value(&p), S_OK);
  EXPECT_EQ(p.X, 1.5f);
  EXPECT_EQ(p.Y, -2.0f);

  GUID back{};
  ASSERT_EQ(as_value(guid)->GetGuid(&back), S_OK);
  EXPECT_EQ(back, id);
}

TEST(PropertyValue, StringAndBooleanBoxesKeepTheirValues) {
  auto boxes = statics();
  ComPtr<IInspectable> text, flag;
  ASSERT_EQ(boxes->CreateString(HString(u"h\u00e9llo").get(), text.put()), S_OK);
  // Any nonzero byte counts as true and is stored as 1, so the 7 does not come back.
  ASSERT_EQ(boxes->CreateBoolean(7, flag.put()), S_OK);

  HString back;
  ASSERT_EQ(as_value(text)->GetString(back.put()), S_OK);
  EXPECT_EQ(back.view(), u"h\u00e9llo");
  ASSERT_EQ(text.as<wf::IReference<HSTRING>>()->get_Value(back.put()), S_OK);
  EXPECT_EQ(back.view(), u"h\u00e9llo");

  boolean b = 0;
  ASSERT_EQ(as_value(flag)->GetBoolean(&b), S_OK);
  EXPECT_EQ(b, 1);
  std::uint8_t byte = 0;
  // A Boolean is not a number here: asking for UInt8 gives a type mismatch even though the stored
  // 1 would fit.
  EXPECT_EQ(as_value(flag)->GetUInt8(&byte), wf::TYPE_E_TYPEMISMATCH);
}

// Booleans are stored as 0 or 1 whatever byte the caller passed, in arrays as in scalars.
TEST(PropertyValue, BooleanArraysStoreZeroOrOne) {
  boolean items[] = {0, 1, 2, 255};
  ComPtr<IInspectable> array;
  ASSERT_EQ(statics()->CreateBooleanArray(4, items, array.put()), S_OK);
  std::uint32_t length = 0;
  boolean* values = nullptr;
  ASSERT_EQ(as_value(array)->GetBooleanArray(&length, &values), S_OK);
  ASSERT_EQ(length, 4u);
  // Copied into ints so that the items compare, and print on failure, as numbers.
  EXPECT_EQ(std::vector<int>(values, values + length), (std::vector<int>{0, 1, 1, 1}));
  // The getter allocates the array and the caller owns it, so each successful array read in these
  // tests ends with this call.
  CoTaskMemFree(values);
}

// A numeric box answers the other numeric getters when the value fits the asked type.
TEST(PropertyValue, NumericGettersConvertWhenTheValueFits) {
  auto boxes = statics();
  ComPtr<IInspectable> small, negative, fraction, whole, huge, big_integer;
  ASSERT_EQ(boxes->CreateUInt8(200, small.put()), S_OK);
  ASSERT_EQ(boxes->CreateInt32(-1, negative.put()), S_OK);
  ASSERT_EQ(boxes->CreateDouble(2.5, fraction.put()), S_OK);
  ASSERT_EQ(boxes->CreateDouble(3.0, whole.put()), S_OK);
  ASSERT_EQ(boxes->CreateDouble(1e300, huge.put()), S_OK);
  ASSERT_EQ(boxes->CreateInt64(std::numeric_limits<std::int64_t>::max(), big_integer.put()), S_OK);

  std::int16_t i16 = 0;
  // 200 needs all eight bits of a UInt8 but lies well inside Int16.
  EXPECT_EQ(as_value(small)->GetInt16(&i16), S_OK);
  EXPECT_EQ(i16, 200);
  std::uint32_t u32 = 0;
  // Overflow, not type mismatch, is the answer when the kind is right but the value does not fit:
  // -1 has no unsigned form of any width.
  EXPECT_EQ(as_value(negative)->GetUInt32(&u32), wf::DISP_E_OVERFLOW);
  std::uint8_t u8 = 0;
  EXPECT_EQ(as_value(negative)->GetUInt8(&u8), wf::DISP_E_OVERFLOW);
  std::int32_t i32 = 0;
  // A fraction is refused rather than rounded, while the whole 3.0 below converts to Int64.
  EXPECT_EQ(as_value(fraction)->GetInt32(&i32), wf::DISP_E_OVERFLOW);
  std::int64_t i64 = 0;
  EXPECT_EQ(as_value(whole)->GetInt64(&i64), S_OK);
  EXPECT_EQ(i64, 3);
  float f = 0;
  // The largest float is about 3.4e38, so 1e300 must fail instead of turning into infinity.
  EXPECT_EQ(as_value(huge)->GetSingle(&f), wf::DISP_E_OVERFLOW);
  double d = 0;
  EXPECT_EQ(as_value(big_integer)->GetDouble(&d), S_OK);
  // Going to double may round: 2^63 - 1 has no exact double and becomes 2^63, as does the literal
  // it is compared with. Loss of low digits is therefore accepted, unlike loss of range.
  EXPECT_EQ(d, 9223372036854775807.0);
  // 2^63 as a double is one past the largest Int64.
  EXPECT_EQ(as_value(big_integer)->GetInt32(&i32), wf::DISP_E_OVERFLOW);
  // A range check written against the largest Int64 converted to double would let this value
  // through, because that limit itself rounds up to 2^63. The same value fits UInt64, whose range
  // reaches 2^64 - 1.
  ComPtr<IInspectable> two_to_63;
  ASSERT_EQ(boxes->CreateDouble(9223372036854775808.0, two_to_63.put()), S_OK);
  EXPECT_EQ(as_value(two_to_63)->GetInt64(&i64), wf::DISP_E_OVERFLOW);
  std::uint64_t u64 = 0;
  EXPECT_EQ(as_value(two_to_63)->GetUInt64(&u64), S_OK);
  EXPECT_EQ(u64, 9223372036854775808ull);
}

TEST(PropertyValue, GettersOfAnotherKindFailWithTypeMismatch) {
  auto boxes = statics();
  ComPtr<IInspectable> point, number, array;
  ASSERT_EQ(boxes->CreatePoint({1, 2}, point.put()), S_OK);
  ASSERT_EQ(boxes->CreateInt32(5, number.put()), S_OK);
  std::int32_t items[] = {1, 2};
  ASSERT_EQ(boxes->CreateInt32Array(2, items, array.put()), S_OK);

  std::int32_t i = 0;
  wf::Point p{};
  wf::Rect r{};
  boolean b = 0;
  HString s;
  // Both outputs start with wrong values, so the failing array getter has to reset them to 0 and
  // null. The pointer is only a marker and is never read through.
  std::uint32_t length = 99;
  std::int32_t* values = reinterpret_cast<std::int32_t*>(&i);
  EXPECT_EQ(as_value(point)->GetInt32(&i), wf::TYPE_E_TYPEMISMATCH);
  EXPECT_EQ(as_value(point)->GetRect(&r), wf::TYPE_E_TYPEMISMATCH);
  EXPECT_EQ(as_value(number)->GetPoint(&p), wf::TYPE_E_TYPEMISMATCH);
  EXPECT_EQ(as_value(number)->GetBoolean(&b), wf::TYPE_E_TYPEMISMATCH);
  EXPECT_EQ(as_value(number)->GetString(s.put()), wf::TYPE_E_TYPEMISMATCH);
  EXPECT_EQ(as_value(number)->GetInt32Array(&length, &values), wf::TYPE_E_TYPEMISMATCH);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(values, nullptr);
  // An array box does not answer the scalar getter, just as a scalar box does not answer the array
  // one.
  EXPECT_EQ(as_value(array)->GetInt32(&i), wf::TYPE_E_TYPEMISMATCH);
  EXPECT_EQ(as_value(number)->GetInt32(nullptr), E_POINTER);
  // Conversion belongs to the getters only. An Int32 box could give its 5 through GetInt64, but it
  // does not claim to be an IReference of Int64.
  EXPECT_FALSE(answers<wf::IReference<std::int64_t>>(number.get()));
}

// What differs between array types in the round-trip check: the factory method, held as a pointer
// to member, and the type and class name the box must report. The name is a view, so it must refer
// to text that outlives the check, such as a literal.
template <typename T>
struct ArrayCase {
  HRESULT (wf::IPropertyValueStatics::*create)(std::uint32_t, T*, IInspectable**);
  wf::PropertyType type;
  std::u16string_view class_name;
};

template <typename T>
void expect_array_round_trip(const ArrayCase<T>& c, std::vector<T> items) {
  ComPtr<IInspectable> box;
  // Calling through a pointer to member needs the raw interface pointer, hence get(). The
  // temporary factory lives until the whole expression is done.
  ASSERT_EQ((statics().get()->*c.create)(static_cast<std::uint32_t>(items.size()), items.data(), box.put()),
            S_OK);
  EXPECT_EQ(class_name_of(box.get()), c.class_name);
  wf::PropertyType type{};
  ASSERT_EQ(as_value(box)->get_Type(&type), S_OK);
  EXPECT_EQ(type, c.type);
  std::uint32_t length = 0;
  T* values = nullptr;
  ASSERT_EQ(box.as<wf::IReferenceArray<T>>()->get_Value(&length, &values), S_OK);
  // Has to stop the check: the loop below indexes both arrays up to length.
  ASSERT_EQ(length, items.size());
  // Compares bytes, so structs need no equality operator and floats must come back bit for bit.
  for (std::uint32_t i = 0; i < length; ++i) EXPECT_EQ(std::memcmp(&values[i], &items[i], sizeof(T)), 0);
  CoTaskMemFree(values);
}

TEST(PropertyValue, BoxedArraysRoundTripUnderTheirReferenceArrayNames) {
  using S = wf::IPropertyValueStatics;
  // Three points with a negative and a fractional coordinate; a wrong element size or stride would
  // disturb the later ones. The calls that follow include the limits of Int16, infinity, and UInt8
  // values above 127.
  expect_array_round_trip<wf::Point>({&S::CreatePointArray, wf::PropertyType::PointArray,
                                      u"Windows.Foundation.IReferenceArray`1<Windows.Foundation.Point>"},
                                     {{1, 2}, {3, 4}, {-5, 6.5f}});
  expect_array_round_trip<std::int16_t>(
      {&S::CreateInt16Array, wf::PropertyType::Int16Array, u"Windows.Foundation.IReferenceArray`1<Int16>"},
      {-32768, 0, 32767});
  expect_array_round_trip<std::int32_t>(
      {&S::CreateInt32Array, wf::PropertyType::Int32Array, u"Windows.Foundation.IReferenceArray`1<Int32>"},
      {7, -8});
  expect_array_round_trip<float>(
      {&S::CreateSingleArray, wf::PropertyType::SingleArray, u"Windows.Foundation.IReferenceArray`1<Single>"},
      {0.5f, std::numeric_limits<float>::infinity()});
  expect_array_round_trip<std::uint8_t>(
      {&S::CreateUInt8Array, wf::PropertyType::UInt8Array, u"Windows.Foundation.IReferenceArray`1<UInt8>"},
      {0, 128, 255});
}

TEST(PropertyValue, AnEmptyArrayComesBackAsZeroAndNull) {
  ComPtr<IInspectable> box;
  // A null pointer is accepted when the count is 0; with a count of 3 it is refused with E_POINTER
  // in another test.
  ASSERT_EQ(statics()->CreatePointArray(0, nullptr, box.put()), S_OK);
  std::uint32_t length = 5;
  // Points at a local only to be non-null, so the null expected below must have been written by
  // the getter.
  wf::Point* values = reinterpret_cast<wf::Point*>(&length);
  ASSERT_EQ(as_value(box)->GetPointArray(&length, &values), S_OK);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(values, nullptr);
}

TEST(PropertyValue, NumericArraysConvertElementByElement) {
  auto boxes = statics();
  std::int16_t shorts[] = {-3, 300};
  std::int32_t ints[] = {1, 70000};
  ComPtr<IInspectable> short_box, int_box;
  ASSERT_EQ(boxes->CreateInt16Array(2, shorts, short_box.put()), S_OK);
  ASSERT_EQ(boxes->CreateInt32Array(2, ints, int_box.put()), S_OK);

  std::uint32_t length = 0;
  double* doubles = nullptr;
  // Widening from Int16 to double cannot fail, so both elements arrive unchanged in a newly
  // allocated array of doubles.
  ASSERT_EQ(as_value(short_box)->GetDoubleArray(&length, &doubles), S_OK);
  ASSERT_EQ(length, 2u);
  EXPECT_EQ(doubles[0], -3.0);
  EXPECT_EQ(doubles[1], 300.0);
  CoTaskMemFree(doubles);

  std::int16_t* narrowed = nullptr;
  // 1 would fit Int16 but 70000 is above 32767, and one bad element fails the whole array. Nothing
  // partial is returned: length drops from 2 to 0 and the pointer stays null, so there is nothing
  // to free.
  EXPECT_EQ(as_value(int_box)->GetInt16Array(&length, &narrowed), wf::DISP_E_OVERFLOW);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(narrowed, nullptr);
  wf::Point* points = nullptr;
  // Numbers do not convert to points, so this is a mismatch of kind and not an overflow.
  EXPECT_EQ(as_value(int_box)->GetPointArray(&length, &points), wf::TYPE_E_TYPEMISMATCH);
}

TEST(PropertyValue, ANullArrayWithACountIsRefused) {
  ComPtr<IInspectable> box;
  // The count promises three items that a null pointer cannot supply, so the call fails before any
  // box is made.
  EXPECT_EQ(statics()->CreateInt32Array(3, nullptr, box.put()), E_POINTER);
  EXPECT_FALSE(box);
}

TEST(PropertyValue, BoxesItDoesNotMakeFailWithARecordedMessage) {
  auto boxes = statics();
  ComPtr<IInspectable> box;
  EXPECT_EQ(boxes->CreateEmpty(box.put()), E_NOTIMPL);
  EXPECT_FALSE(box);
  // Taken straight after the failing call, before another failure can record an error of its own.
  const tessalind::testing::RecordedError recorded = tessalind::testing::take_recorded_error();
  EXPECT_EQ(recorded.error, E_NOTIMPL);
  // Looks only for the method name, so the wording of the message can change as long as it still
  // says which call was refused.
  EXPECT_NE(recorded.restricted_message.find(u"CreateEmpty"), std::u16string::npos);

  EXPECT_EQ(boxes->CreateInspectable(nullptr, box.put()), E_NOTIMPL);
  EXPECT_EQ(boxes->CreateStringArray(0, nullptr, box.put()), E_NOTIMPL);
  // The result is dropped on purpose: the two failures above are checked by code only, and this
  // takes their record so that it is not left for a later test.
  tessalind::testing::take_recorded_error();
}

TEST(PropertyValue, TheFactoryHasNoDefaultConstructor) {
  ComPtr<IInspectable> instance;
  // Activation and the factory are separate routes to the class: statics() works for the same
  // name, but there is no default value to construct.
  EXPECT_EQ(RoActivateInstance(HString(u"Windows.Foundation.PropertyValue").get(), instance.put()),
            E_NOTIMPL);
  EXPECT_FALSE(instance);
}

TEST(BoxedColor, RoundTripsAndReportsOtherType) {
  ComPtr<wf::IReference<ABI::Windows::UI::Color>> box;
  // The four channels have different values, so a swapped pair would show up in the checks below.
  // The order is A, R, G, B.
  ASSERT_EQ(TessalindBoxColor({255, 10, 20, 30}, box.put()), S_OK);
  ABI::Windows::UI::Color color{};
  ASSERT_EQ(box->get_Value(&color), S_OK);
  EXPECT_EQ(color.A, 255);
  EXPECT_EQ(color.R, 10);
  EXPECT_EQ(color.G, 20);
  EXPECT_EQ(color.B, 30);
  EXPECT_EQ(class_name_of(box.get()), u"Windows.Foundation.IReference`1<Windows.UI.Color>");

  wf::PropertyType type{};
  ASSERT_EQ(box.as<wf::IPropertyValue>()->get_Type(&type), S_OK);
  // Color has no PropertyType value of its own, so the box reports OtherType and the numeric
  // getters refuse it, although its typed interface returns the color.
  EXPECT_EQ(type, wf::PropertyType::OtherType);
  std::int32_t i = 0;
  EXPECT_EQ(box.as<wf::IPropertyValue>()->GetInt32(&i), wf::TYPE_E_TYPEMISMATCH);

  ULONG count = 0;
  IID* iids = nullptr;
  ASSERT_EQ(box->GetIids(&count, &iids), S_OK);
  // Copied into a vector so that the callee's array can be freed at once, before checks that may
  // fail.
  const std::vector<IID> listed(iids, iids + count);
  CoTaskMemFree(iids);
  // A client that lists the interfaces must find both views of the box: the typed reference and
  // the general property value.
  EXPECT_NE(std::find(listed.begin(), listed.end(), wf::IReference<ABI::Windows::UI::Color>::iid),
            listed.end());
  EXPECT_NE(std::find(listed.begin(), listed.end(), wf::IPropertyValue::iid), listed.end());
  // A missing output pointer is reported as an error and not written through.
  EXPECT_EQ(TessalindBoxColor({}, nullptr), E_POINTER);
}

}  // namespace
}  // namespace test
