// The projection's cost beside the raw binary interface, in one run, as ratios:
// - a getter (Matrix.M11) through the projection against the raw call that checks its
//   HRESULT as a careful client does;
// - a string getter (TextFormat.FontFamilyName into a std::u16string) against the raw
//   call, an HString and the same copy;
// - an array getter (GlyphRun.GlyphIndices into a std::vector) against the raw call, the
//   copy and CoTaskMemFree;
// - constructing a Matrix through the projection (cached factory) against the raw
//   factory member on a factory the caller holds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "tessalind/projection.h"

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;
using tessalind::ComPtr;
using tessalind::HString;

namespace {

// Stops the whole run on a failed HRESULT, in release builds too, unlike an assert. Inside the raw
// loops this check is part of the measured cost.
void require(HRESULT hr) {
  if (FAILED(hr)) std::abort();
}

void BM_RawGetter(benchmark::State& state) {
  const tessalind::Matrix matrix(2, 0, 0, 1, 0, 0);
  // The pointer itself is volatile, not the matrix, so each pass reloads it and the compiler can't
  // assume which object it calls and bypass the virtual call.
  WinRT::__IMatrixPublicNonVirtuals* volatile raw = matrix.abi();
  for (auto _ : state) {
    float value = 0;
    require(raw->get_M11(&value));
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_RawGetter);

void BM_ProjectedGetter(benchmark::State& state) {
  const tessalind::Matrix matrix(2, 0, 0, 1, 0, 0);
  // Same volatile reload as on the raw side, so both loops pay for it and the ratio shows only
  // what the projection adds.
  const tessalind::Matrix* volatile projected = &matrix;
  for (auto _ : state) {
    float value = projected->M11();
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_ProjectedGetter);

void BM_RawStringGetter(benchmark::State& state) {
  const tessalind::TextFormat format("DejaVu Sans", 12);
  WinRT::__ITextFormatPublicNonVirtuals* volatile raw = format.abi();
  for (auto _ : state) {
    // Declared inside the loop so that destroying the string is timed along with fetching it.
    HString name;
    require(raw->get_FontFamilyName(name.put()));
    // The projected getter returns a std::u16string, so the raw side must make one too or it would
    // do less work. At 11 characters, "DejaVu Sans" outgrows the inline buffer of the common
    // standard libraries, so this copy also allocates.
    std::u16string text(name.view());
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_RawStringGetter);

void BM_ProjectedStringGetter(benchmark::State& state) {
  const tessalind::TextFormat format("DejaVu Sans", 12);
  const tessalind::TextFormat* volatile projected = &format;
  for (auto _ : state) {
    std::u16string text = projected->FontFamilyName();
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_ProjectedStringGetter);

void BM_RawArrayGetter(benchmark::State& state) {
  const tessalind::GlyphRun run;
  const std::int16_t glyphs[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // Called with an argument, the property is set. This happens before the loop, so only reading
  // the 16 indices back is timed.
  run.GlyphIndices(glyphs);
  WinRT::__IGlyphRunPublicNonVirtuals* volatile raw = run.abi();
  for (auto _ : state) {
    std::uint32_t count = 0;
    std::int16_t* items = nullptr;
    require(raw->get_GlyphIndices(&count, &items));
    // The count is in elements, not bytes: 16 indices make a 32-byte copy. It has to be finished
    // before the array is freed below.
    std::vector<std::int16_t> copy(items, items + count);
    CoTaskMemFree(items);
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_RawArrayGetter);

void BM_ProjectedArrayGetter(benchmark::State& state) {
  const tessalind::GlyphRun run;
  const std::int16_t glyphs[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  run.GlyphIndices(glyphs);
  const tessalind::GlyphRun* volatile projected = &run;
  for (auto _ : state) {
    std::vector<std::int16_t> copy = projected->GlyphIndices();
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_ProjectedArrayGetter);

void BM_RawConstruct(benchmark::State& state) {
  ComPtr<IActivationFactory> factory;
  const HString name(WinRT::RuntimeClass_Matrix);
  // The factory is looked up once, outside the loop, which leaves only creation and release in the
  // raw timing.
  require(DllGetActivationFactory(name.get(), factory.put()));
  const auto matrices = factory.as<WinRT::__IMatrixFactory>();
  for (auto _ : state) {
    WinRT::__IMatrixPublicNonVirtuals* matrix = nullptr;
    require(matrices->CreateInstance1(1, 0, 0, 1, 0, 0, &matrix));
    benchmark::DoNotOptimize(matrix);
    // CreateInstance1 hands over a reference through a bare pointer, so every pass must give it
    // back or leak a matrix.
    matrix->Release();
  }
}
BENCHMARK(BM_RawConstruct);

void BM_ProjectedConstruct(benchmark::State& state) {
  for (auto _ : state) {
    // The matrix goes out of scope on each pass, so its destruction is timed as the raw loop's
    // Release is.
    const tessalind::Matrix matrix(1, 0, 0, 1, 0, 0);
    benchmark::DoNotOptimize(matrix.abi());
  }
}
BENCHMARK(BM_ProjectedConstruct);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The names given to the reporter must match the registered functions exactly, and the compiler
  // won't catch a mismatch after a rename. The projection comes first: 11 ns against 10 ns would
  // print 1.10.
  std::printf("\ngetter through the projection / raw call:              %.2f (target at most 1.1)\n",
              reporter.ratio("BM_ProjectedGetter", "BM_RawGetter"));
  std::printf("string getter through the projection / raw call:       %.2f\n",
              reporter.ratio("BM_ProjectedStringGetter", "BM_RawStringGetter"));
  std::printf("array getter through the projection / raw call:        %.2f\n",
              reporter.ratio("BM_ProjectedArrayGetter", "BM_RawArrayGetter"));
  std::printf("constructor through the projection / raw factory call: %.2f\n",
              reporter.ratio("BM_ProjectedConstruct", "BM_RawConstruct"));
  benchmark::Shutdown();
  tessalind::clear_factory_cache();
  return 0;
}
