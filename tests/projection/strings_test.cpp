// UTF-8 to and from UTF-16 at the boundary.
#include <string>

#include "tests/projection/projection_test.h"

namespace tessalind::testing {
namespace {

TEST(ProjectionStrings, Utf8AndUtf16RoundTrip) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"empty", "", u""},
      {"ASCII", "Hello", u"Hello"},
      {"two bytes", "\xC3\xA9", u"\u00E9"},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_utf16(c.utf8), c.utf16) << c.name;
    EXPECT_EQ(to_utf8(c.utf16), c.utf8) << c.name;
  }
}

TEST(ProjectionStrings, MalformedUtf8IsRefused) {
  const char* const malformed[] = {
      "\x80",              // a continuation byte first
      "\xC3",              // a cut sequence
      "\xC3\x28",          // a bad continuation
      "\xC0\xAF",          // an overlong form
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xFF",              // no lead byte
  };
  for (const char* text : malformed)
    EXPECT_EQ(thrown_by([&] { to_utf16(text); }).code(), E_INVALIDARG) << "byte " << int(text[0] & 0xFF);
}

TEST(ProjectionStrings, AnUnpairedSurrogateBecomesTheReplacementCharacter) {
  EXPECT_EQ(to_utf8(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
  EXPECT_EQ(to_utf8(std::u16string{u'a', char16_t{0xDC00}, u'b'}),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
}  // namespace tessalind::testing
