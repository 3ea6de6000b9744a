// ImageFactory: the entry point to imaging — streams, decoders, converters, bitmaps,
// palettes and encoders over the caller's streams, each a new wrapper of what the imaging
// service made. A failed creating call raises its HRESULT.
#pragma once

#include "imaging/imaging_wrapper.h"

namespace tessalind::imaging {

using ABI::Windows::Storage::Streams::IRandomAccessStream;

class ImageFactory final : public ImagingWrapper<ImageFactory, u"ImageFactory",
                                                 __IImageFactoryPublicNonVirtuals, IWICImagingFactory> {
 public:
  // Creates the imaging service's factory; its failure fails the activation.
  ImageFactory();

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
};

class ImageFactoryFactory final : public runtime::ActivationFactory<ImageFactoryFactory, u"ImageFactory"> {
 public:
  static IInspectable* activate() { return runtime::activate_default<ImageFactory>(); }
};

}  // namespace tessalind::imaging
