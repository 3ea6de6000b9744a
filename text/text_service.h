// The component's side of the text service: the shared factory, the native format and
// layout of the text records (rebuilt for each measuring or drawing call), and the
// copies of the service's metric structures into the boundary's value structs.
#pragma once

#include "tessalind/abi/com_ptr.h"
#include "tessalind/component/text.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::text {

using ABI::Quorvantel::Tessalind::WinRT::FontMetrics;
using ABI::Quorvantel::Tessalind::WinRT::GlyphMetrics;

// The process's shared factory; a failure is raised.
ComPtr<IDWriteFactory> shared_text_factory();

// A format of the record's family, size, style and weight, normal stretch, "en-US".
// A null record is E_POINTER; a failed service call is raised.
ComPtr<IDWriteTextFormat> native_text_format(
    IDWriteFactory* factory, ABI::Quorvantel::Tessalind::WinRT::__ITextFormatPublicNonVirtuals* format);
// The record's text in its format, in the fixed 400 x 300 box.
ComPtr<IDWriteTextLayout> native_text_layout(
    IDWriteFactory* factory, ABI::Quorvantel::Tessalind::WinRT::__ITextLayoutPublicNonVirtuals* layout);

class TextLayout1;
// The TextLayout1's layout with its character spacing set over its range, as drawing
// uses it. A TextLayout1 without a TextLayout is E_POINTER.
ComPtr<IDWriteTextLayout> native_spaced_layout(IDWriteFactory* factory, const TextLayout1& layout);

FontMetrics to_font_metrics(const DWRITE_FONT_METRICS& m);
GlyphMetrics to_glyph_metrics(const DWRITE_GLYPH_METRICS& m);

}  // namespace tessalind::text
