/*
 * Converts rows of 8-bit pixels between three- and four-byte layouts, exchanges their end bytes,
 * and premultiplies colour by alpha. A table of function pointers is picked on the first request
 * and returned unchanged afterwards. A vector kernel works through whole groups of pixels and
 * hands the rest of the row to a narrower one: AVX2 premultiplying to SSE2, the others straight to
 * the scalar loops. Scalar and vector code must therefore give the same bytes, or a row would
 * change near its right end.
 */
#include "platform/wic/row_kernels.h"

#include <immintrin.h>

#include <cstdlib>
#include <cstring>

#include "platform/wic/pixel_unpack.h"

namespace tessalind::platform::wic {
namespace {

// One pixel at a time, for the SSE2 kernels of the three-byte layouts and every kernel's last pixels.
template <int In, int Out, bool Swapped, bool Opaque>
void move_bytes(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width) {
  for (std::uint32_t x = 0; x < width; ++x, in += In, out += Out) {
    const std::uint8_t first = in[0], third = in[2];
    out[0] = Swapped ? third : first;
    out[1] = in[1];
    out[2] = Swapped ? first : third;
    // Source alpha survives only from four-byte input without Opaque; in a three-byte layout in[3]
    // would already be the next pixel's first byte.
    if constexpr (Out == 4) out[3] = In == 4 && !Opaque ? in[3] : 0xFF;
  }
}

template <bool Swapped>
void premultiply_bytes(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width) {
  for (std::uint32_t x = 0; x < width; ++x, in += 4, out += 4) {
    const std::uint32_t a = in[3];
    const std::uint8_t first = static_cast<std::uint8_t>(premultiply8(in[0], a));
    const std::uint8_t third = static_cast<std::uint8_t>(premultiply8(in[2], a));
    out[0] = Swapped ? third : first;
    out[1] = static_cast<std::uint8_t>(premultiply8(in[1], a));
    out[2] = Swapped ? first : third;
    out[3] = static_cast<std::uint8_t>(a);
  }
}

// --- SSE2: four-byte pixels, four at a time.

inline __m128i swap_first_and_third(__m128i p) {
  // For the pixel 0x44332211, kept is 0x44002200 and ends is 0x00330011; shifting ends by 16 each
  // way and combining gives 0x44112233.
  const __m128i kept = _mm_and_si128(p, _mm_set1_epi32(static_cast<int>(0xFF00FF00u)));
  const __m128i ends = _mm_and_si128(p, _mm_set1_epi32(0x00FF00FF));
  return _mm_or_si128(kept, _mm_or_si128(_mm_slli_epi32(ends, 16), _mm_srli_epi32(ends, 16)));
}

template <bool Swapped, bool Opaque>
void move_four_sse2(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width) {
  std::uint32_t x = 0;
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; x + 4 <= width; x += 4, in += 16, out += 16) {
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    if (Swapped) p = swap_first_and_third(p);
    if (Opaque) p = _mm_or_si128(p, alpha);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), p);
  }
  move_bytes<4, 4, Swapped, Opaque>(in, out, width - x);
}

// In 16-bit lanes: t = c * a + 128, then (t + (t >> 8)) >> 8; the alpha lanes multiply by 255, which the
// rounding divides back to alpha.
inline __m128i premultiply_half_sse2(__m128i lanes) {
  // _mm_set_epi16 lists the highest lane first, so the -1 entries mark lanes 3 and 7, the alphas
  // of the two pixels held here.
  const __m128i alpha_lanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xFF), 0xFF);
  const __m128i factor =
      _mm_or_si128(_mm_andnot_si128(alpha_lanes, alpha), _mm_and_si128(alpha_lanes, _mm_set1_epi16(255)));
  // The largest t is 255 * 255 + 128 = 65153, and adding t >> 8 = 254 gives 65407, which still
  // fits 16 unsigned bits. The shifts must be logical, since such values have the top bit set. For
  // c = 200 and a = 128, t is 25728, adding 100 gives 25828, and the result is 100.
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(lanes, factor), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

template <bool Swapped>
void premultiply_sse2(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width) {
  std::uint32_t x = 0;
  const __m128i zero = _mm_setzero_si128();
  for (; x + 4 <= width; x += 4, in += 16, out += 16) {
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    if (Swapped) p = swap_first_and_third(p);
    // Interleaving with zero widens bytes to 16-bit lanes, two pixels to a half. Results stay
    // within 255, so the saturating pack narrows them unchanged.
    const __m128i lo = premultiply_half_sse2(_mm_unpacklo_epi8(p, zero));
    const __m128i hi = premultiply_half_sse2(_mm_unpackhi_epi8(p, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
  }
  premultiply_bytes<Swapped>(in, out, width - x);
}

// --- AVX2: eight pixels at a time, bytes moved within each 128-bit lane by a shuffle.

// Where each output byte of a lane comes from (-1 for none, then filled), for four pixels.
struct LaneShuffle {
  std::int8_t from[16];
};
constexpr LaneShuffle widen_shuffle{{0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1}};
constexpr LaneShuffle widen_swapped_shuffle{{2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1}};
// The twelve packed bytes come first and the last four are zero; move_avx2 relies on this when it
// stores the two lanes twelve bytes apart.
constexpr LaneShuffle narrow_shuffle{{0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1}};
constexpr LaneShuffle narrow_swapped_shuffle{{2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1}};
constexpr LaneShuffle swap_three_shuffle{{2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, -1, -1, -1, -1}};
constexpr LaneShuffle swap_four_shuffle{{2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15}};

__attribute__((target("avx2"))) inline __m256i lanes_of(const LaneShuffle& shuffle) {
  const __m128i lane = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shuffle.from));
  return _mm256_broadcastsi128_si256(lane);
}

