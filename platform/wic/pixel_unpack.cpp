#include "platform/wic/pixel_unpack.h"

#include <cmath>
#include <cstring>

#include "platform/wic/sample_encoding.h"

namespace tessalind::platform::wic {

namespace {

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

// Channel values (0 to 1 for integers) into a pivot pixel, by the format's colour model.
PivotPixel assemble(const PixelFormatInfo& format, const float* v) {
  float r = 0, g = 0, b = 0, a = 1, grey = 0, c = 0, m = 0, y = 0, k = 0;
  for (std::uint32_t i = 0; i < format.channel_count; ++i) {
    switch (format.channels[i]) {
      case Channel::red:
        r = v[i];
        break;
      case Channel::green:
        g = v[i];
        break;
      case Channel::blue:
        b = v[i];
        break;
      case Channel::alpha:
        a = v[i];
        break;
      case Channel::grey:
        grey = v[i];
        break;
      case Channel::cyan:
        c = v[i];
        break;
      case Channel::magenta:
        m = v[i];
        break;
      case Channel::yellow:
        y = v[i];
        break;
      case Channel::black:
        k = v[i];
        break;
      case Channel::padding:
      case Channel::other:
        break;
    }
  }
  switch (format.model) {
    case ColourModel::grey:
      r = g = b = grey;
      break;
    case ColourModel::alpha_only:
      r = g = b = 0;
      break;
    case ColourModel::cmyk:
      r = (1 - c) * (1 - k);
      g = (1 - m) * (1 - k);
      b = (1 - y) * (1 - k);
      break;
    default:
      break;
  }
  return {r, g, b, a};
}

// Linear light with premultiplied or straight alpha into the pivot's encoding.
PivotPixel from_linear(PivotPixel p, bool premultiplied) {
  if (premultiplied) {
    const float inverse = p.a > 0 ? 1.0f / p.a : 0.0f;
    p.r *= inverse;
    p.g *= inverse;
    p.b *= inverse;
  }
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
  const int a_slot = format.alpha == Alpha::premultiplied ? alpha_slot(format) : -1;
  float v[9];
  for (std::uint32_t x = 0; x < width; ++x, row += n * sizeof(T)) {
    const std::uint64_t a = a_slot >= 0 ? load<T>(row + a_slot * sizeof(T)) : max;
    for (std::uint32_t i = 0; i < n; ++i) {
      std::uint64_t s = load<T>(row + i * sizeof(T));
      if (a_slot >= 0 && static_cast<int>(i) != a_slot) s = a == 0 ? 0 : std::min(max, (s * max + a / 2) / a);
      v[i] = static_cast<float>(s) / static_cast<float>(max);
    }
    out[x] = assemble(format, v);
  }
}

// Linear samples (fixed point, half or float).
template <typename Read>
void unpack_linear(const PixelFormatInfo& format, const std::uint8_t* row, std::uint32_t width,
                   std::uint32_t size, Read read, PivotPixel* out) {
  const std::uint32_t n = format.channel_count;
  float v[9];
  for (std::uint32_t x = 0; x < width; ++x, row += n * size) {
    for (std::uint32_t i = 0; i < n; ++i) v[i] = read(row + i * size);
    out[x] = from_linear(assemble(format, v), format.alpha == Alpha::premultiplied);
  }
}

void unpack_fields(const PixelFormatInfo& format, const std::uint8_t* row, std::uint32_t width,
                   PivotPixel* out) {
  const std::uint32_t bytes = format.bits_per_pixel / 8;
  float v[4];
  for (std::uint32_t x = 0; x < width; ++x, row += bytes) {
    const std::uint32_t word = bytes == 2 ? load<std::uint16_t>(row) : load<std::uint32_t>(row);
    std::uint32_t shift = 0;
    for (std::uint32_t i = 0; i < format.channel_count; ++i) {
      const std::uint32_t bits = format.field_bits[i];
      const std::uint32_t max = (1u << bits) - 1;
      const std::uint32_t s = (word >> shift) & max;
      shift += bits;
      const bool biased = format.extended_range && format.channels[i] != Channel::alpha;
      v[i] = biased ? (static_cast<float>(s) - 384.0f) / 510.0f
                    : static_cast<float>(s) / static_cast<float>(max);
    }
    out[x] = assemble(format, v);
  }
}

void unpack_shared_exponent(const std::uint8_t* row, std::uint32_t width, PivotPixel* out) {
  for (std::uint32_t x = 0; x < width; ++x, row += 4) {
    const float scale = row[3] == 0 ? 0.0f : std::ldexp(1.0f, row[3] - 136);
    out[x] = from_linear({row[0] * scale, row[1] * scale, row[2] * scale, 1.0f}, false);
  }
}

void unpack_sub_byte(const PixelFormatInfo& format, const std::uint8_t* row, std::uint32_t width,
                     std::span<const std::uint32_t> palette, PivotPixel* out) {
  const std::uint32_t bits = format.bits_per_pixel;
  const std::uint32_t max = (1u << bits) - 1;
  for (std::uint32_t x = 0; x < width; ++x) {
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
      return unpack_shared_exponent(row, width, out);
    case Packing::samples:
      break;
  }
  if (format.indexed()) {
    for (std::uint32_t x = 0; x < width; ++x) out[x] = palette_colour(palette, row[x]);
    return;
  }
  switch (format.numeric) {
    case Numeric::unsigned_integer:
      return format.bits_per_channel == 8 ? unpack_unorm<std::uint8_t>(format, row, width, out)
                                          : unpack_unorm<std::uint16_t>(format, row, width, out);
    case Numeric::fixed_point:
      if (format.bits_per_channel == 16)
        return unpack_linear(
            format, row, width, 2,
            [](const std::uint8_t* p) { return static_cast<float>(load<std::int16_t>(p)) / 8192.0f; }, out);
      return unpack_linear(
          format, row, width, 4,
          [](const std::uint8_t* p) { return static_cast<float>(load<std::int32_t>(p)) / 16777216.0f; }, out);
    case Numeric::half_float:
      return unpack_linear(
          format, row, width, 2, [](const std::uint8_t* p) { return half_to_float(load<std::uint16_t>(p)); },
          out);
    case Numeric::float32:
      return unpack_linear(
          format, row, width, 4, [](const std::uint8_t* p) { return load<float>(p); }, out);
  }
}

}  // namespace tessalind::platform::wic
