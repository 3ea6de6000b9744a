// The C++ projection of Quorvantel.Tessalind.WinRT: each runtime class as a value type
// (tessalind::Graphics2D, tessalind::Matrix, ...) whose members are the class's members,
// with C++ arguments and results, exceptions (tessalind::hresult_error) for failed
// HRESULTs, and RAII references. Header-only, over the binary interface declared in
// Quorvantel.Tessalind.WinRT.h; an object's abi() is the raw interface when needed.
//
//   tessalind::Graphics2D g(200, 100);
//   g.CreateOffscreenTarget();
//   g.BeginDraw();
//   g.FillEllipse(tessalind::GraphicBrush({255, 200, 40, 40}), 100, 50, 40, 30);
//   g.EndDraw();
//   g.SaveAsPng(tessalind::FileStream::Create("out.png"));
#pragma once

#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/projection/factory_cache.h"
#include "tessalind/projection/hresult_error.h"
#include "tessalind/projection/object.h"
#include "tessalind/projection/runtime_classes.h"
#include "tessalind/projection/streams.h"
#include "tessalind/projection/strings.h"

namespace tessalind {

// The value structs, as they cross the boundary.
using Guid = GUID;
using Point = ABI::Windows::Foundation::Point;
using Size = ABI::Windows::Foundation::Size;
using Rect = ABI::Windows::Foundation::Rect;
using Color = ABI::Windows::UI::Color;
using ABI::Quorvantel::Tessalind::WinRT::BezierSegment;
using ABI::Quorvantel::Tessalind::WinRT::FontMetrics;
using ABI::Quorvantel::Tessalind::WinRT::GlyphMetrics;
using ABI::Quorvantel::Tessalind::WinRT::GlyphOffset;
using ABI::Quorvantel::Tessalind::WinRT::PixelDataAddress;
using ABI::Quorvantel::Tessalind::WinRT::QuadraticBezierSegment;
using ABI::Quorvantel::Tessalind::WinRT::TextMetrics;

}  // namespace tessalind
