/*
 * Reads a whole image stream into one parsed container and answers the decoder interface from it.
 * Initialize publishes that container once, under the mutex, and it is not replaced afterwards.
 * The other methods take their own shared pointer through opened(), so they work on it with the
 * lock released. A frame receives such a share too, which keeps the parsed file alive after the
 * decoder is gone.
 */
#include "platform/wic/bitmap_decoder.h"

#include "platform/wic/container_sniffer.h"
#include "platform/wic/frame_decode.h"
#include "platform/wic/stream_bytes.h"

namespace tessalind::platform::wic {

// The GUID is copied, so the caller's pointer need not outlive the constructor; a null one is
// remembered in any_container_.
BitmapDecoder::BitmapDecoder(const GUID* required_container) : any_container_(required_container == nullptr) {
  if (required_container) required_container_ = *required_container;
}

std::shared_ptr<const ImageContainer> BitmapDecoder::opened() {
  std::lock_guard lock(mutex_);
  return container_;
}

HRESULT BitmapDecoder::QueryCapability(IStream* stream, DWORD* capability) {
  if (!stream || !capability) return E_INVALIDARG;
  *capability = 0;
  // Looks at the signature only, leaving the stream where it was.
  std::uint64_t start = 0;
  HRESULT hr = stream->Seek(0, STREAM_SEEK_CUR, &start);
  if (FAILED(hr)) return hr;
  BYTE signature[8] = {};
  ULONG read = 0;
  hr = stream->Read(signature, sizeof signature, &read);
  // The position is put back before the result of the read is looked at, so a failed read does not
  // leave the stream moved.
  const HRESULT restored = stream->Seek(static_cast<std::int64_t>(start), STREAM_SEEK_SET, nullptr);
  if (FAILED(hr)) return hr;
  if (FAILED(restored)) return restored;
  const GUID* container = sniff_container(signature, read);
  // An unknown or unwanted container is no error here: the call succeeds and the capability stays
  // 0.
  if (container && (any_container_ || *container == required_container_))
    *capability = WICBitmapDecoderCapabilityCanDecodeAllImages;
  return S_OK;
}

HRESULT BitmapDecoder::Initialize(IStream* stream, WICDecodeOptions) {
  if (!stream) return E_INVALIDARG;
  if (opened()) return WINCODEC_ERR_WRONGSTATE;
  // Reading and parsing run without the lock, so two calls can both get this far; the second test
  // of container_, under the lock, lets only one of them publish. A failure before that leaves the
  // decoder uninitialized.
  FileBytes bytes;
  HRESULT hr = read_remaining_bytes(stream, bytes);
  if (FAILED(hr)) return hr;
  std::unique_ptr<ImageContainer> container;
  hr = open_container(std::move(bytes), any_container_ ? nullptr : &required_container_, container);
  if (FAILED(hr)) return hr;
  // Comes before the size check, which asks for the header of frame 0.
  if (container->frame_count() == 0) return WINCODEC_ERR_BADIMAGE;
  // A first frame too large to decode is refused here, from its header, before any pixels are asked for;
  // a later one fails at its own CopyPixels.
  if (hr = check_frame_size(container->frame_header(0)); hr == WINCODEC_ERR_IMAGESIZEOUTOFRANGE) return hr;
  std::lock_guard lock(mutex_);
  if (container_) return WINCODEC_ERR_WRONGSTATE;
  container_ = std::move(container);
  return S_OK;
}

HRESULT BitmapDecoder::GetContainerFormat(GUID* containerFormat) {
  if (!containerFormat) return E_INVALIDARG;
  if (const auto container = opened()) {
    *containerFormat = container->container_format();
    return S_OK;
  }
  // A decoder bound to one container can name it even before Initialize; one that takes anything
  // has no answer yet.
  if (any_container_) return WINCODEC_ERR_NOTINITIALIZED;
  *containerFormat = required_container_;
  return S_OK;
}

HRESULT BitmapDecoder::GetDecoderInfo(IWICBitmapDecoderInfo** info) {
  if (info) *info = nullptr;
  return WINCODEC_ERR_UNSUPPORTEDOPERATION;  // there are no component-information objects
}

HRESULT BitmapDecoder::CopyPalette(IWICPalette* palette) {
  const auto container = opened();
  if (!container) return WINCODEC_ERR_NOTINITIALIZED;
  const std::vector<WICColor>* colors = container->container_palette();
  if (!colors) return WINCODEC_ERR_PALETTEUNAVAILABLE;
  return copy_colors_into(*colors, palette);
}

HRESULT BitmapDecoder::GetMetadataQueryReader(IWICMetadataQueryReader** reader) {
  if (reader) *reader = nullptr;
  return WINCODEC_ERR_UNSUPPORTEDOPERATION;  // metadata is not read
}

HRESULT BitmapDecoder::GetPreview(IWICBitmapSource** preview) {
  if (preview) *preview = nullptr;
  return WINCODEC_ERR_UNSUPPORTEDOPERATION;
}

HRESULT BitmapDecoder::GetColorContexts(UINT, IWICColorContext**, UINT* actualCount) {
  if (!actualCount) return E_INVALIDARG;
  *actualCount = 0;  // colour profiles are not read
  return S_OK;
}

HRESULT BitmapDecoder::GetThumbnail(IWICBitmapSource** thumbnail) {
  if (thumbnail) *thumbnail = nullptr;
  return WINCODEC_ERR_CODECNOTHUMBNAIL;
}

HRESULT BitmapDecoder::GetFrameCount(UINT* count) {
  if (!count) return E_INVALIDARG;
  const auto container = opened();
  if (!container) return WINCODEC_ERR_NOTINITIALIZED;
  *count = container->frame_count();
  return S_OK;
}

HRESULT BitmapDecoder::GetFrame(UINT index, IWICBitmapFrameDecode** frame) {
  if (!frame) return E_INVALIDARG;
  *frame = nullptr;
  // Not const, so that the share can be moved into the frame below instead of copied.
  auto container = opened();
  if (!container) return WINCODEC_ERR_NOTINITIALIZED;
  if (index >= container->frame_count()) return WINCODEC_ERR_FRAMEMISSING;
  *frame = make_object<FrameDecode>(std::move(container), index);
  return *frame ? S_OK : E_OUTOFMEMORY;
}

}  // namespace tessalind::platform::wic
