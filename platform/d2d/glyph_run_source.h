// The glyph seam: how the text service hands glyphs to this renderer.
//
// DrawGlyphRun, DrawText and DrawTextLayout take their pixels from the text service through
// two private interfaces, answered by its objects through QueryInterface:
//
// - the font face of a DWRITE_GLYPH_RUN (its fontFace member) answers IGlyphCoverageSource,
//   which gives the coverage of each glyph of a run already placed in device pixels (masks
//   cached per face, size, transform and sub-pixel position on the text side);
// - a text layout answers ITextLayoutRuns, which walks its glyph runs in drawing order with
//   their baseline origins (what a text renderer callback would receive); DrawText makes a
//   layout from its format and rectangle and walks it the same way.
//
// Large sizes may take the outline route instead: IDWriteFontFace::GetGlyphRunOutline writes
// into any ID2D1SimplifiedGeometrySink, and a path geometry's sink is one, so the context
// can fill the run's outline like any path.
//
// The device context turns each mask row into a PaintSink row (brush colour times coverage,
// under the clip and layers in force), so text composes exactly like any other fill. An
// object that does not answer its interface is recorded as E_NOTIMPL.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/d2d/geometry/path.h"
#include "tessalind/platform/d2d1.h"

namespace tessalind::platform::d2d {

// One glyph's coverage in device pixels: width × height bytes, `stride` apart, whose first
// byte covers device pixel (left, top).
struct GlyphMask {
  int left, top, width, height;
  std::ptrdiff_t stride;
  const std::uint8_t* coverage;
};

class GlyphMaskVisitor {
 public:
  virtual ~GlyphMaskVisitor() = default;
  virtual void glyph(const GlyphMask& mask) = 0;
};

struct IGlyphCoverageSource : IUnknown {
  static constexpr IID iid = {0x514D5DF4, 0x04F1, 0x4893, {0x89, 0x64, 0x85, 0x45, 0x17, 0x7D, 0xAA, 0xFD}};
  // Visits the masks of run's glyphs drawn at baseline_origin (world units) under
  // world_to_device; `clip` bounds the device pixels wanted. The masks live until the
  // visitor returns.
  virtual HRESULT visit_glyphs(const DWRITE_GLYPH_RUN& run, D2D1_POINT_2F baseline_origin,
                               const tessalind::d2d::Transform& world_to_device,
                               const tessalind::d2d::IntRect& clip, D2D1_TEXT_ANTIALIAS_MODE antialias,
                               D2D1_MEASURING_MODE_VALUE measuring, GlyphMaskVisitor& visitor) = 0;
};

class GlyphRunVisitor {
 public:
  virtual ~GlyphRunVisitor() = default;
  virtual void run(D2D1_POINT_2F baseline_origin, const DWRITE_GLYPH_RUN& run,
                   D2D1_MEASURING_MODE_VALUE measuring) = 0;
};

struct ITextLayoutRuns : IUnknown {
  static constexpr IID iid = {0xE92FEE51, 0x7FA2, 0x4345, {0xAC, 0xF4, 0x95, 0x38, 0x88, 0x5E, 0x4A, 0xFF}};
  // Visits the layout's glyph runs placed relative to `origin`, in drawing order.
  virtual HRESULT visit_runs(D2D1_POINT_2F origin, GlyphRunVisitor& visitor) = 0;
};

}  // namespace tessalind::platform::d2d
