// Premultiplied B8G8R8A8 compositing: the span blending of the 2D engine and the row
// primitives the device side reuses for bitmaps, layers and masks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/d2d/geometry/path.h"
#include "platform/d2d/raster/span_sink.h"

namespace tessalind::d2d {

struct PixelBuffer {
  std::uint8_t* pixels;
  int width, height;
  std::ptrdiff_t stride;  // bytes from one row to the next
  std::uint32_t* row(int y) const { return reinterpret_cast<std::uint32_t*>(pixels + y * stride); }
};

// The platform's rounding of a product of two 0..255 values divided by 255: exact.
constexpr std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t x = a * b + 128;
  return (x + (x >> 8)) >> 8;
}

// Premultiplied colour packed as B, G, R, A bytes in memory (A in the top byte).
constexpr std::uint32_t pack_premultiplied(std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a) {
  return std::uint32_t{b} | std::uint32_t{g} << 8 | std::uint32_t{r} << 16 | std::uint32_t{a} << 24;
}

// Each colour channel cut to the alpha, so that the pixel is a premultiplied colour.
constexpr std::uint32_t clamp_to_alpha(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  auto channel = [&](int shift) { return (p >> shift & 0xff) < a ? (p >> shift & 0xff) : a; };
  return channel(0) | channel(8) << 8 | channel(16) << 16 | a << 24;
}

// Whether the AVX2 loops are taken: the processor has AVX2 and TESSALIND_SIMD=sse2 is not set.
bool avx2_chosen();

// dst = src * coverage + dst * (1 - alpha(src) * coverage), per pixel; coverage may be null
// (full everywhere).
void blend_over(std::uint32_t* dst, const std::uint32_t* src, int count, const std::uint8_t* coverage);
// As blend_over with one coverage (an opacity) for the whole run.
void blend_over_uniform(std::uint32_t* dst, const std::uint32_t* src, int count, std::uint8_t opacity);
// One colour over a run, with one coverage or with a coverage per pixel.
void blend_color_run(std::uint32_t* dst, int count, std::uint32_t color, std::uint8_t coverage);
void blend_color_row(std::uint32_t* dst, int count, std::uint32_t color, const std::uint8_t* coverage);
// Stores value into count pixels (an opaque run).
void fill_span(std::uint32_t* dst, std::size_t count, std::uint32_t value);
// Stores one value into every pixel of rect (intersected with the buffer): Clear.
void fill_solid(const PixelBuffer& buffer, IntRect rect, std::uint32_t premultiplied);

// Source-over of one premultiplied colour into a buffer; spans outside the buffer are cut.
class SolidColorSink final : public SpanSink {
 public:
  // A colour channel above the alpha is no premultiplied colour: it is cut to the alpha.
  SolidColorSink(const PixelBuffer& buffer, std::uint32_t premultiplied)
      : buffer_(buffer), color_(clamp_to_alpha(premultiplied)) {}
  void blend_row(int y, int x, int count, const std::uint8_t* coverage) override;
  void blend_run(int y, int x, int count, std::uint8_t coverage) override;
  void blend_rows(int top, int bottom, const Run* runs, int run_count) override;

 private:
  bool cut(int y, int& x, int& count, int* skipped) const;

  PixelBuffer buffer_;
  std::uint32_t color_;
};

}  // namespace tessalind::d2d
