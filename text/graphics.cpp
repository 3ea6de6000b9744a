/*
 * Hands out the system font collection and font faces through one text service factory, which the
 * constructor takes from shared_text_factory() and destroy() drops. Each native object is returned
 * in a component wrapper whose reference is detached to the caller. A font face takes two steps, a
 * file reference made from the path and then a face made from that reference, and each step has
 * its own error text.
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
    const std::u16string path(chars ? chars : u"", chars ? length : 0);
    // A null string ends up here too, since it was copied as an empty path.
    if (path.empty()) runtime::RaiseFromHResult(E_INVALIDARG, u"filePath must not be empty");
    // Raises, so nothing after a failed step runs; the service's own hr is kept and only the
    // message is added.
    const auto refuse = [&](HRESULT hr, std::u16string_view reason) {
      runtime::RaiseFromHResult(hr, u"filePath \"" + path + u"\": " + std::u16string(reason));
    };
    ComPtr<IDWriteFontFile> file;
    if (const HRESULT hr = factory_->CreateFontFileReference(path.c_str(), nullptr, file.put()); FAILED(hr))
      refuse(hr, u"no such file or directory, or it cannot be read");
    // One file is passed, so faceIndex selects among the faces inside it.
    IDWriteFontFile* const files[] = {file.get()};
    ComPtr<IDWriteFontFace> face;
    if (const HRESULT hr = factory_->CreateFontFace(
            static_cast<DWRITE_FONT_FACE_TYPE>(fontFaceType), 1, files, faceIndex,
            static_cast<DWRITE_FONT_SIMULATIONS>(fontFaceSimulationFlags), face.put());
        FAILED(hr))
      refuse(hr, u"not a font file of fontFaceType, or it holds no face at faceIndex");
    return runtime::make<FontFace>(std::move(face)).detach();
  });
}

}  // namespace tessalind::text
