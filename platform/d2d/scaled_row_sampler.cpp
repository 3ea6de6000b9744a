#include "platform/d2d/scaled_row_sampler.h"

#include <algorithm>

#include "platform/d2d/sample_lanes.h"

namespace tessalind::platform::d2d {
namespace {

using namespace sample_lanes;

// A coordinate held within [first, last] (a NaN held at first) in 1/256ths, rounded to
// nearest, as the row kernels make them.
int fixed(float c, float first, float last) {
  const float held = !(c > first) ? first : c > last ? last : c;
  return static_cast<int>(held * 256.0f + 0.5f);
}

// Each column's pair of pixels blended across by its weight, kept in 16 bits a channel.
void filter_row_sse2(const std::uint8_t* row, const std::int32_t* offsets, const std::uint16_t* weights,
                     int count, std::uint16_t* channels) {
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    __m128i lefts, rights;
    pairs_of_two(row + offsets[i], row + offsets[i + 1], &lefts, &rights);
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 4 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(channels + 4 * i), lerp16(lefts, rights, w));
  }
  if (i < count) {
    __m128i lefts, rights;
    pairs_of_two(row + offsets[i], row + offsets[i], &lefts, &rights);
    const __m128i w = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + 4 * i));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(channels + 4 * i), lerp16(lefts, rights, w));
  }
}

__attribute__((target("avx2"))) void filter_row_avx2(const std::uint8_t* row, const std::int32_t* offsets,
                                                     const std::uint16_t* weights, int count,
                                                     std::uint16_t* channels) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i first = _mm_unpacklo_epi64(load_pair(row + offsets[i]), load_pair(row + offsets[i + 1]));
    const __m128i second =
        _mm_unpacklo_epi64(load_pair(row + offsets[i + 2]), load_pair(row + offsets[i + 3]));
    // Columns 0-1 | 2-3 in the halves, the left pixels apart from the right ones.
    const __m256i sorted = _mm256_shuffle_epi32(_mm256_set_m128i(second, first), _MM_SHUFFLE(3, 1, 2, 0));
    const __m256i lefts = _mm256_unpacklo_epi8(sorted, _mm256_setzero_si256());
    const __m256i rights = _mm256_unpackhi_epi8(sorted, _mm256_setzero_si256());
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 4 * i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(channels + 4 * i), lerp16_avx2(lefts, rights, w));
  }
  if (i < count) filter_row_sse2(row, offsets + i, weights + 4 * i, count - i, channels + 4 * i);
}

// Each pixel the blend of its column in the two filtered rows by the row weight. The rows are
// padded, so that the last step may read beyond count.
template <bool opaque>
void blend_filtered_sse2(const std::uint16_t* top, const std::uint16_t* bottom, std::uint16_t weight,
                         int count, std::uint32_t* out) {
  const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
  const auto blend = [&](int lane) {
    return blend_rows16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + lane)),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + lane)), w);
  };
  for (int i = 0; i < count; i += 4)
    store4(out + i, count - i, finish4<opaque>(_mm_packus_epi16(blend(4 * i), blend(4 * i + 8))));
}

template <bool opaque>
__attribute__((target("avx2"))) void blend_filtered_avx2(const std::uint16_t* top,
                                                         const std::uint16_t* bottom, std::uint16_t weight,
                                                         int count, std::uint32_t* out) {
  const __m256i w = _mm256_set1_epi16(static_cast<short>(weight));
  for (int i = 0; i < count; i += 8) {
    const auto* t = reinterpret_cast<const __m256i*>(top + 4 * i);
    const auto* b = reinterpret_cast<const __m256i*>(bottom + 4 * i);
    const __m256i first = blend_rows16_avx2(_mm256_loadu_si256(t), _mm256_loadu_si256(b), w);
    const __m256i second = blend_rows16_avx2(_mm256_loadu_si256(t + 1), _mm256_loadu_si256(b + 1), w);
    // The pack interleaves the halves: pixels 0-1, 4-5 | 2-3, 6-7, put back in order.
    const __m256i samples = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8);
    store8_avx2(out + i, count - i, finish8_avx2<opaque>(samples));
  }
}

