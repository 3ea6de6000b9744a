// PNG frames decoded without libpng where that is plain: the IDAT stream inflated by libdeflate in one call
// into a buffer of the frame's exact filtered size (so a stream that inflates to more cannot take more
// memory), then unfiltered and written row by row in the caller's format; a large frame is inflated by zlib
// a row at a time instead, so that no second frame is held beside the caller's. Whatever it does not take it
// declines before writing a pixel's worth of trust, and libpng decodes that instead: interlaced frames,
// 16-bit frames with a transparent colour, low-depth grey with one, chunks with a bad CRC, a name other than
// four letters or out of their place, unknown critical chunks, a missing IEND, and any stream libdeflate does
// not inflate to exactly the frame (corrupt, short, long or with a bad checksum), so that libpng's judgement
// of those stands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/wic/decoded_frame.h"

namespace tessalind::platform::wic {

// What libpng read of the file's header when it was opened, which the fast path follows.
struct PngFrameFacts {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bit_depth = 0;
  int color_type = 0;
  bool interlaced = false;
  bool has_transparency = false;
  std::uint16_t transparent[3] = {};  // the transparent grey, or red, green and blue
};

enum class FastDecode { decoded, declined, out_of_memory };

// Frames of filtered bytes up to this are inflated by libdeflate in one call into a buffer of the whole
// frame (the decode then holds about twice the caller's bytes); larger ones by zlib a row at a time (two rows
// beside the caller's), which is slower but keeps the largest frames to one copy.
constexpr std::size_t largest_whole_inflate = std::size_t{256} << 20;

// Decodes the frame into rows in format (the frame's own format, or one the rows can be converted to on the
// way with the bytes a conversion of the frame's own would give). Rows it wrote before declining are
// written again by libpng. whole_inflate_limit moves the line between the two ways of inflating.
FastDecode decode_png_fast(const std::uint8_t* bytes, std::size_t size, const PngFrameFacts& facts,
                           const GUID& own_format, const GUID& format, const FrameRows& rows,
                           std::size_t whole_inflate_limit = largest_whole_inflate);

}  // namespace tessalind::platform::wic
