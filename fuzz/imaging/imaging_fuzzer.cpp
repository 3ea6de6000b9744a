// Decodes arbitrary bytes through the imaging service, as a client would: every frame's header, palette and
// pixels, in the frame's own format and converted to 32bppPBGRA.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tessalind/abi/com_ptr.h"
#include "tessalind/platform/wincodec.h"
#include "tests/support/imaging_factory.h"

namespace {

using tessalind::ComPtr;

// Frames larger than this are skipped: they only cost the fuzzer time, and their size checks are tested.
constexpr std::uint64_t max_pixels = 1u << 22;
constexpr UINT max_frames = 16;

void read_frame(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame) {
  UINT width = 0, height = 0;
  if (FAILED(frame->GetSize(&width, &height)) || std::uint64_t{width} * height > max_pixels) return;
  WICPixelFormatGUID format{};
  frame->GetPixelFormat(&format);
  double dpi_x = 0, dpi_y = 0;
  frame->GetResolution(&dpi_x, &dpi_y);
  ComPtr<IWICPalette> palette;
  if (SUCCEEDED(factory->CreatePalette(palette.put()))) frame->CopyPalette(palette.get());
  // The first row in the frame's own format, with room for the widest format.
  std::vector<BYTE> row(std::size_t{width} * 16);
  const WICRect first_row{0, 0, static_cast<std::int32_t>(width), height ? 1 : 0};
  frame->CopyPixels(&first_row, static_cast<UINT>(row.size()), static_cast<UINT>(row.size()), row.data());
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(converter.put()))) return;
  if (FAILED(converter->Initialize(frame, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr,
                                   0.0, WICBitmapPaletteTypeCustom)))
    return;
  std::vector<BYTE> pixels(std::size_t{width} * height * 4);
  converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size()), pixels.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  IWICImagingFactory* factory = tessalind::testing::process_imaging_factory();
  ComPtr<IWICStream> stream;
  if (!factory || FAILED(factory->CreateStream(stream.put()))) return 0;
  if (FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size)))) return 0;
  ComPtr<IWICBitmapDecoder> decoder;
  if (FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.put())))
    return 0;
  UINT count = 0;
  if (FAILED(decoder->GetFrameCount(&count))) return 0;
  for (UINT i = 0; i < count && i < max_frames; ++i) {
    ComPtr<IWICBitmapFrameDecode> frame;
    if (SUCCEEDED(decoder->GetFrame(i, frame.put()))) read_frame(factory, frame.get());
  }
  return 0;
}
