// A text format: family, collection, weight, style, stretch, size and locale, with the
// paragraph options the layout honours. FormatMembers is the format's half of the
// interface, written once for the format and for the layout that copies it.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/com/com_object.h"
#include "platform/dwrite/paragraph_layout.h"
#include "platform/dwrite/utf16.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::platform::dwrite {

// Everything a format is made of. A layout takes it by value, so later changes to the format it
// came from don't reach the layout.
struct FormatState {
  ParagraphStyle style;
  ComPtr<IDWriteFontCollection> collection;
};

// Each setter checks its arguments before it touches the state, so a refused call leaves both the
// old value and any measured layout in place. Accepted values go through changed(), which is what
// lets a layout notice them; a new setter that writes state_ directly would leave stale
// measurements behind.
template <typename Interface>
class FormatMembers : public Interface {
 public:
  // A layout's per-position getters of the same names stay visible beside these.
  using Interface::GetFontCollection;
  using Interface::GetFontFamilyName;
  using Interface::GetFontFamilyNameLength;
  using Interface::GetFontSize;
  using Interface::GetFontStretch;
  using Interface::GetFontStyle;
  using Interface::GetFontWeight;
  using Interface::GetLocaleName;
  using Interface::GetLocaleNameLength;
  // The range test relies on the enumerators being consecutive, with leading first and justified
  // last.
  HRESULT SetTextAlignment(DWRITE_TEXT_ALIGNMENT textAlignment) override {
    if (textAlignment < DWRITE_TEXT_ALIGNMENT_LEADING || textAlignment > DWRITE_TEXT_ALIGNMENT_JUSTIFIED)
      return E_INVALIDARG;
    return changed([&] { state_.style.text_alignment = textAlignment; });
  }
  // Centre is the last enumerator here, after near and far, so it is the upper bound.
  HRESULT SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT paragraphAlignment) override {
    if (paragraphAlignment < DWRITE_PARAGRAPH_ALIGNMENT_NEAR ||
        paragraphAlignment > DWRITE_PARAGRAPH_ALIGNMENT_CENTER)
      return E_INVALIDARG;
    return changed([&] { state_.style.paragraph_alignment = paragraphAlignment; });
  }
  // Only these two modes are accepted; DirectWrite's later wrapping modes are refused with
  // E_INVALIDARG.
  HRESULT SetWordWrapping(DWRITE_WORD_WRAPPING wordWrapping) override {
    if (wordWrapping != DWRITE_WORD_WRAPPING_WRAP && wordWrapping != DWRITE_WORD_WRAPPING_NO_WRAP)
      return E_INVALIDARG;
    return changed([&] { state_.style.wrapping = wordWrapping; });
  }
  HRESULT SetReadingDirection(DWRITE_READING_DIRECTION readingDirection) override {
    if (readingDirection != DWRITE_READING_DIRECTION_LEFT_TO_RIGHT &&
        readingDirection != DWRITE_READING_DIRECTION_RIGHT_TO_LEFT)
      return E_INVALIDARG;
    return changed([&] { state_.style.reading_direction = readingDirection; });
  }
  // Lines flow top to bottom only.
  HRESULT SetFlowDirection(DWRITE_FLOW_DIRECTION flowDirection) override {
    // Nothing is stored or invalidated, since the one accepted value is what GetFlowDirection
    // answers anyway.
    return flowDirection == DWRITE_FLOW_DIRECTION_TOP_TO_BOTTOM ? S_OK : E_INVALIDARG;
  }
  // Tabs advance by their glyph; tab stops are not laid out.
  HRESULT SetIncrementalTabStop(FLOAT) override { return E_NOTIMPL; }
  // Text is never trimmed; only "no trimming" is accepted.
  HRESULT SetTrimming(const DWRITE_TRIMMING* trimmingOptions, IDWriteInlineObject* trimmingSign) override {
    if (!trimmingOptions) return E_INVALIDARG;
    // A sign object is refused even with granularity 0. GetTrimming can therefore answer with
    // zeroed options and a null sign.
    return (trimmingOptions->granularity == 0 && !trimmingSign) ? S_OK : E_NOTIMPL;
  }
  // Default spacing follows the fonts; uniform spacing gives every line this height and baseline.
  HRESULT SetLineSpacing(DWRITE_LINE_SPACING_METHOD lineSpacingMethod, FLOAT lineSpacing,
                         FLOAT baseline) override {
    if (lineSpacingMethod != DWRITE_LINE_SPACING_METHOD_DEFAULT &&
        lineSpacingMethod != DWRITE_LINE_SPACING_METHOD_UNIFORM)
      return E_INVALIDARG;
    // Written as a negated comparison so that a NaN spacing fails too. The baseline only has to be
    // finite, so zero and negative values pass. The default method skips this test, and its
    // numbers are just stored for GetLineSpacing.
    if (lineSpacingMethod == DWRITE_LINE_SPACING_METHOD_UNIFORM &&
        !(lineSpacing > 0.0f && std::isfinite(lineSpacing) && std::isfinite(baseline)))
      return E_INVALIDARG;
    // All three fields change in one step, so a layout is invalidated once and not between them.
    return changed([&] {
      state_.style.line_spacing_method = lineSpacingMethod;
      state_.style.line_spacing = lineSpacing;
      state_.style.baseline = baseline;
    });
  }
  DWRITE_TEXT_ALIGNMENT GetTextAlignment() override { return state_.style.text_alignment; }
  DWRITE_PARAGRAPH_ALIGNMENT GetParagraphAlignment() override { return state_.style.paragraph_alignment; }
  DWRITE_WORD_WRAPPING GetWordWrapping() override { return state_.style.wrapping; }
  DWRITE_READING_DIRECTION GetReadingDirection() override { return state_.style.reading_direction; }
  DWRITE_FLOW_DIRECTION GetFlowDirection() override { return DWRITE_FLOW_DIRECTION_TOP_TO_BOTTOM; }
  // Four times the font size, the default tab stop.
  FLOAT GetIncrementalTabStop() override { return 4.0f * state_.style.size; }
  HRESULT GetTrimming(DWRITE_TRIMMING* trimmingOptions, IDWriteInlineObject** trimmingSign) override {
    if (!trimmingOptions || !trimmingSign) return E_INVALIDARG;
    *trimmingOptions = {};
    *trimmingSign = nullptr;
    return S_OK;
  }
  HRESULT GetLineSpacing(DWRITE_LINE_SPACING_METHOD* lineSpacingMethod, FLOAT* lineSpacing,
                         FLOAT* baseline) override {
    if (!lineSpacingMethod || !lineSpacing || !baseline) return E_INVALIDARG;
    *lineSpacingMethod = state_.style.line_spacing_method;
    *lineSpacing = state_.style.line_spacing;
    *baseline = state_.style.baseline;
    return S_OK;
  }
  HRESULT GetFontCollection(IDWriteFontCollection** fontCollection) override {
    // The temporary copy takes a reference of its own and detach hands it to the caller, who must
    // release it; the format keeps the one it holds.
    if (!fontCollection) return E_INVALIDARG;
    *fontCollection = ComPtr(state_.collection).detach();
    return S_OK;
  }
  // Counted in UTF-16 units without the terminating null: "Arial" gives 5, and a DirectWrite
  // caller passes a buffer of 6 to GetFontFamilyName.
  UINT32 GetFontFamilyNameLength() override { return static_cast<UINT32>(state_.style.family.size()); }
  HRESULT GetFontFamilyName(WCHAR* fontFamilyName, UINT32 nameSize) override {
    return copy_text_out(state_.style.family, fontFamilyName, nameSize);
  }
  DWRITE_FONT_WEIGHT GetFontWeight() override { return state_.style.attributes.weight; }
  DWRITE_FONT_STYLE GetFontStyle() override { return state_.style.attributes.style; }
  DWRITE_FONT_STRETCH GetFontStretch() override { return state_.style.attributes.stretch; }
  FLOAT GetFontSize() override { return state_.style.size; }
  UINT32 GetLocaleNameLength() override { return static_cast<UINT32>(state_.style.locale.size()); }
  HRESULT GetLocaleName(WCHAR* localeName, UINT32 nameSize) override {
    return copy_text_out(state_.style.locale, localeName, nameSize);
  }

  // A reference to the live state, which later setter calls alter; copy it to keep the values of
  // this moment.
  const FormatState& format_state() const { return state_; }

 protected:
  // Protected, so this class exists only as a base. The interface is not deleted through it.
  FormatMembers() = default;
  ~FormatMembers() = default;

  // A layout forgets what it measured when its format changes.
  virtual void format_changed() {}

  // Runs the change before the hook, so a layout computed after the invalidation reads the new
  // value. The hook runs even when the new value equals the old one.
  template <typename Change>
  HRESULT changed(Change change) {
    change();
    format_changed();
    return S_OK;
  }

  // Open to derived classes because they fill it in their constructors, and because the layout
  // reads the style from it when it measures.
  FormatState state_;
};

// A plain format has nothing measured to forget, so it keeps the empty format_changed().
class TextFormat final : public ComObject<TextFormat, FormatMembers<IDWriteTextFormat>> {
 public:
  // The state belongs to the base, which has only a default constructor, so it is assigned in the
  // body and not in an initialiser list.
  explicit TextFormat(FormatState state) { state_ = std::move(state); }
};

}  // namespace tessalind::platform::dwrite
