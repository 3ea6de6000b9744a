/*
 * Converts single rows between fixed pairs of pixel formats. find_direct_conversion looks a pair
 * up in the routes table and returns a row function, or null when the pair has no row. The
 * functions share one signature and keep no state; only the indexed ones read the palette. None
 * checks a buffer's length, so the caller must size both rows for width pixels.
 */
#include "platform/wic/direct_conversions.h"

#include <cstring>

#include "platform/wic/pixel_unpack.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessalind::platform::wic {

namespace {

void unpremultiply_row(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width,
                       std::span<const WICColor>) {
  for (std::uint32_t x = 0; x < width; ++x, in += 4, out += 4) {
    const std::uint32_t a = in[3];
    out[0] = static_cast<std::uint8_t>(unpremultiply8(in[0], a));
    out[1] = static_cast<std::uint8_t>(unpremultiply8(in[1], a));
    out[2] = static_cast<std::uint8_t>(unpremultiply8(in[2], a));
    out[3] = static_cast<std::uint8_t>(a);
  }
}

// Gives premultiply_row, which takes no palette, the signature the table needs.
void premultiply(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width, std::span<const WICColor>) {
  premultiply_row(in, out, width);
}

// Three bytes a pixel to four, the fourth opaque.
void widen_three(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width, std::span<const WICColor>) {
  // Channel order is kept, so BGR and RGB share this loop. With alpha 255 straight and
  // premultiplied colours are equal, which lets the premultiplied targets use it too.
  for (std::uint32_t x = 0; x < width; ++x, in += 3, out += 4) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
    out[3] = 0xFF;
  }
}

// From BGRA the alpha is dropped without blending: a fully transparent pixel keeps whatever colour
// its bytes hold.
void narrow_four(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width, std::span<const WICColor>) {
  for (std::uint32_t x = 0; x < width; ++x, in += 4, out += 3) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
  }
}

// Serves BGR to BGRA and back. The fourth byte of 32bppBGR carries no alpha, so it must be
// overwritten, not copied, or it would turn into random transparency.
void set_opaque(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width, std::span<const WICColor>) {
  for (std::uint32_t x = 0; x < width; ++x, in += 4, out += 4) {
    std::memcpy(out, in, 3);
    out[3] = 0xFF;
  }
}

void swap_red_blue(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width,
                   std::span<const WICColor>) {
  for (std::uint32_t x = 0; x < width; ++x, in += 4, out += 4) {
    // Held back because out[0] is written before out[2]; the swap therefore also works when both
    // rows are the same memory. It is its own inverse, so one function serves both directions.
    const std::uint8_t first = in[0];
    out[0] = in[2];
    out[1] = in[1];
    out[2] = first;
    out[3] = in[3];
  }
}

void grey_to_four(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width, std::span<const WICColor>) {
  for (std::uint32_t x = 0; x < width; ++x, out += 4) {
    out[0] = out[1] = out[2] = in[x];
    out[3] = 0xFF;
  }
}

// Bits is 1, 2, 4 or 8, so an index never straddles two bytes.
template <std::uint32_t Bits, bool Premultiplied>
void indexed_to_bgra(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width,
                     std::span<const WICColor> palette) {
  constexpr std::uint32_t mask = (1u << Bits) - 1;
  for (std::uint32_t x = 0; x < width; ++x, out += 4) {
    const std::uint32_t bit = x * Bits;
    // The leftmost pixel sits in the highest bits. With 2 bits and x = 5, bit is 10: byte 1,
    // shifted right by 8 - 2 - 2 = 4. If that byte is 0xE4, the result is 0x0E & 3 = 2.
    const std::uint32_t index = (in[bit / 8] >> (8 - Bits - bit % 8)) & mask;
    // An index past the palette's end gives opaque black instead of reading beyond it.
    WICColor c = index < palette.size() ? palette[index] : 0xFF000000u;
    if constexpr (Premultiplied) {
      const std::uint32_t a = c >> 24;
      c = a << 24 | premultiply8((c >> 16) & 0xFF, a) << 16 | premultiply8((c >> 8) & 0xFF, a) << 8 |
          premultiply8(c & 0xFF, a);
    }
    // A WICColor is 0xAARRGGBB, so on a little-endian machine its bytes land in memory as blue,
    // green, red, alpha.
    std::memcpy(out, &c, 4);
  }
}

struct Route {
  const GUID& from;
  const GUID& to;
  DirectConversion convert;
};

