// Arbitrary bytes as a conversion, through the imaging factory as a client would: the first bytes pick
// the source and target formats, the dither, the palette type, the alpha threshold, the size and a
// rectangle; then come palette colours and the source's pixels. Every call must fail cleanly or convert.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tessalind/abi/com_ptr.h"
#include "tessalind/platform/wincodec.h"
#include "tests/support/imaging_factory.h"

namespace {

using tessalind::ComPtr;

// The formats whose GUIDs differ only in their last byte, and the others.
GUID format_of(std::uint8_t pick) {
  static const GUID others[] = {GUID_WICPixelFormat8bppAlpha,         GUID_WICPixelFormat16bppBGRA5551,
                                GUID_WICPixelFormat32bppRGB,          GUID_WICPixelFormat32bppRGBA,
                                GUID_WICPixelFormat32bppPRGBA,        GUID_WICPixelFormat48bppBGR,
                                GUID_WICPixelFormat64bppRGB,          GUID_WICPixelFormat64bppBGRA,
                                GUID_WICPixelFormat64bppPBGRA,        GUID_WICPixelFormat48bppBGRFixedPoint,
                                GUID_WICPixelFormat96bppRGBFloat,     GUID_WICPixelFormat64bppBGRAFixedPoint,
                                GUID_WICPixelFormat64bppPRGBAHalf,    GUID_WICPixelFormat32bppRGBA1010102,
                                GUID_WICPixelFormat32bppRGBA1010102XR};
  constexpr std::uint8_t shared = 0x43;
  if (pick % (shared + std::size(others)) < shared) {
    GUID g = GUID_WICPixelFormatDontCare;
    g.Data4[7] = static_cast<std::uint8_t>(pick % (shared + std::size(others)));
    return g;
  }
  return others[pick % (shared + std::size(others)) - shared];
}

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::uint8_t byte() {
    if (!size) return 0;
    --size;
    return *data++;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  IWICImagingFactory* factory = tessalind::testing::process_imaging_factory();
  if (!factory) return 0;
  Reader in{data, size};
  const GUID from = format_of(in.byte()), to = format_of(in.byte());
  const auto dither = static_cast<WICBitmapDitherType>(in.byte() % 10);
  const auto palette_type = static_cast<WICBitmapPaletteType>(in.byte() % 14);
  const double threshold = in.byte() * 100.0 / 250.0;  // past 100 now and then
  const UINT width = 1 + in.byte() % 24, height = 1 + in.byte() % 12;
  const WICRect rect{in.byte() % 26 - 1, in.byte() % 14 - 1, in.byte() % 26, in.byte() % 14};
  const UINT palette_count = in.byte() % 20;
  std::vector<WICColor> colors(palette_count);
  for (WICColor& c : colors) c = WICColor{in.byte()} << 24 | in.byte() << 16 | in.byte() << 8 | in.byte();

  // The source's rows: 144 bits a pixel is the widest format.
  const UINT stride = width * 18 + 4;
  std::vector<BYTE> pixels(std::size_t{stride} * height);
  for (BYTE& b : pixels) b = in.byte();
  ComPtr<IWICBitmap> source;
  if (FAILED(factory->CreateBitmapFromMemory(width, height, from, stride, static_cast<UINT>(pixels.size()),
                                             pixels.data(), source.put())))
    return 0;
  ComPtr<IWICPalette> palette;
  if (FAILED(factory->CreatePalette(palette.put())) ||
      FAILED(palette->InitializeCustom(colors.data(), palette_count)))
    return 0;
  source->SetPalette(palette.get());

  ComPtr<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(converter.put()))) return 0;
  IWICPalette* given =
      (palette_type == WICBitmapPaletteTypeCustom && palette_count) ? palette.get() : nullptr;
  if (FAILED(converter->Initialize(source.get(), to, dither, given, threshold, palette_type))) return 0;
  std::vector<BYTE> out(std::size_t{stride} * height + 16);
  converter->CopyPixels(&rect, stride, static_cast<UINT>(out.size() - 16), out.data());
  converter->CopyPixels(nullptr, stride, static_cast<UINT>(out.size() - 16), out.data());
  // The converted pixels as a bitmap, locked and read again.
  ComPtr<IWICBitmap> copy;
  if (SUCCEEDED(factory->CreateBitmapFromSource(converter.get(), WICBitmapCacheOnDemand, copy.put()))) {
    ComPtr<IWICBitmapLock> lock;
    if (SUCCEEDED(copy->Lock(&rect, WICBitmapLockRead, lock.put()))) {
      UINT bytes = 0;
      BYTE* locked = nullptr;
      if (SUCCEEDED(lock->GetDataPointer(&bytes, &locked)) && bytes) {
        volatile BYTE sink = locked[0] ^ locked[bytes - 1];
        (void)sink;
      }
    }
    ComPtr<IWICPalette> read;
    if (SUCCEEDED(factory->CreatePalette(read.put())))
      read->InitializeFromBitmap(copy.get(), 1 + palette_count, 1);
  }
  return 0;
}
