/*
 * Holds a text, a shared reference to a format and two sizes, and measures the text on request.
 * GetMetrics builds a native layout from the current values on every call and keeps nothing of it,
 * so the setters have no cached result to invalidate.
 */
#include "text/text_layout.h"

#include "runtime/hstring.h"
#include "text/text_format.h"
#include "text/text_service.h"

namespace tessalind::text {

// attach(detach()) moves the single reference from the class pointer to the interface pointer,
// with no extra count to release.
TextLayout::TextLayout()
    : format_(ComPtr<__ITextFormatPublicNonVirtuals>::attach(runtime::make<TextFormat>().detach())) {}

// The text is duplicated but the format is shared: a later put_FontSize on the caller's format
// changes what this layout measures.
TextLayout::TextLayout(HSTRING text, __ITextFormatPublicNonVirtuals* format, float max_width,
                       float max_height)
    : format_(format), text_(runtime::duplicate(text)), max_width_(max_width), max_height_(max_height) {}

HRESULT TextLayout::GetMetrics(TextMetrics* result) {
  return runtime::invoke(this, result, [&] {
    const ComPtr<IDWriteFactory> factory = shared_text_factory();
    const ComPtr<IDWriteTextLayout> native = native_text_layout(factory.get(), abi());
    DWRITE_TEXT_METRICS m{};
    // Must come before m is read, since a failed call would leave no valid metrics to copy.
    runtime::check(native->GetMetrics(&m), u"the text service could not lay the text out");
    // The values are matched by position, so their order must follow the fields of TextMetrics.
    // layoutWidth is the native box's width: with MaxWidth at 100 it still reports 400.
    return TextMetrics{m.left,     m.top,         m.width,        m.widthIncludingTrailingWhitespace,
                       m.height,   m.layoutWidth, m.layoutHeight, m.maxBidiReorderingDepth,
                       m.lineCount};
  });
}

HRESULT TextLayout::get_Format(__ITextFormatPublicNonVirtuals** value) {
  // The temporary ComPtr adds a reference, which detach gives to the caller; format_ keeps its
  // own.
  return runtime::invoke(this, value, [&] { return ComPtr(format_).detach(); });
}
HRESULT TextLayout::put_Format(__ITextFormatPublicNonVirtuals* value) {
  return runtime::invoke(this, [&] { format_ = ComPtr(value); });
}
HRESULT TextLayout::get_Text(HSTRING* value) {
  return runtime::invoke(this, value, [&] { return runtime::duplicate(text_.get()).detach(); });
}
HRESULT TextLayout::put_Text(HSTRING value) {
  // The duplicate is made before the assignment, so a raised failure leaves the old text in place,
  // unlike put_FontFamilyName.
  return runtime::invoke(this, [&] { text_ = runtime::duplicate(value); });
}
HRESULT TextLayout::get_MaxWidth(float* value) {
  return runtime::invoke(this, value, [&] { return max_width_; });
}
HRESULT TextLayout::put_MaxWidth(float value) {
  return runtime::invoke(this, [&] { max_width_ = value; });
}
HRESULT TextLayout::get_MaxHeight(float* value) {
  return runtime::invoke(this, value, [&] { return max_height_; });
}
HRESULT TextLayout::put_MaxHeight(float value) {
  return runtime::invoke(this, [&] { max_height_ = value; });
}

HRESULT TextLayoutFactory::CreateInstance1(HSTRING text, __ITextFormatPublicNonVirtuals* format,
                                           float maxWidth, float maxHeight,
                                           __ITextLayoutPublicNonVirtuals** result) {
  return runtime::invoke_static(this, result, [&]() -> __ITextLayoutPublicNonVirtuals* {
    return runtime::make<TextLayout>(text, format, maxWidth, maxHeight).detach();
  });
}

}  // namespace tessalind::text
