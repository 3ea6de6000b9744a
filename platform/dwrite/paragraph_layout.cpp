/*
 * Turns one paragraph into measured lines and, on request, glyph runs placed in the layout box.
 * The builder first gives each UTF-16 unit a face, a bidi level and a script, cuts the text into
 * runs where any of these changes, and shapes each run with HarfBuzz. Shaping leaves one advance
 * per unit, which character spacing then adjusts and line breaking sums, so those steps must come
 * in that order. Lines are cut at ICU's break opportunities, then the totals and alignment are
 * worked out, and last the shaped runs are sliced by line and put in visual order. The per-unit
 * arrays all share the text's indices, which is how the steps hand their results on.
 */
#include "platform/dwrite/paragraph_layout.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/dwrite/face_data.h"
#include "platform/dwrite/font_face.h"
#include "platform/dwrite/font_resolver.h"
#include "platform/dwrite/utf16.h"

namespace tessalind::platform::dwrite {

namespace {

// A line overflows only past this much, so sums of float advances that land on the
// box's edge still fit.
constexpr float fit_tolerance = 1.0f / 1024;

bool is_newline(char16_t c) {
  return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
}
// A no-break space is not whitespace to u_isWhitespace, so at the end of a line it still counts
// towards the line's width.
bool is_whitespace(char16_t c) { return is_newline(c) || u_isWhitespace(c); }

// Characters that take the face of the text around them rather than one of their own.
bool follows_neighbour(char32_t cp) {
  const auto category = u_charType(cp);
  return category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK ||
         category == U_COMBINING_SPACING_MARK || category == U_FORMAT_CHAR || category == U_CONTROL_CHAR ||
         u_isWhitespace(cp);
}

// One break iterator per thread, made once: making one is far dearer than re-pointing it.
icu::BreakIterator* line_break_iterator() {
  // The initializer runs once per thread, so a failure is remembered too: the thread keeps a null
  // iterator and break_lines falls back to treating the text as one piece.
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createLineInstance(icu::Locale::getUS(), status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  return iterator.get();
}

// Good for a single run: the arrays fill up as the steps go and finish moves the lines out. The
// text and the style are borrowed, so both must outlive the builder.
class ParagraphBuilder {
 public:
  ParagraphBuilder(std::u16string_view text, const ParagraphStyle& style, float max_width, float max_height)
      : text_(text), style_(style), max_width_(max_width), max_height_(max_height), n_(text.size()) {}

  HRESULT run(std::span<const CharacterSpacing> spacing, std::span<const PairKerning> kerning,
              GlyphRuns glyph_runs, LaidOutParagraph* result) {
    const ResolvedFace resolved = FontResolver::instance().resolve(style_.family, style_.attributes);
    primary_ = resolved.face;
    primary_simulations_ = resolved.simulations;
    // Later steps dereference the primary face without asking, for empty text as well, so nothing
    // may run before this check.
    if (!primary_) return DWRITE_E_NOFONT;
    choose_faces();
    resolve_bidi_levels();
    resolve_scripts();
    shape(kerning);
    apply_spacing(spacing);
    // Taken after the spacing, since a negative leading or trailing can push an advance below
    // zero; span_fits relies on the answer.
    any_negative_advance_ = std::any_of(advance_.begin(), advance_.end(), [](float a) { return a < 0.0f; });
    break_lines();
    finish(result);
    // The metrics and lines are complete by now, so a caller that only measures is spared making
    // font faces and placing glyphs.
    if (glyph_runs == GlyphRuns::skipped) return S_OK;
    result->has_runs = true;
    return place_runs(result);
  }

 private:
  void choose_faces() {
    face_of_.assign(n_, primary_.get());
    for (std::size_t at = 0, units = 0; at < n_; at += units) {
      const char32_t cp = code_point_at(text_, at, &units);
      const FaceData* face = primary_.get();
      if (follows_neighbour(cp)) {
        // The previous unit's face is already decided, so a combining accent lands in the same run
        // as its base letter and HarfBuzz can position the two together. At the very start there
        // is no neighbour and the primary face stands.
        if (at > 0) face = face_of_[at - 1];
      } else if (primary_->glyph_index(cp) == 0) {
        // Glyph 0 means the face lacks the character. When no fallback has it either, the primary
        // face stays and its missing-glyph shape is used.
        if (auto fallback = FontResolver::instance().fallback(cp, style_.attributes)) {
          face = fallback.get();
          // face_of_ and the runs hold raw pointers, so the builder owns each fallback here. Only
          // the last entry is compared, which spares a long stretch in one script from adding an
          // entry per character; a face that comes back after another is simply listed again.
          if (keep_alive_.empty() || keep_alive_.back() != fallback)
            keep_alive_.push_back(std::move(fallback));
        }
      }
      // Both halves of a surrogate pair get the same face, so no run boundary can fall between
      // them.
      std::fill_n(face_of_.begin() + at, units, face);
    }
  }

  void resolve_bidi_levels() {
    base_level_ = style_.reading_direction == DWRITE_READING_DIRECTION_RIGHT_TO_LEFT ? 1 : 0;
    // The paragraph's own level stands for every unit if ICU fails below.
    levels_.assign(n_, base_level_);
    if (n_ == 0) return;
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_openSized(static_cast<int32_t>(n_), 0, &status);
    // The level is given outright, 0 or 1, so the reading direction comes from the style and not
    // from the first strong letter. ICU calls do nothing once the status holds a failure, so a
    // failed open passes through here harmlessly.
    ubidi_setPara(bidi, text_.data(), static_cast<int32_t>(n_), base_level_, nullptr, &status);
    const UBiDiLevel* levels = U_SUCCESS(status) ? ubidi_getLevels(bidi, &status) : nullptr;
    // The levels belong to the bidi object and must be copied before it is closed.
    if (U_SUCCESS(status) && levels) std::copy_n(levels, n_, levels_.begin());
    ubidi_close(bidi);
  }

  // Common and inherited characters join the script before them (or, at the start, after them).
  void resolve_scripts() {
    scripts_.assign(n_, USCRIPT_COMMON);
    UScriptCode current = USCRIPT_COMMON;
    std::size_t first_real = n_;
    for (std::size_t at = 0, units = 0; at < n_; at += units) {
      UErrorCode status = U_ZERO_ERROR;
      const UScriptCode script = uscript_getScript(code_point_at(text_, at, &units), &status);
      if (script != USCRIPT_COMMON && script != USCRIPT_INHERITED && U_SUCCESS(status)) {
        current = script;
        if (first_real == n_) first_real = at;
      }
      std::fill_n(scripts_.begin() + at, units, current);
    }
    // Units before the first real script were filled with the common script; they now take that
    // first script. In "(abc" the bracket at 0 becomes Latin like the letters from 1 on, so the
    // whole is shaped as one run. Text with no real script at all stays common.
    if (first_real < n_) std::fill_n(scripts_.begin(), first_real, scripts_[first_real]);
  }

  void shape(std::span<const PairKerning> kerning) {
    advance_.assign(n_, 0.0f);
    cluster_start_.assign(n_, false);
    std::vector<hb_feature_t> features;
    for (const PairKerning& k : kerning) {
      // HarfBuzz kerns by default, so only the ranges that turn kerning off need a feature.
      if (k.enabled) continue;
      // The length is clamped so that the end cannot wrap: start 10 with length UINT32_MAX ends at
      // UINT32_MAX, not at 9.
      hb_feature_t off{HB_TAG('k', 'e', 'r', 'n'), 0, k.range.startPosition,
                       k.range.startPosition + std::min(k.range.length, UINT32_MAX - k.range.startPosition)};
      features.push_back(off);
    }
    const std::string locale = to_utf8(style_.locale);
    const hb_language_t language = hb_language_from_string(locale.c_str(), -1);
    hb_buffer_t* buffer = hb_buffer_create();
    // Each run is the longest stretch with one face, level and script. The runs cover the text in
    // order without gaps, which the searches in place_runs depend on.
    for (std::size_t start = 0; start < n_;) {
      std::size_t end = start + 1;
      while (end < n_ && face_of_[end] == face_of_[start] && levels_[end] == levels_[start] &&
             scripts_[end] == scripts_[start])
        ++end;
      shape_run(buffer, start, end, language, features);
      start = end;
    }
    hb_buffer_destroy(buffer);
  }

  void shape_run(hb_buffer_t* buffer, std::size_t start, std::size_t end, hb_language_t language,
                 const std::vector<hb_feature_t>& features) {
    const FaceData& face = *face_of_[start];
    hb_buffer_clear_contents(buffer);
    // The whole text is passed with the run's offset and length, so HarfBuzz sees the characters
    // on either side, as Arabic joining needs, and reports clusters as positions in the whole
    // text, not in the run.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text_.data()), static_cast<int>(n_),
                        static_cast<unsigned>(start), static_cast<int>(end - start));
    hb_buffer_set_direction(buffer, (levels_[start] & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // ICU's short name is the four-letter ISO 15924 tag, such as "Latn", which HarfBuzz reads.
    hb_buffer_set_script(buffer, hb_script_from_string(uscript_getShortName(scripts_[start]), -1));
    hb_buffer_set_language(buffer, language);
    hb_shape(face.shaping_font(), buffer, features.data(), static_cast<unsigned>(features.size()));
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    // Brings the shaped positions from design units to the style's size: 1024 units of a 2048-unit
    // em at size 20 make 10.
    const float scale = style_.size / face.metrics().designUnitsPerEm;
    ShapedRun run{start, end, &face, levels_[start], {}};
    run.glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
      const std::size_t cluster = std::clamp<std::size_t>(infos[i].cluster, start, end - 1);
      const float advance = static_cast<float>(positions[i].x_advance) * scale;
      // A cluster's whole advance gathers on its first unit and its other units stay 0, so summing
      // over units counts it once. An "fi" ligature at 3 with advance 12 leaves 12 at 3 and 0 at
      // 4, and 4 is no cluster start.
      advance_[cluster] += advance;
      cluster_start_[cluster] = true;
      run.glyphs.push_back({static_cast<UINT16>(std::min<hb_codepoint_t>(infos[i].codepoint, 0xFFFF)),
                            advance, static_cast<float>(positions[i].x_offset) * scale,
                            static_cast<float>(positions[i].y_offset) * scale,
                            static_cast<std::uint32_t>(cluster)});
    }
    // HarfBuzz gives right-to-left glyphs in visual order; a run keeps them in reading order.
    if (levels_[start] & 1) std::reverse(run.glyphs.begin(), run.glyphs.end());
    runs_.push_back(std::move(run));
  }

  void apply_spacing(std::span<const CharacterSpacing> spacing) {
    if (spacing.empty()) return;
    std::vector<const CharacterSpacing*> in_force(n_, nullptr);
    for (const CharacterSpacing& s : spacing) {
      const std::size_t from = std::min<std::size_t>(s.range.startPosition, n_);
      const std::size_t to = std::min<std::size_t>(std::size_t{s.range.startPosition} + s.range.length, n_);
      // Where ranges overlap, the later one wins for the units they share.
      std::fill(in_force.begin() + from, in_force.begin() + to, &s);
    }
    std::vector<float> change(n_, 0.0f);
    // Only the range at a cluster's first unit counts; one that covers just the second letter of a
    // ligature changes nothing.
    for (std::size_t i = 0; i < n_; ++i)
      if (cluster_start_[i] && in_force[i]) {
        // With advance 10, leading 1, trailing 2 and a minimum of 15, the sum 13 is raised to 15
        // and the change is 5.
        const float spaced = std::max(advance_[i] + in_force[i]->leading + in_force[i]->trailing,
                                      in_force[i]->minimum_advance);
        change[i] = spaced - advance_[i];
        advance_[i] = spaced;
      }
    // The glyphs follow: each cluster's first glyph takes the change, and the leading
    // space moves the whole cluster along.
    for (ShapedRun& run : runs_) {
      for (ShapedGlyph& g : run.glyphs) {
        if (!in_force[g.cluster]) continue;
        if (change[g.cluster] != 0.0f) {
          g.advance += change[g.cluster];
          // Cleared once taken, so a cluster of several glyphs widens once and its glyph advances
          // still add up to advance_.
          change[g.cluster] = 0.0f;
        }
        // Done even where the width did not change: leading 2 with trailing -2 keeps the advance
        // but still shifts the glyph.
        g.offset_x += in_force[g.cluster]->leading;
      }
    }
  }

  float width_of(std::size_t from, std::size_t to) const {
    float width = 0.0f;
    for (std::size_t i = from; i < to; ++i) width += advance_[i];
    return width;
  }
  std::size_t trailing_whitespace_start(std::size_t from, std::size_t to) const {
    while (to > from && is_whitespace(text_[to - 1])) --to;
    // Equals `from` when the span is all whitespace, which then measures as zero wide.
    return to;
  }
  bool fits(float width) const { return width <= max_width_ + fit_tolerance; }
  // Whether [from, to) fits, summed as width_of sums it. Where no advance is negative the
  // partial sums only grow, so the sum stops once it is past the box: a long piece is not
  // summed whole for each line cut from it.
  bool span_fits(std::size_t from, std::size_t to) const {
    // A negative advance can bring a sum back inside the box, so stopping early would be wrong: in
    // a box of 10, advances 8, 4 and -3 pass through 12 but end at 9, which fits.
    if (any_negative_advance_) return fits(width_of(from, to));
    float width = 0.0f;
    for (std::size_t i = from; i < to; ++i) {
      width += advance_[i];
      if (!fits(width)) return false;
    }
    return true;
  }

  // Takes the line's full extent, with its trailing whitespace and line end. For "ab" followed by
  // a space, CR and LF the length is 5, the trailing whitespace 3 and the newline length 2; the
  // width covers "ab", and the width with trailing space adds the space but not the line end.
  void add_line(std::size_t start, std::size_t end) {
    LaidOutLine line;
    line.start = static_cast<std::uint32_t>(start);
    const std::size_t content_end = trailing_whitespace_start(start, end);
    std::size_t newline_start = end;
    while (newline_start > start && is_newline(text_[newline_start - 1])) --newline_start;
    line.metrics.length = static_cast<std::uint32_t>(end - start);
    line.metrics.trailingWhitespaceLength = static_cast<std::uint32_t>(end - content_end);
    line.metrics.newlineLength = static_cast<std::uint32_t>(end - newline_start);
    line.width = width_of(start, content_end);
    line.width_with_trailing_space = width_of(start, newline_start);
    set_height(start, end, &line);
    // Depth counts from the paragraph's level: plain left-to-right text gives 1, and a level 1
    // word inside it gives 2.
    std::uint8_t deepest = base_level_;
    for (std::size_t i = start; i < end; ++i) deepest = std::max(deepest, levels_[i]);
    line.bidi_depth = static_cast<std::uint32_t>(deepest - base_level_) + 1;
    lines_.push_back(line);
  }

  void set_height(std::size_t start, std::size_t end, LaidOutLine* line) const {
    // Any method but the default takes height and baseline straight from the style, whatever faces
    // the line uses.
    if (style_.line_spacing_method != DWRITE_LINE_SPACING_METHOD_DEFAULT) {
      line->metrics.height = style_.line_spacing;
      line->metrics.baseline = style_.baseline;
      return;
    }
    float ascent = 0.0f, descent = 0.0f, gap = 0.0f;
    // The largest ascent, descent and gap are kept separately, since they may come from different
    // faces: 8 over 2 beside 7 over 3, without gaps, gives a height of 11 and a baseline of 8.
    auto include = [&](const FaceData* face) {
      const DWRITE_FONT_METRICS& m = face->metrics();
      const float scale = style_.size / m.designUnitsPerEm;
      ascent = std::max(ascent, m.ascent * scale);
      descent = std::max(descent, m.descent * scale);
      gap = std::max(gap, std::max<float>(m.lineGap, 0.0f) * scale);
    };
    // An empty line has no unit to ask, so it takes the face just before it, or the primary face
    // in empty text.
    if (start == end) include(start > 0 ? face_of_[start - 1] : primary_.get());
    for (std::size_t i = start; i < end; ++i)
      if (!is_newline(text_[i])) include(face_of_[i]);
    // Reached with zeros by a line that holds only line ends, which were skipped above; it still
    // needs a height.
    if (ascent == 0.0f && descent == 0.0f) include(start < end ? face_of_[start] : primary_.get());
    line->metrics.height = ascent + descent + gap;
    line->metrics.baseline = ascent;
  }

  // A piece too wide for an empty line breaks between its clusters, at least one per line;
  // returns where the rest of the piece starts.
  std::size_t break_inside(std::size_t start, std::size_t end) {
    // Trailing whitespace is left out of the test, so a word that only its following space pushes
    // past the edge is not cut.
    while (start < end && !span_fits(start, trailing_whitespace_start(start, end))) {
      // The first cluster is taken without a test, so each round moves on even when the box is
      // narrower than one glyph.
      std::size_t cut = start + 1;
      float width = advance_[start];
      while (cut < end && !cluster_start_[cut]) ++cut;
      while (cut < end) {
        std::size_t next = cut + 1;
        while (next < end && !cluster_start_[next]) ++next;
        const float wider = width + width_of(cut, next);
        // With clusters 10 wide and a box of 25, the cut comes after two: 20 fits and 30 does not.
        if (!fits(wider)) break;
        width = wider;
        cut = next;
      }
      add_line(start, cut);
      start = cut;
    }
    // What is left has not become a line yet; break_lines keeps it open so that the next pieces
    // can join it.
    return start;
  }

  void break_lines() {
    const bool wrap = style_.wrapping != DWRITE_WORD_WRAPPING_NO_WRAP;
    std::size_t line_start = 0;
    bool ended_by_hard_break = false;
    // The current line's width up to where it was last asked, extended piece by piece in the
    // order width_of sums (the same float), rather than summed again from the line's start.
    std::size_t measured_from = 0, measured_to = 0;
    float measured_width = 0.0f;
    auto line_width_to = [&](std::size_t to) {
      // A sum of floats cannot be cut back reliably, so a new line start or a shorter reach begins
      // again from zero.
      if (measured_from != line_start || measured_to > to) {
        measured_from = measured_to = line_start;
        measured_width = 0.0f;
      }
      for (; measured_to < to; ++measured_to) measured_width += advance_[measured_to];
      return measured_width;
    };
    auto visit = [&](std::size_t piece_start, std::size_t piece_end, bool hard) {
      if (wrap) {
        const std::size_t content_end = trailing_whitespace_start(piece_start, piece_end);
        // The piece is measured without its own trailing whitespace. At 10 per character in a box
        // of 50, "ab " and "cd " share a line, since "ab cd" is exactly 50; a following "e" would
        // reach 70, so the line closes before it, keeping both spaces.
        if (line_start < piece_start && !fits(line_width_to(content_end))) {
          add_line(line_start, piece_start);
          line_start = piece_start;
        }
        // Needed only when the piece opens a line; a piece that joined earlier text has just been
        // found to fit.
        if (line_start == piece_start) line_start = break_inside(piece_start, piece_end);
      }
      ended_by_hard_break = hard;
      if (hard) {
        add_line(line_start, piece_end);
        line_start = piece_end;
      }
    };
    icu::BreakIterator* breaks = line_break_iterator();
    if (breaks && n_ > 0) {
      // Aliases the text without copying it, so both must stay alive while the iterator walks.
      const icu::UnicodeString alias(false, text_.data(), static_cast<int32_t>(n_));
      breaks->setText(alias);
      for (int32_t from = breaks->first(), to = breaks->next(); to != icu::BreakIterator::DONE;
           from = to, to = breaks->next()) {
        // The status describes the boundary returned last, which is `to`, so it must be read
        // before the loop advances.
        const int32_t status = breaks->getRuleStatus();
        visit(static_cast<std::size_t>(from), static_cast<std::size_t>(to),
              status >= UBRK_LINE_HARD && status < UBRK_LINE_HARD_LIMIT);
      }
      // The iterator keeps no pointer into this text past the call.
      breaks->setText(icu::UnicodeString());
    } else if (n_ > 0) {
      // Without an iterator no line end is recognised as a hard break, and wrapping can cut only
      // between clusters.
      visit(0, n_, false);
    }
    // Closes the text still open, and sees to it that there is at least one line: empty text gives
    // one empty line, and "a" with a newline gives two, the second of length 0. Text whose last
    // piece was used up by break_inside gets no extra line.
    if (line_start < n_ || lines_.empty() || ended_by_hard_break) add_line(line_start, n_);
  }

  void finish(LaidOutParagraph* result) {
    DWRITE_TEXT_METRICS& m = result->metrics;
    m = {};
    m.layoutWidth = max_width_;
    m.layoutHeight = max_height_;
    m.lineCount = static_cast<std::uint32_t>(lines_.size());
    m.maxBidiReorderingDepth = 1;
    bool first = true;
    for (const LaidOutLine& line : lines_) {
      m.width = std::max(m.width, line.width);
      m.widthIncludingTrailingWhitespace =
          std::max(m.widthIncludingTrailingWhitespace, line.width_with_trailing_space);
      m.height += line.metrics.height;
      m.maxBidiReorderingDepth = std::max(m.maxBidiReorderingDepth, line.bidi_depth);
      // Aligned by the width without trailing whitespace, so spaces at a line's end do not shift
      // centred or right-aligned text.
      const float offset = line_offset(line.width);
      // The first line sets the value outright, as starting from 0 would hide positive offsets:
      // lines of 30 and 50 at the right of a box of 100 start at 70 and 50, so left is 50.
      m.left = first ? offset : std::min(m.left, offset);
      first = false;
    }
    switch (style_.paragraph_alignment) {
      case DWRITE_PARAGRAPH_ALIGNMENT_FAR:
        m.top = max_height_ - m.height;
        break;
      case DWRITE_PARAGRAPH_ALIGNMENT_CENTER:
        // Text taller than the box gets a negative top and sticks out on both sides: 120 in 100
        // starts at -10.
        m.top = (max_height_ - m.height) / 2;
        break;
      default:
        m.top = 0.0f;
    }
    result->lines = std::move(lines_);
  }

  // Where a line of this width starts in the box: leading is the left edge for
  // left-to-right text and the right edge for right-to-left text.
  float line_offset(float width) const {
    DWRITE_TEXT_ALIGNMENT alignment = style_.text_alignment;
    // Justified lines start where leading ones do; no advance is stretched.
    if (alignment == DWRITE_TEXT_ALIGNMENT_JUSTIFIED) alignment = DWRITE_TEXT_ALIGNMENT_LEADING;
    const bool right_to_left = base_level_ == 1;
    if (alignment == DWRITE_TEXT_ALIGNMENT_CENTER) return (max_width_ - width) / 2;
    // True for trailing in left-to-right text and for leading in right-to-left text; when both or
    // neither hold, the line starts at 0. A line wider than the box gets a negative offset at the
    // right: 120 in 100 gives -20.
    const bool at_right = (alignment == DWRITE_TEXT_ALIGNMENT_TRAILING) != right_to_left;
    return at_right ? max_width_ - width : 0.0f;
  }

  // Reads the lines and top from the result, so finish must have run.
  HRESULT place_runs(LaidOutParagraph* result) {
    std::map<const FaceData*, ComPtr<IDWriteFontFace>> faces;
    auto face_object = [&](const FaceData* face, ComPtr<IDWriteFontFace>* out) -> HRESULT {
      // One font face object per face, shared by all the pieces that use it, however many lines
      // they fall on.
      auto& slot = faces[face];
      if (!slot) {
        // The map is keyed by raw pointer, but the object is made from the owning one: a face not
        // among the kept fallbacks is the primary.
        std::shared_ptr<FaceData> owner = primary_;
        for (const auto& kept : keep_alive_)
          if (kept.get() == face) owner = kept;
        // The simulations were chosen for the primary face against the request; fallback faces are
        // used as they are.
        const auto simulations = owner == primary_ ? primary_simulations_ : DWRITE_FONT_SIMULATIONS_NONE;
        if (const HRESULT hr = make_font_face(owner, simulations, slot.put()); FAILED(hr)) return hr;
      }
      *out = slot;
      return S_OK;
    };
    float line_top = result->metrics.top;
    for (const LaidOutLine& line : result->lines) {
      const std::size_t line_end = std::size_t{line.start} + line.metrics.length;
      std::vector<PlacedRun> pieces;
      std::vector<UBiDiLevel> piece_levels;
      // Runs are in text order and a run's glyphs in cluster order, so a line reads only the
      // runs and glyphs it holds: placing stays linear in the text's length.
      const auto first_run = std::partition_point(
          runs_.begin(), runs_.end(), [&](const ShapedRun& run) { return run.end <= line.start; });
      for (auto run_at = first_run; run_at != runs_.end() && run_at->start < line_end; ++run_at) {
        const ShapedRun& run = *run_at;
        PlacedRun piece;
        piece.bidi_level = run.level;
        // A run that spans several lines is visited once for each, and this finds where the
        // current line's share begins.
        const auto first_glyph =
            std::partition_point(run.glyphs.begin(), run.glyphs.end(),
                                 [&](const ShapedGlyph& g) { return g.cluster < line.start; });
        for (auto glyph_at = first_glyph; glyph_at != run.glyphs.end() && glyph_at->cluster < line_end;
             ++glyph_at) {
          const ShapedGlyph& g = *glyph_at;
          // Line ends are not drawn (a face may have no glyph but .notdef for them).
          if (is_newline(text_[g.cluster])) continue;
          piece.glyphs.push_back(g.glyph);
          piece.advances.push_back(g.advance);
          // GlyphCoverage multiplies the offset by -1 in right-to-left runs, so HarfBuzz's
          // rightward offset is negated here to come out rightward again.
          piece.offsets.push_back({(run.level & 1) ? -g.offset_x : g.offset_x, g.offset_y});
        }
        // A run with nothing but line ends on this line leaves no piece, and so asks for no font
        // face.
        if (piece.glyphs.empty()) continue;
        if (const HRESULT hr = face_object(run.face, &piece.face); FAILED(hr)) return hr;
        pieces.push_back(std::move(piece));
        piece_levels.push_back(run.level);
      }
      std::vector<int32_t> visual(pieces.size());
      if (!pieces.empty())
        ubidi_reorderVisual(piece_levels.data(), static_cast<int32_t>(pieces.size()), visual.data());
      float x = line_offset(line.width);
      // Each entry is the logical index of the piece at that visual place, left to right: levels
      // 0, 1, 1, 0 give the order 0, 2, 1, 3.
      for (const int32_t index : visual) {
        PlacedRun& piece = pieces[static_cast<std::size_t>(index)];
        float width = 0.0f;
        for (const FLOAT advance : piece.advances) width += advance;
        // A right-to-left run is drawn leftwards from its origin, so the origin is the piece's
        // right edge: at x 20 with width 30 it is 50, and the next piece also starts at 50.
        piece.x = (piece.bidi_level & 1) ? x + width : x;
        piece.baseline = line_top + line.metrics.baseline;
        x += width;
        result->runs.push_back(std::move(piece));
      }
      line_top += line.metrics.height;
    }
    return S_OK;
  }

  struct ShapedGlyph {
    UINT16 glyph;
    float advance;
    float offset_x, offset_y;
    // Position in the whole text of the cluster's first unit; it rises through a run in either
    // direction, which the search by line start needs.
    std::uint32_t cluster;
  };
  struct ShapedRun {
    std::size_t start, end;
    const FaceData* face;
    UBiDiLevel level;
    std::vector<ShapedGlyph> glyphs;  // in reading order
  };

  std::u16string_view text_;
  const ParagraphStyle& style_;
  float max_width_, max_height_;
  std::size_t n_;
  std::shared_ptr<FaceData> primary_;
  DWRITE_FONT_SIMULATIONS primary_simulations_ = DWRITE_FONT_SIMULATIONS_NONE;
  std::vector<ShapedRun> runs_;
  // Owners of the fallback faces that face_of_ and runs_ point to; the primary has its own owner.
  std::vector<std::shared_ptr<FaceData>> keep_alive_;
  std::vector<const FaceData*> face_of_;
  std::vector<UBiDiLevel> levels_;
  UBiDiLevel base_level_ = 0;
  std::vector<UScriptCode> scripts_;
  // Per unit, in the style's size, with a cluster's total on its first unit.
  std::vector<float> advance_;
  std::vector<bool> cluster_start_;
  bool any_negative_advance_ = false;
  std::vector<LaidOutLine> lines_;
};

}  // namespace

// Builds afresh on each call; what carries over is the resolver's kept answers and the thread's
// break iterator. Fails with DWRITE_E_NOFONT when no face can be found, before the result is
// touched.
HRESULT lay_out_paragraph(std::u16string_view text, const ParagraphStyle& style, float max_width,
                          float max_height, std::span<const CharacterSpacing> spacing,
                          std::span<const PairKerning> kerning, GlyphRuns glyph_runs,
                          LaidOutParagraph* result) {
  ParagraphBuilder builder(text, style, max_width, max_height);
  return builder.run(spacing, kerning, glyph_runs, result);
}

}  // namespace tessalind::platform::dwrite
