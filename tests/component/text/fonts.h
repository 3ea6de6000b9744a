// The font classes as a client reaches them: Graphics, then the collection or a face.
#pragma once

#include "tests/component/client.h"
#include "tests/platform/dwrite/font_files.h"

namespace tessalind::testing {

// Gives the font tests short ways to reach the component's font classes. Both system_fonts and
// create_face go through a temporary Graphics object that is released when their call ends, so
// what they hand out has to work without it. The helpers that must succeed check this themselves
// and carry on after a failure, while create_face returns its HRESULT so that tests can expect
// errors.
inline ComPtr<WinRT::__IGraphicsPublicNonVirtuals> graphics() {
  return activate<WinRT::__IGraphicsPublicNonVirtuals>(WinRT::RuntimeClass_Graphics);
}

inline ComPtr<WinRT::__IFontCollectionPublicNonVirtuals> system_fonts() {
  ComPtr<WinRT::__IFontCollectionPublicNonVirtuals> collection;
  EXPECT_EQ(graphics()->GetSystemFontCollection(0, collection.put()), S_OK);
  return collection;
}

constexpr std::int32_t truetype_face = 1;

// The text service's failures, as a client receives them.
constexpr HRESULT font_file_format_error = make_hresult(0x88985000);
constexpr HRESULT no_font_error = make_hresult(0x88985002);
constexpr HRESULT font_file_not_found = make_hresult(0x88985003);
constexpr HRESULT font_file_access_error = make_hresult(0x88985004);

inline HRESULT create_face(const std::string& path, ComPtr<WinRT::__IFontFacePublicNonVirtuals>* face,
                           std::int32_t type = truetype_face, std::uint32_t index = 0,
                           std::int32_t simulations = 0) {
  const HString file(utf16(path));
  return graphics()->CreateFontFace(type, file.get(), index, simulations, face->put());
}

// Copies the characters, because the view points into the HString that is destroyed on return.
inline std::u16string string_of(WinRT::__ILocalizedStringsPublicNonVirtuals* strings, std::uint32_t index) {
  HString text;
  EXPECT_EQ(strings->GetString(index, text.put()), S_OK);
  return std::u16string(text.view());
}

}  // namespace tessalind::testing
