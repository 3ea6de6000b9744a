// A text layout: a text in a format, laid out in a box of a maximum width and height,
// with character spacing and pair kerning over ranges. It lays the text out on the
// first question and keeps the result until something changes.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/d2d/glyph_run_source.h"
#include "platform/dwrite/paragraph_layout.h"
#include "platform/dwrite/text_format.h"

namespace tessalind::platform::dwrite {

// Also the 2D renderer's walk over the laid-out glyph runs (its private glyph seam).
class TextLayout final
    : public ComObject<TextLayout, FormatMembers<IDWriteTextLayout1>, d2d::ITextLayoutRuns> {
 public:
  TextLayout(std::u16string text, FormatState format, float max_width, float max_height);
  // The format's whole-text getters stay visible beside the per-position ones.
  using FormatMembers::GetFontCollection;
  using FormatMembers::GetFontFamilyName;
  using FormatMembers::GetFontFamilyNameLength;
  using FormatMembers::GetFontSize;
  using FormatMembers::GetFontStretch;
  using FormatMembers::GetFontStyle;
  using FormatMembers::GetFontWeight;
  using FormatMembers::GetLocaleName;
  using FormatMembers::GetLocaleNameLength;

  void* query_extra(REFIID riid);

  HRESULT SetMaxWidth(FLOAT maxWidth) override;
  HRESULT SetMaxHeight(FLOAT maxHeight) override;
  // Formatting parts of the text differently is not supported: E_NOTIMPL.
  HRESULT SetFontCollection(IDWriteFontCollection* fontCollection, DWRITE_TEXT_RANGE textRange) override;
  HRESULT SetFontFamilyName(const WCHAR* fontFamilyName, DWRITE_TEXT_RANGE textRange) override;
  HRESULT SetFontWeight(DWRITE_FONT_WEIGHT fontWeight, DWRITE_TEXT_RANGE textRange) override;
  HRESULT SetFontStyle(DWRITE_FONT_STYLE fontStyle, DWRITE_TEXT_RANGE textRange) override;
  HRESULT SetFontStretch(DWRITE_FONT_STRETCH fontStretch, DWRITE_TEXT_RANGE textRange) override;
  HRESULT SetFontSize(FLOAT fontSize, DWRITE_TEXT_RANGE textRange) override;
  HRESULT SetUnderline(BOOL hasUnderline, DWRITE_TEXT_RANGE textRange) override;
  HRESULT SetStrikethrough(BOOL hasStrikethrough, DWRITE_TEXT_RANGE textRange) override;
  HRESULT SetDrawingEffect(IUnknown* drawingEffect, DWRITE_TEXT_RANGE textRange) override;
  HRESULT SetInlineObject(IDWriteInlineObject* inlineObject, DWRITE_TEXT_RANGE textRange) override;
  HRESULT SetTypography(IDWriteTypography* typography, DWRITE_TEXT_RANGE textRange) override;
  HRESULT SetLocaleName(const WCHAR* localeName, DWRITE_TEXT_RANGE textRange) override;
  FLOAT GetMaxWidth() override;
  FLOAT GetMaxHeight() override;
  // The per-position getters answer the layout's one format, over the whole text.
  HRESULT GetFontCollection(UINT32 currentPosition, IDWriteFontCollection** fontCollection,
                            DWRITE_TEXT_RANGE* textRange) override;
  HRESULT GetFontFamilyNameLength(UINT32 currentPosition, UINT32* nameLength,
                                  DWRITE_TEXT_RANGE* textRange) override;
  HRESULT GetFontFamilyName(UINT32 currentPosition, WCHAR* fontFamilyName, UINT32 nameSize,
                            DWRITE_TEXT_RANGE* textRange) override;
  HRESULT GetFontWeight(UINT32 currentPosition, DWRITE_FONT_WEIGHT* fontWeight,
                        DWRITE_TEXT_RANGE* textRange) override;
  HRESULT GetFontStyle(UINT32 currentPosition, DWRITE_FONT_STYLE* fontStyle,
                       DWRITE_TEXT_RANGE* textRange) override;
  HRESULT GetFontStretch(UINT32 currentPosition, DWRITE_FONT_STRETCH* fontStretch,
                         DWRITE_TEXT_RANGE* textRange) override;
  HRESULT GetFontSize(UINT32 currentPosition, FLOAT* fontSize, DWRITE_TEXT_RANGE* textRange) override;
  HRESULT GetUnderline(UINT32 currentPosition, BOOL* hasUnderline, DWRITE_TEXT_RANGE* textRange) override;
  HRESULT GetStrikethrough(UINT32 currentPosition, BOOL* hasStrikethrough,
                           DWRITE_TEXT_RANGE* textRange) override;
  HRESULT GetDrawingEffect(UINT32 currentPosition, IUnknown** drawingEffect,
                           DWRITE_TEXT_RANGE* textRange) override;
  HRESULT GetInlineObject(UINT32 currentPosition, IDWriteInlineObject** inlineObject,
                          DWRITE_TEXT_RANGE* textRange) override;
  HRESULT GetTypography(UINT32 currentPosition, IDWriteTypography** typography,
                        DWRITE_TEXT_RANGE* textRange) override;
  HRESULT GetLocaleNameLength(UINT32 currentPosition, UINT32* nameLength,
                              DWRITE_TEXT_RANGE* textRange) override;
  HRESULT GetLocaleName(UINT32 currentPosition, WCHAR* localeName, UINT32 nameSize,
                        DWRITE_TEXT_RANGE* textRange) override;
  // Drawing goes through the 2D renderer's glyph seam, not a renderer callback: E_NOTIMPL.
  HRESULT Draw(void* clientDrawingContext, IDWriteTextRenderer* renderer, FLOAT originX,
               FLOAT originY) override;
  HRESULT GetLineMetrics(DWRITE_LINE_METRICS* lineMetrics, UINT32 maxLineCount,
                         UINT32* actualLineCount) override;
  HRESULT GetMetrics(DWRITE_TEXT_METRICS* textMetrics) override;
  // Overhangs, clusters, minimum width and hit testing are not measured: E_NOTIMPL.
  HRESULT GetOverhangMetrics(DWRITE_OVERHANG_METRICS* overhangs) override;
  HRESULT GetClusterMetrics(DWRITE_CLUSTER_METRICS* clusterMetrics, UINT32 maxClusterCount,
                            UINT32* actualClusterCount) override;
  HRESULT DetermineMinWidth(FLOAT* minWidth) override;
  HRESULT HitTestPoint(FLOAT pointX, FLOAT pointY, BOOL* isTrailingHit, BOOL* isInside,
                       DWRITE_HIT_TEST_METRICS* hitTestMetrics) override;
  HRESULT HitTestTextPosition(UINT32 textPosition, BOOL isTrailingHit, FLOAT* pointX, FLOAT* pointY,
                              DWRITE_HIT_TEST_METRICS* hitTestMetrics) override;
  HRESULT HitTestTextRange(UINT32 textPosition, UINT32 textLength, FLOAT originX, FLOAT originY,
                           DWRITE_HIT_TEST_METRICS* hitTestMetrics, UINT32 maxHitTestMetricsCount,
                           UINT32* actualHitTestMetricsCount) override;
  HRESULT visit_runs(D2D1_POINT_2F origin, d2d::GlyphRunVisitor& visitor) override;

  HRESULT SetPairKerning(BOOL isPairKerningEnabled, DWRITE_TEXT_RANGE textRange) override;
  HRESULT GetPairKerning(UINT32 currentPosition, BOOL* isPairKerningEnabled,
                         DWRITE_TEXT_RANGE* textRange) override;
  HRESULT SetCharacterSpacing(FLOAT leadingSpacing, FLOAT trailingSpacing, FLOAT minimumAdvanceWidth,
                              DWRITE_TEXT_RANGE textRange) override;
  HRESULT GetCharacterSpacing(UINT32 currentPosition, FLOAT* leadingSpacing, FLOAT* trailingSpacing,
                              FLOAT* minimumAdvanceWidth, DWRITE_TEXT_RANGE* textRange) override;

 private:
  void format_changed() override;
  // The laid-out text, made on first need (again when drawing asks for glyph runs that
  // measuring skipped).
  HRESULT paragraph(GlyphRuns glyph_runs, const LaidOutParagraph** result);
  DWRITE_TEXT_RANGE whole_text() const { return {0, static_cast<UINT32>(text_.size())}; }

  std::u16string text_;
  float max_width_;
  float max_height_;
  std::vector<CharacterSpacing> spacing_;
  std::vector<PairKerning> kerning_;
  std::mutex lock_;
  std::optional<LaidOutParagraph> laid_out_;
};

}  // namespace tessalind::platform::dwrite
