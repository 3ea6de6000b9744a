// Every installed header of the binary interface and the projection, compiled with strict warnings as errors
// through pkg-config's flags, and a few calls so that its libraries link and run.
#include <Quorvantel.Tessalind.WinRT.h>
#include <tessalind/abi/com.h>
#include <tessalind/abi/com_ptr.h>
#include <tessalind/abi/com_stream.h>
#include <tessalind/abi/foundation.h>
#include <tessalind/abi/iid_rule.h>
#include <tessalind/abi/streams.h>
#include <tessalind/abi/winrt.h>
#include <tessalind/component/drawing.h>
#include <tessalind/component/imaging.h>
#include <tessalind/component/resources.h>
#include <tessalind/component/runtime_classes.h>
#include <tessalind/component/text.h>
#include <tessalind/component/values.h>
#include <tessalind/projection.h>

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;

int main() {
  {
    tessalind::ComPtr<IActivationFactory> factory;
    if (DllGetActivationFactory(tessalind::HString(WinRT::RuntimeClass_Matrix).get(), factory.put()) != S_OK)
      return 1;
    tessalind::ComPtr<WinRT::__IMatrixPublicNonVirtuals> matrix;
    if (factory.as<WinRT::__IMatrixFactory>()->CreateInstance1(2, 0, 0, 3, 10, 20, matrix.put()) != S_OK)
      return 1;
    float m22 = 0;
    if (matrix->get_M22(&m22) != S_OK || m22 != 3.0f) return 1;
  }
  {
    tessalind::Matrix matrix(2, 0, 0, 3, 10, 20);
    if (matrix.M22() != 3.0f) return 1;
  }
  tessalind::clear_factory_cache();
  return DllCanUnloadNow() == S_OK ? 0 : 1;
}
