#include "platform/d2d/affine_row_sampling.h"

#include <immintrin.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/d2d/sample_lanes.h"

namespace tessalind::platform::d2d {
namespace {

using namespace sample_lanes;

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

// ---- SSE2: four pixels a step ---------------------------------------------------------------

// Weights of four pixels (0..256 in 32-bit lanes) over the four channels of each, as two
// registers of 16-bit lanes (pixels 0-1 and 2-3).
TESSALIND_SAMPLE_INLINE void spread_weights(__m128i w, __m128i* low, __m128i* high) {
  const __m128i twice = _mm_or_si128(w, _mm_slli_epi32(w, 16));
  *low = _mm_unpacklo_epi32(twice, twice);
  *high = _mm_unpackhi_epi32(twice, twice);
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

TESSALIND_SAMPLE_INLINE const std::uint8_t* pixel_at(const engine::PixelBuffer& b, int x, int y) {
  return b.pixels + std::ptrdiff_t(y) * b.stride + std::ptrdiff_t(x) * 4;
}

// How many device rows below the kernels ask for the pixels of: two measured faster than one,
// four or eight on a turned 1024 x 1024 image drawn from memory.
constexpr float kRowsAhead = 2;

// Asks for the cache lines of the pixel under each of four points kRowsAhead rows below, and
// with both_rows of the pixel under that too (the lower taps of linear sampling).
TESSALIND_SAMPLE_INLINE void prefetch_below4(const engine::PixelBuffer& bitmap, const Limits& l,
                                             const SampleStep& step, __m128 u, __m128 v, bool both_rows) {
  alignas(16) std::int32_t xs[4], ys[4];
  _mm_store_si128(
      reinterpret_cast<__m128i*>(xs),
      _mm_cvttps_epi32(hold4(_mm_add_ps(u, _mm_set1_ps(kRowsAhead * step.row_du)), l.first_u, l.last_u)));
  _mm_store_si128(
      reinterpret_cast<__m128i*>(ys),
      _mm_cvttps_epi32(hold4(_mm_add_ps(v, _mm_set1_ps(kRowsAhead * step.row_dv)), l.first_v, l.last_v)));
  for (int k = 0; k < 4; ++k) {
    const char* p = reinterpret_cast<const char*>(pixel_at(bitmap, xs[k], ys[k]));
    _mm_prefetch(p, _MM_HINT_T0);
    if (both_rows && ys[k] < l.last_y) _mm_prefetch(p + bitmap.stride, _MM_HINT_T0);
  }
}

template <bool opaque>
void nearest_sse2(const engine::PixelBuffer& bitmap, const engine::IntRect& source, const SampleStep& step,
                  int count, std::uint32_t* out) {
  const Limits l = limits_of(source);
  alignas(16) std::int32_t xs[4], ys[4];
  alignas(16) std::uint32_t taps[4];
  for (int i = 0; i < count; i += 4) {
    __m128 u, v;
    points4(step, i, &u, &v);
    _mm_store_si128(reinterpret_cast<__m128i*>(xs), _mm_cvttps_epi32(hold4(u, l.first_u, l.last_u)));
    _mm_store_si128(reinterpret_cast<__m128i*>(ys), _mm_cvttps_epi32(hold4(v, l.first_v, l.last_v)));
    prefetch_below4(bitmap, l, step, u, v, false);
    for (int k = 0; k < 4; ++k) std::memcpy(&taps[k], pixel_at(bitmap, xs[k], ys[k]), 4);
    store4(out + i, count - i, finish4<opaque>(_mm_load_si128(reinterpret_cast<const __m128i*>(taps))));
  }
}

// Four taps fetched apart: for sources one pixel wide, where a tap has no right neighbour.
template <bool opaque>
void bilinear_taps_sse2(const engine::PixelBuffer& bitmap, const engine::IntRect& source,
                        const SampleStep& step, int count, std::uint32_t* out) {
  const Limits l = limits_of(source);
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128i fraction = _mm_set1_epi32(0xFF), zero = _mm_setzero_si128();
  alignas(16) std::int32_t x0[4], x1[4], y0[4], y1[4];
  alignas(16) std::uint32_t taps[4][4];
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
      std::memcpy(&taps[0][k], pixel_at(bitmap, x0[k], y0[k]), 4);
      std::memcpy(&taps[1][k], pixel_at(bitmap, x1[k], y0[k]), 4);
      std::memcpy(&taps[2][k], pixel_at(bitmap, x0[k], y1[k]), 4);
      std::memcpy(&taps[3][k], pixel_at(bitmap, x1[k], y1[k]), 4);
    }
    const auto tap = [&](int t) { return _mm_load_si128(reinterpret_cast<const __m128i*>(taps[t])); };
    __m128i wx_low, wx_high, wy_low, wy_high;
    spread_weights(_mm_and_si128(tu, fraction), &wx_low, &wx_high);
    spread_weights(_mm_and_si128(tv, fraction), &wy_low, &wy_high);
    const auto row = [&](__m128i a, __m128i b, bool high) {
      return high ? lerp16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), wx_high)
                  : lerp16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wx_low);
    };
    const __m128i low = blend_rows16(row(tap(0), tap(1), false), row(tap(2), tap(3), false), wy_low);
    const __m128i high = blend_rows16(row(tap(0), tap(1), true), row(tap(2), tap(3), true), wy_high);
    store4(out + i, count - i, finish4<opaque>(_mm_packus_epi16(low, high)));
  }
}

