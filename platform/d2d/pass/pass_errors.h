// What went wrong in a drawing pass: its first failure with the tags in force then, which
// Flush and EndDraw report, and the first failure since the caller last asked, with what was
// refused (a static text).
#pragma once

#include "tessalind/platform/d2d1.h"

namespace tessalind::platform::d2d {

class PassErrors {
 public:
  void record(HRESULT hr, const char16_t* why, D2D1_TAG tag1, D2D1_TAG tag2);
  // The pass's first failure so far, with its tags (0 without one).
  HRESULT so_far(D2D1_TAG* tag1, D2D1_TAG* tag2) const;
  // The pass's first failure and its tags, forgotten for the next pass.
  HRESULT end_pass(D2D1_TAG* tag1, D2D1_TAG* tag2);
  HRESULT take_call_error(const char16_t** why);

 private:
  HRESULT pass_ = S_OK;
  D2D1_TAG tag1_ = 0, tag2_ = 0;
  HRESULT call_ = S_OK;
  const char16_t* call_why_ = u"";
};

}  // namespace tessalind::platform::d2d
