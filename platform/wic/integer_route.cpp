#include "platform/wic/integer_route.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "platform/wic/pixel_pack.h"
#include "platform/wic/pixel_unpack.h"
#include "platform/wic/sample_encoding.h"

namespace tessalind::platform::wic {
namespace {

bool carries_integers(const PixelFormatInfo& format) {
  if (format.linear()) return false;
  if (format.packing == Packing::sub_byte) return true;
  if (format.packing != Packing::samples) return false;
  if (format.bits_per_channel != 8 && format.bits_per_channel != 16) return false;
  return format.model == ColourModel::rgb || format.model == ColourModel::grey ||
         format.model == ColourModel::alpha_only || format.model == ColourModel::indexed;
}

// A source sample's value as the pivot holds it, s / max in floats, rounded to a target's 0..target_max.
template <std::uint32_t SourceMax, std::uint32_t TargetMax>
const auto& sample_table() {
  static const auto table = [] {
    auto values = std::make_unique<std::array<std::uint16_t, SourceMax + 1>>();
    for (std::uint32_t s = 0; s <= SourceMax; ++s)
      (*values)[s] = static_cast<std::uint16_t>(
          to_unorm(static_cast<float>(s) / static_cast<float>(SourceMax), TargetMax));
    return values;
  }();
  return *table;
}

// One pixel, straight, at its source's precision (0..max): red, green, blue, alpha, then max itself, which
// stands for padding.
struct Straight {
  std::uint32_t r, g, b, a, one;
};

template <typename T>
std::uint32_t load(const std::uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

struct Roles {
  int r = -1, g = -1, b = -1, a = -1, grey = -1;
};

Roles roles_of(const PixelFormatInfo& format) {
  Roles roles;
  for (int i = 0; i < format.channel_count; ++i) {
    switch (format.channels[i]) {
      case Channel::red:
        roles.r = i;
        break;
      case Channel::green:
        roles.g = i;
        break;
      case Channel::blue:
        roles.b = i;
        break;
      case Channel::alpha:
        roles.a = i;
        break;
      case Channel::grey:
        roles.grey = i;
        break;
      default:
        break;
    }
  }
  return roles;
}

// Samples of T, straight or premultiplied: each role read from its slot, or its constant where the format
// has none (0 for colour, max for alpha).
// Samples of T, N a pixel: each role read from its slot among the samples, or from the constants kept after
// them where the format has none (0 for colour, max for alpha); premultiplied ones divided back as the pivot
// divides them.
template <typename T, std::uint32_t N>
void unpack_samples(const std::uint8_t (&slots)[4], bool premultiplied, const std::uint8_t* in,
                    std::uint32_t width, Straight* out) {
  constexpr std::uint32_t max = sizeof(T) == 1 ? 255 : 65535;
  for (std::uint32_t x = 0; x < width; ++x, in += N * sizeof(T)) {
    std::uint32_t values[N + 2];
    for (std::uint32_t i = 0; i < N; ++i) values[i] = load<T>(in + i * sizeof(T));
    values[N] = 0;
    values[N + 1] = max;
    Straight p{values[slots[0]], values[slots[1]], values[slots[2]], values[slots[3]], max};
    if (premultiplied) {
      const std::uint64_t a = p.a;
      auto straight = [a](std::uint32_t c) {
        return a == 0 ? 0u
                      : static_cast<std::uint32_t>(
                            std::min<std::uint64_t>(max, (c * std::uint64_t{max} + a / 2) / a));
      };
      p.r = straight(p.r), p.g = straight(p.g), p.b = straight(p.b);
    }
    out[x] = p;
  }
}

template <typename T>
void unpack_samples(const PixelFormatInfo& format, const std::uint8_t* in, std::uint32_t width,
                    Straight* out) {
  const Roles roles = roles_of(format);
  const int n = format.channel_count;
  const auto slot = [n](int role, int absent) {
    return static_cast<std::uint8_t>(role >= 0 ? role : n + absent);
  };
  const bool grey = format.model == ColourModel::grey;
  const std::uint8_t slots[4] = {slot(grey ? roles.grey : roles.r, 0), slot(grey ? roles.grey : roles.g, 0),
                                 slot(grey ? roles.grey : roles.b, 0), slot(roles.a, 1)};
  const bool premultiplied = format.alpha == Alpha::premultiplied;
  switch (n) {
    case 1:
      return unpack_samples<T, 1>(slots, premultiplied, in, width, out);
    case 2:
      return unpack_samples<T, 2>(slots, premultiplied, in, width, out);
    case 3:
      return unpack_samples<T, 3>(slots, premultiplied, in, width, out);
    default:
      return unpack_samples<T, 4>(slots, premultiplied, in, width, out);
  }
}

// The pixels of a row, straight and at the source's precision, max being 1 << bits minus one.
void unpack_straight(const PixelFormatInfo& format, const std::uint8_t* in, std::uint32_t width,
                     std::span<const WICColor> palette, Straight* out) {
  const auto colour = [&](std::uint32_t index) {
    const WICColor c = index < palette.size() ? palette[index] : 0xFF000000u;
    return Straight{(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, c >> 24, 255};
  };
  if (format.packing == Packing::sub_byte) {
    const std::uint32_t bits = format.bits_per_pixel, max = (1u << bits) - 1;
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t bit = x * bits;
      const std::uint32_t s = (in[bit / 8] >> (8 - bits - bit % 8)) & max;
      out[x] = format.indexed() ? colour(s) : Straight{s, s, s, max, max};
    }
    return;
  }
  if (format.indexed()) {
    for (std::uint32_t x = 0; x < width; ++x) out[x] = colour(in[x]);
    return;
  }
  if (format.bits_per_channel == 16)
    unpack_samples<std::uint16_t>(format, in, width, out);
  else
    unpack_samples<std::uint8_t>(format, in, width, out);
}

// The tables from a source's precision to a target's, and the source's maximum.
struct SampleMap {
  const std::uint16_t* values;
  std::uint32_t source_max;
};

template <std::uint32_t TargetMax>
SampleMap sample_map(std::uint32_t source_max) {
  switch (source_max) {
    case 1:
      return {sample_table<1, TargetMax>().data(), 1};
    case 3:
      return {sample_table<3, TargetMax>().data(), 3};
    case 15:
      return {sample_table<15, TargetMax>().data(), 15};
    case 255:
      return {sample_table<255, TargetMax>().data(), 255};
    default:
      return {sample_table<65535, TargetMax>().data(), 65535};
  }
}

// Straight targets of colour, alpha and padding: each sample a table look-up, N samples a pixel. A sample
// of the target's own precision goes through the pivot unchanged and needs no table.
template <typename T, std::uint32_t N, bool SamePrecision>
void pack_plain(const std::uint16_t* map, const std::uint8_t (&source_of)[9], const Straight* in,
                std::uint32_t width, std::uint8_t* out) {
  for (std::uint32_t x = 0; x < width; ++x, out += N * sizeof(T)) {
    const std::uint32_t values[5] = {in[x].r, in[x].g, in[x].b, in[x].a, in[x].one};
    for (std::uint32_t i = 0; i < N; ++i) {
      const T v = static_cast<T>(SamePrecision ? values[source_of[i]] : map[values[source_of[i]]]);
      std::memcpy(out + i * sizeof(T), &v, sizeof(T));
    }
  }
}

template <typename T, std::uint32_t N>
void pack_plain(const std::uint16_t* map, bool same_precision, const std::uint8_t (&source_of)[9],
                const Straight* in, std::uint32_t width, std::uint8_t* out) {
  if (same_precision)
    pack_plain<T, N, true>(map, source_of, in, width, out);
  else
    pack_plain<T, N, false>(map, source_of, in, width, out);
}

template <typename T>
void pack_straight(const PixelFormatInfo& format, const Straight* in, std::uint32_t width,
                   std::uint32_t source_max, std::uint8_t* out) {
  constexpr std::uint32_t max = sizeof(T) == 1 ? 255 : 65535;
  const SampleMap map = sample_map<max>(source_max);
  // Where each stored sample comes from among a Straight's values, when none needs more than a look-up.
  std::uint8_t source_of[9] = {};
  bool plain = format.alpha != Alpha::premultiplied;
  for (std::uint32_t i = 0; i < format.channel_count; ++i) {
    switch (format.channels[i]) {
      case Channel::red:
        source_of[i] = 0;
        break;
      case Channel::green:
        source_of[i] = 1;
        break;
      case Channel::blue:
        source_of[i] = 2;
        break;
      case Channel::alpha:
        source_of[i] = 3;
        break;
      case Channel::grey:
        plain = false;
        break;
      default:  // padding, read as the source's maximum
        source_of[i] = 4;
    }
  }
  const bool same = source_max == max;
  if (plain && format.channel_count == 3)
    return pack_plain<T, 3>(map.values, same, source_of, in, width, out);
  if (plain && format.channel_count == 4)
    return pack_plain<T, 4>(map.values, same, source_of, in, width, out);
  if (plain && format.channel_count == 1)
    return pack_plain<T, 1>(map.values, same, source_of, in, width, out);
  const bool premultiplied = format.alpha == Alpha::premultiplied;
  const std::uint32_t n = format.channel_count;
  const float scale = static_cast<float>(source_max);
  for (std::uint32_t x = 0; x < width; ++x, out += n * sizeof(T)) {
    const Straight& p = in[x];
    const std::uint32_t a = map.values[p.a];
    for (std::uint32_t i = 0; i < n; ++i) {
      std::uint32_t s;
      bool colour = true;
      switch (format.channels[i]) {
        case Channel::red:
          s = map.values[p.r];
          break;
        case Channel::green:
          s = map.values[p.g];
          break;
        case Channel::blue:
          s = map.values[p.b];
          break;
        case Channel::grey:
          s = to_unorm(grey_of({static_cast<float>(p.r) / scale, static_cast<float>(p.g) / scale,
                                static_cast<float>(p.b) / scale, 1.0f}),
                       max);
          break;
        case Channel::alpha:
          s = a, colour = false;
          break;
        default:  // padding
          s = max, colour = false;
      }
      if (premultiplied && colour) {
        if constexpr (sizeof(T) == 1)
          s = premultiply8(s, a);
        else
          s = static_cast<std::uint32_t>((2 * std::uint64_t{s} * a + max) / (2 * max));
      }
      const T v = static_cast<T>(s);
      std::memcpy(out + i * sizeof(T), &v, sizeof(T));
    }
  }
}

std::uint32_t source_max_of(const PixelFormatInfo& format) {
  if (format.indexed()) return 255;
  if (format.packing == Packing::sub_byte) return (1u << format.bits_per_pixel) - 1;
  return format.bits_per_channel == 16 ? 65535 : 255;
}

// Straight samples into straight samples of the same precision and no grey to weigh: each stored sample is a
// source sample moved, or a constant kept after them (0 for a colour the source lacks, max for alpha and
// padding), with no table and no staging.
template <typename T, std::uint32_t In, std::uint32_t Out>
void rearrange(const std::uint8_t (&source_of)[9], const std::uint8_t* in, std::uint8_t* out,
               std::uint32_t width) {
  constexpr T max = static_cast<T>(~T{0});
  for (std::uint32_t x = 0; x < width; ++x, in += In * sizeof(T), out += Out * sizeof(T)) {
    T values[In + 2];
    std::memcpy(values, in, In * sizeof(T));
    values[In] = 0;
    values[In + 1] = max;
    for (std::uint32_t i = 0; i < Out; ++i)
      std::memcpy(out + i * sizeof(T), &values[source_of[i]], sizeof(T));
  }
}

template <typename T, std::uint32_t In>
bool rearrange(std::uint32_t out_count, const std::uint8_t (&source_of)[9], const std::uint8_t* in,
               std::uint8_t* out, std::uint32_t width) {
  switch (out_count) {
    case 1:
      return rearrange<T, In, 1>(source_of, in, out, width), true;
    case 3:
      return rearrange<T, In, 3>(source_of, in, out, width), true;
    case 4:
      return rearrange<T, In, 4>(source_of, in, out, width), true;
    default:
      return false;
  }
}

// Whether the two formats are such, and if so the rows rearranged.
bool try_rearranging(const PixelFormatInfo& from, const PixelFormatInfo& to, const std::uint8_t* in,
                     std::uint8_t* out, std::uint32_t width) {
  if (from.packing != Packing::samples || from.indexed() || from.alpha == Alpha::premultiplied ||
      to.alpha == Alpha::premultiplied || from.bits_per_channel != to.bits_per_channel)
    return false;
  const Roles roles = roles_of(from);
  const bool grey = from.model == ColourModel::grey;
  const std::uint32_t n = from.channel_count;
  const auto slot = [n](int role, std::uint32_t absent) {
    return static_cast<std::uint8_t>(role >= 0 ? role : n + absent);
  };
  std::uint8_t source_of[9] = {};
  for (std::uint32_t i = 0; i < to.channel_count; ++i) {
    switch (to.channels[i]) {
      case Channel::red:
        source_of[i] = slot(grey ? roles.grey : roles.r, 0);
        break;
      case Channel::green:
        source_of[i] = slot(grey ? roles.grey : roles.g, 0);
        break;
      case Channel::blue:
        source_of[i] = slot(grey ? roles.grey : roles.b, 0);
        break;
      case Channel::alpha:
        source_of[i] = slot(roles.a, 1);
        break;
      case Channel::grey:
        return false;  // weighed in floats
      default:
        source_of[i] = static_cast<std::uint8_t>(n + 1);
    }
  }
  const bool wide = from.bits_per_channel == 16;
  switch (n) {
    case 1:
      return wide ? rearrange<std::uint16_t, 1>(to.channel_count, source_of, in, out, width)
                  : rearrange<std::uint8_t, 1>(to.channel_count, source_of, in, out, width);
    case 3:
      return wide ? rearrange<std::uint16_t, 3>(to.channel_count, source_of, in, out, width)
                  : rearrange<std::uint8_t, 3>(to.channel_count, source_of, in, out, width);
    case 4:
      return wide ? rearrange<std::uint16_t, 4>(to.channel_count, source_of, in, out, width)
                  : rearrange<std::uint8_t, 4>(to.channel_count, source_of, in, out, width);
    default:
      return false;
  }
}

}  // namespace

bool integer_route_takes(const PixelFormatInfo& from, const PixelFormatInfo& to) {
  return carries_integers(from) && carries_integers(to) && !to.indexed() && to.packing == Packing::samples;
}

void convert_integer_row(const PixelFormatInfo& from, const PixelFormatInfo& to, const std::uint8_t* in,
                         std::uint8_t* out, std::uint32_t width, std::span<const WICColor> palette) {
  if (try_rearranging(from, to, in, out, width)) return;
  // A piece at a time, through a buffer on the stack.
  constexpr std::uint32_t piece = 256;
  Straight pixels[piece];
  const std::uint32_t source_max = source_max_of(from);
  const std::uint64_t out_pixel_bytes = to.bits_per_pixel / 8;
  for (std::uint32_t x = 0; x < width; x += piece) {
    const std::uint32_t count = std::min(piece, width - x);
    // Sub-byte rows start at a byte: pieces of 256 pixels always do.
    unpack_straight(from, in + from.row_bytes(x), count, palette, pixels);
    if (to.bits_per_channel == 8)
      pack_straight<std::uint8_t>(to, pixels, count, source_max, out + x * out_pixel_bytes);
    else
      pack_straight<std::uint16_t>(to, pixels, count, source_max, out + x * out_pixel_bytes);
  }
}

}  // namespace tessalind::platform::wic
