/*
 * Checks arguments at the entrance of the text service, then builds fonts, formats and layouts or
 * refuses with E_NOTIMPL. A font file object carries a path; creating a face reads that path back,
 * loads the face data and compares it with the requested type. Text formats and layouts both pass
 * through a FormatState: a format fills one from the caller's arguments, a layout fills a new one
 * by querying the format. The factory methods here keep no state of their own; what is shared is
 * the process-wide system collection and the factory object held by the exported creation
 * function.
 */
#include "platform/dwrite/factory.h"

#include <sys/stat.h>

#include <cmath>

#include "platform/dwrite/face_data.h"
#include "platform/dwrite/font_collection.h"
#include "platform/dwrite/font_face.h"
#include "platform/dwrite/font_file.h"
#include "platform/dwrite/system_fonts.h"
#include "platform/dwrite/text_format.h"
#include "platform/dwrite/text_layout.h"
#include "platform/dwrite/utf16.h"

namespace tessalind::platform::dwrite {

namespace {

// The out pointer is cleared even though the call fails, so a caller that looks at the pointer
// before the result finds null. A null out pointer is tolerated and gives the same E_NOTIMPL.
template <typename T>
HRESULT not_offered(T** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

// For a collection file the container alone decides and the outlines are not looked at. A CFF face
// inside a collection therefore fits TRUETYPE_COLLECTION and is refused as CFF, which needs a
// single-face file. Types without a case fit nothing.
bool face_type_fits(DWRITE_FONT_FACE_TYPE type, const FaceData& face) {
  switch (type) {
    case DWRITE_FONT_FACE_TYPE_TRUETYPE_COLLECTION:
      return face.file_kind() == FontFileKind::collection;
    case DWRITE_FONT_FACE_TYPE_CFF:
      return face.file_kind() == FontFileKind::single && face.has_cff_outlines();
    case DWRITE_FONT_FACE_TYPE_TRUETYPE:
      return face.file_kind() == FontFileKind::single && face.has_truetype_outlines();
    default:
      return false;
  }
}

}  // namespace

HRESULT Factory::GetSystemFontCollection(IDWriteFontCollection** fontCollection, BOOL checkForUpdates) {
  // Any nonzero BOOL counts as true. The out pointer is checked and cleared by the callee.
  return system_font_collection(checkForUpdates != 0, fontCollection);
}

HRESULT Factory::CreateCustomFontCollection(IDWriteFontCollectionLoader*, const void*, UINT32,
                                            IDWriteFontCollection** fontCollection) {
  return not_offered(fontCollection);
}
// Registration has no out pointer to clear, so it bypasses not_offered. Since custom collections
// are refused as well, a registered loader would have no call to serve.
HRESULT Factory::RegisterFontCollectionLoader(IDWriteFontCollectionLoader*) { return E_NOTIMPL; }
HRESULT Factory::UnregisterFontCollectionLoader(IDWriteFontCollectionLoader*) { return E_NOTIMPL; }

// The file time is ignored. The path is tested here but the font bytes are not read, so a file
// that is no font still gets a reference and is first refused when a face is made from it.
HRESULT Factory::CreateFontFileReference(const WCHAR* filePath, const FILETIME*, IDWriteFontFile** fontFile) {
  if (!fontFile) return E_INVALIDARG;
  *fontFile = nullptr;
  // The null test must come before the read of the first character.
  if (!filePath || !*filePath) return E_INVALIDARG;
  std::u16string path(filePath);
  // The struct keyword is needed because the function stat has the same name as the type.
  struct stat info {};
  // The file system is asked with the UTF-8 form, while the font file object keeps the UTF-16 one.
  // Every stat failure is reported as not found, whatever its cause.
  if (stat(to_utf8(path).c_str(), &info) != 0) return DWRITE_E_FILENOTFOUND;
  *fontFile = make_object<FontFile>(std::move(path));
  // make_object signals failure with null, which leaves the out pointer null as well.
  return *fontFile ? S_OK : E_OUTOFMEMORY;
}

HRESULT Factory::CreateCustomFontFileReference(const void*, UINT32, IDWriteFontFileLoader*,
                                               IDWriteFontFile** fontFile) {
  return not_offered(fontFile);
}

HRESULT Factory::CreateFontFace(DWRITE_FONT_FACE_TYPE fontFaceType, UINT32 numberOfFiles,
                                IDWriteFontFile* const* fontFiles, UINT32 faceIndex,
                                DWRITE_FONT_SIMULATIONS fontFaceSimulationFlags, IDWriteFontFace** fontFace) {
  if (!fontFace) return E_INVALIDARG;
  *fontFace = nullptr;
  // The order matters: the first array element is read only once the count is one and the array is
  // not null.
  if (numberOfFiles != 1 || !fontFiles || !fontFiles[0]) return E_INVALIDARG;
  // A value outside this range is a bad argument. One inside it that face_type_fits has no case
  // for gets further and ends as DWRITE_E_FILEFORMAT, after the file has been loaded.
  if (fontFaceType < 0 || fontFaceType > DWRITE_FONT_FACE_TYPE_RAW_CFF) return E_INVALIDARG;
  // Bold is 1 and oblique is 2, so 0 to 3 pass, and a value with another bit, such as 4, is
  // refused.
  if (fontFaceSimulationFlags & ~(DWRITE_FONT_SIMULATIONS_BOLD | DWRITE_FONT_SIMULATIONS_OBLIQUE))
    return E_INVALIDARG;
  std::string path;
  // The face is loaded by path, so a file object that yields none can't be used.
  if (!path_of_font_file(fontFiles[0], &path)) return E_INVALIDARG;
  std::shared_ptr<FaceData> face;
  // Loading has to precede the type check, because what the file holds is known only from the
  // loaded data. The loader's error goes back unchanged.
  if (const HRESULT hr = FaceData::load_file(path, faceIndex, &face); FAILED(hr)) return hr;
  if (!face_type_fits(fontFaceType, *face)) return DWRITE_E_FILEFORMAT;
  // The face keeps the caller's own file object and returns it from GetFiles; make_font_face, in
  // contrast, creates a new one from the path.
  auto* made = make_object<FontFace>(std::move(face), fontFaceType, fontFaceSimulationFlags,
                                     ComPtr<IDWriteFontFile>(fontFiles[0]));
  if (!made) return E_OUTOFMEMORY;
  *fontFace = made;
  return S_OK;
}

HRESULT Factory::CreateRenderingParams(IDWriteRenderingParams** renderingParams) {
  return not_offered(renderingParams);
}
HRESULT Factory::CreateMonitorRenderingParams(void*, IDWriteRenderingParams** renderingParams) {
  return not_offered(renderingParams);
}
HRESULT Factory::CreateCustomRenderingParams(FLOAT, FLOAT, FLOAT, DWRITE_PIXEL_GEOMETRY,
                                             DWRITE_RENDERING_MODE,
                                             IDWriteRenderingParams** renderingParams) {
  return not_offered(renderingParams);
}
// Custom file references are refused too, so fonts are opened by path and file loaders have no
// part in it.
HRESULT Factory::RegisterFontFileLoader(IDWriteFontFileLoader*) { return E_NOTIMPL; }
HRESULT Factory::UnregisterFontFileLoader(IDWriteFontFileLoader*) { return E_NOTIMPL; }

HRESULT Factory::CreateTextFormat(const WCHAR* fontFamilyName, IDWriteFontCollection* fontCollection,
                                  DWRITE_FONT_WEIGHT fontWeight, DWRITE_FONT_STYLE fontStyle,
                                  DWRITE_FONT_STRETCH fontStretch, FLOAT fontSize, const WCHAR* localeName,
                                  IDWriteTextFormat** textFormat) {
  if (!textFormat) return E_INVALIDARG;
  *textFormat = nullptr;
  if (!fontFamilyName || !localeName) return E_INVALIDARG;
  // The first test refuses zero, negative sizes and NaN, for which the comparison is false;
  // positive infinity gets past it and is stopped by isfinite.
  if (!(fontSize > 0.0f) || !std::isfinite(fontSize)) return E_INVALIDARG;
  // Both ends of the ranges are allowed: weight 1 to 999, style 0 to 2, stretch 1 to 9. A stretch
  // of 0, the undefined value, is refused.
  if (fontWeight < 1 || fontWeight > 999 || fontStyle < 0 || fontStyle > 2 || fontStretch < 1 ||
      fontStretch > 9)
    return E_INVALIDARG;
  FormatState state;
  // A null collection stands for the system one, resolved now and without looking for font
  // changes. The format thus holds a definite collection from its creation on.
  if (fontCollection) {
    state.collection = ComPtr(fontCollection);
  } else if (const HRESULT hr = system_font_collection(false, state.collection.put()); FAILED(hr)) {
    return hr;
  }
  // The family is stored without being looked up, so an unknown name is no error here. Alignment,
  // wrapping, reading direction and line spacing are not parameters and keep the initial values of
  // FormatState.
  state.style.family = fontFamilyName;
  // The members are filled by position as weight, stretch, style, which is not the order of the
  // parameters.
  state.style.attributes = {fontWeight, fontStretch, fontStyle};
  state.style.size = fontSize;
  state.style.locale = localeName;
  *textFormat = make_object<TextFormat>(std::move(state));
  return *textFormat ? S_OK : E_OUTOFMEMORY;
}

HRESULT Factory::CreateTypography(IDWriteTypography** typography) { return not_offered(typography); }
HRESULT Factory::GetGdiInterop(IDWriteGdiInterop** gdiInterop) { return not_offered(gdiInterop); }

HRESULT Factory::CreateTextLayout(const WCHAR* string, UINT32 stringLength, IDWriteTextFormat* textFormat,
                                  FLOAT maxWidth, FLOAT maxHeight, IDWriteTextLayout** textLayout) {
  if (!textLayout) return E_INVALIDARG;
  *textLayout = nullptr;
  // Null text is accepted when its length is zero and gives an empty layout.
  if (!textFormat || (!string && stringLength > 0)) return E_INVALIDARG;
  // The negated comparisons also catch NaN. Zero and positive infinity both pass.
  if (!(maxWidth >= 0.0f) || !(maxHeight >= 0.0f)) return E_INVALIDARG;
  // The layout copies the format through its interface, so later changes to the format don't reach it.
  FormatState state;
  // The reported lengths leave out the terminator, while the getters need room for it: a name of 5
  // characters takes a buffer of 6.
  std::u16string family(textFormat->GetFontFamilyNameLength() + 1, u'\0');
  std::u16string locale(textFormat->GetLocaleNameLength() + 1, u'\0');
  // A getter that fails makes the format unusable as an argument, so its own error code is
  // replaced by E_INVALIDARG.
  if (FAILED(textFormat->GetFontFamilyName(family.data(), static_cast<UINT32>(family.size()))) ||
      FAILED(textFormat->GetLocaleName(locale.data(), static_cast<UINT32>(locale.size()))))
    return E_INVALIDARG;
  // Assigning through c_str() stops at the terminator. Assigning the buffer itself would carry the
  // trailing null into the name, making it 6 characters long in place of 5.
  state.style.family = family.c_str();
  state.style.locale = locale.c_str();
  state.style.attributes = {textFormat->GetFontWeight(), textFormat->GetFontStretch(),
                            textFormat->GetFontStyle()};
  state.style.size = textFormat->GetFontSize();
  state.style.text_alignment = textFormat->GetTextAlignment();
  state.style.paragraph_alignment = textFormat->GetParagraphAlignment();
  state.style.wrapping = textFormat->GetWordWrapping();
  state.style.reading_direction = textFormat->GetReadingDirection();
  // Line spacing is three values read by one call. The collection is taken from the format too, so
  // the layout uses the same fonts.
  if (FAILED(textFormat->GetLineSpacing(&state.style.line_spacing_method, &state.style.line_spacing,
                                        &state.style.baseline)) ||
      FAILED(textFormat->GetFontCollection(state.collection.put())))
    return E_INVALIDARG;
  // The explicit length means the text needs no terminator and may contain null characters. The
  // null case has its own branch so that no view is built over a null pointer.
  std::u16string text(string ? std::u16string_view(string, stringLength) : std::u16string_view());
  *textLayout = make_object<TextLayout>(std::move(text), std::move(state), maxWidth, maxHeight);
  return *textLayout ? S_OK : E_OUTOFMEMORY;
}

HRESULT Factory::CreateGdiCompatibleTextLayout(const WCHAR*, UINT32, IDWriteTextFormat*, FLOAT, FLOAT, FLOAT,
                                               const DWRITE_MATRIX*, BOOL, IDWriteTextLayout** textLayout) {
  return not_offered(textLayout);
}
HRESULT Factory::CreateEllipsisTrimmingSign(IDWriteTextFormat*, IDWriteInlineObject** trimmingSign) {
  return not_offered(trimmingSign);
}
HRESULT Factory::CreateTextAnalyzer(IDWriteTextAnalyzer** textAnalyzer) { return not_offered(textAnalyzer); }
HRESULT Factory::CreateNumberSubstitution(std::int32_t, const WCHAR*, BOOL,
                                          IDWriteNumberSubstitution** numberSubstitution) {
  return not_offered(numberSubstitution);
}
HRESULT Factory::CreateGlyphRunAnalysis(const DWRITE_GLYPH_RUN*, FLOAT, const DWRITE_MATRIX*,
                                        DWRITE_RENDERING_MODE, DWRITE_MEASURING_MODE, FLOAT, FLOAT,
                                        IDWriteGlyphRunAnalysis** glyphRunAnalysis) {
  return not_offered(glyphRunAnalysis);
}
HRESULT Factory::GetEudcFontCollection(IDWriteFontCollection** fontCollection, BOOL) {
  return not_offered(fontCollection);
}
// This overload comes from IDWriteFactory1 and differs by a fourth FLOAT and by the interface it
// returns; not_offered deduces that interface from the pointer.
HRESULT Factory::CreateCustomRenderingParams(FLOAT, FLOAT, FLOAT, FLOAT, DWRITE_PIXEL_GEOMETRY,
                                             DWRITE_RENDERING_MODE,
                                             IDWriteRenderingParams1** renderingParams) {
  return not_offered(renderingParams);
}

}  // namespace tessalind::platform::dwrite

using tessalind::platform::dwrite::Factory;

// An isolated request gets a new factory each time, a shared one the process's single object. The
// interface is chosen by iid in both cases, and the out pointer is null on the argument errors
// that follow its clearing.
extern "C" HRESULT DWriteCreateFactory(DWRITE_FACTORY_TYPE factoryType, REFIID iid, IUnknown** factory) {
  if (!factory) return E_INVALIDARG;
  *factory = nullptr;
  if (factoryType == DWRITE_FACTORY_TYPE_ISOLATED)
    return tessalind::platform::make_and_query<Factory>(iid, reinterpret_cast<void**>(factory));
  // Unknown types are turned away before the shared factory is created. Its static initialization
  // runs once, even when several threads arrive together.
  if (factoryType != DWRITE_FACTORY_TYPE_SHARED) return E_INVALIDARG;
  // Made once and kept for the process; every caller gets a reference to the same object.
  static Factory* const shared = tessalind::platform::make_object<Factory>();
  if (!shared) return E_OUTOFMEMORY;
  // QueryInterface adds the caller's reference. The static pointer keeps its own, so callers that
  // balance their references can't destroy the shared factory.
  return shared->QueryInterface(iid, reinterpret_cast<void**>(factory));
}
