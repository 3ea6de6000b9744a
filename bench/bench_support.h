// What the benchmarks that call the component share: a failed call ends the run with its
// name and HRESULT, a class's activation factory seen through one of its interfaces, and
// the median of a run's times.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/abi/com_ptr.h"

inline void check(HRESULT hr, const char* what) {
  if (FAILED(hr)) {
    std::fprintf(stderr, "%s failed: 0x%08X\n", what, static_cast<unsigned>(hr));
    std::exit(1);
  }
}

template <typename I>
tessalind::ComPtr<I> factory(std::u16string_view class_id) {
  tessalind::ComPtr<IActivationFactory> activation;
  const tessalind::HString name(class_id);
  check(DllGetActivationFactory(name.get(), activation.put()), "DllGetActivationFactory");
  return activation.as<I>();
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
