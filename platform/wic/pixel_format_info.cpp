/*
 * Holds the table that describes the memory layout of each supported pixel format, and the lookup
 * into it by GUID. Small constexpr builders make the rows: samples for whole-byte channels, fields
 * for bit fields, sub_byte for less than a byte a pixel and channels_only for channels without a
 * colour meaning. In samples, the alpha kind, the colour model and the stored order all come from
 * the one channel list, so they cannot disagree. Two formats that fit no builder are written out
 * in full. The data is constant, so lookups share it without a lock.
 */
#include "platform/wic/pixel_format_info.h"

#include <initializer_list>

#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

namespace {

using enum Channel;
// Of these four only uint_ stands for gamma-encoded samples. Giving a row one of the others makes
// linear() true, and the packing code then converts colours to linear light before storing them.
constexpr Numeric uint_ = Numeric::unsigned_integer;
constexpr Numeric fixed = Numeric::fixed_point;
constexpr Numeric half = Numeric::half_float;
constexpr Numeric float_ = Numeric::float32;

// The premultiplied flag counts only when an alpha channel is listed: {red, green, blue, padding}
// gives none whatever the flag says.
constexpr Alpha alpha_of(std::initializer_list<Channel> channels, bool premultiplied) {
  for (Channel c : channels)
    if (c == Channel::alpha) return premultiplied ? Alpha::premultiplied : Alpha::straight;
  return Alpha::none;
}

// The first telling channel decides, and blue, green and alpha are passed over: {blue, green, red,
// alpha} is settled as rgb at its third entry. A list with no telling channel, such as {alpha},
// ends as alpha_only, so a colour list must include red, grey, cyan or other.
constexpr ColourModel model_of(std::initializer_list<Channel> channels) {
  for (Channel c : channels) {
    if (c == red) return ColourModel::rgb;
    if (c == grey) return ColourModel::grey;
    if (c == cyan) return ColourModel::cmyk;
    if (c == other) return ColourModel::channels;
  }
  return ColourModel::alpha_only;
}

// Nine places hold the widest layout, eight channels and alpha, and a longer list would run past
// the array. Places left over are zero, which is Channel::red, so readers must stop at
// channel_count.
constexpr std::array<Channel, 9> listed(std::initializer_list<Channel> channels) {
  std::array<Channel, 9> out{};
  std::size_t i = 0;
  for (Channel c : channels) out[i++] = c;
  return out;
}

// Whole-byte samples, one per channel.
constexpr PixelFormatInfo samples(const GUID& guid, std::uint8_t bits, Numeric numeric,
                                  std::initializer_list<Channel> channels, bool premultiplied = false) {
  // Padding has to be listed because it counts towards the pixel size: {blue, green, red, padding}
  // at 8 bits makes 32 bits a pixel, while leaving it out would make 24 and misplace each pixel
  // after the first.
  const auto count = static_cast<std::uint8_t>(channels.size());
  return {guid,
          std::uint32_t{bits} * count,
          count,
          bits,
          alpha_of(channels, premultiplied),
          numeric,
          model_of(channels),
          Packing::samples,
          listed(channels),
          {},
          false};
}

// Fields of one 16- or 32-bit word from the low bit up.
constexpr PixelFormatInfo fields(const GUID& guid, std::uint32_t bits_per_pixel,
                                 std::initializer_list<Channel> channels, std::array<std::uint8_t, 4> widths,
                                 bool extended_range = false) {
  std::uint8_t widest = 0;
  for (std::uint8_t w : widths) widest = w > widest ? w : widest;
  // bits_per_pixel is passed in rather than summed, since a word may have spare bits: three 10-bit
  // fields fill 30 of 32. The numeric kind stays uint_ even with extended_range, so those fields
  // hold sRGB-encoded values, only biased.
  return {guid,
          bits_per_pixel,
          static_cast<std::uint8_t>(channels.size()),
          widest,
          alpha_of(channels, false),
          uint_,
          ColourModel::rgb,
          Packing::bit_fields,
          listed(channels),
          widths,
          extended_range};
}

// Meant for 1, 2 and 4 bits. The 8-bit indexed format is a whole byte and needs Packing::samples,
// yet samples() would derive ColourModel::channels from {other}, so its row is written out below
// with the indexed model.
constexpr PixelFormatInfo sub_byte(const GUID& guid, std::uint8_t bits, ColourModel model) {
  return {guid,
          bits,
          1,
          bits,
          Alpha::none,
          uint_,
          model,
          Packing::sub_byte,
          listed({model == ColourModel::grey ? grey : other}),
          {},
          false};
}

// count includes the alpha channel: three channels with alpha pass 4, which at 8 bits gives 32
// bits a pixel.
constexpr PixelFormatInfo channels_only(const GUID& guid, std::uint8_t bits, std::uint8_t count,
                                        bool with_alpha) {
  std::array<Channel, 9> layout{};
  // Alpha goes in the last stored place: count 4 with alpha gives other, other, other, alpha.
  for (std::uint8_t i = 0; i < count; ++i)
    layout[i] = (with_alpha && i + 1 == count) ? Channel::alpha : other;
  return {guid,
          std::uint32_t{bits} * count,
          count,
          bits,
          with_alpha ? Alpha::straight : Alpha::none,
          uint_,
          ColourModel::channels,
          Packing::samples,
          layout,
          {},
          false};
}

// Rows are initialised by position, so a field added to PixelFormatInfo must take the same place
// in the builders and in the two full rows. The shared-exponent row lists its exponent byte as
// other, so four bytes are counted while only red, green and blue are colours.
const PixelFormatInfo table[] = {
    sub_byte(GUID_WICPixelFormat1bppIndexed, 1, ColourModel::indexed),
    sub_byte(GUID_WICPixelFormat2bppIndexed, 2, ColourModel::indexed),
    sub_byte(GUID_WICPixelFormat4bppIndexed, 4, ColourModel::indexed),
    {GUID_WICPixelFormat8bppIndexed,
     8,
     1,
     8,
     Alpha::none,
     uint_,
     ColourModel::indexed,
     Packing::samples,
     listed({other}),
     {},
     false},
    sub_byte(GUID_WICPixelFormatBlackWhite, 1, ColourModel::grey),
    sub_byte(GUID_WICPixelFormat2bppGray, 2, ColourModel::grey),
    sub_byte(GUID_WICPixelFormat4bppGray, 4, ColourModel::grey),
    samples(GUID_WICPixelFormat8bppGray, 8, uint_, {grey}),
    samples(GUID_WICPixelFormat8bppAlpha, 8, uint_, {alpha}),
    fields(GUID_WICPixelFormat16bppBGR555, 16, {blue, green, red}, {5, 5, 5, 0}),
    fields(GUID_WICPixelFormat16bppBGR565, 16, {blue, green, red}, {5, 6, 5, 0}),
    fields(GUID_WICPixelFormat16bppBGRA5551, 16, {blue, green, red, alpha}, {5, 5, 5, 1}),
    samples(GUID_WICPixelFormat16bppGray, 16, uint_, {grey}),
    samples(GUID_WICPixelFormat24bppBGR, 8, uint_, {blue, green, red}),
    samples(GUID_WICPixelFormat24bppRGB, 8, uint_, {red, green, blue}),
    samples(GUID_WICPixelFormat32bppBGR, 8, uint_, {blue, green, red, padding}),
    samples(GUID_WICPixelFormat32bppBGRA, 8, uint_, {blue, green, red, alpha}),
    samples(GUID_WICPixelFormat32bppPBGRA, 8, uint_, {blue, green, red, alpha}, true),
    samples(GUID_WICPixelFormat32bppGrayFloat, 32, float_, {grey}),
    samples(GUID_WICPixelFormat32bppRGB, 8, uint_, {red, green, blue, padding}),
    samples(GUID_WICPixelFormat32bppRGBA, 8, uint_, {red, green, blue, alpha}),
    samples(GUID_WICPixelFormat32bppPRGBA, 8, uint_, {red, green, blue, alpha}, true),
    samples(GUID_WICPixelFormat48bppRGB, 16, uint_, {red, green, blue}),
    samples(GUID_WICPixelFormat48bppBGR, 16, uint_, {blue, green, red}),
    samples(GUID_WICPixelFormat64bppRGB, 16, uint_, {red, green, blue, padding}),
    samples(GUID_WICPixelFormat64bppRGBA, 16, uint_, {red, green, blue, alpha}),
    samples(GUID_WICPixelFormat64bppBGRA, 16, uint_, {blue, green, red, alpha}),
    samples(GUID_WICPixelFormat64bppPRGBA, 16, uint_, {red, green, blue, alpha}, true),
    samples(GUID_WICPixelFormat64bppPBGRA, 16, uint_, {blue, green, red, alpha}, true),
    samples(GUID_WICPixelFormat16bppGrayFixedPoint, 16, fixed, {grey}),
    fields(GUID_WICPixelFormat32bppBGR101010, 32, {blue, green, red}, {10, 10, 10, 0}),
    samples(GUID_WICPixelFormat48bppRGBFixedPoint, 16, fixed, {red, green, blue}),
    samples(GUID_WICPixelFormat48bppBGRFixedPoint, 16, fixed, {blue, green, red}),
    samples(GUID_WICPixelFormat96bppRGBFixedPoint, 32, fixed, {red, green, blue}),
    samples(GUID_WICPixelFormat96bppRGBFloat, 32, float_, {red, green, blue}),
    samples(GUID_WICPixelFormat128bppRGBAFloat, 32, float_, {red, green, blue, alpha}),
    samples(GUID_WICPixelFormat128bppPRGBAFloat, 32, float_, {red, green, blue, alpha}, true),
    samples(GUID_WICPixelFormat128bppRGBFloat, 32, float_, {red, green, blue, padding}),
    samples(GUID_WICPixelFormat32bppCMYK, 8, uint_, {cyan, magenta, yellow, black}),
    samples(GUID_WICPixelFormat64bppRGBAFixedPoint, 16, fixed, {red, green, blue, alpha}),
    samples(GUID_WICPixelFormat64bppBGRAFixedPoint, 16, fixed, {blue, green, red, alpha}),
    samples(GUID_WICPixelFormat64bppRGBFixedPoint, 16, fixed, {red, green, blue, padding}),
    samples(GUID_WICPixelFormat128bppRGBAFixedPoint, 32, fixed, {red, green, blue, alpha}),
    samples(GUID_WICPixelFormat128bppRGBFixedPoint, 32, fixed, {red, green, blue, padding}),
    samples(GUID_WICPixelFormat64bppRGBAHalf, 16, half, {red, green, blue, alpha}),
    samples(GUID_WICPixelFormat64bppPRGBAHalf, 16, half, {red, green, blue, alpha}, true),
    samples(GUID_WICPixelFormat64bppRGBHalf, 16, half, {red, green, blue, padding}),
    samples(GUID_WICPixelFormat48bppRGBHalf, 16, half, {red, green, blue}),
    {GUID_WICPixelFormat32bppRGBE,
     32,
     4,
     8,
     Alpha::none,
     float_,
     ColourModel::rgb,
     Packing::shared_exponent,
     listed({red, green, blue, other}),
     {},
     false},
    samples(GUID_WICPixelFormat16bppGrayHalf, 16, half, {grey}),
    samples(GUID_WICPixelFormat32bppGrayFixedPoint, 32, fixed, {grey}),
    fields(GUID_WICPixelFormat32bppRGBA1010102, 32, {red, green, blue, alpha}, {10, 10, 10, 2}),
    fields(GUID_WICPixelFormat32bppRGBA1010102XR, 32, {red, green, blue, alpha}, {10, 10, 10, 2}, true),
    samples(GUID_WICPixelFormat64bppCMYK, 16, uint_, {cyan, magenta, yellow, black}),
    samples(GUID_WICPixelFormat40bppCMYKAlpha, 8, uint_, {cyan, magenta, yellow, black, alpha}),
    samples(GUID_WICPixelFormat80bppCMYKAlpha, 16, uint_, {cyan, magenta, yellow, black, alpha}),
    channels_only(GUID_WICPixelFormat24bpp3Channels, 8, 3, false),
    channels_only(GUID_WICPixelFormat32bpp4Channels, 8, 4, false),
    channels_only(GUID_WICPixelFormat40bpp5Channels, 8, 5, false),
    channels_only(GUID_WICPixelFormat48bpp6Channels, 8, 6, false),
    channels_only(GUID_WICPixelFormat56bpp7Channels, 8, 7, false),
    channels_only(GUID_WICPixelFormat64bpp8Channels, 8, 8, false),
    channels_only(GUID_WICPixelFormat48bpp3Channels, 16, 3, false),
    channels_only(GUID_WICPixelFormat64bpp4Channels, 16, 4, false),
    channels_only(GUID_WICPixelFormat80bpp5Channels, 16, 5, false),
    channels_only(GUID_WICPixelFormat96bpp6Channels, 16, 6, false),
    channels_only(GUID_WICPixelFormat112bpp7Channels, 16, 7, false),
    channels_only(GUID_WICPixelFormat128bpp8Channels, 16, 8, false),
    channels_only(GUID_WICPixelFormat32bpp3ChannelsAlpha, 8, 4, true),
    channels_only(GUID_WICPixelFormat40bpp4ChannelsAlpha, 8, 5, true),
    channels_only(GUID_WICPixelFormat48bpp5ChannelsAlpha, 8, 6, true),
    channels_only(GUID_WICPixelFormat56bpp6ChannelsAlpha, 8, 7, true),
    channels_only(GUID_WICPixelFormat64bpp7ChannelsAlpha, 8, 8, true),
    channels_only(GUID_WICPixelFormat72bpp8ChannelsAlpha, 8, 9, true),
    channels_only(GUID_WICPixelFormat64bpp3ChannelsAlpha, 16, 4, true),
    channels_only(GUID_WICPixelFormat80bpp4ChannelsAlpha, 16, 5, true),
    channels_only(GUID_WICPixelFormat96bpp5ChannelsAlpha, 16, 6, true),
    channels_only(GUID_WICPixelFormat112bpp6ChannelsAlpha, 16, 7, true),
    channels_only(GUID_WICPixelFormat128bpp7ChannelsAlpha, 16, 8, true),
    channels_only(GUID_WICPixelFormat144bpp8ChannelsAlpha, 16, 9, true),
};

}  // namespace

// The result points into the constant table: it stays valid for the whole run, is not to be freed,
// and is the same pointer for the same format. The scan goes row by row, so keep the pointer for
// an image instead of looking it up for each pixel.
const PixelFormatInfo* find_pixel_format(const GUID& format) {
  for (const PixelFormatInfo& info : table)
    if (info.guid == format) return &info;
  return nullptr;
}

}  // namespace tessalind::platform::wic