// A row covers one direction only; the way back needs its own row. Pairs are matched exactly, and
// a pair left out here is reported as null.
const Route routes[] = {
    {GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormat32bppPBGRA, premultiply},
    {GUID_WICPixelFormat32bppRGBA, GUID_WICPixelFormat32bppPRGBA, premultiply},
    {GUID_WICPixelFormat32bppPBGRA, GUID_WICPixelFormat32bppBGRA, unpremultiply_row},
    {GUID_WICPixelFormat32bppPRGBA, GUID_WICPixelFormat32bppRGBA, unpremultiply_row},
    {GUID_WICPixelFormat24bppBGR, GUID_WICPixelFormat32bppBGRA, widen_three},
    {GUID_WICPixelFormat24bppBGR, GUID_WICPixelFormat32bppPBGRA, widen_three},
    {GUID_WICPixelFormat24bppBGR, GUID_WICPixelFormat32bppBGR, widen_three},
    {GUID_WICPixelFormat24bppRGB, GUID_WICPixelFormat32bppRGBA, widen_three},
    {GUID_WICPixelFormat24bppRGB, GUID_WICPixelFormat32bppPRGBA, widen_three},
    {GUID_WICPixelFormat32bppBGR, GUID_WICPixelFormat24bppBGR, narrow_four},
    {GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormat24bppBGR, narrow_four},
    {GUID_WICPixelFormat32bppBGR, GUID_WICPixelFormat32bppBGRA, set_opaque},
    {GUID_WICPixelFormat32bppBGR, GUID_WICPixelFormat32bppPBGRA, set_opaque},
    {GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormat32bppBGR, set_opaque},
    {GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormat32bppRGBA, swap_red_blue},
    {GUID_WICPixelFormat32bppRGBA, GUID_WICPixelFormat32bppBGRA, swap_red_blue},
    {GUID_WICPixelFormat32bppPBGRA, GUID_WICPixelFormat32bppPRGBA, swap_red_blue},
    {GUID_WICPixelFormat32bppPRGBA, GUID_WICPixelFormat32bppPBGRA, swap_red_blue},
    {GUID_WICPixelFormat8bppGray, GUID_WICPixelFormat32bppBGRA, grey_to_four},
    {GUID_WICPixelFormat8bppGray, GUID_WICPixelFormat32bppPBGRA, grey_to_four},
    {GUID_WICPixelFormat8bppGray, GUID_WICPixelFormat32bppBGR, grey_to_four},
    {GUID_WICPixelFormat1bppIndexed, GUID_WICPixelFormat32bppBGRA, indexed_to_bgra<1, false>},
    {GUID_WICPixelFormat2bppIndexed, GUID_WICPixelFormat32bppBGRA, indexed_to_bgra<2, false>},
    {GUID_WICPixelFormat4bppIndexed, GUID_WICPixelFormat32bppBGRA, indexed_to_bgra<4, false>},
    {GUID_WICPixelFormat8bppIndexed, GUID_WICPixelFormat32bppBGRA, indexed_to_bgra<8, false>},
    {GUID_WICPixelFormat1bppIndexed, GUID_WICPixelFormat32bppPBGRA, indexed_to_bgra<1, true>},
    {GUID_WICPixelFormat2bppIndexed, GUID_WICPixelFormat32bppPBGRA, indexed_to_bgra<2, true>},
    {GUID_WICPixelFormat4bppIndexed, GUID_WICPixelFormat32bppPBGRA, indexed_to_bgra<4, true>},
    {GUID_WICPixelFormat8bppIndexed, GUID_WICPixelFormat32bppPBGRA, indexed_to_bgra<8, true>},
};

}  // namespace

DirectConversion find_direct_conversion(const GUID& from, const GUID& to) {
  for (const Route& route : routes)
    if (route.from == from && route.to == to) return route.convert;
  return nullptr;
}

void premultiply_row(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width) {
  std::uint32_t x = 0;
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes: t = c * a + 128, then (t + (t >> 8)) >> 8.
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(128);
  // _mm_set_epi16 names the highest lane first, so the set lanes are 7 and 3, the alphas of the
  // two pixels in each half.
  const __m128i alpha_lanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  for (; x + 4 <= width; x += 4, in += 16, out += 16) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    __m128i lo = _mm_unpacklo_epi8(pixels, zero);
    __m128i hi = _mm_unpackhi_epi8(pixels, zero);
    // Selector 0xFF copies lane 3 of each group of four over the whole group, so every channel is
    // multiplied by its own pixel's alpha.
    const __m128i alpha_lo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF);
    const __m128i alpha_hi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF);
    // The alpha lanes multiply by 255, which the rounding divides back to alpha.
    const __m128i factor_lo = _mm_or_si128(_mm_andnot_si128(alpha_lanes, alpha_lo),
                                           _mm_and_si128(alpha_lanes, _mm_set1_epi16(255)));
    const __m128i factor_hi = _mm_or_si128(_mm_andnot_si128(alpha_lanes, alpha_hi),
                                           _mm_and_si128(alpha_lanes, _mm_set1_epi16(255)));
    // Unsigned 16 bits suffice: the largest value is 255 * 255 + 128 = 65153, and adding its high
    // byte, 254, below still gives only 65407. For c = 200 and a = 128, t is 25728, then (25728 +
    // 100) >> 8 = 100.
    lo = _mm_add_epi16(_mm_mullo_epi16(lo, factor_lo), half);
    hi = _mm_add_epi16(_mm_mullo_epi16(hi, factor_hi), half);
    lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
    // The lanes hold at most 255, so packing clips nothing; lo goes first to keep the pixel order.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
  }
#endif
  // Continues where the block loop left x, in and out: of 10 pixels it does the last two. Without
  // SSE2 it does the whole row.
  for (; x < width; ++x, in += 4, out += 4) {
    const std::uint32_t a = in[3];
    out[0] = static_cast<std::uint8_t>(premultiply8(in[0], a));
    out[1] = static_cast<std::uint8_t>(premultiply8(in[1], a));
    out[2] = static_cast<std::uint8_t>(premultiply8(in[2], a));
    out[3] = static_cast<std::uint8_t>(a);
  }
}

}  // namespace tessalind::platform::wic
