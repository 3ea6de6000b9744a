// Picks a palette entry for each pivot pixel: the nearest colour (alpha-weighted when the
// palette has transparent entries), after an ordered dither's threshold offset or with the
// error of earlier pixels diffused (Floyd–Steinberg). Pixels whose alpha is below the alpha
// threshold count as fully transparent.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wic/nearest_colour.h"
#include "platform/wic/pivot_pixel.h"
#include "platform/wic/pixel_format_info.h"
#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

// Where a pixel of 8-bit straight (or no) alpha red, green and blue samples keeps each sample.
struct ByteSamples {
  std::uint32_t bytes_per_pixel;
  std::uint32_t r, g, b;
  int a;  // -1: no alpha, fully opaque
};

// The byte places of format's samples when its pixels are 8-bit red, green and blue with straight
// alpha or none; false for every other format.
bool byte_samples_of(const PixelFormatInfo& format, ByteSamples& samples);

class Quantizer {
 public:
  // grey: the pixels are matched by their grey value (the low-bit grey formats).
  Quantizer(std::vector<WICColor> palette, WICBitmapDitherType dither, double alpha_threshold_percent,
            bool grey, std::uint32_t image_width);

  // width pixels of image row y, starting at column x, into palette indices. Error diffusion
  // depends on every earlier pixel: its rows come whole, in order from row 0.
  void quantize_row(const PivotPixel* in, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                    std::uint8_t* indices);

  // True when rows may come as bytes (quantize_bytes): with no dither and no grey matching the answer
  // depends only on each pixel's own samples.
  bool takes_bytes() const { return !grey_ && matrix_.empty() && errors_.empty(); }
  // width pixels of samples' layout into palette indices, the same ones quantize_row gives for the
  // same pixels unpacked (an 8-bit sample v unpacks to v / 255, which times 255 is v again, exactly).
  // Readies quantize_bytes for about pixels pixels (the first call decides).
  void expect_bytes(std::uint64_t pixels) { nearest_.make_memo(pixels); }
  void quantize_bytes(const std::uint8_t* row, const ByteSamples& samples, std::uint32_t width,
                      std::uint8_t* indices);

 private:
  NearestColour nearest_;  // entries on the 0 to 255 scale
  float alpha_threshold_;  // 0 to 255 scale
  bool grey_;
  std::uint32_t matrix_size_ = 0;
  std::vector<float> matrix_;  // thresholds in (-0.5, 0.5)
  float spread_ = 0;           // the dither's amplitude, about one palette step
  std::vector<float> errors_;  // this row's and the next row's carried error, 3 a pixel
};

}  // namespace tessalind::platform::wic
