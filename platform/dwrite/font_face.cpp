/*
 * Gives out the metrics, glyphs, tables and drawing coverage of one opened face. Design metrics,
 * glyph indices and tables are forwarded to the shared face data once the arguments are checked.
 * The GDI-compatible calls first work out a whole number of pixels per em, then snap the design
 * values to that grid and return them still in design units. Drawing passes the face and its
 * simulations to the process's glyph coverage object.
 */
#include "platform/dwrite/font_face.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/dwrite/font_file.h"
#include "platform/dwrite/glyph_coverage.h"
#include "platform/dwrite/utf16.h"

namespace tessalind::platform::dwrite {

namespace {

// The pixel grid of a size: whole pixels per em, as the em size in pixels under the
// transform's vertical scale rounds. Zero when the size is no usable size.
double pixels_per_em(FLOAT em_size, FLOAT pixels_per_dip, const DWRITE_MATRIX* transform) {
  // The length of the second matrix row is the vertical scale, so rotation alone doesn't change
  // the size: a quarter turn has m21 and m22 of size 1 and 0, which gives 1. No transform also
  // counts as 1.
  const double scale = transform ? std::hypot(double{transform->m21}, double{transform->m22}) : 1.0;
  // An em size of 12 at 1.25 pixels per unit gives 15; 12.5 pixels would round away from zero to
  // 13.
  const double ppem = std::round(double{em_size} * pixels_per_dip * scale);
  // Accepted sizes are at least 1, so 0.0 is free to mean failure and callers can compare with it
  // exactly. A size of 0.4 pixels rounds to 0 and is refused.
  return (std::isfinite(ppem) && ppem >= 1.0 && ppem <= 16384.0) ? ppem : 0.0;
}

// A design-unit value moved onto the pixel grid: rounded to whole pixels (or up, for the
// ascent and descent, which must hold every pixel of the line), back in design units.
struct PixelGrid {
  double ppem;
  double units_per_em;
  // At 16 pixels per em and 2048 units a pixel is 128 units: 1000 units are 7.81 pixels, round to
  // 8 and come back as 1024. Both fields must be nonzero.
  long round(double design) const {
    return std::lround(std::round(design * ppem / units_per_em) * units_per_em / ppem);
  }
  // On the same grid 1800 units are 14.06 pixels and become 15, or 1920 units; plain rounding
  // would give 1792 and cut into the top pixel.
  long ceil(double design) const {
    return std::lround(std::ceil(design * ppem / units_per_em) * units_per_em / ppem);
  }
  // At 12 pixels per em and 2048 units this is 170.67, rounded to 171.
  long one_pixel() const { return std::lround(units_per_em / ppem); }
};

// Values that don't fit stop at the limit of the target type and don't wrap: for UINT16, 70000
// becomes 65535 and -5 becomes 0. The use with uint32_t needs a long wider than 32 bits, since the
// limits are converted to long.
template <typename T>
T narrow(long value) {
  return static_cast<T>(
      std::clamp<long>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

}  // namespace

// The face data and the file must not be null, as the methods use both without checking.
FontFace::FontFace(std::shared_ptr<FaceData> face, DWRITE_FONT_FACE_TYPE type,
                   DWRITE_FONT_SIMULATIONS simulations, ComPtr<IDWriteFontFile> file)
    : face_(std::move(face)), type_(type), simulations_(simulations), file_(std::move(file)) {}

DWRITE_FONT_FACE_TYPE FontFace::GetType() { return type_; }

HRESULT FontFace::GetFiles(UINT32* numberOfFiles, IDWriteFontFile** fontFiles) {
  if (!numberOfFiles) return E_INVALIDARG;
  // With a null array the caller is asking only for the count. Otherwise the count on entry must
  // leave room for one file.
  if (fontFiles) {
    if (*numberOfFiles < 1) return E_INVALIDARG;
    fontFiles[0] = file_.get();
    // The caller owns the returned pointer and releases it, so it needs a reference of its own.
    file_->AddRef();
  }
  *numberOfFiles = 1;
  return S_OK;
}

UINT32 FontFace::GetIndex() { return face_->index(); }
DWRITE_FONT_SIMULATIONS FontFace::GetSimulations() { return simulations_; }
BOOL FontFace::IsSymbolFont() { return face_->is_symbol() ? 1 : 0; }

void FontFace::GetMetrics(DWRITE_FONT_METRICS* fontFaceMetrics) {
  if (fontFaceMetrics) *fontFaceMetrics = face_->metrics();
}

UINT16 FontFace::GetGlyphCount() { return face_->glyph_count(); }

HRESULT FontFace::GetDesignGlyphMetrics(const UINT16* glyphIndices, UINT32 glyphCount,
                                        DWRITE_GLYPH_METRICS* glyphMetrics, BOOL isSideways) {
  // An empty request succeeds before the pointers are looked at, so they may be null then.
  if (glyphCount == 0) return S_OK;
  if (!glyphIndices || !glyphMetrics) return E_INVALIDARG;
  return face_->design_glyph_metrics({glyphIndices, glyphCount}, glyphMetrics, isSideways != 0);
}

HRESULT FontFace::GetGlyphIndices(const UINT32* codePoints, UINT32 codePointCount, UINT16* glyphIndices) {
  if (codePointCount == 0) return S_OK;
  if (!codePoints || !glyphIndices) return E_INVALIDARG;
  // A character the font lacks gives glyph 0 in its place and doesn't fail the call.
  for (UINT32 i = 0; i < codePointCount; ++i) glyphIndices[i] = face_->glyph_index(codePoints[i]);
  return S_OK;
}

// Table tags arrive with their first character in the lowest byte.
HRESULT FontFace::TryGetFontTable(UINT32 openTypeTableTag, const void** tableData, UINT32* tableSize,
                                  void** tableContext, BOOL* exists) {
  if (!tableData || !tableSize || !tableContext || !exists) return E_INVALIDARG;
  // The four bytes are reversed into the order the face data expects: "cmap" arrives as 0x70616D63
  // and becomes 0x636D6170.
  const UINT32 tag = (openTypeTableTag & 0xFF) << 24 | (openTypeTableTag & 0xFF00) << 8 |
                     (openTypeTableTag >> 8 & 0xFF00) | openTypeTableTag >> 24;
  hb_blob_t* handle = nullptr;
  // The handle goes out as the table context and is what ReleaseFontTable later destroys; the
  // caller must not use the table bytes after that. A missing or empty table is reported through
  // exists, with S_OK.
  const auto table = face_->table(tag, &handle);
  *tableData = table.empty() ? nullptr : table.data();
  *tableSize = static_cast<UINT32>(table.size());
  *tableContext = handle;
  *exists = table.empty() ? 0 : 1;
  return S_OK;
}

void FontFace::ReleaseFontTable(void* tableContext) {
  // Destroying a null blob does nothing, so a context that was left null may be passed.
  hb_blob_destroy(static_cast<hb_blob_t*>(tableContext));
}

HRESULT FontFace::GetGlyphRunOutline(FLOAT, const UINT16*, const FLOAT*, const DWRITE_GLYPH_OFFSET*, UINT32,
                                     BOOL, BOOL, IDWriteGeometrySink*) {
  return E_NOTIMPL;
}

// Outlines above 100 pixels per em; smooth coverage below.
HRESULT FontFace::GetRecommendedRenderingMode(FLOAT emSize, FLOAT pixelsPerDip, DWRITE_MEASURING_MODE,
                                              IDWriteRenderingParams*, DWRITE_RENDERING_MODE* renderingMode) {
  // Size alone decides; the measuring mode and rendering parameters are ignored. 75 at 1.5 pixels
  // per unit is 112.5 and gives outlines, as does exactly 100.
  if (!renderingMode) return E_INVALIDARG;
  *renderingMode = emSize * pixelsPerDip >= 100.0f ? DWRITE_RENDERING_MODE_OUTLINE
                                                   : DWRITE_RENDERING_MODE_NATURAL_SYMMETRIC;
  return S_OK;
}

HRESULT FontFace::GetGdiCompatibleMetrics(FLOAT emSize, FLOAT pixelsPerDip, const DWRITE_MATRIX* transform,
                                          DWRITE_FONT_METRICS* fontFaceMetrics) {
  if (!fontFaceMetrics) return E_INVALIDARG;
  const double ppem = pixels_per_em(emSize, pixelsPerDip, transform);
  // Refused before the output is touched, and before a zero size could be used as a divisor in the
  // grid.
  if (ppem == 0.0) return E_INVALIDARG;
  const DWRITE_FONT_METRICS& design = face_->metrics();
  const PixelGrid grid{ppem, static_cast<double>(design.designUnitsPerEm)};
  DWRITE_FONT_METRICS& m = *fontFaceMetrics;
  // The em stays the font's own, so callers scale these metrics just as they scale the design
  // ones.
  m.designUnitsPerEm = design.designUnitsPerEm;
  m.ascent = narrow<UINT16>(grid.ceil(design.ascent));
  m.descent = narrow<UINT16>(grid.ceil(design.descent));
  m.lineGap = narrow<std::int16_t>(grid.round(design.lineGap));
  m.capHeight = narrow<UINT16>(grid.round(design.capHeight));
  m.xHeight = narrow<UINT16>(grid.round(design.xHeight));
  m.underlinePosition = narrow<std::int16_t>(grid.round(design.underlinePosition));
  // A line is at least one pixel thick.
  m.underlineThickness = narrow<UINT16>(std::max(grid.round(design.underlineThickness), grid.one_pixel()));
  m.strikethroughPosition = narrow<std::int16_t>(grid.round(design.strikethroughPosition));
  // At 16 pixels per em and 2048 units, a thickness of 50 is 0.39 pixels and rounds to 0; the
  // maximum raises it to 128, one pixel.
  m.strikethroughThickness =
      narrow<UINT16>(std::max(grid.round(design.strikethroughThickness), grid.one_pixel()));
  return S_OK;
}

HRESULT FontFace::GetGdiCompatibleGlyphMetrics(FLOAT emSize, FLOAT pixelsPerDip,
                                               const DWRITE_MATRIX* transform, BOOL,
                                               const UINT16* glyphIndices, UINT32 glyphCount,
                                               DWRITE_GLYPH_METRICS* glyphMetrics, BOOL isSideways) {
  const double ppem = pixels_per_em(emSize, pixelsPerDip, transform);
  if (ppem == 0.0) return E_INVALIDARG;
  // The design metrics are written straight into the caller's array and then snapped in place. The
  // size was checked before this, so a bad size leaves the array as it was, and fails even when
  // there are no glyphs.
  if (const HRESULT hr = GetDesignGlyphMetrics(glyphIndices, glyphCount, glyphMetrics, isSideways);
      FAILED(hr))
    return hr;
  const PixelGrid grid{ppem, static_cast<double>(face_->metrics().designUnitsPerEm)};
  for (UINT32 i = 0; i < glyphCount; ++i) {
    DWRITE_GLYPH_METRICS& g = glyphMetrics[i];
    // Each value is rounded by itself, so advances are whole pixels but bearings and ink need not
    // add up to exactly the same advance. At 16 pixels per em and 2048 units, an advance of 1139
    // becomes 1152, 9 pixels.
    g.advanceWidth = narrow<std::uint32_t>(grid.round(g.advanceWidth));
    g.advanceHeight = narrow<std::uint32_t>(grid.round(g.advanceHeight));
    g.leftSideBearing = narrow<std::int32_t>(grid.round(g.leftSideBearing));
    g.rightSideBearing = narrow<std::int32_t>(grid.round(g.rightSideBearing));
    g.topSideBearing = narrow<std::int32_t>(grid.round(g.topSideBearing));
    g.bottomSideBearing = narrow<std::int32_t>(grid.round(g.bottomSideBearing));
    g.verticalOriginY = narrow<std::int32_t>(grid.round(g.verticalOriginY));
  }
  return S_OK;
}

// Aliased text is drawn with whole-pixel coverage; every other mode smooths its edges.
HRESULT FontFace::visit_glyphs(const DWRITE_GLYPH_RUN& run, D2D1_POINT_2F baseline_origin,
                               const tessalind::d2d::Transform& world_to_device,
                               const tessalind::d2d::IntRect& clip, D2D1_TEXT_ANTIALIAS_MODE antialias,
                               D2D1_MEASURING_MODE_VALUE, d2d::GlyphMaskVisitor& visitor) {
  // The measuring mode has no influence on the coverage. The simulations go along because the face
  // data doesn't include them.
  return GlyphCoverage::instance().visit(*face_, simulations_, run, baseline_origin, world_to_device, clip,
                                         antialias != D2D1_TEXT_ANTIALIAS_MODE_ALIASED, visitor);
}

// Neither pointer is checked here, so callers must pass a loaded face and a valid out pointer.
HRESULT make_font_face(std::shared_ptr<FaceData> face, DWRITE_FONT_SIMULATIONS simulations,
                       IDWriteFontFace** font_face) {
  // The container is tested before the outlines, in line with face_type_fits: a CFF face in a
  // collection is typed as a collection. A single file without CFF outlines is called TrueType.
  const DWRITE_FONT_FACE_TYPE type = face->file_kind() == FontFileKind::collection
                                         ? DWRITE_FONT_FACE_TYPE_TRUETYPE_COLLECTION
                                     : face->has_cff_outlines() ? DWRITE_FONT_FACE_TYPE_CFF
                                                                : DWRITE_FONT_FACE_TYPE_TRUETYPE;
  // The path has to be read before the face is moved into the new object below. attach takes over
  // the reference that make_object returns and adds none, so the file isn't kept alive by a
  // surplus one.
  auto file = ComPtr<IDWriteFontFile>::attach(make_object<FontFile>(from_utf8(face->path())));
  if (!file) return E_OUTOFMEMORY;
  *font_face = make_object<FontFace>(std::move(face), type, simulations, std::move(file));
  return *font_face ? S_OK : E_OUTOFMEMORY;
}

}  // namespace tessalind::platform::dwrite
