#include "platform/wic/png_fast_encode.h"

#include <emmintrin.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/wic/huge_page_buffer.h"
#include "platform/wic/paeth_lanes.h"

namespace tessalind::platform::wic {
namespace {

// libdeflate's level 6 gives files smaller than zlib's default level (also 6) on the same filtered rows,
// in well under half its time; its levels 4 and 5 are faster but give larger files than zlib's 6.
constexpr int compression_level = 6;

// Noisy rows (a photograph's) deflate best as literals alone, which zlib's Huffman-only strategy gives
// smaller than any libdeflate level or zlib's default and in less time. Whether a frame is such is told by
// the order-0 entropy of a sample of its filtered rows: when that promises fewer bytes than libdeflate
// gave, the frame is also coded that way and the smaller kept.
double entropy_bytes(const BYTE* rows, std::size_t row_bytes, std::size_t row_count, std::size_t step) {
  std::size_t counts[256] = {}, total = 0;
  for (std::size_t y = 0; y < row_count; y += step) {
    const BYTE* row = rows + y * row_bytes;
    for (std::size_t i = 0; i < row_bytes; ++i) ++counts[row[i]];
    total += row_bytes;
  }
  double bits = 0;
  for (const std::size_t count : counts)
    if (count)
      bits -= static_cast<double>(count) * std::log2(static_cast<double>(count) / static_cast<double>(total));
  return bits / 8 *
         (static_cast<double>(row_bytes) * static_cast<double>(row_count) / static_cast<double>(total));
}

// The rows deflated as literals only, or empty when zlib could not.
std::vector<BYTE> huffman_only(const BYTE* rows, std::size_t size) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_HUFFMAN_ONLY) != Z_OK) return {};
  std::vector<BYTE> out(deflateBound(&stream, size));
  stream.next_in = const_cast<BYTE*>(rows);
  stream.next_out = out.data();
  // zlib counts in 32 bits: the rows go in pieces.
  int result = Z_OK;
  while (result == Z_OK) {
    const std::size_t left_in = size - static_cast<std::size_t>(stream.next_in - rows);
    const std::size_t left_out = out.size() - static_cast<std::size_t>(stream.next_out - out.data());
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(left_in, 1u << 30));
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(left_out, 1u << 30));
    result = deflate(&stream, stream.avail_in == left_in ? Z_FINISH : Z_NO_FLUSH);
  }
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) return {};
  return out;
}

constexpr int palette_type = 3;

void put_big_endian(std::vector<BYTE>& out, std::uint32_t v) {
  const BYTE bytes[4] = {static_cast<BYTE>(v >> 24), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8),
                         static_cast<BYTE>(v)};
  out.insert(out.end(), bytes, bytes + 4);
}

void put_chunk(std::vector<BYTE>& out, const char* type, const BYTE* data, std::size_t length) {
  put_big_endian(out, static_cast<std::uint32_t>(length));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + length);
  put_big_endian(out, libdeflate_crc32(0, out.data() + start, length + 4));
}

// Sixteen filtered bytes from the row (a the bytes one pixel before, b above, c above a), and their sum as
// signed values.
inline __m128i paeth16(__m128i x, __m128i a, __m128i b, __m128i c) {
  const __m128i zero = _mm_setzero_si128();
  __m128i halves[2];
  for (int h = 0; h < 2; ++h) {
    const __m128i a16 = h ? _mm_unpackhi_epi8(a, zero) : _mm_unpacklo_epi8(a, zero);
    const __m128i b16 = h ? _mm_unpackhi_epi8(b, zero) : _mm_unpacklo_epi8(b, zero);
    const __m128i c16 = h ? _mm_unpackhi_epi8(c, zero) : _mm_unpacklo_epi8(c, zero);
    halves[h] = paeth_predictor16(a16, b16, c16);
  }
  return _mm_sub_epi8(x, _mm_packus_epi16(halves[0], halves[1]));
}

inline std::uint64_t signed_sum(__m128i v) {
  const __m128i magnitude = _mm_min_epu8(v, _mm_sub_epi8(_mm_setzero_si128(), v));
  const __m128i sums = _mm_sad_epu8(magnitude, _mm_setzero_si128());
  return static_cast<std::uint64_t>(_mm_cvtsi128_si32(sums)) +
         static_cast<std::uint64_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}

inline std::uint8_t paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// One filtered byte of each type from a raw byte x, the byte a pixel before it, the one above and the one
// above that.
inline void filter_byte(int x, int a, int b, int c, std::uint8_t out[5]) {
  out[0] = static_cast<std::uint8_t>(x);
  out[1] = static_cast<std::uint8_t>(x - a);
  out[2] = static_cast<std::uint8_t>(x - b);
  out[3] = static_cast<std::uint8_t>(x - ((a + b) >> 1));
  out[4] = static_cast<std::uint8_t>(x - paeth(a, b, c));
}

