// The decoder (IWICBitmapDecoder) over any container: it reads the stream once at Initialize and hands out
// frames that share the parsed file.
#pragma once

#include <mutex>

#include "platform/com/com_object.h"
#include "platform/wic/image_container.h"

namespace tessalind::platform::wic {

class BitmapDecoder final : public ComObject<BitmapDecoder, IWICBitmapDecoder, IAgileObject> {
 public:
  // required_container null: whatever the stream holds (CreateDecoderFromStream); otherwise only that
  // container (CreateDecoder).
  explicit BitmapDecoder(const GUID* required_container);

  HRESULT QueryCapability(IStream* stream, DWORD* capability) override;
  HRESULT Initialize(IStream* stream, WICDecodeOptions cacheOptions) override;
  HRESULT GetContainerFormat(GUID* containerFormat) override;
  HRESULT GetDecoderInfo(IWICBitmapDecoderInfo** info) override;
  HRESULT CopyPalette(IWICPalette* palette) override;
  HRESULT GetMetadataQueryReader(IWICMetadataQueryReader** reader) override;
  HRESULT GetPreview(IWICBitmapSource** preview) override;
  HRESULT GetColorContexts(UINT count, IWICColorContext** contexts, UINT* actualCount) override;
  HRESULT GetThumbnail(IWICBitmapSource** thumbnail) override;
  HRESULT GetFrameCount(UINT* count) override;
  HRESULT GetFrame(UINT index, IWICBitmapFrameDecode** frame) override;

 private:
  std::shared_ptr<const ImageContainer> opened();

  const bool any_container_;
  GUID required_container_{};
  std::mutex mutex_;
  std::shared_ptr<const ImageContainer> container_;
};

}  // namespace tessalind::platform::wic
