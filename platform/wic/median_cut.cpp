#include "platform/wic/median_cut.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tessalind::platform::wic {

namespace {

using Entry = ColourCount;

std::uint32_t channel(WICColor c, int i) { return (c >> (24 - 8 * i)) & 0xFF; }

// A run of entries [begin, end) of the working list, with the spread of its pixels.
struct Box {
  std::size_t begin, end;
  int axis = 0;       // the channel of the widest spread
  double spread = 0;  // pixel-weighted squared deviation over all channels
  // The pixels, and each channel's sum and sum of squares over them: whole numbers, so a half's are
  // its parent's less the other half's, exactly.
  std::uint64_t n = 0, sums[4] = {}, squares[4] = {};
};

void find_spread(Box& box) {
  box.spread = 0;
  double widest = -1;
  const double n = static_cast<double>(box.n);
  for (int i = 0; i < 4; ++i) {
    const double sum = static_cast<double>(box.sums[i]);
    const double deviation = static_cast<double>(box.squares[i]) - sum * sum / n;
    box.spread += deviation;
    if (deviation > widest) widest = deviation, box.axis = i;
  }
}

void measure(Box& box, const std::vector<Entry>& entries) {
  for (std::size_t e = box.begin; e < box.end; ++e) {
    const std::uint64_t w = entries[e].count;
    box.n += w;
    for (int i = 0; i < 4; ++i) {
      const std::uint64_t v = channel(entries[e].colour, i);
      box.sums[i] += v * w, box.squares[i] += v * v * w;
    }
  }
  find_spread(box);
}

// The two halves of whole at split: the smaller one measured, the other what is left of whole.
void measure_halves(const Box& whole, Box& low, Box& high, const std::vector<Entry>& entries) {
  Box& measured = low.end - low.begin <= high.end - high.begin ? low : high;
  Box& rest = &measured == &low ? high : low;
  measure(measured, entries);
  rest.n = whole.n - measured.n;
  for (int i = 0; i < 4; ++i) {
    rest.sums[i] = whole.sums[i] - measured.sums[i];
    rest.squares[i] = whole.squares[i] - measured.squares[i];
  }
  find_spread(rest);
}

// Where the box's two halves along its axis have the least summed squared deviation, splitting between two
// values of the axis so that both halves hold colours; the box's entries are put in two runs, the low
// values first, and the returned place is where the high run begins. Every sum is of whole numbers well
// within a double's exact range, so neither the entries' order nor the order of summing changes a result.
std::size_t best_split(const Box& box, std::vector<Entry>& entries) {
  const int axis = box.axis;
  std::uint64_t weights[256] = {};
  for (std::size_t e = box.begin; e < box.end; ++e)
    weights[channel(entries[e].colour, axis)] += entries[e].count;
  double n = 0, sum = 0, squares = 0;
  int last_value = -1;
  for (int v = 0; v < 256; ++v) {
    if (!weights[v]) continue;
    const double w = static_cast<double>(weights[v]);
    n += w, sum += v * w, squares += double(v) * v * w;
    last_value = v;
  }
  double ln = 0, lsum = 0, lsquares = 0, best = INFINITY;
  int split_value = -1;
  for (int v = 0; v < last_value; ++v) {
    if (!weights[v]) continue;
    const double w = static_cast<double>(weights[v]);
    ln += w, lsum += v * w, lsquares += double(v) * v * w;
    const double rn = n - ln, rsum = sum - lsum, rsquares = squares - lsquares;
    const double cost = (lsquares - lsum * lsum / ln) + (rsquares - rsum * rsum / rn);
    if (cost < best) best = cost, split_value = v;
  }
  // A box whose axis holds one value has no split between values: its first entry goes alone.
  if (split_value < 0) return box.begin + 1;
  const auto high = std::partition(
      entries.begin() + box.begin, entries.begin() + box.end,
      [&](const Entry& e) { return static_cast<int>(channel(e.colour, axis)) <= split_value; });
  return static_cast<std::size_t>(high - entries.begin());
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
  std::vector<Entry> entries = histogram;
  if (entries.size() <= n) {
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
    measure_halves(*widest, low, high, entries);
    *widest = low;
    boxes.push_back(high);
  }
  std::vector<WICColor> colours;
  for (const Box& box : boxes) colours.push_back(mean_of(box, entries));
  return colours;
}

}  // namespace tessalind::platform::wic