// The left of a point's two columns, held to leave room for the right one (whose weight is
// then 256), and the weight of the right one.
TESSALIND_SAMPLE_INLINE void columns4(__m128i tu, int last_x, __m128i* left, __m128i* weight) {
  // Indices are below 2^15, so the 16-bit minimum of each half is that of the 32-bit lane.
  *left = _mm_min_epi16(_mm_srli_epi32(tu, 8), _mm_set1_epi32(last_x - 1));
  *weight = _mm_sub_epi32(tu, _mm_slli_epi32(*left, 8));
}

// Sources two pixels wide or more: each point's two neighbours on a row are one 8-byte load.
template <bool opaque>
void bilinear_pairs_sse2(const engine::PixelBuffer& bitmap, const engine::IntRect& source,
                         const SampleStep& step, int count, std::uint32_t* out) {
  const Limits l = limits_of(source);
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128i fraction = _mm_set1_epi32(0xFF);
  alignas(16) std::int32_t xs[4], upper[4], lower[4];
  for (int i = 0; i < count; i += 4) {
    __m128 u, v;
    points4(step, i, &u, &v);
    prefetch_below4(bitmap, l, step, u, v, true);
    const __m128i tu = fixed4(hold4(_mm_sub_ps(u, half), l.first_u, l.last_u));
    const __m128i tv = fixed4(hold4(_mm_sub_ps(v, half), l.first_v, l.last_v));
    __m128i left, wx;
    columns4(tu, l.last_x, &left, &wx);
    const __m128i top = _mm_srli_epi32(tv, 8);
    _mm_store_si128(reinterpret_cast<__m128i*>(xs), left);
    _mm_store_si128(reinterpret_cast<__m128i*>(upper), top);
    _mm_store_si128(reinterpret_cast<__m128i*>(lower), next4(top, l.last_y));
    __m128i wx_low, wx_high, wy_low, wy_high;
    spread_weights(wx, &wx_low, &wx_high);
    spread_weights(_mm_and_si128(tv, fraction), &wy_low, &wy_high);
    __m128i result[2];
    for (int k = 0; k < 2; ++k) {
      const int a = 2 * k, b = 2 * k + 1;
      __m128i top_left, top_right, bottom_left, bottom_right;
      pairs_of_two(pixel_at(bitmap, xs[a], upper[a]), pixel_at(bitmap, xs[b], upper[b]), &top_left,
                   &top_right);
      pairs_of_two(pixel_at(bitmap, xs[a], lower[a]), pixel_at(bitmap, xs[b], lower[b]), &bottom_left,
                   &bottom_right);
      const __m128i w = k ? wx_high : wx_low;
      result[k] = blend_rows16(lerp16(top_left, top_right, w), lerp16(bottom_left, bottom_right, w),
                               k ? wy_high : wy_low);
    }
    store4(out + i, count - i, finish4<opaque>(_mm_packus_epi16(result[0], result[1])));
  }
}

