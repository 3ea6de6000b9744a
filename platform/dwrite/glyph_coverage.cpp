#include "platform/dwrite/glyph_coverage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tessalind::platform::dwrite {

namespace {

// Keys compare floats by their bits, so 0.0f and -0.0f give two entries for the same picture,
// which costs memory but does not mix up masks.
std::uint32_t bits_of(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// A position's whole device pixel and its fraction in quarters (0 to 3).
void split(double position, int* whole, std::uint8_t* quarters) {
  // Rounds to the nearest quarter, then floors, so the fraction stays 0 to 3 for negative
  // positions too: 10.9 becomes 44 quarters, pixel 11 and fraction 0; -0.25 becomes -1 quarter,
  // pixel -1 and fraction 3.
  const double quarter_steps = std::floor(position * 4.0 + 0.5);
  const double whole_pixels = std::floor(quarter_steps / 4.0);
  *whole = static_cast<int>(whole_pixels);
  *quarters = static_cast<std::uint8_t>(quarter_steps - whole_pixels * 4.0);
}

// Where a glyph of the face can leave ink, in device pixels about its origin: the face's
// bounds widened by a quarter em (for fonts that understate them, and the bold stroke),
// slanted when oblique, through the transform's linear part, and two pixels more each way for
// the quarter-pixel shift and the smoothing. Unbounded when the face states no bounds.
struct InkReach {
  double left, top, right, bottom;
  bool bounded;
};

InkReach ink_reach(const FaceData& face, float em_size, DWRITE_FONT_SIMULATIONS simulations,
                   const tessalind::d2d::Transform& t) {
  const FT_BBox& box = face.design_bounds();
  if (box.xMin >= box.xMax || box.yMin >= box.yMax) return {0, 0, 0, 0, false};
  const double scale = double{em_size} / face.metrics().designUnitsPerEm, margin = em_size / 4.0;
  const double slant = (simulations & DWRITE_FONT_SIMULATIONS_OBLIQUE) ? FaceData::oblique_slant : 0.0;
  InkReach reach{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, true};
  for (const double x : {box.xMin * scale - margin, box.xMax * scale + margin})
    for (const double up : {box.yMin * scale - margin, box.yMax * scale + margin}) {
      // World units run y down; the outline's run it up.
      const double world_x = x + slant * up, world_y = -up;
      const double device_x = world_x * t.m11 + world_y * t.m21, device_y = world_x * t.m12 + world_y * t.m22;
      reach.left = std::min(reach.left, device_x - 2);
      reach.top = std::min(reach.top, device_y - 2);
      reach.right = std::max(reach.right, device_x + 2);
      reach.bottom = std::max(reach.bottom, device_y + 2);
    }
  return reach;
}

}  // namespace

std::size_t GlyphCoverage::bytes_held() const { return cache_.bytes_held(); }

// Kept for the process, like the faces whose masks it holds.
GlyphCoverage& GlyphCoverage::instance() {
  static GlyphCoverage* const coverage = new GlyphCoverage();
  return *coverage;
}

const GlyphBitmap* GlyphCoverage::find_or_render(const FaceData& face, const GlyphKey& key,
                                                 const GlyphDrawing& drawing) {
  if (const GlyphMaskCache::Found found = cache_.find(key); found.found) return found.mask;
  // Rendered under the face's lock only: other faces' glyphs go on meanwhile.
  auto bitmap = std::make_shared<GlyphBitmap>();
  if (!face.render_glyph(key.glyph, drawing, bitmap.get())) bitmap.reset();
  return cache_.keep(key, std::move(bitmap));
}

HRESULT GlyphCoverage::visit(const FaceData& face, DWRITE_FONT_SIMULATIONS simulations,
                             const DWRITE_GLYPH_RUN& run, D2D1_POINT_2F baseline_origin,
                             const tessalind::d2d::Transform& world_to_device,
                             const tessalind::d2d::IntRect& clip, bool antialiased,
                             d2d::GlyphMaskVisitor& visitor) {
  if (run.glyphCount == 0) return S_OK;
  if (!run.glyphIndices) return E_INVALIDARG;
  for (UINT32 i = 0; i < run.glyphCount; ++i)
    if (run.glyphIndices[i] >= face.glyph_count()) return E_INVALIDARG;
  std::vector<DWRITE_GLYPH_METRICS> design;
  if (!run.glyphAdvances) {
    design.resize(run.glyphCount);
    if (const HRESULT hr =
            face.design_glyph_metrics({run.glyphIndices, run.glyphCount}, design.data(), false);
        FAILED(hr))
      return hr;
  }
  const double direction = (run.bidiLevel & 1) ? -1.0 : 1.0;
  const double units_to_world = double{run.fontEmSize} / face.metrics().designUnitsPerEm;
  const tessalind::d2d::Transform& t = world_to_device;
  GlyphDrawing drawing{run.fontEmSize, t.m11, t.m12, t.m21, t.m22, 0, 0, simulations, antialiased};
  const InkReach reach = ink_reach(face, run.fontEmSize, simulations, t);
  GlyphKey key{face.id(),
               0,
               bits_of(run.fontEmSize),
               bits_of(t.m11),
               bits_of(t.m12),
               bits_of(t.m21),
               bits_of(t.m22),
               0,
               0,
               static_cast<std::uint8_t>(simulations),
               static_cast<std::uint8_t>(antialiased)};
  double pen = 0.0;
  for (UINT32 i = 0; i < run.glyphCount; ++i) {
    const double advance =
        run.glyphAdvances ? double{run.glyphAdvances[i]} : design[i].advanceWidth * units_to_world;
    // Right to left, a glyph sits to the left of the pen and the pen moves left.
    const double start = direction < 0 ? pen + advance : pen;
    const double along = run.glyphOffsets ? double{run.glyphOffsets[i].advanceOffset} : 0.0;
    const double up = run.glyphOffsets ? double{run.glyphOffsets[i].ascenderOffset} : 0.0;
    const double x = baseline_origin.x + direction * (start + along);
    const double y = baseline_origin.y - up;
    pen += advance;
    const double device_x = x * t.m11 + y * t.m21 + t.dx, device_y = x * t.m12 + y * t.m22 + t.dy;
    if (!std::isfinite(device_x) || !std::isfinite(device_y) || std::abs(device_x) > 1e8 ||
        std::abs(device_y) > 1e8)
      continue;
    if (reach.bounded && (device_x + reach.right < clip.left || device_x + reach.left >= clip.right ||
                          device_y + reach.bottom < clip.top || device_y + reach.top >= clip.bottom))
      continue;
    int whole_x = 0, whole_y = 0;
    split(device_x, &whole_x, &key.quarter_x);
    split(device_y, &whole_y, &key.quarter_y);
    key.glyph = run.glyphIndices[i];
    drawing.fraction_x = key.quarter_x / 4.0f;
    drawing.fraction_y = key.quarter_y / 4.0f;
    const GlyphBitmap* bitmap = find_or_render(face, key, drawing);
    if (!bitmap || bitmap->width == 0 || bitmap->height == 0) continue;
    const int left = whole_x + bitmap->left, top = whole_y + bitmap->top;
    if (left >= clip.right || top >= clip.bottom || left + bitmap->width <= clip.left ||
        top + bitmap->height <= clip.top)
      continue;
    visitor.glyph({left, top, bitmap->width, bitmap->height, bitmap->width, bitmap->coverage.data()});
  }
  return S_OK;
}

}  // namespace tessalind::platform::dwrite
