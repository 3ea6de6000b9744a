/*
 * Cuts a flattened figure into the runs a stroke draws, each a list of points with joins, caps and
 * a starting direction, and hands them to a RunConsumer. pattern_of scales the dash style
 * beforehand. split sends an undashed, fully stroked figure through split_solid; otherwise
 * make_pieces measures the segments and split walks them against the pattern, building each run in
 * current_. In a closed figure the run that begins at its start waits in head_, since the last run
 * may continue into it. The flags need one entry per point.
 */
#include "platform/d2d/stroke/dasher.h"

#include <algorithm>
#include <cmath>

#include "platform/d2d/geometry/flatten.h"

namespace tessalind::d2d {
namespace {

// Elements alternate dash and gap, dash first; a 0 in a dash's place is a dot, which has only its
// caps for extent. The tables are static, so the returned span stays valid.
std::span<const float> predefined(DashStyle style) {
  static constexpr float kDash[] = {2, 2};
  static constexpr float kDot[] = {0, 2};
  static constexpr float kDashDot[] = {2, 2, 0, 2};
  static constexpr float kDashDotDot[] = {2, 2, 0, 2, 0, 2};
  switch (style) {
    case DashStyle::Dash:
      return kDash;
    case DashStyle::Dot:
      return kDot;
    case DashStyle::DashDot:
      return kDashDot;
    case DashStyle::DashDotDot:
      return kDashDotDot;
    default:
      return {};
  }
}

}  // namespace

DashPattern Dasher::pattern_of(const StrokeStyleDesc& style, float unit) {
  DashPattern pattern;
  std::span<const float> source = style.dash_style == DashStyle::Custom ? std::span<const float>(style.dashes)
                                                                        : predefined(style.dash_style);
  double total = 0;
  for (float length : source) {
    // One bad length discards the whole pattern, and an empty pattern is drawn as a solid line.
    if (!std::isfinite(length) || length < 0) return {};
    total += double{length} * unit;
  }
  // A total of zero would leave the walk in split without progress; NaN fails this test too.
  if (!(total > 0) || !std::isfinite(total)) return {};
  for (float length : source) pattern.lengths.push_back(length * unit);
  pattern.total = total;
  const double offset =
      std::isfinite(style.dash_offset) ? std::fmod(double{style.dash_offset} * unit, total) : 0;
  // fmod keeps the sign, so a negative offset is moved up by one period: lengths 2, 2 at unit 2
  // total 8, and a dash_offset of -1 becomes -2, then 6.
  pattern.offset = offset < 0 ? offset + total : offset;
  return pattern;
}

// Overwrites whatever current_ held. The end cap set here is provisional; end_run or the tail of
// split replaces it.
void Dasher::start_run(Point at, CapStyle cap, Point direction, bool at_figure_start) {
  current_.points.assign(1, at);
  current_.round_join.assign(1, 0);
  current_.start_cap = cap;
  current_.end_cap = cap;
  current_.closed = false;
  current_.direction = direction;
  current_at_start_ = at_figure_start;
  open_ = true;
}

void Dasher::add_point(Point p, bool round) {
  // A repeated point would make a segment without direction, so only its round join is merged into
  // the point already there. Needs a run begun by start_run, as it reads the last point.
  if (current_.points.back().x == p.x && current_.points.back().y == p.y) {
    current_.round_join.back() |= round;
    return;
  }
  current_.points.push_back(p);
  current_.round_join.push_back(round);
}

void Dasher::end_run(CapStyle cap) {
  if (!open_) return;
  current_.end_cap = cap;
  open_ = false;
  // The first run of a closed figure is held back until split knows whether another run reaches
  // the closing point. The swap leaves old contents in current_, which the next start_run
  // overwrites.
  if (closed_ && current_at_start_ && !holding_head_) {
    std::swap(head_, current_);
    holding_head_ = true;
    return;
  }
  consumer_->take(current_);
}

// Segment i runs from point i to point i + 1; a closed figure adds the closing segment,
// which takes the stroke flags of the last one. Zero-length segments are left out.
void Dasher::make_pieces(std::span<const Point> points, std::span<const std::uint8_t> flags, bool closed,
                         bool all_round) {
  pieces_.clear();
  const std::size_t n = points.size();
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const std::size_t end = (i + 1) % n;
    const Point a = points[i], b = points[end];
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that NaN is skipped along with zero; the division below needs a
    // positive length.
    if (!(length > 0) || !std::isfinite(length)) continue;
    // A segment's flags sit on the point it ends at. The closing segment ends at point 0 but reads
    // the last point's flags: with 4 points, segment 3 reads flags[3].
    const std::uint8_t f = flags[i + 1 < n ? i + 1 : n - 1];
    pieces_.push_back({a,
                       b,
                       {dx / length, dy / length},
                       length,
                       (f & kVertexUnstroked) == 0,
                       (f & kVertexRoundJoin) != 0,
                       (flags[end] & kVertexCurveInner) != 0 && end != 0,
                       false});
  }
  // A second pass, because a join depends on the next piece that was kept, and skipped segments
  // are known only now. In a closed figure the last piece looks at the first; in an open one it
  // has no next.
  for (std::size_t k = 0; k < pieces_.size(); ++k) {
    const bool has_next = k + 1 < pieces_.size() || closed;
    const Piece& next = pieces_[(k + 1) % pieces_.size()];
    pieces_[k].round_at_end =
        all_round || pieces_[k].smooth_end || pieces_[k].round_flag || (has_next && next.round_flag);
  }
}

