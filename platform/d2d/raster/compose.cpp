#include "platform/d2d/raster/compose.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tessalind::d2d {
namespace {

// The helpers below are inlined everywhere, so that inside the AVX2 loops they take the
// same encoding: a call from there to plain SSE code would pay for the switch between the two.
#define TESSALIND_SPAN_INLINE inline __attribute__((always_inline))

// SSE2 is part of x86-64, so these loops need no CPU check. Each works on 16-bit lanes:
// two pixels per register half, the exact divide by 255 on every lane.
// (t + (t >> 8)) >> 8 equals (t * 257) >> 16 for every 16-bit t: one high multiply.
TESSALIND_SPAN_INLINE __m128i mul255_epi16(__m128i a, __m128i b) {
  const __m128i x = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
  return _mm_mulhi_epu16(x, _mm_set1_epi16(257));
}

TESSALIND_SPAN_INLINE __m128i alpha_lanes(__m128i pixels16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Four coverage bytes, each repeated over the four channels of its pixel, as two registers
// of 16-bit lanes (pixels 0-1 and 2-3).
TESSALIND_SPAN_INLINE void coverage_lanes(const std::uint8_t* coverage, __m128i* low, __m128i* high) {
  std::int32_t four;
  std::memcpy(&four, coverage, 4);
  __m128i c = _mm_cvtsi32_si128(four);
  c = _mm_unpacklo_epi8(c, c);
  c = _mm_unpacklo_epi16(c, c);
  *low = _mm_unpacklo_epi8(c, _mm_setzero_si128());
  *high = _mm_unpackhi_epi8(c, _mm_setzero_si128());
}

// dst16 * (255 - alpha(src16)) / 255 + src16, lanes of 16 bits.
TESSALIND_SPAN_INLINE __m128i over16(__m128i dst16, __m128i src16) {
  const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha_lanes(src16));
  return _mm_add_epi16(src16, mul255_epi16(dst16, inverse));
}

// Two channels at a time in one word (each product fits its 16 bits); the sum cannot carry
// between channels because a premultiplied source channel never exceeds its alpha.
TESSALIND_SPAN_INLINE std::uint32_t scale_pairs(std::uint32_t pairs, std::uint32_t factor) {
  std::uint32_t x = pairs * factor + 0x00800080u;
  return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

TESSALIND_SPAN_INLINE std::uint32_t scale_pixel(std::uint32_t p, std::uint32_t c) {
  return scale_pairs(p & 0x00ff00ffu, c) | scale_pairs(p >> 8 & 0x00ff00ffu, c) << 8;
}

TESSALIND_SPAN_INLINE std::uint32_t over_pixel(std::uint32_t d, std::uint32_t s) {
  const std::uint32_t inverse = 255 - (s >> 24);
  return s + (scale_pairs(d & 0x00ff00ffu, inverse) | scale_pairs(d >> 8 & 0x00ff00ffu, inverse) << 8);
}

TESSALIND_SPAN_INLINE __m128i load4(const std::uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
TESSALIND_SPAN_INLINE void store4(std::uint32_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Runs of fewer than four pixels (the sides of thin strokes and the edges of shapes): two
// pixels, then one, through the 16-bit lanes, not one channel pair at a time.
TESSALIND_SPAN_INLINE void color_run_narrow(std::uint32_t* dst, int count, std::uint32_t source) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i s16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(source)), zero);
  const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - (source >> 24)));
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i)), zero);
    const __m128i v = _mm_add_epi16(s16, mul255_epi16(d, inverse));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(v, v));
  }
  if (i < count) {
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst[i])), zero);
    const __m128i v = _mm_add_epi16(s16, mul255_epi16(d, inverse));
    dst[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
  }
}

// Fewer than four pixels, each with its own coverage (the edge cells of a shape's rows):
// two pixels, then one, through the 16-bit lanes.
TESSALIND_SPAN_INLINE void color_row_narrow(std::uint32_t* dst, int count, std::uint32_t color,
                                            const std::uint8_t* coverage) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    // Each pixel's coverage over its four lanes.
    const __m128i pair = _mm_cvtsi32_si128(coverage[i] | coverage[i + 1] << 16);
    const __m128i c = _mm_shufflelo_epi16(pair, _MM_SHUFFLE(1, 1, 0, 0));
    const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i)), zero);
    const __m128i v = over16(d, mul255_epi16(color16, _mm_unpacklo_epi16(c, c)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(v, v));
  }
  if (i < count) {
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst[i])), zero);
    const __m128i v = over16(d, mul255_epi16(color16, _mm_set1_epi16(coverage[i])));
    dst[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
  }
}

