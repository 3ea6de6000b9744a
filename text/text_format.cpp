/*
 * Keeps a font's family name, size, style and weight as stored state behind getters and setters,
 * and lets a factory create such records. Values are taken as given; the text service reads them
 * only when a measuring or drawing call builds a native format, so a change shows at the next such
 * call.
 */
#include "text/text_format.h"

#include "runtime/hstring.h"

namespace tessalind::text {

// TextLayout's default constructor builds its format from these defaults, so changing them also
// changes how a default layout measures.
TextFormat::TextFormat()
    : family_name_(runtime::make_hstring(u"Courier")),
      size_(12.0f),
      style_(normal_style),
      weight_(normal_weight) {}

TextFormat::TextFormat(HSTRING family_name, float size, std::int32_t style, std::int32_t weight)
    : family_name_(runtime::duplicate(family_name)), size_(size), style_(style), weight_(weight) {}

HRESULT TextFormat::get_FontFamilyName(HSTRING* value) {
  // The caller owns the duplicate it gets. Handing out family_name_.get() itself would let the
  // caller's release drop the reference this object still holds.
  return runtime::invoke(this, value, [&] { return runtime::duplicate(family_name_.get()).detach(); });
}
HRESULT TextFormat::put_FontFamilyName(HSTRING value) {
  // The old name goes first, so a failed copy leaves the name empty.
  return runtime::invoke(this, [&] {
    family_name_ = HString();
    family_name_ = runtime::duplicate(value);
  });
}
HRESULT TextFormat::get_FontSize(float* value) {
  return runtime::invoke(this, value, [&] { return size_; });
}
HRESULT TextFormat::put_FontSize(float value) {
  return runtime::invoke(this, [&] { size_ = value; });
}
HRESULT TextFormat::get_FontStyle(std::int32_t* value) {
  return runtime::invoke(this, value, [&] { return style_; });
}
HRESULT TextFormat::put_FontStyle(std::int32_t value) {
  return runtime::invoke(this, [&] { style_ = value; });
}
HRESULT TextFormat::get_FontWeight(std::int32_t* value) {
  return runtime::invoke(this, value, [&] { return weight_; });
}
HRESULT TextFormat::put_FontWeight(std::int32_t value) {
  return runtime::invoke(this, [&] { weight_ = value; });
}

HRESULT TextFormatFactory::CreateInstance1(HSTRING fontFamilyName, float fontSize, std::int32_t fontStyle,
                                           std::int32_t fontWeight, __ITextFormatPublicNonVirtuals** result) {
  return runtime::invoke_static(this, result, [&]() -> __ITextFormatPublicNonVirtuals* {
    // detach passes the new object's reference to the caller; without it the smart pointer would
    // release the object as the lambda returns.
    return runtime::make<TextFormat>(fontFamilyName, fontSize, fontStyle, fontWeight).detach();
  });
}

HRESULT TextFormatFactory::CreateInstance2(HSTRING fontFamilyName, float fontSize,
                                           __ITextFormatPublicNonVirtuals** result) {
  return runtime::invoke_static(this, result, [&]() -> __ITextFormatPublicNonVirtuals* {
    // Only family and size come from the caller: a size of 20 gives a 20-unit font of normal style
    // and weight, not the default 12.
    return runtime::make<TextFormat>(fontFamilyName, fontSize, TextFormat::normal_style,
                                     TextFormat::normal_weight)
        .detach();
  });
}

}  // namespace tessalind::text
