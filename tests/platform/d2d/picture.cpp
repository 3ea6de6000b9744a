/*
 * Measures how much of a pixel block is covered by summing its alpha, and writes such a block row
 * by row through libpng after turning premultiplied colours into straight ones.
 */
#include "tests/platform/d2d/picture.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace tessalind::testing {

double Pixels::covered_area() const {
  double total = 0;
  for (std::uint32_t v : values) total += v >> 24;
  return total / 255.0;
}

bool save_picture(const Pixels& pixels, const std::string& name) {
  std::error_code ignored;
  std::filesystem::create_directories("pictures", ignored);
  const std::string path = "pictures/" + name + ".png";
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Reached when either structure could not be made, so one exit frees whatever exists.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_byte> row(std::size_t{pixels.width} * 4);
  // libpng reports errors by jumping back here, with a nonzero result. The row buffer is created
  // earlier, so that the jump does not skip its construction and it is still released on return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, pixels.width, pixels.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (std::uint32_t y = 0; y < pixels.height; ++y) {
    for (std::uint32_t x = 0; x < pixels.width; ++x) {
      const std::uint32_t v = pixels.at(x, y), a = v >> 24;
      // Divides by alpha with rounding: 0x40 at alpha 0x80 gives (64 × 255 + 64) / 128 = 128. Zero
      // alpha gives 0 instead of dividing by zero.
      const auto straight = [a](std::uint32_t c) { return png_byte(a ? (c * 255 + a / 2) / a : 0); };
      row[x * 4 + 0] = straight((v >> 16) & 0xFF);
      row[x * 4 + 1] = straight((v >> 8) & 0xFF);
      row[x * 4 + 2] = straight(v & 0xFF);
      row[x * 4 + 3] = png_byte(a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace tessalind::testing
