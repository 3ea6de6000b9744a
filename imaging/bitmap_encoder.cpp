/*
 * Drives a WIC encoder: Initialize ties it to a stream, CreateNewFrame hands out wrapped frames,
 * and Commit finishes the container once the frames are committed. The bodies run inside
 * runtime::invoke and pass the service's HRESULTs to runtime::check.
 */
#include "imaging/bitmap_encoder.h"

#include "imaging/bitmap_frame_encode.h"
#include "imaging/image_stream.h"

namespace tessalind::imaging {

template <runtime::FixedName ShortName, typename Interface>
HRESULT BitmapEncoder<ShortName, Interface>::Commit() {
  return runtime::invoke(this, [&] { runtime::check(this->native()->Commit()); });
}

template <runtime::FixedName ShortName, typename Interface>
HRESULT BitmapEncoder<ShortName, Interface>::Initialize(__IImageStreamPublicNonVirtuals* stream) {
  return runtime::invoke(this, [&] {
    if (!stream) runtime::RaiseFromHResult(E_POINTER, u"stream must not be null");
    // The service needs the native stream behind the wrapper, so another object's implementation
    // of the interface is refused.
    const ComPtr<ImageStream> image_stream = runtime::implementation_of<ImageStream>(stream);
    if (!image_stream)
      runtime::RaiseFromHResult(E_INVALIDARG, u"stream must be an ImageStream of this component");
    runtime::check(this->native()->Initialize(image_stream->native(), WICBitmapEncoderNoCache));
  });
}

template <runtime::FixedName ShortName, typename Interface>
HRESULT BitmapEncoder<ShortName, Interface>::CreateNewFrame(__IBitmapFrameEncodePublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IBitmapFrameEncodePublicNonVirtuals* {
    // Dropped before the call, so a failed call leaves no bag from an earlier frame.
    last_options_.reset();
    ComPtr<IPropertyBag2> options;
    ComPtr<IWICBitmapFrameEncode> frame = obtain<IWICBitmapFrameEncode>(
        [&](IWICBitmapFrameEncode** out) { return this->native()->CreateNewFrame(out, options.put()); });
    // Copied before the move below empties options; encoder and frame then share one bag.
    last_options_ = options;
    return runtime::make<BitmapFrameEncode>(std::move(frame), std::move(options)).detach()->abi();
  });
}

// The header declares these instantiations extern, so the member code is emitted here.
template class BitmapEncoder<u"PngBitmapEncoder", __IPngBitmapEncoderPublicNonVirtuals>;
template class BitmapEncoder<u"JpegBitmapEncoder", __IJpegBitmapEncoderPublicNonVirtuals>;

}  // namespace tessalind::imaging
