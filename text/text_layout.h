// TextLayout: a text, its TextFormat and two stored size values. Measuring lays the text
// out afresh in a fixed 400 x 300 box; MaxWidth and MaxHeight enter no layout.
#pragma once

#include "runtime/activation_factory.h"
#include "tessalind/component/text.h"

namespace tessalind::text {

using ABI::Quorvantel::Tessalind::WinRT::__ITextFormatPublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::__ITextLayoutFactory;
using ABI::Quorvantel::Tessalind::WinRT::__ITextLayoutPublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::TextMetrics;

class TextLayout final
    : public runtime::RuntimeClass<TextLayout, u"TextLayout", __ITextLayoutPublicNonVirtuals> {
 public:
  // A new default TextFormat, no text, both sizes 0.
  TextLayout();
  TextLayout(HSTRING text, __ITextFormatPublicNonVirtuals* format, float max_width, float max_height);

  HRESULT GetMetrics(TextMetrics* result) override;
  HRESULT get_Format(__ITextFormatPublicNonVirtuals** value) override;
  HRESULT put_Format(__ITextFormatPublicNonVirtuals* value) override;
  HRESULT get_Text(HSTRING* value) override;
  HRESULT put_Text(HSTRING value) override;
  HRESULT get_MaxWidth(float* value) override;
  HRESULT put_MaxWidth(float value) override;
  HRESULT get_MaxHeight(float* value) override;
  HRESULT put_MaxHeight(float value) override;

 private:
  ComPtr<__ITextFormatPublicNonVirtuals> format_;
  HString text_;
  float max_width_ = 0.0f;
  float max_height_ = 0.0f;
};

class TextLayoutFactory final
    : public runtime::ActivationFactory<TextLayoutFactory, u"TextLayout", __ITextLayoutFactory> {
 public:
  HRESULT CreateInstance1(HSTRING text, __ITextFormatPublicNonVirtuals* format, float maxWidth,
                          float maxHeight, __ITextLayoutPublicNonVirtuals** result) override;
  static IInspectable* activate() { return runtime::activate_default<TextLayout>(); }
};

}  // namespace tessalind::text
