// Reads what remains of a COM stream into memory, where the decoders parse it.
#pragma once

#include "platform/wic/image_container.h"

namespace tessalind::platform::wic {

HRESULT read_remaining_bytes(IStream* stream, FileBytes& bytes);
// Writes all of the bytes, failing when the stream takes fewer (WINCODEC_ERR_STREAMWRITE).
HRESULT write_all_bytes(IStream* stream, const BYTE* bytes, std::size_t size);

}  // namespace tessalind::platform::wic