TESSALIND_SPAN_INLINE std::uint32_t* step_row(std::uint32_t* row, std::ptrdiff_t stride) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(row) + stride);
}

TESSALIND_SPAN_INLINE void color_row_sse2(std::uint32_t* dst, int count, std::uint32_t color,
                                          const std::uint8_t* coverage);

// The same loops eight pixels wide, for processors that have AVX2; what is left over goes
// four, then two pixels wide.
__attribute__((target("avx2"))) inline __m256i mul255_avx2(__m256i a, __m256i b) {
  const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(x, _mm256_set1_epi16(257));
}

// Pixels 0-3 and 4-7 of eight as 16-bit lanes, and back.
__attribute__((target("avx2"))) inline void widen_avx2(const std::uint32_t* p, __m256i* low, __m256i* high) {
  *low = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  *high = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4)));
}
__attribute__((target("avx2"))) inline void narrow_avx2(std::uint32_t* p, __m256i low, __m256i high) {
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), packed);
}

// For each factor f, the multiplier m for which the rounding high multiply of 16-bit lanes,
// (d * m + 2^14) >> 15, equals mul255(d, f) for every byte d: one instruction where the
// exact divide takes a multiply, an add and a second multiply. Each byte d allows a range of
// multipliers; m is the least in all of them (every factor has one: the tests try each
// factor on every byte).
struct RoundingMultipliers {
  std::int16_t of[256];
};

constexpr RoundingMultipliers rounding_multipliers() {
  RoundingMultipliers table{};
  for (int f = 0; f < 256; ++f) {
    int low = 0;
    for (int d = 1; d < 256; ++d) {
      // exact * 2^15 <= d * m + 2^14 (the upper bound holds for the least m)
      const int exact =
          static_cast<int>(mul255(static_cast<std::uint32_t>(d), static_cast<std::uint32_t>(f)));
      low = std::max(low, (exact * 32768 - 16384 + d - 1) / d);
    }
    table.of[f] = static_cast<std::int16_t>(low);
  }
  return table;
}

constexpr RoundingMultipliers kRoundingMultipliers = rounding_multipliers();

// Source-over of one colour on pixels left as bytes: the even and the odd byte of each 16-bit
// lane take one rounding multiply each by the multiplier of 255 - alpha. The colour's
// channels never exceed its alpha, so adding it to the scaled pixel cannot carry out of a byte.
__attribute__((target("avx2"), always_inline)) inline __m256i color_over8_avx2(__m256i d, __m256i source,
                                                                               __m256i multiplier) {
  const __m256i even = _mm256_mulhrs_epi16(_mm256_and_si256(d, _mm256_set1_epi16(0x00ff)), multiplier);
  const __m256i odd = _mm256_mulhrs_epi16(_mm256_srli_epi16(d, 8), multiplier);
  return _mm256_add_epi8(source, _mm256_or_si256(even, _mm256_slli_epi16(odd, 8)));
}

__attribute__((target("avx2"), always_inline)) inline __m128i color_over4_avx2(__m128i d, __m128i source,
                                                                               __m128i multiplier) {
  const __m128i even = _mm_mulhrs_epi16(_mm_and_si128(d, _mm_set1_epi16(0x00ff)), multiplier);
  const __m128i odd = _mm_mulhrs_epi16(_mm_srli_epi16(d, 8), multiplier);
  return _mm_add_epi8(source, _mm_or_si128(even, _mm_slli_epi16(odd, 8)));
}

// The colour and the multiplier of its inverse alpha, in every lane.
struct ColorOver {
  __m256i source, multiplier;
};

__attribute__((target("avx2"), always_inline)) inline ColorOver color_over_of(std::uint32_t source) {
  return {_mm256_set1_epi32(static_cast<int>(source)),
          _mm256_set1_epi16(kRoundingMultipliers.of[255 - (source >> 24)])};
}

