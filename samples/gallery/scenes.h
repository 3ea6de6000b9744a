// The gallery's pictures: each scene draws one picture inside an open drawing pass.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "shapes.h"

namespace gallery {

struct Scene {
  std::string_view file;   // the PNG's name, without ".png"
  std::string_view title;  // what the picture shows
  std::int32_t width;
  std::int32_t height;
  std::function<void(const tessalind::Graphics2D&)> draw;
};

std::span<const Scene> scenes();

}  // namespace gallery