// In bytes of In a pixel go to Out; a lane holds four pixels, twelve bytes of a three-byte layout. Loads
// and stores of three-byte rows reach four bytes past the eight pixels, so those loops stop short of the
// row's end by that much and leave the rest to move_bytes.
template <int In, int Out, bool Swapped, bool Opaque>
__attribute__((target("avx2"))) void move_avx2(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width,
                                               const LaneShuffle& shuffle) {
  // Swapped steers just the tail in move_bytes, while the vector part follows the shuffle, so the
  // two have to describe the same move.
  const __m256i order = lanes_of(shuffle);
  const __m256i fill = Out == 4 && (Opaque || In == 3) ? _mm256_set1_epi32(static_cast<int>(0xFF000000u))
                                                       : _mm256_setzero_si256();
  // 3 (x + 8) + 4 <= 3 width, for whole x.
  constexpr std::uint64_t span = In == 3 || Out == 3 ? 10 : 8;
  std::uint32_t x = 0;
  // With ten pixels of a three-byte layout, one pass handles eight and two go to the tail. With
  // nine, the whole row goes to the tail, because a pass would touch 28 bytes and the row has 27.
  for (; x + span <= width; x += 8, in += 8 * In, out += 8 * Out) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    // Four pixels go into each half so that none straddles the lanes; for three-byte input this
    // load starts at byte 12 and overlaps the first.
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * In));
    const __m256i p = _mm256_or_si256(
        _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1), order), fill);
    if constexpr (Out == 4) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), p);
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(p));
      // This store must come second, as it overwrites the four zero bytes the first one left at
      // out + 12. Its own four spare bytes are overwritten by the next pass or by move_bytes,
      // which has at least two pixels left.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm256_extracti128_si256(p, 1));
    }
  }
  move_bytes<In, Out, Swapped, Opaque>(in, out, width - x);
}

__attribute__((target("avx2"))) inline __m256i premultiply_half_avx2(__m256i lanes) {
  const __m256i alpha_lanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
  const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lanes, 0xFF), 0xFF);
  const __m256i factor = _mm256_blendv_epi8(alpha, _mm256_set1_epi16(255), alpha_lanes);
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(lanes, factor), _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

template <bool Swapped>
__attribute__((target("avx2"))) void premultiply_avx2(const std::uint8_t* in, std::uint8_t* out,
                                                      std::uint32_t width) {
  const __m256i order = lanes_of(swap_four_shuffle);
  const __m256i zero = _mm256_setzero_si256();
  std::uint32_t x = 0;
  for (; x + 8 <= width; x += 8, in += 32, out += 32) {
    __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    if (Swapped) p = _mm256_shuffle_epi8(p, order);
    // Unpack and pack both work inside each 128-bit half, so the pixel order comes back without a
    // permute.
    const __m256i lo = premultiply_half_avx2(_mm256_unpacklo_epi8(p, zero));
    const __m256i hi = premultiply_half_avx2(_mm256_unpackhi_epi8(p, zero));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(lo, hi));
  }
  premultiply_sse2<Swapped>(in, out, width - x);
}

// The AVX2 kernels as plain row functions.
template <int In, int Out, bool Swapped, bool Opaque, const LaneShuffle& Shuffle>
void avx2_row(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width) {
  move_avx2<In, Out, Swapped, Opaque>(in, out, width, Shuffle);
}

// Just the exact value sse2 turns AVX2 off; with the variable unset or holding something else, the
// processor decides.
bool avx2_chosen() {
  const char* simd = std::getenv("TESSALIND_SIMD");
  return __builtin_cpu_supports("avx2") && !(simd && std::strcmp(simd, "sse2") == 0);
}

}  // namespace

const RowKernels& row_kernels() {
  // The initialisers follow the field order of RowKernels; the fields share one type, so a swapped
  // pair would compile and convert wrongly. The opaque slot holds the SSE2 loop in both tables.
  // The static is built once, even under concurrent first calls, so later changes to the
  // environment have no effect.
  static const RowKernels kernels =
      avx2_chosen() ? RowKernels{avx2_row<3, 4, false, true, widen_shuffle>,
                                 avx2_row<3, 4, true, true, widen_swapped_shuffle>,
                                 avx2_row<4, 3, false, false, narrow_shuffle>,
                                 avx2_row<4, 3, true, false, narrow_swapped_shuffle>,
                                 avx2_row<3, 3, true, false, swap_three_shuffle>,
                                 avx2_row<4, 4, true, false, swap_four_shuffle>,
                                 move_four_sse2<false, true>,
                                 avx2_row<4, 4, true, true, swap_four_shuffle>,
                                 premultiply_avx2<false>,
                                 premultiply_avx2<true>}
                    : RowKernels{move_bytes<3, 4, false, true>,  move_bytes<3, 4, true, true>,
                                 move_bytes<4, 3, false, false>, move_bytes<4, 3, true, false>,
                                 move_bytes<3, 3, true, false>,  move_four_sse2<true, false>,
                                 move_four_sse2<false, true>,    move_four_sse2<true, true>,
                                 premultiply_sse2<false>,        premultiply_sse2<true>};
  return kernels;
}

}  // namespace tessalind::platform::wic