template <bool opaque>
void bilinear_sse2(const engine::PixelBuffer& bitmap, const engine::IntRect& source, const SampleStep& step,
                   int count, std::uint32_t* out) {
  if (source.right - source.left < 2) return bilinear_taps_sse2<opaque>(bitmap, source, step, count, out);
  bilinear_pairs_sse2<opaque>(bitmap, source, step, count, out);
}

// ---- AVX2: eight pixels a step ----------------------------------------------------------------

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

// Byte offsets of pixels (x, y) from the bitmap's first, in 32 bits: the kernels that take
// them check first that the bitmap's bytes are fewer than 2^31.
TESSALIND_AVX2_INLINE __m256i offsets8_avx2(__m256i x, __m256i y, __m256i stride) {
  return _mm256_add_epi32(_mm256_mullo_epi32(y, stride), _mm256_slli_epi32(x, 2));
}

// The pairs (left, right) of two pixels at offsets a and b, in 16-bit lanes: pixel a's left
// and right channels in the low half, pixel b's in the high half.
TESSALIND_AVX2_INLINE __m256i two_pairs16_avx2(const std::uint8_t* base, std::int32_t a, std::int32_t b) {
  const __m128d first = _mm_castsi128_pd(load_pair(base + a));
  const auto* second = reinterpret_cast<const double*>(base + b);
  return _mm256_cvtepu8_epi16(_mm_castpd_si128(_mm_loadh_pd(first, second)));
}

// Each of 8 pixels' weight (32-bit lanes, low 16 bits) as the 16-bit lanes of pixels 2g and
// 2g + 1, for a group g of two_pairs16_avx2's layout.
TESSALIND_AVX2_INLINE __m256i group_lanes_avx2(__m256i weights, int g) {
  return _mm256_permutevar8x32_epi32(
      weights, _mm256_setr_epi32(2 * g, 2 * g, 2 * g, 2 * g, 2 * g + 1, 2 * g + 1, 2 * g + 1, 2 * g + 1));
}

// The samples of two pixels, channels in 32-bit lanes, from their upper and lower pairs: the
// old formula's four products summed in the other order, down first, exact in 16 bits
// (c_top * 256 + (c_bottom - c_top) * wy is at most 255 * 256), then across with one
// multiply-add of each channel's left and right columns. The multiply-add takes signed lanes,
// so each column goes in less 2^15 and the rounding adds 2^15 * 256 back.
TESSALIND_AVX2_INLINE __m256i blend_two_avx2(__m256i upper, __m256i lower, __m256i wy, __m256i wx_pairs) {
  const __m256i left_by_right = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1,
                                                 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
  const __m256i columns = _mm256_shuffle_epi8(lerp16_avx2(upper, lower, wy), left_by_right);
  const __m256i sum =
      _mm256_madd_epi16(_mm256_xor_si256(columns, _mm256_set1_epi16(static_cast<short>(0x8000))), wx_pairs);
  return _mm256_srli_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32((1 << 15) * 256 + (1 << 15))), 16);
}

// prefetch_below4 for eight points.
TESSALIND_AVX2_INLINE void prefetch_below8_avx2(const engine::PixelBuffer& bitmap, const Limits& l,
                                                const SampleStep& step, __m256 u, __m256 v, __m256i stride,
                                                bool both_rows) {
  const __m256 below_u = _mm256_add_ps(u, _mm256_set1_ps(kRowsAhead * step.row_du));
  const __m256 below_v = _mm256_add_ps(v, _mm256_set1_ps(kRowsAhead * step.row_dv));
  alignas(32) std::int32_t offsets[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(offsets),
                     offsets8_avx2(_mm256_cvttps_epi32(hold8_avx2(below_u, l.first_u, l.last_u)),
                                   _mm256_cvttps_epi32(hold8_avx2(below_v, l.first_v, l.last_v)), stride));
  // Addresses as integers: the row below the last is only asked for, never read, and a pointer
  // there would be past the bitmap.
  const auto base = reinterpret_cast<std::uintptr_t>(bitmap.pixels);
  for (int k = 0; k < 8; ++k) {
    const std::uintptr_t at = base + std::uintptr_t(std::intptr_t{offsets[k]});
    _mm_prefetch(reinterpret_cast<const char*>(at), _MM_HINT_T0);
    if (both_rows)
      _mm_prefetch(reinterpret_cast<const char*>(at + std::uintptr_t(bitmap.stride)), _MM_HINT_T0);
  }
}

