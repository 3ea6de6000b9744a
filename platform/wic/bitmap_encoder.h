// The encoder (IWICBitmapEncoder) of one container: it holds the stream, makes frames with the container's
// default options and writes the first frame committed, the one frame PNG and JPEG files hold.
#pragma once

#include <mutex>

#include "platform/com/com_object.h"
#include "platform/wic/container_writer.h"

namespace tessalind::platform::wic {

class BitmapEncoder final : public ComObject<BitmapEncoder, IWICBitmapEncoder, IAgileObject> {
 public:
  explicit BitmapEncoder(const ContainerWriter& writer);

  HRESULT Initialize(IStream* stream, WICBitmapEncoderCacheOption cacheOption) override;
  HRESULT GetContainerFormat(GUID* containerFormat) override;
  HRESULT GetEncoderInfo(IWICBitmapEncoderInfo** info) override;
  HRESULT SetColorContexts(UINT count, IWICColorContext** contexts) override;
  HRESULT SetPalette(IWICPalette* palette) override;
  HRESULT SetThumbnail(IWICBitmapSource* thumbnail) override;
  HRESULT SetPreview(IWICBitmapSource* preview) override;
  HRESULT CreateNewFrame(IWICBitmapFrameEncode** frame, IPropertyBag2** options) override;
  HRESULT Commit() override;
  HRESULT GetMetadataQueryWriter(IWICMetadataQueryWriter** writer) override;

  const ContainerWriter& writer() const { return writer_; }
  // A frame's Commit: writes its file into the stream, once per encoder.
  HRESULT store_frame(const std::vector<BYTE>& file);

 private:
  const ContainerWriter& writer_;
  std::mutex mutex_;
  ComPtr<IStream> stream_;
  bool frame_stored_ = false;
  bool committed_ = false;
};

}  // namespace tessalind::platform::wic