// Lanes the blend may read beyond a row's last column: one AVX2 step of eight pixels.
constexpr std::size_t kPadding = 32;

using FilterKernel = void (*)(const std::uint8_t*, const std::int32_t*, const std::uint16_t*, int,
                              std::uint16_t*);
using BlendKernel = void (*)(const std::uint16_t*, const std::uint16_t*, std::uint16_t, int, std::uint32_t*);

struct ScaledKernels {
  FilterKernel filter;
  BlendKernel blend[2];  // by the bitmap's alpha: kept within, or ignored
};

// Chosen once, as the compositing loops are.
const ScaledKernels& scaled_kernels() {
  static const ScaledKernels kernels =
      engine::avx2_chosen()
          ? ScaledKernels{filter_row_avx2, {blend_filtered_avx2<false>, blend_filtered_avx2<true>}}
          : ScaledKernels{filter_row_sse2, {blend_filtered_sse2<false>, blend_filtered_sse2<true>}};
  return kernels;
}

}  // namespace

ScaledRowSampler::ScaledRowSampler(const engine::PixelBuffer& bitmap, const engine::IntRect& source,
                                   float scale_x, float dx, float scale_y, float dy, bool ignore_alpha)
    : bitmap_(bitmap),
      source_(source),
      scale_x_(scale_x),
      dx_(dx),
      scale_y_(scale_y),
      dy_(dy),
      ignore_alpha_(ignore_alpha) {}

void ScaledRowSampler::cover_columns(int x, int count) {
  if (x >= columns_left_ && x + count <= columns_right_) return;
  const bool empty = columns_left_ == columns_right_;
  columns_left_ = empty ? x : std::min(x, columns_left_);
  columns_right_ = empty ? x + count : std::max(x + count, columns_right_);
  const int width = columns_right_ - columns_left_;
  column_offsets_.resize(std::size_t(width));
  column_weights_.resize(std::size_t(width) * 4);
  const float first = float(source_.left), last = float(source_.right - 1);
  for (int i = 0; i < width; ++i) {
    const float u = (float(columns_left_ + i) + 0.5f) * scale_x_ + dx_;
    const int t = fixed(u - 0.5f, first, last);
    // The left pixel held one short of the last, so that its right neighbour is in the
    // source; its weight is then 256.
    const int left = std::min(t >> 8, source_.right - 2);
    column_offsets_[std::size_t(i)] = left * 4;
    std::fill_n(column_weights_.begin() + 4 * i, 4, static_cast<std::uint16_t>(t - left * 256));
  }
  for (FilteredRow& r : rows_) r.row = -1;  // filtered over other columns
}

const std::uint16_t* ScaledRowSampler::filtered(int row, int keep) {
  for (FilteredRow& r : rows_)
    if (r.row == row) return r.channels.data();
  FilteredRow& slot = rows_[0].row == keep ? rows_[1] : rows_[0];
  const int width = columns_right_ - columns_left_;
  slot.channels.resize(std::size_t(width) * 4 + kPadding);
  scaled_kernels().filter(bitmap_.pixels + std::ptrdiff_t(row) * bitmap_.stride, column_offsets_.data(),
                          column_weights_.data(), width, slot.channels.data());
  slot.row = row;
  return slot.channels.data();
}

void ScaledRowSampler::fetch(int y, int x, int count, std::uint32_t* out) {
  cover_columns(x, count);
  const float v = (float(y) + 0.5f) * scale_y_ + dy_;
  const int t = fixed(v - 0.5f, float(source_.top), float(source_.bottom - 1));
  const int upper = t >> 8, lower = upper < source_.bottom - 1 ? upper + 1 : upper;
  const std::uint16_t* top = filtered(upper, lower);
  const std::uint16_t* bottom = filtered(lower, upper);
  const std::size_t first = std::size_t(x - columns_left_) * 4;
  scaled_kernels().blend[ignore_alpha_](top + first, bottom + first, static_cast<std::uint16_t>(t & 0xFF),
                                        count, out);
}

}  // namespace tessalind::platform::d2d
