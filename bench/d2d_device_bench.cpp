// What the Direct2D objects add over the engine they drive, in one run, on a 1024 × 1024
// target, each beside its baseline:
// - FillRectangle through the device context against the engine's fill of the same path
//   into the same pixels with its own solid-colour sink;
// - Clear through the device context against the engine's fill_solid;
// - DrawBitmap 1:1 (nearest and linear) against the engine's blend_over of the same rows;
// - a full-target layer around that fill against the fill alone.
// Prints ratios; absolute times on a shared machine mean little.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/d2d/geometry/shapes.h"
#include "platform/d2d/raster/compose.h"
#include "platform/d2d/raster/render.h"
#include "ratio_reporter.h"
#include "tessalind/abi/com_ptr.h"
#include "tessalind/platform/d2d1.h"
#include "tessalind/platform/d3d11.h"

namespace {

using tessalind::ComPtr;
constexpr UINT side = 1024;
// The half-pixel edges force antialiasing: along a row, pixels 10 and 1013 are half covered and
// the 1002 between them fully.
constexpr D2D1_RECT_F inner{10.5f, 10.5f, 1013.5f, 1013.5f};

// One set of objects for all the benchmarks here. The members are filled in the order they depend
// on each other: factory, device, context, then the resources made from the context.
struct Stack {
  ComPtr<ID2D1Factory1> factory;
  ComPtr<ID2D1Device> device;
  ComPtr<ID2D1DeviceContext> context;
  ComPtr<ID2D1Bitmap1> target, picture;
  ComPtr<ID2D1SolidColorBrush> brush;
  // The mapped bits of target with the mapping's own pitch. The engine benchmarks draw through
  // this view, while the others draw through context.
  tessalind::d2d::PixelBuffer pixels{};

  Stack() {
    ComPtr<ID3D11Device> d3d;
    const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_1;
    // Direct2D needs BGRA support on the Direct3D device it is created on, hence the flag.
    D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT, &level, 1,
                      D3D11_SDK_VERSION, d3d.put(), nullptr, nullptr);
    D2D1CreateFactory(D2D1_FACTORY_TYPE_MULTI_THREADED, ID2D1Factory1::iid, nullptr, factory.put_void());
    factory->CreateDevice(d3d.as<IDXGIDevice>().get(), device.put());
    device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_ENABLE_MULTITHREADED_OPTIMIZATIONS,
                                context.put());
    const D2D1_BITMAP_PROPERTIES1 target_properties{
        {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED},
        96,
        96,
        D2D1_BITMAP_OPTIONS_TARGET,
        nullptr};
    context->CreateBitmap({side, side}, nullptr, side * 4, &target_properties, target.put());
    std::vector<std::uint32_t> texture(std::size_t{side} * side);
    for (std::size_t i = 0; i < texture.size(); ++i)
      texture[i] = 0x80000000u | (std::uint32_t(i * 2654435761u) & 0x7F7F7F);
    context->CreateBitmap({side, side}, texture.data(), side * 4, nullptr, picture.put());
    context->SetTarget(target.get());
    const D2D1_COLOR_F color{0.2f, 0.4f, 0.6f, 0.5f};
    context->CreateSolidColorBrush(&color, nullptr, brush.put());
    D2D1_MAPPED_RECT mapped{};
    target->Map(D2D1_MAP_OPTIONS_READ, &mapped);
    pixels = {mapped.bits, int(side), int(side), std::ptrdiff_t(mapped.pitch)};
  }
};

// Built on first use, so the setup cost falls outside the timed loops as long as the callers fetch
// it before looping, which they do.
Stack& stack() {
  static Stack s;
  return s;
}

// BeginDraw and EndDraw are inside the timed loop, so the cost of a batch is part of the result.
// The drawing is a plain function pointer: a lambda passed here can't capture and has to reach its
// objects through the Stack.
void pass(benchmark::State& state, void (*draw)(Stack&)) {
  Stack& s = stack();
  for (auto _ : state) {
    s.context->BeginDraw();
    draw(s);
    // The drawing calls return nothing. An error in one of them shows up here.
    if (s.context->EndDraw(nullptr, nullptr) != S_OK) state.SkipWithError("EndDraw failed");
  }
}

void BM_ContextFillRectangle(benchmark::State& state) {
  pass(state, [](Stack& s) { s.context->FillRectangle(&inner, s.brush.get()); });
}
BENCHMARK(BM_ContextFillRectangle)->Unit(benchmark::kMillisecond);

void BM_EngineFillRectangle(benchmark::State& state) {
  Stack& s = stack();
  // The path is made once, before the loop, so what is timed is the making of the sink and the
  // fill.
  const tessalind::d2d::Path path =
      tessalind::d2d::rectangle_path({inner.left, inner.top, inner.right, inner.bottom});
  tessalind::d2d::FillOptions options;
  options.clip = {0, 0, int(side), int(side)};
  for (auto _ : state) {
    tessalind::d2d::SolidColorSink sink(s.pixels, 0x80336699u);
    tessalind::d2d::fill_path(path, tessalind::d2d::Transform::identity(), options, sink);
    benchmark::DoNotOptimize(s.pixels.pixels);
  }
}
BENCHMARK(BM_EngineFillRectangle)->Unit(benchmark::kMillisecond);

