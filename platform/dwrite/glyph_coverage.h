// Glyph coverage for the 2D renderer: the masks of a glyph run placed in device pixels,
// each rendered once per face, glyph, size, transform, quarter-pixel position and
// simulations, and kept in a process-wide cache bounded in bytes (least recently used
// masks go first).
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/d2d/glyph_run_source.h"
#include "platform/dwrite/face_data.h"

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
  struct Key {
    std::uint64_t face;
    std::uint16_t glyph;
    std::uint32_t em, m11, m12, m21, m22;  // float bits
    std::uint8_t quarter_x, quarter_y, simulations, antialiased;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  using Entry = std::pair<Key, std::shared_ptr<const GlyphBitmap>>;

  std::shared_ptr<const GlyphBitmap> find_or_render(const FaceData& face, const Key& key,
                                                    const GlyphDrawing& drawing);

  mutable std::mutex lock_;
  std::list<Entry> recent_;  // most recently used first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
  std::size_t bytes_ = 0;
};

}  // namespace tessalind::platform::dwrite