// Fewer than eight pixels: four, two, then one, in the low lanes of one register.
__attribute__((target("avx2"), always_inline)) inline void color_tail_avx2(std::uint32_t* dst, int count,
                                                                           const ColorOver& over) {
  const __m128i source = _mm256_castsi256_si128(over.source);
  const __m128i multiplier = _mm256_castsi256_si128(over.multiplier);
  if (count & 4) {
    store4(dst, color_over4_avx2(load4(dst), source, multiplier));
    dst += 4;
  }
  if (count & 2) {
    auto* p = reinterpret_cast<__m128i*>(dst);
    _mm_storel_epi64(p, color_over4_avx2(_mm_loadl_epi64(p), source, multiplier));
    dst += 2;
  }
  if (count & 1)
    *dst = static_cast<std::uint32_t>(
        _mm_cvtsi128_si32(color_over4_avx2(_mm_cvtsi32_si128(static_cast<int>(*dst)), source, multiplier)));
}

// With align, the loop starts at a 32-byte boundary: stores that straddle two cache lines
// cost more. That pays on the long rows of a box, which take the same path row after row;
// on the rasterizer's spans, each of its own length, the extra head costs more than it saves.
template <bool align>
__attribute__((target("avx2"), always_inline)) inline void color_run_avx2_body(std::uint32_t* dst, int count,
                                                                               const ColorOver& over) {
  int i = 0;
  if (align) {
    const int head = static_cast<int>((32 - (reinterpret_cast<std::uintptr_t>(dst) & 31)) & 31) / 4;
    if (head > 0 && count >= 16 + head) {
      color_tail_avx2(dst, head, over);
      i = head;
    }
  }
  for (; i + 16 <= count; i += 16) {
    auto* p = reinterpret_cast<__m256i*>(dst + i);
    const __m256i a = _mm256_loadu_si256(p), b = _mm256_loadu_si256(p + 1);
    _mm256_storeu_si256(p, color_over8_avx2(a, over.source, over.multiplier));
    _mm256_storeu_si256(p + 1, color_over8_avx2(b, over.source, over.multiplier));
  }
  if (i + 8 <= count) {
    auto* p = reinterpret_cast<__m256i*>(dst + i);
    _mm256_storeu_si256(p, color_over8_avx2(_mm256_loadu_si256(p), over.source, over.multiplier));
    i += 8;
  }
  if (i < count) color_tail_avx2(dst + i, count - i, over);
}

__attribute__((target("avx2"))) void color_run_avx2(std::uint32_t* dst, int count, std::uint32_t source) {
  color_run_avx2_body<false>(dst, count, color_over_of(source));
}

// Asks for the cache lines of count pixels from p ahead of their use.
TESSALIND_SPAN_INLINE void prefetch_run(const std::uint32_t* p, int count) {
  const auto first = reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{63};
  const auto last = reinterpret_cast<std::uintptr_t>(p + count) - 1;
  for (std::uintptr_t line = first; line <= last; line += 64)
    _mm_prefetch(reinterpret_cast<const char*>(line), _MM_HINT_T0);
}

// The same run on rows of a buffer, the loop over rows kept inside the one call. The next
// long row's lines are asked for while this one is blended: a new row lies in a new page
// every other row or so, where the processor's own prefetching starts afresh (on rows of
// 128 pixels and more this measured a tenth to a fifth faster; on rows of 32, a little slower).
__attribute__((target("avx2"))) void color_rect_avx2(std::uint32_t* row, std::ptrdiff_t stride, int rows,
                                                     int count, std::uint32_t source) {
  const ColorOver over = color_over_of(source);
  const int ahead = count >= 64 ? rows - 1 : 0;
  for (int y = 0; y < rows; ++y, row = step_row(row, stride)) {
    if (y < ahead) prefetch_run(step_row(row, stride), count);
    color_run_avx2_body<true>(row, count, over);
  }
}

// Runs of one or two pixels down many rows (the sides of thin strokes): two rows blended in
// one register.
__attribute__((target("avx2"))) void color_column_avx2(std::uint32_t* row, std::ptrdiff_t stride, int rows,
                                                       int count, std::uint32_t source) {
  const ColorOver over = color_over_of(source);
  const __m128i s = _mm256_castsi256_si128(over.source);
  const __m128i multiplier = _mm256_castsi256_si128(over.multiplier);
  if (count == 1) {
    int y = 0;
    for (; y + 2 <= rows; y += 2) {
      std::uint32_t* next = step_row(row, stride);
      const __m128i both = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(*row)),
                                              _mm_cvtsi32_si128(static_cast<int>(*next)));
      const __m128i out = color_over4_avx2(both, s, multiplier);
      *row = static_cast<std::uint32_t>(_mm_cvtsi128_si32(out));
      *next = static_cast<std::uint32_t>(_mm_extract_epi32(out, 1));
      row = step_row(next, stride);
    }
    if (y < rows) color_tail_avx2(row, 1, over);
    return;
  }
  int y = 0;
  for (; y + 2 <= rows; y += 2) {
    auto* first = reinterpret_cast<__m128i*>(row);
    auto* second = reinterpret_cast<__m128i*>(step_row(row, stride));
    const __m128i out =
        color_over4_avx2(_mm_unpacklo_epi64(_mm_loadl_epi64(first), _mm_loadl_epi64(second)), s, multiplier);
    _mm_storel_epi64(first, out);
    _mm_storel_epi64(second, _mm_unpackhi_epi64(out, out));
    row = step_row(row, 2 * stride);
  }
  if (y < rows) color_tail_avx2(row, 2, over);
}

