#include "platform/wic/png_fast_decode.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/wic/direct_conversions.h"
#include "platform/wic/huge_page_buffer.h"
#include "platform/wic/png_unfilter.h"

namespace tessalind::platform::wic {
namespace {

constexpr int grey = 0, rgb = 2, palette = 3, grey_alpha = 4, rgba = 6;

std::uint32_t big_endian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

bool is_type(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// A chunk type is four ASCII letters; libpng refuses a file with any other.
bool is_chunk_type(const std::uint8_t* type) {
  for (int i = 0; i < 4; ++i)
    if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z'))) return false;
  return true;
}

// The pieces of the IDAT stream, when every chunk is whole, named in letters, in its place and has a good
// CRC.
bool find_image_data(const std::uint8_t* bytes, std::size_t size,
                     std::vector<std::pair<const std::uint8_t*, std::size_t>>& pieces) {
  std::size_t position = 8;
  bool after_image_data = false;
  for (bool first = true;; first = false) {
    if (size - position < 12) return false;
    const std::uint32_t length = big_endian32(bytes + position);
    if (length > 0x7FFFFFFFu || size - position - 12 < length) return false;
    const std::uint8_t* type = bytes + position + 4;
    const std::uint8_t* data = type + 4;
    if (!is_chunk_type(type) ||
        libdeflate_crc32(0, type, std::size_t{length} + 4) != big_endian32(data + length))
      return false;
    position += std::size_t{length} + 12;
    if (first != is_type(type, "IHDR")) return false;
    if (is_type(type, "IDAT")) {
      if (after_image_data) return false;  // IDAT chunks run together
      pieces.emplace_back(data, length);
      continue;
    }
    if (!pieces.empty()) after_image_data = true;
    if (is_type(type, "IEND")) return !pieces.empty();
    const bool critical = (type[0] & 0x20) == 0;
    if (critical && !first && !(is_type(type, "PLTE") && !after_image_data)) return false;
  }
}

// Filtered rows written into the caller's rows: each takes one unfiltered row of width pixels.
using RowWriter = void (*)(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width,
                           const PngFrameFacts&);

template <int Channels>
void swap_sixteen(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width, const PngFrameFacts&) {
  for (std::size_t i = 0; i < std::size_t{width} * Channels; ++i, in += 2, out += 2) {
    out[0] = in[1];
    out[1] = in[0];
  }
}

// Grey and alpha, 16 bits each, as 64bppRGBA.
void grey_alpha_sixteen(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width,
                        const PngFrameFacts&) {
  for (std::uint32_t x = 0; x < width; ++x, in += 4, out += 8) {
    out[0] = out[2] = out[4] = in[1];
    out[1] = out[3] = out[5] = in[0];
    out[6] = in[3];
    out[7] = in[2];
  }
}

// Grey and alpha, 8 bits each, as four bytes; the same in BGRA and RGBA.
void grey_alpha_eight(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width, const PngFrameFacts&) {
  for (std::uint32_t x = 0; x < width; ++x, in += 2, out += 4) {
    out[0] = out[1] = out[2] = in[0];
    out[3] = in[1];
  }
}

// The transparent grey is clear, every other opaque.
void keyed_grey_eight(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width,
                      const PngFrameFacts& facts) {
  for (std::uint32_t x = 0; x < width; ++x, out += 4) {
    out[0] = out[1] = out[2] = in[x];
    out[3] = in[x] == facts.transparent[0] ? 0 : 0xFF;
  }
}

template <bool RedFirst>
void keyed_rgb_eight(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width,
                     const PngFrameFacts& facts) {
  for (std::uint32_t x = 0; x < width; ++x, in += 3, out += 4) {
    out[0] = RedFirst ? in[0] : in[2];
    out[1] = in[1];
    out[2] = RedFirst ? in[2] : in[0];
    const bool clear =
        in[0] == facts.transparent[0] && in[1] == facts.transparent[1] && in[2] == facts.transparent[2];
    out[3] = clear ? 0 : 0xFF;
  }
}

// How rows reach the caller: copied, through a direct conversion from the layout the PNG stores, or
// through a writer of this file.
struct Output {
  bool copy = false;
  DirectConversion direct = nullptr;
  RowWriter writer = nullptr;
};

bool is_bgra_or_rgba(const GUID& format) {
  return format == GUID_WICPixelFormat32bppBGRA || format == GUID_WICPixelFormat32bppRGBA;
}

// The stored layouts that have a pixel format of their own: 8-bit grey, RGB and RGBA.
const GUID* stored_format(const PngFrameFacts& facts) {
  if (facts.bit_depth != 8 || facts.has_transparency) return nullptr;
  switch (facts.color_type) {
    case grey:
      return &GUID_WICPixelFormat8bppGray;
    case rgb:
      return &GUID_WICPixelFormat24bppRGB;
    case rgba:
      return &GUID_WICPixelFormat32bppRGBA;
    default:
      return nullptr;
  }
}

bool choose_output(const PngFrameFacts& facts, const GUID& own_format, const GUID& format, Output& output) {
  const bool own = format == own_format;
  if (const GUID* stored = stored_format(facts)) {
    if (*stored == format) {
      output.copy = true;
    } else {
      output.direct = find_direct_conversion(*stored, format);
    }
    return output.copy || output.direct;
  }
  if (facts.color_type == palette) {
    output.copy = own;  // indices as they are stored, their colours in the frame's palette
    return output.copy;
  }
  const std::uint32_t max = (1u << facts.bit_depth) - 1;
  if (facts.has_transparency &&
      (facts.transparent[0] > max || facts.transparent[1] > max || facts.transparent[2] > max))
    return false;  // a key no sample can match, which readers treat each their own way
  if (facts.bit_depth == 16) {
    if (!own || facts.has_transparency) return false;
    switch (facts.color_type) {
      case grey:
        output.writer = swap_sixteen<1>;
        break;
      case rgb:
        output.writer = swap_sixteen<3>;
        break;
      case rgba:
        output.writer = swap_sixteen<4>;
        break;
      case grey_alpha:
        output.writer = grey_alpha_sixteen;
        break;
      default:
        return false;
    }
    return true;
  }
  if (facts.bit_depth < 8) {
    output.copy = own && !facts.has_transparency;  // low-depth greys as they are stored
    return output.copy;
  }
  if (facts.bit_depth != 8 || !is_bgra_or_rgba(format)) return false;
  const bool red_first = format == GUID_WICPixelFormat32bppRGBA;
  switch (facts.color_type) {
    case grey_alpha:
      output.writer = grey_alpha_eight;
      return true;
    case grey:
      output.writer = keyed_grey_eight;
      return true;
    case rgb:
      output.writer = red_first ? keyed_rgb_eight<true> : keyed_rgb_eight<false>;
      return true;
    default:
      return false;
  }
}

int channels_of(int color_type) {
  switch (color_type) {
    case rgb:
      return 3;
    case grey_alpha:
      return 2;
    case rgba:
      return 4;
    default:
      return 1;
  }
}

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

using Pieces = std::vector<std::pair<const std::uint8_t*, std::size_t>>;

void write_row(const Output& output, const std::uint8_t* row, std::uint8_t* out, std::size_t row_bytes,
               const PngFrameFacts& facts) {
  if (output.copy)
    std::memcpy(out, row, row_bytes);
  else if (output.direct)
    output.direct(row, out, facts.width, {});
  else
    output.writer(row, out, facts.width, facts);
}

// Each filtered row (its filter byte first) inflated by zlib into one of two rows, unfiltered against the
// other and written to the caller's. The stream must end, checksum and all, exactly at the last row with no
// input after it.
FastDecode inflate_row_by_row(const Pieces& pieces, const PngFrameFacts& facts, std::size_t row_bytes,
                              std::size_t pixel_bytes, const Output& output, const FrameRows& rows) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return FastDecode::out_of_memory;
  std::size_t piece = 0;
  int result = Z_OK;
  // Fills [out, out + count) from the stream (count below 4 GiB); false when it ends early or is damaged.
  auto inflate_exactly = [&](std::uint8_t* out, std::size_t count) {
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(count);
    while (stream.avail_out > 0) {
      if (stream.avail_in == 0 && piece < pieces.size()) {
        stream.next_in = const_cast<Bytef*>(pieces[piece].first);
        stream.avail_in = static_cast<uInt>(pieces[piece].second);
        ++piece;
      }
      result = inflate(&stream, Z_NO_FLUSH);
      if (result == Z_STREAM_END && stream.avail_out > 0) return false;
      if (result != Z_OK && result != Z_STREAM_END &&
          !(result == Z_BUF_ERROR && stream.avail_in == 0 && piece < pieces.size()))
        return false;
    }
    return true;
  };
  std::vector<std::uint8_t> two_rows(2 * (row_bytes + 1));  // the previous row starts zero
  bool whole = row_bytes < 0xFFFFFFFFu;
  for (std::uint32_t y = 0; y < facts.height && whole; ++y) {
    std::uint8_t* row = two_rows.data() + (y % 2) * (row_bytes + 1);
    const std::uint8_t* previous = two_rows.data() + (1 - y % 2) * (row_bytes + 1) + 1;
    whole = inflate_exactly(row, row_bytes + 1) &&
            unfilter_png_row(row[0], row + 1, previous, row_bytes, pixel_bytes);
    if (whole) write_row(output, row + 1, rows.row(y), row_bytes, facts);
  }
  if (whole && result != Z_STREAM_END) {  // the end and its checksum, with nothing more to write
    std::uint8_t past = 0;
    whole = !inflate_exactly(&past, 1) && result == Z_STREAM_END && stream.avail_out == 1;
  }
  whole = whole && stream.avail_in == 0 && piece == pieces.size();
  const bool out_of_memory = result == Z_MEM_ERROR;
  inflateEnd(&stream);
  if (out_of_memory) return FastDecode::out_of_memory;
  return whole ? FastDecode::decoded : FastDecode::declined;
}

}  // namespace

FastDecode decode_png_fast(const std::uint8_t* bytes, std::size_t size, const PngFrameFacts& facts,
                           const GUID& own_format, const GUID& format, const FrameRows& rows,
                           std::size_t whole_inflate_limit) {
  if (facts.interlaced || facts.width == 0 || facts.height == 0) return FastDecode::declined;
  Output output;
  if (!choose_output(facts, own_format, format, output)) return FastDecode::declined;
  Pieces pieces;
  if (!find_image_data(bytes, size, pieces)) return FastDecode::declined;

  const std::uint32_t pixel_bits =
      static_cast<std::uint32_t>(channels_of(facts.color_type) * facts.bit_depth);
  const std::size_t row_bytes = (std::size_t{facts.width} * pixel_bits + 7) / 8;
  const std::size_t filtered_bytes = (row_bytes + 1) * facts.height;
  const std::size_t pixel_bytes = pixel_bits < 8 ? 1 : pixel_bits / 8;
  try {
    if (filtered_bytes > whole_inflate_limit)
      return inflate_row_by_row(pieces, facts, row_bytes, pixel_bytes, output, rows);
    std::vector<std::uint8_t> joined;
    const std::uint8_t* stream = pieces[0].first;
    std::size_t stream_bytes = pieces[0].second;
    if (pieces.size() > 1) {
      for (const auto& [data, length] : pieces) joined.insert(joined.end(), data, data + length);
      stream = joined.data();
      stream_bytes = joined.size();
    }
    HugePageBuffer filtered(filtered_bytes);
    if (!filtered) return FastDecode::out_of_memory;
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
    if (!inflater) return FastDecode::out_of_memory;
    if (libdeflate_zlib_decompress(inflater.get(), stream, stream_bytes, filtered.get(), filtered_bytes,
                                   nullptr) != LIBDEFLATE_SUCCESS)
      return FastDecode::declined;
    joined = {};
    const std::vector<std::uint8_t> zero_row(row_bytes);
    const std::uint8_t* previous = zero_row.data();
    for (std::uint32_t y = 0; y < facts.height; ++y) {
      std::uint8_t* row = filtered.get() + y * (row_bytes + 1);
      if (!unfilter_png_row(row[0], row + 1, previous, row_bytes, pixel_bytes)) return FastDecode::declined;
      previous = row + 1;
      write_row(output, row + 1, rows.row(y), row_bytes, facts);
    }
    return FastDecode::decoded;
  } catch (const std::bad_alloc&) {
    return FastDecode::out_of_memory;
  }
}

}  // namespace tessalind::platform::wic
