// The Paeth predictor on eight 16-bit lanes, shared by the PNG filter and unfilter loops: of a (left),
// b (above) and c (above left), the one nearest a + b - c, a first and then b on ties.
#pragma once

#include <emmintrin.h>

namespace tessalind::platform::wic {

inline __m128i absolute16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

inline __m128i paeth_predictor16(__m128i a, __m128i b, __m128i c) {
  const __m128i pa = absolute16(_mm_sub_epi16(b, c));
  const __m128i pb = absolute16(_mm_sub_epi16(a, c));
  const __m128i pc = absolute16(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
  // a where pa <= pb and pa <= pc; else b where pb <= pc; else c.
  const __m128i not_a = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
  const __m128i not_b = _mm_cmpgt_epi16(pb, pc);
  const __m128i b_or_c = _mm_or_si128(_mm_andnot_si128(not_b, b), _mm_and_si128(not_b, c));
  return _mm_or_si128(_mm_andnot_si128(not_a, a), _mm_and_si128(not_a, b_or_c));
}

}  // namespace tessalind::platform::wic
