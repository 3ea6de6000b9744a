// The 16-bit lane arithmetic the bitmap samplers share, for SSE2 and for AVX2 (each AVX2
// helper compiled for AVX2 and inlined into AVX2 loops only).
#pragma once

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#define TESSALIND_SAMPLE_INLINE inline __attribute__((always_inline))
#define TESSALIND_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace tessalind::platform::d2d::sample_lanes {

// What every sample becomes before it is stored: opaque when the bitmap's alpha is ignored;
// otherwise its channels cut to its alpha, for a caller's bitmap may hold channels above
// their alpha, which no premultiplied colour has.
template <bool opaque>
TESSALIND_SAMPLE_INLINE __m128i finish4(__m128i p) {
  if (opaque) return _mm_or_si128(p, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  __m128i alpha = _mm_srli_epi32(p, 24);
  alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 8));
  return _mm_min_epu8(p, _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16)));
}

// Stores the first n (at most four) of four samples.
TESSALIND_SAMPLE_INLINE void store4(std::uint32_t* out, int n, __m128i samples) {
  if (n >= 4) return _mm_storeu_si128(reinterpret_cast<__m128i*>(out), samples);
  alignas(16) std::uint32_t kept[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(kept), samples);
  std::memcpy(out, kept, std::size_t(n) * 4);
}

// a * 256 + (b - a) * w in 16-bit lanes: a * (256 - w) + b * w for w in 0..256, exact
// because the true value (at most 255 * 256) fits the lane, whatever the wrapped terms.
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

TESSALIND_SAMPLE_INLINE __m128i load_pair(const std::uint8_t* p) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

// The pixel pairs (left, right) at a and at b as the two left pixels and the two right ones,
// in 16-bit lanes.
TESSALIND_SAMPLE_INLINE void pairs_of_two(const std::uint8_t* a, const std::uint8_t* b, __m128i* lefts,
                                          __m128i* rights) {
  const __m128i sorted =
      _mm_shuffle_epi32(_mm_unpacklo_epi64(load_pair(a), load_pair(b)), _MM_SHUFFLE(3, 1, 2, 0));
  *lefts = _mm_unpacklo_epi8(sorted, _mm_setzero_si128());
  *rights = _mm_unpackhi_epi8(sorted, _mm_setzero_si128());
}

template <bool opaque>
TESSALIND_AVX2_INLINE __m256i finish8_avx2(__m256i p) {
  if (opaque) return _mm256_or_si256(p, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
  const __m256i alphas = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3,
                                          7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
  return _mm256_min_epu8(p, _mm256_shuffle_epi8(p, alphas));
}

// Stores the first n (at most eight) of eight samples.
TESSALIND_AVX2_INLINE void store8_avx2(std::uint32_t* out, int n, __m256i samples) {
  if (n >= 8) return _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), samples);
  alignas(32) std::uint32_t kept[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(kept), samples);
  std::memcpy(out, kept, std::size_t(n) * 4);
}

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

}  // namespace tessalind::platform::d2d::sample_lanes
