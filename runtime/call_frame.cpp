/*
 * Supplies the call frame's endings for exceptions other than platform ones: a message and abort
 * for unknown types, an HRESULT for failed allocation.
 */
#include "runtime/call_frame.h"

#include <cstdio>
#include <cstdlib>

namespace tessalind::runtime {

void fail_fast() noexcept {
  std::fputs(
      "Quorvantel.Tessalind.WinRT: a member raised an exception that is not a platform exception; "
      "ending the process\n",
      stderr);
  std::abort();
}

HRESULT report_out_of_memory() noexcept {
  return Platform::Details::ReCreateFromException(Platform::OutOfMemoryException());
}

}  // namespace tessalind::runtime
