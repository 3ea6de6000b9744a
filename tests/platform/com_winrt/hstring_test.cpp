// HSTRING through the exported string functions, as a client calls them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <thread>
#include <vector>

#include "tessalind/abi/com_ptr.h"

namespace {

using namespace std::string_view_literals;
using tessalind::HString;

// Any non-null value, to see that a failing call clears its out value.
HSTRING sentinel() { return reinterpret_cast<HSTRING>(std::uintptr_t{0x10}); }

// Takes the length from the string itself instead of searching for a terminator, so embedded NULs
// stay in the view. A null HSTRING gives an empty view. The view borrows the characters and must
// not be used once the last reference to a counted string is deleted.
std::u16string_view view(HSTRING s) {
  std::uint32_t length = 0;
  const char16_t* chars = WindowsGetStringRawBuffer(s, &length);
  return {chars, length};
}

// One call of WindowsCreateString: the input, the expected result, and whether the handle that
// comes back is null. A null handle belongs to failures and also to the successful zero-length
// cases.
struct CreateCase {
  const char* name;
  const char16_t* source;
  std::uint32_t length;
  HRESULT expected;
  bool gives_null_string;
};

class WindowsCreateStringCases : public testing::TestWithParam<CreateCase> {};

TEST_P(WindowsCreateStringCases, ReturnsTheDocumentedResultAndCopiesExactly) {
  const CreateCase& c = GetParam();
  // Starts non-null so that the null expected from failing and zero-length calls must have been
  // written by the call.
  HSTRING s = sentinel();
  EXPECT_EQ(WindowsCreateString(c.source, c.length, &s), c.expected);
  if (c.gives_null_string) {
    EXPECT_EQ(s, nullptr);
  } else {
    // Must stop the test on failure, since the lines below read through the handle.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(view(s), std::u16string_view(c.source, c.length));
    EXPECT_NE(view(s).data(), c.source) << "the string owns a copy";
    // The terminator lies one past the counted length. For the three-unit prefix of "abcdef" the
    // source has 'd' at that place, so the NUL must have been added to the copy.
    EXPECT_EQ(view(s).data()[c.length], u'\0');
  }
  // Also runs for the cases that gave a null handle, where deleting is a successful no-op.
  WindowsDeleteString(s);
}

// Lengths count UTF-16 units, not characters: the one emoji is 2 units, and "a\0b\0" is 4 with
// both NULs counted. The largest length comes with a source of a single character, so the call has
// to fail on allocation before it copies from the source.
INSTANTIATE_TEST_SUITE_P(
    Edges, WindowsCreateStringCases,
    testing::Values(CreateCase{"LengthZeroWithoutSource", nullptr, 0, S_OK, true},
                    CreateCase{"LengthZeroWithSource", u"abc", 0, S_OK, true},
                    CreateCase{"NullSourceWithLength", nullptr, 3, E_POINTER, true},
                    CreateCase{"Plain", u"Tessalind", 9, S_OK, false},
                    CreateCase{"PrefixOfLongerText", u"abcdef", 3, S_OK, false},
                    CreateCase{"EmbeddedNuls", u"a\0b\0", 4, S_OK, false},
                    CreateCase{"OnlyNul", u"\0", 1, S_OK, false},
                    CreateCase{"SurrogatePair", u"\U0001F600", 2, S_OK, false},
                    CreateCase{"LengthTooLargeToAllocate", u"x", 0xFFFFFFFFu, E_OUTOFMEMORY, true}),
    [](const testing::TestParamInfo<CreateCase>& info) { return std::string(info.param.name); });

TEST(WindowsCreateString, NullOutIsInvalidArg) {
  EXPECT_EQ(WindowsCreateString(u"a", 1, nullptr), E_INVALIDARG);
}

// A string reference allocates nothing: the characters stay in the caller's array and the handle
// points into the caller's header. Both must therefore outlive the handle, as they do in this
// scope.
TEST(WindowsCreateStringReference, UsesTheCallersCharactersAndHeader) {
  static const char16_t text[] = u"reference";
  HSTRING_HEADER header;
  HSTRING s = nullptr;
  ASSERT_EQ(WindowsCreateStringReference(text, 9, &header, &s), S_OK);
  EXPECT_EQ(view(s), u"reference"sv);
  EXPECT_EQ(view(s).data(), text) << "no copy of the characters";
  // The addresses are compared as integers because ordering pointers to unrelated objects gives no
  // dependable result in C++. The range is half-open, from the header's first byte up to its end.
  const auto handle = reinterpret_cast<std::uintptr_t>(s);
  const auto header_begin = reinterpret_cast<std::uintptr_t>(&header);
  EXPECT_TRUE(handle >= header_begin && handle < header_begin + sizeof(header))
      << "the handle lives in the header";
  EXPECT_EQ(WindowsDeleteString(s), S_OK);
  // Reading after the delete is valid here because the text and header belong to the test. With
  // the last reference to a counted string the same read would touch freed memory.
  EXPECT_EQ(view(s), u"reference"sv) << "deleting a reference does nothing";
}

// One call of WindowsCreateStringReference. There is no field for the handle, because the null
// handle is expected in all the cases, the successful zero-length ones included.
struct ReferenceCase {
  const char* name;
  const char16_t* source;
  std::uint32_t length;
  bool with_header;
  HRESULT expected;
};

class WindowsCreateStringReferenceCases : public testing::TestWithParam<ReferenceCase> {};

TEST_P(WindowsCreateStringReferenceCases, FailsOrGivesNullAsDocumented) {
  const ReferenceCase& c = GetParam();
  HSTRING_HEADER header;
  HSTRING s = sentinel();
  EXPECT_EQ(WindowsCreateStringReference(c.source, c.length, c.with_header ? &header : nullptr, &s),
            c.expected);
  EXPECT_EQ(s, nullptr);
}

// A reference cannot add a terminator to the caller's text, so the unit at the given length must
// already be NUL. For "abcd" with length 2 that unit is 'c', hence E_INVALIDARG, whereas
// WindowsCreateString accepts such a prefix because it copies.
INSTANTIATE_TEST_SUITE_P(
    Edges, WindowsCreateStringReferenceCases,
    testing::Values(ReferenceCase{"LengthZeroWithoutSource", nullptr, 0, true, S_OK},
                    ReferenceCase{"LengthZeroWithSource", u"abc", 0, true, S_OK},
                    ReferenceCase{"NullSourceWithLength", nullptr, 2, true, E_POINTER},
                    ReferenceCase{"NotNulTerminatedAtLength", u"abcd", 2, true, E_INVALIDARG},
                    ReferenceCase{"NullHeader", u"abc", 3, false, E_INVALIDARG}),
    [](const testing::TestParamInfo<ReferenceCase>& info) { return std::string(info.param.name); });

TEST(WindowsCreateStringReference, NullOutIsInvalidArg) {
  HSTRING_HEADER header;
  EXPECT_EQ(WindowsCreateStringReference(u"a", 1, &header, nullptr), E_INVALIDARG);
}

TEST(WindowsCreateStringReference, KeepsEmbeddedNuls) {
  static const char16_t text[] = u"x\0y";
  HSTRING_HEADER header;
  HSTRING s = nullptr;
  ASSERT_EQ(WindowsCreateStringReference(text, 3, &header, &s), S_OK);
  EXPECT_EQ(WindowsGetStringLen(s), 3u);
  // The literal needs its sv suffix: the suffix carries the length 3, while a plain pointer
  // conversion would stop at the NUL after "x".
  EXPECT_EQ(view(s), u"x\0y"sv);
}

// A reference depends on the caller's buffer, so duplicating it has to copy the text. Sharing the
// handle would leave the duplicate pointing at a buffer that the caller may change or free.
TEST(WindowsDuplicateString, OfAReferenceMakesACountedCopyThatOutlivesTheSource) {
  char16_t text[] = u"volatile";
  HSTRING_HEADER header;
  HSTRING reference = nullptr;
  ASSERT_EQ(WindowsCreateStringReference(text, 8, &header, &reference), S_OK);
  HSTRING copy = nullptr;
  ASSERT_EQ(WindowsDuplicateString(reference, &copy), S_OK);
  EXPECT_NE(copy, reference);
  EXPECT_NE(view(copy).data(), text);
  // Changes the source buffer after the duplication. The copy must still begin with a small 'v'.
  text[0] = u'V';
  EXPECT_EQ(view(copy), u"volatile"sv);
  // The copy is counted like any created string: duplicating it shares it.
  HSTRING shared = nullptr;
  ASSERT_EQ(WindowsDuplicateString(copy, &shared), S_OK);
  EXPECT_EQ(shared, copy);
  // Both variables hold the same handle but stand for two references, so two deletes are needed;
  // the second one frees the string.
  WindowsDeleteString(shared);
  WindowsDeleteString(copy);
}

TEST(WindowsDuplicateString, SharesTheHandleAndKeepsItAliveAfterTheOriginalIsDeleted) {
  HSTRING original = nullptr;
  ASSERT_EQ(WindowsCreateString(u"shared", 6, &original), S_OK);
  HSTRING duplicate = nullptr;
  ASSERT_EQ(WindowsDuplicateString(original, &duplicate), S_OK);
  EXPECT_EQ(duplicate, original);
  // Drops one of two references. The text must stay readable through the duplicate until that is
  // deleted too.
  WindowsDeleteString(original);
  EXPECT_EQ(view(duplicate), u"shared"sv) << "one reference is still held";
  WindowsDeleteString(duplicate);
}

TEST(WindowsDuplicateString, OfNullGivesNullAndNullOutIsInvalidArg) {
  HSTRING duplicate = sentinel();
  EXPECT_EQ(WindowsDuplicateString(nullptr, &duplicate), S_OK);
  EXPECT_EQ(duplicate, nullptr);
  HString s(u"x");
  EXPECT_EQ(WindowsDuplicateString(s.get(), nullptr), E_INVALIDARG);
}

// Eight threads take and drop a reference 20000 times each, 160000 balanced pairs in all. A
// decrement too many would free the text while `s` still owns it, which the read at the end would
// then touch.
TEST(WindowsDuplicateString, CountsStayExactUnderConcurrentDuplicateAndDelete) {
  HString s(u"many owners");
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        HSTRING d = nullptr;
        WindowsDuplicateString(s.get(), &d);
        WindowsDeleteString(d);
      }
    });
  // The threads use `s` by reference, so they must have finished before the text is checked and
  // before `s` is destroyed.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(s.view(), u"many owners"sv);
}

