/*
 * Keeps one laid-out result for a text and recomputes it only when someone asks for metrics or
 * glyph runs after a change. Accepted changes to the format, the box, kerning or spacing end in
 * format_changed(), which drops the result; paragraph() is the one place that builds it again.
 * Formatting applies to the whole text, so the per-position getters ignore the position and answer
 * from the format. Kerning and character spacing are the exceptions, kept as lists of ranges in
 * which the latest entry wins.
 */
#include "platform/dwrite/text_layout.h"

#include <cmath>
#include <cstdint>

namespace tessalind::platform::dwrite {

namespace {

// Infinity passes; negative numbers and NaN do not.
bool valid_box_side(float value) { return value >= 0.0f && !std::isnan(value); }

// A later range that covers an earlier one whole leaves it nothing to do; dropping such
// ranges keeps the lists as short as the ranges in force.
bool covers(DWRITE_TEXT_RANGE outer, DWRITE_TEXT_RANGE inner) {
  // The ends are added in 64 bits because callers may pass a huge length to mean "to the end".
  // With start 10 and length 0xFFFFFFFF a 32-bit sum would wrap to 9, and the range would seem not
  // to cover one at 12 with length 4. Equal ranges cover each other.
  return inner.startPosition >= outer.startPosition && std::uint64_t{inner.startPosition} + inner.length <=
                                                           std::uint64_t{outer.startPosition} + outer.length;
}

// Writes the whole-text range when the caller asked for it.
void whole(DWRITE_TEXT_RANGE* range, DWRITE_TEXT_RANGE value) {
  if (range) *range = value;
}

}  // namespace

// Text and format are taken by value, so the layout owns both. Nothing is measured yet: the first
// metrics or drawing call does that.
TextLayout::TextLayout(std::u16string text, FormatState format, float max_width, float max_height)
    : text_(std::move(text)), max_width_(max_width), max_height_(max_height) {
  state_ = std::move(format);
}

// The casts pick the right interface subobject before the pointer loses its type as void*. Null
// means the interface is not one of these two.
void* TextLayout::query_extra(REFIID riid) {
  if (riid == IDWriteTextLayout::iid) return static_cast<IDWriteTextLayout*>(this);
  if (riid == IDWriteTextFormat::iid) return static_cast<IDWriteTextFormat*>(this);
  return nullptr;
}

// Only forgets the result, so several setters in a row cost a single layout at the next query. It
// takes the lock itself, and the setters call it without holding it.
void TextLayout::format_changed() {
  std::lock_guard guard(lock_);
  laid_out_.reset();
}

// Hands out a pointer into the cache, not a copy. It is good until the next change or until a call
// that needs glyph runs replaces a result without them, so callers use it at once and don't store
// it.
HRESULT TextLayout::paragraph(GlyphRuns glyph_runs, const LaidOutParagraph** result) {
  std::lock_guard guard(lock_);
  // A result with runs also serves measuring, but not the reverse. GetMetrics followed by
  // visit_runs lays out twice; a further GetMetrics then reuses the second result.
  if (!laid_out_ || (glyph_runs == GlyphRuns::placed && !laid_out_->has_runs)) {
    // Built in a local, so a failure leaves the cache and the caller's pointer as they were.
    // Failures are not remembered, and the next call tries again.
    LaidOutParagraph made;
    if (const HRESULT hr = lay_out_paragraph(text_, state_.style, max_width_, max_height_, spacing_, kerning_,
                                             glyph_runs, &made);
        FAILED(hr))
      return hr;
    laid_out_ = std::move(made);
  }
  *result = &*laid_out_;
  return S_OK;
}

HRESULT TextLayout::SetMaxWidth(FLOAT maxWidth) {
  if (!valid_box_side(maxWidth)) return E_INVALIDARG;
  // The new width is stored before the old result is dropped, so the next layout is made with it.
  // A refused width returns earlier and keeps the result.
  max_width_ = maxWidth;
  format_changed();
  return S_OK;
}
HRESULT TextLayout::SetMaxHeight(FLOAT maxHeight) {
  if (!valid_box_side(maxHeight)) return E_INVALIDARG;
  max_height_ = maxHeight;
  format_changed();
  return S_OK;
}

// Formatting for part of the text is refused from here on, even for a range that spans all of it.
// The getters below depend on this when they report one value for the whole text; supporting one
// of these setters means changing its getter too.
HRESULT TextLayout::SetFontCollection(IDWriteFontCollection*, DWRITE_TEXT_RANGE) { return E_NOTIMPL; }
HRESULT TextLayout::SetFontFamilyName(const WCHAR*, DWRITE_TEXT_RANGE) { return E_NOTIMPL; }
HRESULT TextLayout::SetFontWeight(DWRITE_FONT_WEIGHT, DWRITE_TEXT_RANGE) { return E_NOTIMPL; }
HRESULT TextLayout::SetFontStyle(DWRITE_FONT_STYLE, DWRITE_TEXT_RANGE) { return E_NOTIMPL; }
HRESULT TextLayout::SetFontStretch(DWRITE_FONT_STRETCH, DWRITE_TEXT_RANGE) { return E_NOTIMPL; }
HRESULT TextLayout::SetFontSize(FLOAT, DWRITE_TEXT_RANGE) { return E_NOTIMPL; }
HRESULT TextLayout::SetUnderline(BOOL, DWRITE_TEXT_RANGE) { return E_NOTIMPL; }
HRESULT TextLayout::SetStrikethrough(BOOL, DWRITE_TEXT_RANGE) { return E_NOTIMPL; }
HRESULT TextLayout::SetDrawingEffect(IUnknown*, DWRITE_TEXT_RANGE) { return E_NOTIMPL; }
HRESULT TextLayout::SetInlineObject(IDWriteInlineObject*, DWRITE_TEXT_RANGE) { return E_NOTIMPL; }
HRESULT TextLayout::SetTypography(IDWriteTypography*, DWRITE_TEXT_RANGE) { return E_NOTIMPL; }
HRESULT TextLayout::SetLocaleName(const WCHAR*, DWRITE_TEXT_RANGE) { return E_NOTIMPL; }

FLOAT TextLayout::GetMaxWidth() { return max_width_; }
FLOAT TextLayout::GetMaxHeight() { return max_height_; }

HRESULT TextLayout::GetFontCollection(UINT32, IDWriteFontCollection** fontCollection,
                                      DWRITE_TEXT_RANGE* textRange) {
  // The range is written before the base checks the other argument, so it is filled in even when
  // that call fails.
  whole(textRange, whole_text());
  // The qualified name selects the format's own getter, the one without a position.
  return FormatMembers::GetFontCollection(fontCollection);
}
HRESULT TextLayout::GetFontFamilyNameLength(UINT32, UINT32* nameLength, DWRITE_TEXT_RANGE* textRange) {
  // Here the required pointer is checked first, so a refused call writes nothing.
  if (!nameLength) return E_INVALIDARG;
  whole(textRange, whole_text());
  *nameLength = FormatMembers::GetFontFamilyNameLength();
  return S_OK;
}
HRESULT TextLayout::GetFontFamilyName(UINT32, WCHAR* fontFamilyName, UINT32 nameSize,
                                      DWRITE_TEXT_RANGE* textRange) {
  whole(textRange, whole_text());
  return FormatMembers::GetFontFamilyName(fontFamilyName, nameSize);
}
HRESULT TextLayout::GetFontWeight(UINT32, DWRITE_FONT_WEIGHT* fontWeight, DWRITE_TEXT_RANGE* textRange) {
  if (!fontWeight) return E_INVALIDARG;
  whole(textRange, whole_text());
  *fontWeight = FormatMembers::GetFontWeight();
  return S_OK;
}
HRESULT TextLayout::GetFontStyle(UINT32, DWRITE_FONT_STYLE* fontStyle, DWRITE_TEXT_RANGE* textRange) {
  if (!fontStyle) return E_INVALIDARG;
  whole(textRange, whole_text());
  *fontStyle = FormatMembers::GetFontStyle();
  return S_OK;
}
HRESULT TextLayout::GetFontStretch(UINT32, DWRITE_FONT_STRETCH* fontStretch, DWRITE_TEXT_RANGE* textRange) {
  if (!fontStretch) return E_INVALIDARG;
  whole(textRange, whole_text());
  *fontStretch = FormatMembers::GetFontStretch();
  return S_OK;
}
HRESULT TextLayout::GetFontSize(UINT32, FLOAT* fontSize, DWRITE_TEXT_RANGE* textRange) {
  if (!fontSize) return E_INVALIDARG;
  whole(textRange, whole_text());
  *fontSize = FormatMembers::GetFontSize();
  return S_OK;
}
// Always off, since SetUnderline accepts nothing; strikethrough, effects, inline objects and
// typography below follow the same pattern.
HRESULT TextLayout::GetUnderline(UINT32, BOOL* hasUnderline, DWRITE_TEXT_RANGE* textRange) {
  if (!hasUnderline) return E_INVALIDARG;
  whole(textRange, whole_text());
  *hasUnderline = 0;
  return S_OK;
}
HRESULT TextLayout::GetStrikethrough(UINT32, BOOL* hasStrikethrough, DWRITE_TEXT_RANGE* textRange) {
  if (!hasStrikethrough) return E_INVALIDARG;
  whole(textRange, whole_text());
  *hasStrikethrough = 0;
  return S_OK;
}
HRESULT TextLayout::GetDrawingEffect(UINT32, IUnknown** drawingEffect, DWRITE_TEXT_RANGE* textRange) {
  if (!drawingEffect) return E_INVALIDARG;
  whole(textRange, whole_text());
  *drawingEffect = nullptr;
  return S_OK;
}
HRESULT TextLayout::GetInlineObject(UINT32, IDWriteInlineObject** inlineObject,
                                    DWRITE_TEXT_RANGE* textRange) {
  if (!inlineObject) return E_INVALIDARG;
  whole(textRange, whole_text());
  *inlineObject = nullptr;
  return S_OK;
}
HRESULT TextLayout::GetTypography(UINT32, IDWriteTypography** typography, DWRITE_TEXT_RANGE* textRange) {
  if (!typography) return E_INVALIDARG;
  whole(textRange, whole_text());
  *typography = nullptr;
  return S_OK;
}
HRESULT TextLayout::GetLocaleNameLength(UINT32, UINT32* nameLength, DWRITE_TEXT_RANGE* textRange) {
  if (!nameLength) return E_INVALIDARG;
  whole(textRange, whole_text());
  *nameLength = FormatMembers::GetLocaleNameLength();
  return S_OK;
}
HRESULT TextLayout::GetLocaleName(UINT32, WCHAR* localeName, UINT32 nameSize, DWRITE_TEXT_RANGE* textRange) {
  whole(textRange, whole_text());
  return FormatMembers::GetLocaleName(localeName, nameSize);
}

HRESULT TextLayout::Draw(void*, IDWriteTextRenderer*, FLOAT, FLOAT) { return E_NOTIMPL; }

// Supports the usual two calls, first for the count and then for the lines. With three lines and
// room for two, the count is set to 3, the buffer is left alone and E_NOT_SUFFICIENT_BUFFER comes
// back. If layout itself fails, the count stays 0.
HRESULT TextLayout::GetLineMetrics(DWRITE_LINE_METRICS* lineMetrics, UINT32 maxLineCount,
                                   UINT32* actualLineCount) {
  if (!actualLineCount) return E_INVALIDARG;
  *actualLineCount = 0;
  const LaidOutParagraph* laid_out = nullptr;
  if (const HRESULT hr = paragraph(GlyphRuns::skipped, &laid_out); FAILED(hr)) return hr;
  const auto count = static_cast<UINT32>(laid_out->lines.size());
  *actualLineCount = count;
  if (maxLineCount < count) return E_NOT_SUFFICIENT_BUFFER;
  // Tested after the size, so a null array with a capacity of 0 gets the buffer error and the
  // count when there are lines, and not E_INVALIDARG.
  if (!lineMetrics) return E_INVALIDARG;
  for (UINT32 i = 0; i < count; ++i) lineMetrics[i] = laid_out->lines[i].metrics;
  return S_OK;
}

HRESULT TextLayout::GetMetrics(DWRITE_TEXT_METRICS* textMetrics) {
  if (!textMetrics) return E_INVALIDARG;
  const LaidOutParagraph* laid_out = nullptr;
  // Line and text metrics need no placed glyphs, so the cheaper layout is enough. On failure the
  // caller's structure is untouched.
  if (const HRESULT hr = paragraph(GlyphRuns::skipped, &laid_out); FAILED(hr)) return hr;
  *textMetrics = laid_out->metrics;
  return S_OK;
}

HRESULT TextLayout::GetOverhangMetrics(DWRITE_OVERHANG_METRICS*) { return E_NOTIMPL; }
HRESULT TextLayout::GetClusterMetrics(DWRITE_CLUSTER_METRICS*, UINT32, UINT32* actualClusterCount) {
  // The count is cleared although the call is refused, so a caller that loops over it visits
  // nothing. HitTestTextRange does the same.
  if (actualClusterCount) *actualClusterCount = 0;
  return E_NOTIMPL;
}
HRESULT TextLayout::DetermineMinWidth(FLOAT*) { return E_NOTIMPL; }
HRESULT TextLayout::HitTestPoint(FLOAT, FLOAT, BOOL*, BOOL*, DWRITE_HIT_TEST_METRICS*) { return E_NOTIMPL; }
HRESULT TextLayout::HitTestTextPosition(UINT32, BOOL, FLOAT*, FLOAT*, DWRITE_HIT_TEST_METRICS*) {
  return E_NOTIMPL;
}
HRESULT TextLayout::HitTestTextRange(UINT32, UINT32, FLOAT, FLOAT, DWRITE_HIT_TEST_METRICS*, UINT32,
                                     UINT32* actualHitTestMetricsCount) {
  if (actualHitTestMetricsCount) *actualHitTestMetricsCount = 0;
  return E_NOTIMPL;
}

// Gives the visitor the glyph runs in drawing order, line by line and left to right, laying out
// first if no placed runs are cached.
HRESULT TextLayout::visit_runs(D2D1_POINT_2F origin, d2d::GlyphRunVisitor& visitor) {
  const LaidOutParagraph* laid_out = nullptr;
  if (const HRESULT hr = paragraph(GlyphRuns::placed, &laid_out); FAILED(hr)) return hr;
  for (const PlacedRun& placed : laid_out->runs) {
    // The run only borrows the face and the arrays from the cached result. A visitor must copy
    // what it wants to keep, and must not change this layout during the visit, since that would
    // free the runs being walked. The literal 0 means the glyphs are not sideways.
    const DWRITE_GLYPH_RUN run{placed.face.get(),
                               state_.style.size,
                               static_cast<UINT32>(placed.glyphs.size()),
                               placed.glyphs.data(),
                               placed.advances.data(),
                               placed.offsets.data(),
                               0,
                               placed.bidi_level};
    // Positions in the cache are relative to the box, so the origin is added here: with origin
    // (10, 20), a run at x 5 and baseline 12 is drawn from (15, 32). For a right-to-left run that
    // x is its right edge.
    visitor.run({origin.x + placed.x, origin.y + placed.baseline}, run, DWRITE_MEASURING_MODE_NATURAL);
  }
  return S_OK;
}

HRESULT TextLayout::SetPairKerning(BOOL isPairKerningEnabled, DWRITE_TEXT_RANGE textRange) {
  // Must come before the push, because a range covers itself and the new entry would be erased as
  // well. Setting 0 to 5 and then 0 to 10 leaves one entry; a smaller range set after a larger one
  // leaves both.
  std::erase_if(kerning_, [&](const PairKerning& k) { return covers(textRange, k.range); });
  kerning_.push_back({textRange, isPairKerningEnabled != 0});
  format_changed();
  return S_OK;
}

HRESULT TextLayout::GetPairKerning(UINT32 currentPosition, BOOL* isPairKerningEnabled,
                                   DWRITE_TEXT_RANGE* textRange) {
  if (!isPairKerningEnabled) return E_INVALIDARG;
  *isPairKerningEnabled = 1;
  whole(textRange, whole_text());
  // Runs to the end without stopping at a match, so the latest range wins, as it does in the
  // layout. Where no range applies, kerning is on. The first comparison keeps the subtraction from
  // going below zero, and subtracting avoids the overflow that start plus length could have.
  for (const PairKerning& k : kerning_)
    if (currentPosition >= k.range.startPosition &&
        currentPosition - k.range.startPosition < k.range.length) {
      *isPairKerningEnabled = k.enabled ? 1 : 0;
      whole(textRange, k.range);
    }
  return S_OK;
}

HRESULT TextLayout::SetCharacterSpacing(FLOAT leadingSpacing, FLOAT trailingSpacing,
                                        FLOAT minimumAdvanceWidth, DWRITE_TEXT_RANGE textRange) {
  // The negated comparison also refuses a NaN minimum. Leading and trailing space may be negative,
  // which pulls characters together; only the minimum advance may not.
  if (!(minimumAdvanceWidth >= 0.0f) || !std::isfinite(minimumAdvanceWidth) ||
      !std::isfinite(leadingSpacing) || !std::isfinite(trailingSpacing))
    return E_INVALIDARG;
  // Same order as for kerning: drop the ranges this one covers, then append it, so position in the
  // list records which call came last.
  std::erase_if(spacing_, [&](const CharacterSpacing& s) { return covers(textRange, s.range); });
  spacing_.push_back({textRange, leadingSpacing, trailingSpacing, minimumAdvanceWidth});
  format_changed();
  return S_OK;
}

HRESULT TextLayout::GetCharacterSpacing(UINT32 currentPosition, FLOAT* leadingSpacing, FLOAT* trailingSpacing,
                                        FLOAT* minimumAdvanceWidth, DWRITE_TEXT_RANGE* textRange) {
  if (!leadingSpacing || !trailingSpacing || !minimumAdvanceWidth) return E_INVALIDARG;
  *leadingSpacing = *trailingSpacing = *minimumAdvanceWidth = 0.0f;
  whole(textRange, whole_text());
  // The latest matching range supplies all three values; nothing is added up. If a range with
  // leading 1 is followed by an overlapping one with only trailing 2, the overlap reports leading
  // 0 and trailing 2.
  for (const CharacterSpacing& s : spacing_)
    if (currentPosition >= s.range.startPosition &&
        currentPosition - s.range.startPosition < s.range.length) {
      *leadingSpacing = s.leading;
      *trailingSpacing = s.trailing;
      *minimumAdvanceWidth = s.minimum_advance;
      whole(textRange, s.range);
    }
  return S_OK;
}

}  // namespace tessalind::platform::dwrite