// How far in bytes the pixels kRowsAhead device rows below lie from those of a point: the
// linear kernel asks for its taps' lines moved by this (a hint, so neither held to the bitmap
// nor exact; a map too large for it asks for nothing further on).
std::intptr_t rows_ahead_offset(const engine::PixelBuffer& bitmap, const SampleStep& step) {
  const float du = kRowsAhead * step.row_du, dv = kRowsAhead * step.row_dv;
  if (!(std::fabs(du) < 65536.0f && std::fabs(dv) < 65536.0f)) return 0;
  return std::intptr_t(dv) * std::intptr_t(bitmap.stride) + std::intptr_t(du) * 4;
}

// The AVX2 kernels address pixels by 32-bit byte offsets from the bitmap's first.
bool offsets_fit(const engine::PixelBuffer& bitmap) {
  return std::int64_t(bitmap.stride) * bitmap.height <= std::int64_t{INT32_MAX};
}

template <bool opaque>
__attribute__((target("avx2"))) void nearest_avx2(const engine::PixelBuffer& bitmap,
                                                  const engine::IntRect& source, const SampleStep& step,
                                                  int count, std::uint32_t* out) {
  if (!offsets_fit(bitmap)) return nearest_sse2<opaque>(bitmap, source, step, count, out);
  const Limits l = limits_of(source);
  const __m256i stride = _mm256_set1_epi32(static_cast<int>(bitmap.stride));
  for (int i = 0; i < count; i += 8) {
    __m256 u, v;
    points8_avx2(step, i, &u, &v);
    prefetch_below8_avx2(bitmap, l, step, u, v, stride, false);
    const __m256i x = _mm256_cvttps_epi32(hold8_avx2(u, l.first_u, l.last_u));
    const __m256i y = _mm256_cvttps_epi32(hold8_avx2(v, l.first_v, l.last_v));
    const __m256i taps =
        _mm256_i32gather_epi32(reinterpret_cast<const int*>(bitmap.pixels), offsets8_avx2(x, y, stride), 1);
    store8_avx2(out + i, count - i, finish8_avx2<opaque>(taps));
  }
}

template <bool opaque>
__attribute__((target("avx2"))) void bilinear_avx2(const engine::PixelBuffer& bitmap,
                                                   const engine::IntRect& source, const SampleStep& step,
                                                   int count, std::uint32_t* out) {
  if (source.right - source.left < 2 || !offsets_fit(bitmap))
    return bilinear_sse2<opaque>(bitmap, source, step, count, out);
  const Limits l = limits_of(source);
  const __m256 half = _mm256_set1_ps(0.5f);
  const __m256i fraction = _mm256_set1_epi32(0xFF),
                stride = _mm256_set1_epi32(static_cast<int>(bitmap.stride));
  const __m256i last_left = _mm256_set1_epi32(l.last_x - 1), last_y = _mm256_set1_epi32(l.last_y);
  alignas(32) std::int32_t upper[8], lower[8];
  // Addresses as integers: the lines asked for may lie outside the bitmap, and are never read.
  const std::uintptr_t ahead =
      reinterpret_cast<std::uintptr_t>(bitmap.pixels) + std::uintptr_t(rows_ahead_offset(bitmap, step));
  for (int i = 0; i < count; i += 8) {
    __m256 u, v;
    points8_avx2(step, i, &u, &v);
    const __m256i tu = fixed8_avx2(hold8_avx2(_mm256_sub_ps(u, half), l.first_u, l.last_u));
    const __m256i tv = fixed8_avx2(hold8_avx2(_mm256_sub_ps(v, half), l.first_v, l.last_v));
    // The left column held to leave room for the right one, whose weight is then 256.
    const __m256i left = _mm256_min_epi32(_mm256_srli_epi32(tu, 8), last_left);
    const __m256i top = _mm256_srli_epi32(tv, 8);
    const __m256i bottom = _mm256_sub_epi32(top, _mm256_cmpgt_epi32(last_y, top));
    _mm256_store_si256(reinterpret_cast<__m256i*>(upper), offsets8_avx2(left, top, stride));
    _mm256_store_si256(reinterpret_cast<__m256i*>(lower), offsets8_avx2(left, bottom, stride));
    // Every other lane: neighbouring lanes' pixels mostly share cache lines, and asking for
    // all eight cost an image in cache more than it saved one drawn from memory.
#pragma GCC unroll 4
    for (int k = 0; k < 8; k += 2) {
      _mm_prefetch(reinterpret_cast<const char*>(ahead + std::uintptr_t(std::intptr_t{upper[k]})),
                   _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(ahead + std::uintptr_t(std::intptr_t{lower[k]})),
                   _MM_HINT_T0);
    }
    // Weights as 16-bit lanes: wy in both halves of each 32-bit lane, (256 - wx, wx) as pairs.
    const __m256i wx = _mm256_sub_epi32(tu, _mm256_slli_epi32(left, 8)), wy = _mm256_and_si256(tv, fraction);
    const __m256i wy_twice = _mm256_or_si256(wy, _mm256_slli_epi32(wy, 16));
    const __m256i wx_pairs =
        _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(256), wx), _mm256_slli_epi32(wx, 16));
    __m256i groups[4];
