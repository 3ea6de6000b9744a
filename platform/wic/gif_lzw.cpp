#include "platform/wic/gif_lzw.h"

#include <algorithm>
#include <cstring>

namespace tessalind::platform::wic {

GifLzw::GifLzw(unsigned code_size, std::vector<BYTE> data)
    : code_size_(code_size),
      clear_(1u << std::min(code_size, 8u)),
      end_(clear_ + 1),
      data_(std::move(data)),
      width_(code_size + 1),
      next_(clear_ + 2) {
  // A code size outside 1 to 8 has no colour indices to stand for: nothing decodes.
  failed_ = code_size < 1 || code_size > 8;
  for (unsigned code = 0; code < clear_ && !failed_; ++code) {
    prefix_[code] = no_code;
    suffix_[code] = first_[code] = static_cast<BYTE>(code);
    length_[code] = 1;
  }
}

bool GifLzw::next_code(unsigned& code) {
  while (bit_count_ < width_) {
    if (at_ == data_.size()) return false;
    bits_ |= std::uint64_t{data_[at_++]} << bit_count_;
    bit_count_ += 8;
  }
  code = static_cast<unsigned>(bits_ & ((1u << width_) - 1));
  bits_ >>= width_;
  bit_count_ -= width_;
  return true;
}

void GifLzw::write_string(unsigned code, BYTE* end) const {
  BYTE* at = end;
  while (prefix_[code] != no_code) {
    *--at = suffix_[code];
    code = prefix_[code];
  }
  *--at = static_cast<BYTE>(code);
}

bool GifLzw::read(BYTE* out, std::size_t count) {
  if (failed_) return false;
  const std::size_t held = std::min(count, pending_end_ - pending_at_);
  std::memcpy(out, pending_ + pending_at_, held);
  pending_at_ += held;
  std::size_t done = held;
  while (done < count) {
    unsigned code = 0;
    if (!next_code(code) || code == end_) return fail();  // the pixels end early
    if (code == clear_) {
      width_ = code_size_ + 1;
      next_ = clear_ + 2;
      previous_ = no_code;
      continue;
    }
    if (previous_ == no_code) {
      if (code >= clear_) return fail();  // after a clear comes a colour index
    } else if (next_ < table_size) {
      // The new entry is the previous string and the first byte of this one; a code may name the entry
      // it makes itself (the previous string and its own first byte).
      if (code > next_) return fail();
      const BYTE first = code == next_ ? first_[previous_] : first_[code];
      prefix_[next_] = previous_;
      suffix_[next_] = first;
      first_[next_] = first_[previous_];
      length_[next_] = static_cast<std::uint16_t>(length_[previous_] + 1);
      ++next_;
      if (next_ == (1u << width_) && width_ < max_bits) ++width_;
    }
    // A full table makes no entries; every code but clear and end then names one.
    const std::size_t length = length_[code];
    if (length <= count - done) {
      write_string(code, out + done + length);
      done += length;
    } else {
      write_string(code, pending_ + length);
      const std::size_t taken = count - done;
      std::memcpy(out + done, pending_, taken);
      pending_at_ = taken;
      pending_end_ = length;
      done = count;
    }
    previous_ = static_cast<std::uint16_t>(code);
  }
  return true;
}

}  // namespace tessalind::platform::wic
