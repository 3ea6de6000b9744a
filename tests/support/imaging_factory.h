// The platform's imaging factory as a client makes it, for the tests, fuzz targets and benchmarks that
// call the imaging service directly.
#pragma once

#include "tessalind/platform/wincodec.h"

namespace tessalind::testing {

// CoCreateInstanceFromApp of CLSID_WICImagingFactory2 with one request for IWICImagingFactory2.
inline HRESULT create_imaging_factory(IWICImagingFactory2** factory) {
  IID iid = IWICImagingFactory2::iid;
  MULTI_QI request{&iid, nullptr, S_OK};
  const HRESULT hr =
      CoCreateInstanceFromApp(CLSID_WICImagingFactory2, nullptr, CLSCTX_INPROC_SERVER, nullptr, 1, &request);
  *factory = static_cast<IWICImagingFactory2*>(request.pItf);
  return hr;
}

// One factory for the life of the process, for programs that never release it.
inline IWICImagingFactory2* process_imaging_factory() {
  static IWICImagingFactory2* const factory = [] {
    IWICImagingFactory2* made = nullptr;
    create_imaging_factory(&made);
    return made;
  }();
  return factory;
}

}  // namespace tessalind::testing
