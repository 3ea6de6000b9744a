// Value structs of the component. They cross the binary interface by value, their
// fields in declaration order with no padding; a value-struct result is written whole
// through the member's out-pointer.
#pragma once

#include <cstdint>

#include "tessalind/abi/foundation.h"

namespace ABI::Quorvantel::Tessalind::WinRT {

// A cubic Bezier segment of a path: two control points, then the end point.
struct BezierSegment {
  Windows::Foundation::Point Point1;
  Windows::Foundation::Point Point2;
  Windows::Foundation::Point Point3;
};

// A quadratic Bezier segment of a path: the control point, then the end point.
struct QuadraticBezierSegment {
  Windows::Foundation::Point Point1;
  Windows::Foundation::Point Point2;
};

// The metrics of one glyph, in font design units.
struct GlyphMetrics {
  std::int32_t LeftSideBearing;
  std::uint32_t AdvanceWidth;
  std::int32_t RightSideBearing;
  std::int32_t TopSideBearing;
  std::uint32_t AdvanceHeight;
  std::int32_t BottomSideBearing;
  std::int32_t VerticalOriginY;
};

// How far one glyph of a run is moved from its nominal position.
struct GlyphOffset {
  float AdvanceOffset;
  float AscenderOffset;
};

// The metrics of a font, in font design units.
struct FontMetrics {
  std::uint16_t DesignUnitsPerEm;
  std::uint16_t Ascent;
  std::uint16_t Descent;
  std::int16_t LineGap;
  std::uint16_t CapHeight;
  std::uint16_t XHeight;
  std::int16_t UnderlinePosition;
  std::uint16_t UnderlineThickness;
  std::int16_t StrikethroughPosition;
  std::uint16_t StrikethroughThickness;
};

// What a text layout measured, in device-independent pixels.
struct TextMetrics {
  float Left;
  float Top;
  float Width;
  float WidthIncludingTrailingWhitespace;
  float Height;
  float LayoutWidth;
  float LayoutHeight;
  std::uint32_t MaxBidiReorderingDepth;
  std::uint32_t LineCount;
};

// The address of a bitmap lock's pixels, as BitmapLock.GetDataPointer hands it out:
// the address in a signed 64-bit integer, then eight zero bytes that complete the
// result's fixed 16-byte layout. WritePixelsFromPointer takes Address as it is.
struct PixelDataAddress {
  std::int64_t Address;
  std::int64_t Reserved;
};

static_assert(sizeof(BezierSegment) == 24);
static_assert(sizeof(QuadraticBezierSegment) == 16);
static_assert(sizeof(GlyphMetrics) == 28);
static_assert(sizeof(GlyphOffset) == 8);
static_assert(sizeof(FontMetrics) == 20);
static_assert(sizeof(TextMetrics) == 36);
static_assert(sizeof(PixelDataAddress) == 16);

}  // namespace ABI::Quorvantel::Tessalind::WinRT
