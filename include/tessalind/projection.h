// The C++ projection of Quorvantel.Tessalind.WinRT: each runtime class as a value type
// (tessalind::Graphics2D, tessalind::Matrix, ...) whose members are the class's members,
// with their parameters' names, C++ arguments and results, scoped enumerations beside the
// ints, exceptions (tessalind::hresult_error) for failed HRESULTs, and RAII references.
// Header-only, over the binary interface declared in Quorvantel.Tessalind.WinRT.h; an
// object's abi() is the raw interface when needed.
//
//   tessalind::Graphics2D g(200, 100);
//   g.CreateOffscreenTarget();
//   g.BeginDraw();
//   g.FillEllipse(tessalind::GraphicBrush(tessalind::color_from_argb(0xFFC82828)), 100, 50, 40, 30);
//   g.EndDraw();
//   g.SaveAsPng(tessalind::FileStream::Create("out.png"));
#pragma once

#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/projection/enums.h"
#include "tessalind/projection/factory_cache.h"
#include "tessalind/projection/helpers.h"
#include "tessalind/projection/hresult_error.h"
#include "tessalind/projection/object.h"
#include "tessalind/projection/runtime_classes.h"
#include "tessalind/projection/streams.h"
#include "tessalind/projection/strings.h"
#include "tessalind/projection/values.h"
