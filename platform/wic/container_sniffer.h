// Chooses a file's decoder by its first bytes, never by its name.
#pragma once

#include "platform/wic/image_container.h"

namespace tessalind::platform::wic {

// The container whose signature the bytes begin with, or null.
const GUID* sniff_container(const BYTE* bytes, std::size_t size);
// Parses the file as the container it claims (or as required_container when one is given):
// WINCODEC_ERR_COMPONENTNOTFOUND when no decoder knows it, the decoder's error when its headers are bad.
HRESULT open_container(FileBytes bytes, const GUID* required_container, std::unique_ptr<ImageContainer>& out);
// Whether a decoder exists for the container.
bool can_decode(const GUID& container);

}  // namespace tessalind::platform::wic
