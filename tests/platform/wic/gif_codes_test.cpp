// GIF images' LZW codes decode to the very indices giflib wrote and reads back: random and flat pictures of
// every code size, interlaced or not, a table left full without a clear; and broken code streams fail.
#include <gif_lib.h>

#include <random>

#include "made_gif.h"

namespace test {
namespace {

int append_output(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}

// One image written by giflib's encoder with a table of 2^bits colours.
Bytes giflib_file(UINT width, UINT height, int bits, bool interlaced, const Bytes& indices) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, append_output, &error);
  EXPECT_TRUE(gif);
  ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
  for (int i = 0; i < (1 << bits); ++i) map->Colors[i] = {GifByteType(i), GifByteType(i), GifByteType(i)};
  EXPECT_EQ(EGifPutScreenDesc(gif, static_cast<int>(width), static_cast<int>(height), bits, 0, map), GIF_OK);
  EXPECT_EQ(
      EGifPutImageDesc(gif, 0, 0, static_cast<int>(width), static_cast<int>(height), interlaced, nullptr),
      GIF_OK);
  // Interlaced images are written in their passes' row order.
  std::vector<UINT> order;
  const UINT starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
    for (UINT y = interlaced ? starts[pass] : 0; y < height; y += interlaced ? steps[pass] : 1)
      order.push_back(y);
  for (UINT y : order)
    EXPECT_EQ(EGifPutLine(gif, const_cast<GifByteType*>(indices.data() + std::size_t{y} * width),
                          static_cast<int>(width)),
              GIF_OK);
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  GifFreeMapObject(map);
  return out;
}

HRESULT decoded_indices(const Bytes& file, Bytes& pixels) {
  ComPtr<IWICBitmapDecoder> decoder;
  HRESULT hr = decode(file, decoder);
  ComPtr<IWICBitmapFrameDecode> frame;
  if (SUCCEEDED(hr)) hr = decoder->GetFrame(0, frame.put());
  UINT width = 0, height = 0;
  if (SUCCEEDED(hr)) hr = frame->GetSize(&width, &height);
  pixels.assign(std::size_t{width} * height, 0);
  if (SUCCEEDED(hr)) hr = frame->CopyPixels(nullptr, width, static_cast<UINT>(pixels.size()), pixels.data());
  return hr;
}

TEST(GifCodes, WhatGiflibWritesDecodesToItsIndices) {
  std::mt19937 random(11);
  const struct {
    UINT width, height;
    int bits;
    bool interlaced;
    int kind;  // 0 random, 1 runs, 2 one colour
  } cases[] = {{1, 1, 1, false, 0},      {7, 5, 1, false, 0},     {31, 17, 2, true, 0},
               {64, 64, 4, false, 1},    {300, 200, 8, false, 0}, {300, 200, 8, true, 1},
               {1000, 900, 8, false, 2}, {513, 301, 5, true, 0},  {2000, 1000, 8, false, 1}};
  for (const auto& c : cases) {
    Bytes indices(std::size_t{c.width} * c.height);
    BYTE run = 0;
    for (std::size_t i = 0; i < indices.size(); ++i) {
      if (c.kind == 0 || (c.kind == 1 && random() % 23 == 0))
        run = static_cast<BYTE>(random() % (1u << c.bits));
      indices[i] = c.kind == 2 ? BYTE(1) : run;
    }
    Bytes pixels;
    EXPECT_EQ(decoded_indices(giflib_file(c.width, c.height, c.bits, c.interlaced, indices), pixels), S_OK)
        << c.width << " x " << c.height;
    EXPECT_EQ(pixels, indices) << c.width << " x " << c.height << ", " << c.bits << " bits";
  }
}

// Where gif_file's first image's code size byte is: after the signature, screen, colour table and descriptor.
constexpr std::size_t image_codes_at = 6 + 7 + 256 * 3 + 10;

// Literal codes only and never a clear: the table fills (4096 entries) and codes stay 12 bits wide.
Bytes literal_codes_file(const Bytes& indices, UINT width, UINT height) {
  Bytes file = gif_file({{width, height, {}}});
  file.resize(image_codes_at);
  std::vector<std::pair<unsigned, unsigned>> codes = {{256, 9}};
  unsigned next = 258, bits = 9;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    codes.push_back({indices[i], bits});
    if (i > 0 && next < 4096 && ++next == (1u << bits) && bits < 12) ++bits;
  }
  codes.push_back({257, bits});
  Bytes data;
  std::uint64_t value = 0;
  unsigned count = 0;
  for (auto [code, width_bits] : codes) {
    value |= std::uint64_t{code} << count;
    count += width_bits;
    for (; count >= 8; count -= 8, value >>= 8) data.push_back(static_cast<BYTE>(value));
  }
  if (count) data.push_back(static_cast<BYTE>(value));
  file.push_back(8);
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, data.size() - at);
    file.push_back(static_cast<BYTE>(n));
    file.insert(file.end(), data.begin() + at, data.begin() + at + n);
  }
  file.insert(file.end(), {0, 0x3B});
  return file;
}

TEST(GifCodes, AFullTableWithoutAClearKeepsDecoding) {
  std::mt19937 random(5);
  Bytes indices(100 * 100);
  for (BYTE& i : indices) i = static_cast<BYTE>(random());
  Bytes pixels;
  EXPECT_EQ(decoded_indices(literal_codes_file(indices, 100, 100), pixels), S_OK);
  EXPECT_EQ(pixels, indices);
}

TEST(GifCodes, BrokenCodeStreamsAreBadImages) {
  // 4 x 1 pixels with a code size of 2: clear 4, end 5, the first entry 6; codes are 3 bits wide until the
  // entry 7 is made (at the fourth code), 4 bits after.
  auto image = [](BYTE code_size, std::initializer_list<std::pair<unsigned, unsigned>> codes) {
    Bytes file = gif_file({{4, 1, {}}});
    file.resize(image_codes_at);
    Bytes data;
    std::uint32_t value = 0;
    unsigned count = 0;
    for (auto [code, bits] : codes) {
      value |= code << count;
      count += bits;
      for (; count >= 8; count -= 8, value >>= 8) data.push_back(static_cast<BYTE>(value));
    }
    if (count) data.push_back(static_cast<BYTE>(value));
    file.push_back(code_size);
    file.push_back(static_cast<BYTE>(data.size()));
    file.insert(file.end(), data.begin(), data.end());
    file.insert(file.end(), {0, 0x3B});
    return file;
  };
  Bytes pixels;
  ASSERT_EQ(decoded_indices(image(2, {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 4}, {5, 4}}), pixels), S_OK);
  EXPECT_EQ(pixels, (Bytes{1, 2, 3, 0}));
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"a code beyond the next entry", image(2, {{4, 3}, {1, 3}, {7, 3}, {5, 3}})},
      {"an entry's code first after a clear", image(2, {{4, 3}, {6, 3}, {1, 3}, {5, 3}})},
      {"the end before the last pixel", image(2, {{4, 3}, {1, 3}, {2, 3}, {5, 3}})},
      {"codes that run out", image(2, {{4, 3}, {1, 3}})},
      {"a code size of 0", image(0, {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 4}, {5, 4}})},
      {"a code size of 12", image(12, {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 4}, {5, 4}})},
  };
  for (const auto& c : cases) EXPECT_EQ(decoded_indices(c.file, pixels), WINCODEC_ERR_BADIMAGE) << c.what;
}

}  // namespace
}  // namespace test
