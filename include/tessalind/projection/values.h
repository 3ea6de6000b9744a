// The value structs as they cross the boundary, by the projection's names.
#pragma once

#include "Quorvantel.Tessalind.WinRT.h"

namespace tessalind {

using Guid = GUID;
/// A point in device-independent pixels.
using Point = ABI::Windows::Foundation::Point;
/// A width and a height.
using Size = ABI::Windows::Foundation::Size;
/// X, Y, Width, Height. Some members read the four fields as left, top, right, bottom instead: each
/// member's comment says which.
using Rect = ABI::Windows::Foundation::Rect;
/// A colour of four bytes in the field order {A, R, G, B}: `Color{255, 200, 40, 40}` is opaque red.
using Color = ABI::Windows::UI::Color;
using ABI::Quorvantel::Tessalind::WinRT::BezierSegment;
using ABI::Quorvantel::Tessalind::WinRT::FontMetrics;
using ABI::Quorvantel::Tessalind::WinRT::GlyphMetrics;
using ABI::Quorvantel::Tessalind::WinRT::GlyphOffset;
using ABI::Quorvantel::Tessalind::WinRT::PixelDataAddress;
using ABI::Quorvantel::Tessalind::WinRT::QuadraticBezierSegment;
using ABI::Quorvantel::Tessalind::WinRT::TextMetrics;

}  // namespace tessalind
