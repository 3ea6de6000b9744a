#include "imaging/image_factory.h"

#include "runtime/pending_service.h"

namespace tessalind::imaging {

namespace {
constexpr std::u16string_view imaging_service = u"imaging service";

}  // namespace

HRESULT ImageFactory::CreateBitmapFromSource(IInspectable*, std::int32_t,
                                             __IWicBitmapPublicNonVirtuals** result) {
  return runtime::pending(this, result, u"ImageFactory.CreateBitmapFromSource", imaging_service);
}
HRESULT ImageFactory::CreateBitmap(std::uint32_t, std::uint32_t, GUID, std::int32_t,
                                   __IWicBitmapPublicNonVirtuals** result) {
  return runtime::pending(this, result, u"ImageFactory.CreateBitmap", imaging_service);
}
HRESULT ImageFactory::CreatePalette(__IPalettePublicNonVirtuals** result) {
  return runtime::pending(this, result, u"ImageFactory.CreatePalette", imaging_service);
}
HRESULT ImageFactory::CreatePngEncoder(__IPngBitmapEncoderPublicNonVirtuals** result) {
  return runtime::pending(this, result, u"ImageFactory.CreatePngEncoder", imaging_service);
}
HRESULT ImageFactory::CreateJpegEncoder(__IJpegBitmapEncoderPublicNonVirtuals** result) {
  return runtime::pending(this, result, u"ImageFactory.CreateJpegEncoder", imaging_service);
}
HRESULT ImageFactory::CreateFormatConverter(__IFormatConverterPublicNonVirtuals** result) {
  return runtime::pending(this, result, u"ImageFactory.CreateFormatConverter", imaging_service);
}
HRESULT ImageFactory::CreateStream(IRandomAccessStream*, __IImageStreamPublicNonVirtuals** result) {
  return runtime::pending(this, result, u"ImageFactory.CreateStream", imaging_service);
}
HRESULT ImageFactory::CreateDecoderFromStream(IRandomAccessStream*, std::int32_t,
                                              __IBitmapDecoderPublicNonVirtuals** result) {
  return runtime::pending(this, result, u"ImageFactory.CreateDecoderFromStream", imaging_service);
}

}  // namespace tessalind::imaging
