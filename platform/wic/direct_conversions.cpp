/*
 * Picks a function that converts one row of pixels straight between two formats, and defines those
 * functions. find_direct_conversion looks first through a list of format pairs served by the
 * vectorised kernels and the palette lookup, then in a compile-time table of integer_pair
 * instantiations addressed by the places of the source and the target in one format list. The row
 * functions written here keep nothing from one row to the next, so a caller can look one up once
 * and use it for a whole image. They share a 65536-byte narrowing table, built on first use and
 * only read afterwards.
 */
#include "platform/wic/direct_conversions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/wic/pixel_pack.h"
#include "platform/wic/pixel_unpack.h"
#include "platform/wic/row_kernels.h"
#include "platform/wic/sample_encoding.h"

namespace tessalind::platform::wic {

namespace {

// Three and four bytes a pixel, moved and premultiplied by the vectorised kernels.
template <auto RowKernels::*Kernel>
void kernel(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width, std::span<const WICColor>) {
  (row_kernels().*Kernel)(in, out, width);
}

// Looks up indices of 1, 2, 4 or 8 bits, packed from the high end of each byte, and writes four
// bytes a pixel. Premultiplied is a template argument, so the straight-alpha version carries no
// multiplication.
template <std::uint32_t Bits, bool Premultiplied>
void indexed_to_bgra(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width,
                     std::span<const WICColor> palette) {
  constexpr std::uint32_t mask = (1u << Bits) - 1;
  for (std::uint32_t x = 0; x < width; ++x, out += 4) {
    // With Bits = 2 and x = 5, bit is 10: the index lies in byte 1, and a shift by 8 - 2 - 2 = 4
    // brings it to the bottom for the mask. With Bits = 8 the shift is 0 and the whole byte is the
    // index.
    const std::uint32_t bit = x * Bits;
    const std::uint32_t index = (in[bit / 8] >> (8 - Bits - bit % 8)) & mask;
    // An index past the end of the palette becomes opaque black rather than a read outside the
    // span, so a palette may hold fewer colours than the index width allows. Premultiplying leaves
    // this black unchanged.
    WICColor c = index < palette.size() ? palette[index] : 0xFF000000u;
    if constexpr (Premultiplied) {
      const std::uint32_t a = c >> 24;
      c = a << 24 | premultiply8((c >> 16) & 0xFF, a) << 16 | premultiply8((c >> 8) & 0xFF, a) << 8 |
          premultiply8(c & 0xFF, a);
    }
    // A WICColor is 0xAARRGGBB, so on a little-endian machine its bytes land as blue, green, red,
    // alpha. The copy also works when out is not aligned to four bytes.
    std::memcpy(out, &c, 4);
  }
}

// Where an integer format keeps its samples, for the conversions written once for every pair.
struct Layout {
  std::uint8_t sample_bytes;  // 1 or 2
  std::uint8_t samples;       // 1 (grey), 3, or 4 (alpha or padding last)
  // Makes no difference for grey, whose one sample serves as red, green and blue.
  bool red_first;
  bool alpha;  // the fourth sample is alpha rather than padding
  // When set, integer_pair divides the colour by the fourth sample, so it needs alpha to be set as
  // well.
  bool premultiplied;
};

// The values follow the order of Layout's fields. pbgra16, for example, has 2 bytes a sample, 4
// samples, blue first, a real alpha and colour already multiplied by it. They are constexpr
// because integer_pair takes them as template arguments.
constexpr Layout grey8{1, 1, false, false, false}, bgr8{1, 3, false, false, false},
    rgb8{1, 3, true, false, false}, bgrx8{1, 4, false, false, false}, rgbx8{1, 4, true, false, false},
    bgra8{1, 4, false, true, false}, rgba8{1, 4, true, true, false}, pbgra8{1, 4, false, true, true},
    prgba8{1, 4, true, true, true}, grey16{2, 1, false, false, false}, bgr16{2, 3, false, false, false},
    rgb16{2, 3, true, false, false}, rgbx16{2, 4, true, false, false}, bgra16{2, 4, false, true, false},
    rgba16{2, 4, true, true, false}, pbgra16{2, 4, false, true, true}, prgba16{2, 4, true, true, true};

// A 16-bit sample as the pivot takes it to 8 bits: through s / 65535 as a float, rounded.
const std::uint8_t* eight_bits_of_sixteen() {
  // A function-local static is initialised once even when several threads arrive together, and the
  // table then stays valid until the program ends.
  static const auto table = [] {
    auto bytes = std::make_unique<std::uint8_t[]>(65536);
    // Sample 255 gives 255 / 65535 * 255 = 0.99, which rounds to 1, where taking the high byte
    // would give 0. A plain shift would therefore break the match with the pivot.
    for (std::uint32_t s = 0; s < 65536; ++s)
      bytes[s] = static_cast<std::uint8_t>(to_unorm(static_cast<float>(s) / 65535.0f, 255));
    return bytes;
  }();
  return table.get();
}

// The pivot's steps on integers: a straight colour at the source's precision, unpremultiplied there as the
// pivot does; then 8-bit samples, grey weighed in floats of the source's samples exactly as the pivot
// weighs them, and premultiplied by the 8-bit rule.
template <Layout From, Layout To>
void integer_pair(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width, std::span<const WICColor>) {
  // Static, so that the straight lambda can hand it to std::min by reference without capturing it.
  static constexpr std::uint32_t max = From.sample_bytes == 1 ? 255 : 65535;
  // Fetched once a row rather than once a sample. It stays null for 8-bit sources, for which eight
  // returns the sample itself and does not touch it.
  const std::uint8_t* narrow = From.sample_bytes == 2 ? eight_bits_of_sixteen() : nullptr;
  auto eight = [narrow](std::uint32_t s) {
    return static_cast<std::uint8_t>(From.sample_bytes == 1 ? s : narrow[s]);
  };
  for (std::uint32_t x = 0; x < width; ++x, in += From.samples * From.sample_bytes, out += To.samples) {
    // Only the first From.samples entries are filled. The fourth is read only when From.alpha is
    // set, which is the case for four-sample layouts alone.
    std::uint32_t s[4];
    for (int i = 0; i < From.samples; ++i) {
      if constexpr (From.sample_bytes == 1) {
        s[i] = in[i];
      } else {
        std::uint16_t v;
        // Copied bytewise because a row pointer need not be aligned for 16-bit reads. The sample
        // is taken in the machine's own byte order.
        std::memcpy(&v, in + 2 * i, 2);
        s[i] = v;
      }
    }
    std::uint32_t r, g, b;
    if constexpr (From.samples == 1) {
      r = g = b = s[0];
    } else {
      r = s[From.red_first ? 0 : 2], g = s[1], b = s[From.red_first ? 2 : 0];
    }
    // A source without alpha counts as fully opaque, and whatever its padding holds is ignored.
    const std::uint32_t a = From.alpha ? s[3] : max;
    if constexpr (From.premultiplied) {
      // Divides alpha out with rounding: p = 64 and a = 128 at 8 bits give (64 * 255 + 64) / 128 =
      // 128. Zero alpha gives black and avoids a division by zero. A colour larger than its alpha
      // would exceed the range, so it is cut to max, which also keeps it a valid index into the
      // narrowing table.
      auto straight = [a](std::uint32_t p) {
        return a == 0 ? 0
                      : std::min<std::uint32_t>(
                            max, static_cast<std::uint32_t>((std::uint64_t{p} * max + a / 2) / a));
      };
      r = straight(r), g = straight(g), b = straight(b);
    }
    // Grey output is weighed from the unrounded source samples, before any narrowing to 8 bits,
    // since narrowing first could change the last digit. Alpha is dropped: a half-transparent
    // pixel gives the grey of its straight colour.
    if constexpr (To.samples == 1) {
      const float fr = static_cast<float>(r) / static_cast<float>(max),
                  fg = static_cast<float>(g) / static_cast<float>(max),
                  fb = static_cast<float>(b) / static_cast<float>(max);
      out[0] = static_cast<std::uint8_t>(to_unorm(grey_of({fr, fg, fb, 1.0f}), 255));
      continue;
    }
    std::uint32_t r8 = eight(r), g8 = eight(g), b8 = eight(b);
    const std::uint32_t a8 = eight(a);
    // Has to follow the narrowing of both colour and alpha, as the 8-bit rule works on 8-bit
    // values. Multiplying at 16 bits and narrowing afterwards could round differently from the
    // pivot.
    if constexpr (To.premultiplied)
      r8 = premultiply8(r8, a8), g8 = premultiply8(g8, a8), b8 = premultiply8(b8, a8);
    out[0] = static_cast<std::uint8_t>(To.red_first ? r8 : b8);
    out[1] = static_cast<std::uint8_t>(g8);
    out[2] = static_cast<std::uint8_t>(To.red_first ? b8 : r8);
    // A padding byte is written as 0xFF, so the fourth byte is defined even where the format
    // ignores it.
    if constexpr (To.samples == 4) out[3] = static_cast<std::uint8_t>(To.alpha ? a8 : 0xFF);
  }
}

// Holds references to the format identifiers, which must outlive the list; the entries below use
// the global ones.
struct Route {
  const GUID& from;
  const GUID& to;
  DirectConversion convert;
};

// The vectorised pairs, taken before the ones written once for every pair. Swapping premultiplied pixels
// keeps their bytes, as the pivot does for every pixel whose colour is within its alpha.
const Route kernel_routes[] = {
    {GUID_WICPixelFormat24bppBGR, GUID_WICPixelFormat32bppBGRA, kernel<&RowKernels::widen>},
    {GUID_WICPixelFormat24bppBGR, GUID_WICPixelFormat32bppPBGRA, kernel<&RowKernels::widen>},
    {GUID_WICPixelFormat24bppBGR, GUID_WICPixelFormat32bppBGR, kernel<&RowKernels::widen>},
    {GUID_WICPixelFormat24bppRGB, GUID_WICPixelFormat32bppRGBA, kernel<&RowKernels::widen>},
    {GUID_WICPixelFormat24bppRGB, GUID_WICPixelFormat32bppPRGBA, kernel<&RowKernels::widen>},
    {GUID_WICPixelFormat24bppRGB, GUID_WICPixelFormat32bppRGB, kernel<&RowKernels::widen>},
    {GUID_WICPixelFormat24bppBGR, GUID_WICPixelFormat32bppRGBA, kernel<&RowKernels::widen_swapped>},
    {GUID_WICPixelFormat24bppBGR, GUID_WICPixelFormat32bppPRGBA, kernel<&RowKernels::widen_swapped>},
    {GUID_WICPixelFormat24bppBGR, GUID_WICPixelFormat32bppRGB, kernel<&RowKernels::widen_swapped>},
    {GUID_WICPixelFormat24bppRGB, GUID_WICPixelFormat32bppBGRA, kernel<&RowKernels::widen_swapped>},
    {GUID_WICPixelFormat24bppRGB, GUID_WICPixelFormat32bppPBGRA, kernel<&RowKernels::widen_swapped>},
    {GUID_WICPixelFormat24bppRGB, GUID_WICPixelFormat32bppBGR, kernel<&RowKernels::widen_swapped>},
    {GUID_WICPixelFormat32bppBGR, GUID_WICPixelFormat24bppBGR, kernel<&RowKernels::narrow>},
    {GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormat24bppBGR, kernel<&RowKernels::narrow>},
    {GUID_WICPixelFormat32bppRGB, GUID_WICPixelFormat24bppRGB, kernel<&RowKernels::narrow>},
    {GUID_WICPixelFormat32bppRGBA, GUID_WICPixelFormat24bppRGB, kernel<&RowKernels::narrow>},
    {GUID_WICPixelFormat32bppBGR, GUID_WICPixelFormat24bppRGB, kernel<&RowKernels::narrow_swapped>},
    {GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormat24bppRGB, kernel<&RowKernels::narrow_swapped>},
    {GUID_WICPixelFormat32bppRGB, GUID_WICPixelFormat24bppBGR, kernel<&RowKernels::narrow_swapped>},
    {GUID_WICPixelFormat32bppRGBA, GUID_WICPixelFormat24bppBGR, kernel<&RowKernels::narrow_swapped>},
    {GUID_WICPixelFormat24bppBGR, GUID_WICPixelFormat24bppRGB, kernel<&RowKernels::swap_three>},
    {GUID_WICPixelFormat24bppRGB, GUID_WICPixelFormat24bppBGR, kernel<&RowKernels::swap_three>},
    {GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormat32bppRGBA, kernel<&RowKernels::swap_four>},
    {GUID_WICPixelFormat32bppRGBA, GUID_WICPixelFormat32bppBGRA, kernel<&RowKernels::swap_four>},
    {GUID_WICPixelFormat32bppPBGRA, GUID_WICPixelFormat32bppPRGBA, kernel<&RowKernels::swap_four>},
    {GUID_WICPixelFormat32bppPRGBA, GUID_WICPixelFormat32bppPBGRA, kernel<&RowKernels::swap_four>},
    {GUID_WICPixelFormat32bppBGR, GUID_WICPixelFormat32bppBGRA, kernel<&RowKernels::opaque>},
    {GUID_WICPixelFormat32bppBGR, GUID_WICPixelFormat32bppPBGRA, kernel<&RowKernels::opaque>},
    {GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormat32bppBGR, kernel<&RowKernels::opaque>},
    {GUID_WICPixelFormat32bppRGB, GUID_WICPixelFormat32bppRGBA, kernel<&RowKernels::opaque>},
    {GUID_WICPixelFormat32bppRGB, GUID_WICPixelFormat32bppPRGBA, kernel<&RowKernels::opaque>},
    {GUID_WICPixelFormat32bppRGBA, GUID_WICPixelFormat32bppRGB, kernel<&RowKernels::opaque>},
    {GUID_WICPixelFormat32bppBGR, GUID_WICPixelFormat32bppRGBA, kernel<&RowKernels::opaque_swapped>},
    {GUID_WICPixelFormat32bppBGR, GUID_WICPixelFormat32bppPRGBA, kernel<&RowKernels::opaque_swapped>},
    {GUID_WICPixelFormat32bppBGR, GUID_WICPixelFormat32bppRGB, kernel<&RowKernels::opaque_swapped>},
    {GUID_WICPixelFormat32bppRGB, GUID_WICPixelFormat32bppBGRA, kernel<&RowKernels::opaque_swapped>},
    {GUID_WICPixelFormat32bppRGB, GUID_WICPixelFormat32bppPBGRA, kernel<&RowKernels::opaque_swapped>},
    {GUID_WICPixelFormat32bppRGB, GUID_WICPixelFormat32bppBGR, kernel<&RowKernels::opaque_swapped>},
    {GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormat32bppRGB, kernel<&RowKernels::opaque_swapped>},
    {GUID_WICPixelFormat32bppRGBA, GUID_WICPixelFormat32bppBGR, kernel<&RowKernels::opaque_swapped>},
    {GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormat32bppPBGRA, kernel<&RowKernels::premultiply>},
    {GUID_WICPixelFormat32bppRGBA, GUID_WICPixelFormat32bppPRGBA, kernel<&RowKernels::premultiply>},
    {GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormat32bppPRGBA, kernel<&RowKernels::premultiply_swapped>},
    {GUID_WICPixelFormat32bppRGBA, GUID_WICPixelFormat32bppPBGRA, kernel<&RowKernels::premultiply_swapped>},
    {GUID_WICPixelFormat1bppIndexed, GUID_WICPixelFormat32bppBGRA, indexed_to_bgra<1, false>},
    {GUID_WICPixelFormat2bppIndexed, GUID_WICPixelFormat32bppBGRA, indexed_to_bgra<2, false>},
    {GUID_WICPixelFormat4bppIndexed, GUID_WICPixelFormat32bppBGRA, indexed_to_bgra<4, false>},
    {GUID_WICPixelFormat8bppIndexed, GUID_WICPixelFormat32bppBGRA, indexed_to_bgra<8, false>},
    {GUID_WICPixelFormat1bppIndexed, GUID_WICPixelFormat32bppPBGRA, indexed_to_bgra<1, true>},
    {GUID_WICPixelFormat2bppIndexed, GUID_WICPixelFormat32bppPBGRA, indexed_to_bgra<2, true>},
    {GUID_WICPixelFormat4bppIndexed, GUID_WICPixelFormat32bppPBGRA, indexed_to_bgra<4, true>},
    {GUID_WICPixelFormat8bppIndexed, GUID_WICPixelFormat32bppPBGRA, indexed_to_bgra<8, true>},
};

// Every other pair from the 8- and 16-bit integer layouts into the 8-bit ones.
struct IntegerFormat {
  const GUID& guid;
  Layout layout;
};
// The order carries meaning. A format's place here is its row in integer_conversions, and for the
// 8-bit layouts at the front it is also the column, so a new 8-bit format belongs within that
// front group and a 16-bit one after it.
constexpr IntegerFormat integer_sources[] = {
    {GUID_WICPixelFormat8bppGray, grey8},     {GUID_WICPixelFormat24bppBGR, bgr8},
    {GUID_WICPixelFormat24bppRGB, rgb8},      {GUID_WICPixelFormat32bppBGR, bgrx8},
    {GUID_WICPixelFormat32bppRGB, rgbx8},     {GUID_WICPixelFormat32bppBGRA, bgra8},
    {GUID_WICPixelFormat32bppRGBA, rgba8},    {GUID_WICPixelFormat32bppPBGRA, pbgra8},
    {GUID_WICPixelFormat32bppPRGBA, prgba8},  {GUID_WICPixelFormat16bppGray, grey16},
    {GUID_WICPixelFormat48bppBGR, bgr16},     {GUID_WICPixelFormat48bppRGB, rgb16},
    {GUID_WICPixelFormat64bppRGB, rgbx16},    {GUID_WICPixelFormat64bppBGRA, bgra16},
    {GUID_WICPixelFormat64bppRGBA, rgba16},   {GUID_WICPixelFormat64bppPBGRA, pbgra16},
    {GUID_WICPixelFormat64bppPRGBA, prgba16},
};
// Must equal the number of 8-bit layouts at the front of integer_sources. integer_pair writes one
// byte a sample, so a 16-bit layout counted in here would get a function producing output of the
// wrong size.
constexpr std::size_t eight_bit_targets = 9;  // the first sources

// Builds one row of the table: the conversions from a single source into each of the 8-bit
// targets, in list order.
template <std::size_t From, std::size_t... To>
constexpr std::array<DirectConversion, sizeof...(To)> conversions_from(std::index_sequence<To...>) {
  return {integer_pair<integer_sources[From].layout, integer_sources[To].layout>...};
}
template <std::size_t... From>
constexpr auto integer_table(std::index_sequence<From...>) {
  return std::array<std::array<DirectConversion, eight_bit_targets>, sizeof...(From)>{
      conversions_from<From>(std::make_index_sequence<eight_bit_targets>())...};
}
// Filled at compile time with 17 rows of 9 functions. Some entries are never returned: the pairs
// already in kernel_routes, and those from a format to itself.
constexpr auto integer_conversions = integer_table(std::make_index_sequence<std::size(integer_sources)>());

// Gives a format's place in integer_sources, or -1 for one that is not listed, such as an indexed
// format.
int integer_index(const GUID& format) {
  for (std::size_t i = 0; i < std::size(integer_sources); ++i)
    if (integer_sources[i].guid == format) return static_cast<int>(i);
  return -1;
}

}  // namespace

// The kernel list is searched first because it overlaps the table, and the first match wins. The
// search is linear, which suits a lookup made once per converter rather than once per row.
DirectConversion find_direct_conversion(const GUID& from, const GUID& to) {
  for (const Route& route : kernel_routes)
    if (route.from == from && route.to == to) return route.convert;
  const int source = integer_index(from), target = integer_index(to);
  // A 16-bit format is accepted as a source but not as a target: 24bppBGR is place 1 and can be
  // either, while 16bppGray is place 9 and fails the target test. Equal formats also give null,
  // leaving a plain copy to the caller.
  if (source < 0 || target < 0 || target >= static_cast<int>(eight_bit_targets) || source == target)
    return nullptr;
  return integer_conversions[source][target];
}

// Serves both colour orders, as the routes above use the same kernel for BGRA and RGBA: only the
// place of alpha matters.
void premultiply_row(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width) {
  row_kernels().premultiply(in, out, width);
}

}  // namespace tessalind::platform::wic
