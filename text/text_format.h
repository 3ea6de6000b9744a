// TextFormat: family name, size, style and weight of text. Holds no text-service object;
// measuring and drawing build a native format from these four values each time.
#pragma once

#include "runtime/activation_factory.h"
#include "tessalind/component/text.h"

namespace tessalind::text {

using ABI::Quorvantel::Tessalind::WinRT::__ITextFormatFactory;
using ABI::Quorvantel::Tessalind::WinRT::__ITextFormatPublicNonVirtuals;

// A plain holder of values: no field depends on another, and changing one has no effect until
// something next reads the format.
class TextFormat final
    : public runtime::RuntimeClass<TextFormat, u"TextFormat", __ITextFormatPublicNonVirtuals> {
 public:
  // "Courier", 12, normal style, normal weight.
  TextFormat();
  // All four fields come from the arguments; the defaults of the other constructor play no part.
  TextFormat(HSTRING family_name, float size, std::int32_t style, std::int32_t weight);

  HRESULT get_FontFamilyName(HSTRING* value) override;
  HRESULT put_FontFamilyName(HSTRING value) override;
  HRESULT get_FontSize(float* value) override;
  HRESULT put_FontSize(float value) override;
  HRESULT get_FontStyle(std::int32_t* value) override;
  HRESULT put_FontStyle(std::int32_t value) override;
  HRESULT get_FontWeight(std::int32_t* value) override;
  HRESULT put_FontWeight(std::int32_t value) override;

  // These match DirectWrite's own numbers for normal style and normal weight, and must stay so
  // wherever the values are cast to its enums. The default constructor and CreateInstance2 both
  // rely on them.
  static constexpr std::int32_t normal_style = 0;
  static constexpr std::int32_t normal_weight = 400;

 private:
  // Owned by the format and empty after a failed put_FontFamilyName.
  HString family_name_;
  float size_;
  std::int32_t style_;
  std::int32_t weight_;
};

// Offers three ways to a format: all four values, name and size only, or activation with none.
class TextFormatFactory final
    : public runtime::ActivationFactory<TextFormatFactory, u"TextFormat", __ITextFormatFactory> {
 public:
  HRESULT CreateInstance1(HSTRING fontFamilyName, float fontSize, std::int32_t fontStyle,
                          std::int32_t fontWeight, __ITextFormatPublicNonVirtuals** result) override;
  HRESULT CreateInstance2(HSTRING fontFamilyName, float fontSize,
                          __ITextFormatPublicNonVirtuals** result) override;
  // Serves activation without arguments, through the default constructor.
  static IInspectable* activate() { return runtime::activate_default<TextFormat>(); }
};

}  // namespace tessalind::text
