// Activates a GraphicBrush through the binary interface and reads its opacity back.
#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/abi/com_ptr.h"

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;

int main() {
  {
    tessalind::ComPtr<IActivationFactory> factory;
    DllGetActivationFactory(tessalind::HString(WinRT::RuntimeClass_GraphicBrush).get(), factory.put());
    tessalind::ComPtr<WinRT::__IGraphicBrushPublicNonVirtuals> brush;
    factory.as<WinRT::__IGraphicBrushFactory>()->CreateInstance2({255, 255, 0, 0}, 0.5f, brush.put());
    float opacity = 0;
    if (!brush || brush->get_Opacity(&opacity) != S_OK || opacity != 0.5f) return 1;
  }
  return DllCanUnloadNow() == S_OK ? 0 : 1;
}
