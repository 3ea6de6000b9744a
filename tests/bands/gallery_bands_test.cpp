// Large passes are rendered in bands, one per worker: the gallery's pictures, and a few
// made to cross every band, drawn with 1, 2, 3 and 8 workers save the same PNG bytes, and
// present the same pixels on screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "scenes.h"
#include "tessalind/platform/xaml_surface.h"

namespace {

using tessalind::Graphics2D;

constexpr int kWorkerCounts[] = {1, 2, 3, 8};

// The workers a Graphics2D made now renders with.
class Workers {
 public:
  explicit Workers(int count) { setenv("TESSALIND_WORKERS", std::to_string(count).c_str(), 1); }
  ~Workers() { unsetenv("TESSALIND_WORKERS"); }
};

std::vector<char> saved_png(int width, int height, const std::function<void(const Graphics2D&)>& draw,
                            const std::string& name) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("tessalind-bands-" + std::to_string(getpid()) + "-" + name + ".png");
  {
    const Graphics2D g(width, height);
    g.CreateOffscreenTarget();
    g.BeginDraw();
    draw(g);
    g.EndDraw();
    g.SaveAsPng(tessalind::FileStream::Create(file.u16string()));
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove(file);
  return bytes;
}

// The pixels presented on the surface image source after one pass drawn on screen.
std::vector<std::uint8_t> presented_pixels(int width, int height,
                                           const std::function<void(const Graphics2D&)>& draw) {
  const Graphics2D g(width, height);
  g.BeginDraw();
  draw(g);
  g.EndDraw();
  std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
  const tessalind::Object image = g.ImageSource();
  if (TessalindReadPresentedPixels(reinterpret_cast<IUnknown*>(image.abi()), std::uint32_t(width) * 4,
                                   std::uint32_t(pixels.size()), pixels.data(), nullptr, nullptr) != S_OK)
    pixels.clear();
  return pixels;
}

void expect_same_on_screen_at_every_worker_count(int width, int height,
                                                 const std::function<void(const Graphics2D&)>& draw,
                                                 const std::string& name) {
  std::vector<std::uint8_t> one;
  for (const int workers : kWorkerCounts) {
    const Workers set(workers);
    const std::vector<std::uint8_t> pixels = presented_pixels(width, height, draw);
    ASSERT_FALSE(pixels.empty()) << name;
    if (workers == 1)
      one = pixels;
    else
      EXPECT_TRUE(pixels == one) << name << " differs on screen at " << workers << " workers";
  }
}

void expect_same_at_every_worker_count(int width, int height,
                                       const std::function<void(const Graphics2D&)>& draw,
                                       const std::string& name) {
  std::vector<char> one;
  for (const int workers : kWorkerCounts) {
    const Workers set(workers);
    const std::vector<char> png = saved_png(width, height, draw, name);
    ASSERT_FALSE(png.empty()) << name;
    if (workers == 1)
      one = png;
    else
      EXPECT_TRUE(png == one) << name << " differs at " << workers << " workers";
  }
}

// A pass is banded when it is large and much work: a target of 2048 x 1200 whose background
// is painted first.
constexpr int kWidth = 2048, kHeight = 1200;

std::function<void(const Graphics2D&)> on_paper(std::function<void(const Graphics2D&)> draw) {
  return [draw = std::move(draw)](const Graphics2D& g) {
    g.FillRectangle(tessalind::GraphicBrush(tessalind::Color{255, 255, 255, 240}, 1.0f), 0, 0, float(kWidth),
                    float(kHeight));
    draw(g);
  };
}

TEST(Bands, EveryGalleryPictureIsTheSameAtEveryWorkerCount) {
  for (const gallery::Scene& scene : gallery::scenes())
    expect_same_at_every_worker_count(kWidth, kHeight, on_paper(scene.draw), std::string(scene.file));
}

// On screen the image's surface is filled from, and copied out into, the presented pixels
// around each pass, on the same workers.
TEST(Bands, EveryGalleryPictureIsTheSameOnScreenAtEveryWorkerCount) {
  for (const gallery::Scene& scene : gallery::scenes())
    expect_same_on_screen_at_every_worker_count(kWidth, kHeight, on_paper(scene.draw),
                                                std::string(scene.file));
}

// The same pictures drawn 2.3 times larger, through the resolution, so that every shape,
// layer, mask, clip, bitmap and glyph run crosses band edges.
TEST(Bands, PicturesScaledAcrossEveryBandAreTheSameAtEveryWorkerCount) {
  constexpr float scale = 2.3f;
  for (const gallery::Scene& scene : gallery::scenes()) {
    const auto scaled = [&scene](const Graphics2D& g) {
      g.SetDpi(96 * scale);
      scene.draw(g);
    };
    expect_same_at_every_worker_count(int(float(scene.width) * scale), int(float(scene.height) * scale),
                                      scaled, std::string(scene.file) + "-scaled");
  }
}

}  // namespace
