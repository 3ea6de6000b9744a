// The imaging service's format converter: a bitmap source that reads another source and
// hands its pixels out in another format. Rows go one at a time from the source, through a
// direct conversion for the common 8-bit pairs or else unpacked into the pivot and packed
// into the target; indexed and low-bit grey targets go through the quantizer.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/wic/direct_conversions.h"
#include "platform/wic/frame_decode_as.h"
#include "platform/wic/pixel_format_info.h"
#include "platform/wic/quantizer.h"
#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

// True when the converter turns pixels of from into to.
bool can_convert(const PixelFormatInfo& from, const PixelFormatInfo& to);

class FormatConverter final : public ComObject<FormatConverter, IWICFormatConverter> {
 public:
  HRESULT GetSize(UINT* width, UINT* height) override;
  HRESULT GetPixelFormat(WICPixelFormatGUID* format) override;
  HRESULT GetResolution(double* dpiX, double* dpiY) override;
  HRESULT CopyPalette(IWICPalette* palette) override;
  HRESULT CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) override;
  // palette (copied now) is the target's palette for indexed targets; without one the
  // palette comes from paletteTranslate: a fixed type, median cut of the source, or (Custom)
  // the source's own palette when the source is indexed.
  HRESULT Initialize(IWICBitmapSource* source, REFWICPixelFormatGUID destinationFormat,
                     WICBitmapDitherType dither, IWICPalette* palette, double alphaThresholdPercent,
                     WICBitmapPaletteType paletteTranslate) override;
  HRESULT CanConvert(REFWICPixelFormatGUID sourceFormat, REFWICPixelFormatGUID destinationFormat,
                     BOOL* canConvert) override;

 private:
  // What Initialize settled; it does not change afterwards.
  struct Plan {
    ComPtr<IWICBitmapSource> source;
    ComPtr<IFrameDecodeAs> decode_as;  // a decoder's frame, which may make the target format itself
    const PixelFormatInfo* from;
    const PixelFormatInfo* to;
    UINT width, height;
    bool pass_through;
    DirectConversion direct;
    bool quantized;  // indexed and low-bit grey targets
    std::vector<WICColor> source_palette, target_palette;
    WICBitmapDitherType dither;
    double alpha_threshold;
  };

  std::shared_ptr<const Plan> plan() const;
  HRESULT initialize(IWICBitmapSource* source, const GUID& destination, WICBitmapDitherType dither,
                     IWICPalette* palette, double alpha_threshold, WICBitmapPaletteType palette_type);
  HRESULT convert(const Plan& plan, const WICRect& rect, UINT stride, BYTE* buffer);

  mutable std::mutex mutex_;
  std::shared_ptr<const Plan> plan_;
  // Error diffusion's state after the rows it has done.
  std::mutex diffusion_mutex_;
  std::unique_ptr<Quantizer> diffusion_;
  std::uint32_t diffusion_next_row_ = 0;
  // The quantizer of the last call without error diffusion, with the nearest colours it has found: a call
  // takes it, or makes its own while another call has it, and leaves it for the next.
  std::mutex spare_mutex_;
  std::unique_ptr<Quantizer> spare_quantizer_;
};

HRESULT create_format_converter(IWICFormatConverter** out);

}  // namespace tessalind::platform::wic
