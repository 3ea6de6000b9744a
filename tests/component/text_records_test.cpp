// The text records as a client fills and reads them: TextFormat's four values,
// TextLayout's text, format and sizes, TextLayout1's layout and spacing, and GlyphRun's
// owned arrays.
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "client.h"

namespace tessalind::testing {
namespace {

// Parameter rows print as their names.
using tessalind::testing::PrintTo;

using WinRT::__IGlyphRunPublicNonVirtuals;
using WinRT::__ITextFormatPublicNonVirtuals;
using WinRT::__ITextLayout1PublicNonVirtuals;
using WinRT::__ITextLayoutPublicNonVirtuals;
using WinRT::GlyphOffset;
using WinRT::TextMetrics;

// Treats the text classes as stores of values: the tests set something through the ABI, read it
// back and compare, often by bits so that NaNs and signed zeros count. Formats and layouts are
// also checked for the references they take and give back. GlyphRun's three arrays share one typed
// fixture, and a small struct for each array names its getter, setter and samples. The make_
// helpers record a failure and still return, which is why tests assert on the pointer before using
// it.
struct FormatValues {
  std::u16string family;
  float size;
  std::int32_t style;
  std::int32_t weight;
};

// Reads the four properties through their getters. The family name is copied into the result,
// because the HString that received it is released on return.
FormatValues values_of(__ITextFormatPublicNonVirtuals* format) {
  FormatValues v{};
  HString family;
  EXPECT_EQ(format->get_FontFamilyName(family.put()), S_OK);
  v.family = family.view();
  EXPECT_EQ(format->get_FontSize(&v.size), S_OK);
  EXPECT_EQ(format->get_FontStyle(&v.style), S_OK);
  EXPECT_EQ(format->get_FontWeight(&v.weight), S_OK);
  return v;
}

void expect_values(__ITextFormatPublicNonVirtuals* format, const FormatValues& expected) {
  const FormatValues actual = values_of(format);
  EXPECT_EQ(actual.family, expected.family);
  // Compared by bits because under == a NaN differs from itself and -0.0f equals 0.0f; the setter
  // test below stores both.
  EXPECT_EQ(bits_of(actual.size), bits_of(expected.size));
  EXPECT_EQ(actual.style, expected.style);
  EXPECT_EQ(actual.weight, expected.weight);
}

ComPtr<WinRT::__ITextFormatFactory> text_format_factory() {
  return factory_interface<WinRT::__ITextFormatFactory>(WinRT::RuntimeClass_TextFormat);
}

// Uses the constructor without style and weight, so the format starts with style 0 and weight 400.
ComPtr<__ITextFormatPublicNonVirtuals> make_format(std::u16string_view family, float size) {
  ComPtr<__ITextFormatPublicNonVirtuals> format;
  const HString name(family);
  EXPECT_EQ(text_format_factory()->CreateInstance2(name.get(), size, format.put()), S_OK);
  return format;
}

TEST_F(ComponentTest, DefaultTextFormatIsCourierTwelveNormal) {
  const auto format = activate<__ITextFormatPublicNonVirtuals>(WinRT::RuntimeClass_TextFormat);
  ASSERT_TRUE(format);
  expect_values(format.get(), {u"Courier", 12.0f, 0, 400});
}

// A constructor call with its arguments, and the values the format then holds. A null
// family name arrives as the empty string.
struct FormatConstruction {
  // Also becomes the suffix of the generated test name, so it must be unique in the table and hold
  // only letters, digits and underscores.
  std::string_view name;
  std::optional<std::u16string> family;  // nullopt: a null HSTRING
  float size;
  std::optional<std::pair<std::int32_t, std::int32_t>> style_and_weight;  // nullopt: CreateInstance2
  FormatValues expected;
};

// Rows without a style and weight go through CreateInstance2 and expect 0 and 400. Style and
// weight are both plain 32-bit integers, so unequal pairs such as {2, 700} are needed to expose
// swapped arguments. Size -4, style -1 and weight 5000 must come back as given, since construction
// does not reject them. The explicit length 3 in the last row keeps the NUL inside the name;
// without it the string would end after A.
const FormatConstruction format_constructions[] = {
    {"StyleBeforeWeight", u"Segoe UI", 20.0f, std::pair{2, 700}, {u"Segoe UI", 20.0f, 2, 700}},
    {"SecondConstructorIsNormal", u"Arial", 20.0f, std::nullopt, {u"Arial", 20.0f, 0, 400}},
    {"NullFamily", std::nullopt, 9.0f, std::pair{1, 100}, {u"", 9.0f, 1, 100}},
    {"NullFamilySecondConstructor", std::nullopt, 9.0f, std::nullopt, {u"", 9.0f, 0, 400}},
    {"UnvalidatedValues", u"x", -4.0f, std::pair{-1, 5000}, {u"x", -4.0f, -1, 5000}},
    {"ZeroSize", u"\u660e\u671d \U0001F600", 0.0f, std::pair{0, 0}, {u"\u660e\u671d \U0001F600", 0.0f, 0, 0}},
    {"EmbeddedNul",
     std::u16string(u"A\0B", 3),
     1.0f,
     std::nullopt,
     {std::u16string(u"A\0B", 3), 1.0f, 0, 400}},
};

class TextFormatConstruction : public ComponentTest,
                               public ::testing::WithParamInterface<FormatConstruction> {};

TEST_P(TextFormatConstruction, HoldsTheGivenValues) {
  const FormatConstruction& c = GetParam();
  // A row without a family passes a default HString, which stands for the null handle. The string
  // is a local so that it lives through whichever create call follows.
  const HString family = c.family ? HString(*c.family) : HString();
  ComPtr<__ITextFormatPublicNonVirtuals> format;
  const HRESULT hr =
      c.style_and_weight
          ? text_format_factory()->CreateInstance1(family.get(), c.size, c.style_and_weight->first,
                                                   c.style_and_weight->second, format.put())
          : text_format_factory()->CreateInstance2(family.get(), c.size, format.put());
  ASSERT_EQ(hr, S_OK);
  ASSERT_TRUE(format);
  expect_values(format.get(), c.expected);
}

// Named suffixes replace the default numeric ones, so rows can be moved without renaming the
// tests.
INSTANTIATE_TEST_SUITE_P(TextFormat, TextFormatConstruction, ::testing::ValuesIn(format_constructions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComponentTest, TextFormatSettersStoreValuesUnchanged) {
  const auto format = make_format(u"Courier", 12.0f);
  ASSERT_TRUE(format);
  const HString times(u"Times New Roman");
  ASSERT_EQ(format->put_FontFamilyName(times.get()), S_OK);
  // This is a quiet NaN with payload 0x123. Getting the same bits back shows that the value was
  // neither rejected nor normalized.
  ASSERT_EQ(format->put_FontSize(float_from_bits(0x7FC00123)), S_OK);
  ASSERT_EQ(format->put_FontStyle(42), S_OK);
  ASSERT_EQ(format->put_FontWeight(-700), S_OK);
  expect_values(format.get(), {u"Times New Roman", float_from_bits(0x7FC00123), 42, -700});

  // A null name is stored as the empty string. The style and weight set earlier must survive these
  // two setters.
  ASSERT_EQ(format->put_FontFamilyName(nullptr), S_OK);
  ASSERT_EQ(format->put_FontSize(-0.0f), S_OK);
  expect_values(format.get(), {u"", -0.0f, 42, -700});
}

TEST_F(ComponentTest, TextFormatFamilyNameIsTheCallersOwnString) {
  const auto format = make_format(u"Courier", 12.0f);
  ASSERT_TRUE(format);
  HString first, second;
  ASSERT_EQ(format->get_FontFamilyName(first.put()), S_OK);
  {
    // The inner scope ends this string's life before the second read, so a format that merely
    // remembered the handle would be caught.
    const HString replaced(u"Other");
    ASSERT_EQ(format->put_FontFamilyName(replaced.get()), S_OK);
  }
  ASSERT_EQ(format->get_FontFamilyName(second.put()), S_OK);
  EXPECT_EQ(first.view(), u"Courier") << "a name handed out earlier stays valid and unchanged";
  EXPECT_EQ(second.view(), u"Other") << "the format keeps its own copy of the set name";
}

ComPtr<__ITextLayoutPublicNonVirtuals> make_layout(std::u16string_view text,
                                                   __ITextFormatPublicNonVirtuals* format, float max_width,
                                                   float max_height) {
  ComPtr<__ITextLayoutPublicNonVirtuals> layout;
  const HString held_text(text);
  EXPECT_EQ(factory_interface<WinRT::__ITextLayoutFactory>(WinRT::RuntimeClass_TextLayout)
                ->CreateInstance1(held_text.get(), format, max_width, max_height, layout.put()),
            S_OK);
  return layout;
}

// Returns a copy, so the text can be compared after the HString that received it is gone.
std::u16string text_of(__ITextLayoutPublicNonVirtuals* layout) {
  HString text;
  EXPECT_EQ(layout->get_Text(text.put()), S_OK);
  return std::u16string(text.view());
}

// The result owns a reference of its own, so the format's count is one higher while it lives. In
// the lifetime test the temporary ends with its statement and does not disturb the counts taken
// afterwards. A layout without a format gives an empty pointer.
ComPtr<__ITextFormatPublicNonVirtuals> format_of(__ITextLayoutPublicNonVirtuals* layout) {
  ComPtr<__ITextFormatPublicNonVirtuals> format;
  EXPECT_EQ(layout->get_Format(format.put()), S_OK);
  return format;
}

TEST_F(ComponentTest, DefaultTextLayoutHasANewDefaultFormatAndNothingElse) {
  const auto layout = activate<__ITextLayoutPublicNonVirtuals>(WinRT::RuntimeClass_TextLayout);
  const auto other = activate<__ITextLayoutPublicNonVirtuals>(WinRT::RuntimeClass_TextLayout);
  ASSERT_TRUE(layout && other);
  const auto format = format_of(layout.get());
  ASSERT_TRUE(format);
  EXPECT_EQ(class_name_of(format.get()), WinRT::RuntimeClass_TextFormat);
  expect_values(format.get(), {u"Courier", 12.0f, 0, 400});
  // Both layouts are alive and hold their formats, so the identities cannot match by reuse of
  // freed memory; equality would mean one shared format.
  EXPECT_NE(identity_of(format.get()), identity_of(format_of(other.get()).get()))
      << "each layout gets its own";
  EXPECT_EQ(text_of(layout.get()), u"");
  // Preset to -1, so the zeros expected below must come from the getters.
  float width = -1, height = -1;
  ASSERT_EQ(layout->get_MaxWidth(&width), S_OK);
  ASSERT_EQ(layout->get_MaxHeight(&height), S_OK);
  // Comparing the bits with 0 also rules out -0.0f.
  EXPECT_EQ(bits_of(width), 0u);
  EXPECT_EQ(bits_of(height), 0u);
}

TEST_F(ComponentTest, TextLayoutHoldsWhatItWasMadeWith) {
  const auto format = make_format(u"Arial", 16.0f);
  ASSERT_TRUE(format);
  // The negative height is deliberate input: the layout stores it as given, without clamping or
  // refusing it.
  const auto layout = make_layout(u"Hello, world", format.get(), 500.0f, -250.0f);
  ASSERT_TRUE(layout);
  EXPECT_EQ(text_of(layout.get()), u"Hello, world");
  // The pointers are equal, not just the values, so a later change made through format is seen by
  // the layout too.
  EXPECT_EQ(format_of(layout.get()).get(), format.get()) << "the stored format itself";
  float width = 0, height = 0;
  ASSERT_EQ(layout->get_MaxWidth(&width), S_OK);
  ASSERT_EQ(layout->get_MaxHeight(&height), S_OK);
  EXPECT_EQ(width, 500.0f);
  EXPECT_EQ(height, -250.0f);
}

TEST_F(ComponentTest, TextLayoutTakesNullTextAndNullFormat) {
  ComPtr<__ITextLayoutPublicNonVirtuals> layout;
  ASSERT_EQ(factory_interface<WinRT::__ITextLayoutFactory>(WinRT::RuntimeClass_TextLayout)
                ->CreateInstance1(nullptr, nullptr, 0.0f, 0.0f, layout.put()),
            S_OK);
  ASSERT_TRUE(layout);
  EXPECT_EQ(text_of(layout.get()), u"");
  // Starts as a non-null sentinel: a getter that returned S_OK without writing its output would
  // leave it there and fail the check.
  auto* format = sentinel_pointer<__ITextFormatPublicNonVirtuals>();
  ASSERT_EQ(layout->get_Format(&format), S_OK);
  EXPECT_EQ(format, nullptr);
}

TEST_F(ComponentTest, TextLayoutSettersStoreValuesUnchanged) {
  const auto layout = activate<__ITextLayoutPublicNonVirtuals>(WinRT::RuntimeClass_TextLayout);
  ASSERT_TRUE(layout);
  const HString text(u"two\nlines");
  ASSERT_EQ(layout->put_Text(text.get()), S_OK);
  EXPECT_EQ(text_of(layout.get()), u"two\nlines");
  ASSERT_EQ(layout->put_Text(nullptr), S_OK);
  EXPECT_EQ(text_of(layout.get()), u"");

  // The patterns are +0, -0, -512, +infinity and a NaN with a payload. The height gets the same
  // bits with the sign flipped, so mixed-up fields show: for 0xC4000000 the width is -512 and the
  // height +512.
  for (const std::uint32_t bits :
       {0x00000000u, 0x80000000u, 0xC4000000u /* -512 */, 0x7F800000u, 0x7FC0F00Du}) {
    ASSERT_EQ(layout->put_MaxWidth(float_from_bits(bits)), S_OK);
    ASSERT_EQ(layout->put_MaxHeight(float_from_bits(bits ^ 0x80000000u)), S_OK);
    float width = 0, height = 0;
    ASSERT_EQ(layout->get_MaxWidth(&width), S_OK);
    ASSERT_EQ(layout->get_MaxHeight(&height), S_OK);
    EXPECT_EQ(bits_of(width), bits);
    EXPECT_EQ(bits_of(height), bits ^ 0x80000000u);
  }
}

TEST_F(ComponentTest, TextLayoutKeepsItsFormatAliveAndReleasesTheOldOneOnReplacement) {
  const auto first = make_format(u"A", 10.0f);
  const auto second = make_format(u"B", 11.0f);
  ASSERT_TRUE(first && second);
  // The counts are taken as baselines and not assumed to be 1; each step below is judged by its
  // difference from them.
  const ULONG first_alone = reference_count(first.get());
  const ULONG second_alone = reference_count(second.get());
  ComPtr<__ITextLayoutPublicNonVirtuals> layout = make_layout(u"text", first.get(), 0, 0);
  ASSERT_TRUE(layout);
  EXPECT_EQ(reference_count(first.get()), first_alone + 1);

  // Replacement must both release the old format and take the new one: first falls back to its
  // baseline while second rises by one.
  ASSERT_EQ(layout->put_Format(second.get()), S_OK);
  EXPECT_EQ(reference_count(first.get()), first_alone);
  EXPECT_EQ(reference_count(second.get()), second_alone + 1);
  EXPECT_EQ(format_of(layout.get()).get(), second.get());

  // Setting null releases the held format and leaves the layout with none.
  ASSERT_EQ(layout->put_Format(nullptr), S_OK);
  EXPECT_EQ(reference_count(second.get()), second_alone);
  EXPECT_FALSE(format_of(layout.get()));

  // The first format goes back in so that the layout holds a reference when it is destroyed.
  // Without this step the last check would pass whatever the destructor did.
  ASSERT_EQ(layout->put_Format(first.get()), S_OK);
  layout.reset();
  EXPECT_EQ(reference_count(first.get()), first_alone) << "the layout's final release drops its format";
}

// A null layout is accepted here; the refusal comes later, when a native layout is built from the
// object.
ComPtr<__ITextLayout1PublicNonVirtuals> make_layout1(__ITextLayoutPublicNonVirtuals* layout) {
  ComPtr<__ITextLayout1PublicNonVirtuals> layout1;
  EXPECT_EQ(factory_interface<WinRT::__ITextLayout1Factory>(WinRT::RuntimeClass_TextLayout1)
                ->CreateInstance1(layout, layout1.put()),
            S_OK);
  return layout1;
}

TEST_F(ComponentTest, TextLayout1KeepsItsLayoutUntilItsFinalRelease) {
  const auto layout = activate<__ITextLayoutPublicNonVirtuals>(WinRT::RuntimeClass_TextLayout);
  ASSERT_TRUE(layout);
  const ULONG alone = reference_count(layout.get());
  ComPtr<__ITextLayout1PublicNonVirtuals> layout1 = make_layout1(layout.get());
  ASSERT_TRUE(layout1);
  EXPECT_EQ(reference_count(layout.get()), alone + 1);
  // This drops the last reference to layout1, whose destruction must give back the one reference
  // it took on the layout.
  layout1.reset();
  EXPECT_EQ(reference_count(layout.get()), alone);
}

TEST_F(ComponentTest, TextLayout1TakesAnySpacingAndANullLayout) {
  const auto layout1 = make_layout1(nullptr);
  ASSERT_TRUE(layout1);
  // Only acceptance is checked here. NaN, infinity and a start and length whose sum overflows 32
  // bits (4294967295 + 4294967295) all return S_OK, so code that uses the spacing cannot assume a
  // sensible range.
  EXPECT_EQ(layout1->SetCharacterSpacing(1.5f, -2.0f, 0.0f, 0, 5), S_OK);
  EXPECT_EQ(layout1->SetCharacterSpacing(
                std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1e30f,
                std::numeric_limits<std::uint32_t>::max(), std::numeric_limits<std::uint32_t>::max()),
            S_OK);
}

ComPtr<__IGlyphRunPublicNonVirtuals> new_run() {
  return activate<__IGlyphRunPublicNonVirtuals>(WinRT::RuntimeClass_GlyphRun);
}

TEST_F(ComponentTest, NewGlyphRunIsEmpty) {
  const auto run = new_run();
  ASSERT_TRUE(run);
  auto* face = sentinel_pointer<WinRT::__IFontFacePublicNonVirtuals>();
  ASSERT_EQ(run->get_FontFace(&face), S_OK);
  EXPECT_EQ(face, nullptr);
  ResultArray<std::int16_t> indices;
  ASSERT_EQ(run->get_GlyphIndices(indices.count(), indices.items()), S_OK);
  EXPECT_EQ(indices.size(), 0u);
  // An empty array is handed out as count 0 with a null pointer, not as an allocation of zero
  // length.
  EXPECT_EQ(indices.data(), nullptr);
  ResultArray<float> advances;
  ASSERT_EQ(run->get_GlyphAdvances(advances.count(), advances.items()), S_OK);
  EXPECT_EQ(advances.size(), 0u);
  EXPECT_EQ(advances.data(), nullptr);
  ResultArray<GlyphOffset> offsets;
  ASSERT_EQ(run->get_GlyphOffsets(offsets.count(), offsets.items()), S_OK);
  EXPECT_EQ(offsets.size(), 0u);
  EXPECT_EQ(offsets.data(), nullptr);
  // These outputs start at values other than the defaults, so the zeros below must have been
  // written by the getters.
  float size = -1;
  boolean sideways = 1;
  std::uint32_t bidi = 7;
  ASSERT_EQ(run->get_FontEmSize(&size), S_OK);
  ASSERT_EQ(run->get_IsSideways(&sideways), S_OK);
  ASSERT_EQ(run->get_BidiLevel(&bidi), S_OK);
  EXPECT_EQ(bits_of(size), 0u);
  EXPECT_EQ(sideways, 0);
  EXPECT_EQ(bidi, 0u);
}

TEST_F(ComponentTest, GlyphRunScalarsComeBackAsSet) {
  const auto run = new_run();
  ASSERT_TRUE(run);
  // All three are set before any is read, so a setter that disturbed a neighbouring field would
  // show.
  ASSERT_EQ(run->put_BidiLevel(1), S_OK);
  ASSERT_EQ(run->put_IsSideways(1), S_OK);
  ASSERT_EQ(run->put_FontEmSize(float_from_bits(0xC1C00000) /* -24 */), S_OK);
  boolean sideways = 0;
  std::uint32_t bidi = 0;
  float size = 0;
  ASSERT_EQ(run->get_IsSideways(&sideways), S_OK);
  ASSERT_EQ(run->get_BidiLevel(&bidi), S_OK);
  ASSERT_EQ(run->get_FontEmSize(&size), S_OK);
  EXPECT_EQ(sideways, 1);
  EXPECT_EQ(bidi, 1u);
  EXPECT_EQ(bits_of(size), 0xC1C00000u);

  // 0x80 is non-zero with its lowest bit clear, so code that looked at that bit alone would take
  // it for false. The check asks only for non-zero, which leaves the getter free to return 1
  // instead of the byte given.
  ASSERT_EQ(run->put_IsSideways(0x80), S_OK);
  ASSERT_EQ(run->get_IsSideways(&sideways), S_OK);
  EXPECT_NE(sideways, 0) << "any non-zero byte is true";
  ASSERT_EQ(run->put_IsSideways(0), S_OK);
  ASSERT_EQ(run->get_IsSideways(&sideways), S_OK);
  EXPECT_EQ(sideways, 0);
  // 4294967295 must come back whole, so the level is neither limited to a range nor narrowed to a
  // smaller type.
  ASSERT_EQ(run->put_BidiLevel(std::numeric_limits<std::uint32_t>::max()), S_OK);
  ASSERT_EQ(run->get_BidiLevel(&bidi), S_OK);
  EXPECT_EQ(bidi, std::numeric_limits<std::uint32_t>::max());
}

TEST_F(ComponentTest, GlyphRunFontFaceTakesNull) {
  const auto run = new_run();
  ASSERT_TRUE(run);
  ASSERT_EQ(run->put_FontFace(nullptr), S_OK);
  auto* face = sentinel_pointer<WinRT::__IFontFacePublicNonVirtuals>();
  ASSERT_EQ(run->get_FontFace(&face), S_OK);
  EXPECT_EQ(face, nullptr);
}

// One array property of GlyphRun: its element type, members and two distinct samples.
struct GlyphIndicesProperty {
  using Element = std::int16_t;
  // Pointers to member functions, which the fixture applies to its run with ->*. This lets one set
  // of tests cover all three arrays.
  static constexpr auto get = &__IGlyphRunPublicNonVirtuals::get_GlyphIndices;
  static constexpr auto put = &__IGlyphRunPublicNonVirtuals::put_GlyphIndices;
  // Includes both limits of the signed 16-bit element. Its length, 5, differs from the 2 of
  // other(), so replacing one with the other must change the size as well.
  static std::vector<Element> sample() { return {3, -1, 32767, -32768, 0}; }
  static std::vector<Element> other() { return {9, 8}; }
};
struct GlyphAdvancesProperty {
  using Element = float;
  static constexpr auto get = &__IGlyphRunPublicNonVirtuals::get_GlyphAdvances;
  static constexpr auto put = &__IGlyphRunPublicNonVirtuals::put_GlyphAdvances;
  static std::vector<Element> sample() {
    // Negative zero and the NaN with payload 0x42 are here to catch any conversion on the way.
    // They can be told apart only by their bits, which is how same_elements compares.
    return {7.5f, -0.0f, std::numeric_limits<float>::infinity(), float_from_bits(0x7FC00042)};
  }
  static std::vector<Element> other() { return {1.0f}; }
};
struct GlyphOffsetsProperty {
  using Element = GlyphOffset;
  static constexpr auto get = &__IGlyphRunPublicNonVirtuals::get_GlyphOffsets;
  static constexpr auto put = &__IGlyphRunPublicNonVirtuals::put_GlyphOffsets;
  // The two members differ in every element, so swapped members would show.
  static std::vector<Element> sample() { return {{1.0f, -2.0f}, {0.25f, 1e9f}, {-0.0f, 3.0f}}; }
  static std::vector<Element> other() { return {{5.0f, 6.0f}, {7.0f, 8.0f}}; }
};

// Elements compared bit for bit, so NaNs and signed zeros count as what they are.
template <typename T>
::testing::AssertionResult same_elements(const std::vector<T>& actual, const std::vector<T>& expected) {
  // The sizes must match before memcmp runs, because it reads actual.size() elements from both
  // vectors.
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << actual.size() << " elements, expected " << expected.size();
  // An empty vector may have a null data(), which memcmp must not be given even for zero bytes. A
  // byte comparison also requires an element type without padding, since padding bytes could
  // differ between equal values.
  if (!actual.empty() && std::memcmp(actual.data(), expected.data(), actual.size() * sizeof(T)) != 0)
    return ::testing::AssertionFailure() << "the elements differ";
  return ::testing::AssertionSuccess();
}

// Each test on this fixture runs once per property struct, with a new run every time. Tests reach
// the members through this->, because the base class depends on the template parameter.
template <typename Property>
class GlyphRunArray : public ComponentTest {
 protected:
  using Element = typename Property::Element;

  void SetUp() override {
    run_ = new_run();
    // A fatal failure in SetUp keeps the test body from running, so the tests use run_ without
    // checking it.
    ASSERT_TRUE(run_);
  }
  void TearDown() override {
    // Members outlive TearDown, so without this reset the run would be released only after the
    // base teardown had finished.
    run_.reset();
    ComponentTest::TearDown();
  }

  // Takes the count and pointer separately, so tests can pass pairs that no vector would give,
  // such as (2, null).
  HRESULT put(std::uint32_t count, Element* items) { return (run_.get()->*Property::put)(count, items); }
  // Taken by value because the setter wants a non-const pointer, while callers pass temporaries
  // and const vectors.
  HRESULT put(std::vector<Element> items) {
    return put(static_cast<std::uint32_t>(items.size()), items.data());
  }
  // The array as the run hands it out.
  std::vector<Element> get() {
    ResultArray<Element> result;
    EXPECT_EQ((run_.get()->*Property::get)(result.count(), result.items()), S_OK);
    // The two conditions must agree in both directions. As the check sits in this helper, every
    // test that reads through get() applies it too.
    EXPECT_EQ(result.size() == 0, result.data() == nullptr)
        << "zero elements come as (0, null), and only then";
    return result.to_vector();
  }

  ComPtr<__IGlyphRunPublicNonVirtuals> run_;
};

using GlyphRunArrays = ::testing::Types<GlyphIndicesProperty, GlyphAdvancesProperty, GlyphOffsetsProperty>;
// Every TYPED_TEST below is built for each struct in the list, so covering another array property
// takes one struct and one entry there.
TYPED_TEST_SUITE(GlyphRunArray, GlyphRunArrays);

TYPED_TEST(GlyphRunArray, ComesBackAsSet) {
  ASSERT_EQ(this->put(TypeParam::sample()), S_OK);
  EXPECT_TRUE(same_elements(this->get(), TypeParam::sample()));
  // The second set replaces the first outright: for the indices, 5 elements become 2 and none of
  // the old ones may remain.
  ASSERT_EQ(this->put(TypeParam::other()), S_OK);
  EXPECT_TRUE(same_elements(this->get(), TypeParam::other()));
}

TYPED_TEST(GlyphRunArray, IsCopiedOnSetSoTheCallersLaterChangeIsNotSeen) {
  std::vector<typename TypeParam::Element> callers = TypeParam::sample();
  // Uses the pointer overload on purpose. The vector overload would pass a copy of the caller's
  // buffer, and the overwrite below would then prove nothing about the run.
  ASSERT_EQ(this->put(static_cast<std::uint32_t>(callers.size()), callers.data()), S_OK);
  std::fill(callers.begin(), callers.end(), TypeParam::other().front());
  EXPECT_TRUE(same_elements(this->get(), TypeParam::sample()));
}

TYPED_TEST(GlyphRunArray, EachGetHandsOutStorageOfItsOwn) {
  ASSERT_EQ(this->put(TypeParam::sample()), S_OK);
  ResultArray<typename TypeParam::Element> first, second;
  // Calls the getter directly because the test needs the handed-out arrays themselves; get() would
  // return vector copies, whose addresses always differ.
  ASSERT_EQ((this->run_.get()->*TypeParam::get)(first.count(), first.items()), S_OK);
  ASSERT_EQ((this->run_.get()->*TypeParam::get)(second.count(), second.items()), S_OK);
  // Guards the write to element 0 below as well as checking the length.
  ASSERT_EQ(first.size(), TypeParam::sample().size());
  EXPECT_NE(first.data(), second.data());
  first.data()[0] = TypeParam::other().front();
  EXPECT_TRUE(same_elements(this->get(), TypeParam::sample())) << "changing a result does not reach the run";
}

TYPED_TEST(GlyphRunArray, EmptySetGivesZeroElements) {
  std::vector<typename TypeParam::Element> callers = TypeParam::sample();
  // The count decides: the pointer leads to valid elements, yet none are taken.
  ASSERT_EQ(this->put(0, callers.data()), S_OK);
  EXPECT_TRUE(this->get().empty());
}

TYPED_TEST(GlyphRunArray, NullSetAfterValuesLeavesAnEmptyArray) {
  ASSERT_EQ(this->put(TypeParam::sample()), S_OK);
  // A null pointer with count 0 is a valid way to clear the array, unlike a null pointer with a
  // positive count.
  ASSERT_EQ(this->put(0, nullptr), S_OK);
  EXPECT_TRUE(this->get().empty());
}

TYPED_TEST(GlyphRunArray, NullElementsWithAPositiveCountFailAndKeepThePreviousArray) {
  ASSERT_EQ(this->put(TypeParam::sample()), S_OK);
  // A failed set must change nothing, so the pointer has to be checked before the old array is
  // given up.
  EXPECT_EQ(this->put(2, nullptr), E_POINTER);
  EXPECT_TRUE(same_elements(this->get(), TypeParam::sample()));
}

TYPED_TEST(GlyphRunArray, NullElementsWithAHugeCountFailAsNullBeforeAnyCopy) {
  ASSERT_EQ(this->put(TypeParam::sample()), S_OK);
  // At 4 bytes each, 0x7FFFFFFF elements come to 8589934588 bytes. The expected error is still
  // E_POINTER, so the null check has to come before any attempt to allocate for the count.
  for (const std::uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu}) {
    EXPECT_EQ(this->put(count, nullptr), E_POINTER) << count;
  }
  EXPECT_TRUE(same_elements(this->get(), TypeParam::sample()));
}

TYPED_TEST(GlyphRunArray, HoldsALongArray) {
  const std::vector<typename TypeParam::Element> sample = TypeParam::sample();
  std::vector<typename TypeParam::Element> long_array(100000);
  // Repeats the sample to fill the array: with the 5 sample indices, element 7 is sample[7 % 5] =
  // sample[2], or 32767. At 100000 elements, a count cut to 16 bits would also show.
  for (std::size_t i = 0; i < long_array.size(); ++i) long_array[i] = sample[i % sample.size()];
  ASSERT_EQ(this->put(long_array), S_OK);
  EXPECT_TRUE(same_elements(this->get(), long_array));
}

TEST_F(ComponentTest, GlyphRunArraysAreIndependentOfEachOther) {
  const auto run = new_run();
  ASSERT_TRUE(run);
  std::vector<std::int16_t> indices = {1, 2, 3};
  std::vector<float> advances = {10.0f};
  // Lengths 3, 1 and 0 stand side by side in one run. The setters do not require matching arrays,
  // so code that reads a run cannot take equal lengths for granted.
  ASSERT_EQ(run->put_GlyphIndices(3, indices.data()), S_OK);
  ASSERT_EQ(run->put_GlyphAdvances(1, advances.data()), S_OK);
  ResultArray<std::int16_t> got_indices;
  ResultArray<float> got_advances;
  ResultArray<GlyphOffset> got_offsets;
  ASSERT_EQ(run->get_GlyphIndices(got_indices.count(), got_indices.items()), S_OK);
  ASSERT_EQ(run->get_GlyphAdvances(got_advances.count(), got_advances.items()), S_OK);
  ASSERT_EQ(run->get_GlyphOffsets(got_offsets.count(), got_offsets.items()), S_OK);
  // Plain vector equality is enough here, as the values include no NaN or negative zero.
  EXPECT_EQ(got_indices.to_vector(), indices);
  EXPECT_EQ(got_advances.to_vector(), advances) << "lengths are not tied together";
  EXPECT_EQ(got_offsets.size(), 0u);
}

}  // namespace
}  // namespace tessalind::testing
