// One decoded frame (IWICBitmapFrameDecode): its header answers at once, its pixels are decoded at the first
// CopyPixels and kept, so a missing or corrupt part of the file fails there.
#pragma once

#include <mutex>

#include "platform/com/com_object.h"
#include "platform/wic/frame_decode_as.h"
#include "platform/wic/image_container.h"

namespace tessalind::platform::wic {

class FrameDecode final : public ComObject<FrameDecode, IWICBitmapFrameDecode, IAgileObject, IFrameDecodeAs> {
 public:
  FrameDecode(std::shared_ptr<const ImageContainer> container, UINT index);

  void* query_extra(REFIID riid);

  HRESULT GetSize(UINT* width, UINT* height) override;
  HRESULT GetPixelFormat(WICPixelFormatGUID* format) override;
  HRESULT GetResolution(double* dpiX, double* dpiY) override;
  HRESULT CopyPalette(IWICPalette* palette) override;
  HRESULT CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) override;

  HRESULT CopyPixelsAs(const GUID& format, UINT stride, UINT bufferSize, BYTE* buffer) override;

  HRESULT GetMetadataQueryReader(IWICMetadataQueryReader** reader) override;
  HRESULT GetColorContexts(UINT count, IWICColorContext** contexts, UINT* actualCount) override;
  HRESULT GetThumbnail(IWICBitmapSource** thumbnail) override;

 private:
  std::shared_ptr<const ImageContainer> container_;
  const FrameHeader& header_;
  const UINT index_;
  // Remembers a failed decode: a bad file stays bad, while running out of memory may pass.
  void settle(HRESULT hr);
  std::mutex decode_mutex_;
  bool decoded_ = false;  // pixels_ holds the frame, or decode_result_ says why it cannot
  HRESULT decode_result_ = S_OK;
  FramePixels pixels_;
};

// Fills a caller's palette with the colours of an indexed frame or file.
HRESULT copy_colors_into(const std::vector<WICColor>& colors, IWICPalette* palette);

}  // namespace tessalind::platform::wic
