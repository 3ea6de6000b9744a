/*
 * Converts between the component's signed glyph indices, code points and matrices and the types
 * the text service uses, around one wrapped font face. Input arrays are copied into vectors before
 * the native call, and array results are copied into runtime arrays for the caller. Both glyph
 * metrics methods read indices through glyphs_of and build their result with to_result, while the
 * two GDI-compatible methods share transform_of. Arguments are converted first, so a bad one is
 * raised before the service is called.
 */
#include "text/font_face.h"

#include <vector>

#include "resources/matrix.h"
#include "runtime/array.h"
#include "text/text_service.h"

namespace tessalind::text {

namespace {

// Used for a null transform: scale 1 on both axes, no skew and no offset.
constexpr DWRITE_MATRIX identity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

DWRITE_MATRIX transform_of(__IMatrixPublicNonVirtuals* transform) {
  if (!transform) return identity;
  // The matrix is read through the implementation class, not the interface, so an object that is
  // not this component's Matrix has to be refused.
  const auto matrix = runtime::implementation_of<resources::Matrix>(transform);
  if (!matrix)
    throw Platform::InvalidArgumentException(u"transform must be null or a Matrix of this component");
  return matrix->dwrite_layout();
}

// The caller's glyph indices as the service's 16-bit indices, read with the array checks.
std::vector<UINT16> glyphs_of(std::uint32_t length, std::int16_t* items) {
  const auto in = runtime::Array<std::int16_t>::wrap(length, items);
  // Reading the last element first lets a failing array check stop the call before the vector is
  // allocated. A length of 3 reads index 2; a length of 0 must skip this, as length - 1 would wrap
  // to UINT32_MAX.
  if (length != 0) in.at(length - 1);
  std::vector<UINT16> glyphs(length);
  // The cast keeps all 16 bits, so -25536 becomes glyph 40000.
  for (std::uint32_t i = 0; i < length; ++i) glyphs[i] = static_cast<UINT16>(in.at(i));
  return glyphs;
}

// Keeps the order and count of the metrics, so entry i belongs to the caller's glyph i, repeated
// glyphs included.
runtime::Array<GlyphMetrics> to_result(const std::vector<DWRITE_GLYPH_METRICS>& metrics) {
  auto out = runtime::Array<GlyphMetrics>::allocate(static_cast<std::uint32_t>(metrics.size()));
  for (std::uint32_t i = 0; i < out.size(); ++i) out.at(i) = to_glyph_metrics(metrics[i]);
  return out;
}

}  // namespace

HRESULT FontFace::GetGlyphCount(std::uint16_t* result) {
  return runtime::invoke(this, result, [&] { return native_->GetGlyphCount(); });
}

HRESULT FontFace::GetMetrics(FontMetrics* result) {
  return runtime::invoke(this, result, [&] {
    DWRITE_FONT_METRICS metrics{};
    // This native call returns no HRESULT, so there is nothing to check, unlike in
    // GetGdiCompatibleMetrics.
    native_->GetMetrics(&metrics);
    return to_font_metrics(metrics);
  });
}

HRESULT FontFace::IsSymbolFont(boolean* result) {
  // Compared with 0 rather than cast, because a BOOL is an int and narrowing a value such as 256
  // to the one-byte boolean would give 0.
  return runtime::invoke(this, result, [&]() -> boolean { return native_->IsSymbolFont() != 0 ? 1 : 0; });
}

HRESULT FontFace::GetSimulations(std::int32_t* result) {
  return runtime::invoke(this, result, [&] { return static_cast<std::int32_t>(native_->GetSimulations()); });
}

HRESULT FontFace::GetDesignGlyphMetrics(std::uint32_t glyphIndicesLength, std::int16_t* glyphIndices,
                                        boolean isSideways, std::uint32_t* resultLength,
                                        GlyphMetrics** result) {
  return runtime::invoke(this, resultLength, result, [&] {
    const std::vector<UINT16> glyphs = glyphs_of(glyphIndicesLength, glyphIndices);
    // The service writes one entry for each glyph index, so the vector must have its full size
    // before the call.
    std::vector<DWRITE_GLYPH_METRICS> metrics(glyphs.size());
    runtime::check(native_->GetDesignGlyphMetrics(glyphs.data(), static_cast<UINT32>(glyphs.size()),
                                                  metrics.data(), isSideways ? 1 : 0));
    return to_result(metrics);
  });
}

HRESULT FontFace::GetGlyphIndices(std::uint32_t codePointsLength, std::int32_t* codePoints,
                                  std::uint32_t* resultLength, std::int16_t** result) {
  return runtime::invoke(this, resultLength, result, [&] {
    const auto in = runtime::Array<std::int32_t>::wrap(codePointsLength, codePoints);
    // The same early check as in glyphs_of, made before the two vectors and the result are
    // allocated.
    if (codePointsLength != 0) in.at(codePointsLength - 1);
    std::vector<UINT32> code_points(codePointsLength);
    for (std::uint32_t i = 0; i < codePointsLength; ++i) code_points[i] = static_cast<UINT32>(in.at(i));
    std::vector<UINT16> glyphs(codePointsLength);
    runtime::check(native_->GetGlyphIndices(code_points.data(), codePointsLength, glyphs.data()));
    auto out = runtime::Array<std::int16_t>::allocate(codePointsLength);
    // Glyph 40000 goes out as -25536, and glyphs_of restores it when the caller passes it to a
    // metrics method.
    for (std::uint32_t i = 0; i < codePointsLength; ++i) out.at(i) = static_cast<std::int16_t>(glyphs[i]);
    return out;
  });
}

HRESULT FontFace::GetGdiCompatibleGlyphMetrics(float emSize, float pixelsPerDip,
                                               __IMatrixPublicNonVirtuals* transform, boolean useGdiNatural,
                                               std::uint32_t glyphIndicesLength, std::int16_t* glyphIndices,
                                               boolean isSideways, std::uint32_t* resultLength,
                                               GlyphMetrics** result) {
  return runtime::invoke(this, resultLength, result, [&] {
    // The transform is converted before the glyphs, so when both are bad the caller sees the
    // transform's error.
    const DWRITE_MATRIX matrix = transform_of(transform);
    const std::vector<UINT16> glyphs = glyphs_of(glyphIndicesLength, glyphIndices);
    std::vector<DWRITE_GLYPH_METRICS> metrics(glyphs.size());
    runtime::check(native_->GetGdiCompatibleGlyphMetrics(emSize, pixelsPerDip, &matrix, useGdiNatural ? 1 : 0,
                                                         glyphs.data(), static_cast<UINT32>(glyphs.size()),
                                                         metrics.data(), isSideways ? 1 : 0));
    return to_result(metrics);
  });
}

HRESULT FontFace::GetGdiCompatibleMetrics(float emSize, float pixelsPerDip,
                                          __IMatrixPublicNonVirtuals* transform, FontMetrics* result) {
  return runtime::invoke(this, result, [&] {
    const DWRITE_MATRIX matrix = transform_of(transform);
    DWRITE_FONT_METRICS metrics{};
    runtime::check(native_->GetGdiCompatibleMetrics(emSize, pixelsPerDip, &matrix, &metrics));
    return to_font_metrics(metrics);
  });
}

}  // namespace tessalind::text
