/*
 * Keeps two independent slots for a failing HRESULT, each holding its first failure until its own
 * reader empties it, so ending a pass leaves the call error in place and the reverse.
 */
#include "platform/d2d/pass/pass_errors.h"

namespace tessalind::platform::d2d {

void PassErrors::record(HRESULT hr, const char16_t* why, D2D1_TAG tag1, D2D1_TAG tag2) {
  if (SUCCEEDED(hr)) return;
  if (SUCCEEDED(pass_)) {
    pass_ = hr;
    tag1_ = tag1;
    tag2_ = tag2;
  }
  if (SUCCEEDED(call_)) {
    call_ = hr;
    call_why_ = why;
  }
}

HRESULT PassErrors::so_far(D2D1_TAG* tag1, D2D1_TAG* tag2) const {
  if (tag1) *tag1 = FAILED(pass_) ? tag1_ : 0;
  if (tag2) *tag2 = FAILED(pass_) ? tag2_ : 0;
  return pass_;
}

HRESULT PassErrors::end_pass(D2D1_TAG* tag1, D2D1_TAG* tag2) {
  // Read before the resets below, which would leave only S_OK and zero tags to report.
  const HRESULT result = so_far(tag1, tag2);
  pass_ = S_OK;
  tag1_ = tag2_ = 0;
  return result;
}

HRESULT PassErrors::take_call_error(const char16_t** why) {
  const HRESULT taken = call_;
  if (why) *why = call_why_;
  call_ = S_OK;
  call_why_ = u"";
  return taken;
}

}  // namespace tessalind::platform::d2d
