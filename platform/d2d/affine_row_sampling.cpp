#include "platform/d2d/affine_row_sampling.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

namespace tessalind::platform::d2d {
namespace {

#define TESSALIND_SAMPLE_INLINE inline __attribute__((always_inline))

// The source's limits as the lanes hold them. Points are held within [first, last] of each
// axis before they become indices, which is what clamping each tap's index came to: beyond
// an edge both taps are the edge pixel. A NaN point is held at the first pixel (max takes
// its second operand when either is NaN).
struct Limits {
  float first_u, last_u, first_v, last_v;
  int last_x, last_y;
};

Limits limits_of(const engine::IntRect& source) {
  return {float(source.left),       float(source.right - 1), float(source.top),
          float(source.bottom - 1), source.right - 1,        source.bottom - 1};
}

// ---- SSE2: four pixels a step, the taps fetched one by one ----------------------------------

// a * 256 + (b - a) * w in 16-bit lanes: a * (256 - w) + b * w, exact because the true value
// (at most 255 * 256) fits the lane, whatever the wrapped terms.
TESSALIND_SAMPLE_INLINE __m128i lerp16(__m128i a, __m128i b, __m128i w) {
  return _mm_add_epi16(_mm_slli_epi16(a, 8), _mm_mullo_epi16(_mm_sub_epi16(b, a), w));
}

// (top * (256 - w) + bottom * w + 2^15) >> 16 without leaving 16-bit lanes: the high and the
// low bytes of top and bottom are blended apart, and (256 * high + low + 2^15) >> 16 equals
// (high + (low >> 8) + 128) >> 8, whose sum stays below 2^16.
TESSALIND_SAMPLE_INLINE __m128i blend_rows16(__m128i top, __m128i bottom, __m128i w) {
  const __m128i low_bytes = _mm_set1_epi16(0xFF);
  const __m128i high = lerp16(_mm_srli_epi16(top, 8), _mm_srli_epi16(bottom, 8), w);
  const __m128i low = lerp16(_mm_and_si128(top, low_bytes), _mm_and_si128(bottom, low_bytes), w);
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(high, _mm_srli_epi16(low, 8)), _mm_set1_epi16(128)), 8);
}

// Weights of four pixels (0..255 in 32-bit lanes) over the four channels of each, as two
// registers of 16-bit lanes (pixels 0-1 and 2-3).
TESSALIND_SAMPLE_INLINE void spread_weights(__m128i w, __m128i* low, __m128i* high) {
  const __m128i twice = _mm_or_si128(w, _mm_slli_epi32(w, 16));
  *low = _mm_unpacklo_epi32(twice, twice);
  *high = _mm_unpackhi_epi32(twice, twice);
}

// Four bilinear samples from their four taps and weights.
TESSALIND_SAMPLE_INLINE __m128i bilinear4(__m128i p00, __m128i p01, __m128i p10, __m128i p11, __m128i wx,
                                          __m128i wy) {
  const __m128i zero = _mm_setzero_si128();
  __m128i wx_low, wx_high, wy_low, wy_high;
  spread_weights(wx, &wx_low, &wx_high);
  spread_weights(wy, &wy_low, &wy_high);
  const __m128i top_low = lerp16(_mm_unpacklo_epi8(p00, zero), _mm_unpacklo_epi8(p01, zero), wx_low);
  const __m128i top_high = lerp16(_mm_unpackhi_epi8(p00, zero), _mm_unpackhi_epi8(p01, zero), wx_high);
  const __m128i bottom_low = lerp16(_mm_unpacklo_epi8(p10, zero), _mm_unpacklo_epi8(p11, zero), wx_low);
  const __m128i bottom_high = lerp16(_mm_unpackhi_epi8(p10, zero), _mm_unpackhi_epi8(p11, zero), wx_high);
  return _mm_packus_epi16(blend_rows16(top_low, bottom_low, wy_low),
                          blend_rows16(top_high, bottom_high, wy_high));
}

// The points of pixels i..i+3, u then v.
TESSALIND_SAMPLE_INLINE void points4(const SampleStep& step, int i, __m128* u, __m128* v) {
  const __m128 index = _mm_add_ps(_mm_set1_ps(float(i)), _mm_setr_ps(0, 1, 2, 3));
  *u = _mm_add_ps(_mm_set1_ps(step.u0), _mm_mul_ps(index, _mm_set1_ps(step.du)));
  *v = _mm_add_ps(_mm_set1_ps(step.v0), _mm_mul_ps(index, _mm_set1_ps(step.dv)));
}

