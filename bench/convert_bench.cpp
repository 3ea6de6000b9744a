// The format converter's cost beside its baselines, in one run, on a 4096 × 4096 image:
// - 32bppBGRA → 32bppPBGRA through IWICFormatConverter::CopyPixels, against memcpy of the
//   same bytes and against a plain per-byte premultiplying loop;
// - direct paths: 24bppBGR → 32bppBGRA and → 32bppRGBA, 64bppRGBA → 32bppBGRA;
// - the generic route: 64bppRGBA → 48bppRGB (integers at both ends) and 128bppRGBAFloat → 32bppBGRA;
// - 32bppBGRA → 8bppIndexed of a photograph-like 4096 × 4096 image (smooth colour and noise), with a
//   caller's palette of 256 colours and with a median-cut palette of the image, against a plain search of
//   every palette entry for each pixel (whose bytes the converter's must equal); the median-cut converter
//   read in bands of 16 rows beside it read whole.
// Prints the ratios and the BGRA → PBGRA rate on one core; absolute times on a shared
// machine mean little.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/wic/bitmap.h"
#include "platform/wic/format_converter.h"
#include "platform/wic/palette.h"
#include "ratio_reporter.h"

namespace {

using tessalind::ComPtr;
// Gives 16,777,216 pixels: 64 MiB at four bytes each and 128 MiB for the 64bpp source. Those byte
// counts still fit the UINT sizes that the calls below take.
constexpr UINT side = 4096;

// The fixed seed makes the bytes the same in every run and for every benchmark with the same
// length. Each byte is the low eight bits of one draw.
std::vector<BYTE> random_bytes(std::size_t n) {
  std::vector<BYTE> bytes(n);
  std::mt19937 random(1);
  for (BYTE& b : bytes) b = static_cast<BYTE>(random());
  return bytes;
}

ComPtr<IWICBitmap> bitmap_of(const GUID& format, UINT bytes_per_pixel) {
  // The product starts from a std::size_t, so it is computed in that width and narrowed to UINT
  // only for the call.
  const std::vector<BYTE> pixels = random_bytes(std::size_t{side} * side * bytes_per_pixel);
  ComPtr<IWICBitmap> bitmap;
  tessalind::platform::wic::create_bitmap_from_memory(side, side, format, side * bytes_per_pixel,
                                                      static_cast<UINT>(pixels.size()), pixels.data(),
                                                      bitmap.put());
  return bitmap;
}

void convert(benchmark::State& state, const GUID& from, UINT from_bytes, const GUID& to, UINT to_bytes = 4) {
  const ComPtr<IWICBitmap> source = bitmap_of(from, from_bytes);
  ComPtr<IWICFormatConverter> converter;
  tessalind::platform::wic::create_format_converter(converter.put());
  converter->Initialize(source.get(), to, WICBitmapDitherTypeNone, nullptr, 0.0, WICBitmapPaletteTypeCustom);
  std::vector<BYTE> out(std::size_t{side} * side * to_bytes);
  for (auto _ : state) {
    if (converter->CopyPixels(nullptr, side * to_bytes, static_cast<UINT>(out.size()), out.data()) != S_OK)
      state.SkipWithError("CopyPixels failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}

void BM_ConverterBgraToPbgra(benchmark::State& state) {
  convert(state, GUID_WICPixelFormat32bppBGRA, 4, GUID_WICPixelFormat32bppPBGRA);
}
// The function name becomes the benchmark's name, which main uses as a key. Renaming the function
// means changing the strings there too.
BENCHMARK(BM_ConverterBgraToPbgra)->Unit(benchmark::kMillisecond);

void BM_ConverterBgrToBgra(benchmark::State& state) {
  convert(state, GUID_WICPixelFormat24bppBGR, 3, GUID_WICPixelFormat32bppBGRA);
}
BENCHMARK(BM_ConverterBgrToBgra)->Unit(benchmark::kMillisecond);

void BM_ConverterBgrToRgba(benchmark::State& state) {
  convert(state, GUID_WICPixelFormat24bppBGR, 3, GUID_WICPixelFormat32bppRGBA);
}
BENCHMARK(BM_ConverterBgrToRgba)->Unit(benchmark::kMillisecond);

void BM_ConverterRgba64ToRgb48(benchmark::State& state) {
  convert(state, GUID_WICPixelFormat64bppRGBA, 8, GUID_WICPixelFormat48bppRGB, 6);
}
BENCHMARK(BM_ConverterRgba64ToRgb48)->Unit(benchmark::kMillisecond);

// Random bytes make floats of every size, NaN and infinity among them, as a worst case.
void BM_ConverterRgbaFloatToBgra(benchmark::State& state) {
  convert(state, GUID_WICPixelFormat128bppRGBAFloat, 16, GUID_WICPixelFormat32bppBGRA);
}
BENCHMARK(BM_ConverterRgbaFloatToBgra)->Unit(benchmark::kMillisecond);

// Eight bytes a pixel, so twice as much is read as written. main still divides this time by that
// of a memcpy of the output's size.
void BM_ConverterRgba64ToBgra(benchmark::State& state) {
  convert(state, GUID_WICPixelFormat64bppRGBA, 8, GUID_WICPixelFormat32bppBGRA);
}
BENCHMARK(BM_ConverterRgba64ToBgra)->Unit(benchmark::kMillisecond);

// Smooth colour across the image with a little noise, as a photograph has: many colours, most of them near
// others.
const std::vector<BYTE>& photograph() {
  static const std::vector<BYTE> pixels = [] {
    std::vector<BYTE> bytes(std::size_t{side} * side * 4);
    std::mt19937 random(2);
    for (UINT y = 0; y < side; ++y)
      for (UINT x = 0; x < side; ++x) {
        BYTE* p = &bytes[(std::size_t{y} * side + x) * 4];
        const int noise = static_cast<int>(random() % 9) - 4;
        p[0] = static_cast<BYTE>(std::clamp(static_cast<int>(x * 255 / side) + noise, 0, 255));
        p[1] = static_cast<BYTE>(std::clamp(static_cast<int>(y * 255 / side) + noise, 0, 255));
        p[2] = static_cast<BYTE>(std::clamp(static_cast<int>((x + y) * 127 / side) - noise, 0, 255));
        p[3] = 255;
      }
    return bytes;
  }();
  return pixels;
}

// The caller's palette: a 6 x 6 x 6 colour cube and 40 greys, all opaque.
const std::vector<WICColor>& callers_palette() {
  static const std::vector<WICColor> colours = [] {
    std::vector<WICColor> out;
    for (WICColor r = 0; r < 6; ++r)
      for (WICColor g = 0; g < 6; ++g)
        for (WICColor b = 0; b < 6; ++b) out.push_back(0xFF000000 | r * 51 << 16 | g * 51 << 8 | b * 51);
    for (WICColor i = 0; i < 40; ++i) {
      const WICColor grey = 3 + i * 6;
      out.push_back(0xFF000000 | grey << 16 | grey << 8 | grey);
    }
    return out;
  }();
  return colours;
}

// The photograph as a bitmap, made once.
IWICBitmap* photograph_bitmap() {
  static const ComPtr<IWICBitmap> bitmap = [] {
    const std::vector<BYTE>& pixels = photograph();
    ComPtr<IWICBitmap> made;
    tessalind::platform::wic::create_bitmap_from_memory(side, side, GUID_WICPixelFormat32bppBGRA, side * 4,
                                                        static_cast<UINT>(pixels.size()), pixels.data(),
                                                        made.put());
    return made;
  }();
  return bitmap.get();
}

// A converter made, initialised (reading the image for a median cut) and read into out in bands of
// band_rows rows, or whole.
bool to_indexed(WICBitmapPaletteType palette_type, std::vector<BYTE>& out, UINT band_rows = side) {
  ComPtr<IWICPalette> palette;
  if (palette_type == WICBitmapPaletteTypeCustom) {
    tessalind::platform::wic::create_palette(palette.put());
    std::vector<WICColor> colours = callers_palette();
    palette->InitializeCustom(colours.data(), static_cast<UINT>(colours.size()));
  }
  ComPtr<IWICFormatConverter> converter;
  tessalind::platform::wic::create_format_converter(converter.put());
  out.resize(std::size_t{side} * side);
  if (converter->Initialize(photograph_bitmap(), GUID_WICPixelFormat8bppIndexed, WICBitmapDitherTypeNone,
                            palette.get(), 0.0, palette_type) != S_OK)
    return false;
  for (UINT y = 0; y < side; y += band_rows) {
    const WICRect band{0, static_cast<INT>(y), static_cast<INT>(side), static_cast<INT>(band_rows)};
    if (converter->CopyPixels(&band, side, side * band_rows, out.data() + std::size_t{y} * side) != S_OK)
      return false;
  }
  return true;
}

// A band of 16 rows a call, as a reader that keeps a few rows at a time takes them.
constexpr UINT small_band = 16;

// What one would write first: every entry weighed for every pixel, the first of the nearest kept.
bool plain_nearest_search(std::vector<BYTE>& out) {
  const std::vector<BYTE>& pixels = photograph();
  const std::vector<WICColor>& colours = callers_palette();
  out.resize(std::size_t{side} * side);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float b = pixels[i * 4], g = pixels[i * 4 + 1], r = pixels[i * 4 + 2];
    float best = INFINITY;
    for (std::size_t e = 0; e < colours.size(); ++e) {
      const float dr = r - static_cast<float>((colours[e] >> 16) & 0xFF),
                  dg = g - static_cast<float>((colours[e] >> 8) & 0xFF),
                  db = b - static_cast<float>(colours[e] & 0xFF);
      const float d = dr * dr + dg * dg + db * db;
      if (d < best) best = d, out[i] = static_cast<BYTE>(e);
    }
  }
  return true;
}

void indexed(benchmark::State& state, bool (*run)(std::vector<BYTE>&)) {
  photograph_bitmap();
  std::vector<BYTE> out;
  for (auto _ : state) {
    if (!run(out)) state.SkipWithError("conversion failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * side * side);
}

void BM_IndexedCallersPalette(benchmark::State& state) {
  indexed(state, [](std::vector<BYTE>& out) { return to_indexed(WICBitmapPaletteTypeCustom, out); });
}
BENCHMARK(BM_IndexedCallersPalette)->Unit(benchmark::kMillisecond);

void BM_IndexedMedianCut(benchmark::State& state) {
  indexed(state, [](std::vector<BYTE>& out) { return to_indexed(WICBitmapPaletteTypeMedianCut, out); });
}
BENCHMARK(BM_IndexedMedianCut)->Unit(benchmark::kMillisecond);

void BM_IndexedMedianCutInBands(benchmark::State& state) {
  indexed(state,
          [](std::vector<BYTE>& out) { return to_indexed(WICBitmapPaletteTypeMedianCut, out, small_band); });
}
BENCHMARK(BM_IndexedMedianCutInBands)->Unit(benchmark::kMillisecond);

void BM_PlainNearestSearch(benchmark::State& state) { indexed(state, plain_nearest_search); }
BENCHMARK(BM_PlainNearestSearch)->Unit(benchmark::kMillisecond);

// The lower bound for the converters: it reads and writes the 64 MiB of a 32bpp image without
// looking at them.
void BM_Memcpy(benchmark::State& state) {
  const std::vector<BYTE> in = random_bytes(std::size_t{side} * side * 4);
  std::vector<BYTE> out(in.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

// What one would write first: round(c * a / 255) byte by byte, with a division.
void BM_PlainPremultiplyLoop(benchmark::State& state) {
  const std::vector<BYTE> in = random_bytes(std::size_t{side} * side * 4);
  std::vector<BYTE> out(in.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < in.size(); i += 4) {
      const unsigned a = in[i + 3];
      // Adding 127 before the division rounds to nearest. For c = 100 and a = 130, 13000 / 255 is
      // 50.98: with the 127 it gives 51, without it 50. The largest sum, 255 * 255 + 127, is far
      // from overflowing.
      for (int c = 0; c < 3; ++c) out[i + c] = static_cast<BYTE>((in[i + c] * a + 127) / 255);
      out[i + 3] = static_cast<BYTE>(a);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_PlainPremultiplyLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nBGRA -> PBGRA converter / memcpy:                  %.2f\n",
              reporter.ratio("BM_ConverterBgraToPbgra", "BM_Memcpy"));
  std::printf("BGRA -> PBGRA converter / plain premultiplying loop: %.2f\n",
              reporter.ratio("BM_ConverterBgraToPbgra", "BM_PlainPremultiplyLoop"));
  std::printf("BGR -> BGRA converter / memcpy:                    %.2f\n",
              reporter.ratio("BM_ConverterBgrToBgra", "BM_Memcpy"));
  std::printf("BGR -> RGBA converter / memcpy:                    %.2f\n",
              reporter.ratio("BM_ConverterBgrToRgba", "BM_Memcpy"));
  std::printf("RGBA64 -> BGRA converter / memcpy:                 %.2f\n",
              reporter.ratio("BM_ConverterRgba64ToBgra", "BM_Memcpy"));
  std::printf("RGBA64 -> RGB48 (generic route) / memcpy:          %.2f\n",
              reporter.ratio("BM_ConverterRgba64ToRgb48", "BM_Memcpy"));
  std::printf("RGBA float -> BGRA (generic route) / memcpy:       %.2f\n",
              reporter.ratio("BM_ConverterRgbaFloatToBgra", "BM_Memcpy"));
  std::printf("BGRA -> indexed, caller's palette / plain search:   %.3f\n",
              reporter.ratio("BM_IndexedCallersPalette", "BM_PlainNearestSearch"));
  std::printf("BGRA -> indexed, median cut / plain search:        %.3f\n",
              reporter.ratio("BM_IndexedMedianCut", "BM_PlainNearestSearch"));
  std::printf("BGRA -> indexed, median cut in bands of %u rows / whole: %.3f\n", small_band,
              reporter.ratio("BM_IndexedMedianCutInBands", "BM_IndexedMedianCut"));
  std::printf("BGRA -> indexed, caller's palette: %.2f Mpx/s; median cut: %.2f Mpx/s\n",
              reporter.counters["BM_IndexedCallersPalette items_per_second"] / 1e6,
              reporter.counters["BM_IndexedMedianCut items_per_second"] / 1e6);
  std::vector<BYTE> converted, searched;
  const bool same = to_indexed(WICBitmapPaletteTypeCustom, converted) && plain_nearest_search(searched) &&
                    converted == searched;
  std::printf("BGRA -> indexed, converter's bytes equal the plain search's: %s\n", same ? "yes" : "NO");
  // A digest of the median-cut image, to compare with another build's.
  std::uint64_t digest = 14695981039346656037u;
  if (to_indexed(WICBitmapPaletteTypeMedianCut, converted))
    for (BYTE b : converted) digest = (digest ^ b) * 1099511628211u;
  std::printf("BGRA -> indexed, median cut image digest: %016llx\n", static_cast<unsigned long long>(digest));
  std::vector<BYTE> banded;
  std::printf(
      "BGRA -> indexed, median cut in bands equals it whole: %s\n",
      to_indexed(WICBitmapPaletteTypeMedianCut, banded, small_band) && banded == converted ? "yes" : "NO");
  std::printf("BGRA -> PBGRA on one core: %.2f GB/s (target at least 1)\n",
              reporter.counters["BM_ConverterBgraToPbgra bytes_per_second"] / 1e9);
  benchmark::Shutdown();
  return 0;
}
