// What every projection test shares: the fixture that checks nothing is left alive.
#pragma once

#include <gtest/gtest.h>

#include "tessalind/projection.h"

namespace tessalind::testing {

// Each test ends with the factory cache released and nothing of the component alive.
class ProjectionTest : public ::testing::Test {
 protected:
  void TearDown() override {
    clear_factory_cache();
    EXPECT_EQ(DllCanUnloadNow(), S_OK) << "an object or factory of the component is still alive";
  }
};

// The reference count after the call, read through an AddRef/Release pair.
inline ULONG reference_count(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

// Runs call, which must throw hresult_error, and returns the error.
template <typename Call>
hresult_error thrown_by(Call call) {
  try {
    call();
  } catch (const hresult_error& error) {
    return error;
  }
  ADD_FAILURE() << "no hresult_error was thrown";
  return hresult_error(S_OK, u"");
}

}  // namespace tessalind::testing