inline unsigned signed_magnitude(std::uint8_t v) { return v < 128 ? v : 256u - v; }

class PngDeflateWriter final : public RowWriter {
 public:
  PngDeflateWriter(const FrameSettings& frame, const PngStoredLayout& layout, int filter_option)
      : height_(frame.height), layout_(layout) {
    const int channels = layout.color_type == 2 ? 3 : layout.color_type == 6 ? 4 : 1;
    const std::size_t bits = std::size_t{static_cast<unsigned>(channels * layout.bit_depth)};
    row_bytes_ = (std::size_t{frame.width} * bits + 7) / 8;
    pixel_bytes_ = bits < 8 ? 1 : bits / 8;
    // libpng's choice where none is asked for: no filter for indices and low-depth grey, else adaptive.
    if (filter_option >= WICPngFilterNone && filter_option <= WICPngFilterPaeth)
      only_filter_ = filter_option - WICPngFilterNone;
    else if (filter_option != WICPngFilterAdaptive &&
             (layout.color_type == palette_type || layout.bit_depth < 8))
      only_filter_ = 0;
    header(frame);
  }

  HRESULT start() {
    try {
      filtered_ = std::make_unique<HugePageBuffer>((row_bytes_ + 1) * height_);
      if (!*filtered_) return E_OUTOFMEMORY;
      previous_.assign(pixel_bytes_ + row_bytes_, 0);
      current_.assign(pixel_bytes_ + row_bytes_, 0);
      for (auto& candidate : candidates_) candidate.resize(row_bytes_);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }

  HRESULT write_rows(const BYTE* rows, std::size_t stride, UINT count) override {
    if (failed_) return WINCODEC_ERR_WRONGSTATE;
    if (count > (std::size_t{height_} * (row_bytes_ + 1) - filled_) / (row_bytes_ + 1))
      return fail(E_INVALIDARG);
    for (UINT y = 0; y < count; ++y) {
      store_raw(rows + y * stride, current_.data() + pixel_bytes_);
      filter_row();
      std::swap(previous_, current_);
    }
    return S_OK;
  }

  HRESULT finish(std::vector<BYTE>& file) override {
    if (failed_) return WINCODEC_ERR_WRONGSTATE;
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(compression_level);
    if (!compressor) return fail(E_OUTOFMEMORY);
    try {
      std::vector<BYTE> stream(libdeflate_zlib_compress_bound(compressor, filled_));
      const std::size_t size =
          libdeflate_zlib_compress(compressor, filtered_->get(), filled_, stream.data(), stream.size());
      libdeflate_free_compressor(compressor);
      compressor = nullptr;
      if (size == 0) return fail(E_OUTOFMEMORY);
      stream.resize(size);
      if (entropy_bytes(filtered_->get(), row_bytes_ + 1, height_, 8) < static_cast<double>(size)) {
        std::vector<BYTE> literals = huffman_only(filtered_->get(), filled_);
        if (!literals.empty() && literals.size() < stream.size()) stream = std::move(literals);
      }
      filtered_.reset();
      // IDAT chunks of at most 1 GiB, within a chunk's 31-bit length.
      constexpr std::size_t most = std::size_t{1} << 30;
      file_.reserve(file_.size() + stream.size() + 12 * (stream.size() / most + 2));
      for (std::size_t at = 0; at < stream.size(); at += most)
        put_chunk(file_, "IDAT", stream.data() + at, std::min(most, stream.size() - at));
      put_chunk(file_, "IEND", nullptr, 0);
    } catch (const std::bad_alloc&) {
      if (compressor) libdeflate_free_compressor(compressor);
      return fail(E_OUTOFMEMORY);
    }
    file = std::move(file_);
    return S_OK;
  }

 private:
  HRESULT fail(HRESULT hr) {
    failed_ = true;
    return hr;
  }

  void header(const FrameSettings& frame) {
    static const BYTE signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file_.assign(signature, signature + 8);
    std::vector<BYTE> ihdr;
    put_big_endian(ihdr, frame.width);
    put_big_endian(ihdr, frame.height);
    ihdr.insert(ihdr.end(),
                {static_cast<BYTE>(layout_.bit_depth), static_cast<BYTE>(layout_.color_type), 0, 0, 0});
    put_chunk(file_, "IHDR", ihdr.data(), ihdr.size());
    if (layout_.color_type == palette_type) {
      // A palette larger than the depth can index keeps the colours it can.
      const std::size_t count = std::min(frame.palette.size(), std::size_t{1} << layout_.bit_depth);
      std::vector<BYTE> colours, alphas;
      std::size_t alpha_count = 0;
      for (std::size_t i = 0; i < count; ++i) {
        const WICColor c = frame.palette[i];
        colours.insert(colours.end(),
                       {static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c)});
        alphas.push_back(static_cast<BYTE>(c >> 24));
        if (alphas.back() != 0xFF) alpha_count = i + 1;
      }
      put_chunk(file_, "PLTE", colours.data(), colours.size());
      if (alpha_count > 0) put_chunk(file_, "tRNS", alphas.data(), alpha_count);
    }
    if (frame.has_resolution) {
      std::vector<BYTE> physical;
      put_big_endian(physical, static_cast<std::uint32_t>(std::lround(frame.dpi_x / 0.0254)));
      put_big_endian(physical, static_cast<std::uint32_t>(std::lround(frame.dpi_y / 0.0254)));
      physical.push_back(1);  // per metre
      put_chunk(file_, "pHYs", physical.data(), physical.size());
    }
  }

