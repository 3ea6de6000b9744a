/*
 * Adds up a picture's alpha in units of whole pixels and writes the picture out through libpng's
 * simplified API, turning premultiplied BGRA into straight RGBA on the way.
 */
#include "tests/platform/d2d_engine/canvas.h"

#include <png.h>

#include <cstdio>

namespace tessalind::d2d::testing {

double Canvas::covered_area() const {
  double sum = 0;
  for (std::uint32_t p : pixels_) sum += p >> 24;
  return sum / 255.0;
}

bool Canvas::save_png(const std::string& path) const {
  std::vector<std::uint8_t> rgba(pixels_.size() * 4);
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    const std::uint32_t p = pixels_[i];
    const std::uint32_t a = p >> 24;
    // Divides the alpha back out, rounding to nearest: 100 at alpha 200 gives (25500 + 100) / 200
    // = 128. Alpha 0 has no colour to recover and gives 0, which also avoids dividing by zero.
    auto straight = [a](std::uint32_t c) { return static_cast<std::uint8_t>(a ? (c * 255 + a / 2) / a : 0); };
    rgba[i * 4 + 0] = straight(p >> 16 & 0xff);
    rgba[i * 4 + 1] = straight(p >> 8 & 0xff);
    rgba[i * 4 + 2] = straight(p & 0xff);
    rgba[i * 4 + 3] = static_cast<std::uint8_t>(a);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = PNG_FORMAT_RGBA;
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), width_ * 4, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace tessalind::d2d::testing
