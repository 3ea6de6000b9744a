// Glyph coverage for the 2D renderer: the masks of a glyph run placed in device pixels,
// each rendered once per face, glyph, size, transform, quarter-pixel position and
// simulations, and kept in a process-wide cache bounded in bytes that many threads read at
// once. A glyph whose box (the face's bounds, placed) misses the clip is neither looked up
// nor rendered.
#pragma once

#include "platform/d2d/glyph_run_source.h"
#include "platform/dwrite/face_data.h"
#include "platform/dwrite/glyph_mask_cache.h"

namespace tessalind::platform::dwrite {

class GlyphCoverage {
 public:
  static GlyphCoverage& instance();

  // Visits the masks of the run's glyphs (those with an outline and inside `clip`).
  // E_INVALIDARG for a run whose glyphs are missing or past the face's glyphs.
  HRESULT visit(const FaceData& face, DWRITE_FONT_SIMULATIONS simulations, const DWRITE_GLYPH_RUN& run,
                D2D1_POINT_2F baseline_origin, const tessalind::d2d::Transform& world_to_device,
                const tessalind::d2d::IntRect& clip, bool antialiased, d2d::GlyphMaskVisitor& visitor);

  std::size_t bytes_held() const;
  static constexpr std::size_t byte_budget = std::size_t{16} << 20;

 private:
  // The mask of `key`, alive until this thread's next lookup; null when the glyph leaves none.
  const GlyphBitmap* find_or_render(const FaceData& face, const GlyphKey& key, const GlyphDrawing& drawing);

  GlyphMaskCache cache_{byte_budget};
};

}  // namespace tessalind::platform::dwrite
