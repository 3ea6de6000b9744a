// BSTR and CoTaskMem through the exported functions.

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "tessalind/abi/com.h"

namespace {

using namespace std::string_view_literals;

// A BSTR points at its first character, and the four bytes before that hold the length in bytes.
// The text must not be null here.
std::uint32_t byte_length_prefix(BSTR text) {
  std::uint32_t bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<const unsigned char*>(text) - sizeof(bytes), sizeof(bytes));
  return bytes;
}

TEST(SysAllocString, CopiesUpToTheNulWithItsByteLengthBeforeIt) {
  BSTR text = SysAllocString(u"hello");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 5u);
  // Five characters of two bytes each make 10; the terminator is not counted.
  EXPECT_EQ(byte_length_prefix(text), 10u);
  // The view is one character longer than the string so that it takes in the terminator.
  EXPECT_EQ(std::u16string_view(text, 6), u"hello\0"sv);
  SysFreeString(text);
}

TEST(SysAllocString, OfNullIsNull) { EXPECT_EQ(SysAllocString(nullptr), nullptr); }

TEST(SysAllocStringLen, KeepsEmbeddedNulsAndTerminates) {
  // The given length decides, not a search for a NUL, so the one at index 1 is kept as text.
  BSTR text = SysAllocStringLen(u"a\0b", 3);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 3u);
  EXPECT_EQ(std::u16string_view(text, 4), u"a\0b\0"sv);
  SysFreeString(text);
}

TEST(SysAllocStringLen, WithoutSourceGivesZeroedText) {
  BSTR text = SysAllocStringLen(nullptr, 4);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 4u);
  // Four zeroed characters and the terminator make five.
  EXPECT_EQ(std::u16string_view(text, 5), u"\0\0\0\0\0"sv);
  SysFreeString(text);
}

TEST(SysAllocStringLen, LengthZeroGivesAnEmptyStringThatIsNotNull) {
  BSTR text = SysAllocStringLen(u"ignored", 0);
  // Unlike a null source, length zero still allocates, so the result has to be freed.
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 0u);
  EXPECT_EQ(text[0], u'\0');
  SysFreeString(text);
}

TEST(SysAllocStringLen, LengthWhoseByteCountOverflowsIsRefused) {
  // 0x80000000 characters need 0x100000000 bytes, which would wrap to 0 in 32 bits and give far
  // too small a block.
  EXPECT_EQ(SysAllocStringLen(u"x", 0x80000000u), nullptr);
  EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
}

TEST(SysStringLen, AndSysFreeStringAcceptNull) {
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  // Passes simply by returning.
  SysFreeString(nullptr);
}

TEST(CoTaskMemAlloc, GivesWritableBlocksEvenForZeroBytes) {
  // Even a block of zero bytes is a real allocation and is freed below like the other.
  void* empty = CoTaskMemAlloc(0);
  EXPECT_NE(empty, nullptr);
  auto* block = static_cast<unsigned char*>(CoTaskMemAlloc(64));
  ASSERT_NE(block, nullptr);
  std::memset(block, 0xAB, 64);
  EXPECT_EQ(block[63], 0xAB);
  CoTaskMemFree(block);
  CoTaskMemFree(empty);
  CoTaskMemFree(nullptr);
}

}  // namespace
