#include "platform/wic/png_unfilter.h"

#include <emmintrin.h>

#include <cstdlib>

#include "platform/wic/paeth_lanes.h"

namespace tessalind::platform::wic {
namespace {

inline std::uint8_t paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// The bytes before the first pixel read as zero; Bytes is the pixel size, fixed so that each loop knows it.
template <std::size_t Bytes>
void sub(std::uint8_t* row, std::size_t n) {
  for (std::size_t i = Bytes; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - Bytes]);
}
template <std::size_t Bytes>
void average(std::uint8_t* row, const std::uint8_t* up, std::size_t n) {
  for (std::size_t i = 0; i < Bytes && i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + (up[i] >> 1));
  for (std::size_t i = Bytes; i < n; ++i)
    row[i] = static_cast<std::uint8_t>(row[i] + ((row[i - Bytes] + up[i]) >> 1));
}
template <std::size_t Bytes>
void paeth_row(std::uint8_t* row, const std::uint8_t* up, std::size_t n) {
  for (std::size_t i = 0; i < Bytes && i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + up[i]);
  for (std::size_t i = Bytes; i < n; ++i)
    row[i] = static_cast<std::uint8_t>(row[i] + paeth(row[i - Bytes], up[i], up[i - Bytes]));
}

// Three- and four-byte pixels one at a time in 16-bit lanes, as libpng's own SSE2 filters do: each pixel
// needs the one before it, so the lanes are the channels of one pixel.
template <std::size_t Bytes>
inline __m128i load_pixel(const std::uint8_t* p) {
  int v = 0;
  __builtin_memcpy(&v, p, Bytes);
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), _mm_setzero_si128());
}
template <std::size_t Bytes>
inline void store_pixel(std::uint8_t* p, __m128i lanes) {
  const int v = _mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes));
  __builtin_memcpy(p, &v, Bytes);
}

template <std::size_t Bytes>
void paeth_pixels(std::uint8_t* row, const std::uint8_t* up, std::size_t n) {
  const __m128i mask = _mm_set1_epi16(0xFF);
  __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
  std::size_t i = 0;
  // Whole pixels only, each read and written as Bytes bytes.
  for (; i + Bytes <= n; i += Bytes) {
    const __m128i b = load_pixel<Bytes>(up + i);
    const __m128i predictor = paeth_predictor16(a, b, c);
    a = _mm_and_si128(_mm_add_epi16(load_pixel<Bytes>(row + i), predictor), mask);
    store_pixel<Bytes>(row + i, a);
    c = b;
  }
}

// Sixteen bytes at a time: no byte depends on its neighbours.
void up_row(std::uint8_t* row, const std::uint8_t* up, std::size_t n) {
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i sum = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), sum);
  }
  for (; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + up[i]);
}

// Four four-byte pixels at a time: a running sum within the sixteen bytes (shifted by one pixel, then two),
// plus the last pixel of the bytes before.
void sub_four(std::uint8_t* row, std::size_t n) {
  __m128i carry = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    v = _mm_add_epi8(v, _mm_slli_si128(v, 4));
    v = _mm_add_epi8(v, _mm_slli_si128(v, 8));
    v = _mm_add_epi8(v, carry);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), v);
    carry = _mm_shuffle_epi32(v, 0xFF);
  }
  for (; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + (i >= 4 ? row[i - 4] : 0));
}

// Average of the pixel before and the one above, one pixel at a time in 16-bit lanes.
template <std::size_t Bytes>
void average_pixels(std::uint8_t* row, const std::uint8_t* up, std::size_t n) {
  const __m128i mask = _mm_set1_epi16(0xFF);
  __m128i a = _mm_setzero_si128();
  for (std::size_t i = 0; i + Bytes <= n; i += Bytes) {
    const __m128i mean = _mm_srli_epi16(_mm_add_epi16(a, load_pixel<Bytes>(up + i)), 1);
    a = _mm_and_si128(_mm_add_epi16(load_pixel<Bytes>(row + i), mean), mask);
    store_pixel<Bytes>(row + i, a);
  }
}

template <std::size_t Bytes>
void filter_row(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* up, std::size_t n) {
  switch (filter) {
    case 1:
      if constexpr (Bytes == 4)
        sub_four(row, n);
      else
        sub<Bytes>(row, n);
      return;
    case 2:
      return up_row(row, up, n);
    case 3:
      if constexpr (Bytes == 3 || Bytes == 4)
        average_pixels<Bytes>(row, up, n);
      else
        average<Bytes>(row, up, n);
      return;
    default:
      if constexpr (Bytes == 3 || Bytes == 4)
        paeth_pixels<Bytes>(row, up, n);
      else
        paeth_row<Bytes>(row, up, n);
  }
}

}  // namespace

bool unfilter_png_row(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* previous,
                      std::size_t row_bytes, std::size_t pixel_bytes) {
  if (filter > 4) return false;
  if (filter == 0) return true;
  switch (pixel_bytes) {
    case 1:
      filter_row<1>(filter, row, previous, row_bytes);
      break;
    case 2:
      filter_row<2>(filter, row, previous, row_bytes);
      break;
    case 3:
      filter_row<3>(filter, row, previous, row_bytes);
      break;
    case 4:
      filter_row<4>(filter, row, previous, row_bytes);
      break;
    case 6:
      filter_row<6>(filter, row, previous, row_bytes);
      break;
    default:
      filter_row<8>(filter, row, previous, row_bytes);
  }
  return true;
}

}  // namespace tessalind::platform::wic