#pragma GCC unroll 4
    for (int g = 0; g < 4; ++g)
      groups[g] = blend_two_avx2(two_pairs16_avx2(bitmap.pixels, upper[2 * g], upper[2 * g + 1]),
                                 two_pairs16_avx2(bitmap.pixels, lower[2 * g], lower[2 * g + 1]),
                                 group_lanes_avx2(wy_twice, g), group_lanes_avx2(wx_pairs, g));
    // The packs leave pixels 0, 2, 4, 6 in the low half and 1, 3, 5, 7 in the high one.
    const __m256i samples =
        _mm256_permutevar8x32_epi32(_mm256_packus_epi16(_mm256_packs_epi32(groups[0], groups[1]),
                                                        _mm256_packs_epi32(groups[2], groups[3])),
                                    _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    store8_avx2(out + i, count - i, finish8_avx2<opaque>(samples));
  }
}

using RowKernel = void (*)(const engine::PixelBuffer&, const engine::IntRect&, const SampleStep&, int,
                           std::uint32_t*);

// By the bitmap's alpha: kept within, or ignored.
struct SampleKernels {
  RowKernel nearest[2], bilinear[2];
};

// Chosen once, as the compositing loops are.
const SampleKernels& sample_kernels() {
  static const SampleKernels kernels = engine::avx2_chosen()
                                           ? SampleKernels{{nearest_avx2<false>, nearest_avx2<true>},
                                                           {bilinear_avx2<false>, bilinear_avx2<true>}}
                                           : SampleKernels{{nearest_sse2<false>, nearest_sse2<true>},
                                                           {bilinear_sse2<false>, bilinear_sse2<true>}};
  return kernels;
}

template <bool opaque>
void finish_pixels(std::uint32_t* pixels, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    auto* four = reinterpret_cast<__m128i*>(pixels + i);
    _mm_storeu_si128(four, finish4<opaque>(_mm_loadu_si128(four)));
  }
  for (; i < count; ++i) pixels[i] = opaque ? pixels[i] | 0xFF000000u : engine::clamp_to_alpha(pixels[i]);
}

}  // namespace

void sample_nearest_row(const engine::PixelBuffer& bitmap, const engine::IntRect& source,
                        const SampleStep& step, bool ignore_alpha, int count, std::uint32_t* out) {
  sample_kernels().nearest[ignore_alpha](bitmap, source, step, count, out);
}

void sample_bilinear_row(const engine::PixelBuffer& bitmap, const engine::IntRect& source,
                         const SampleStep& step, bool ignore_alpha, int count, std::uint32_t* out) {
  sample_kernels().bilinear[ignore_alpha](bitmap, source, step, count, out);
}

void finish_row(std::uint32_t* pixels, int count, bool ignore_alpha) {
  if (ignore_alpha)
    finish_pixels<true>(pixels, count);
  else
    finish_pixels<false>(pixels, count);
}

}  // namespace tessalind::platform::d2d
