/*
 * Hands out one static object whose getter stores 2 and returns S_OK.
 */
#include "plain_getter.h"

namespace {
struct PlainMatrix final : PlainGetter {
  float m11 = 2.0f;
  HRESULT get_M11(float* value) override {
    *value = m11;
    return S_OK;
  }
};
PlainMatrix instance;
}  // namespace

PlainGetter* plain_matrix() { return &instance; }
