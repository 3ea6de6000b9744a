#include "platform/wic/linear_route.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/wic/pixel_unpack.h"
#include "platform/wic/sample_encoding.h"

namespace tessalind::platform::wic {
namespace {

std::uint8_t reference(float v) { return static_cast<std::uint8_t>(to_unorm(srgb_from_linear(v), 255)); }

float float_of(std::uint32_t bits) {
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

// How far either side of each level's edge the search's answer is checked, in steps of one float.
constexpr std::uint32_t checked_neighbours = 256;

// For each level k from 1 to 255, the bits of the smallest non-negative float the curve takes to k or more;
// positive floats order as their bits do. Not exact when the curve is found not to rise cleanly through an
// edge.
struct Levels {
  std::array<float, 255> edges;
  bool exact;
};

// How many of the edges v reaches; NaN and negatives reach none.
std::uint8_t level_of(const std::array<float, 255>& edges, float v) {
  if (!(v >= edges[0])) return 0;
  return static_cast<std::uint8_t>(std::upper_bound(edges.begin(), edges.end(), v) - edges.begin());
}

Levels find_levels() {
  Levels levels{};
  constexpr std::uint32_t infinity = 0x7F800000u;
  for (std::uint32_t k = 1; k <= 255; ++k) {
    std::uint32_t low = 0, high = infinity;  // reference(low) < k <= reference(high)
    while (high - low > 1) {
      const std::uint32_t middle = low + (high - low) / 2;
      (reference(float_of(middle)) >= k ? high : low) = middle;
    }
    levels.edges[k - 1] = float_of(high);
  }
  levels.exact = true;
  for (std::uint32_t k = 1; k <= 255 && levels.exact; ++k) {
    std::uint32_t edge;
    std::memcpy(&edge, &levels.edges[k - 1], 4);
    for (std::uint32_t bits = edge - std::min(edge, checked_neighbours); bits <= edge + checked_neighbours;
         ++bits) {
      const float v = float_of(bits);
      if (level_of(levels.edges, v) != reference(v)) levels.exact = false;
    }
  }
  return levels;
}

const Levels& levels() {
  static const Levels found = find_levels();
  return found;
}

bool is_eight_bit_target(const PixelFormatInfo& format) {
  return format.packing == Packing::samples && format.numeric == Numeric::unsigned_integer &&
         format.bits_per_channel == 8 &&
         (format.model == ColourModel::rgb || format.model == ColourModel::alpha_only);
}

bool is_linear_source(const PixelFormatInfo& format) {
  if (format.packing == Packing::shared_exponent) return true;
  return format.packing == Packing::samples && format.numeric != Numeric::unsigned_integer &&
         (format.model == ColourModel::rgb || format.model == ColourModel::grey ||
          format.model == ColourModel::alpha_only);
}

}  // namespace

std::uint8_t srgb8_of_linear(float v) {
  const Levels& found = levels();
  return found.exact ? level_of(found.edges, v) : reference(v);
}

bool linear_route_takes(const PixelFormatInfo& from, const PixelFormatInfo& to) {
  return is_linear_source(from) && is_eight_bit_target(to) && levels().exact;
}

void convert_linear_row(const PixelFormatInfo& from, const PixelFormatInfo& to, const std::uint8_t* in,
                        std::uint8_t* out, std::uint32_t width) {
  constexpr std::uint32_t piece = 256;
  PivotPixel pixels[piece];
  const bool premultiplied = to.alpha == Alpha::premultiplied;
  const std::array<float, 255>& edges = levels().edges;  // exact, or the route is not taken
  const std::uint64_t in_pixel_bytes = from.bits_per_pixel / 8;
  for (std::uint32_t x = 0; x < width; x += piece) {
    const std::uint32_t count = std::min(piece, width - x);
    unpack_linear_row(from, in + x * in_pixel_bytes, count, pixels);
    for (std::uint32_t i = 0; i < count; ++i, out += to.channel_count) {
      const PivotPixel& p = pixels[i];
      const std::uint32_t a = to_unorm(p.a, 255);
      for (std::uint32_t c = 0; c < to.channel_count; ++c) {
        std::uint32_t s;
        switch (to.channels[c]) {
          case Channel::red:
            s = level_of(edges, p.r);
            break;
          case Channel::green:
            s = level_of(edges, p.g);
            break;
          case Channel::blue:
            s = level_of(edges, p.b);
            break;
          case Channel::alpha:
            out[c] = static_cast<std::uint8_t>(a);
            continue;
          default:  // padding
            out[c] = 0xFF;
            continue;
        }
        out[c] = static_cast<std::uint8_t>(premultiplied ? premultiply8(s, a) : s);
      }
    }
  }
}

}  // namespace tessalind::platform::wic
