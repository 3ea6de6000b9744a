// What the imaging service knows of each pixel format: its size, its channels in memory
// order, its alpha, the numbers its samples hold and its colour model. The converter, the
// bitmaps and the codecs all read pixel layouts from this one table.
#pragma once

#include <array>
#include <cstdint>

#include "tessalind/abi/com.h"

namespace tessalind::platform::wic {

enum class Alpha : std::uint8_t { none, straight, premultiplied };

// Unsigned integers hold gamma-encoded (sRGB) values; fixed-point, half and float
// samples hold linear light, as the scRGB formats do.
enum class Numeric : std::uint8_t { unsigned_integer, fixed_point, half_float, float32 };

enum class ColourModel : std::uint8_t { indexed, grey, alpha_only, rgb, cmyk, channels };

enum class Channel : std::uint8_t {
  red,
  green,
  blue,
  alpha,
  grey,
  cyan,
  magenta,
  yellow,
  black,
  padding,
  other
};

enum class Packing : std::uint8_t {
  samples,          // one sample of bits_per_channel per channel, whole bytes, in memory order
  bit_fields,       // fields of one little-endian word, from the lowest bit up
  shared_exponent,  // three 8-bit mantissas and one exponent byte
  sub_byte,         // 1, 2 or 4 bits a pixel, the first pixel in the high bits of a byte
};

struct PixelFormatInfo {
  GUID guid;
  std::uint32_t bits_per_pixel;
  std::uint8_t channel_count;     // stored channels, padding included
  std::uint8_t bits_per_channel;  // of the widest channel
  Alpha alpha;
  Numeric numeric;
  ColourModel model;
  Packing packing;
  std::array<Channel, 9> channels;         // memory order (bit fields: from the low bit)
  std::array<std::uint8_t, 4> field_bits;  // widths of the bit fields
  bool extended_range;                     // 10-bit fields biased for values beyond [0, 1]

  bool indexed() const { return model == ColourModel::indexed; }
  bool linear() const { return numeric != Numeric::unsigned_integer || packing == Packing::shared_exponent; }
  // Bytes of a row of width pixels, the last byte counted whole.
  std::uint64_t row_bytes(std::uint32_t width) const {
    return (std::uint64_t{width} * bits_per_pixel + 7) / 8;
  }
};

// The format's entry, or null for a GUID that is no pixel format this service knows.
const PixelFormatInfo* find_pixel_format(const GUID& format);

}  // namespace tessalind::platform::wic
