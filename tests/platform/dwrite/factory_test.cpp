// Factories: one shared object per process, a new isolated one per call, both answering
// IDWriteFactory and IDWriteFactory1; bad arguments fail without an object.
#include "tests/platform/dwrite/service.h"

namespace tessalind::testing {
namespace {

// Checks DWriteCreateFactory and two methods of the factory it returns, GetSystemFontCollection
// and CreateTextFormat, through return codes, output pointers and object identity. Two factory
// pointers are compared through this helper, because COM promises one fixed pointer per object
// only for IUnknown. The result carries no reference, so the caller must still hold the object
// while comparing. The refusal tests start their output pointer at a non-null value, so that a
// null afterwards shows the call wrote it.
IUnknown* identity(IUnknown* object) {
  ComPtr<IUnknown> unknown;
  EXPECT_EQ(object->QueryInterface(IUnknown::iid, unknown.put_void()), S_OK);
  return unknown.get();
}

TEST(TextFactory, SharedIsOneObjectAndIsolatedIsNewEachTime) {
  ComPtr<IUnknown> shared1, shared2, isolated1, isolated2;
  ASSERT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IDWriteFactory::iid, shared1.put()), S_OK);
  ASSERT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IDWriteFactory1::iid, shared2.put()), S_OK);
  ASSERT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_ISOLATED, IDWriteFactory::iid, isolated1.put()), S_OK);
  ASSERT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_ISOLATED, IDWriteFactory::iid, isolated2.put()), S_OK);
  // The two calls asked for different interfaces, so the raw pointers could differ even for one
  // object.
  EXPECT_EQ(identity(shared1.get()), identity(shared2.get()));
  // Both isolated factories are still held here, so the second cannot merely have reused the
  // address of a freed first one.
  EXPECT_NE(identity(isolated1.get()), identity(isolated2.get()));
  EXPECT_NE(identity(isolated1.get()), identity(shared1.get()));
  EXPECT_TRUE(shared1.as<IDWriteFactory1>());
  EXPECT_TRUE(isolated1.as<IDWriteFactory1>());
}

TEST(TextFactory, RefusesUnknownTypesAndInterfaces) {
  // Address 1 is only a marker and must not be dereferenced.
  IUnknown* factory = reinterpret_cast<IUnknown*>(std::uintptr_t{1});
  EXPECT_EQ(DWriteCreateFactory(static_cast<DWRITE_FACTORY_TYPE>(7), IDWriteFactory::iid, &factory),
            E_INVALIDARG);
  EXPECT_EQ(factory, nullptr);
  // The type is valid this time, so the refusal comes from the interface: a factory does not
  // answer the font face's iid.
  EXPECT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IDWriteFontFace::iid, &factory), E_NOINTERFACE);
  EXPECT_EQ(factory, nullptr);
}

TEST(TextFactory, SystemCollectionIsSharedUntilTheFontsChange) {
  const auto factory = shared_factory();
  ComPtr<IDWriteFontCollection> first, second, checked;
  ASSERT_EQ(factory->GetSystemFontCollection(first.put(), 0), S_OK);
  ASSERT_EQ(factory->GetSystemFontCollection(second.put(), 0), S_OK);
  ASSERT_EQ(factory->GetSystemFontCollection(checked.put(), 1), S_OK);
  EXPECT_EQ(first.get(), second.get());
  // The fonts did not change during the test, so looking for updates finds the same collection.
  EXPECT_EQ(first.get(), checked.get());
  // Needs at least one font family installed on the machine that runs the test.
  EXPECT_GT(first->GetFontFamilyCount(), 0u);
}

// Each row is valid except for the one field its name tells, so a refusal can be put down to that
// field.
struct BadFormat {
  const char* name;
  const char16_t* family;
  DWRITE_FONT_WEIGHT weight;
  DWRITE_FONT_STYLE style;
  DWRITE_FONT_STRETCH stretch;
  float size;
  const char16_t* locale;
};

TEST(TextFactory, CreateTextFormatRefusesWhatCannotBeLaidOut) {
  const BadFormat cases[] = {
      {"null family", nullptr, DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL,
       DWRITE_FONT_STRETCH_NORMAL, 12, u"en-US"},
      {"zero size", u"DejaVu Sans", DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL,
       DWRITE_FONT_STRETCH_NORMAL, 0, u"en-US"},
      {"negative size", u"DejaVu Sans", DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL,
       DWRITE_FONT_STRETCH_NORMAL, -3, u"en-US"},
      {"weight 0", u"DejaVu Sans", static_cast<DWRITE_FONT_WEIGHT>(0), DWRITE_FONT_STYLE_NORMAL,
       DWRITE_FONT_STRETCH_NORMAL, 12, u"en-US"},
      {"style 3", u"DejaVu Sans", DWRITE_FONT_WEIGHT_NORMAL, static_cast<DWRITE_FONT_STYLE>(3),
       DWRITE_FONT_STRETCH_NORMAL, 12, u"en-US"},
      {"stretch 0", u"DejaVu Sans", DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL,
       DWRITE_FONT_STRETCH_UNDEFINED, 12, u"en-US"},
      {"null locale", u"DejaVu Sans", DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL,
       DWRITE_FONT_STRETCH_NORMAL, 12, nullptr},
  };
  for (const BadFormat& c : cases) {
    // Set again for every row, so that a null left by the previous row cannot pass for this one's.
    IDWriteTextFormat* format = reinterpret_cast<IDWriteTextFormat*>(std::uintptr_t{1});
    EXPECT_EQ(shared_factory()->CreateTextFormat(c.family, nullptr, c.weight, c.style, c.stretch, c.size,
                                                 c.locale, &format),
              E_INVALIDARG)
        << c.name;
    EXPECT_EQ(format, nullptr) << c.name;
  }
}

}  // namespace
}  // namespace tessalind::testing
