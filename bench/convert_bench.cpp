// The format converter's cost beside its baselines, in one run, on a 4096 × 4096 image:
// - 32bppBGRA → 32bppPBGRA through IWICFormatConverter::CopyPixels, against memcpy of the
//   same bytes and against a plain per-byte premultiplying loop;
// - direct paths: 24bppBGR → 32bppBGRA and → 32bppRGBA, 64bppRGBA → 32bppBGRA;
// - the generic route: 64bppRGBA → 48bppRGB (integers at both ends) and 128bppRGBAFloat → 32bppBGRA.
// Prints the ratios and the BGRA → PBGRA rate on one core; absolute times on a shared
// machine mean little.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/wic/bitmap.h"
#include "platform/wic/format_converter.h"
#include "ratio_reporter.h"

namespace {

using tessalind::ComPtr;
constexpr UINT side = 4096;

std::vector<BYTE> random_bytes(std::size_t n) {
  std::vector<BYTE> bytes(n);
  std::mt19937 random(1);
  for (BYTE& b : bytes) b = static_cast<BYTE>(random());
  return bytes;
}

ComPtr<IWICBitmap> bitmap_of(const GUID& format, UINT bytes_per_pixel) {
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

void BM_ConverterRgba64ToBgra(benchmark::State& state) {
  convert(state, GUID_WICPixelFormat64bppRGBA, 8, GUID_WICPixelFormat32bppBGRA);
}
BENCHMARK(BM_ConverterRgba64ToBgra)->Unit(benchmark::kMillisecond);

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
  std::printf("BGRA -> PBGRA on one core: %.2f GB/s (target at least 1)\n",
              reporter.counters["BM_ConverterBgraToPbgra bytes_per_second"] / 1e9);
  benchmark::Shutdown();
  return 0;
}