TEST(WindowsDeleteString, OfNullSucceeds) { EXPECT_EQ(WindowsDeleteString(nullptr), S_OK); }

TEST(WindowsGetStringRawBuffer, OfNullIsEmptyTextAndLengthIsOptional) {
  // A non-zero start shows that the call itself writes the 0 for a null string.
  std::uint32_t length = 7;
  const char16_t* chars = WindowsGetStringRawBuffer(nullptr, &length);
  ASSERT_NE(chars, nullptr);
  EXPECT_EQ(chars[0], u'\0');
  EXPECT_EQ(length, 0u);
  HString s(u"abc");
  // With no length passed back, the view finds the end by searching for NUL, so this also relies
  // on the buffer being terminated.
  EXPECT_EQ(std::u16string_view(WindowsGetStringRawBuffer(s.get(), nullptr)), u"abc"sv);
}

TEST(WindowsGetStringLen, AndIsStringEmptyAgreeWithTheText) {
  HString s(u"a\0c"sv);
  EXPECT_EQ(WindowsGetStringLen(s.get()), 3u);
  EXPECT_FALSE(WindowsIsStringEmpty(s.get()));
  EXPECT_EQ(WindowsGetStringLen(nullptr), 0u);
  EXPECT_TRUE(WindowsIsStringEmpty(nullptr));
}