// dst16 * (255 - alpha(src16)) / 255 + src16, four pixels in 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i over16_avx2(__m256i dst16, __m256i src16) {
  const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(src16, 0xFF), 0xFF);
  return _mm256_add_epi16(src16, mul255_avx2(dst16, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)));
}

// Eight coverage bytes, each repeated over the four channels of its pixel, as two registers of
// 16-bit lanes (pixels 0-3 and 4-7).
__attribute__((target("avx2"))) inline void coverage_lanes_avx2(const std::uint8_t* coverage, __m256i* low,
                                                                __m256i* high) {
  std::int64_t eight;
  std::memcpy(&eight, coverage, 8);
  __m128i c = _mm_cvtsi64_si128(eight);
  c = _mm_unpacklo_epi8(c, c);
  *low = _mm256_cvtepu8_epi16(_mm_unpacklo_epi16(c, c));
  *high = _mm256_cvtepu8_epi16(_mm_unpackhi_epi16(c, c));
}

__attribute__((target("avx2"))) void color_row_avx2(std::uint32_t* dst, int count, std::uint32_t color,
                                                    const std::uint8_t* coverage) {
  const __m256i color16 = _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(color)));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256i c_low, c_high, low, high;
    coverage_lanes_avx2(coverage + i, &c_low, &c_high);
    widen_avx2(dst + i, &low, &high);
    narrow_avx2(dst + i, over16_avx2(low, mul255_avx2(color16, c_low)),
                over16_avx2(high, mul255_avx2(color16, c_high)));
  }
  if (i < count) color_row_sse2(dst + i, count - i, color, coverage + i);
}

// Source-over of one colour on four pixels left as bytes, for processors without AVX2: the
// even and the odd bytes of each 16-bit lane scaled apart, each with the exact divide by 255.
TESSALIND_SPAN_INLINE __m128i color_over4(__m128i d, __m128i source, __m128i inverse) {
  const __m128i half = _mm_set1_epi16(128);
  const __m128i even_bytes = _mm_set1_epi16(0x00ff);
  __m128i even = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(d, even_bytes), inverse), half);
  __m128i odd = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(d, 8), inverse), half);
  even = _mm_srli_epi16(_mm_add_epi16(even, _mm_srli_epi16(even, 8)), 8);
  odd = _mm_andnot_si128(even_bytes, _mm_add_epi16(odd, _mm_srli_epi16(odd, 8)));
  return _mm_add_epi8(source, _mm_or_si128(even, odd));
}

TESSALIND_SPAN_INLINE void color_run_sse2(std::uint32_t* dst, int count, std::uint32_t source) {
  const __m128i s = _mm_set1_epi32(static_cast<int>(source));
  const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - (source >> 24)));
  int i = 0;
  const __m128i zero = _mm_setzero_si128();
  const __m128i s16 = _mm_unpacklo_epi8(s, zero);
  for (; i + 4 <= count; i += 4) {
    const __m128i d = load4(dst + i);
    const __m128i low = _mm_add_epi16(s16, mul255_epi16(_mm_unpacklo_epi8(d, zero), inverse));
    const __m128i high = _mm_add_epi16(s16, mul255_epi16(_mm_unpackhi_epi8(d, zero), inverse));
    store4(dst + i, _mm_packus_epi16(low, high));
  }
  if (i < count) color_run_narrow(dst + i, count - i, source);
}

void color_rect_sse2(std::uint32_t* row, std::ptrdiff_t stride, int rows, int count, std::uint32_t source) {
  for (int y = 0; y < rows; ++y, row = step_row(row, stride)) color_run_sse2(row, count, source);
}

