// PixelFormat: the imaging pixel-format identifiers as statics of its factory, and the
// bits per pixel and row stride of a format. Instances carry no state.
#pragma once

#include "imaging/pixel_format_table.h"
#include "runtime/activation_factory.h"
#include "tessalind/component/imaging.h"

namespace tessalind::imaging {

using ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatPublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::__IPixelFormatStatics;

class PixelFormat final
    : public runtime::RuntimeClass<PixelFormat, u"PixelFormat", __IPixelFormatPublicNonVirtuals> {};

// 32 for every GUID the table does not list (FormatDontCare and the all-zero GUID included).
std::int32_t bits_per_pixel(const GUID& pixel_format);
// Whole bytes per pixel, the row rounded up to a multiple of 4, in wrapping 32-bit arithmetic.
std::int32_t stride(const GUID& pixel_format, std::int32_t width);

class PixelFormatFactory final
    : public runtime::ActivationFactory<PixelFormatFactory, u"PixelFormat", __IPixelFormatStatics> {
 public:
#define TESSALIND_PIXEL_FORMAT_GETTER(name, bits, ...)                           \
  HRESULT get_##name(GUID* value) override {                                     \
    return runtime::invoke_static(this, value, [] { return GUID __VA_ARGS__; }); \
  }
  TESSALIND_PIXEL_FORMATS(TESSALIND_PIXEL_FORMAT_GETTER)
#undef TESSALIND_PIXEL_FORMAT_GETTER

  HRESULT GetBitsPerPixel(GUID pixelFormat, std::int32_t* result) override;
  HRESULT GetStride(GUID pixelFormat, std::int32_t width, std::int32_t* result) override;

  static IInspectable* activate() { return runtime::activate_default<PixelFormat>(); }
};

}  // namespace tessalind::imaging
