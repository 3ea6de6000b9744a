// What an empty off-screen pass costs at 4096 x 4096 (CreateOffscreenTarget, BeginDraw,
// EndDraw through Graphics2D) beside a memset of the target's bytes and cairo clearing a
// surface of the same size, turns taken, medians printed with ratios. Then the bytes: an
// empty pass after a drawn one must save the same PNG as a new object's empty pass.
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "tessalind/abi/streams.h"

namespace {

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;
using tessalind::ComPtr;

constexpr int side = 4096;
constexpr int rounds = 15;

ComPtr<WinRT::__IGraphics2DPublicNonVirtuals> make_graphics() {
  ComPtr<WinRT::__IGraphics2DPublicNonVirtuals> graphics;
  check(factory<WinRT::__IGraphics2DFactory>(WinRT::RuntimeClass_Graphics2D)
            ->CreateInstance1(side, side, graphics.put()),
        "CreateInstance1");
  return graphics;
}

void empty_pass(WinRT::__IGraphics2DPublicNonVirtuals* graphics) {
  check(graphics->CreateOffscreenTarget(), "CreateOffscreenTarget");
  check(graphics->BeginDraw(), "BeginDraw");
  check(graphics->EndDraw(), "EndDraw");
}

// The PNG bytes SaveAsPng writes for the last pass.
std::vector<char> saved_png(WinRT::__IGraphics2DPublicNonVirtuals* graphics) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tessalind-offscreen-" + std::to_string(getpid()) + ".png");
  {
    ComPtr<ABI::Windows::Storage::Streams::IRandomAccessStream> stream;
    check(CreateRandomAccessStreamOnFile(file.u16string().c_str(), TESSALIND_FILE_ACCESS_READ_WRITE,
                                         ABI::Windows::Storage::Streams::IRandomAccessStream::iid,
                                         stream.put_void()),
          "CreateRandomAccessStreamOnFile");
    check(graphics->SaveAsPng(stream.get()), "SaveAsPng");
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  return bytes;
}

}  // namespace

int main() {
  const std::size_t bytes = std::size_t{side} * side * 4;
  std::vector<double> ours, plain, theirs;
  {
    const auto graphics = make_graphics();
    std::vector<std::uint8_t> memory(bytes, 1);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(surface);
    const auto pass = [&] { empty_pass(graphics.get()); };
    const auto clear_memory = [&] {
      std::memset(memory.data(), 0, bytes);
      asm volatile("" : : "r"(memory.data()) : "memory");
    };
    // cairo skips clearing a surface it knows is clear: a pixel is drawn first.
    const auto clear_surface = [&] {
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      cairo_set_source_rgba(cr, 1, 0, 0, 1);
      cairo_rectangle(cr, side / 2, side / 2, 1, 1);
      cairo_fill(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_paint(cr);
      cairo_surface_flush(surface);
    };
    const std::function<void()> sides[] = {pass, clear_memory, clear_surface};
    std::vector<double>* times[] = {&ours, &plain, &theirs};
    for (const auto& draw : sides) draw();  // warm up
    for (int round = 0; round < rounds; ++round)
      for (int k = 0; k < 3; ++k) {
        const auto start = std::chrono::steady_clock::now();
        sides[k]();
        times[k]->push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  std::printf("an empty off-screen pass at %d x %d (%zu MB), median of %d (ms)\n", side, side, bytes >> 20,
              rounds);
  std::printf("%-44s %9.3f\n", "Graphics2D: CreateOffscreenTarget, pass", median(ours));
  std::printf("%-44s %9.3f\n", "memset of the target's bytes", median(plain));
  std::printf("%-44s %9.3f\n", "cairo: clearing a surface", median(theirs));
  std::printf("pass / memset %.2f, pass / cairo %.2f\n", median(ours) / median(plain),
              median(ours) / median(theirs));

  // A drawn pass, then an empty one, saves what a new object's empty pass saves.
  bool same = false;
  {
    const auto drawn = make_graphics();
    ComPtr<WinRT::__IGraphicBrushPublicNonVirtuals> brush;
    check(factory<WinRT::__IGraphicBrushFactory>(WinRT::RuntimeClass_GraphicBrush)
              ->CreateInstance1({255, 200, 30, 30}, brush.put()),
          "brush");
    check(drawn->CreateOffscreenTarget(), "CreateOffscreenTarget");
    check(drawn->BeginDraw(), "BeginDraw");
    check(drawn->FillRectangle(brush.get(), 100, 100, 3000, 2000), "FillRectangle");
    check(drawn->EndDraw(), "EndDraw");
    empty_pass(drawn.get());
    const auto fresh = make_graphics();
    empty_pass(fresh.get());
    same = saved_png(drawn.get()) == saved_png(fresh.get());
  }
  std::printf("an empty pass after a drawn one saves a new object's empty picture: %s\n",
              same ? "yes" : "NO");
  return same && DllCanUnloadNow() == S_OK ? 0 : 1;
}
