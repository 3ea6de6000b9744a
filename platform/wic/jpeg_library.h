// The calls into libjpeg-turbo, kept in one file of their own: its headers define a `boolean` that differs
// from the binary contract's, so nothing else includes both. Errors come back as false, never as a jump.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessalind::platform::wic::jpeg {

enum class ColorModel { grey, bgr, cmyk };

struct Facts {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  ColorModel model = ColorModel::bgr;  // the layout the file decodes into
  bool adobe = false;                  // an Adobe marker: CMYK stored inverted
  bool jfif = false;
  std::uint8_t density_unit = 0;  // 1 per inch, 2 per centimetre
  std::uint16_t x_density = 0;
  std::uint16_t y_density = 0;
};

enum class Outcome { decoded, corrupt, unsupported, too_many_scans };

// unsupported: a file libjpeg-turbo reads the header of but does not decode (12-bit samples, lossless or
// hierarchical processes).
Outcome read_facts(const std::uint8_t* bytes, std::size_t size, Facts* facts);

// The layouts rows are decoded into: the file's own (Facts::model), or for grey and colour files, three
// bytes a pixel in either order, or four with the fourth byte 0xFF.
enum class RowLayout { native, bgr, rgb, bgrx, rgbx };

// A progressive file may hold no more scans than this; past it, decoding stops as corrupt. Real encoders
// write ten or so, while each extra scan costs a pass over the whole frame.
constexpr int max_scans = 1000;

// Decodes every row into pixels (row_bytes apart) in layout; corrupt when the data is corrupt or ends early,
// too_many_scans past max_scans.
Outcome read_rows(const std::uint8_t* bytes, std::size_t size, RowLayout layout, std::uint8_t* pixels,
                  std::size_t row_bytes, std::uint32_t height);

struct WriteRequest {
  std::uint32_t width;
  std::uint32_t height;
  ColorModel model;
  int quality;      // 0 to 100
  int subsampling;  // 0 the library's default, then 4:2:0, 4:2:2, 4:4:4, 4:4:0
  bool suppress_jfif;
  bool has_density;  // per inch
  std::uint16_t x_density;
  std::uint16_t y_density;
};

// Why libjpeg refused to compress.
enum class Failure {
  none,
  out_of_memory,
  image_too_large,  // a side over the 65500 pixels the format stores
  other,            // any other refusal of the library's
};

// A frame being compressed: rows go in as they come, the file comes out at the end. After any step that
// fails the compressor is only good for destroying. begin gives a compressor only when it succeeds.
struct Compressor;
Failure begin(const WriteRequest& request, Compressor*& compressor);
Failure write_rows(Compressor* compressor, const std::uint8_t* rows, std::size_t stride, std::uint32_t count);
Failure finish(Compressor* compressor, std::vector<std::uint8_t>& file);
void destroy(Compressor* compressor);

}  // namespace tessalind::platform::wic::jpeg
