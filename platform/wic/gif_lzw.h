// The variable-length LZW codes of one GIF image, decoded into its colour indices as they are asked for.
// Written here rather than through giflib so that a frame is decoded in one pass over its strings,
// straight into the caller's rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

class GifLzw {
 public:
  // code_size: the image's minimum code size; data: its sub-blocks' bytes, joined.
  GifLzw(unsigned code_size, std::vector<BYTE> data);

  // The next count indices into out; false when the codes are corrupt or end before count are decoded.
  bool read(BYTE* out, std::size_t count);

 private:
  static constexpr unsigned max_bits = 12;
  static constexpr unsigned table_size = 1u << max_bits;
  static constexpr std::uint16_t no_code = 0xFFFF;

  bool next_code(unsigned& code);
  // Marks the codes corrupt, for this call and every later one.
  bool fail() {
    failed_ = true;
    return false;
  }
  // Writes the string of code, length_[code] bytes, backwards from its last byte at end - 1.
  void write_string(unsigned code, BYTE* end) const;

  const unsigned code_size_;
  const unsigned clear_, end_;
  std::vector<BYTE> data_;
  std::size_t at_ = 0;  // next byte of data_
  std::uint64_t bits_ = 0;
  unsigned bit_count_ = 0;
  unsigned width_;
  unsigned next_;
  std::uint16_t previous_ = no_code;
  bool failed_ = false;
  std::uint16_t prefix_[table_size];
  BYTE suffix_[table_size];
  BYTE first_[table_size];
  std::uint16_t length_[table_size];
  // The part of the last string that did not fit in the last call's room.
  BYTE pending_[table_size];
  std::size_t pending_at_ = 0, pending_end_ = 0;
};

}  // namespace tessalind::platform::wic
