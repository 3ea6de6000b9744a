// Graphics: the font entry point, handing out the installed font collection and font
// faces made from font files.
#pragma once

#include "runtime/activation_factory.h"
#include "tessalind/component/text.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::text {

using ABI::Quorvantel::Tessalind::WinRT::__IFontCollectionPublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::__IFontFacePublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::__IGraphicsPublicNonVirtuals;

class Graphics final : public runtime::RuntimeClass<Graphics, u"Graphics", __IGraphicsPublicNonVirtuals,
                                                    runtime::Closable<Graphics>> {
 public:
  HRESULT GetSystemFontCollection(boolean checkForUpdates,
                                  __IFontCollectionPublicNonVirtuals** result) override;
  HRESULT CreateFontFace(std::int32_t fontFaceType, HSTRING filePath, std::uint32_t faceIndex,
                         std::int32_t fontFaceSimulationFlags,
                         __IFontFacePublicNonVirtuals** result) override;

  // The shared factory of the text service; a failure to get it fails the activation.
  Graphics();
  void destroy() { factory_.reset(); }

 private:
  ComPtr<IDWriteFactory> factory_;
};

class GraphicsFactory final : public runtime::ActivationFactory<GraphicsFactory, u"Graphics"> {
 public:
  static IInspectable* activate() { return runtime::activate_default<Graphics>(); }
};

}  // namespace tessalind::text
