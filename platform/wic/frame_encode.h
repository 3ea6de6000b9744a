// One frame being encoded (IWICBitmapFrameEncode). It takes rows in the format the caller asked for and keeps
// them in the nearest format the container stores, converting through a format converter where the two
// differ; Commit hands the whole frame to its encoder. Calls out of order are WINCODEC_ERR_WRONGSTATE.
#pragma once

#include <memory>
#include <mutex>

#include "platform/com/com_object.h"
#include "platform/wic/bitmap_encoder.h"

namespace tessalind::platform::wic {

class FrameEncode final : public ComObject<FrameEncode, IWICBitmapFrameEncode, IAgileObject> {
 public:
  explicit FrameEncode(ComPtr<BitmapEncoder> encoder);

  HRESULT Initialize(IPropertyBag2* options) override;
  HRESULT SetSize(UINT width, UINT height) override;
  HRESULT SetResolution(double dpiX, double dpiY) override;
  HRESULT SetPixelFormat(WICPixelFormatGUID* format) override;
  HRESULT SetColorContexts(UINT count, IWICColorContext** contexts) override;
  HRESULT SetPalette(IWICPalette* palette) override;
  HRESULT SetThumbnail(IWICBitmapSource* thumbnail) override;
  HRESULT WritePixels(UINT lineCount, UINT stride, UINT bufferSize, BYTE* pixels) override;
  HRESULT WriteSource(IWICBitmapSource* source, WICRect* rect) override;
  HRESULT Commit() override;
  HRESULT GetMetadataQueryWriter(IWICMetadataQueryWriter** writer) override;

 private:
  enum class State { created, initialized, writing, committed };

  HRESULT check_settable() const;
  HRESULT set_pixel_format(const GUID& requested);
  HRESULT begin_rows(UINT lineCount);
  HRESULT store_rows(UINT lineCount, UINT stride, UINT bufferSize, const BYTE* pixels);
  HRESULT convert_rows(UINT lineCount, UINT stride, UINT bufferSize, const BYTE* pixels);
  HRESULT write_source_rows(IWICBitmapSource* source, const WICRect& area);

  const ComPtr<BitmapEncoder> encoder_;
  std::mutex mutex_;
  State state_ = State::created;
  std::vector<EncoderOption> options_;
  UINT width_ = 0;
  UINT height_ = 0;
  bool has_format_ = false;
  GUID requested_format_{};
  GUID stored_format_{};
  std::size_t stored_row_bytes_ = 0;
  bool has_resolution_ = false;
  double dpi_x_ = 96.0;
  double dpi_y_ = 96.0;
  std::vector<WICColor> palette_;
  std::unique_ptr<RowWriter> writer_;  // from the first rows to Commit
  std::vector<BYTE> band_;             // rows converted into the stored format
  std::vector<BYTE> file_;             // the finished file, until the stream takes it
  UINT rows_written_ = 0;
};

}  // namespace tessalind::platform::wic
