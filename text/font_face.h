// FontFace: one font face, over the text service's face: glyph counts, indices and
// metrics. GlyphRun, FontCollection and drawing read the native face it holds.
#pragma once

#include "runtime/activation_factory.h"
#include "tessalind/component/text.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::text {

using ABI::Quorvantel::Tessalind::WinRT::__IFontFacePublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::__IMatrixPublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::FontMetrics;
using ABI::Quorvantel::Tessalind::WinRT::GlyphMetrics;

// Wraps a native face that is set once, at construction, and that no method here replaces. The
// methods only read from it.
class FontFace final : public runtime::RuntimeClass<FontFace, u"FontFace", __IFontFacePublicNonVirtuals> {
 public:
  // Takes the reference by value and moves it in, so a caller that moves its pointer hands over
  // its own reference. The face must not be null, since the methods call through it without a
  // test.
  explicit FontFace(ComPtr<IDWriteFontFace> native) : native_(std::move(native)) {}

  HRESULT GetGlyphCount(std::uint16_t* result) override;
  HRESULT GetMetrics(FontMetrics* result) override;
  HRESULT IsSymbolFont(boolean* result) override;
  // The DirectWrite simulation flags as a number: 1 is bold, 2 is oblique, and 3 is both.
  HRESULT GetSimulations(std::int32_t* result) override;
  // The result has one entry per index, in the same order, in the font's design units.
  HRESULT GetDesignGlyphMetrics(std::uint32_t glyphIndicesLength, std::int16_t* glyphIndices,
                                boolean isSideways, std::uint32_t* resultLength,
                                GlyphMetrics** result) override;
  HRESULT GetGlyphIndices(std::uint32_t codePointsLength, std::int32_t* codePoints,
                          std::uint32_t* resultLength, std::int16_t** result) override;
  // A null transform is the identity.
  HRESULT GetGdiCompatibleGlyphMetrics(float emSize, float pixelsPerDip,
                                       __IMatrixPublicNonVirtuals* transform, boolean useGdiNatural,
                                       std::uint32_t glyphIndicesLength, std::int16_t* glyphIndices,
                                       boolean isSideways, std::uint32_t* resultLength,
                                       GlyphMetrics** result) override;
  HRESULT GetGdiCompatibleMetrics(float emSize, float pixelsPerDip, __IMatrixPublicNonVirtuals* transform,
                                  FontMetrics* result) override;

  // A borrowed pointer: no reference is added, so it is good only while this FontFace lives. A
  // caller that keeps it longer must take its own reference.
  IDWriteFontFace* native() const { return native_.get(); }

 private:
  ComPtr<IDWriteFontFace> native_;
};

}  // namespace tessalind::text
