#include "platform/wic/nearest_colour.h"

#include <algorithm>
#include <cmath>

namespace tessalind::platform::wic {
namespace {

// Far more than the rounding of a float distance (at most 4 x 255² and a few operations), so an entry that
// a float comparison could make nearest is never left out of a cell.
constexpr double rounding_margin = 4.0;

// A closed interval of one axis, in the space distances are measured in.
struct Span {
  double low, high;
};

double nearest_gap(Span span, double v) {
  return v < span.low ? span.low - v : v > span.high ? v - span.high : 0;
}
double farthest_gap(Span span, double v) { return std::max(v - span.low, span.high - v); }

// The squared distance the quantizer minimises.
template <bool weigh_alpha>
float distance(const PaletteEntry& e, float r, float g, float b, float a) {
  if constexpr (weigh_alpha) {
    // Premultiplied distance: the colour of a transparent pixel does not matter.
    const float dr = r * a / 255 - e.r * e.a / 255, dg = g * a / 255 - e.g * e.a / 255,
                db = b * a / 255 - e.b * e.a / 255, da = a - e.a;
    return dr * dr + dg * dg + db * db + da * da;
  } else {
    const float dr = r - e.r, dg = g - e.g, db = b - e.b;
    return dr * dr + dg * dg + db * db;
  }
}

}  // namespace

NearestColour::NearestColour(std::vector<PaletteEntry> entries, bool weigh_alpha)
    : entries_(std::move(entries)), weigh_alpha_(weigh_alpha), cell_bits_(weigh_alpha ? 4 : 5) {
  const std::size_t axes = weigh_alpha_ ? 4 : 3;
  cells_.resize(std::size_t{1} << (cell_bits_ * axes));
}

std::uint8_t NearestColour::search_all(float r, float g, float b, float a) const {
  float best = INFINITY;
  std::uint8_t found = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const float d =
        weigh_alpha_ ? distance<true>(entries_[i], r, g, b, a) : distance<false>(entries_[i], r, g, b, a);
    if (d < best) {
      best = d;
      found = static_cast<std::uint8_t>(i);
    }
  }
  return found;
}

inline std::size_t NearestColour::cell_of(float r, float g, float b, float a) const {
  const unsigned shift = 8 - cell_bits_, top = (1u << cell_bits_) - 1;
  auto level = [&](float v) { return std::min(top, static_cast<unsigned>(v) >> shift); };
  std::size_t cell = level(r) << (2 * cell_bits_) | level(g) << cell_bits_ | level(b);
  if (weigh_alpha_) cell |= std::size_t{level(a)} << (3 * cell_bits_);
  return cell;
}

const NearestColour::Cell& NearestColour::fill(std::size_t cell_index) {
  Cell& cell = cells_[cell_index];
  const unsigned width = 1u << (8 - cell_bits_), mask = (1u << cell_bits_) - 1;
  auto span_of = [&](unsigned shift) {
    const double low = ((cell_index >> shift) & mask) * width;
    return Span{low, std::min(255.0, low + width)};
  };
  const Span red = span_of(2 * cell_bits_), green = span_of(cell_bits_), blue = span_of(0);
  const Span alpha = weigh_alpha_ ? span_of(3 * cell_bits_) : Span{255, 255};
  // Where the cell's colours lie in the space distances are measured in: premultiplied colour when alpha
  // is weighed (every bound is a product of non-negative bounds).
  auto scaled = [&](Span colour) {
    return weigh_alpha_ ? Span{colour.low * alpha.low / 255, colour.high * alpha.high / 255} : colour;
  };
  const Span axes[4] = {scaled(red), scaled(green), scaled(blue), alpha};
  const std::size_t axis_count = weigh_alpha_ ? 4 : 3;
  auto point_of = [&](const PaletteEntry& e, double* p) {
    const double scale = weigh_alpha_ ? e.a / 255.0 : 1.0;
    p[0] = e.r * scale, p[1] = e.g * scale, p[2] = e.b * scale, p[3] = e.a;
  };
  // No colour of the cell is farther from its nearest entry than the least of the entries' farthest.
  double bound = INFINITY;
  for (const PaletteEntry& e : entries_) {
    double p[4], farthest = 0;
    point_of(e, p);
    for (std::size_t i = 0; i < axis_count; ++i)
      farthest += farthest_gap(axes[i], p[i]) * farthest_gap(axes[i], p[i]);
    bound = std::min(bound, farthest);
  }
  std::vector<std::size_t> near;
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    double p[4], nearest = 0;
    point_of(entries_[index], p);
    for (std::size_t i = 0; i < axis_count; ++i)
      nearest += nearest_gap(axes[i], p[i]) * nearest_gap(axes[i], p[i]);
    if (nearest <= bound + rounding_margin) near.push_back(index);
  }
  // An entry that another is nearer than, by more than rounding, all over the cell is never chosen there.
  // The difference of two squared distances is linear in the colour, |P - A|² - |P - B|² =
  // 2 P·(B - A) + |A|² - |B|², so its greatest value over the cell is at the corner its slopes point to.
  auto always_nearer = [&](std::size_t a_index, std::size_t b_index) {
    double a[4], b[4];
    point_of(entries_[a_index], a);
    point_of(entries_[b_index], b);
    double greatest = 0;
    for (std::size_t i = 0; i < axis_count; ++i) {
      const double slope = 2 * (b[i] - a[i]);
      greatest += slope * (slope > 0 ? axes[i].high : axes[i].low) + a[i] * a[i] - b[i] * b[i];
    }
    return greatest < -rounding_margin;
  };
  cell.first = static_cast<std::uint32_t>(candidates_.size());
  for (std::size_t candidate : near) {
    const bool beaten = std::any_of(near.begin(), near.end(), [&](std::size_t other) {
      return other != candidate && always_nearer(other, candidate);
    });
    if (!beaten) candidates_.push_back({entries_[candidate], static_cast<std::uint32_t>(candidate)});
  }
  cell.count = static_cast<std::uint16_t>(candidates_.size() - cell.first);
  // A lone candidate is listed twice, so that every cell of one or two is weighed the same way.
  if (cell.count == 1) candidates_.push_back(candidates_.back());
  cell.filled = true;
  return cell;
}

