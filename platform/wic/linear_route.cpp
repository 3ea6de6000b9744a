#include "platform/wic/linear_route.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/wic/pixel_unpack.h"
#include "platform/wic/row_kernels.h"
#include "platform/wic/sample_encoding.h"
#include "platform/wic/srgb8_levels.h"

namespace tessalind::platform::wic {
namespace {

bool is_eight_bit_target(const PixelFormatInfo& format) {
  return format.packing == Packing::samples && format.numeric == Numeric::unsigned_integer &&
         format.bits_per_channel == 8 &&
         (format.model == ColourModel::rgb || format.model == ColourModel::alpha_only);
}

bool is_linear_source(const PixelFormatInfo& format) {
  if (format.packing == Packing::shared_exponent) return true;
  return format.packing == Packing::samples && format.numeric != Numeric::unsigned_integer &&
         (format.model == ColourModel::rgb || format.model == ColourModel::grey ||
          format.model == ColourModel::alpha_only);
}

bool has_channels(const PixelFormatInfo& format, std::initializer_list<Channel> channels) {
  return format.channel_count == channels.size() &&
         std::equal(channels.begin(), channels.end(), format.channels.begin());
}

// Straight RGBA floats stored as the pivot holds them, so rows are encoded where they lie.
bool is_pivot_layout(const PixelFormatInfo& format) {
  return format.packing == Packing::samples && format.numeric == Numeric::float32 &&
         format.alpha == Alpha::straight && format.model == ColourModel::rgb &&
         has_channels(format, {Channel::red, Channel::green, Channel::blue, Channel::alpha});
}

// The alpha rule of to_unorm(v, 255) with no branch: NaN and values at or below 0 give 0, at or above 1
// give 255.
inline std::uint32_t alpha8(float v) {
  const float clamped = std::min(v > 0 ? v : 0.0f, 1.0f);
  return static_cast<std::uint32_t>(clamped * 255.0f + 0.5f);
}

// count pixels of straight linear RGBA floats (16 bytes each) into 8-bit RGBA, or BGRA when Swapped:
// colours by level, alpha rounded.
template <bool Swapped>
void encode_scalar(const Srgb8Levels& levels, const std::uint8_t* in, std::uint8_t* out,
                   std::uint32_t count) {
  for (std::uint32_t x = 0; x < count; ++x, in += 16, out += 4) {
    std::uint32_t bits[4];
    std::memcpy(bits, in, 16);
    float a;
    std::memcpy(&a, &bits[3], 4);
    const std::uint8_t r = static_cast<std::uint8_t>(levels.level_of_bits(bits[0]));
    const std::uint8_t b = static_cast<std::uint8_t>(levels.level_of_bits(bits[2]));
    out[0] = Swapped ? b : r;
    out[1] = static_cast<std::uint8_t>(levels.level_of_bits(bits[1]));
    out[2] = Swapped ? r : b;
    out[3] = static_cast<std::uint8_t>(alpha8(a));
  }
}

// A level of each 32-bit lane from its entry: entry level + (low 16 bits >= edge) = level + 1 - (edge > low).
inline __m128i level_from_entry_sse2(__m128i entry, __m128i bits) {
  const __m128i edge = _mm_and_si128(entry, _mm_set1_epi32(Srgb8Levels::edge_mask));
  const __m128i low = _mm_and_si128(bits, _mm_set1_epi32(0xFFFF));
  return _mm_add_epi32(_mm_add_epi32(_mm_srli_epi32(entry, Srgb8Levels::level_shift), _mm_set1_epi32(1)),
                       _mm_cmpgt_epi32(edge, low));
}

// One pixel's four samples as 32-bit lanes: the colours' levels (SSE2 has no gather: the three entries are
// read one by one, with no branch), the alpha rounded as alpha8 does; red and blue exchanged when Swapped.
template <bool Swapped>
inline __m128i encode_one_sse2(const Srgb8Levels& levels, const std::uint8_t* in) {
  const __m128 v = _mm_loadu_ps(reinterpret_cast<const float*>(in));
  const __m128i bits = _mm_castps_si128(v);
  const __m128i below = _mm_set1_epi32(static_cast<int>(levels.first_bucket - 1));
  const __m128i above = _mm_set1_epi32(static_cast<int>(levels.last_bucket + 1));
  __m128i bucket = _mm_srli_epi32(bits, Srgb8Levels::bucket_shift);
  const __m128i low_side = _mm_cmplt_epi32(bucket, below);
  bucket = _mm_or_si128(_mm_and_si128(low_side, below), _mm_andnot_si128(low_side, bucket));
  const __m128i high_side = _mm_cmpgt_epi32(bucket, above);
  bucket = _mm_or_si128(_mm_and_si128(high_side, above), _mm_andnot_si128(high_side, bucket));
  bucket = _mm_sub_epi32(bucket, below);
  const __m128i none =
      _mm_or_si128(_mm_srai_epi32(bits, 31),
                   _mm_cmpgt_epi32(bits, _mm_set1_epi32(static_cast<int>(Srgb8Levels::infinity_bits))));
  bucket = _mm_andnot_si128(none, bucket);
  alignas(16) std::uint32_t index[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(index), bucket);
  const std::uint32_t* entries = levels.entries;
  const __m128i entry =
      _mm_setr_epi32(static_cast<int>(entries[index[0]]), static_cast<int>(entries[index[1]]),
                     static_cast<int>(entries[index[2]]), 0);
  const __m128 clamped = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f));
  const __m128i alpha =
      _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
  const __m128i alpha_lane = _mm_setr_epi32(0, 0, 0, -1);
  const __m128i samples = _mm_or_si128(_mm_andnot_si128(alpha_lane, level_from_entry_sse2(entry, bits)),
                                       _mm_and_si128(alpha_lane, alpha));
  return Swapped ? _mm_shuffle_epi32(samples, _MM_SHUFFLE(3, 0, 1, 2)) : samples;
}

