// The PNG fast path (libdeflate and its own unfiltering) against libpng on the same files: the same pixels
// in the same format, or the fast path declines and libpng decides. Files of every colour type, depth,
// interlace and transparency are made here with libpng; the decoder fixtures are read too, and any folder
// of PNG files named by TESSALIND_PNG_FILES (a system's icons and pixmaps, say) when it is set.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/wic/png_decoder.h"

namespace tessalind::testing {
namespace {

using namespace platform::wic;
using Bytes = std::vector<std::uint8_t>;

struct PngKind {
  int color_type;
  int bit_depth;
  bool interlaced;
  bool transparency;
};

void append(png_structp png, png_bytep bytes, std::size_t count) {
  auto* file = static_cast<Bytes*>(png_get_io_ptr(png));
  file->insert(file->end(), bytes, bytes + count);
}

// A picture (37 x 23 unless asked) of flat runs, ramps and noise, so that the writer's adaptive filtering
// takes every filter type; a transparent colour that some pixels have.
Bytes make_png(const PngKind& made, png_uint_32 width = 37, png_uint_32 height = 23) {
  const int channels = made.color_type == PNG_COLOR_TYPE_RGB          ? 3
                       : made.color_type == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                       : made.color_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                      : 1;
  const std::size_t row_bytes = (std::size_t{width} * channels * made.bit_depth + 7) / 8;
  std::vector<Bytes> rows(height, Bytes(row_bytes));
  std::mt19937 random(static_cast<unsigned>(made.color_type * 100 + made.bit_depth));
  for (png_uint_32 y = 0; y < height; ++y)
    for (std::size_t i = 0; i < row_bytes; ++i)
      rows[y][i] = y % 4 == 0   ? 0x40
                   : y % 4 == 1 ? static_cast<std::uint8_t>(i * 5 + y)
                                : static_cast<std::uint8_t>(random());
  Bytes file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng could not write the file";
    return {};
  }
  png_set_write_fn(png, &file, append, nullptr);
  png_set_IHDR(png, info, width, height, made.bit_depth, made.color_type,
               made.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (made.color_type == PNG_COLOR_TYPE_PALETTE) {
    std::vector<png_color> colours(std::size_t{1} << made.bit_depth);
    for (std::size_t i = 0; i < colours.size(); ++i)
      colours[i] = {static_cast<png_byte>(i * 3), static_cast<png_byte>(255 - i),
                    static_cast<png_byte>(i * 7)};
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    if (made.transparency) {
      const png_byte alphas[] = {0, 128, 255};
      png_set_tRNS(png, info, alphas, 3, nullptr);
    }
  } else if (made.transparency) {
    // The first pixel's colour, which other pixels of the flat rows share.
    png_color_16 key{};
    const unsigned max = (1u << made.bit_depth) - 1;
    const unsigned sample =
        made.bit_depth == 16 ? 0x4040 : (0x40u >> (8 - std::min(made.bit_depth, 8))) & max;
    key.gray = key.red = key.green = key.blue = static_cast<png_uint_16>(sample);
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  std::vector<png_bytep> row_pointers;
  for (Bytes& row : rows) row_pointers.push_back(row.data());
  png_write_image(png, row_pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return file;
}

// Whether the fast path gives libpng's pixels, or declines; which it did comes back in taken.
void expect_same_as_libpng(const Bytes& file, const std::string& name, bool* taken = nullptr,
                           std::size_t whole_inflate_limit = largest_whole_inflate) {
  FrameHeader slow_header, fast_header;
  FramePixels slow, fast;
  const HRESULT slow_result = decode_png_with_libpng(file.data(), file.size(), slow_header, slow);
  const HRESULT fast_result =
      decode_png_with_fast_path(file.data(), file.size(), fast_header, fast, whole_inflate_limit);
  if (taken) *taken = fast_result == S_OK;
  if (fast_result == S_FALSE) return;  // declined: libpng's answer stands
  ASSERT_EQ(fast_result, slow_result) << name;
  if (FAILED(slow_result)) return;
  EXPECT_EQ(fast_header.pixel_format, slow_header.pixel_format) << name;
  ASSERT_EQ(fast.size, slow.size) << name;
  // The bits past a row's last pixel are nobody's: libpng leaves them as they were.
  const std::size_t row_bytes = slow_header.row_bytes(),
                    used_bits = std::size_t{slow_header.width} * slow_header.bits_per_pixel;
  const auto last_byte_mask = static_cast<std::uint8_t>(used_bits % 8 ? 0xFF00 >> (used_bits % 8) : 0xFF);
  for (std::uint32_t y = 0; y < slow_header.height; ++y) {
    const std::uint8_t* a = fast.bytes.get() + y * row_bytes;
    const std::uint8_t* b = slow.bytes.get() + y * row_bytes;
    ASSERT_EQ(std::memcmp(a, b, row_bytes - 1), 0) << name << ", row " << y;
    ASSERT_EQ(a[row_bytes - 1] & last_byte_mask, b[row_bytes - 1] & last_byte_mask) << name << ", row " << y;
  }
}

TEST(PngFastPath, GivesLibpngsPixelsForEveryLayout) {
  const struct {
    int color_type;
    std::vector<int> depths;
    bool keyed;
  } kinds[] = {
      {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}, true}, {PNG_COLOR_TYPE_RGB, {8, 16}, true},
      {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}, true},  {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}, false},
      {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}, false},
  };
  int taken_count = 0;
  for (const auto& kind : kinds)
    for (const int depth : kind.depths)
      for (const bool interlaced : {false, true})
        for (const bool transparency : {false, true}) {
          if (transparency && !kind.keyed) continue;
          const std::string name = "type " + std::to_string(kind.color_type) + " depth " +
                                   std::to_string(depth) + (interlaced ? " interlaced" : "") +
                                   (transparency ? " tRNS" : "");
          bool taken = false;
          expect_same_as_libpng(make_png({kind.color_type, depth, interlaced, transparency}), name, &taken);
          taken_count += taken;
          // What the fast path takes: every frame not interlaced, but low-depth and 16-bit grey or colour
          // with a transparent colour.
          const bool expected =
              !interlaced && !(transparency && kind.color_type != PNG_COLOR_TYPE_PALETTE && depth != 8);
          EXPECT_EQ(taken, expected) << name;
        }
  EXPECT_GT(taken_count, 0);
}

