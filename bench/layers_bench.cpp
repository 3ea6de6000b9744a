// Deeply nested layers through Graphics2D on a 1024 x 1024 target: a pass of 64 nested
// layers over the whole target (what the pass's layer budget holds for it) beside a pass of
// 10000, each layer filling a square. Past the budget a push is refused and what follows it
// lands nowhere, so both passes should take about the same time and memory and present the
// same picture. Prints the median times, their ratio, the peak resident memory after each side
// and whether the pictures match.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/abi/com_ptr.h"
#include "tessalind/platform/xaml_surface.h"

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;
using tessalind::ComPtr;
using tessalind::HString;

namespace {

constexpr int side = 1024, rounds = 5;

template <typename I>
ComPtr<I> factory(std::u16string_view class_id) {
  ComPtr<IActivationFactory> activation;
  const HString name(class_id);
  if (DllGetActivationFactory(name.get(), activation.put()) != S_OK) std::abort();
  return activation.as<I>();
}

struct Scene {
  ComPtr<WinRT::__IGraphics2DPublicNonVirtuals> graphics;
  ComPtr<WinRT::__IGraphicBrushPublicNonVirtuals> brush;
  ComPtr<WinRT::__ILayerParametersPublicNonVirtuals> parameters;

  Scene() {
    factory<WinRT::__IGraphics2DFactory>(WinRT::RuntimeClass_Graphics2D)
        ->CreateInstance1(side, side, graphics.put());
    factory<WinRT::__IGraphicBrushFactory>(WinRT::RuntimeClass_GraphicBrush)
        ->CreateInstance1({255, 200, 30, 30}, brush.put());
    ComPtr<IInspectable> made;
    factory<IActivationFactory>(WinRT::RuntimeClass_LayerParameters)->ActivateInstance(made.put());
    parameters = made.as<WinRT::__ILayerParametersPublicNonVirtuals>();
    parameters->put_ContentBounds({0, 0, float(side), float(side)});
    parameters->put_Opacity(0.99f);
  }

  // One pass of `depth` nested layers; returns how many pushes were refused.
  int draw(int depth) const {
    int refused = 0;
    graphics->BeginDraw();
    for (int i = 0; i < depth; ++i) {
      refused += FAILED(graphics->PushLayer(parameters.get()));
      graphics->FillRectangle(brush.get(), float(i % 64) * 8, float(i % 64) * 8, 64, 64);
    }
    for (int i = 0; i < depth; ++i) graphics->PopLayer();
    graphics->EndDraw();
    return refused;
  }

  std::vector<std::uint8_t> picture() const {
    ComPtr<IInspectable> source;
    graphics->get_ImageSource(source.put());
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> pixels(std::size_t{side} * side * 4);
    TessalindReadPresentedPixels(source.get(), side * 4, std::uint32_t(pixels.size()), pixels.data(), &width,
                                 &height);
    return pixels;
  }
};

double peak_resident_mib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main() {
  const Scene scene;
  const int depths[] = {64, 10000};
  double medians[2] = {};
  double peaks[2] = {};
  int refused[2] = {};
  std::vector<std::uint8_t> pictures[2];
  // Each side once first (the allocator's first pages), then the rounds interleaved, so that
  // the machine's load falls on both alike.
  std::vector<double> times[2];
  for (int k = 0; k < 2; ++k) {
    refused[k] = scene.draw(depths[k]);
    peaks[k] = peak_resident_mib();
    pictures[k] = scene.picture();
  }
  for (int r = 0; r < rounds; ++r)
    for (int k = 0; k < 2; ++k) {
      const auto start = std::chrono::steady_clock::now();
      scene.draw(depths[k]);
      times[k].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  for (int k = 0; k < 2; ++k) {
    std::sort(times[k].begin(), times[k].end());
    medians[k] = times[k][times[k].size() / 2];
  }
  for (int k = 0; k < 2; ++k)
    std::printf(
        "%5d nested layers of %dx%d: %.3f s a pass (median of %d), %d pushes refused, peak RSS %.0f MiB\n",
        depths[k], side, side, medians[k], rounds, refused[k], peaks[k]);
  std::printf("10000 layers / 64 layers: %.2f (time)\n", medians[1] / medians[0]);
  std::printf("pictures: %s\n", pictures[0] == pictures[1] ? "identical" : "DIFFERENT");
  return pictures[0] == pictures[1] ? 0 : 1;
}
