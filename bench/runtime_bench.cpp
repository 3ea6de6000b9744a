// The runtime frame's costs beside their baselines, in one run:
// - a member call through the call frame (Matrix.M11) against a plain virtual call
//   returning the same value;
// - activating and releasing a GraphicBrush, with its heap allocations counted;
// - HSTRING create and delete against malloc, copy and free of the same characters.
// Prints the ratios at the end; absolute times on a shared machine mean little.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "Quorvantel.Tessalind.WinRT.h"
#include "plain_getter.h"
#include "ratio_reporter.h"
#include "tessalind/abi/com_ptr.h"

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;
using tessalind::ComPtr;
using tessalind::HString;

// Counts every operator new in the process, the libraries' included.
static std::atomic<long> allocations{0};
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
// The replaced operator new is malloc-backed, so its deletes free; GCC cannot see that
// the pair belongs together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

ComPtr<IActivationFactory> factory_of(std::u16string_view class_id) {
  ComPtr<IActivationFactory> factory;
  const HString name(class_id);
  DllGetActivationFactory(name.get(), factory.put());
  return factory;
}

void BM_PlainVirtualGetter(benchmark::State& state) {
  PlainGetter* volatile getter = plain_matrix();
  float value = 0;
  for (auto _ : state) {
    getter->get_M11(&value);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_PlainVirtualGetter);

void BM_FrameMatrixGetter(benchmark::State& state) {
  ComPtr<WinRT::__IMatrixPublicNonVirtuals> matrix;
  factory_of(WinRT::RuntimeClass_Matrix)
      .as<WinRT::__IMatrixFactory>()
      ->CreateInstance1(2, 0, 0, 1, 0, 0, matrix.put());
  WinRT::__IMatrixPublicNonVirtuals* volatile getter = matrix.get();
  float value = 0;
  for (auto _ : state) {
    getter->get_M11(&value);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_FrameMatrixGetter);

void BM_ActivateAndReleaseGraphicBrush(benchmark::State& state) {
  ComPtr<IActivationFactory> factory = factory_of(WinRT::RuntimeClass_GraphicBrush);
  const long before = allocations.load();
  for (auto _ : state) {
    IInspectable* brush = nullptr;
    factory->ActivateInstance(&brush);
    brush->Release();
  }
  state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations.load() - before) /
                                                     static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ActivateAndReleaseGraphicBrush);

void BM_MallocCopyFree(benchmark::State& state) {
  const std::u16string text = u"Quorvantel.Tessalind.WinRT.GraphicBrush";
  for (auto _ : state) {
    void* copy = std::malloc((text.size() + 1) * sizeof(char16_t));
    std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    benchmark::DoNotOptimize(copy);
    std::free(copy);
  }
}
BENCHMARK(BM_MallocCopyFree);

void BM_HStringCreateDelete(benchmark::State& state) {
  const std::u16string text = u"Quorvantel.Tessalind.WinRT.GraphicBrush";
  for (auto _ : state) {
    HSTRING s = nullptr;
    WindowsCreateString(text.data(), static_cast<std::uint32_t>(text.size()), &s);
    benchmark::DoNotOptimize(s);
    WindowsDeleteString(s);
  }
}
BENCHMARK(BM_HStringCreateDelete);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nmember call through the call frame / plain virtual call: %.2f (target at most 2)\n",
              reporter.ratio("BM_FrameMatrixGetter", "BM_PlainVirtualGetter"));
  std::printf("HSTRING create and delete / malloc, copy and free:       %.2f\n",
              reporter.ratio("BM_HStringCreateDelete", "BM_MallocCopyFree"));
  std::printf("GraphicBrush activation / HSTRING create and delete:     %.2f\n",
              reporter.ratio("BM_ActivateAndReleaseGraphicBrush", "BM_HStringCreateDelete"));
  std::printf("heap allocations per GraphicBrush activation:            %.0f (target at most 3)\n",
              reporter.counters["BM_ActivateAndReleaseGraphicBrush allocations"]);
  benchmark::Shutdown();
  return 0;
}
