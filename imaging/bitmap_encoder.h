// PngBitmapEncoder and JpegBitmapEncoder: one member code for both, differing only in the
// container their ImageFactory asked for. Each keeps the property bag of its latest frame.
#pragma once

#include "imaging/imaging_wrapper.h"

namespace tessalind::imaging {

template <runtime::FixedName ShortName, typename Interface>
class BitmapEncoder final
    : public ImagingWrapper<BitmapEncoder<ShortName, Interface>, ShortName, Interface, IWICBitmapEncoder> {
  using Wrapper =
      ImagingWrapper<BitmapEncoder<ShortName, Interface>, ShortName, Interface, IWICBitmapEncoder>;

 public:
  using Wrapper::Wrapper;
  HRESULT Commit() override;
  // stream: an ImageStream of this component.
  HRESULT Initialize(__IImageStreamPublicNonVirtuals* stream) override;
  HRESULT CreateNewFrame(__IBitmapFrameEncodePublicNonVirtuals** result) override;

  // The encoder, then the kept property bag.
  void destroy() {
    Wrapper::native_.reset();
    last_options_.reset();
  }

 private:
  ComPtr<IPropertyBag2> last_options_;
};

using PngBitmapEncoder = BitmapEncoder<u"PngBitmapEncoder", __IPngBitmapEncoderPublicNonVirtuals>;
using JpegBitmapEncoder = BitmapEncoder<u"JpegBitmapEncoder", __IJpegBitmapEncoderPublicNonVirtuals>;

extern template class BitmapEncoder<u"PngBitmapEncoder", __IPngBitmapEncoderPublicNonVirtuals>;
extern template class BitmapEncoder<u"JpegBitmapEncoder", __IJpegBitmapEncoderPublicNonVirtuals>;

}  // namespace tessalind::imaging
