/*
 * Commits the wrapped WIC stream with default flags; a closed ImageStream raises RO_E_CLOSED.
 */
#include "imaging/image_stream.h"

namespace tessalind::imaging {

HRESULT ImageStream::Commit() {
  constexpr std::uint32_t stgc_default = 0;
  return runtime::invoke(this, [&] { runtime::check(native()->Commit(stgc_default)); });
}

}  // namespace tessalind::imaging
