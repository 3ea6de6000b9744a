// Large passes are rendered in bands, one per worker: the gallery's pictures, and a few
// made to cross every band, drawn with 1, 2, 3 and 8 workers save the same PNG bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "scenes.h"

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

TEST(Bands, EveryGalleryPictureIsTheSameAtEveryWorkerCount) {
  for (const gallery::Scene& scene : gallery::scenes()) {
    // On a target large enough to be banded; the picture keeps to its own corner.
    const int width = std::max(scene.width, 512), height = std::max(scene.height, 512);
    expect_same_at_every_worker_count(width, height, scene.draw, std::string(scene.file));
  }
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
