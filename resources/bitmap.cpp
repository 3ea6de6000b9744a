/*
 * Reports the size of the wrapped Direct2D bitmap, as a Size value for the component's callers.
 */
#include "resources/bitmap.h"

#include "runtime/boundary_values.h"

namespace tessalind::resources {

HRESULT Bitmap::GetSize(Size* result) {
  return runtime::invoke(this, result, [&] {
    const D2D1_SIZE_F size = bitmap_->GetSize();
    return runtime::make_size(size.width, size.height);
  });
}

}  // namespace tessalind::resources
