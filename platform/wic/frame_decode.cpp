/*
 * Serves one frame of an image container through the WIC frame interfaces. Size, format,
 * resolution and palette are read from the container's header without locking. CopyPixels and
 * CopyPixelsAs check their arguments first, then take decode_mutex_ and share one remembered
 * outcome, recorded by settle: either a kept copy of the pixels or a lasting failure.
 */
#include "platform/wic/frame_decode.h"

#include "platform/wic/pixel_format_info.h"
#include "platform/wic/pixel_rect_copy.h"

namespace tessalind::platform::wic {

// header_ refers into the container, so container_ must stay alive with it and be declared before
// it; the parameter has already been moved from when header_ is bound. The index is not checked
// here.
FrameDecode::FrameDecode(std::shared_ptr<const ImageContainer> container, UINT index)
    : container_(std::move(container)), header_(container_->frame_header(index)), index_(index) {}

void* FrameDecode::query_extra(REFIID riid) {
  return riid == IWICBitmapSource::iid ? static_cast<IWICBitmapSource*>(this) : nullptr;
}

HRESULT FrameDecode::GetSize(UINT* width, UINT* height) {
  if (!width || !height) return E_INVALIDARG;
  *width = header_.width;
  *height = header_.height;
  return S_OK;
}

HRESULT FrameDecode::GetPixelFormat(WICPixelFormatGUID* format) {
  if (!format) return E_INVALIDARG;
  *format = header_.pixel_format;
  return S_OK;
}

HRESULT FrameDecode::GetResolution(double* dpiX, double* dpiY) {
  if (!dpiX || !dpiY) return E_INVALIDARG;
  *dpiX = header_.dpi_x;
  *dpiY = header_.dpi_y;
  return S_OK;
}

HRESULT copy_colors_into(const std::vector<WICColor>& colors, IWICPalette* palette) {
  if (!palette) return E_INVALIDARG;
  if (colors.empty()) return WINCODEC_ERR_PALETTEUNAVAILABLE;
  // InitializeCustom takes a pointer to non-const colours, so the const table is copied first.
  std::vector<WICColor> copy = colors;
  return palette->InitializeCustom(copy.data(), static_cast<UINT>(copy.size()));
}

HRESULT FrameDecode::CopyPalette(IWICPalette* palette) { return copy_colors_into(header_.palette, palette); }

HRESULT FrameDecode::CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) {
  WICRect area;
  HRESULT hr = check_pixel_rect(header_.width, header_.height, header_.bits_per_pixel, rect, stride,
                                bufferSize, buffer, area);
  // An empty area returns success without decoding, so it does not reveal a corrupt frame.
  if (FAILED(hr) || area.Width == 0 || area.Height == 0) return hr;
  std::lock_guard lock(decode_mutex_);
  if (!decoded_) {
    const bool whole_frame =
        static_cast<UINT>(area.Width) == header_.width && static_cast<UINT>(area.Height) == header_.height;
    // The whole frame is decoded straight into the caller's rows and kept nowhere; a part of it is decoded
    // once into a copy that later calls read from.
    hr = container_->check_frame(index_);
    if (SUCCEEDED(hr) && whole_frame) {
      hr = container_->decode_frame(index_, {buffer, stride});
    } else if (SUCCEEDED(hr)) {
      hr = allocate_frame_pixels(header_, pixels_);
      if (SUCCEEDED(hr)) hr = container_->decode_frame(index_, rows_of(header_, pixels_));
      if (FAILED(hr)) pixels_ = {};
    }
    // A successful whole-frame decode leaves decoded_ false, because pixels_ holds nothing; the
    // next call decodes again.
    if (FAILED(hr) || !whole_frame) settle(hr);
    if (whole_frame || FAILED(hr)) return hr;
  }
  if (FAILED(decode_result_)) return decode_result_;
  copy_pixel_rect(
      {pixels_.bytes.get(), header_.row_bytes(), header_.width, header_.height, header_.bits_per_pixel}, area,
      stride, buffer);
  return S_OK;
}

void FrameDecode::settle(HRESULT hr) {
  // Running out of memory leaves decoded_ false, so a later call tries again.
  if (hr == E_OUTOFMEMORY) return;
  decoded_ = true;
  decode_result_ = hr;
}

HRESULT FrameDecode::CopyPixelsAs(const GUID& format, UINT stride, UINT bufferSize, BYTE* buffer) {
  const PixelFormatInfo* info = find_pixel_format(format);
  if (!info || !buffer) return E_INVALIDARG;
  const std::uint64_t row_bytes = info->row_bytes(header_.width);
  // The last row needs only its own bytes, not a full stride: 3 rows of 40 bytes at stride 48 need
  // 48 * 2 + 40 = 136. Height zero is ruled out first because height - 1 would wrap, and the sum
  // is 64-bit so that it cannot overflow a UINT.
  if (header_.height == 0 || stride < row_bytes ||
      bufferSize < std::uint64_t{stride} * (header_.height - 1) + row_bytes)
    return E_INVALIDARG;
  std::lock_guard lock(decode_mutex_);
  // A copy already decoded is converted by the caller; so is a frame known to be bad, which then fails.
  if (decoded_) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
  HRESULT hr = container_->check_frame(index_);
  if (SUCCEEDED(hr)) hr = container_->decode_frame_as(index_, format, {buffer, stride});
  // An unsupported format says nothing about the frame itself, so it is not remembered and
  // CopyPixels can still decode.
  if (FAILED(hr) && hr != WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT) settle(hr);
  return hr;
}

HRESULT FrameDecode::GetMetadataQueryReader(IWICMetadataQueryReader** reader) {
  if (reader) *reader = nullptr;
  return WINCODEC_ERR_UNSUPPORTEDOPERATION;  // metadata is not read
}

HRESULT FrameDecode::GetColorContexts(UINT, IWICColorContext**, UINT* actualCount) {
  if (!actualCount) return E_INVALIDARG;
  *actualCount = 0;  // colour profiles are not read
  return S_OK;
}

HRESULT FrameDecode::GetThumbnail(IWICBitmapSource** thumbnail) {
  if (thumbnail) *thumbnail = nullptr;
  return WINCODEC_ERR_CODECNOTHUMBNAIL;
}

}  // namespace tessalind::platform::wic
