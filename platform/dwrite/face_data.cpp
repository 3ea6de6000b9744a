/*
 * Loads font faces from files and answers for their metrics, glyph indices, glyph bitmaps and raw
 * tables. load_file looks for a live face first, else reads the file and passes the bytes to load,
 * which checks the header with analyze, opens the face in both FreeType and HarfBuzz and fills in
 * the metrics. Glyph metrics and bitmaps go through the one glyph slot of the FreeType face, so
 * they take ft_lock_; glyph_index and table use the HarfBuzz objects without it.
 */
#include "platform/dwrite/face_data.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <utility>

#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_BITMAP_H

namespace tessalind::platform::dwrite {

namespace {

// Larger files are refused rather than read whole.
constexpr std::size_t largest_font_file = std::size_t{1} << 30;

constexpr std::uint32_t tag(char a, char b, char c, char d) {
  return std::uint32_t(std::uint8_t(a)) << 24 | std::uint32_t(std::uint8_t(b)) << 16 |
         std::uint32_t(std::uint8_t(c)) << 8 | std::uint8_t(d);
}

// Big-endian, as font files store numbers. The caller makes sure that four bytes follow at.
std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
         std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Out-of-range values stick to the nearest limit instead of wrapping: -5 becomes 0 and 70000
// becomes 65535.
std::uint16_t to_u16(long value) { return static_cast<std::uint16_t>(std::clamp(value, 0L, 0xFFFFL)); }
std::int16_t to_i16(long value) { return static_cast<std::int16_t>(std::clamp(value, -0x8000L, 0x7FFFL)); }

bool has_table(FT_Face face, std::uint32_t table_tag) {
  FT_ULong length = 0;
  // With no buffer and a length of 0, FreeType only reports the table's size. An empty table
  // counts as missing.
  return FT_Load_Sfnt_Table(face, table_tag, 0, nullptr, &length) == 0 && length > 0;
}

// The top of a glyph's outline in design units, or 0 when the face lacks the glyph.
long glyph_top(FT_Face face, char32_t code_point) {
  const FT_UInt glyph = FT_Get_Char_Index(face, code_point);
  // Glyph 0 is the missing-glyph shape, whose height would say nothing about the letter.
  if (glyph == 0 ||
      FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
    return 0;
  return face->glyph->metrics.horiBearingY;
}

}  // namespace

FaceData::~FaceData() {
  // The font goes before the face it was made from. bytes_, which the HarfBuzz face reads in
  // place, is a member and so outlives this body.
  hb_font_destroy(hb_font_);
  hb_face_destroy(hb_face_);
  close_face(ft_face_);
}

HRESULT FaceData::read_file(const std::string& path, std::shared_ptr<const FileBytes>* bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  // ENOTDIR means that part of the path is not a directory, so the file cannot exist either; other
  // failures count as a lack of access.
  if (!file) return (errno == ENOENT || errno == ENOTDIR) ? DWRITE_E_FILENOTFOUND : DWRITE_E_FILEACCESS;
  struct stat info {};
  HRESULT hr = S_OK;
  auto data = std::make_shared<FileBytes>();
  // Only a regular file has a size that tells how many bytes to read. Directories and pipes are
  // refused here.
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
    hr = DWRITE_E_FILEACCESS;
  } else if (static_cast<std::size_t>(info.st_size) > largest_font_file) {
    hr = DWRITE_E_FILEFORMAT;
  } else {
    data->resize(static_cast<std::size_t>(info.st_size));
    // A file that shrank since fstat gives a short read and fails. An empty file passes, and
    // analyze then refuses it.
    if (std::fread(data->data(), 1, data->size(), file) != data->size()) hr = DWRITE_E_FILEACCESS;
  }
  std::fclose(file);
  // bytes is written on success only.
  if (SUCCEEDED(hr)) *bytes = std::move(data);
  return hr;
}

HRESULT FaceData::analyze(std::span<const std::uint8_t> bytes, FontFileKind* kind,
                          std::uint32_t* face_count) {
  // Twelve bytes hold a collection's tag, version and face count, so both reads below stay inside.
  if (bytes.size() < 12) return DWRITE_E_FILEFORMAT;
  const std::uint32_t version = read_u32(bytes, 0);
  if (version == tag('t', 't', 'c', 'f')) {
    const std::uint32_t count = read_u32(bytes, 8);
    // Each face needs a four-byte offset after the header. Dividing the room, rather than
    // multiplying the count, cannot overflow: a file of 20 bytes can list at most 2 faces.
    if (count == 0 || count > (bytes.size() - 12) / 4) return DWRITE_E_FILEFORMAT;
    *kind = FontFileKind::collection;
    *face_count = count;
    return S_OK;
  }
  if (version == 0x00010000 || version == tag('t', 'r', 'u', 'e') || version == tag('O', 'T', 'T', 'O')) {
    *kind = FontFileKind::single;
    *face_count = 1;
    return S_OK;
  }
  return DWRITE_E_FILEFORMAT;
}

HRESULT FaceData::load(std::shared_ptr<const FileBytes> bytes, std::uint32_t index, std::string path,
                       std::shared_ptr<FaceData>* face) {
  FontFileKind kind{};
  std::uint32_t count = 0;
  if (const HRESULT hr = analyze(*bytes, &kind, &count); FAILED(hr)) return hr;
  // A single font has a count of 1, so only index 0 passes.
  if (index >= count) return DWRITE_E_FILEFORMAT;

  std::shared_ptr<FaceData> data(new (std::nothrow) FaceData());
  if (!data) return E_OUTOFMEMORY;
  static std::atomic<std::uint64_t> next_id{1};
  // Only uniqueness matters, so relaxed order is enough. A load that fails further down still uses
  // up its number.
  data->id_ = next_id.fetch_add(1, std::memory_order_relaxed);
  // Stored before either library opens the face, since the HarfBuzz blob below points into these
  // bytes.
  data->bytes_ = std::move(bytes);
  data->path_ = std::move(path);
  data->index_ = index;
  data->file_kind_ = kind;
  data->ft_face_ = open_face(*data->bytes_, index);
  // Metrics in design units mean nothing without an em size. Returning here drops the last
  // reference to data, and the destructor releases what was opened.
  if (!data->ft_face_ || !FT_IS_SFNT(data->ft_face_) || data->ft_face_->units_per_EM == 0)
    return DWRITE_E_FILEFORMAT;

  // The blob borrows the bytes without a copy or a release callback, so bytes_ must stay unchanged
  // as long as hb_face_ lives.
  hb_blob_t* blob =
      hb_blob_create(reinterpret_cast<const char*>(data->bytes_->data()),
                     static_cast<unsigned>(data->bytes_->size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  data->hb_face_ = hb_face_create(blob, index);
  // The face keeps its own reference to the blob.
  hb_blob_destroy(blob);
  data->hb_font_ = hb_font_create(data->hb_face_);
  // An immutable font can be read from several threads, which lets glyph_index go without a lock.
  hb_font_make_immutable(data->hb_font_);
  data->read_metrics();
  *face = std::move(data);
  return S_OK;
}

HRESULT FaceData::load_file(const std::string& path, std::uint32_t index, std::shared_ptr<FaceData>* face) {
  static std::mutex lock;
  // Weak references, so the cache keeps no face alive. The key is the path as spelled: two
  // spellings of one file give two faces, and a file changed on disk is not noticed while its face
  // lives.
  static std::map<std::pair<std::string, std::uint32_t>, std::weak_ptr<FaceData>> loaded;
  const auto key = std::make_pair(path, index);
  {
    // Held for the lookup only; reading and parsing run unlocked, so two threads may load the same
    // face at once.
    std::lock_guard guard(lock);
    if (auto found = loaded.find(key); found != loaded.end()) {
      if ((*face = found->second.lock())) return S_OK;
    }
  }
  std::shared_ptr<const FileBytes> bytes;
  if (const HRESULT hr = read_file(path, &bytes); FAILED(hr)) return hr;
  std::shared_ptr<FaceData> made;
  if (const HRESULT hr = load(std::move(bytes), index, path, &made); FAILED(hr)) return hr;

  std::lock_guard guard(lock);
  // Entries of dead faces go here, so the map does not grow with every font ever opened.
  std::erase_if(loaded, [](const auto& entry) { return entry.second.expired(); });
  auto& slot = loaded[key];
  // Another thread stored its face first. That one is returned and made is dropped, so all callers
  // share one face.
  if (auto raced = slot.lock()) {
    *face = std::move(raced);
  } else {
    slot = made;
    *face = std::move(made);
  }
  return S_OK;
}

// The face's metrics in design units, by this rule:
// - ascent, descent and line gap are the OS/2 typographic values when the font asks for
//   them (USE_TYPO_METRICS, bit 7 of fsSelection); otherwise the OS/2 Windows ascent and
//   descent, with the part of hhea's line height (ascender - descender + line gap) beyond
//   them as the line gap, never negative; without an OS/2 table, hhea's three values;
// - cap height and x-height from OS/2 (version 2 and later), else the tops of 'H' and 'x';
// - underline position and thickness from post; strikethrough position and thickness from
//   OS/2, else at half the x-height with the underline's thickness.
void FaceData::read_metrics() {
  FT_Face face = ft_face_;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  // FreeType marks a missing OS/2 table with version 0xFFFF.
  if (os2 && os2->version == 0xFFFF) os2 = nullptr;

  DWRITE_FONT_METRICS& m = metrics_;
  m.designUnitsPerEm = face->units_per_EM;
  const long hhea_ascent = hhea ? hhea->Ascender : face->ascender;
  // Font files count the descender upward, usually as a negative number, while the metrics want
  // the distance below the baseline: -500 becomes 500.
  const long hhea_descent = hhea ? -hhea->Descender : -face->descender;
  const long hhea_gap = hhea ? hhea->Line_Gap : 0;
  if (os2 && (os2->fsSelection & (1u << 7))) {
    m.ascent = to_u16(os2->sTypoAscender);
    m.descent = to_u16(-os2->sTypoDescender);
    m.lineGap = to_i16(os2->sTypoLineGap);
  } else if (os2) {
    m.ascent = to_u16(os2->usWinAscent);
    m.descent = to_u16(os2->usWinDescent);
    // With hhea at 1900 + 500 + 100 and Windows values of 1900 and 450, the gap is 2500 - 2350 =
    // 150; with Windows values adding up to 2600 it is 0.
    m.lineGap = to_i16(std::max(
        0L, hhea_ascent + hhea_descent + hhea_gap - long{os2->usWinAscent} - long{os2->usWinDescent}));
  } else {
    m.ascent = to_u16(hhea_ascent);
    m.descent = to_u16(hhea_descent);
    m.lineGap = to_i16(hhea_gap);
  }
  const bool os2_has_heights = os2 && os2->version >= 2;
  // A height of 0 in OS/2 counts as not given and falls back to the glyph.
  m.capHeight = to_u16(os2_has_heights && os2->sCapHeight ? long{os2->sCapHeight} : glyph_top(face, U'H'));
  m.xHeight = to_u16(os2_has_heights && os2->sxHeight ? long{os2->sxHeight} : glyph_top(face, U'x'));
  m.underlinePosition = to_i16(post ? post->underlinePosition : face->underline_position);
  m.underlineThickness = to_u16(post ? post->underlineThickness : face->underline_thickness);
  if (os2) {
    m.strikethroughPosition = to_i16(os2->yStrikeoutPosition);
    m.strikethroughThickness = to_u16(os2->yStrikeoutSize);
  } else {
    m.strikethroughPosition = to_i16(m.xHeight / 2);
    m.strikethroughThickness = m.underlineThickness;
  }

  // Glyph indices have 16 bits here, so the count stops at 65535.
  glyph_count_ = static_cast<std::uint16_t>(std::min<FT_Long>(face->num_glyphs, 0xFFFF));
  if (FT_IS_SCALABLE(face)) design_bounds_ = face->bbox;
  for (int i = 0; i < face->num_charmaps; ++i)
    if (face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) is_symbol_ = true;
  has_cff_ = has_table(face, TTAG_CFF) || has_table(face, tag('C', 'F', 'F', '2'));
  has_glyf_ = has_table(face, TTAG_glyf);
}

std::uint16_t FaceData::glyph_index(char32_t code_point) const {
  hb_codepoint_t glyph = 0;
  // Returns 0, the missing glyph, both for a character the font lacks and for a glyph beyond 16
  // bits.
  if (!hb_font_get_nominal_glyph(hb_font_, code_point, &glyph) || glyph > 0xFFFF) return 0;
  return static_cast<std::uint16_t>(glyph);
}

HRESULT FaceData::design_glyph_metrics(std::span<const std::uint16_t> glyphs, DWRITE_GLYPH_METRICS* out,
                                       bool) const {
  // All indices are checked before anything is written, so a bad one leaves out untouched.
  for (const std::uint16_t glyph : glyphs)
    if (glyph >= glyph_count_) return E_INVALIDARG;
  std::lock_guard guard(ft_lock_);
  FT_Face face = ft_face_;
  const bool vertical = FT_HAS_VERTICAL(face);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    FT_Glyph_Metrics g{};
    if (FT_Load_Glyph(face, glyphs[i], FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
      g = face->glyph->metrics;
    } else {
      // A glyph that does not load still gets its advance, or 0 if that fails too; its box and
      // bearings stay 0.
      FT_Fixed advance = 0;
      FT_Get_Advance(face, glyphs[i], FT_LOAD_NO_SCALE, &advance);
      g.horiAdvance = advance;
    }
    const long top = g.horiBearingY;
    DWRITE_GLYPH_METRICS& m = out[i];
    m.advanceWidth = static_cast<std::uint32_t>(std::max<FT_Pos>(g.horiAdvance, 0));
    m.leftSideBearing = static_cast<std::int32_t>(g.horiBearingX);
    // What the advance leaves after the left bearing and the box: 1000 - 50 - 900 = 50. It is
    // negative when the ink reaches past the advance.
    m.rightSideBearing = static_cast<std::int32_t>(g.horiAdvance - g.horiBearingX - g.width);
    if (vertical) {
      m.advanceHeight = static_cast<std::uint32_t>(std::max<FT_Pos>(g.vertAdvance, 0));
      m.topSideBearing = static_cast<std::int32_t>(g.vertBearingY);
      m.verticalOriginY = static_cast<std::int32_t>(g.vertBearingY + top);
    } else {
      // Without vertical metrics the line's own height stands in. Ascent 1900, descent 500 and a
      // glyph 1400 tall standing on the baseline give an advance of 2400, 500 above the glyph and
      // 500 below.
      m.advanceHeight = std::uint32_t{metrics_.ascent} + metrics_.descent;
      m.verticalOriginY = metrics_.ascent;
      m.topSideBearing = static_cast<std::int32_t>(metrics_.ascent - top);
    }
    m.bottomSideBearing =
        static_cast<std::int32_t>(std::int64_t{m.advanceHeight} - m.topSideBearing - g.height);
  }
  return S_OK;
}

namespace {

// A glyph wider or taller than this many device pixels is not drawn as a bitmap.
constexpr double largest_glyph_pixels = 4096.0;
// The stroke of a bold simulation, as a fraction of the em.
constexpr double bold_stroke = 1.0 / 24;

// 16.16 fixed point: 0.5 becomes 32768.
FT_Fixed to_16_16(double value) { return static_cast<FT_Fixed>(std::lround(value * 65536.0)); }

}  // namespace

bool FaceData::render_glyph(std::uint16_t glyph, const GlyphDrawing& d, GlyphBitmap* bitmap) const {
  // The longer of the two transformed axes, so a glyph stretched one way is judged by its larger
  // side: m11 2 and m22 1 make an em of 12 count as 24 pixels.
  const double scale =
      std::max(std::hypot(double{d.m11}, double{d.m12}), std::hypot(double{d.m21}, double{d.m22}));
  const double em_pixels = double{d.em_size} * scale;
  // Written as negated comparisons so that a NaN em size is refused too.
  if (glyph >= glyph_count_ || !std::isfinite(em_pixels) || !(d.em_size > 0.0f) || !(em_pixels > 0.0) ||
      em_pixels > largest_glyph_pixels)
    return false;
  std::lock_guard guard(ft_lock_);
  FT_Face face = ft_face_;
  // FT_Load_Glyph applies whatever transform the face carries, so an earlier one is cleared first.
  FT_Set_Transform(face, nullptr, nullptr);
  // Sizes are in 64ths of a point, and at 72 dpi a point is a pixel: an em of 12 becomes 768. The
  // device transform is applied to the outline later.
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(double{d.em_size} * 64.0)), 72, 72) !=
          0 ||
      FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return false;
  FT_Outline* outline = &face->glyph->outline;
  if (d.simulations & DWRITE_FONT_SIMULATIONS_OBLIQUE) {
    FT_Matrix slant{0x10000, to_16_16(FaceData::oblique_slant), 0, 0x10000};
    // Moves each point sideways in proportion to its height, so the baseline stays put. Both
    // simulations come before the device transform, which then turns and scales them with the
    // glyph.
    FT_Outline_Transform(outline, &slant);
  }
  if (d.simulations & DWRITE_FONT_SIMULATIONS_BOLD) {
    const auto strength = static_cast<FT_Pos>(std::lround(double{d.em_size} * 64.0 * bold_stroke));
    // Widens horizontally only. An em of 24 gives a strength of 24 * 64 / 24 = 64, one pixel
    // before the transform.
    FT_Outline_EmboldenXY(outline, strength, 0);
  }
  // FreeType's y axis points up and the device's down: the outline goes through the
  // transform with both flips applied, then moves by the origin's fraction of a pixel.
  FT_Matrix linear{to_16_16(d.m11), to_16_16(-d.m21), to_16_16(-d.m12), to_16_16(d.m22)};
  // With y up, device x is m11 * x - m21 * y and device y, flipped back, is -m12 * x + m22 * y,
  // which is why the off-diagonal terms are negated and swapped.
  FT_Outline_Transform(outline, &linear);
  // Outline units are 64ths of a pixel: fractions of 0.25 move it 16 right and 16 down.
  FT_Outline_Translate(outline, std::lround(d.fraction_x * 64.0), -std::lround(d.fraction_y * 64.0));
  FT_BBox box{};
  FT_Outline_Get_CBox(outline, &box);
  // The em check alone does not bound a single glyph, which may be far larger than its em. Testing
  // the box before rendering avoids a huge bitmap.
  if ((box.xMax - box.xMin) / 64.0 > largest_glyph_pixels ||
      (box.yMax - box.yMin) / 64.0 > largest_glyph_pixels)
    return false;
  if (FT_Render_Glyph(face->glyph, d.antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
    return false;
  const FT_Bitmap& source = face->glyph->bitmap;
  bitmap->left = face->glyph->bitmap_left;
  // FreeType counts up from the origin to the top row; the device counts down.
  bitmap->top = -face->glyph->bitmap_top;
  bitmap->width = static_cast<int>(source.width);
  bitmap->height = static_cast<int>(source.rows);
  // A glyph without ink, such as a space, ends up with an empty bitmap and still returns true.
  bitmap->coverage.assign(std::size_t(bitmap->width) * bitmap->height, 0);
  for (int y = 0; y < bitmap->height; ++y) {
    // Rows are stepped by FreeType's pitch, which may include padding, while coverage is packed
    // tightly.
    const unsigned char* row = source.buffer + static_cast<std::ptrdiff_t>(y) * source.pitch;
    std::uint8_t* out = bitmap->coverage.data() + std::size_t(y) * bitmap->width;
    // Mono rows hold eight pixels a byte, leftmost in the highest bit: x 10 is bit 5 of byte 1.
    // Set bits become 255, so both modes give coverage on the same scale.
    for (int x = 0; x < bitmap->width; ++x)
      out[x] =
          source.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : row[x];
  }
  return true;
}

// The span points into the blob left in handle, so it is valid only while the caller holds that
// reference, which the caller must destroy. A missing or empty table gives an empty span and a
// null handle, with nothing to release.
std::span<const std::uint8_t> FaceData::table(std::uint32_t table_tag, hb_blob_t** handle) const {
  hb_blob_t* blob = hb_face_reference_table(hb_face_, table_tag);
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  if (length == 0) {
    hb_blob_destroy(blob);
    *handle = nullptr;
    return {};
  }
  *handle = blob;
  return {reinterpret_cast<const std::uint8_t*>(data), length};
}

}  // namespace tessalind::platform::dwrite
