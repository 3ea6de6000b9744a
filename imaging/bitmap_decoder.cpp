/*
 * Forwards frame queries to the held WIC decoder and wraps the frame it gives back. Failures are
 * raised inside the invoke lambdas; on a closed decoder native() raises RO_E_CLOSED before WIC is
 * reached.
 */
#include "imaging/bitmap_decoder.h"

#include "imaging/bitmap_frame_decode.h"

namespace tessalind::imaging {

HRESULT BitmapDecoder::GetFrameCount(std::uint32_t* result) {
  return runtime::invoke(this, result, [&] {
    UINT count = 0;
    runtime::check(native()->GetFrameCount(&count));
    return count;
  });
}

HRESULT BitmapDecoder::GetFrame(std::uint32_t index, __IBitmapFrameDecodePublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IBitmapFrameDecodePublicNonVirtuals* {
    return wrap<BitmapFrameDecode>(obtain<IWICBitmapFrameDecode>(
        [&](IWICBitmapFrameDecode** frame) { return native()->GetFrame(index, frame); }));
  });
}

}  // namespace tessalind::imaging
