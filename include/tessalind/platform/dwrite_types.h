// Value structures of the text service's interface, as the component hands them over.
#pragma once

#include <cstdint>

// Holds plain values that cross the interface as raw memory, so field order, width and signedness
// are a contract with the component: inserting or resizing a field makes both sides read different
// bytes.
struct DWRITE_MATRIX {
  float m11, m12;
  float m21, m22;
  float dx, dy;
};
struct DWRITE_GLYPH_OFFSET {
  float advanceOffset;
  float ascenderOffset;
};
struct DWRITE_GLYPH_METRICS {
  std::int32_t leftSideBearing;
  std::uint32_t advanceWidth;
  std::int32_t rightSideBearing;
  std::int32_t topSideBearing;
  std::uint32_t advanceHeight;
  std::int32_t bottomSideBearing;
  std::int32_t verticalOriginY;
};
// Apart from designUnitsPerEm itself, these are font design units; 1024 units of a 2048-unit em at
// size 16 come to 8.
struct DWRITE_FONT_METRICS {
  std::uint16_t designUnitsPerEm;
  std::uint16_t ascent;
  std::uint16_t descent;
  std::int16_t lineGap;
  std::uint16_t capHeight;
  std::uint16_t xHeight;
  std::int16_t underlinePosition;
  std::uint16_t underlineThickness;
  std::int16_t strikethroughPosition;
  std::uint16_t strikethroughThickness;
};
struct DWRITE_TEXT_METRICS {
  float left;
  float top;
  float width;
  float widthIncludingTrailingWhitespace;
  float height;
  float layoutWidth;
  float layoutHeight;
  std::uint32_t maxBidiReorderingDepth;
  std::uint32_t lineCount;
};
