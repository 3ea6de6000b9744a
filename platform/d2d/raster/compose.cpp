#include "platform/d2d/raster/compose.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

namespace tessalind::d2d {
namespace {

// SSE2 is part of x86-64, so these loops need no CPU check. Each works on 16-bit lanes:
// two pixels per register half, the exact divide by 255 on every lane.
inline __m128i mul255_epi16(__m128i a, __m128i b) {
  const __m128i x = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i alpha_lanes(__m128i pixels16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Four coverage bytes, each repeated over the four channels of its pixel, as two registers
// of 16-bit lanes (pixels 0-1 and 2-3).
inline void coverage_lanes(const std::uint8_t* coverage, __m128i* low, __m128i* high) {
  std::int32_t four;
  std::memcpy(&four, coverage, 4);
  __m128i c = _mm_cvtsi32_si128(four);
  c = _mm_unpacklo_epi8(c, c);
  c = _mm_unpacklo_epi16(c, c);
  *low = _mm_unpacklo_epi8(c, _mm_setzero_si128());
  *high = _mm_unpackhi_epi8(c, _mm_setzero_si128());
}

// dst16 * (255 - alpha(src16)) / 255 + src16, lanes of 16 bits.
inline __m128i over16(__m128i dst16, __m128i src16) {
  const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha_lanes(src16));
  return _mm_add_epi16(src16, mul255_epi16(dst16, inverse));
}

inline std::uint32_t scale_pixel(std::uint32_t p, std::uint32_t c) {
  return mul255(p & 0xff, c) | mul255(p >> 8 & 0xff, c) << 8 | mul255(p >> 16 & 0xff, c) << 16 |
         mul255(p >> 24, c) << 24;
}

inline std::uint32_t over_pixel(std::uint32_t d, std::uint32_t s) {
  const std::uint32_t inverse = 255 - (s >> 24);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t v =
        std::min<std::uint32_t>(255, (s >> shift & 0xff) + mul255(d >> shift & 0xff, inverse));
    out |= v << shift;
  }
  return out;
}

inline __m128i load4(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store4(std::uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

}  // namespace

void fill_span(std::uint32_t* dst, std::size_t count, std::uint32_t value) {
  const __m128i v = _mm_set1_epi32(static_cast<int>(value));
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    store4(dst + i, v);
    store4(dst + i + 4, v);
    store4(dst + i + 8, v);
    store4(dst + i + 12, v);
  }
  for (; i + 4 <= count; i += 4) store4(dst + i, v);
  for (; i < count; ++i) dst[i] = value;
}

void blend_over(std::uint32_t* dst, const std::uint32_t* src, int count, const std::uint8_t* coverage) {
  if (!coverage) return blend_over_uniform(dst, src, count, 255);
  const __m128i zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128i c_low, c_high;
    coverage_lanes(coverage + i, &c_low, &c_high);
    const __m128i s = load4(src + i), d = load4(dst + i);
    const __m128i s_low = mul255_epi16(_mm_unpacklo_epi8(s, zero), c_low);
    const __m128i s_high = mul255_epi16(_mm_unpackhi_epi8(s, zero), c_high);
    const __m128i low = over16(_mm_unpacklo_epi8(d, zero), s_low);
    const __m128i high = over16(_mm_unpackhi_epi8(d, zero), s_high);
    store4(dst + i, _mm_packus_epi16(low, high));
  }
  for (; i < count; ++i) dst[i] = over_pixel(dst[i], scale_pixel(src[i], coverage[i]));
}

void blend_over_uniform(std::uint32_t* dst, const std::uint32_t* src, int count, std::uint8_t opacity) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i o = _mm_set1_epi16(opacity);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i s = load4(src + i), d = load4(dst + i);
    __m128i s_low = _mm_unpacklo_epi8(s, zero), s_high = _mm_unpackhi_epi8(s, zero);
    if (opacity != 255) {
      s_low = mul255_epi16(s_low, o);
      s_high = mul255_epi16(s_high, o);
    }
    const __m128i low = over16(_mm_unpacklo_epi8(d, zero), s_low);
    const __m128i high = over16(_mm_unpackhi_epi8(d, zero), s_high);
    store4(dst + i, _mm_packus_epi16(low, high));
  }
  for (; i < count; ++i) dst[i] = over_pixel(dst[i], opacity == 255 ? src[i] : scale_pixel(src[i], opacity));
}