TESSALIND_SAMPLE_INLINE __m128 hold4(__m128 c, float first, float last) {
  return _mm_min_ps(_mm_max_ps(c, _mm_set1_ps(first)), _mm_set1_ps(last));
}

// A held coordinate in 1/256ths, rounded to nearest: floor(c * 256 + 0.5), exact for every
// coordinate of a bitmap (below 2^15), truncation being floor for c >= 0.
TESSALIND_SAMPLE_INLINE __m128i fixed4(__m128 c) {
  return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(c, _mm_set1_ps(256.0f)), _mm_set1_ps(0.5f)));
}

// The second tap's index: the next pixel, or the same one at the last.
TESSALIND_SAMPLE_INLINE __m128i next4(__m128i index, int last) {
  return _mm_sub_epi32(index, _mm_cmpgt_epi32(_mm_set1_epi32(last), index));
}

TESSALIND_SAMPLE_INLINE const std::uint32_t* pixel_row(const engine::PixelBuffer& b, int y) {
  return reinterpret_cast<const std::uint32_t*>(b.pixels + std::ptrdiff_t(y) * b.stride);
}

void nearest_sse2(const engine::PixelBuffer& bitmap, const engine::IntRect& source, const SampleStep& step,
                  int count, std::uint32_t* out) {
  const Limits l = limits_of(source);
  alignas(16) std::int32_t xs[4], ys[4];
  for (int i = 0; i < count; i += 4) {
    __m128 u, v;
    points4(step, i, &u, &v);
    _mm_store_si128(reinterpret_cast<__m128i*>(xs), _mm_cvttps_epi32(hold4(u, l.first_u, l.last_u)));
    _mm_store_si128(reinterpret_cast<__m128i*>(ys), _mm_cvttps_epi32(hold4(v, l.first_v, l.last_v)));
    const int n = std::min(4, count - i);
    for (int k = 0; k < n; ++k) out[i + k] = pixel_row(bitmap, ys[k])[xs[k]];
  }
}

void bilinear_sse2(const engine::PixelBuffer& bitmap, const engine::IntRect& source, const SampleStep& step,
                   int count, std::uint32_t* out) {
  const Limits l = limits_of(source);
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128i fraction = _mm_set1_epi32(0xFF);
  alignas(16) std::int32_t x0[4], x1[4], y0[4], y1[4];
  alignas(16) std::uint32_t taps[4][4], samples[4];
  for (int i = 0; i < count; i += 4) {
    __m128 u, v;
    points4(step, i, &u, &v);
    const __m128i tu = fixed4(hold4(_mm_sub_ps(u, half), l.first_u, l.last_u));
    const __m128i tv = fixed4(hold4(_mm_sub_ps(v, half), l.first_v, l.last_v));
    const __m128i left = _mm_srli_epi32(tu, 8), top = _mm_srli_epi32(tv, 8);
    _mm_store_si128(reinterpret_cast<__m128i*>(x0), left);
    _mm_store_si128(reinterpret_cast<__m128i*>(x1), next4(left, l.last_x));
    _mm_store_si128(reinterpret_cast<__m128i*>(y0), top);
    _mm_store_si128(reinterpret_cast<__m128i*>(y1), next4(top, l.last_y));
    for (int k = 0; k < 4; ++k) {
      const std::uint32_t* upper = pixel_row(bitmap, y0[k]);
      const std::uint32_t* lower = pixel_row(bitmap, y1[k]);
      taps[0][k] = upper[x0[k]];
      taps[1][k] = upper[x1[k]];
      taps[2][k] = lower[x0[k]];
      taps[3][k] = lower[x1[k]];
    }
    const auto tap = [&](int t) { return _mm_load_si128(reinterpret_cast<const __m128i*>(taps[t])); };
    const __m128i result =
        bilinear4(tap(0), tap(1), tap(2), tap(3), _mm_and_si128(tu, fraction), _mm_and_si128(tv, fraction));
    const int n = std::min(4, count - i);
    if (n == 4) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), result);
    } else {
      _mm_store_si128(reinterpret_cast<__m128i*>(samples), result);
      std::memcpy(out + i, samples, std::size_t(n) * 4);
    }
  }
}

