/*
 * Opens the way to fonts: the system collection, or a face read from a font file. Both methods
 * call the DirectWrite factory that the constructor takes from shared_text_factory, and wrap the
 * native result in a component object. destroy() releases that factory, so both methods belong
 * before it.
 */
#include "text/graphics.h"

#include <string>

#include "text/font_collection.h"
#include "text/font_face.h"
#include "text/text_service.h"

namespace tessalind::text {

Graphics::Graphics() : factory_(shared_text_factory()) {}

HRESULT Graphics::GetSystemFontCollection(boolean checkForUpdates,
                                          __IFontCollectionPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IFontCollectionPublicNonVirtuals* {
    ComPtr<IDWriteFontCollection> collection;
    // Any nonzero checkForUpdates is passed on as 1.
    runtime::check(factory_->GetSystemFontCollection(collection.put(), checkForUpdates ? 1 : 0));
    return runtime::make<FontCollection>(std::move(collection)).detach();
  });
}

HRESULT Graphics::CreateFontFace(std::int32_t fontFaceType, HSTRING filePath, std::uint32_t faceIndex,
                                 std::int32_t fontFaceSimulationFlags,
                                 __IFontFacePublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IFontFacePublicNonVirtuals* {
    std::uint32_t length = 0;
    const char16_t* chars = WindowsGetStringRawBuffer(filePath, &length);
    // Copied with its explicit length into a string that ends in a zero, as the service expects; a
    // null buffer becomes an empty path.
    const std::u16string path(chars ? chars : u"", chars ? length : 0);
    ComPtr<IDWriteFontFile> file;
    runtime::check(factory_->CreateFontFileReference(path.c_str(), nullptr, file.put()),
                   u"no font file at the path");
    // The array only borrows the pointer, and file holds the reference until the call is over. The
    // count 1 passed below must match its length.
    IDWriteFontFile* const files[] = {file.get()};
    ComPtr<IDWriteFontFace> face;
    // faceIndex counts from 0 and matters for files that hold several faces. Type and simulation
    // flags are cast unchecked, so it is the service that judges them.
    runtime::check(
        factory_->CreateFontFace(static_cast<DWRITE_FONT_FACE_TYPE>(fontFaceType), 1, files, faceIndex,
                                 static_cast<DWRITE_FONT_SIMULATIONS>(fontFaceSimulationFlags), face.put()),
        u"the file holds no such font face");
    return runtime::make<FontFace>(std::move(face)).detach();
  });
}

}  // namespace tessalind::text