// Runs of one or two pixels down many rows, as color_column_avx2 takes them.
void color_column_sse2(std::uint32_t* row, std::ptrdiff_t stride, int rows, int count, std::uint32_t source) {
  const __m128i s = _mm_set1_epi32(static_cast<int>(source));
  const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - (source >> 24)));
  auto load = [count](const std::uint32_t* p) {
    return count == 2 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))
                      : _mm_cvtsi32_si128(static_cast<int>(*p));
  };
  auto store = [count](std::uint32_t* p, __m128i v) {
    if (count == 2)
      _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    else
      *p = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
  };
  int y = 0;
  for (; y + 2 <= rows; y += 2) {
    std::uint32_t* next = step_row(row, stride);
    const __m128i first = load(row), second = load(next);
    const __m128i both = count == 2 ? _mm_unpacklo_epi64(first, second) : _mm_unpacklo_epi32(first, second);
    const __m128i out = color_over4(both, s, inverse);
    store(row, out);
    store(next, count == 2 ? _mm_unpackhi_epi64(out, out) : _mm_srli_epi64(out, 32));
    row = step_row(next, stride);
  }
  if (y < rows) store(row, color_over4(load(row), s, inverse));
}

TESSALIND_SPAN_INLINE void color_row_sse2(std::uint32_t* dst, int count, std::uint32_t color,
                                          const std::uint8_t* coverage) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128i c_low, c_high;
    coverage_lanes(coverage + i, &c_low, &c_high);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i low = over16(_mm_unpacklo_epi8(d, zero), mul255_epi16(color16, c_low));
    const __m128i high = over16(_mm_unpackhi_epi8(d, zero), mul255_epi16(color16, c_high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(low, high));
  }
  if (i < count) color_row_narrow(dst + i, count - i, color, coverage + i);
}

// Source pixels over the destination, four at a time, each with its coverage or all with one.
void over_row_sse2(std::uint32_t* dst, const std::uint32_t* src, int count, const std::uint8_t* coverage) {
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
  for (; i < count; ++i) dst[i] = over_pixel(dst[i], scale_pixel(clamp_to_alpha(src[i]), coverage[i]));
}

void over_uniform_sse2(std::uint32_t* dst, const std::uint32_t* src, int count, std::uint8_t opacity) {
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
  for (; i < count; ++i) {
    const std::uint32_t p = clamp_to_alpha(src[i]);
    dst[i] = over_pixel(dst[i], opacity == 255 ? p : scale_pixel(p, opacity));
  }
}

// The same loops eight pixels wide; what is left over goes through the SSE2 ones.
__attribute__((target("avx2"))) void over_row_avx2(std::uint32_t* dst, const std::uint32_t* src, int count,
                                                   const std::uint8_t* coverage) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256i c_low, c_high, s_low, s_high, d_low, d_high;
    coverage_lanes_avx2(coverage + i, &c_low, &c_high);
    widen_avx2(src + i, &s_low, &s_high);
    widen_avx2(dst + i, &d_low, &d_high);
    narrow_avx2(dst + i, over16_avx2(d_low, mul255_avx2(s_low, c_low)),
                over16_avx2(d_high, mul255_avx2(s_high, c_high)));
  }
  if (i < count) over_row_sse2(dst + i, src + i, count - i, coverage + i);
}

__attribute__((target("avx2"))) void over_uniform_avx2(std::uint32_t* dst, const std::uint32_t* src,
                                                       int count, std::uint8_t opacity) {
  const __m256i o = _mm256_set1_epi16(opacity);
  const __m256i alphas = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    // Eight opaque pixels at full opacity cover what lies under them: over gives the source.
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    if (opacity == 255 && _mm256_testc_si256(s, alphas)) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
      continue;
    }
    __m256i s_low, s_high, d_low, d_high;
    widen_avx2(src + i, &s_low, &s_high);
    widen_avx2(dst + i, &d_low, &d_high);
    if (opacity != 255) {
      s_low = mul255_avx2(s_low, o);
      s_high = mul255_avx2(s_high, o);
    }
    narrow_avx2(dst + i, over16_avx2(d_low, s_low), over16_avx2(d_high, s_high));
  }
  if (i < count) over_uniform_sse2(dst + i, src + i, count - i, opacity);
}

