/*
 * Turns rows of straight-alpha float pixels into the stored bytes of a pixel format. pack_row
 * chooses a packer by the format's packing, then by its numeric kind. The sample and bit-field
 * packers get their channel values from channel_values, while grey bits and shared exponents are
 * computed in their own functions. Palette indices do not pass through the float pixels and go to
 * pack_indices. No state is kept between rows; the caller provides an output row of the format's
 * row_bytes.
 */
#include "platform/wic/pixel_pack.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/wic/pixel_unpack.h"
#include "platform/wic/sample_encoding.h"

namespace tessalind::platform::wic {

namespace {

template <typename T>
void store(std::uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// The value of each stored channel, in the format's own model (before any premultiplying).
void channel_values(const PixelFormatInfo& format, const PivotPixel& p, float* v) {
  // By role, in the order of Channel; only the format's model is worked out.
  float role[11] = {};
  role[static_cast<int>(Channel::alpha)] = p.a;
  role[static_cast<int>(Channel::padding)] = role[static_cast<int>(Channel::other)] = 1;
  // The pivot is sRGB-encoded, so linear formats need their colours decoded; alpha is passed on as
  // it is.
  auto colour = [linear = format.linear()](float e) { return linear ? linear_from_srgb(e) : e; };
  switch (format.model) {
    case ColourModel::rgb:
      role[static_cast<int>(Channel::red)] = colour(p.r);
      role[static_cast<int>(Channel::green)] = colour(p.g);
      role[static_cast<int>(Channel::blue)] = colour(p.b);
      break;
    case ColourModel::grey:
      role[static_cast<int>(Channel::grey)] = colour(grey_of(p));
      break;
    case ColourModel::cmyk: {
      const float most = std::fmax(p.r, std::fmax(p.g, p.b));
      const float k = 1 - std::fmin(1.0f, std::fmax(0.0f, most));
      role[static_cast<int>(Channel::black)] = k;
      // Pure black would divide by zero, so the other inks stay 0. Otherwise r 0.5, g 0.25, b 0
      // gives k 0.5, cyan 0, magenta 0.5 and yellow 1.
      if (k < 1) {
        role[static_cast<int>(Channel::cyan)] = (1 - p.r - k) / (1 - k);
        role[static_cast<int>(Channel::magenta)] = (1 - p.g - k) / (1 - k);
        role[static_cast<int>(Channel::yellow)] = (1 - p.b - k) / (1 - k);
      }
      break;
    }
    default:
      break;
  }
  for (std::uint32_t i = 0; i < format.channel_count; ++i) v[i] = role[static_cast<int>(format.channels[i])];
}

bool is_colour(Channel c) { return c != Channel::alpha && c != Channel::padding; }

template <typename T>
void pack_unorm(const PixelFormatInfo& format, const PivotPixel* in, std::uint32_t width, std::uint8_t* out) {
  constexpr std::uint64_t max = (std::uint64_t{1} << (8 * sizeof(T))) - 1;
  const std::uint32_t n = format.channel_count;
  const bool premultiplied = format.alpha == Alpha::premultiplied;
  float v[9];
  for (std::uint32_t x = 0; x < width; ++x, out += n * sizeof(T)) {
    channel_values(format, in[x], v);
    // Colours are scaled by the rounded alpha that gets stored, not by the float, so they match
    // the alpha a reader will divide by.
    const std::uint64_t a = to_unorm(in[x].a, max);
    for (std::uint32_t i = 0; i < n; ++i) {
      std::uint64_t s = to_unorm(v[i], max);
      if (premultiplied && is_colour(format.channels[i])) {
        // The 16-bit product needs 64 bits, as 2 * 65535 * 65535 overflows 32; adding max before
        // dividing by 2 * max rounds to nearest.
        if constexpr (sizeof(T) == 1)
          s = premultiply8(static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(a));
        else
          s = (2 * s * a + max) / (2 * max);
      }
      store<T>(out + i * sizeof(T), static_cast<T>(s));
    }
  }
}

template <typename Write>
void pack_linear(const PixelFormatInfo& format, const PivotPixel* in, std::uint32_t width, std::uint32_t size,
                 Write write, std::uint8_t* out) {
  const std::uint32_t n = format.channel_count;
  const bool premultiplied = format.alpha == Alpha::premultiplied;
  float v[9];
  for (std::uint32_t x = 0; x < width; ++x, out += n * size) {
    channel_values(format, in[x], v);
    for (std::uint32_t i = 0; i < n; ++i) {
      const float s = premultiplied && is_colour(format.channels[i]) ? v[i] * in[x].a : v[i];
      write(out + i * size, s);
    }
  }
}

// A float to a signed fixed-point sample with `fraction` bits, rounded and saturated; NaN is 0.
template <typename T>
T to_fixed(float v, int fraction) {
  // NaN would pass through the clamp, and converting it to an integer is undefined.
  if (std::isnan(v)) return 0;
  // With 13 fraction bits 1.0 becomes 8192, and 5.0 becomes 40960, which the clamp cuts to 32767.
  // Double holds the 32-bit limits exactly, which float cannot.
  const double scaled = std::nearbyint(static_cast<double>(v) * std::ldexp(1.0, fraction));
  return static_cast<T>(std::clamp(scaled, static_cast<double>(std::numeric_limits<T>::min()),
                                   static_cast<double>(std::numeric_limits<T>::max())));
}

void pack_fields(const PixelFormatInfo& format, const PivotPixel* in, std::uint32_t width,
                 std::uint8_t* out) {
  const std::uint32_t bytes = format.bits_per_pixel / 8;
  float v[4];
  for (std::uint32_t x = 0; x < width; ++x, out += bytes) {
    channel_values(format, in[x], v);
    std::uint32_t word = 0, shift = 0;
    for (std::uint32_t i = 0; i < format.channel_count; ++i) {
      const std::uint32_t bits = format.field_bits[i];
      const std::uint32_t max = (1u << bits) - 1;
      std::uint32_t s;
      if (format.extended_range && format.channels[i] != Channel::alpha) {
        // 0 maps to 384 and 1 to 894, leaving room for about -0.75 to 1.25. The test below is
        // written as !(biased > 0) so that NaN also becomes 0.
        const float biased = std::nearbyint(v[i] * 510.0f + 384.0f);
        s = !(biased > 0) ? 0 : biased >= 1023.0f ? 1023u : static_cast<std::uint32_t>(biased);
      } else {
        s = to_unorm(v[i], max);
      }
      word |= s << shift;
      shift += bits;
    }
    if (bytes == 2)
      store(out, static_cast<std::uint16_t>(word));
    else
      store(out, word);
  }
}

void pack_shared_exponent(const PivotPixel* in, std::uint32_t width, std::uint8_t* out) {
  for (std::uint32_t x = 0; x < width; ++x, out += 4) {
    const float r = std::fmax(0.0f, linear_from_srgb(in[x].r));
    const float g = std::fmax(0.0f, linear_from_srgb(in[x].g));
    const float b = std::fmax(0.0f, linear_from_srgb(in[x].b));
    const float most = std::fmax(r, std::fmax(g, b));
    // Values this small become four zero bytes, which also keeps the division by most away from
    // zero.
    if (!(most >= 1e-32f)) {
      std::memset(out, 0, 4);
      continue;
    }
    int exponent;
    const float mantissa = std::frexp(most, &exponent);  // most = mantissa * 2^exponent, mantissa in [0.5, 1)
    // The brightest channel lands in 128 to 255: linear 1.0 has mantissa 0.5 and exponent 1, so it
    // is stored as 128 with exponent byte 129.
    const float scale = mantissa * 256.0f / most;
    out[0] = static_cast<std::uint8_t>(std::fmin(255.0f, r * scale));
    out[1] = static_cast<std::uint8_t>(std::fmin(255.0f, g * scale));
    out[2] = static_cast<std::uint8_t>(std::fmin(255.0f, b * scale));
    out[3] = static_cast<std::uint8_t>(std::clamp(exponent + 128, 0, 255));
  }
}

void pack_grey_bits(const PixelFormatInfo& format, const PivotPixel* in, std::uint32_t width,
                    std::uint8_t* out) {
  const std::uint32_t bits = format.bits_per_pixel;
  const std::uint32_t max = (1u << bits) - 1;
  // Pixels are ORed in below, so the row must start clear; unused bits at its end stay 0.
  std::memset(out, 0, format.row_bytes(width));
  for (std::uint32_t x = 0; x < width; ++x) {
    const std::uint32_t bit = x * bits;
    // The first pixel takes the high bits: at 2 bits, pixel 5 starts at bit 10, so it goes into
    // byte 1 shifted left by 8 - 2 - 2 = 4.
    out[bit / 8] |= static_cast<std::uint8_t>(to_unorm(grey_of(in[x]), max) << (8 - bits - bit % 8));
  }
}

}  // namespace

// pack_row makes no such check itself, so ask here first. Indexed formats go through pack_indices,
// and plain channels have no colour to be worked out from a pixel.
bool can_pack(const PixelFormatInfo& format) {
  return format.model != ColourModel::channels && !format.indexed();
}

void pack_row(const PixelFormatInfo& format, const PivotPixel* in, std::uint32_t width, std::uint8_t* out) {
  // Packing is settled before the numeric kind, which alone would mislead: the shared-exponent
  // format is marked float32 but stores bytes.
  switch (format.packing) {
    case Packing::sub_byte:
      return pack_grey_bits(format, in, width, out);
    case Packing::bit_fields:
      return pack_fields(format, in, width, out);
    case Packing::shared_exponent:
      return pack_shared_exponent(in, width, out);
    case Packing::samples:
      break;
  }
  switch (format.numeric) {
    case Numeric::unsigned_integer:
      return format.bits_per_channel == 8 ? pack_unorm<std::uint8_t>(format, in, width, out)
                                          : pack_unorm<std::uint16_t>(format, in, width, out);
    case Numeric::fixed_point:
      if (format.bits_per_channel == 16)
        return pack_linear(
            format, in, width, 2, [](std::uint8_t* p, float v) { store(p, to_fixed<std::int16_t>(v, 13)); },
            out);
      return pack_linear(
          format, in, width, 4, [](std::uint8_t* p, float v) { store(p, to_fixed<std::int32_t>(v, 24)); },
          out);
    case Numeric::half_float:
      return pack_linear(
          format, in, width, 2, [](std::uint8_t* p, float v) { store(p, float_to_half(v)); }, out);
    case Numeric::float32:
      return pack_linear(
          format, in, width, 4, [](std::uint8_t* p, float v) { store(p, v); }, out);
  }
}

// Takes one index per byte. Each must be below 2^bits, because nothing masks it: at 4 bits an
// index of 17 in pixel 1 would set a bit of pixel 0.
void pack_indices(std::uint32_t bits, const std::uint8_t* indices, std::uint32_t width, std::uint8_t* out) {
  if (bits == 8) {
    std::memcpy(out, indices, width);
    return;
  }
  std::memset(out, 0, (std::uint64_t{width} * bits + 7) / 8);
  for (std::uint32_t x = 0; x < width; ++x) {
    const std::uint32_t bit = x * bits;
    out[bit / 8] |= static_cast<std::uint8_t>(indices[x] << (8 - bits - bit % 8));
  }
}

}  // namespace tessalind::platform::wic
