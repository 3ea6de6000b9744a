/*
 * Copies a rectangle of an image into an encoder frame. The image is queried for a bitmap source,
 * the source supplies size, resolution and pixel format, and the frame pulls the pixels itself in
 * the last call. The frame is first touched after the image and rectangle have passed their
 * checks, so a rejected request leaves it as it was. Thumbnail requests are refused.
 */
#include "platform/wic/image_encoder.h"

#include <cmath>

namespace tessalind::platform::wic {

ImageEncoder::ImageEncoder(ComPtr<IUnknown> device) : device_(std::move(device)) {}

HRESULT ImageEncoder::WriteFrame(ID2D1Image* image, IWICBitmapFrameEncode* frame,
                                 const WICImageParameters* parameters) {
  if (!image || !frame) return E_INVALIDARG;
  ComPtr<IWICBitmapSource> source;
  if (FAILED(as_unknown(image)->QueryInterface(IWICBitmapSource::iid, source.put_void())))
    return WINCODEC_ERR_UNSUPPORTEDOPERATION;  // an image whose pixels cannot be read
  UINT width = 0, height = 0;
  HRESULT hr = source->GetSize(&width, &height);
  if (FAILED(hr)) return hr;
  // Without parameters the whole image is written; with them, the rectangle they give.
  WICRect area{0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
  double dpi_x = 96.0, dpi_y = 96.0;
  // A failed call may have set one of the two values, so both go back to 96.
  if (FAILED(source->GetResolution(&dpi_x, &dpi_y))) dpi_x = dpi_y = 96.0;
  if (parameters) {
    // Written as a negated test so that NaN, which compares false, is refused too.
    if (!(parameters->Left >= 0 && parameters->Top >= 0)) return E_INVALIDARG;
    // Only the corner is floored: Left 10.7 with PixelWidth 20 covers columns 10 to 29.
    area = {static_cast<std::int32_t>(std::floor(parameters->Left)),
            static_cast<std::int32_t>(std::floor(parameters->Top)),
            static_cast<std::int32_t>(parameters->PixelWidth),
            static_cast<std::int32_t>(parameters->PixelHeight)};
    if (parameters->DpiX > 0 && parameters->DpiY > 0) {
      dpi_x = parameters->DpiX;
      dpi_y = parameters->DpiY;
    }
  }
  // The sums are made in 64 bits so that a large offset plus a large size cannot wrap past the
  // check.
  if (area.Width <= 0 || area.Height <= 0 || std::int64_t{area.X} + area.Width > width ||
      std::int64_t{area.Y} + area.Height > height)
    return E_INVALIDARG;
  WICPixelFormatGUID format{};
  if (hr = source->GetPixelFormat(&format); FAILED(hr)) return hr;
  if (hr = frame->SetSize(static_cast<UINT>(area.Width), static_cast<UINT>(area.Height)); FAILED(hr))
    return hr;
  if (hr = frame->SetResolution(dpi_x, dpi_y); FAILED(hr)) return hr;
  if (hr = frame->SetPixelFormat(&format); FAILED(hr)) return hr;
  return frame->WriteSource(source.get(), &area);
}

HRESULT ImageEncoder::WriteFrameThumbnail(ID2D1Image*, IWICBitmapFrameEncode*, const WICImageParameters*) {
  return WINCODEC_ERR_UNSUPPORTEDOPERATION;  // PNG and JPEG frames carry no thumbnail
}

HRESULT ImageEncoder::WriteThumbnail(ID2D1Image*, IWICBitmapEncoder*, const WICImageParameters*) {
  return WINCODEC_ERR_UNSUPPORTEDOPERATION;  // PNG and JPEG files carry no thumbnail
}

}  // namespace tessalind::platform::wic
