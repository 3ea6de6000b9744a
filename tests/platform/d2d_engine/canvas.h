// A premultiplied B8G8R8A8 picture owned by a test, with the measurements the tests make.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d2d/raster/compose.h"

namespace tessalind::d2d::testing {

class Canvas {
 public:
  Canvas(int width, int height, std::uint32_t fill = 0)
      : width_(width), height_(height), pixels_(width * height, fill) {}
  PixelBuffer buffer() {
    return {reinterpret_cast<std::uint8_t*>(pixels_.data()), width_, height_,
            static_cast<std::ptrdiff_t>(width_) * 4};
  }
  IntRect bounds() const { return {0, 0, width_, height_}; }
  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t at(int x, int y) const { return pixels_[y * width_ + x]; }
  std::uint8_t alpha(int x, int y) const { return static_cast<std::uint8_t>(at(x, y) >> 24); }
  // Sum of alpha over the picture, in pixels (255 = one pixel).
  double covered_area() const;
  // Writes the picture as an 8-bit RGBA PNG (straight alpha) for looking at.
  bool save_png(const std::string& path) const;

 private:
  int width_, height_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace tessalind::d2d::testing
