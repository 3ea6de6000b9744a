// The vectorised loops of the direct conversions: byte moves between the three- and four-byte layouts of
// 8-bit colour, and premultiplying. AVX2 where the processor has it, SSE2 otherwise (TESSALIND_SIMD=sse2
// in the environment keeps to SSE2 on any processor, so that those loops are tested too).
#pragma once

#include <cstdint>

namespace tessalind::platform::wic {

// Each takes width pixels from in to out, which do not overlap. "Swapped" exchanges the first and third
// byte of each pixel (BGR and RGB orders); a fourth byte written without a source is 0xFF.
struct RowKernels {
  void (*widen)(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width);          // 3 to 4 bytes
  void (*widen_swapped)(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width);  // 3 to 4
  void (*narrow)(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width);         // 4 to 3
  void (*narrow_swapped)(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width);
  void (*swap_three)(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width);
  void (*swap_four)(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width);
  void (*opaque)(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width);  // the fourth byte 0xFF
  void (*opaque_swapped)(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width);
  // round(c * a / 255) of each colour byte, the fourth byte a; the swapped one exchanges as it goes.
  void (*premultiply)(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width);
  void (*premultiply_swapped)(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width);
};

// The kernels this processor runs, chosen once.
const RowKernels& row_kernels();

}  // namespace tessalind::platform::wic
