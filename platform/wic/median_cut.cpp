/*
 * Reduces a colour histogram to a palette by repeated cutting. The colours go into one vector and
 * each box is a half-open range of it, so sorting and cutting one box leaves the indices of the
 * others valid. median_cut picks the box, best_split orders and divides it, measure scores both
 * halves, and mean_of finally turns each box into a colour.
 */
#include "platform/wic/median_cut.h"

#include <algorithm>
#include <cmath>

namespace tessalind::platform::wic {

namespace {

struct Entry {
  WICColor colour;
  std::uint64_t count;
};

std::uint32_t channel(WICColor c, int i) { return (c >> (24 - 8 * i)) & 0xFF; }

// A run of entries [begin, end) of the working list, with the spread of its pixels.
struct Box {
  std::size_t begin, end;
  int axis = 0;       // the channel of the widest spread
  double spread = 0;  // pixel-weighted squared deviation over all channels
};

// The box must hold at least one entry, since the pixel count n is a divisor below.
void measure(Box& box, const std::vector<Entry>& entries) {
  box.spread = 0;
  double widest = -1;
  for (int i = 0; i < 4; ++i) {
    double n = 0, sum = 0, squares = 0;
    for (std::size_t e = box.begin; e < box.end; ++e) {
      const double v = channel(entries[e].colour, i), w = static_cast<double>(entries[e].count);
      n += w, sum += v * w, squares += v * v * w;
    }
    // Squared deviation from the mean in one pass: one pixel at 0 and one at 10 give 100 - 10 * 10
    // / 2 = 50.
    const double deviation = squares - sum * sum / n;
    box.spread += deviation;
    if (deviation > widest) widest = deviation, box.axis = i;
  }
}

// Sorts the box along its axis and returns where the two halves' summed squared deviation
// is least, inside the box so that both halves hold colours.
std::size_t best_split(const Box& box, std::vector<Entry>& entries) {
  const int axis = box.axis;
  std::sort(entries.begin() + box.begin, entries.begin() + box.end, [axis](const Entry& a, const Entry& b) {
    return channel(a.colour, axis) < channel(b.colour, axis);
  });
  double n = 0, sum = 0, squares = 0;
  for (std::size_t e = box.begin; e < box.end; ++e) {
    const double v = channel(entries[e].colour, axis), w = static_cast<double>(entries[e].count);
    n += w, sum += v * w, squares += v * v * w;
  }
  double ln = 0, lsum = 0, lsquares = 0, best = INFINITY;
  std::size_t split = box.begin + 1;
  // Stops before the last entry, so the right half keeps an entry and rn has pixels to divide by.
  for (std::size_t e = box.begin; e + 1 < box.end; ++e) {
    const double v = channel(entries[e].colour, axis), w = static_cast<double>(entries[e].count);
    ln += w, lsum += v * w, lsquares += v * v * w;
    // Equal values stay together, or the cut would depend on the order in which std::sort leaves
    // ties.
    if (channel(entries[e + 1].colour, axis) == channel(entries[e].colour, axis)) continue;
    const double rn = n - ln, rsum = sum - lsum, rsquares = squares - lsquares;
    const double cost = (lsquares - lsum * lsum / ln) + (rsquares - rsum * rsum / rn);
    if (cost < best) best = cost, split = e + 1;
  }
  return split;
}

WICColor mean_of(const Box& box, const std::vector<Entry>& entries) {
  std::uint64_t sums[4] = {}, total = 0;
  for (std::size_t e = box.begin; e < box.end; ++e) {
    for (int i = 0; i < 4; ++i) sums[i] += channel(entries[e].colour, i) * entries[e].count;
    total += entries[e].count;
  }
  WICColor c = 0;
  // Adding total / 2 rounds to nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3.
  for (int i = 0; i < 4; ++i) c |= static_cast<WICColor>((sums[i] + total / 2) / total) << (24 - 8 * i);
  return c;
}

}  // namespace

std::vector<WICColor> median_cut(const ColourHistogram& histogram, std::uint32_t n) {
  std::vector<Entry> entries;
  entries.reserve(histogram.size());
  for (const auto& [colour, count] : histogram) entries.push_back({colour, count});
  if (entries.size() <= n) {
    // An unordered_map has no fixed order, so the tie-break by colour keeps the palette
    // repeatable.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return a.count != b.count ? a.count > b.count : a.colour < b.colour;
    });
    std::vector<WICColor> colours;
    for (const Entry& e : entries) colours.push_back(e.colour);
    return colours;
  }
  std::vector<Box> boxes{{0, entries.size()}};
  measure(boxes[0], entries);
  while (boxes.size() < n) {
    auto widest = std::max_element(boxes.begin(), boxes.end(),
                                   [](const Box& a, const Box& b) { return a.spread < b.spread; });
    if (widest->end - widest->begin < 2) break;
    const std::size_t split = best_split(*widest, entries);
    Box low{widest->begin, split}, high{split, widest->end};
    measure(low, entries);
    measure(high, entries);
    *widest = low;
    // Comes after the low half is stored, because push_back may reallocate boxes and leave widest
    // dangling.
    boxes.push_back(high);
  }
  std::vector<WICColor> colours;
  for (const Box& box : boxes) colours.push_back(mean_of(box, entries));
  return colours;
}

}  // namespace tessalind::platform::wic
