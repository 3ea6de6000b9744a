// BitmapFrameDecode: one decoded frame; a bitmap source for other members, with no members
// of its own.
#pragma once

#include "imaging/imaging_wrapper.h"

namespace tessalind::imaging {

class BitmapFrameDecode final
    : public ImagingWrapper<BitmapFrameDecode, u"BitmapFrameDecode", __IBitmapFrameDecodePublicNonVirtuals,
                            IWICBitmapFrameDecode> {
 public:
  using ImagingWrapper::ImagingWrapper;
};

}  // namespace tessalind::imaging