std::uint8_t NearestColour::nearest(float r, float g, float b, float a) {
  // Colours outside the table's range (not a number, say) take the plain search's answer.
  const bool in_range = r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255 && a >= 0 && a <= 255;
  if (!in_range || entries_.empty()) return search_all(r, g, b, a);
  const std::size_t index = cell_of(r, g, b, a);
  const Cell& cell = cells_[index].filled ? cells_[index] : fill(index);
  // The candidates keep palette order, so the first nearest of them is the first nearest of all. Most
  // cells hold one or two: those weigh exactly two, so the work does not branch on the count.
  const Candidate* candidates = candidates_.data() + cell.first;
  const std::size_t count = std::max<std::size_t>(cell.count, 2);
  return weigh_alpha_ ? first_nearest<true>(candidates, count, r, g, b, a)
                      : first_nearest<false>(candidates, count, r, g, b, a);
}

void NearestColour::make_memo(std::uint64_t lookups) {
  // About one slot for every 16 lookups, a megabyte at most: an image's colours near one another come
  // again within a few rows.
  constexpr std::uint64_t fewest = std::uint64_t{1} << 16, most_slots = std::uint64_t{1} << 18;
  if (weigh_alpha_ || lookups < fewest || !memo_.empty()) return;
  const std::uint64_t slots = std::min(most_slots, std::bit_ceil(lookups / 16));
  memo_shift_ = 32 - static_cast<unsigned>(std::countr_zero(slots));
  memo_.assign(slots, nearest(0, 0, 0, 255));
}

std::uint8_t NearestColour::nearest_whole(std::uint32_t r, std::uint32_t g, std::uint32_t b, float a) {
  const auto fr = static_cast<float>(r), fg = static_cast<float>(g), fb = static_cast<float>(b);
  if (memo_.empty()) return nearest(fr, fg, fb, a);
  const std::uint32_t colour = r << 16 | g << 8 | b;
  std::uint32_t& slot = memo_[(colour * 0x9E3779B1u) >> memo_shift_];
  if (slot >> 8 == colour) return static_cast<std::uint8_t>(slot);
  const std::uint8_t index = nearest(fr, fg, fb, a);
  slot = colour << 8 | index;
  return index;
}

template <bool weigh_alpha>
std::uint8_t NearestColour::first_nearest(const Candidate* candidates, std::size_t count, float r, float g,
                                          float b, float a) {
  float best = INFINITY;
  std::uint32_t found = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const float d = distance<weigh_alpha>(candidates[i].colour, r, g, b, a);
    // Chosen without a branch, which would be as hard to foresee as the colours (no distance here is
    // not a number: colours and entries are within 0 to 255).
    const std::uint32_t take = 0u - static_cast<std::uint32_t>(d < best);
    found = (found & ~take) | (candidates[i].index & take);
    best = std::min(d, best);
  }
  return static_cast<std::uint8_t>(found);
}

}  // namespace tessalind::platform::wic