// What make_pieces and split make of such a figure, in one pass: the points where its
// segments of length end, each with the join of make_pieces.
void Dasher::split_solid(std::span<const Point> points, std::span<const std::uint8_t> flags, bool closed,
                         const StrokeStyleDesc& style, RunConsumer& consumer) {
  const std::size_t n = points.size();
  const std::size_t segments = closed ? n : n - 1;
  const bool all_round = style.line_join == LineJoin::Round;
  // Room for every point, written in place and cut to what was written.
  current_.points.resize(segments + 1);
  current_.round_join.resize(segments + 1);
  // These pointers hold because the vectors are not resized until the loop is done; each segment
  // writes at most one point beyond the first.
  Point* run_points = current_.points.data();
  std::uint8_t* run_joins = current_.round_join.data();
  std::size_t written = 0;
  bool first_round_flag = false, last_round_at_end = false;
  for (std::size_t i = 0; i < segments; ++i) {
    const std::size_t end = i + 1 < n ? i + 1 : 0;
    const Point a = points[i], b = points[end];
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0) || !std::isfinite(length)) continue;
    const bool round_flag = (flags[i + 1 < n ? i + 1 : n - 1] & kVertexRoundJoin) != 0;
    if (written == 0) {
      run_points[0] = a;
      run_joins[0] = 0;
      written = 1;
      current_.direction = {dx / length, dy / length};
      first_round_flag = round_flag;
    } else {
      // The join at the end of the segment before is round when this one asks for it.
      run_joins[written - 1] |= round_flag;
    }
    last_round_at_end = all_round || round_flag || (end != 0 && (flags[end] & kVertexCurveInner) != 0);
    if (run_points[written - 1].x == b.x && run_points[written - 1].y == b.y) {
      run_joins[written - 1] |= last_round_at_end;
    } else {
      run_points[written] = b;
      run_joins[written] = last_round_at_end;
      ++written;
    }
  }
  current_.points.resize(written);
  current_.round_join.resize(written);
  current_.start_cap = closed ? style.dash_cap : style.start_cap;
  current_.closed = false;
  open_ = false;
  if (current_.points.empty()) {
    // A figure of one point: a dot when its caps have extent.
    if (!closed && (style.start_cap != CapStyle::Flat || style.end_cap != CapStyle::Flat)) {
      start_run(points[0], style.start_cap, {1, 0}, false);
      end_run(style.end_cap);
    }
    return;
  }
  if (closed) {
    current_.round_join.back() |= first_round_flag;
    // A closed run does not repeat its first point: a triangle is written as A B C A and kept as A
    // B C. The join at the closing point therefore moves to the front.
    if (current_.points.size() > 2 && current_.points.back().x == current_.points.front().x &&
        current_.points.back().y == current_.points.front().y) {
      current_.points.pop_back();
      current_.round_join.pop_back();
    }
    current_.round_join.front() = last_round_at_end || first_round_flag;
    current_.end_cap = style.dash_cap;
    current_.closed = true;
  } else {
    current_.end_cap = style.end_cap;
  }
  consumer.take(current_);
}

