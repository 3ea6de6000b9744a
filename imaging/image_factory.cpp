/*
 * Creates WIC objects and hands each out inside a new wrapper. The constructor obtains the WIC
 * factory once; each creating member then runs inside runtime::invoke, calls that factory through
 * native(), lets obtain take over the returned reference and raise failures, and passes the object
 * to wrap. Members that take a bitmap source or a caller's stream first turn it into a native
 * object, so a null stream or a foreign source is raised before anything is created from it.
 */
#include "imaging/image_factory.h"

#include "imaging/bitmap_decoder.h"
#include "imaging/bitmap_encoder.h"
#include "imaging/bitmap_source.h"
#include "imaging/format_converter.h"
#include "imaging/image_stream.h"
#include "imaging/palette.h"
#include "imaging/wic_bitmap.h"
#include "tessalind/abi/streams.h"

namespace tessalind::imaging {

namespace {

ComPtr<IWICImagingFactory> create_imaging_factory() {
  MULTI_QI request{&IWICImagingFactory::iid, nullptr, S_OK};
  const HRESULT hr =
      CoCreateInstanceFromApp(CLSID_WICImagingFactory2, nullptr, CLSCTX_INPROC_SERVER, nullptr, 1, &request);
  // Takes over the returned reference before either result is checked, so a raised failure still
  // releases whatever came back.
  ComPtr<IWICImagingFactory> factory =
      ComPtr<IWICImagingFactory>::attach(static_cast<IWICImagingFactory*>(request.pItf));
  // hr covers the call as a whole and request.hr the one interface asked for; both must succeed,
  // and the null test after them catches a success that left no pointer.
  runtime::check(hr, u"the imaging service is not available");
  runtime::check(request.hr, u"the imaging service is not available");
  if (!factory) runtime::RaiseFromHResult(E_NOINTERFACE, u"the imaging service is not available");
  return factory;
}

// The stream adapter over a caller's stream.
ComPtr<IStream> adapter_over(IRandomAccessStream* stream) {
  if (!stream) runtime::RaiseFromHResult(E_POINTER, u"stream must not be null");
  return obtain<IStream>([&](IStream** out) {
    return CreateStreamOverRandomAccessStream(stream, IStream::iid, reinterpret_cast<void**>(out));
  });
}

}  // namespace

// Runs while the base is being initialized, so a failure raised here leaves no ImageFactory object
// behind.
ImageFactory::ImageFactory() : ImagingWrapper(create_imaging_factory()) {}

HRESULT ImageFactory::CreateBitmapFromSource(IInspectable* source, std::int32_t option,
                                             __IWicBitmapPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IWicBitmapPublicNonVirtuals* {
    // The counted reference keeps the native source alive until the creating call has returned.
    const ComPtr<IWICBitmapSource> native_source = bitmap_source_of(source);
    return wrap<WicBitmap>(obtain<IWICBitmap>([&](IWICBitmap** out) {
      return native()->CreateBitmapFromSource(native_source.get(),
                                              static_cast<WICBitmapCreateCacheOption>(option), out);
    }));
  });
}

HRESULT ImageFactory::CreateBitmap(std::uint32_t width, std::uint32_t height, GUID pixelFormat,
                                   std::int32_t option, __IWicBitmapPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IWicBitmapPublicNonVirtuals* {
    // Passing a rule makes a refused argument, such as a width of 0, come back with this text;
    // CreateBitmapFromSource passes none, so its failures go through the plain check in obtain.
    return wrap<WicBitmap>(obtain<IWICBitmap>(
        [&](IWICBitmap** out) {
          return native()->CreateBitmap(width, height, pixelFormat,
                                        static_cast<WICBitmapCreateCacheOption>(option), out);
        },
        u"width and height must be from 1 to 2147483647, and option 0 (none), 1 (on demand) or 2 (on load)"));
  });
}

HRESULT ImageFactory::CreatePalette(__IPalettePublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IPalettePublicNonVirtuals* {
    return wrap<Palette>(
        obtain<IWICPalette>([&](IWICPalette** out) { return native()->CreatePalette(out); }));
  });
}

HRESULT ImageFactory::CreatePngEncoder(__IPngBitmapEncoderPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IPngBitmapEncoderPublicNonVirtuals* {
    return wrap<PngBitmapEncoder>(obtain<IWICBitmapEncoder>([&](IWICBitmapEncoder** out) {
      return native()->CreateEncoder(GUID_ContainerFormatPng, &GUID_VendorMicrosoftBuiltIn, out);
    }));
  });
}

HRESULT ImageFactory::CreateJpegEncoder(__IJpegBitmapEncoderPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IJpegBitmapEncoderPublicNonVirtuals* {
    return wrap<JpegBitmapEncoder>(obtain<IWICBitmapEncoder>([&](IWICBitmapEncoder** out) {
      return native()->CreateEncoder(GUID_ContainerFormatJpeg, &GUID_VendorMicrosoft, out);
    }));
  });
}

HRESULT ImageFactory::CreateFormatConverter(__IFormatConverterPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IFormatConverterPublicNonVirtuals* {
    return wrap<FormatConverter>(obtain<IWICFormatConverter>(
        [&](IWICFormatConverter** out) { return native()->CreateFormatConverter(out); }));
  });
}

HRESULT ImageFactory::CreateStream(IRandomAccessStream* stream, __IImageStreamPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IImageStreamPublicNonVirtuals* {
    const ComPtr<IStream> adapter = adapter_over(stream);
    ComPtr<IWICStream> wic_stream =
        obtain<IWICStream>([&](IWICStream** out) { return native()->CreateStream(out); });
    // The stream is bound to the adapter before it is wrapped, so no caller receives an
    // ImageStream with nothing beneath it; if binding fails, wic_stream releases the new object.
    runtime::check(wic_stream->InitializeFromIStream(adapter.get()));
    return wrap<ImageStream>(std::move(wic_stream));
  });
}

HRESULT ImageFactory::CreateDecoderFromStream(IRandomAccessStream* stream, std::int32_t options,
                                              __IBitmapDecoderPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IBitmapDecoderPublicNonVirtuals* {
    const ComPtr<IStream> adapter = adapter_over(stream);
    // The local adapter reference ends with this lambda, so the decoder reads on through the
    // reference it took itself. options is only cast here; WIC decides whether the value is
    // acceptable.
    return wrap<BitmapDecoder>(obtain<IWICBitmapDecoder>([&](IWICBitmapDecoder** out) {
      return native()->CreateDecoderFromStream(adapter.get(), &GUID_VendorMicrosoftBuiltIn,
                                               static_cast<WICDecodeOptions>(options), out);
    }));
  });
}

}  // namespace tessalind::imaging
