// Pixels read back from a target or a surface, and the PNG files written to look at them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessalind::testing {

// Premultiplied B8G8R8A8 pixels packed as 0xAARRGGBB.
struct Pixels {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint32_t> values;
  std::uint32_t at(std::uint32_t x, std::uint32_t y) const { return values[std::size_t{y} * width + x]; }
  std::uint8_t alpha(std::uint32_t x, std::uint32_t y) const { return std::uint8_t(at(x, y) >> 24); }
  // Sum of alpha, in pixels (255 is one pixel).
  double covered_area() const;
};

// Writes the pixels as an 8-bit RGBA PNG (straight alpha) into the folder "pictures" of the
// working directory, for a developer to look at; false when it cannot.
bool save_picture(const Pixels& pixels, const std::string& name);

}  // namespace tessalind::testing
