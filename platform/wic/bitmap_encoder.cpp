/*
 * Writes one encoded image to a stream behind the imaging service's encoder interface. The calls
 * run in order: Initialize keeps the stream, CreateNewFrame hands out a frame and its options, the
 * frame passes its finished file to store_frame, and Commit closes the encoder. The flags
 * frame_stored_ and committed_, guarded by the mutex with the stream, refuse calls that come out
 * of order.
 */
#include "platform/wic/bitmap_encoder.h"

#include "platform/wic/frame_encode.h"
#include "platform/wic/stream_bytes.h"

namespace tessalind::platform::wic {

BitmapEncoder::BitmapEncoder(const ContainerWriter& writer) : writer_(writer) {}

HRESULT BitmapEncoder::Initialize(IStream* stream, WICBitmapEncoderCacheOption) {
  if (!stream) return E_INVALIDARG;
  std::lock_guard lock(mutex_);
  // An encoder takes one stream for its whole life; a second Initialize is refused.
  if (stream_) return WINCODEC_ERR_WRONGSTATE;
  stream_ = ComPtr<IStream>(stream);
  return S_OK;
}

HRESULT BitmapEncoder::GetContainerFormat(GUID* containerFormat) {
  if (!containerFormat) return E_INVALIDARG;
  *containerFormat = writer_.container;
  return S_OK;
}

HRESULT BitmapEncoder::GetEncoderInfo(IWICBitmapEncoderInfo** info) {
  if (info) *info = nullptr;
  return WINCODEC_ERR_UNSUPPORTEDOPERATION;  // there are no component-information objects
}

// PNG and JPEG files carry no container-wide palette, colour profile, thumbnail or preview.
HRESULT BitmapEncoder::SetColorContexts(UINT, IWICColorContext**) {
  return WINCODEC_ERR_UNSUPPORTEDOPERATION;
}
HRESULT BitmapEncoder::SetPalette(IWICPalette*) { return WINCODEC_ERR_UNSUPPORTEDOPERATION; }
HRESULT BitmapEncoder::SetThumbnail(IWICBitmapSource*) { return WINCODEC_ERR_UNSUPPORTEDOPERATION; }
HRESULT BitmapEncoder::SetPreview(IWICBitmapSource*) { return WINCODEC_ERR_UNSUPPORTEDOPERATION; }

HRESULT BitmapEncoder::CreateNewFrame(IWICBitmapFrameEncode** frame, IPropertyBag2** options) {
  if (!frame) return E_INVALIDARG;
  *frame = nullptr;
  if (options) *options = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (!stream_) return WINCODEC_ERR_NOTINITIALIZED;
    // Several frames may be made while none is stored, but only the first to reach store_frame
    // gets its file written.
    if (frame_stored_ || committed_) return WINCODEC_ERR_WRONGSTATE;
  }
  ComPtr<PropertyBag> bag = ComPtr<PropertyBag>::attach(make_object<PropertyBag>(writer_.default_options()));
  if (!bag) return E_OUTOFMEMORY;
  // The frame is made last, so no later step can fail once the caller has it. It is given a
  // reference to this encoder for its call to store_frame.
  FrameEncode* made = make_object<FrameEncode>(ComPtr<BitmapEncoder>(this));
  if (!made) return E_OUTOFMEMORY;
  *frame = made;
  if (options) *options = bag.detach();
  return S_OK;
}

HRESULT BitmapEncoder::store_frame(const std::vector<BYTE>& file) {
  std::lock_guard lock(mutex_);
  if (frame_stored_ || committed_) return WINCODEC_ERR_WRONGSTATE;
  // The stream is not tested here because frames come from CreateNewFrame, which requires it. A
  // failed write leaves frame_stored_ false, so Commit goes on refusing.
  const HRESULT hr = write_all_bytes(stream_.get(), file.data(), file.size());
  if (FAILED(hr)) return hr;
  frame_stored_ = true;
  return S_OK;
}

HRESULT BitmapEncoder::Commit() {
  std::lock_guard lock(mutex_);
  if (!stream_) return WINCODEC_ERR_NOTINITIALIZED;
  // Nothing is written here, since the bytes went out in store_frame; an encoder without a stored
  // frame cannot be committed.
  if (!frame_stored_ || committed_) return WINCODEC_ERR_WRONGSTATE;
  committed_ = true;
  return S_OK;
}

HRESULT BitmapEncoder::GetMetadataQueryWriter(IWICMetadataQueryWriter** writer) {
  if (writer) *writer = nullptr;
  return WINCODEC_ERR_UNSUPPORTEDOPERATION;  // metadata is not written
}

}  // namespace tessalind::platform::wic