// ---- AVX2: eight pixels a step, the taps gathered --------------------------------------------

#define TESSALIND_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

TESSALIND_AVX2_INLINE __m256i lerp16_avx2(__m256i a, __m256i b, __m256i w) {
  return _mm256_add_epi16(_mm256_slli_epi16(a, 8), _mm256_mullo_epi16(_mm256_sub_epi16(b, a), w));
}

TESSALIND_AVX2_INLINE __m256i blend_rows16_avx2(__m256i top, __m256i bottom, __m256i w) {
  const __m256i low_bytes = _mm256_set1_epi16(0xFF);
  const __m256i high = lerp16_avx2(_mm256_srli_epi16(top, 8), _mm256_srli_epi16(bottom, 8), w);
  const __m256i low = lerp16_avx2(_mm256_and_si256(top, low_bytes), _mm256_and_si256(bottom, low_bytes), w);
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(low, 8)), _mm256_set1_epi16(128)), 8);
}

// The unpacks work within each 128-bit half, on pixels and weights alike, so pixels 0-1 and
// 4-5 meet their weights in the low registers and 2-3, 6-7 in the high ones, and the pack
// puts all eight back in order.
TESSALIND_AVX2_INLINE __m256i bilinear8_avx2(__m256i p00, __m256i p01, __m256i p10, __m256i p11, __m256i wx,
                                             __m256i wy) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i wx2 = _mm256_or_si256(wx, _mm256_slli_epi32(wx, 16));
  const __m256i wy2 = _mm256_or_si256(wy, _mm256_slli_epi32(wy, 16));
  const __m256i wx_low = _mm256_unpacklo_epi32(wx2, wx2), wx_high = _mm256_unpackhi_epi32(wx2, wx2);
  const __m256i wy_low = _mm256_unpacklo_epi32(wy2, wy2), wy_high = _mm256_unpackhi_epi32(wy2, wy2);
  const __m256i top_low =
      lerp16_avx2(_mm256_unpacklo_epi8(p00, zero), _mm256_unpacklo_epi8(p01, zero), wx_low);
  const __m256i top_high =
      lerp16_avx2(_mm256_unpackhi_epi8(p00, zero), _mm256_unpackhi_epi8(p01, zero), wx_high);
  const __m256i bottom_low =
      lerp16_avx2(_mm256_unpacklo_epi8(p10, zero), _mm256_unpacklo_epi8(p11, zero), wx_low);
  const __m256i bottom_high =
      lerp16_avx2(_mm256_unpackhi_epi8(p10, zero), _mm256_unpackhi_epi8(p11, zero), wx_high);
  return _mm256_packus_epi16(blend_rows16_avx2(top_low, bottom_low, wy_low),
                             blend_rows16_avx2(top_high, bottom_high, wy_high));
}

TESSALIND_AVX2_INLINE void points8_avx2(const SampleStep& step, int i, __m256* u, __m256* v) {
  const __m256 index = _mm256_add_ps(_mm256_set1_ps(float(i)), _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7));
  *u = _mm256_add_ps(_mm256_set1_ps(step.u0), _mm256_mul_ps(index, _mm256_set1_ps(step.du)));
  *v = _mm256_add_ps(_mm256_set1_ps(step.v0), _mm256_mul_ps(index, _mm256_set1_ps(step.dv)));
}

TESSALIND_AVX2_INLINE __m256 hold8_avx2(__m256 c, float first, float last) {
  return _mm256_min_ps(_mm256_max_ps(c, _mm256_set1_ps(first)), _mm256_set1_ps(last));
}

TESSALIND_AVX2_INLINE __m256i fixed8_avx2(__m256 c) {
  return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(c, _mm256_set1_ps(256.0f)), _mm256_set1_ps(0.5f)));
}

TESSALIND_AVX2_INLINE __m256i next8_avx2(__m256i index, int last) {
  return _mm256_sub_epi32(index, _mm256_cmpgt_epi32(_mm256_set1_epi32(last), index));
}

// Eight results, of which the first n are kept.
TESSALIND_AVX2_INLINE void store8_avx2(std::uint32_t* out, int n, __m256i result) {
  if (n >= 8) return _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), result);
  alignas(32) std::uint32_t samples[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(samples), result);
  std::memcpy(out, samples, std::size_t(n) * 4);
}