template <bool Swapped>
void encode_sse2(const Srgb8Levels& levels, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count) {
  std::uint32_t x = 0;
  for (; x + 4 <= count; x += 4, in += 64, out += 16) {
    const __m128i first =
        _mm_packs_epi32(encode_one_sse2<Swapped>(levels, in), encode_one_sse2<Swapped>(levels, in + 16));
    const __m128i second =
        _mm_packs_epi32(encode_one_sse2<Swapped>(levels, in + 32), encode_one_sse2<Swapped>(levels, in + 48));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(first, second));
  }
  encode_scalar<Swapped>(levels, in, out, count - x);
}

// Eight samples (two pixels) as 32-bit lanes: the colours' levels by one gather of their entries, the
// alphas (lanes 3 and 7) rounded as alpha8 does.
__attribute__((target("avx2"))) inline __m256i encode_two_avx2(const Srgb8Levels& levels, const float* in) {
  const __m256 v = _mm256_loadu_ps(in);
  const __m256i bits = _mm256_castps_si256(v);
  __m256i bucket = _mm256_srli_epi32(bits, Srgb8Levels::bucket_shift);
  const __m256i below = _mm256_set1_epi32(static_cast<int>(levels.first_bucket - 1));
  bucket = _mm256_min_epi32(_mm256_max_epi32(bucket, below),
                            _mm256_set1_epi32(static_cast<int>(levels.last_bucket + 1)));
  bucket = _mm256_sub_epi32(bucket, below);
  // Negatives (the sign bit) and NaN (past infinity's bits) read entry 0.
  const __m256i none = _mm256_or_si256(
      _mm256_srai_epi32(bits, 31),
      _mm256_cmpgt_epi32(bits, _mm256_set1_epi32(static_cast<int>(Srgb8Levels::infinity_bits))));
  bucket = _mm256_andnot_si256(none, bucket);
  const __m256i entry = _mm256_i32gather_epi32(reinterpret_cast<const int*>(levels.entries), bucket, 4);
  const __m256i edge = _mm256_and_si256(entry, _mm256_set1_epi32(Srgb8Levels::edge_mask));
  const __m256i low = _mm256_and_si256(bits, _mm256_set1_epi32(0xFFFF));
  const __m256i level = _mm256_add_epi32(
      _mm256_add_epi32(_mm256_srli_epi32(entry, Srgb8Levels::level_shift), _mm256_set1_epi32(1)),
      _mm256_cmpgt_epi32(edge, low));  // as level_from_entry_sse2
  // max(v, 0) is 0 for NaN, as the scalar rule; then the same multiply, add and truncation.
  const __m256 clamped = _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
  const __m256i alpha = _mm256_cvttps_epi32(
      _mm256_add_ps(_mm256_mul_ps(clamped, _mm256_set1_ps(255.0f)), _mm256_set1_ps(0.5f)));
  return _mm256_blend_epi32(level, alpha, 0x88);
}

template <bool Swapped>
__attribute__((target("avx2"))) void encode_avx2(const Srgb8Levels& levels, const std::uint8_t* in,
                                                 std::uint8_t* out, std::uint32_t count) {
  const auto* samples = reinterpret_cast<const float*>(in);
  // The packs interleave the four vectors' halves; the permutation puts the pixels back in order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  const __m256i swap = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6,
                                        5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
  std::uint32_t x = 0;
  for (; x + 8 <= count; x += 8, samples += 32, out += 32) {
    const __m256i first =
        _mm256_packus_epi32(encode_two_avx2(levels, samples), encode_two_avx2(levels, samples + 8));
    const __m256i second =
        _mm256_packus_epi32(encode_two_avx2(levels, samples + 16), encode_two_avx2(levels, samples + 24));
    __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(first, second), order);
    if (Swapped) bytes = _mm256_shuffle_epi8(bytes, swap);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
  }
  encode_scalar<Swapped>(levels, in + std::size_t{x} * 16, out, count - x);
}

