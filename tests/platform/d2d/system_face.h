// A face of the installed fonts, found through the text service as a client finds it.
#pragma once

#include <gtest/gtest.h>

#include "tessalind/abi/com_ptr.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::testing {

// The first face of `family` matching the weight at normal stretch and style, from the
// system collection of the shared text factory.
inline ComPtr<IDWriteFontFace> system_face(const char16_t* family,
                                           DWRITE_FONT_WEIGHT weight = DWRITE_FONT_WEIGHT_NORMAL) {
  ComPtr<IUnknown> unknown;
  EXPECT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IDWriteFactory::iid, unknown.put()), S_OK);
  auto* factory = reinterpret_cast<IDWriteFactory*>(unknown.get());
  ComPtr<IDWriteFontCollection> fonts;
  EXPECT_EQ(factory->GetSystemFontCollection(fonts.put(), false), S_OK);
  UINT32 index = 0;
  BOOL exists = false;
  EXPECT_EQ(fonts->FindFamilyName(family, &index, &exists), S_OK);
  EXPECT_TRUE(exists);
  ComPtr<IDWriteFontFamily> found;
  EXPECT_EQ(fonts->GetFontFamily(index, found.put()), S_OK);
  ComPtr<IDWriteFont> font;
  EXPECT_EQ(
      found->GetFirstMatchingFont(weight, DWRITE_FONT_STRETCH_NORMAL, DWRITE_FONT_STYLE_NORMAL, font.put()),
      S_OK);
  ComPtr<IDWriteFontFace> face;
  EXPECT_EQ(font->CreateFontFace(face.put()), S_OK);
  return face;
}

}  // namespace tessalind::testing
