// A font face: one face of a font file with its simulations, answering glyph counts,
// indices and metrics in design units, and metrics rounded to a pixel grid.
#pragma once

#include <memory>

#include "platform/com/com_object.h"
#include "platform/d2d/glyph_run_source.h"
#include "platform/dwrite/face_data.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::platform::dwrite {

// Also the 2D renderer's source of glyph coverage (its private glyph seam).
class FontFace final : public ComObject<FontFace, IDWriteFontFace, d2d::IGlyphCoverageSource> {
 public:
  FontFace(std::shared_ptr<FaceData> face, DWRITE_FONT_FACE_TYPE type, DWRITE_FONT_SIMULATIONS simulations,
           ComPtr<IDWriteFontFile> file);

  DWRITE_FONT_FACE_TYPE GetType() override;
  HRESULT GetFiles(UINT32* numberOfFiles, IDWriteFontFile** fontFiles) override;
  UINT32 GetIndex() override;
  DWRITE_FONT_SIMULATIONS GetSimulations() override;
  BOOL IsSymbolFont() override;
  void GetMetrics(DWRITE_FONT_METRICS* fontFaceMetrics) override;
  UINT16 GetGlyphCount() override;
  HRESULT GetDesignGlyphMetrics(const UINT16* glyphIndices, UINT32 glyphCount,
                                DWRITE_GLYPH_METRICS* glyphMetrics, BOOL isSideways) override;
  HRESULT GetGlyphIndices(const UINT32* codePoints, UINT32 codePointCount, UINT16* glyphIndices) override;
  HRESULT TryGetFontTable(UINT32 openTypeTableTag, const void** tableData, UINT32* tableSize,
                          void** tableContext, BOOL* exists) override;
  void ReleaseFontTable(void* tableContext) override;
  // Outlines come with the glyph rasterizer; until then E_NOTIMPL.
  HRESULT GetGlyphRunOutline(FLOAT emSize, const UINT16* glyphIndices, const FLOAT* glyphAdvances,
                             const DWRITE_GLYPH_OFFSET* glyphOffsets, UINT32 glyphCount, BOOL isSideways,
                             BOOL isRightToLeft, IDWriteGeometrySink* geometrySink) override;
  HRESULT GetRecommendedRenderingMode(FLOAT emSize, FLOAT pixelsPerDip, DWRITE_MEASURING_MODE measuringMode,
                                      IDWriteRenderingParams* renderingParams,
                                      DWRITE_RENDERING_MODE* renderingMode) override;
  HRESULT GetGdiCompatibleMetrics(FLOAT emSize, FLOAT pixelsPerDip, const DWRITE_MATRIX* transform,
                                  DWRITE_FONT_METRICS* fontFaceMetrics) override;
  HRESULT GetGdiCompatibleGlyphMetrics(FLOAT emSize, FLOAT pixelsPerDip, const DWRITE_MATRIX* transform,
                                       BOOL useGdiNatural, const UINT16* glyphIndices, UINT32 glyphCount,
                                       DWRITE_GLYPH_METRICS* glyphMetrics, BOOL isSideways) override;

  HRESULT visit_glyphs(const DWRITE_GLYPH_RUN& run, D2D1_POINT_2F baseline_origin,
                       const tessalind::d2d::Transform& world_to_device, const tessalind::d2d::IntRect& clip,
                       D2D1_TEXT_ANTIALIAS_MODE antialias, D2D1_MEASURING_MODE_VALUE measuring,
                       d2d::GlyphMaskVisitor& visitor) override;

  const std::shared_ptr<FaceData>& face() const { return face_; }

 private:
  std::shared_ptr<FaceData> face_;
  DWRITE_FONT_FACE_TYPE type_;
  DWRITE_FONT_SIMULATIONS simulations_;
  ComPtr<IDWriteFontFile> file_;
};

// A face object over a loaded face, of the type its file holds, with a file reference to its path.
HRESULT make_font_face(std::shared_ptr<FaceData> face, DWRITE_FONT_SIMULATIONS simulations,
                       IDWriteFontFace** font_face);

}  // namespace tessalind::platform::dwrite
