// One face of a font file, held in memory and shared by every font face object over it
// and by the layout engine: FreeType answers metrics (under the face's lock), HarfBuzz
// shapes (its font objects are safe to share between threads once made).
#pragma once

#include <hb.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/dwrite/freetype_library.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::platform::dwrite {

using FileBytes = std::vector<std::uint8_t>;

enum class FontFileKind { single, collection };

// One glyph's coverage, 0 to 255 a pixel, rows `width` apart; (left, top) is the device
// pixel of its first byte, relative to the whole pixel the glyph's origin falls in.
struct GlyphBitmap {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> coverage;
};

// How a glyph is drawn: the em size in world units, the world-to-device linear part, the
// origin's fraction of a device pixel, the simulations, and whether edges are smoothed.
struct GlyphDrawing {
  float em_size;
  float m11, m12, m21, m22;
  float fraction_x, fraction_y;
  DWRITE_FONT_SIMULATIONS simulations;
  bool antialiased;
};

class FaceData {
 public:
  // The slant of the oblique simulation, as x moved per y (both in ems).
  static constexpr double oblique_slant = 0.21;

  FaceData(const FaceData&) = delete;
  FaceData& operator=(const FaceData&) = delete;
  ~FaceData();

  // The whole file; DWRITE_E_FILENOTFOUND, DWRITE_E_FILEACCESS or E_OUTOFMEMORY when it can't be read.
  static HRESULT read_file(const std::string& path, std::shared_ptr<const FileBytes>* bytes);
  // How the bytes are laid out and how many faces they hold; DWRITE_E_FILEFORMAT when they
  // are no TrueType or OpenType font or collection.
  static HRESULT analyze(std::span<const std::uint8_t> bytes, FontFileKind* kind, std::uint32_t* face_count);
  // Face `index` of the bytes; DWRITE_E_FILEFORMAT when there is no such face or FreeType cannot read it.
  static HRESULT load(std::shared_ptr<const FileBytes> bytes, std::uint32_t index, std::string path,
                      std::shared_ptr<FaceData>* face);
  // Face `index` of a file, shared with every other load of the same face while any holds it.
  static HRESULT load_file(const std::string& path, std::uint32_t index, std::shared_ptr<FaceData>* face);

  const std::string& path() const { return path_; }
  std::uint32_t index() const { return index_; }
  FontFileKind file_kind() const { return file_kind_; }
  bool has_cff_outlines() const { return has_cff_; }
  bool has_truetype_outlines() const { return has_glyf_; }
  const DWRITE_FONT_METRICS& metrics() const { return metrics_; }
  // The box every glyph's outline lies in, in design units with y up (the font's own claim);
  // empty (left >= right) when the font gives none.
  const FT_BBox& design_bounds() const { return design_bounds_; }
  std::uint16_t glyph_count() const { return glyph_count_; }
  bool is_symbol() const { return is_symbol_; }
  // The nominal glyph of a code point; 0 when the face has none.
  std::uint16_t glyph_index(char32_t code_point) const;
  hb_font_t* shaping_font() const { return hb_font_; }

  // E_INVALIDARG for a glyph index past the face's glyphs (nothing is written then).
  HRESULT design_glyph_metrics(std::span<const std::uint16_t> glyphs, DWRITE_GLYPH_METRICS* out,
                               bool is_sideways) const;
  // The glyph's outline filled at that size and transform; false when the glyph is past
  // the face's glyphs, has no outline, or would be larger than a drawing can use.
  bool render_glyph(std::uint16_t glyph, const GlyphDrawing& drawing, GlyphBitmap* bitmap) const;
  // Distinct for every face loaded in the process, so caches never confuse two faces.
  std::uint64_t id() const { return id_; }

  // The table's bytes and a handle to release them with; empty when the face has no such table.
  std::span<const std::uint8_t> table(std::uint32_t tag, hb_blob_t** handle) const;

 private:
  FaceData() = default;
  void read_metrics();

  std::uint64_t id_ = 0;
  std::shared_ptr<const FileBytes> bytes_;
  std::string path_;
  std::uint32_t index_ = 0;
  FontFileKind file_kind_ = FontFileKind::single;
  mutable std::mutex ft_lock_;
  FT_Face ft_face_ = nullptr;
  hb_face_t* hb_face_ = nullptr;
  hb_font_t* hb_font_ = nullptr;
  DWRITE_FONT_METRICS metrics_{};
  FT_BBox design_bounds_{};
  std::uint16_t glyph_count_ = 0;
  bool is_symbol_ = false;
  bool has_cff_ = false;
  bool has_glyf_ = false;
};

}  // namespace tessalind::platform::dwrite
