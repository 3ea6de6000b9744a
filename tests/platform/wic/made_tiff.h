// TIFF files written here with libtiff, one page a picture, in whatever layout a test asks for.
#pragma once

#include <tiffio.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "wic_client.h"

namespace test {

// One page for write_page. The first five fields must be given, and the defaults describe a plain
// uncompressed RGB page in strips. The pixels need width * height * samples * bits / 8 bytes,
// because gather copies from them without checking their size.
struct TiffPicture {
  std::uint32_t width;
  std::uint32_t height;
  std::uint16_t samples;
  std::uint16_t bits;
  Bytes pixels;  // interleaved samples, rows packed, in this machine's byte order
  std::uint16_t photometric = PHOTOMETRIC_RGB;
  std::uint16_t sample_format = SAMPLEFORMAT_UINT;
  std::uint16_t extra_sample = EXTRASAMPLE_UNSPECIFIED;  // what a last sample beyond the colour is
  std::uint16_t orientation = ORIENTATION_TOPLEFT;
  std::uint16_t compression = COMPRESSION_NONE;
  std::uint32_t tile_size = 0;  // 0: strips of one row
  bool separate_planes = false;
};

// Whole bytes only: 16 bits give 2, and anything under 8 would give 0.
inline std::size_t sample_bytes(const TiffPicture& picture) { return picture.bits / 8u; }

// The samples of plane (all of them when contiguous) for the rectangle, rows width wide.
inline Bytes gather(const TiffPicture& picture, std::uint32_t left, std::uint32_t top, std::uint32_t width,
                    std::uint32_t height, int plane) {
  const std::size_t unit = sample_bytes(picture), pixel = unit * picture.samples;
  // A negative plane takes whole pixels, otherwise one sample of each. For 16-bit RGB, plane 1
  // copies 2 bytes from offset 2 of every 6-byte pixel.
  const std::size_t taken = plane < 0 ? pixel : unit;
  // The zero fill matters for tiles hanging over the edge: a 16-wide tile at column 16 of a
  // 20-wide picture gets 4 copied columns and 12 of zeros.
  Bytes out(std::size_t{width} * height * taken, 0);
  for (std::uint32_t y = 0; y < height && top + y < picture.height; ++y)
    for (std::uint32_t x = 0; x < width && left + x < picture.width; ++x)
      std::memcpy(out.data() + (std::size_t{y} * width + x) * taken,
                  picture.pixels.data() + ((top + y) * std::size_t{picture.width} + left + x) * pixel +
                      (plane < 0 ? 0 : plane * unit),
                  taken);
  return out;
}

inline void write_page(TIFF* tiff, const TiffPicture& picture) {
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, picture.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, picture.height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, picture.samples);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, picture.bits);
  TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, picture.sample_format);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, picture.orientation);
  // Must come before the JPEG settings further down, since libtiff knows those tags only once the
  // JPEG codec is chosen.
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, picture.compression);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG,
               picture.separate_planes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
  const bool jpeg = picture.compression == COMPRESSION_JPEG;
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, jpeg ? PHOTOMETRIC_YCBCR : picture.photometric);
  if (jpeg) {
    TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 95);
    // Rows are handed over as RGB and libtiff converts them to the YCbCr declared above.
    TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  }
  // RGB has three colour samples and any other photometric value counts as one, so RGBA (4 > 3) or
  // grey with alpha (2 > 1) declares its last sample as an extra. libtiff copies the array.
  const std::uint16_t colours = picture.photometric == PHOTOMETRIC_RGB ? 3 : 1;
  if (picture.samples > colours) {
    const std::uint16_t extra[] = {picture.extra_sample};
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  // Interleaved pages run the plane loops once as plane 0, while gather is given -1 to take whole
  // pixels.
  const int planes = picture.separate_planes ? picture.samples : 1;
  if (picture.tile_size) {
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, picture.tile_size);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, picture.tile_size);
    for (int plane = 0; plane < planes; ++plane)
      for (std::uint32_t top = 0; top < picture.height; top += picture.tile_size)
        for (std::uint32_t left = 0; left < picture.width; left += picture.tile_size) {
          Bytes tile = gather(picture, left, top, picture.tile_size, picture.tile_size,
                              picture.separate_planes ? plane : -1);
          EXPECT_GE(TIFFWriteTile(tiff, tile.data(), left, top, 0, static_cast<std::uint16_t>(plane)), 0);
        }
  } else {
    // JPEG strips need a multiple of 16 rows with libtiff's default halved chroma; other pages use
    // one-row strips.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, jpeg ? 16u : 1u);
    for (int plane = 0; plane < planes; ++plane)
      for (std::uint32_t y = 0; y < picture.height; ++y) {
        Bytes row = gather(picture, 0, y, picture.width, 1, picture.separate_planes ? plane : -1);
        EXPECT_EQ(TIFFWriteScanline(tiff, row.data(), y, static_cast<std::uint16_t>(plane)), 1);
      }
  }
  // Ends this page and begins an empty directory, so the next call has to set all its tags again.
  EXPECT_EQ(TIFFWriteDirectory(tiff), 1);
}

// The pages as a file, BigTIFF when big is set.
inline Bytes tiff_file(const std::vector<TiffPicture>& pages, bool big = false) {
  // A writable array, because mkstemp replaces the X characters in place.
  char path[] = "/tmp/tessalind-tiff-XXXXXX";
  const int descriptor = mkstemp(path);
  EXPECT_GE(descriptor, 0);
  // The descriptor served to create the file; libtiff opens it again by name.
  close(descriptor);
  TIFF* tiff = TIFFOpen(path, big ? "w8" : "w");
  EXPECT_TRUE(tiff);
  if (!tiff) return {};
  for (const TiffPicture& page : pages) write_page(tiff, page);
  // Closing flushes the file, so it must happen before the bytes are read back.
  TIFFClose(tiff);
  std::ifstream in(path, std::ios::binary);
  Bytes bytes{std::istreambuf_iterator<char>(in), {}};
  std::remove(path);
  return bytes;
}

}  // namespace test
