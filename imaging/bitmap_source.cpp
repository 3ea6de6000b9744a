/*
 * Finds the WIC source behind an object a caller passes in, by trying the component's three source
 * classes in turn.
 */
#include "imaging/bitmap_source.h"

#include "imaging/bitmap_frame_decode.h"
#include "imaging/format_converter.h"
#include "imaging/wic_bitmap.h"

namespace tessalind::imaging {

namespace {
template <typename T>
ComPtr<IWICBitmapSource> source_if(IUnknown* object) {
  // Null when the object is not a T, which lets the caller try the next class.
  const ComPtr<T> found = runtime::implementation_of<T>(object);
  if (!found) return nullptr;
  return ComPtr<IWICBitmapSource>(found->native());
}
}  // namespace

// Null raises E_POINTER and an unknown object E_INVALIDARG, so a returned source is not null.
ComPtr<IWICBitmapSource> bitmap_source_of(IUnknown* object) {
  if (!object) runtime::RaiseFromHResult(E_POINTER, u"the bitmap source must not be null");
  ComPtr<IWICBitmapSource> source = source_if<BitmapFrameDecode>(object);
  if (!source) source = source_if<FormatConverter>(object);
  if (!source) source = source_if<WicBitmap>(object);
  if (!source)
    runtime::RaiseFromHResult(
        E_INVALIDARG,
        u"the bitmap source must be a BitmapFrameDecode, FormatConverter or WicBitmap of this component");
  return source;
}

}  // namespace tessalind::imaging
