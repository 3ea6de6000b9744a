#include "imaging/image_factory.h"

namespace tessalind::imaging {

namespace {
constexpr std::u16string_view imaging_service = u"imaging service";

// Every member waits for the imaging service; the result stays null.
template <typename Result>
HRESULT pending(const ImageFactory* self, Result** result, std::u16string_view member) {
  return runtime::invoke(self, result,
                         [&]() -> Result* { runtime::service_pending(member, imaging_service); });
}
}  // namespace

HRESULT ImageFactory::CreateBitmapFromSource(IInspectable*, std::int32_t,
                                             __IWicBitmapPublicNonVirtuals** result) {
  return pending(this, result, u"ImageFactory.CreateBitmapFromSource");
}
HRESULT ImageFactory::CreateBitmap(std::uint32_t, std::uint32_t, GUID, std::int32_t,
                                   __IWicBitmapPublicNonVirtuals** result) {
  return pending(this, result, u"ImageFactory.CreateBitmap");
}
HRESULT ImageFactory::CreatePalette(__IPalettePublicNonVirtuals** result) {
  return pending(this, result, u"ImageFactory.CreatePalette");
}
HRESULT ImageFactory::CreatePngEncoder(__IPngBitmapEncoderPublicNonVirtuals** result) {
  return pending(this, result, u"ImageFactory.CreatePngEncoder");
}
HRESULT ImageFactory::CreateJpegEncoder(__IJpegBitmapEncoderPublicNonVirtuals** result) {
  return pending(this, result, u"ImageFactory.CreateJpegEncoder");
}
HRESULT ImageFactory::CreateFormatConverter(__IFormatConverterPublicNonVirtuals** result) {
  return pending(this, result, u"ImageFactory.CreateFormatConverter");
}
HRESULT ImageFactory::CreateStream(IRandomAccessStream*, __IImageStreamPublicNonVirtuals** result) {
  return pending(this, result, u"ImageFactory.CreateStream");
}
HRESULT ImageFactory::CreateDecoderFromStream(IRandomAccessStream*, std::int32_t,
                                              __IBitmapDecoderPublicNonVirtuals** result) {
  return pending(this, result, u"ImageFactory.CreateDecoderFromStream");
}

}  // namespace tessalind::imaging
