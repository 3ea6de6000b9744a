// The conversions between the value types that cross the boundary and the platform's
// structures: field-by-field copies, except where a comment says otherwise.
#pragma once

#include "tessalind/abi/foundation.h"
#include "tessalind/platform/d2d1_types.h"
#include "tessalind/platform/dwrite_types.h"
#include "tessalind/platform/wincodec_types.h"

namespace tessalind::runtime {

using ABI::Windows::Foundation::Point;
using ABI::Windows::Foundation::Rect;
using ABI::Windows::Foundation::Size;
using ABI::Windows::UI::Color;

inline D2D1_POINT_2F to_d2d(Point p) { return {p.X, p.Y}; }
inline D2D1_SIZE_F to_d2d(Size s) { return {s.Width, s.Height}; }
// Right and bottom are X + Width and Y + Height.
inline D2D1_RECT_F to_d2d(Rect r) { return {r.X, r.Y, r.X + r.Width, r.Y + r.Height}; }

// Each channel byte divided by 255 in float32, red, green, blue, alpha; no gamma, no premultiplication.
D2D1_COLOR_F to_d2d(Color c);

// Each field truncated toward zero; a NaN or a value outside the int32 range gives -2^31.
WICRect to_wic(Rect r);

// A Size; a side less than zero is an InvalidArgumentException (NaN and -0 pass).
Size make_size(float width, float height);
// A Size from two pixel counts, each the nearest float32 to its value.
Size size_from_pixels(std::uint32_t width, std::uint32_t height);

}  // namespace tessalind::runtime
