// The palette entry nearest a colour, as the quantizer matches it: the least squared distance over red,
// green and blue (premultiplied, with alpha as a fourth axis, when the palette has transparent entries),
// the first such entry on a tie. A lazily filled table of cells of colour space keeps, for each cell, the
// only entries that can be nearest to a colour inside it (often one or two), so a lookup weighs a few
// entries, not all, and still finds the very entry a search of the whole palette finds.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

struct PaletteEntry {
  float r, g, b, a;  // 0 to 255
};

class NearestColour {
 public:
  NearestColour(std::vector<PaletteEntry> entries, bool weigh_alpha);

  const std::vector<PaletteEntry>& entries() const { return entries_; }
  // r, g, b and a from 0 to 255.
  std::uint8_t nearest(float r, float g, float b, float a);
  // The same answer for a colour of whole numbers, remembered for opaque matching once make_memo has
  // made room, so that an image's repeated colours are matched once.
  std::uint8_t nearest_whole(std::uint32_t r, std::uint32_t g, std::uint32_t b, float a);
  // Room to remember opaque colours for about lookups calls of nearest_whole; none for a few. Once made,
  // the memo stays, and what it holds.
  void make_memo(std::uint64_t lookups);
  // The same answer from a search of every entry.
  std::uint8_t search_all(float r, float g, float b, float a) const;

 private:
  struct Cell {
    std::uint32_t first = 0;  // into candidates_
    std::uint16_t count = 0;
    bool filled = false;
  };

  // An entry where a cell lists it: its place in the palette beside its colour, so a lookup reads one run.
  struct Candidate {
    PaletteEntry colour;
    std::uint32_t index;
  };

  template <bool weigh_alpha>
  static std::uint8_t first_nearest(const Candidate* candidates, std::size_t count, float r, float g, float b,
                                    float a);
  std::size_t cell_of(float r, float g, float b, float a) const;
  const Cell& fill(std::size_t cell_index);

  std::vector<PaletteEntry> entries_;
  bool weigh_alpha_;
  unsigned cell_bits_;  // levels of each axis a power of two: 1 << cell_bits_
  std::vector<Cell> cells_;
  std::vector<Candidate> candidates_;  // each cell's entries, in palette order
  // Colours already matched, 0xRRGGBB << 8 | index, at a slot hashed from the colour. Every slot starts as
  // black's true answer, so a slot always holds a right one.
  std::vector<std::uint32_t> memo_;
  unsigned memo_shift_ = 32;
};

}  // namespace tessalind::platform::wic
