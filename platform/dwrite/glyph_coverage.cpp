/*
 * Walks a glyph run along its baseline, places each glyph in device space and hands the visitor a
 * mask at whole pixel coordinates. The position is snapped to quarter pixels: the fraction goes
 * into the cache key and the drawing, the whole part only shifts the finished mask, so equal
 * glyphs at different places share one entry. The index and the recency list describe the same
 * entries and change together under the lock, while rendering and the visitor's calls happen
 * outside it.
 */
#include "platform/dwrite/glyph_coverage.h"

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

}  // namespace

std::size_t GlyphCoverage::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::uint64_t>()(k.face);
  for (const std::uint64_t part :
       {std::uint64_t{k.glyph}, std::uint64_t{k.em}, std::uint64_t{k.m11}, std::uint64_t{k.m12},
        std::uint64_t{k.m21}, std::uint64_t{k.m22},
        std::uint64_t{k.quarter_x} | std::uint64_t{k.quarter_y} << 8 | std::uint64_t{k.simulations} << 16 |
            std::uint64_t{k.antialiased} << 24})
    h = h * 0x9E3779B97F4A7C15ull ^ std::hash<std::uint64_t>()(part);
  return h;
}

// Kept for the process, like the faces whose masks it holds.
GlyphCoverage& GlyphCoverage::instance() {
  static GlyphCoverage* const coverage = new GlyphCoverage();
  return *coverage;
}

std::size_t GlyphCoverage::bytes_held() const {
  std::lock_guard guard(lock_);
  return bytes_;
}

std::shared_ptr<const GlyphBitmap> GlyphCoverage::find_or_render(const FaceData& face, const Key& key,
                                                                 const GlyphDrawing& drawing) {
  {
    // The lock covers the lookup alone, so a slow rendering does not hold up other threads. Two
    // threads may therefore render the same key at once.
    std::lock_guard guard(lock_);
    if (const auto found = index_.find(key); found != index_.end()) {
      recent_.splice(recent_.begin(), recent_, found->second);
      return found->second->second;
    }
  }
  auto bitmap = std::make_shared<GlyphBitmap>();
  // A glyph that cannot be rendered is stored as a null mask, so later lookups find that answer
  // instead of trying again.
  if (!face.render_glyph(key.glyph, drawing, bitmap.get())) bitmap.reset();
  std::lock_guard guard(lock_);
  // Another thread may have stored this key meanwhile; its mask is returned and ours dropped,
  // which keeps one list entry per key.
  if (const auto raced = index_.find(key); raced != index_.end()) return raced->second->second;
  // Eviction below subtracts by this same formula; the two must stay equal or the byte count
  // drifts.
  const std::size_t size = sizeof(Entry) + (bitmap ? bitmap->coverage.size() : 0);
  recent_.emplace_front(key, bitmap);
  index_.emplace(key, recent_.begin());
  bytes_ += size;
  // The newest entry stays even when it alone exceeds the budget.
  while (bytes_ > byte_budget && recent_.size() > 1) {
    const Entry& oldest = recent_.back();
    bytes_ -= sizeof(Entry) + (oldest.second ? oldest.second->coverage.size() : 0);
    // The index entry goes first because `oldest` refers into the list node that pop_back
    // destroys.
    index_.erase(oldest.first);
    recent_.pop_back();
  }
  return bitmap;
}

HRESULT GlyphCoverage::visit(const FaceData& face, DWRITE_FONT_SIMULATIONS simulations,
                             const DWRITE_GLYPH_RUN& run, D2D1_POINT_2F baseline_origin,
                             const tessalind::d2d::Transform& world_to_device,
                             const tessalind::d2d::IntRect& clip, bool antialiased,
                             d2d::GlyphMaskVisitor& visitor) {
  if (run.glyphCount == 0) return S_OK;
  if (!run.glyphIndices) return E_INVALIDARG;
  // All indices are checked before the first visit, so a rejected run draws nothing.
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
  Key key{face.id(),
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
    // For right-to-left advances of 10 and 20 from x = 100, the starts are 10 and 30, which puts
    // the glyphs at 90 and 70.
    const double x = baseline_origin.x + direction * (start + along);
    const double y = baseline_origin.y - up;
    pen += advance;
    const double device_x = x * t.m11 + y * t.m21 + t.dx, device_y = x * t.m12 + y * t.m22 + t.dy;
    // Keeps the casts to int in range. The pen has already moved, so skipping a glyph leaves the
    // following ones in place.
    if (!std::isfinite(device_x) || !std::isfinite(device_y) || std::abs(device_x) > 1e8 ||
        std::abs(device_y) > 1e8)
      continue;
    int whole_x = 0, whole_y = 0;
    split(device_x, &whole_x, &key.quarter_x);
    split(device_y, &whole_y, &key.quarter_y);
    key.glyph = run.glyphIndices[i];
    drawing.fraction_x = key.quarter_x / 4.0f;
    drawing.fraction_y = key.quarter_y / 4.0f;
    const auto bitmap = find_or_render(face, key, drawing);
    if (!bitmap || bitmap->width == 0 || bitmap->height == 0) continue;
    const int left = whole_x + bitmap->left, top = whole_y + bitmap->top;
    if (left >= clip.right || top >= clip.bottom || left + bitmap->width <= clip.left ||
        top + bitmap->height <= clip.top)
      continue;
    // The local shared pointer keeps the pixels alive during this call even if another thread
    // evicts the entry.
    visitor.glyph({left, top, bitmap->width, bitmap->height, bitmap->width, bitmap->coverage.data()});
  }
  return S_OK;
}

}  // namespace tessalind::platform::dwrite