void Dasher::split(std::span<const Point> points, std::span<const std::uint8_t> flags, bool closed,
                   const StrokeStyleDesc& style, const DashPattern& pattern, RunConsumer& consumer) {
  open_ = false;
  holding_head_ = false;
  closed_ = closed;
  consumer_ = &consumer;
  if (points.empty()) return;
  const auto unstroked = [](std::uint8_t f) { return (f & kVertexUnstroked) != 0; };
  // The first flag is passed over because no segment ends its flags there; the closing segment
  // reads the last one, which is tested.
  if (pattern.lengths.empty() && std::none_of(flags.begin() + 1, flags.end(), unstroked))
    return split_solid(points, flags, closed, style, consumer);
  make_pieces(points, flags, closed, style.line_join == LineJoin::Round);
  if (pieces_.empty()) {
    // A figure of one point: a dot when its caps have extent.
    if (!closed && (style.start_cap != CapStyle::Flat || style.end_cap != CapStyle::Flat)) {
      start_run(points[0], style.start_cap, {1, 0}, false);
      end_run(style.end_cap);
    }
    return;
  }
  double figure_length = 0;
  for (const Piece& piece : pieces_) figure_length += piece.length;
  const std::size_t m = pattern.lengths.size();
  // Estimates the number of elements the figure would need: length 100 with a pattern of 2
  // elements totalling 4 gives 50. At kMaxDashPieces or more it is drawn undashed, which bounds
  // the work.
  const bool dashed = m > 0 && figure_length / pattern.total * static_cast<double>(m) < kMaxDashPieces;

  // Where the pattern stands: the element, what is left of it, and whether it is a dash.
  std::size_t dash = 0;
  // Without dashes the infinite remainder never runs out, so the modulo by m further down is not
  // reached when m is 0.
  double remaining = INFINITY;
  bool on = true;
  if (dashed) {
    double offset = pattern.offset;
    // An offset at the end of an element starts the next one; a dot (an element of no
    // length) at the offset stays.
    auto past = [&] {
      return offset > pattern.lengths[dash] || (offset == pattern.lengths[dash] && offset > 0);
    };
    // With lengths 2, 2, 0, 2, an offset of 5 passes three elements and stands in the last gap
    // with 1 left; an offset of 4 stops on the dot with 0 left, and the dot is drawn.
    for (std::size_t guard = 0; guard < 2 * m && past(); ++guard) {
      offset -= pattern.lengths[dash];
      dash = (dash + 1) % m;
      on = !on;
    }
    remaining = pattern.lengths[dash] - offset;
  }

  const std::size_t last = pieces_.size() - 1;
  for (std::size_t k = 0; k < pieces_.size(); ++k) {
    const Piece& piece = pieces_[k];
    // For the first piece of a closed figure, the one before it is the last.
    const bool previous_unstroked = k > 0 ? !pieces_[k - 1].stroked : closed && !pieces_[last].stroked;
    auto at = [&](double t) {
      return Point{static_cast<float>(piece.from.x + piece.direction.x * t),
                   static_cast<float>(piece.from.y + piece.direction.y * t)};
    };
    double position = 0;
    for (;;) {
      const double step = std::min(remaining, piece.length - position);
      if (on && piece.stroked) {
        // A dash that would start exactly at a piece's end waits for the next piece and takes its
        // direction. A dot has nothing left to wait with, so it opens here and is closed below as
        // a run of one point.
        if (!open_ && (step > 0 || remaining == 0)) {
          const bool figure_start = k == 0 && position == 0;
          // The style's start cap belongs to a real start: the beginning of an open figure, or the
          // first point after an unstroked piece. Other starts are cuts by the pattern and take
          // the dash cap.
          const bool own_cap = position == 0 && (previous_unstroked || (k == 0 && !closed));
          start_run(at(position), own_cap ? style.start_cap : style.dash_cap, piece.direction, figure_start);
        }
        if (open_ && step > 0) {
          const bool reaches_end = position + step >= piece.length;
          // At the piece's end the stored point is used, not the computed one, so neighbouring
          // pieces meet without rounding error. Points inside a piece lie on a straight line and
          // need no round join.
          add_point(reaches_end ? piece.to : at(position + step), reaches_end && piece.round_at_end);
        }
      } else if (open_) {
        // Reached when an unstroked piece follows an open run: a dash that runs out has already
        // closed its run below. The pattern still advances over the unstroked length.
        end_run(style.end_cap);
      }
      position += step;
      remaining -= step;
      // Moves to the next element without leaving the piece, so one long segment can hold many
      // dashes. When both end together, the next turn takes a step of 0 and then leaves the piece.
      if (remaining <= 0) {
        const bool figure_end = k == last && position >= piece.length && !closed;
        if (on) end_run(figure_end ? style.end_cap : style.dash_cap);
        dash = (dash + 1) % m;
        remaining = pattern.lengths[dash];
        on = !on;
        continue;
      }
      if (position >= piece.length) break;
    }
  }
  if (!open_) {
    // Nothing reached the closing point, so the held first run goes out alone, after all the
    // others.
    if (holding_head_) consumer.take(head_);
    return;
  }
  open_ = false;
  current_.end_cap = closed ? style.dash_cap : style.end_cap;
  // Still in the run that began at the figure's start: no gap came between, so it becomes a closed
  // loop without caps.
  if (closed && current_at_start_) {
    // Never broken: a loop, joined at its start.
    if (current_.points.size() > 2 && current_.points.back().x == current_.points.front().x &&
        current_.points.back().y == current_.points.front().y) {
      current_.points.pop_back();
      current_.round_join.pop_back();
    }
    current_.round_join.front() = pieces_[last].round_at_end;
    current_.closed = true;
  } else if (closed && holding_head_) {
    // The piece through the closing point is one run: the last one, continued by the first.
    current_.round_join.back() = pieces_[last].round_at_end;
    // Starts at 1 because the head's first point is the closing point, already the last one in
    // current_. The joined run keeps its own start cap and takes the head's end cap.
    for (std::size_t i = 1; i < head_.points.size(); ++i) {
      current_.points.push_back(head_.points[i]);
      current_.round_join.push_back(head_.round_join[i]);
    }
    current_.end_cap = head_.end_cap;
  }
  consumer.take(current_);
}

}  // namespace tessalind::d2d
