/*
 * Answers questions about a single font by passing each one to the text service's font and
 * converting the reply to the component's own types. Each method runs its work inside
 * runtime::invoke, which receives the result pointer, and failed service calls are raised there
 * through runtime::check.
 */
#include "text/font.h"

#include "text/localized_strings.h"
#include "text/text_service.h"

namespace tessalind::text {

HRESULT Font::GetFaceNames(__ILocalizedStringsPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __ILocalizedStringsPublicNonVirtuals* {
    ComPtr<IDWriteLocalizedStrings> names;
    runtime::check(native_->GetFaceNames(names.put()));
    // detach() gives up the new wrapper's reference without releasing it, so it passes to the
    // caller.
    return runtime::make<LocalizedStrings>(std::move(names)).detach();
  });
}

HRESULT Font::GetMetrics(FontMetrics* result) {
  return runtime::invoke(this, result, [&] {
    DWRITE_FONT_METRICS metrics{};
    // This call and the four getters below report no failure code, so there is nothing to check.
    native_->GetMetrics(&metrics);
    return to_font_metrics(metrics);
  });
}

HRESULT Font::GetSimulations(std::int32_t* result) {
  return runtime::invoke(this, result, [&] { return static_cast<std::int32_t>(native_->GetSimulations()); });
}
HRESULT Font::GetStretch(std::int32_t* result) {
  return runtime::invoke(this, result, [&] { return static_cast<std::int32_t>(native_->GetStretch()); });
}
HRESULT Font::GetWeight(std::int32_t* result) {
  return runtime::invoke(this, result, [&] { return static_cast<std::int32_t>(native_->GetWeight()); });
}
HRESULT Font::GetStyle(std::int32_t* result) {
  return runtime::invoke(this, result, [&] { return static_cast<std::int32_t>(native_->GetStyle()); });
}

__IFontPublicNonVirtuals* wrap_font(HRESULT hr, ComPtr<IDWriteFont> native) {
  // The check must come before the wrapping, or a failed call would yield a Font around a null
  // pointer.
  runtime::check(hr);
  return runtime::make<Font>(std::move(native)).detach();
}

}  // namespace tessalind::text