void blend_color_run(std::uint32_t* dst, int count, std::uint32_t color, std::uint8_t coverage) {
  const std::uint32_t source = coverage == 255 ? color : scale_pixel(color, coverage);
  if (source >> 24 == 255) return fill_span(dst, static_cast<std::size_t>(count), source);
  if (source == 0) return;
  const __m128i zero = _mm_setzero_si128();
  const __m128i s16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(source)), zero);
  const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - (source >> 24)));
  const __m128i s8 = _mm_packus_epi16(s16, s16);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i d = load4(dst + i);
    const __m128i low = mul255_epi16(_mm_unpacklo_epi8(d, zero), inverse);
    const __m128i high = mul255_epi16(_mm_unpackhi_epi8(d, zero), inverse);
    store4(dst + i, _mm_adds_epu8(_mm_packus_epi16(low, high), s8));
  }
  for (; i < count; ++i) dst[i] = over_pixel(dst[i], source);
}

void blend_color_row(std::uint32_t* dst, int count, std::uint32_t color, const std::uint8_t* coverage) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128i c_low, c_high;
    coverage_lanes(coverage + i, &c_low, &c_high);
    const __m128i d = load4(dst + i);
    const __m128i low = over16(_mm_unpacklo_epi8(d, zero), mul255_epi16(color16, c_low));
    const __m128i high = over16(_mm_unpackhi_epi8(d, zero), mul255_epi16(color16, c_high));
    store4(dst + i, _mm_packus_epi16(low, high));
  }
  for (; i < count; ++i) dst[i] = over_pixel(dst[i], scale_pixel(color, coverage[i]));
}

void fill_solid(const PixelBuffer& buffer, IntRect rect, std::uint32_t premultiplied) {
  rect.left = std::max(rect.left, 0);
  rect.top = std::max(rect.top, 0);
  rect.right = std::min(rect.right, buffer.width);
  rect.bottom = std::min(rect.bottom, buffer.height);
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  std::size_t count = static_cast<std::size_t>(rect.right - rect.left);
  int rows = rect.bottom - rect.top;
  // Whole rows of a packed buffer are one span.
  if (count == static_cast<std::size_t>(buffer.width) &&
      buffer.stride == static_cast<std::ptrdiff_t>(count) * 4) {
    count *= static_cast<std::size_t>(rows);
    rows = 1;
  }
  const bool bytes_equal = premultiplied == (premultiplied & 0xff) * 0x01010101u;
  for (int y = rect.top; y < rect.top + rows; ++y) {
    std::uint32_t* row = buffer.row(y) + rect.left;
    if (bytes_equal)
      std::memset(row, static_cast<int>(premultiplied & 0xff), count * 4);
    else
      fill_span(row, count, premultiplied);
  }
}

bool SolidColorSink::cut(int y, int& x, int& count, int* skipped) const {
  *skipped = 0;
  if (y < 0 || y >= buffer_.height) return false;
  if (x < 0) {
    *skipped = -x;
    count += x;
    x = 0;
  }
  count = std::min(count, buffer_.width - x);
  return count > 0;
}

void SolidColorSink::blend_row(int y, int x, int count, const std::uint8_t* coverage) {
  int skipped;
  if (!cut(y, x, count, &skipped)) return;
  blend_color_row(buffer_.row(y) + x, count, color_, coverage + skipped);
}

void SolidColorSink::blend_run(int y, int x, int count, std::uint8_t coverage) {
  int skipped;
  if (!cut(y, x, count, &skipped)) return;
  blend_color_run(buffer_.row(y) + x, count, color_, coverage);
}

}  // namespace tessalind::d2d