// Chosen once, by what the processor has.
struct ColorKernels {
  void (*run)(std::uint32_t*, int, std::uint32_t);
  void (*row)(std::uint32_t*, int, std::uint32_t, const std::uint8_t*);
  void (*rect)(std::uint32_t*, std::ptrdiff_t, int, int, std::uint32_t);
  void (*column)(std::uint32_t*, std::ptrdiff_t, int, int, std::uint32_t);  // runs of one or two pixels
};

const ColorKernels& color_kernels() {
  static const ColorKernels kernels =
      avx2_chosen() ? ColorKernels{color_run_avx2, color_row_avx2, color_rect_avx2, color_column_avx2}
                    : ColorKernels{color_run_sse2, color_row_sse2, color_rect_sse2, color_column_sse2};
  return kernels;
}

struct OverKernels {
  void (*row)(std::uint32_t*, const std::uint32_t*, int, const std::uint8_t*);
  void (*uniform)(std::uint32_t*, const std::uint32_t*, int, std::uint8_t);
};

const OverKernels& over_kernels() {
  static const OverKernels kernels = avx2_chosen() ? OverKernels{over_row_avx2, over_uniform_avx2}
                                                   : OverKernels{over_row_sse2, over_uniform_sse2};
  return kernels;
}

#undef TESSALIND_SPAN_INLINE

}  // namespace

// TESSALIND_SIMD=sse2 in the environment keeps to the SSE2 loops on any processor, so that
// they are tested where AVX2 would be chosen.
bool avx2_chosen() {
  const char* simd = std::getenv("TESSALIND_SIMD");
  return __builtin_cpu_supports("avx2") && !(simd && std::strcmp(simd, "sse2") == 0);
}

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
  over_kernels().row(dst, src, count, coverage);
}

void blend_over_uniform(std::uint32_t* dst, const std::uint32_t* src, int count, std::uint8_t opacity) {
  over_kernels().uniform(dst, src, count, opacity);
}

void blend_color_run(std::uint32_t* dst, int count, std::uint32_t color, std::uint8_t coverage) {
  const std::uint32_t source = coverage == 255 ? color : scale_pixel(color, coverage);
  if (source >> 24 == 255) return fill_span(dst, static_cast<std::size_t>(count), source);
  if (source == 0) return;
  color_kernels().run(dst, count, source);
}

void blend_color_row(std::uint32_t* dst, int count, std::uint32_t color, const std::uint8_t* coverage) {
  if (count < 4) return color_row_narrow(dst, count, color, coverage);
  if (count < 8) return color_row_sse2(dst, count, color, coverage);
  color_kernels().row(dst, count, color, coverage);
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

void SolidColorSink::blend_rows(int top, int bottom, const Run* runs, int run_count) {
  top = std::max(top, 0);
  bottom = std::min(bottom, buffer_.height);
  if (top >= bottom) return;
  // The runs cut to the buffer, each with its source made once for all the rows.
  struct Prepared {
    int x, count;
    std::uint32_t source;
  } prepared[16];
  int prepared_count = 0;
  for (int i = 0; i < run_count; ++i) {
    int x = runs[i].x, count = runs[i].count, skipped;
    if (!cut(top, x, count, &skipped)) continue;
    const std::uint32_t source = runs[i].coverage == 255 ? color_ : scale_pixel(color_, runs[i].coverage);
    if (source == 0) continue;
    if (prepared_count == 16) {
      blend_rows(top, bottom, runs + i, run_count - i);
      break;
    }
    prepared[prepared_count++] = {x, count, source};
  }
  // Run by run down a block of rows: each run's kernel and constants are chosen once per
  // block, and the block's rows and their pages stay at hand from one run to the next (eight
  // rows measured faster than four or sixteen on the sides of stroked boxes). One run goes
  // down all its rows at once.
  const int block_rows = prepared_count == 1 ? bottom - top : 8;
  for (int block = top; block < bottom; block += block_rows) {
    const int rows = std::min(block_rows, bottom - block);
    for (int i = 0; i < prepared_count; ++i) {
      const Prepared& p = prepared[i];
      std::uint32_t* first = buffer_.row(block) + p.x;
      if (p.source >> 24 == 255)
        for (int y = 0; y < rows; ++y, first = step_row(first, buffer_.stride))
          fill_span(first, static_cast<std::size_t>(p.count), p.source);
      else if (p.count <= 2)
        color_kernels().column(first, buffer_.stride, rows, p.count, p.source);
      else
        color_kernels().rect(first, buffer_.stride, rows, p.count, p.source);
    }
  }
}

}  // namespace tessalind::d2d
