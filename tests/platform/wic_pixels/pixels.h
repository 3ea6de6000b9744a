// What the pixel tests share: bitmaps made from bytes, read back as bytes, and converted.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/wic/bitmap.h"
#include "platform/wic/format_converter.h"
#include "platform/wic/palette.h"
#include "tessalind/abi/com_ptr.h"

namespace tessalind::testing {

using Bytes = std::vector<std::uint8_t>;

// These helpers carry raw bytes into WIC objects and back out, so a test can state its pixels as
// literals and compare whole rows. A bitmap is built from bytes, optionally wrapped in a
// converter, and then copied out tightly packed. Failures are recorded with EXPECT, so a helper
// still returns after one and the test carries on.
constexpr BOOL TRUE = 1, FALSE = 0;

// A one-row bitmap of width pixels holding row.
inline ComPtr<IWICBitmap> bitmap_of(const GUID& format, UINT width, const Bytes& row, UINT height = 1) {
  ComPtr<IWICBitmap> bitmap;
  // The vector holds all the rows together, so its size must be a multiple of height: 16 bytes
  // with height 2 give a stride of 8.
  const UINT stride = static_cast<UINT>(row.size() / height);
  EXPECT_EQ(platform::wic::create_bitmap_from_memory(width, height, format, stride,
                                                     static_cast<UINT>(row.size()), row.data(), bitmap.put()),
            S_OK);
  return bitmap;
}

// All of source's pixels, rows packed without padding.
inline Bytes pixels_of(IWICBitmapSource* source, UINT bytes_per_row) {
  UINT width = 0, height = 0;
  EXPECT_EQ(source->GetSize(&width, &height), S_OK);
  // The 0xCD fill keeps bytes that CopyPixels left unwritten from passing as black or transparent
  // pixels.
  Bytes out(std::size_t{bytes_per_row} * height, 0xCD);
  EXPECT_EQ(source->CopyPixels(nullptr, bytes_per_row, static_cast<UINT>(out.size()), out.data()), S_OK);
  return out;
}

inline ComPtr<IWICFormatConverter> converter_over(IWICBitmapSource* source, const GUID& to,
                                                  WICBitmapDitherType dither = WICBitmapDitherTypeNone,
                                                  IWICPalette* palette = nullptr,
                                                  double alpha_threshold = 0.0,
                                                  WICBitmapPaletteType type = WICBitmapPaletteTypeCustom) {
  ComPtr<IWICFormatConverter> converter;
  EXPECT_EQ(platform::wic::create_format_converter(converter.put()), S_OK);
  EXPECT_EQ(converter->Initialize(source, to, dither, palette, alpha_threshold, type), S_OK);
  return converter;
}

inline ComPtr<IWICPalette> palette_of(std::vector<WICColor> colors) {
  ComPtr<IWICPalette> palette;
  EXPECT_EQ(platform::wic::create_palette(palette.put()), S_OK);
  EXPECT_EQ(palette->InitializeCustom(colors.data(), static_cast<UINT>(colors.size())), S_OK);
  return palette;
}

inline std::vector<WICColor> colors_of(IWICPalette* palette) {
  UINT count = 0;
  EXPECT_EQ(palette->GetColorCount(&count), S_OK);
  std::vector<WICColor> colors(count);
  UINT actual = 0;
  EXPECT_EQ(palette->GetColors(count, colors.data(), &actual), S_OK);
  // The second count shows that the palette filled the whole vector, with no zeroed entries left
  // at its end.
  EXPECT_EQ(actual, count);
  return colors;
}

template <typename T>
Bytes bytes_of(std::initializer_list<T> values) {
  // Values keep the machine's byte order: on a little-endian one the 16-bit value 0x1234 becomes
  // 34 12.
  Bytes out(values.size() * sizeof(T));
  std::memcpy(out.data(), std::data(values), out.size());
  return out;
}

}  // namespace tessalind::testing