// Byte offsets of pixels (x, y) from the bitmap's first: they fit 32 bits, the bitmap's
// bytes being fewer than 2^31.
TESSALIND_AVX2_INLINE __m256i offsets8_avx2(__m256i x, __m256i y, __m256i stride) {
  return _mm256_add_epi32(_mm256_mullo_epi32(y, stride), _mm256_slli_epi32(x, 2));
}

TESSALIND_AVX2_INLINE __m256i gather8_avx2(const engine::PixelBuffer& bitmap, __m256i offsets) {
  return _mm256_i32gather_epi32(reinterpret_cast<const int*>(bitmap.pixels), offsets, 1);
}

__attribute__((target("avx2"))) void nearest_avx2(const engine::PixelBuffer& bitmap,
                                                  const engine::IntRect& source, const SampleStep& step,
                                                  int count, std::uint32_t* out) {
  const Limits l = limits_of(source);
  const __m256i stride = _mm256_set1_epi32(static_cast<int>(bitmap.stride));
  for (int i = 0; i < count; i += 8) {
    __m256 u, v;
    points8_avx2(step, i, &u, &v);
    const __m256i x = _mm256_cvttps_epi32(hold8_avx2(u, l.first_u, l.last_u));
    const __m256i y = _mm256_cvttps_epi32(hold8_avx2(v, l.first_v, l.last_v));
    store8_avx2(out + i, count - i, gather8_avx2(bitmap, offsets8_avx2(x, y, stride)));
  }
}

__attribute__((target("avx2"))) void bilinear_avx2(const engine::PixelBuffer& bitmap,
                                                   const engine::IntRect& source, const SampleStep& step,
                                                   int count, std::uint32_t* out) {
  const Limits l = limits_of(source);
  const __m256 half = _mm256_set1_ps(0.5f);
  const __m256i fraction = _mm256_set1_epi32(0xFF);
  const __m256i stride = _mm256_set1_epi32(static_cast<int>(bitmap.stride));
  for (int i = 0; i < count; i += 8) {
    __m256 u, v;
    points8_avx2(step, i, &u, &v);
    const __m256i tu = fixed8_avx2(hold8_avx2(_mm256_sub_ps(u, half), l.first_u, l.last_u));
    const __m256i tv = fixed8_avx2(hold8_avx2(_mm256_sub_ps(v, half), l.first_v, l.last_v));
    const __m256i x0 = _mm256_srli_epi32(tu, 8), y0 = _mm256_srli_epi32(tv, 8);
    const __m256i x1 = next8_avx2(x0, l.last_x), y1 = next8_avx2(y0, l.last_y);
    const __m256i p00 = gather8_avx2(bitmap, offsets8_avx2(x0, y0, stride));
    const __m256i p01 = gather8_avx2(bitmap, offsets8_avx2(x1, y0, stride));
    const __m256i p10 = gather8_avx2(bitmap, offsets8_avx2(x0, y1, stride));
    const __m256i p11 = gather8_avx2(bitmap, offsets8_avx2(x1, y1, stride));
    store8_avx2(
        out + i, count - i,
        bilinear8_avx2(p00, p01, p10, p11, _mm256_and_si256(tu, fraction), _mm256_and_si256(tv, fraction)));
  }
}

#undef TESSALIND_AVX2_INLINE
#undef TESSALIND_SAMPLE_INLINE

using RowKernel = void (*)(const engine::PixelBuffer&, const engine::IntRect&, const SampleStep&, int,
                           std::uint32_t*);

struct SampleKernels {
  RowKernel nearest, bilinear;
};

// Chosen once, as the compositing loops are.
const SampleKernels& sample_kernels() {
  static const SampleKernels kernels = engine::avx2_chosen() ? SampleKernels{nearest_avx2, bilinear_avx2}
                                                             : SampleKernels{nearest_sse2, bilinear_sse2};
  return kernels;
}

}  // namespace

void sample_nearest_row(const engine::PixelBuffer& bitmap, const engine::IntRect& source,
                        const SampleStep& step, int count, std::uint32_t* out) {
  sample_kernels().nearest(bitmap, source, step, count, out);
}

void sample_bilinear_row(const engine::PixelBuffer& bitmap, const engine::IntRect& source,
                         const SampleStep& step, int count, std::uint32_t* out) {
  sample_kernels().bilinear(bitmap, source, step, count, out);
}

}  // namespace tessalind::platform::d2d
