// BitmapFrameEncode: one frame being encoded, with the container's default options: its
// size, pixel format, palette and rows, and its commit.
#pragma once

#include "imaging/imaging_wrapper.h"
#include "imaging/palette.h"

namespace tessalind::imaging {

class BitmapFrameEncode final
    : public ImagingWrapper<BitmapFrameEncode, u"BitmapFrameEncode", __IBitmapFrameEncodePublicNonVirtuals,
                            IWICBitmapFrameEncode> {
 public:
  BitmapFrameEncode(ComPtr<IWICBitmapFrameEncode> frame, ComPtr<IPropertyBag2> options);

  HRESULT Initialize() override;
  HRESULT Commit() override;
  HRESULT SetSize(std::uint32_t width, std::uint32_t height) override;
  // The service may store a nearer format; the caller is not told.
  HRESULT SetPixelFormat(GUID pixelFormat) override;
  // bufferSize beyond the supplied bytes: E_INVALIDARG.
  HRESULT WritePixels(std::uint32_t lineCount, std::uint32_t stride, std::uint32_t bufferSize,
                      std::uint32_t pixelsLength, std::uint8_t* pixels) override;
  // Only addresses inside a live BitmapLock of this process, for bufferSize bytes.
  HRESULT WritePixelsFromPointer(std::uint32_t lineCount, std::uint32_t stride, std::int64_t pixelsAddress,
                                 std::uint32_t bufferSize) override;
  HRESULT GetPalette(__IPalettePublicNonVirtuals** result) override;
  // Kept (and returned by GetPalette) whether or not the service accepts it.
  HRESULT SetPalette(__IPalettePublicNonVirtuals* palette) override;

  // SetSize(0, 0), its result ignored; then the frame, the palette, the property bag.
  void destroy();

 private:
  ComPtr<IPropertyBag2> options_;
  ComPtr<Palette> palette_;
};

}  // namespace tessalind::imaging
