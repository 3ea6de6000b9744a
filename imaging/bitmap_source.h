// The native bitmap source of an imaging object a caller hands in: a BitmapFrameDecode,
// FormatConverter or WicBitmap of this component, found through its implementation, never
// by trusting the pointer.
#pragma once

#include "tessalind/abi/com_ptr.h"
#include "tessalind/platform/wincodec.h"

namespace tessalind::imaging {

// Null: E_POINTER; another object: E_INVALIDARG; a closed one: RO_E_CLOSED.
ComPtr<IWICBitmapSource> bitmap_source_of(IUnknown* object);

}  // namespace tessalind::imaging
