// Reads back the error information a failing call recorded for this thread, as every
// test program that checks messages does.
#pragma once

#include <string>

#include "tessalind/abi/com_ptr.h"

namespace tessalind::testing {

struct RecordedError {
  HRESULT error = S_OK;  // S_OK when nothing was recorded
  std::u16string message;
  std::u16string restricted_message;
};

// Takes (and so clears) the calling thread's error information.
inline RecordedError take_recorded_error() {
  ComPtr<IRestrictedErrorInfo> info;
  RecordedError recorded;
  if (GetRestrictedErrorInfo(info.put()) != S_OK || !info) return recorded;
  BSTR description = nullptr, restricted = nullptr, capability = nullptr;
  info->GetErrorDetails(&description, &recorded.error, &restricted, &capability);
  if (description) recorded.message.assign(description, SysStringLen(description));
  if (restricted) recorded.restricted_message.assign(restricted, SysStringLen(restricted));
  SysFreeString(description);
  SysFreeString(restricted);
  SysFreeString(capability);
  return recorded;
}

}  // namespace tessalind::testing
