// The calling thread's error information, as the platform's own code records it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tessalind/abi/com.h"

namespace tessalind::platform {

// Records error and message for this thread, replacing what was there; an empty
// message records the standard text of error. False (nothing recorded) for a success code.
bool record_error(HRESULT error, std::u16string_view message);

// The message recorded on this thread for error after mark (an ErrorMark), if any.
std::optional<std::u16string> recorded_since(HRESULT error, std::uint64_t mark);

// "E_INVALIDARG (0x80070057): One or more arguments are invalid", or
// "HRESULT 0x887A0005" for an error without a name here.
std::u16string standard_error_text(HRESULT error);

}  // namespace tessalind::platform