  // A caller's row in the order the file stores: red first, 16-bit samples big-endian.
  void store_raw(const BYTE* in, BYTE* out) const {
    if (layout_.bit_depth == 16) {
      for (std::size_t i = 0; i < row_bytes_; i += 2) out[i] = in[i + 1], out[i + 1] = in[i];
    } else if (layout_.bgr) {
      const std::size_t step = layout_.color_type == 6 ? 4 : 3;
      for (std::size_t i = 0; i < row_bytes_; i += step) {
        out[i] = in[i + 2];
        out[i + 1] = in[i + 1];
        out[i + 2] = in[i];
        if (step == 4) out[i + 3] = in[i + 3];
      }
    } else {
      std::memcpy(out, in, row_bytes_);
    }
  }

  // The row filtered each way, keeping the one whose bytes sum smallest (the first of equals).
  void filter_row() {
    const BYTE* x = current_.data() + pixel_bytes_;
    const BYTE* up = previous_.data() + pixel_bytes_;
    const std::size_t n = row_bytes_, bpp = pixel_bytes_;
    std::uint64_t sums[5] = {};
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
      const __m128i vx = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i));
      const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i - bpp));
      const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + i));
      const __m128i vc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + i - bpp));
      // (a + b) >> 1 without overflow: the average rounded up, less one where a + b is odd.
      const __m128i mean =
          _mm_sub_epi8(_mm_avg_epu8(va, vb), _mm_and_si128(_mm_xor_si128(va, vb), _mm_set1_epi8(1)));
      const __m128i filtered[5] = {vx, _mm_sub_epi8(vx, va), _mm_sub_epi8(vx, vb), _mm_sub_epi8(vx, mean),
                                   paeth16(vx, va, vb, vc)};
      for (int f = 0; f < 5; ++f) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(candidates_[f].data() + i), filtered[f]);
        sums[f] += signed_sum(filtered[f]);
      }
    }
    for (; i < n; ++i) {
      std::uint8_t bytes[5];
      filter_byte(x[i], x[i - bpp], up[i], up[i - bpp], bytes);
      for (int f = 0; f < 5; ++f) {
        candidates_[f][i] = bytes[f];
        sums[f] += signed_magnitude(bytes[f]);
      }
    }
    int best = 0;
    if (only_filter_ >= 0) {
      best = only_filter_;
    } else {
      for (int f = 1; f < 5; ++f)
        if (sums[f] < sums[best]) best = f;
    }
    BYTE* out = filtered_->get() + filled_;
    out[0] = static_cast<BYTE>(best);
    std::memcpy(out + 1, candidates_[best].data(), row_bytes_);
    filled_ += row_bytes_ + 1;
  }

  UINT height_;
  PngStoredLayout layout_;
  std::size_t row_bytes_ = 0, pixel_bytes_ = 1;
  int only_filter_ = -1;  // one filter for every row, or -1 to choose row by row
  bool failed_ = false;
  std::vector<BYTE> file_;
  std::unique_ptr<HugePageBuffer> filtered_;  // the filtered rows so far, filled_ bytes of them
  std::size_t filled_ = 0;
  std::vector<BYTE> previous_, current_;  // raw rows, each after a pixel of zeros
  std::vector<BYTE> candidates_[5];
};

}  // namespace

HRESULT start_fast_png(const FrameSettings& frame, const PngStoredLayout& layout, int filter_option,
                       std::unique_ptr<RowWriter>& writer) {
  try {
    auto png = std::make_unique<PngDeflateWriter>(frame, layout, filter_option);
    if (const HRESULT hr = png->start(); FAILED(hr)) return hr;
    writer = std::move(png);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace tessalind::platform::wic
