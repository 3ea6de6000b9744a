/*
 * Turns one row of stored pixels into straight-alpha RGBA floats. The row is routed by packing
 * first, then by whether it is indexed, then by the kind of number its samples hold. The sample
 * and bit-field paths load each pixel's channels into a small array in stored order, and a slot
 * map built once per row tells assemble which entry plays which role. unpack_linear_row shares the
 * linear and shared-exponent paths with unpack_row but skips the sRGB curve, through the Encode
 * template flag. No state survives a call.
 */
#include "platform/wic/pixel_unpack.h"

#include <cmath>
#include <cstring>

#include "platform/wic/sample_encoding.h"

namespace tessalind::platform::wic {

namespace {

// Goes through memcpy because a row pointer need not be aligned for T, and reading through a cast
// pointer would then be undefined behaviour.
template <typename T>
T load(const std::uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

PivotPixel palette_colour(std::span<const std::uint32_t> palette, std::uint32_t index) {
  const std::uint32_t argb = index < palette.size() ? palette[index] : 0xFF000000u;
  return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

// Where each role's value sits among a pixel's channel values. Roles the format does not
// store read the constants kept past its channels: 0, or 1 for alpha.
struct Slots {
  std::uint8_t r, g, b, a, grey, c, m, y, k;
};
// Both lie just past the nine entries PixelFormatInfo::channels can hold, so loading a pixel's
// channels never overwrites the constants.
constexpr std::uint8_t zero_slot = 9, one_slot = 10;
constexpr std::size_t value_count = 11;  // up to 9 channels, then 0 and 1

// Every role starts at a constant and is redirected only if the format stores it. For blue, green,
// red, padding the result is b = 0, g = 1, r = 2 and a = one_slot, so the pixel reads as opaque
// whatever its padding byte holds.
Slots slots_of(const PixelFormatInfo& format) {
  Slots s{zero_slot, zero_slot, zero_slot, one_slot, zero_slot, zero_slot, zero_slot, zero_slot, zero_slot};
  for (std::uint8_t i = 0; i < format.channel_count; ++i) {
    switch (format.channels[i]) {
      case Channel::red:
        s.r = i;
        break;
      case Channel::green:
        s.g = i;
        break;
      case Channel::blue:
        s.b = i;
        break;
      case Channel::alpha:
        s.a = i;
        break;
      case Channel::grey:
        s.grey = i;
        break;
      case Channel::cyan:
        s.c = i;
        break;
      case Channel::magenta:
        s.m = i;
        break;
      case Channel::yellow:
        s.y = i;
        break;
      case Channel::black:
        s.k = i;
        break;
      case Channel::padding:
      case Channel::other:
        break;
    }
  }
  return s;
}

// Channel values (0 to 1 for integers, then the constants 0 and 1) into a pivot pixel, by
// the format's colour model.
PivotPixel assemble(ColourModel model, const Slots& s, const float* v) {
  switch (model) {
    case ColourModel::grey:
      return {v[s.grey], v[s.grey], v[s.grey], v[s.a]};
    case ColourModel::alpha_only:
      return {0, 0, 0, v[s.a]};
    // Black scales what the other inks leave: cyan 0.5 with black 0.2 gives red (1 - 0.5) * 0.8 =
    // 0.4.
    case ColourModel::cmyk: {
      const float white = 1 - v[s.k];
      return {(1 - v[s.c]) * white, (1 - v[s.m]) * white, (1 - v[s.y]) * white, v[s.a]};
    }
    default:
      return {v[s.r], v[s.g], v[s.b], v[s.a]};
  }
}

// Linear light with premultiplied or straight alpha into straight alpha and, when Encode, the pivot's
// encoding.
template <bool Encode>
PivotPixel from_linear(PivotPixel p, bool premultiplied) {
  // Alpha must be divided out before the curve, which is not linear: encoding first would give
  // another colour. Linear 0.25 under alpha 0.5 becomes 0.5 here. Zero or negative alpha yields
  // black instead of a division by zero.
  if (premultiplied) {
    const float inverse = p.a > 0 ? 1.0f / p.a : 0.0f;
    p.r *= inverse;
    p.g *= inverse;
    p.b *= inverse;
  }
  if constexpr (!Encode) return p;
  return {srgb_from_linear(p.r), srgb_from_linear(p.g), srgb_from_linear(p.b), p.a};
}

int alpha_slot(const PixelFormatInfo& format) {
  for (int i = 0; i < format.channel_count; ++i)
    if (format.channels[i] == Channel::alpha) return i;
  return -1;
}

// Integer samples of max value `max`; premultiplied ones are divided in the integer domain.
template <typename T>
void unpack_unorm(const PixelFormatInfo& format, const std::uint8_t* row, std::uint32_t width,
                  PivotPixel* out) {
  constexpr std::uint64_t max = (std::uint64_t{1} << (8 * sizeof(T))) - 1;
  const std::uint32_t n = format.channel_count;
  // Stays -1 for straight or absent alpha, which turns off the division below.
  const int a_slot = format.alpha == Alpha::premultiplied ? alpha_slot(format) : -1;
  const Slots slots = slots_of(format);
  float v[value_count] = {};
  v[one_slot] = 1;
  for (std::uint32_t x = 0; x < width; ++x, row += n * sizeof(T)) {
    // Read ahead of the channel loop, because alpha may be stored after the colours that need it.
    const std::uint64_t a = a_slot >= 0 ? load<T>(row + a_slot * sizeof(T)) : max;
    for (std::uint32_t i = 0; i < n; ++i) {
      std::uint64_t s = load<T>(row + i * sizeof(T));
      // Rounds to nearest, as unpremultiply8 does for bytes: 64 under alpha 128 gives (64 * 255 +
      // 64) / 128 = 128. A colour larger than its alpha is capped at max, and alpha itself is left
      // undivided.
      if (a_slot >= 0 && static_cast<int>(i) != a_slot) s = a == 0 ? 0 : std::min(max, (s * max + a / 2) / a);
      v[i] = static_cast<float>(s) / static_cast<float>(max);
    }
    out[x] = assemble(format.model, slots, v);
  }
}

// Linear samples (fixed point, half or float).
template <bool Encode, typename Read>
void unpack_linear(const PixelFormatInfo& format, const std::uint8_t* row, std::uint32_t width,
                   std::uint32_t size, Read read, PivotPixel* out) {
  const std::uint32_t n = format.channel_count;
  const Slots slots = slots_of(format);
  float v[value_count] = {};
  v[one_slot] = 1;
  for (std::uint32_t x = 0; x < width; ++x, row += n * size) {
    for (std::uint32_t i = 0; i < n; ++i) v[i] = read(row + i * size);
    out[x] = from_linear<Encode>(assemble(format.model, slots, v), format.alpha == Alpha::premultiplied);
  }
}

void unpack_fields(const PixelFormatInfo& format, const std::uint8_t* row, std::uint32_t width,
                   PivotPixel* out) {
  const std::uint32_t bytes = format.bits_per_pixel / 8;
  const Slots slots = slots_of(format);
  float v[value_count] = {};
  v[one_slot] = 1;
  for (std::uint32_t x = 0; x < width; ++x, row += bytes) {
    const std::uint32_t word = bytes == 2 ? load<std::uint16_t>(row) : load<std::uint32_t>(row);
    std::uint32_t shift = 0;
    for (std::uint32_t i = 0; i < format.channel_count; ++i) {
      // Each field starts where the previous one ended. Widths 5, 6 and 5 start at bits 0, 5 and
      // 11, so the word 0xF800 reads as 0, 0 and 31, the last becoming 1.0.
      const std::uint32_t bits = format.field_bits[i];
      const std::uint32_t max = (1u << bits) - 1;
      const std::uint32_t s = (word >> shift) & max;
      shift += bits;
      // Biased colours put 0.0 at 384 and 1.0 at 894, so ten bits span about -0.75 (0) to 1.25
      // (1023). Alpha carries no bias and is divided by its own maximum.
      const bool biased = format.extended_range && format.channels[i] != Channel::alpha;
      v[i] = biased ? (static_cast<float>(s) - 384.0f) / 510.0f
                    : static_cast<float>(s) / static_cast<float>(max);
    }
    out[x] = assemble(format.model, slots, v);
  }
}

template <bool Encode>
void unpack_shared_exponent(const std::uint8_t* row, std::uint32_t width, PivotPixel* out) {
  for (std::uint32_t x = 0; x < width; ++x, row += 4) {
    // The mantissas are whole numbers, so 136 combines the exponent bias of 128 with 8 bits that
    // make them fractions of 256. Exponent 129 gives a scale of 2^-7, and mantissa 128 becomes
    // 1.0. Exponent 0 means black.
    const float scale = row[3] == 0 ? 0.0f : std::ldexp(1.0f, row[3] - 136);
    out[x] = from_linear<Encode>({row[0] * scale, row[1] * scale, row[2] * scale, 1.0f}, false);
  }
}

// The samples of the linear formats (packed samples), straight, encoded when Encode.
template <bool Encode>
void unpack_linear_samples(const PixelFormatInfo& format, const std::uint8_t* row, std::uint32_t width,
                           PivotPixel* out) {
  switch (format.numeric) {
    // Leaves out unwritten, so callers must route integer formats elsewhere, as unpack_row does.
    case Numeric::unsigned_integer:
      return;
    case Numeric::fixed_point:
      // In 16 bits 8192 stands for 1.0, giving a range of -4 to just under 4; in 32 bits 1.0 is
      // 2^24 and the range is -128 to 128.
      if (format.bits_per_channel == 16)
        return unpack_linear<Encode>(
            format, row, width, 2,
            [](const std::uint8_t* p) { return static_cast<float>(load<std::int16_t>(p)) / 8192.0f; }, out);
      return unpack_linear<Encode>(
          format, row, width, 4,
          [](const std::uint8_t* p) { return static_cast<float>(load<std::int32_t>(p)) / 16777216.0f; }, out);
    case Numeric::half_float:
      return unpack_linear<Encode>(
          format, row, width, 2, [](const std::uint8_t* p) { return half_to_float(load<std::uint16_t>(p)); },
          out);
    case Numeric::float32:
      return unpack_linear<Encode>(
          format, row, width, 4, [](const std::uint8_t* p) { return load<float>(p); }, out);
  }
}

void unpack_sub_byte(const PixelFormatInfo& format, const std::uint8_t* row, std::uint32_t width,
                     std::span<const std::uint32_t> palette, PivotPixel* out) {
  const std::uint32_t bits = format.bits_per_pixel;
  const std::uint32_t max = (1u << bits) - 1;
  for (std::uint32_t x = 0; x < width; ++x) {
    // Widths of 1, 2 and 4 divide 8, so no pixel straddles two bytes. At 2 bits, pixel 5 starts at
    // bit 10: byte 1, shifted right by 8 - 2 - 2 = 4.
    const std::uint32_t bit = x * bits;
    const std::uint32_t s = (row[bit / 8] >> (8 - bits - bit % 8)) & max;
    if (format.indexed()) {
      out[x] = palette_colour(palette, s);
    } else {
      const float level = static_cast<float>(s) / static_cast<float>(max);
      out[x] = {level, level, level, 1.0f};
    }
  }
}

}  // namespace

bool can_unpack(const PixelFormatInfo& format) { return format.model != ColourModel::channels; }

void unpack_row(const PixelFormatInfo& format, const std::uint8_t* row, std::uint32_t width,
                std::span<const std::uint32_t> palette, PivotPixel* out) {
  switch (format.packing) {
    case Packing::sub_byte:
      return unpack_sub_byte(format, row, width, palette, out);
    case Packing::bit_fields:
      return unpack_fields(format, row, width, out);
    case Packing::shared_exponent:
      return unpack_shared_exponent<true>(row, width, out);
    case Packing::samples:
      break;
  }
  // Only one-byte indices arrive here; narrower ones were taken by the sub-byte path.
  if (format.indexed()) {
    for (std::uint32_t x = 0; x < width; ++x) out[x] = palette_colour(palette, row[x]);
    return;
  }
  if (format.numeric == Numeric::unsigned_integer) {
    return format.bits_per_channel == 8 ? unpack_unorm<std::uint8_t>(format, row, width, out)
                                        : unpack_unorm<std::uint16_t>(format, row, width, out);
  }
  unpack_linear_samples<true>(format, row, width, out);
}

void unpack_linear_row(const PixelFormatInfo& format, const std::uint8_t* row, std::uint32_t width,
                       PivotPixel* out) {
  // Tested before the numeric kind, since a shared-exponent format may be listed as
  // unsigned_integer, for which unpack_linear_samples writes nothing.
  if (format.packing == Packing::shared_exponent) return unpack_shared_exponent<false>(row, width, out);
  unpack_linear_samples<false>(format, row, width, out);
}

}  // namespace tessalind::platform::wic