using Encode = void (*)(const Srgb8Levels&, const std::uint8_t*, std::uint8_t*, std::uint32_t);

struct Encoders {
  Encode straight, swapped;
};

// AVX2 where the processor has it; TESSALIND_SIMD=sse2 keeps to SSE2 on any processor.
const Encoders& encoders() {
  static const Encoders chosen = [] {
    const char* simd = std::getenv("TESSALIND_SIMD");
    const bool avx2 = __builtin_cpu_supports("avx2") && !(simd && std::strcmp(simd, "sse2") == 0);
    return avx2 ? Encoders{encode_avx2<false>, encode_avx2<true>}
                : Encoders{encode_sse2<false>, encode_sse2<true>};
  }();
  return chosen;
}

// 8-bit RGBA into a target the row kernels do not write: each channel by name.
void place(const PixelFormatInfo& to, const std::uint8_t* rgba, std::uint8_t* out, std::uint32_t count) {
  const bool premultiplied = to.alpha == Alpha::premultiplied;
  for (std::uint32_t x = 0; x < count; ++x, rgba += 4, out += to.channel_count) {
    const std::uint32_t a = rgba[3];
    for (std::uint32_t c = 0; c < to.channel_count; ++c) {
      std::uint32_t s;
      switch (to.channels[c]) {
        case Channel::red:
          s = rgba[0];
          break;
        case Channel::green:
          s = rgba[1];
          break;
        case Channel::blue:
          s = rgba[2];
          break;
        case Channel::alpha:
          out[c] = static_cast<std::uint8_t>(a);
          continue;
        default:  // padding
          out[c] = 0xFF;
          continue;
      }
      out[c] = static_cast<std::uint8_t>(premultiplied ? premultiply8(s, a) : s);
    }
  }
}

// How encoded RGBA reaches the target: written there directly (in either order), or through one row
// kernel, or channel by channel.
struct Placement {
  bool swapped;
  bool direct;
  void (*kernel)(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width);
};

Placement placement_of(const PixelFormatInfo& to) {
  const RowKernels& k = row_kernels();
  const bool rgb_order = to.channels[0] == Channel::red;
  const bool bgr_order = to.channels[0] == Channel::blue;
  const bool colour = to.model == ColourModel::rgb && (rgb_order || bgr_order) &&
                      to.channels[1] == Channel::green &&
                      to.channels[2] == (rgb_order ? Channel::blue : Channel::red);
  if (!colour) return {false, false, nullptr};
  if (to.channel_count == 3) return {false, false, rgb_order ? k.narrow : k.narrow_swapped};
  if (to.channel_count != 4) return {false, false, nullptr};
  if (to.channels[3] == Channel::padding) return {false, false, rgb_order ? k.opaque : k.opaque_swapped};
  if (to.channels[3] != Channel::alpha) return {false, false, nullptr};
  if (to.alpha == Alpha::premultiplied)
    return {false, false, rgb_order ? k.premultiply : k.premultiply_swapped};
  return {bgr_order, true, nullptr};
}

}  // namespace

bool linear_route_takes(const PixelFormatInfo& from, const PixelFormatInfo& to) {
  return is_linear_source(from) && is_eight_bit_target(to) && srgb8_levels() != nullptr;
}

void convert_linear_row(const PixelFormatInfo& from, const PixelFormatInfo& to, const std::uint8_t* in,
                        std::uint8_t* out, std::uint32_t width) {
  constexpr std::uint32_t piece = 256;
  PivotPixel pixels[piece];
  std::uint8_t rgba[piece * 4];
  const Srgb8Levels& levels = *srgb8_levels();  // the route is not taken without them
  const Placement placement = placement_of(to);
  const Encoders& chosen = encoders();
  const Encode encode = placement.swapped ? chosen.swapped : chosen.straight;
  const bool in_place = is_pivot_layout(from);
  const std::uint64_t in_pixel_bytes = from.bits_per_pixel / 8;
  for (std::uint32_t x = 0; x < width; x += piece) {
    const std::uint32_t count = std::min(piece, width - x);
    const std::uint8_t* linear = in + x * in_pixel_bytes;
    if (!in_place) {
      unpack_linear_row(from, linear, count, pixels);
      linear = reinterpret_cast<const std::uint8_t*>(pixels);
    }
    std::uint8_t* target = out + std::uint64_t{x} * to.channel_count;
    if (placement.direct) {
      encode(levels, linear, target, count);
      continue;
    }
    encode(levels, linear, rgba, count);
    if (placement.kernel)
      placement.kernel(rgba, target, count);
    else
      place(to, rgba, target, count);
  }
}

}  // namespace tessalind::platform::wic
