// Writes Direct2D images into frames (IWICImageEncoder), for the 2D renderer's device. An image is read
// through the IWICBitmapSource it answers, in its own pixel format; the frame converts to what it stores.
#pragma once

#include "platform/com/com_object.h"
#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

class ImageEncoder final : public ComObject<ImageEncoder, IWICImageEncoder, IAgileObject> {
 public:
  explicit ImageEncoder(ComPtr<IUnknown> device);

  HRESULT WriteFrame(ID2D1Image* image, IWICBitmapFrameEncode* frame,
                     const WICImageParameters* parameters) override;
  HRESULT WriteFrameThumbnail(ID2D1Image* image, IWICBitmapFrameEncode* frame,
                              const WICImageParameters* parameters) override;
  HRESULT WriteThumbnail(ID2D1Image* image, IWICBitmapEncoder* encoder,
                         const WICImageParameters* parameters) override;

 private:
  const ComPtr<IUnknown> device_;  // the images written belong to it
};

}  // namespace tessalind::platform::wic
