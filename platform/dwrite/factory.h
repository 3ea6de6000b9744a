// The text service's factory: the system font collection, font files and faces, text
// formats and layouts. The shared factory is one object for the process.
#pragma once

#include "platform/com/com_object.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::platform::dwrite {

class Factory final : public ComObject<Factory, IDWriteFactory1> {
 public:
  void* query_extra(REFIID riid) {
    return riid == IDWriteFactory::iid ? static_cast<IDWriteFactory*>(this) : nullptr;
  }

  HRESULT GetSystemFontCollection(IDWriteFontCollection** fontCollection, BOOL checkForUpdates) override;
  // Custom collections, loaders, rendering parameters, typography, GDI interop, trimming
  // signs, analyzers, number substitution and glyph-run analysis are not offered: E_NOTIMPL.
  HRESULT CreateCustomFontCollection(IDWriteFontCollectionLoader* collectionLoader, const void* collectionKey,
                                     UINT32 collectionKeySize,
                                     IDWriteFontCollection** fontCollection) override;
  HRESULT RegisterFontCollectionLoader(IDWriteFontCollectionLoader* fontCollectionLoader) override;
  HRESULT UnregisterFontCollectionLoader(IDWriteFontCollectionLoader* fontCollectionLoader) override;
  // DWRITE_E_FILENOTFOUND when nothing is at the path.
  HRESULT CreateFontFileReference(const WCHAR* filePath, const FILETIME* lastWriteTime,
                                  IDWriteFontFile** fontFile) override;
  HRESULT CreateCustomFontFileReference(const void* fontFileReferenceKey, UINT32 fontFileReferenceKeySize,
                                        IDWriteFontFileLoader* fontFileLoader,
                                        IDWriteFontFile** fontFile) override;
  // One file; the type must be what the file holds (a collection for a collection file,
  // CFF or TrueType outlines for a single face); DWRITE_E_FILEFORMAT otherwise, for bytes
  // that are no font, and for an index past the file's faces.
  HRESULT CreateFontFace(DWRITE_FONT_FACE_TYPE fontFaceType, UINT32 numberOfFiles,
                         IDWriteFontFile* const* fontFiles, UINT32 faceIndex,
                         DWRITE_FONT_SIMULATIONS fontFaceSimulationFlags,
                         IDWriteFontFace** fontFace) override;
  HRESULT CreateRenderingParams(IDWriteRenderingParams** renderingParams) override;
  HRESULT CreateMonitorRenderingParams(void* monitor, IDWriteRenderingParams** renderingParams) override;
  HRESULT CreateCustomRenderingParams(FLOAT gamma, FLOAT enhancedContrast, FLOAT clearTypeLevel,
                                      DWRITE_PIXEL_GEOMETRY pixelGeometry,
                                      DWRITE_RENDERING_MODE renderingMode,
                                      IDWriteRenderingParams** renderingParams) override;
  HRESULT RegisterFontFileLoader(IDWriteFontFileLoader* fontFileLoader) override;
  HRESULT UnregisterFontFileLoader(IDWriteFontFileLoader* fontFileLoader) override;
  // E_INVALIDARG for a null name or locale, a size that is not positive and finite, or a
  // weight, style or stretch outside its range.
  HRESULT CreateTextFormat(const WCHAR* fontFamilyName, IDWriteFontCollection* fontCollection,
                           DWRITE_FONT_WEIGHT fontWeight, DWRITE_FONT_STYLE fontStyle,
                           DWRITE_FONT_STRETCH fontStretch, FLOAT fontSize, const WCHAR* localeName,
                           IDWriteTextFormat** textFormat) override;
  HRESULT CreateTypography(IDWriteTypography** typography) override;
  HRESULT GetGdiInterop(IDWriteGdiInterop** gdiInterop) override;
  // E_INVALIDARG for a null format, null text with a length, or a negative or NaN box side.
  HRESULT CreateTextLayout(const WCHAR* string, UINT32 stringLength, IDWriteTextFormat* textFormat,
                           FLOAT maxWidth, FLOAT maxHeight, IDWriteTextLayout** textLayout) override;
  HRESULT CreateGdiCompatibleTextLayout(const WCHAR* string, UINT32 stringLength,
                                        IDWriteTextFormat* textFormat, FLOAT layoutWidth, FLOAT layoutHeight,
                                        FLOAT pixelsPerDip, const DWRITE_MATRIX* transform,
                                        BOOL useGdiNatural, IDWriteTextLayout** textLayout) override;
  HRESULT CreateEllipsisTrimmingSign(IDWriteTextFormat* textFormat,
                                     IDWriteInlineObject** trimmingSign) override;
  HRESULT CreateTextAnalyzer(IDWriteTextAnalyzer** textAnalyzer) override;
  HRESULT CreateNumberSubstitution(std::int32_t substitutionMethod, const WCHAR* localeName,
                                   BOOL ignoreUserOverride,
                                   IDWriteNumberSubstitution** numberSubstitution) override;
  HRESULT CreateGlyphRunAnalysis(const DWRITE_GLYPH_RUN* glyphRun, FLOAT pixelsPerDip,
                                 const DWRITE_MATRIX* transform, DWRITE_RENDERING_MODE renderingMode,
                                 DWRITE_MEASURING_MODE measuringMode, FLOAT baselineOriginX,
                                 FLOAT baselineOriginY, IDWriteGlyphRunAnalysis** glyphRunAnalysis) override;
  // There are no end-user-defined characters on this system: an empty collection is not made, E_NOTIMPL.
  HRESULT GetEudcFontCollection(IDWriteFontCollection** fontCollection, BOOL checkForUpdates) override;
  HRESULT CreateCustomRenderingParams(FLOAT gamma, FLOAT enhancedContrast, FLOAT enhancedContrastGrayscale,
                                      FLOAT clearTypeLevel, DWRITE_PIXEL_GEOMETRY pixelGeometry,
                                      DWRITE_RENDERING_MODE renderingMode,
                                      IDWriteRenderingParams1** renderingParams) override;
};

}  // namespace tessalind::platform::dwrite
