// The installed fonts as a client walks them: families and their localized names,
// matching by stretch, style and weight, simulations, and faces found again as fonts.
#include <atomic>
#include <thread>
#include <vector>

#include "tests/component/text/fonts.h"

namespace tessalind::testing {
namespace {

using WinRT::__IFontCollectionPublicNonVirtuals;
using WinRT::__IFontFacePublicNonVirtuals;
using WinRT::__IFontFamilyPublicNonVirtuals;
using WinRT::__IFontPublicNonVirtuals;
using WinRT::__ILocalizedStringsPublicNonVirtuals;

// Returns null when the family is not installed and leaves it to the caller to fail or to skip.
// Errors are reported with EXPECT because ASSERT does not compile in a function that returns a
// value.
ComPtr<__IFontFamilyPublicNonVirtuals> family_named(__IFontCollectionPublicNonVirtuals* fonts,
                                                    std::u16string_view name) {
  const HString text(name);
  std::uint32_t index = 0;
  boolean exists = 0;
  EXPECT_EQ(fonts->FindFamilyName(text.get(), &index, &exists), S_OK);
  ComPtr<__IFontFamilyPublicNonVirtuals> family;
  // index means something only when exists is true. For a missing family it is UINT32_MAX, which
  // must not be passed on to GetFontFamily.
  if (exists) {
    EXPECT_EQ(fonts->GetFontFamily(index, family.put()), S_OK);
  }
  return family;
}

// The order of the fields matters, because the expected values in the matching test are written as
// plain lists: {400, 5, 1, 2} is weight 400, stretch 5, style 1, simulations 2.
struct FontValues {
  std::int32_t weight, stretch, style, simulations;
};

FontValues values_of(__IFontPublicNonVirtuals* font) {
  FontValues v{};
  EXPECT_EQ(font->GetWeight(&v.weight), S_OK);
  EXPECT_EQ(font->GetStretch(&v.stretch), S_OK);
  EXPECT_EQ(font->GetStyle(&v.style), S_OK);
  EXPECT_EQ(font->GetSimulations(&v.simulations), S_OK);
  return v;
}

TEST_F(ComponentTest, FamiliesAreFoundWithoutCaseAndMissingOnesAreNot) {
  const auto fonts = system_fonts();
  std::uint32_t count = 0, again = 0;
  ASSERT_EQ(fonts->GetFontFamilyCount(&count), S_OK);
  ASSERT_EQ(fonts->GetFontFamilyCount(&again), S_OK);
  EXPECT_EQ(count, again);
  const HString lower(u"dejavu sans"), missing(u"No Such Family 42");
  std::uint32_t index = 0;
  boolean exists = 0;
  ASSERT_EQ(fonts->FindFamilyName(lower.get(), &index, &exists), S_OK);
  EXPECT_TRUE(exists);
  EXPECT_LT(index, count);
  ASSERT_EQ(fonts->FindFamilyName(missing.get(), &index, &exists), S_OK);
  EXPECT_FALSE(exists);
  EXPECT_EQ(index, UINT32_MAX);
  ComPtr<__IFontFamilyPublicNonVirtuals> past;
  // Indexes run from 0 to count - 1, so count is the first one that must be refused.
  EXPECT_EQ(fonts->GetFontFamily(count, past.put()), E_INVALIDARG);
  EXPECT_FALSE(past);
}

TEST_F(ComponentTest, TwoCollectionsAreTwoObjectsOverTheSameFonts) {
  // Both collections stay alive during the comparison. If the first were released before the
  // second was made, the second could get the same address and the identities could look equal.
  const auto first = system_fonts(), second = system_fonts();
  EXPECT_NE(identity_of(first.get()), identity_of(second.get()));
  std::uint32_t a = 0, b = 0;
  ASSERT_EQ(first->GetFontFamilyCount(&a), S_OK);
  ASSERT_EQ(second->GetFontFamilyCount(&b), S_OK);
  EXPECT_EQ(a, b);
}

// Threads that ask one fresh collection at once all get its count (under ThreadSanitizer, with
// no race reported on the cached count).
TEST_F(ComponentTest, ThreadsAskingAFreshCollectionAtOnceGetTheSameCount) {
  // The expected value comes from a separate collection that is released at the end of this
  // statement. Asking the shared one would fill its cached count before the threads start.
  std::uint32_t expected = 0;
  ASSERT_EQ(system_fonts()->GetFontFamilyCount(&expected), S_OK);
  const auto fonts = system_fonts();
  constexpr int thread_count = 8;
  // Each thread writes only its own element of counts and results, so the test adds no data race
  // of its own to the one it looks for.
  std::vector<std::uint32_t> counts(thread_count);
  std::vector<HRESULT> results(thread_count);
  std::atomic<int> waiting{thread_count};
  std::vector<std::thread> threads;
  for (int i = 0; i < thread_count; ++i)
    threads.emplace_back([&, i] {
      // All start together, so that they ask while the count is not cached yet.
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      results[i] = fonts->GetFontFamilyCount(&counts[i]);
    });
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < thread_count; ++i) {
    EXPECT_EQ(results[i], S_OK) << "thread " << i;
    EXPECT_EQ(counts[i], expected) << "thread " << i;
  }
}

TEST_F(ComponentTest, FamilyNamesComeWithTheirLocales) {
  const auto family = family_named(system_fonts().get(), u"DejaVu Sans");
  ASSERT_TRUE(family);
  ComPtr<__ILocalizedStringsPublicNonVirtuals> names, again;
  ASSERT_EQ(family->GetFamilyNames(names.put()), S_OK);
  ASSERT_EQ(family->GetFamilyNames(again.put()), S_OK);
  // Each call must make a new object, so clients do not share one list. The strings read from both
  // below must still be the same.
  EXPECT_NE(identity_of(names.get()), identity_of(again.get()));
  std::uint32_t count = 0, index = 0;
  boolean found = 0;
  ASSERT_EQ(names->GetCount(&count), S_OK);
  EXPECT_GE(count, 1u);
  // The locale is written in a different case on purpose. The lookup must find it anyway, while
  // GetLocaleName gives the stored form, en-us.
  const HString english(u"EN-us"), klingon(u"tlh-qaak");
  ASSERT_EQ(names->FindLocaleName(english.get(), &index, &found), S_OK);
  ASSERT_TRUE(found);
  EXPECT_EQ(string_of(names.get(), index), u"DejaVu Sans");
  EXPECT_EQ(string_of(again.get(), index), u"DejaVu Sans");
  HString locale;
  // The size 5 is exactly the number of characters in en-us, so it leaves no room for a terminator
  // and must still be enough.
  ASSERT_EQ(names->GetLocaleName(index, 5, locale.put()), S_OK);
  EXPECT_EQ(locale.view(), u"en-us");
  EXPECT_EQ(names->GetLocaleName(index, 2, locale.put()), make_hresult(0x8007007A))
      << "too short for the name";
  ASSERT_EQ(names->FindLocaleName(klingon.get(), &index, &found), S_OK);
  EXPECT_FALSE(found);
  EXPECT_EQ(index, UINT32_MAX);
}

// Stretch first, then style, then weight; a family without the face gets a simulation.
TEST_F(ComponentTest, MatchingPicksTheClosestFaceAndSimulatesWhatIsMissing) {
  const auto fonts = system_fonts();
  const struct {
    const char16_t* family;
    std::int32_t weight, stretch, style;
    // expected holds what the font reports after matching, simulation included. The fifth row asks
    // for weight 700 and gets 700 with simulations 1, and the sixth gets style 1 with simulations
    // 2. The fourth asks for 900 and gets the real 700 face with no simulation.
    FontValues expected;
  } cases[] = {
      {u"DejaVu Sans", 700, 5, 0, {700, 5, 0, 0}},
      {u"DejaVu Sans", 400, 5, 2, {400, 5, 1, 0}},  // italic asked, the family's oblique given
      {u"DejaVu Sans", 400, 4, 0, {400, 4, 0, 0}},  // the semi-condensed face
      {u"DejaVu Sans", 900, 5, 0, {700, 5, 0, 0}},  // the heaviest there is
      {u"DejaVu Math TeX Gyre", 700, 5, 0, {700, 5, 0, 1}},
      {u"DejaVu Math TeX Gyre", 400, 5, 2, {400, 5, 1, 2}},
  };
  for (const auto& c : cases) {
    const auto family = family_named(fonts.get(), c.family);
    // A family that is not installed is passed over without a failure, so the result of this test
    // depends on which fonts the machine has.
    if (!family) continue;
    ComPtr<__IFontPublicNonVirtuals> font;
    ASSERT_EQ(family->GetFirstMatchingFont(c.weight, c.stretch, c.style, font.put()), S_OK);
    const FontValues v = values_of(font.get());
    EXPECT_EQ(v.weight, c.expected.weight) << c.weight << "/" << c.stretch << "/" << c.style;
    EXPECT_EQ(v.stretch, c.expected.stretch) << c.weight << "/" << c.stretch << "/" << c.style;
    EXPECT_EQ(v.style, c.expected.style) << c.weight << "/" << c.stretch << "/" << c.style;
    EXPECT_EQ(v.simulations, c.expected.simulations) << c.weight << "/" << c.stretch << "/" << c.style;
  }
  if (const auto math = family_named(fonts.get(), u"DejaVu Math TeX Gyre")) {
    ComPtr<__IFontPublicNonVirtuals> simulated;
    // This request needs both simulations at once, weight and slant, so the face name has to be
    // put together from both.
    ASSERT_EQ(math->GetFirstMatchingFont(700, 5, 2, simulated.put()), S_OK);
    ComPtr<__ILocalizedStringsPublicNonVirtuals> names;
    ASSERT_EQ(simulated->GetFaceNames(names.put()), S_OK);
    EXPECT_EQ(string_of(names.get(), 0), u"Bold Oblique")
        << "a simulated face is named for what it looks like";
  }
  const auto family = family_named(fonts.get(), u"DejaVu Sans");
  ComPtr<WinRT::__IFontListPublicNonVirtuals> list;
  EXPECT_EQ(family->GetMatchingFonts(400, 5, 0, list.put()), S_OK);
  EXPECT_TRUE(list);
  ComPtr<__IFontPublicNonVirtuals> refused;
  // A weight of 0 is refused as an argument and not matched to the lightest face, and no font is
  // handed out.
  EXPECT_EQ(family->GetFirstMatchingFont(0, 5, 0, refused.put()), E_INVALIDARG);
  EXPECT_FALSE(refused);
}

TEST_F(ComponentTest, FontsOfAFamilyHaveFaceNamesAndMetrics) {
  const auto family = family_named(system_fonts().get(), u"DejaVu Sans");
  ASSERT_TRUE(family);
  ComPtr<__IFontPublicNonVirtuals> bold;
  ASSERT_EQ(family->GetFirstMatchingFont(700, 5, 0, bold.put()), S_OK);
  ComPtr<__ILocalizedStringsPublicNonVirtuals> names;
  ASSERT_EQ(bold->GetFaceNames(names.put()), S_OK);
  EXPECT_EQ(string_of(names.get(), 0), u"Bold");
  WinRT::FontMetrics metrics{};
  ASSERT_EQ(bold->GetMetrics(&metrics), S_OK);
  // FreeType reads the same font file directly, so the expected design units come from an
  // independent source and not from a number fixed in the test.
  const FreeTypeFace reference(font_file("DejaVu Sans", "Bold"));
  ASSERT_TRUE(reference);
  EXPECT_EQ(metrics.DesignUnitsPerEm, reference.get()->units_per_EM);
  std::uint32_t count = 0;
  ASSERT_EQ(family->GetFontCount(&count), S_OK);
  // A lower bound is enough here: a system that has more faces of this family installed must not
  // break the test.
  EXPECT_GE(count, 4u);
  ComPtr<__IFontPublicNonVirtuals> past;
  EXPECT_EQ(family->GetFont(count, past.put()), E_INVALIDARG);
}

TEST_F(ComponentTest, AFaceIsFoundAgainAsTheCollectionsFont) {
  const auto fonts = system_fonts();
  ComPtr<__IFontFacePublicNonVirtuals> face;
  ASSERT_EQ(create_face(font_file("DejaVu Sans", "Bold"), &face), S_OK);
  ComPtr<__IFontPublicNonVirtuals> font;
  // The face was made from a file path and not by the collection, so the collection has to work
  // out which of its own fonts it belongs to.
  ASSERT_EQ(fonts->GetFontFromFontFace(face.get(), font.put()), S_OK);
  EXPECT_EQ(values_of(font.get()).weight, 700);

  // The same bytes under another path are not an installed font.
  const std::string copy = ::testing::TempDir() + "/copy_of_bold.ttf";
  write_file(copy, file_bytes(font_file("DejaVu Sans", "Bold")));
  ComPtr<__IFontFacePublicNonVirtuals> stranger;
  ASSERT_EQ(create_face(copy, &stranger), S_OK);
  // The copy has the same bytes, names and weight, so a lookup that compared only those would find
  // the bold font. The refusal shows that the file itself counts.
  EXPECT_EQ(fonts->GetFontFromFontFace(stranger.get(), font.put()), no_font_error);
  EXPECT_EQ(fonts->GetFontFromFontFace(nullptr, font.put()), E_POINTER);
  // font held the bold font after the first lookup, so this also shows that no old result is left
  // behind when a later lookup fails.
  EXPECT_FALSE(font);
  std::remove(copy.c_str());
}

}  // namespace
}  // namespace tessalind::testing