void BM_ContextClear(benchmark::State& state) {
  pass(state, [](Stack& s) {
    const D2D1_COLOR_F color{0.2f, 0.4f, 0.6f, 1};
    s.context->Clear(&color);
  });
}
BENCHMARK(BM_ContextClear)->Unit(benchmark::kMillisecond);

void BM_EngineFillSolid(benchmark::State& state) {
  Stack& s = stack();
  for (auto _ : state) {
    // The same opaque colour as in BM_ContextClear: 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153,
    // or 0x33, 0x66 and 0x99.
    tessalind::d2d::fill_solid(s.pixels, {0, 0, int(side), int(side)}, 0xFF336699u);
    benchmark::DoNotOptimize(s.pixels.pixels);
  }
}
BENCHMARK(BM_EngineFillSolid)->Unit(benchmark::kMillisecond);

void BM_ContextDrawBitmapNearest(benchmark::State& state) {
  pass(state, [](Stack& s) {
    // Without rectangles the whole picture goes to the origin at its own size. It is as large as
    // the target, so every pixel is drawn once and nothing is scaled.
    s.context->DrawBitmap(s.picture.get(), nullptr, 1, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR,
                          nullptr);
  });
}
BENCHMARK(BM_ContextDrawBitmapNearest)->Unit(benchmark::kMillisecond);

void BM_ContextDrawBitmapLinear(benchmark::State& state) {
  pass(state, [](Stack& s) {
    // At 1:1 on whole pixels the linear samples fall on the centres of the source pixels, so the
    // result should match nearest. What can differ is the cost of the mode.
    s.context->DrawBitmap(s.picture.get(), nullptr, 1, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR, nullptr);
  });
}
BENCHMARK(BM_ContextDrawBitmapLinear)->Unit(benchmark::kMillisecond);

void BM_EngineBlendRows(benchmark::State& state) {
  Stack& s = stack();
  D2D1_MAPPED_RECT mapped{};
  // Mapped once before the loop, so the baseline pays for the blending alone.
  s.picture->Map(D2D1_MAP_OPTIONS_READ, &mapped);
  for (auto _ : state) {
    // Row by row, because the pitch of the mapping may be larger than the 4096 bytes of a row.
    for (int y = 0; y < int(side); ++y)
      tessalind::d2d::blend_over(s.pixels.row(y),
                                 reinterpret_cast<const std::uint32_t*>(mapped.bits + y * mapped.pitch),
                                 int(side), nullptr);
    benchmark::DoNotOptimize(s.pixels.pixels);
  }
}
BENCHMARK(BM_EngineBlendRows)->Unit(benchmark::kMillisecond);

void BM_ContextFillInALayer(benchmark::State& state) {
  pass(state, [](Stack& s) {
    // An opacity of 0.5 means that the layer can't be treated as if it weren't there: its content
    // has to be blended back at half strength. The bounds cover the target and the mask transform
    // is the identity.
    const D2D1_LAYER_PARAMETERS1 p{{0, 0, float(side), float(side)},
                                   nullptr,
                                   D2D1_ANTIALIAS_MODE_PER_PRIMITIVE,
                                   {1, 0, 0, 1, 0, 0},
                                   0.5f,
                                   nullptr,
                                   D2D1_LAYER_OPTIONS1_NONE};
    s.context->PushLayer(&p, nullptr);
    s.context->FillRectangle(&inner, s.brush.get());
    // Direct2D wants pushes and pops in balance before EndDraw, which otherwise reports an error.
    s.context->PopLayer();
  });
}
BENCHMARK(BM_ContextFillInALayer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nFillRectangle: device context / engine alone:     %.2f\n",
              reporter.ratio("BM_ContextFillRectangle", "BM_EngineFillRectangle"));
  std::printf("Clear: device context / fill_solid:                %.2f\n",
              reporter.ratio("BM_ContextClear", "BM_EngineFillSolid"));
  std::printf("DrawBitmap 1:1 nearest / blend_over of the rows:   %.2f\n",
              reporter.ratio("BM_ContextDrawBitmapNearest", "BM_EngineBlendRows"));
  std::printf("DrawBitmap 1:1 linear / blend_over of the rows:    %.2f\n",
              reporter.ratio("BM_ContextDrawBitmapLinear", "BM_EngineBlendRows"));
  // Divided by the bare fill through the same context, not by the engine's, so this is the cost of
  // the layer alone.
  std::printf("FillRectangle in a full-target layer / alone:      %.2f\n",
              reporter.ratio("BM_ContextFillInALayer", "BM_ContextFillRectangle"));
  benchmark::Shutdown();
  return 0;
}
