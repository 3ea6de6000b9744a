// GIF files made byte by byte in the tests: a global colour table and images of literal 9-bit codes.
#pragma once

#include "wic_client.h"

namespace test {

struct GifImage {
  UINT width;
  UINT height;
  Bytes indices;         // width x height colour indices; empty codes no pixels at all
  int transparent = -1;  // the control block's transparent index, none when negative
};

// Each pixel a literal code after a clear code, so the codes stay 9 bits wide.
inline Bytes gif_image_data(const Bytes& indices) {
  std::vector<unsigned> codes;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (i % 250 == 0) codes.push_back(256);
    codes.push_back(indices[i]);
  }
  if (codes.empty()) codes.push_back(256);
  codes.push_back(257);
  Bytes data;
  std::uint32_t value = 0;
  unsigned bits = 0;
  for (unsigned code : codes) {
    value |= code << bits;
    bits += 9;
    for (; bits >= 8; bits -= 8, value >>= 8) data.push_back(static_cast<BYTE>(value));
  }
  if (bits) data.push_back(static_cast<BYTE>(value));
  // Sub-blocks of at most 255 bytes, ended by an empty one; the code size byte first.
  Bytes out = {8};
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t count = std::min<std::size_t>(255, data.size() - at);
    out.push_back(static_cast<BYTE>(count));
    out.insert(out.end(), data.begin() + at, data.begin() + at + count);
  }
  out.push_back(0);
  return out;
}

// A file of 256 colours, colour i being 0xFF000000 | i * 0x010101, and the images given.
inline Bytes gif_file(const std::vector<GifImage>& images) {
  auto put16 = [](Bytes& out, UINT value) {
    out.push_back(static_cast<BYTE>(value));
    out.push_back(static_cast<BYTE>(value >> 8));
  };
  Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
  put16(out, 1);
  put16(out, 1);
  out.insert(out.end(), {0xF7, 0, 0});
  for (int i = 0; i < 256; ++i) out.insert(out.end(), 3, static_cast<BYTE>(i));
  for (const GifImage& image : images) {
    if (image.transparent >= 0)
      out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, static_cast<BYTE>(image.transparent), 0});
    out.insert(out.end(), {0x2C, 0, 0, 0, 0});
    put16(out, image.width);
    put16(out, image.height);
    out.push_back(0);
    const Bytes data = gif_image_data(image.indices);
    out.insert(out.end(), data.begin(), data.end());
  }
  out.push_back(0x3B);
  return out;
}

}  // namespace test