// Two texts and the expected sign of their order. The reversed comparison is derived from the same
// row, so a row with -1 also covers the result 1.
struct CompareCase {
  const char* name;
  std::u16string_view first;
  std::u16string_view second;
  std::int32_t expected;
};

class WindowsCompareStringOrdinalCases : public testing::TestWithParam<CompareCase> {};

TEST_P(WindowsCompareStringOrdinalCases, OrdersByCodeUnit) {
  const CompareCase& c = GetParam();
  HString first(c.first), second(c.second);
  // Lies outside the possible results -1, 0 and 1, so a call that succeeds without writing its
  // result would be noticed.
  std::int32_t result = 99;
  ASSERT_EQ(WindowsCompareStringOrdinal(first.get(), second.get(), &result), S_OK);
  EXPECT_EQ(result, c.expected);
  ASSERT_EQ(WindowsCompareStringOrdinal(second.get(), first.get(), &result), S_OK);
  EXPECT_EQ(result, -c.expected) << "reversed operands reverse the order";
}

// The order is that of unsigned 16-bit units, without regard to language: 'B' (0x42) comes before
// 'a' (0x61), and 0xFFFF comes last instead of counting as negative. The emoji starts with the
// surrogate 0xD83D and so sorts before 0xE000, although its code point is the higher one. NULs
// count as ordinary units, so "a" is shorter than "a\0".
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsCompareStringOrdinalCases,
    testing::Values(CompareCase{"BothNull", u""sv, u""sv, 0},
                    CompareCase{"NullBeforeText", u""sv, u"a"sv, -1},
                    CompareCase{"Equal", u"same"sv, u"same"sv, 0},
                    CompareCase{"DifferInLastUnit", u"abc"sv, u"abd"sv, -1},
                    CompareCase{"ShorterPrefixFirst", u"ab"sv, u"abc"sv, -1},
                    CompareCase{"CaseMatters", u"B"sv, u"a"sv, -1},
                    CompareCase{"EmbeddedNulCounted", u"a\0b"sv, u"a\0c"sv, -1},
                    CompareCase{"TrailingNulMakesLonger", u"a"sv, u"a\0"sv, -1},
                    CompareCase{"UnitsAreUnsigned", u"a"sv, u"\uFFFF"sv, -1},
                    CompareCase{"SurrogatesBeforePrivateUse", u"\U0001F600"sv, u"\uE000"sv, -1}),
    [](const testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

// The two handles differ in kind and in storage, so equality has to come from the characters and
// not from comparing handles.
TEST(WindowsCompareStringOrdinal, ReferenceEqualsCountedStringOfTheSameText) {
  HSTRING_HEADER header;
  HSTRING reference = nullptr;
  ASSERT_EQ(WindowsCreateStringReference(u"text", 4, &header, &reference), S_OK);
  HString counted(u"text");
  std::int32_t result = 99;
  ASSERT_EQ(WindowsCompareStringOrdinal(reference, counted.get(), &result), S_OK);
  EXPECT_EQ(result, 0);
}

TEST(WindowsCompareStringOrdinal, NullResultIsInvalidArg) {
  HString s(u"a");
  EXPECT_EQ(WindowsCompareStringOrdinal(s.get(), s.get(), nullptr), E_INVALIDARG);
}

}  // namespace
