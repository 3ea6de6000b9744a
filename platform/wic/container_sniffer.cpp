/*
 * Finds the decoder for a file by offering its bytes to the rows of one table in turn, then opens
 * the file with the row that accepts them. Sniffing, opening and can_decode share that table, so a
 * new row serves all three.
 */
#include "platform/wic/container_sniffer.h"

#include <iterator>

#include "platform/wic/bmp_decoder.h"
#include "platform/wic/gif_decoder.h"
#include "platform/wic/ico_decoder.h"
#include "platform/wic/jpeg_decoder.h"
#include "platform/wic/png_decoder.h"
#include "platform/wic/tiff_decoder.h"

namespace tessalind::platform::wic {
namespace {

struct Decoder {
  const GUID& container;
  bool (*matches)(const BYTE*, std::size_t);
  HRESULT (*open)(FileBytes, std::unique_ptr<ImageContainer>&);
};

// Order counts: the first row whose test accepts the bytes wins.
const Decoder decoders[] = {
    {GUID_ContainerFormatPng, looks_like_png, open_png},
    {GUID_ContainerFormatJpeg, looks_like_jpeg, open_jpeg},
    {GUID_ContainerFormatGif, looks_like_gif, open_gif},
    {GUID_ContainerFormatBmp, looks_like_bmp, open_bmp},
    {GUID_ContainerFormatTiff, looks_like_tiff, open_tiff},
    {GUID_ContainerFormatIco, looks_like_ico, open_ico},
};

const Decoder* decoder_for(const GUID& container) {
  for (const Decoder& decoder : decoders)
    if (decoder.container == container) return &decoder;
  return nullptr;
}

}  // namespace

const GUID* sniff_container(const BYTE* bytes, std::size_t size) {
  for (const Decoder& decoder : decoders)
    if (decoder.matches(bytes, size)) return &decoder.container;
  return nullptr;
}

HRESULT open_container(FileBytes bytes, const GUID* required_container,
                       std::unique_ptr<ImageContainer>& out) {
  const GUID* container = sniff_container(bytes->data(), bytes->size());
  if (!container) return WINCODEC_ERR_COMPONENTNOTFOUND;
  // A required container does not choose the decoder; it only refuses a file whose bytes say
  // otherwise.
  if (required_container && !(*required_container == *container)) return WINCODEC_ERR_BADHEADER;
  // The lookup cannot give null here, since the GUID was taken from a row of the same table.
  return decoder_for(*container)->open(std::move(bytes), out);
}

bool can_decode(const GUID& container) { return decoder_for(container) != nullptr; }

}  // namespace tessalind::platform::wic
