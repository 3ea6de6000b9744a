// The baseline of the call-frame benchmark: a plain virtual getter of the same shape,
// defined in its own translation unit so the compiler cannot see through the call.
#pragma once

#include "tessalind/abi/com.h"

struct PlainGetter {
  virtual HRESULT get_M11(float* value) = 0;

 protected:
  ~PlainGetter() = default;
};

PlainGetter* plain_matrix();
