// ImageFactory: the entry point to imaging — streams, decoders, converters, bitmaps,
// palettes and encoders over the caller's streams.
#pragma once

#include "runtime/activation_factory.h"
#include "tessalind/component/imaging.h"

namespace tessalind::imaging {

using namespace ABI::Quorvantel::Tessalind::WinRT;
using ABI::Windows::Storage::Streams::IRandomAccessStream;

class ImageFactory final
    : public runtime::RuntimeClass<ImageFactory, u"ImageFactory", __IImageFactoryPublicNonVirtuals,
                                   runtime::Closable<ImageFactory>> {
 public:
  HRESULT CreateBitmapFromSource(IInspectable* source, std::int32_t option,
                                 __IWicBitmapPublicNonVirtuals** result) override;
  HRESULT CreateBitmap(std::uint32_t width, std::uint32_t height, GUID pixelFormat, std::int32_t option,
                       __IWicBitmapPublicNonVirtuals** result) override;
  HRESULT CreatePalette(__IPalettePublicNonVirtuals** result) override;
  HRESULT CreatePngEncoder(__IPngBitmapEncoderPublicNonVirtuals** result) override;
  HRESULT CreateJpegEncoder(__IJpegBitmapEncoderPublicNonVirtuals** result) override;
  HRESULT CreateFormatConverter(__IFormatConverterPublicNonVirtuals** result) override;
  HRESULT CreateStream(IRandomAccessStream* stream, __IImageStreamPublicNonVirtuals** result) override;
  HRESULT CreateDecoderFromStream(IRandomAccessStream* stream, std::int32_t options,
                                  __IBitmapDecoderPublicNonVirtuals** result) override;

  // Holds no imaging factory yet.
  void destroy() {}
};

class ImageFactoryFactory final : public runtime::ActivationFactory<ImageFactoryFactory, u"ImageFactory"> {
 public:
  static IInspectable* activate() { return runtime::activate_default<ImageFactory>(); }
};

}  // namespace tessalind::imaging