TEST(PngFastPath, GivesLibpngsPixelsForTheFixtures) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(TESSALIND_WIC_FIXTURES))
    if (entry.path().extension() == ".png") files.push_back(entry.path());
  if (const char* folder = std::getenv("TESSALIND_PNG_FILES"))
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path());
  ASSERT_FALSE(files.empty());
  int taken_count = 0;
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    const Bytes file{std::istreambuf_iterator<char>(in), {}};
    bool taken = false;
    expect_same_as_libpng(file, path.string(), &taken);
    taken_count += taken;
  }
  std::printf("%d of %zu PNG files took the fast path\n", taken_count, files.size());
}

TEST(PngFastPath, DamagedFilesGiveLibpngsAnswer) {
  const Bytes good = make_png({PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false});
  std::vector<std::pair<std::string, Bytes>> damaged;
  for (const std::size_t cut : {good.size() - 1, good.size() - 12, good.size() / 2, std::size_t{60}})
    damaged.emplace_back("cut at " + std::to_string(cut), Bytes(good.begin(), good.begin() + cut));
  for (const std::size_t at : {good.size() / 2, good.size() - 20}) {
    Bytes flipped = good;
    flipped[at] ^= 0x10;
    damaged.emplace_back("byte flipped at " + std::to_string(at), flipped);
  }
  // A chunk named other than in letters after the image, with its CRC right: libpng refuses the file.
  Bytes misnamed(good.begin(), good.end() - 12);
  const std::uint8_t chunk[] = {0, 0, 0, 1, '?', 'K', '2', 0xE5, 7};
  misnamed.insert(misnamed.end(), chunk, chunk + sizeof chunk);
  const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, chunk + 4, 5));
  for (int i = 0; i < 4; ++i) misnamed.push_back(static_cast<std::uint8_t>(crc >> (24 - 8 * i)));
  misnamed.insert(misnamed.end(), good.end() - 12, good.end());
  damaged.emplace_back("a chunk named '?K2\\xE5'", misnamed);
  for (const auto& [name, file] : damaged) expect_same_as_libpng(file, name);
}

// The image data chunk's CRC made right again after its bytes were changed, so the change reaches the
// inflate; the file has one such chunk, after IHDR.
void repair_image_data_crc(Bytes& file) {
  const std::size_t at = 33;
  const std::size_t length =
      std::size_t{file[at]} << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
  const auto crc = static_cast<std::uint32_t>(crc32(0, &file[at + 4], static_cast<uInt>(length + 4)));
  for (int i = 0; i < 4; ++i) file[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
}

// Frames past 16 MiB of filtered bytes are inflated a row at a time, copied (grey) or converted (RGBA into
// 32bppBGRA) into the caller's rows: the same pixels as libpng, and a stream damaged past its checks
// declined or refused as libpng refuses it.
TEST(PngFastPath, LargeFramesInflatedRowByRowGiveLibpngsPixels) {
  // Frames past the line are inflated a row at a time; the line is moved down so that frames of a test's
  // size cross it.
  constexpr std::size_t whole_inflate_limit = std::size_t{16} << 20;
  const struct {
    PngKind kind;
    png_uint_32 side;
  } cases[] = {{{PNG_COLOR_TYPE_GRAY, 8, false, false}, 4100},
               {{PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}, 2050}};
  for (const auto& [kind, side] : cases) {
    const Bytes good = make_png(kind, side, side);
    ASSERT_EQ(std::memcmp(&good[37], "IDAT", 4), 0) << "one image data chunk after IHDR";
    bool taken = false;
    expect_same_as_libpng(good, "colour type " + std::to_string(kind.color_type), &taken,
                          whole_inflate_limit);
    EXPECT_TRUE(taken) << "colour type " << kind.color_type;
    std::vector<std::pair<std::string, Bytes>> damaged;
    for (const std::size_t at : {good.size() / 2, good.size() - 18}) {  // a data byte; the checksum
      Bytes flipped = good;
      flipped[at] ^= 0x10;
      repair_image_data_crc(flipped);
      damaged.emplace_back("byte flipped at " + std::to_string(at), flipped);
    }
    for (const auto& [name, file] : damaged) expect_same_as_libpng(file, name, nullptr, whole_inflate_limit);
  }
}

}  // namespace
}  // namespace tessalind::testing
