/*
 * Decodes TIFF files held in memory by giving libtiff callbacks over the byte buffer. Opening
 * walks the directories once and records for each page its header and the way its pixels will be
 * read: straight scanlines when the layout matches a WIC format, libtiff's RGBA conversion
 * otherwise, or none. Decoding a frame opens a new libtiff reader over the same bytes, selects the
 * directory with the frame's index and follows the recorded choice. The container therefore has to
 * be opened before its frames are asked for, and it holds the bytes for as long as it lives.
 */
#include "platform/wic/tiff_decoder.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstring>

namespace tessalind::platform::wic {
namespace {

// The most pages read from one file, and the largest single allocation libtiff may make.
constexpr UINT max_pages = 1024;
constexpr tmsize_t max_allocation = 256 << 20;

// The client handle given to libtiff: a view of bytes it does not own, with the read position that
// the callbacks share.
struct MemoryFile {
  const BYTE* bytes;
  toff_t size;
  toff_t offset;
};

tsize_t read_memory(thandle_t handle, tdata_t out, tsize_t count) {
  auto* file = static_cast<MemoryFile*>(handle);
  // Seeking may leave the offset at or past the end, so this test comes before the subtraction,
  // which is unsigned and would wrap. With 100 bytes, offset 90 and count 20, 10 bytes are copied.
  if (count <= 0 || file->offset >= file->size) return 0;
  const toff_t taken = std::min<toff_t>(static_cast<toff_t>(count), file->size - file->offset);
  std::memcpy(out, file->bytes + file->offset, taken);
  file->offset += taken;
  return static_cast<tsize_t>(taken);
}
tsize_t refuse_write(thandle_t, tdata_t, tsize_t) { return 0; }
// Offsets are unsigned, so a backward move arrives as a wrapped value and the addition wraps it
// back: SEEK_END with -4 on 100 bytes gives 96. Nothing is clamped here; read_memory handles a
// position past the end.
toff_t seek_memory(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  const toff_t base = whence == SEEK_CUR ? file->offset : whence == SEEK_END ? file->size : 0;
  file->offset = base + offset;
  return file->offset;
}
int close_nothing(thandle_t) { return 0; }
toff_t size_of(thandle_t handle) { return static_cast<MemoryFile*>(handle)->size; }
// Lets libtiff read the buffer directly instead of copying through read_memory. The mapping is the
// caller's own memory, which is why unmapping has nothing to do.
int map_memory(thandle_t handle, tdata_t* base, toff_t* size) {
  auto* file = static_cast<MemoryFile*>(handle);
  *base = const_cast<BYTE*>(file->bytes);  // read-only use: the file is opened for reading
  *size = file->size;
  return 1;
}
void unmap_nothing(thandle_t, tdata_t, toff_t) {}
// Messages are the result's to explain; none is printed.
int silence(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// One libtiff reader over memory, closed with its scope.
class TiffFile {
 public:
  // file_ is set before the open because libtiff calls back into it at once. On any failure tiff_
  // stays null, which callers must check through get().
  TiffFile(const BYTE* bytes, std::size_t size) : file_{bytes, size, 0} {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return;
    TIFFOpenOptionsSetErrorHandlerExtR(options, silence, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, silence, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, max_allocation);
    tiff_ = TIFFClientOpenExt("memory", "r", &file_, read_memory, refuse_write, seek_memory, close_nothing,
                              size_of, map_memory, unmap_nothing, options);
    // libtiff takes over the settings during the open, so the options can go whether or not it
    // succeeded.
    TIFFOpenOptionsFree(options);
  }
  ~TiffFile() {
    if (tiff_) TIFFClose(tiff_);
  }
  // libtiff holds the address of file_, so a copy would point into another object and close the
  // same reader twice.
  TiffFile(const TiffFile&) = delete;
  TiffFile& operator=(const TiffFile&) = delete;

  TIFF* get() const { return tiff_; }

 private:
  MemoryFile file_;
  TIFF* tiff_ = nullptr;
};

// How decode_frame gets a page's pixels. A page left at none still counts as a frame, so that
// frame indices keep matching directory numbers, but decoding it reports an unsupported format.
enum class Reading { scanlines, rgba, none };

struct TiffPage {
  FrameHeader header;
  Reading reading = Reading::none;
  bool invert = false;  // white-is-zero grey
};

// A page layout whose scanlines already have the bytes of a WIC pixel format, so they need no
// conversion beyond inverting white-is-zero grey.
struct NativeLayout {
  std::uint16_t photometric, samples, bits;
  const GUID& format;
};

// White-is-zero grey has no rows of its own: read_page looks it up as black-is-zero and marks it
// for inversion.
const NativeLayout native_layouts[] = {
    {PHOTOMETRIC_MINISBLACK, 1, 1, GUID_WICPixelFormatBlackWhite},
    {PHOTOMETRIC_MINISBLACK, 1, 2, GUID_WICPixelFormat2bppGray},
    {PHOTOMETRIC_MINISBLACK, 1, 4, GUID_WICPixelFormat4bppGray},
    {PHOTOMETRIC_MINISBLACK, 1, 8, GUID_WICPixelFormat8bppGray},
    {PHOTOMETRIC_MINISBLACK, 1, 16, GUID_WICPixelFormat16bppGray},
    {PHOTOMETRIC_PALETTE, 1, 1, GUID_WICPixelFormat1bppIndexed},
    {PHOTOMETRIC_PALETTE, 1, 2, GUID_WICPixelFormat2bppIndexed},
    {PHOTOMETRIC_PALETTE, 1, 4, GUID_WICPixelFormat4bppIndexed},
    {PHOTOMETRIC_PALETTE, 1, 8, GUID_WICPixelFormat8bppIndexed},
    {PHOTOMETRIC_RGB, 3, 8, GUID_WICPixelFormat24bppRGB},
    {PHOTOMETRIC_RGB, 3, 16, GUID_WICPixelFormat48bppRGB},
    {PHOTOMETRIC_RGB, 4, 8, GUID_WICPixelFormat32bppRGBA},
    {PHOTOMETRIC_RGB, 4, 16, GUID_WICPixelFormat64bppRGBA},
    {PHOTOMETRIC_SEPARATED, 4, 8, GUID_WICPixelFormat32bppCMYK},
    {PHOTOMETRIC_SEPARATED, 4, 16, GUID_WICPixelFormat64bppCMYK},
};

// Formats without a premultiplied twin in this mapping come back unchanged. The pointer may be to
// the argument itself, so it must not outlive it.
const GUID* premultiplied_of(const GUID& format) {
  if (format == GUID_WICPixelFormat32bppRGBA) return &GUID_WICPixelFormat32bppPRGBA;
  if (format == GUID_WICPixelFormat64bppRGBA) return &GUID_WICPixelFormat64bppPRGBA;
  return &format;
}

// Reads the current directory's header and decides how its pixels are read.
TiffPage read_page(TIFF* tiff) {
  TiffPage page;
  std::uint32_t width = 0, height = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  page.header.width = width;
  page.header.height = height;
  // These starting values hold when a tag is absent and libtiff supplies no default.
  std::uint16_t bits = 1, samples = 1, planar = PLANARCONFIG_CONTIG, sample_format = SAMPLEFORMAT_UINT;
  std::uint16_t photometric = PHOTOMETRIC_MINISWHITE, unit = RESUNIT_INCH, inks = INKSET_CMYK;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sample_format);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inks);
  const bool has_photometric = TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) == 1;
  std::uint16_t extra_count = 0;
  std::uint16_t* extra = nullptr;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extra_count, &extra);
  float x_resolution = 0, y_resolution = 0;
  // The header's own dpi stays unless both resolutions are present and positive.
  if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x_resolution) == 1 &&
      TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y_resolution) == 1 && x_resolution > 0 && y_resolution > 0) {
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    // Pixels per centimetre become pixels per inch: 100 per centimetre gives 254 dpi. Without a
    // unit the numbers only express an aspect ratio, so they are not used as dpi.
    const double scale = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
    if (unit != RESUNIT_NONE) {
      page.header.dpi_x = x_resolution * scale;
      page.header.dpi_y = y_resolution * scale;
    }
  }

  const std::uint16_t layout_photometric =
      photometric == PHOTOMETRIC_MINISWHITE ? PHOTOMETRIC_MINISBLACK : photometric;
  // Scanlines can be passed on as they are only for interleaved unsigned samples in strips.
  // Separate planes, tiles, other sample types and inks other than CMYK go to the RGBA reading.
  const bool plain = has_photometric && planar == PLANARCONFIG_CONTIG && sample_format == SAMPLEFORMAT_UINT &&
                     !TIFFIsTiled(tiff) && (photometric != PHOTOMETRIC_SEPARATED || inks == INKSET_CMYK);
  // At most one row matches. A break after a match means that the page failed a closer check, and
  // it falls through to the RGBA reading below.
  for (const NativeLayout& layout : native_layouts) {
    if (!plain || layout.photometric != layout_photometric || layout.samples != samples ||
        layout.bits != bits)
      continue;
    page.header.pixel_format = layout.format;
    if (samples == 4 && photometric == PHOTOMETRIC_RGB) {
      if (extra_count != 1) break;  // four samples are RGB and one alpha
      if (extra[0] == EXTRASAMPLE_ASSOCALPHA) page.header.pixel_format = *premultiplied_of(layout.format);
    }
    page.header.bits_per_pixel = std::uint32_t{samples} * bits;
    page.invert = photometric == PHOTOMETRIC_MINISWHITE;
    if (photometric == PHOTOMETRIC_PALETTE) {
      std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
      if (TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) != 1) break;
      // The colour map has one 16-bit entry per channel for each index, 256 of them at 8 bits. The
      // high byte is kept and alpha is opaque: red 0x8000, green 0xFFFF, blue 0 becomes
      // 0xFF80FF00.
      for (std::uint32_t i = 0; i < (1u << bits); ++i)
        page.header.palette.push_back(0xFF000000 | WICColor{static_cast<BYTE>(red[i] >> 8)} << 16 |
                                      WICColor{static_cast<BYTE>(green[i] >> 8)} << 8 |
                                      static_cast<BYTE>(blue[i] >> 8));
    }
    // decode_frame lets libtiff write a scanline straight into a row, so both sides must agree on
    // its length.
    if (static_cast<std::uint64_t>(TIFFScanlineSize64(tiff)) != page.header.row_bytes()) break;
    page.reading = Reading::scanlines;
    return page;
  }
  // A layout abandoned halfway may have left a palette or the inversion flag, and neither applies
  // to BGRA pixels.
  page.header.palette.clear();
  page.invert = false;
  char message[1024] = {};
  if (TIFFRGBAImageOK(tiff, message)) {
    page.reading = Reading::rgba;
    // libtiff's RGBA reading premultiplies any alpha it finds.
    page.header.pixel_format = extra_count > 0 ? GUID_WICPixelFormat32bppPBGRA : GUID_WICPixelFormat32bppBGRA;
    page.header.bits_per_pixel = 32;
  } else {
    page.header.pixel_format = GUID_WICPixelFormat32bppBGRA;
    page.header.bits_per_pixel = 32;
  }
  return page;
}

// libtiff's RGBA reading fills one packed raster, red in each pixel's low byte; BGRA keeps blue there.
HRESULT read_rgba(TIFF* tiff, const FrameHeader& header, const FrameRows& rows) {
  FramePixels packed;
  // libtiff writes pixels with no gap between rows, so the caller's buffer can serve directly only
  // when its stride equals the row length. Otherwise the image goes to a temporary buffer and is
  // copied row by row.
  const bool in_place = rows.stride == header.row_bytes();
  if (!in_place) {
    if (HRESULT hr = allocate_frame_pixels(header, packed); FAILED(hr)) return hr;
  }
  BYTE* raster = in_place ? rows.bytes : packed.bytes.get();
  // The last argument makes libtiff stop at the first error instead of returning a partly decoded
  // image as a success.
  if (TIFFReadRGBAImageOriented(tiff, header.width, header.height, reinterpret_cast<std::uint32_t*>(raster),
                                ORIENTATION_TOPLEFT, 1) != 1)
    return WINCODEC_ERR_BADIMAGE;
  for (UINT y = 0; y < header.height; ++y) {
    BYTE* row = rows.row(y);
    if (!in_place) std::memcpy(row, raster + y * header.row_bytes(), header.row_bytes());
    // Swapping the first and third byte turns R, G, B, A into B, G, R, A: 10 20 30 FF becomes 30
    // 20 10 FF.
    for (std::size_t i = 0; i < header.row_bytes(); i += 4) std::swap(row[i], row[i + 2]);
  }
  return S_OK;
}

class TiffContainer final : public ImageContainer {
 public:
  explicit TiffContainer(FileBytes bytes) : bytes_(std::move(bytes)) {}

  HRESULT open() {
    TiffFile file(bytes_->data(), bytes_->size());
    TIFF* tiff = file.get();
    if (!tiff) return WINCODEC_ERR_BADHEADER;
    // Opening has already loaded the first directory, so it is read before moving on. When no
    // further directory can be read, the pages found so far are kept and the open succeeds.
    do {
      pages_.push_back(read_page(tiff));
    } while (pages_.size() < max_pages && TIFFReadDirectory(tiff) == 1);
    return S_OK;
  }

  const GUID& container_format() const override { return GUID_ContainerFormatTiff; }
  UINT frame_count() const override { return static_cast<UINT>(pages_.size()); }
  const FrameHeader& frame_header(UINT index) const override { return pages_[index].header; }

  // A fresh reader for each call leaves no libtiff position or state behind in the container. The
  // index is not checked here and must be below frame_count(). After a failure the caller's rows
  // may be partly filled.
  HRESULT decode_frame(UINT index, const FrameRows& rows) const override {
    const TiffPage& page = pages_[index];
    if (page.reading == Reading::none) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    TiffFile file(bytes_->data(), bytes_->size());
    TIFF* tiff = file.get();
    if (!tiff || TIFFSetDirectory(tiff, static_cast<tdir_t>(index)) != 1) return WINCODEC_ERR_BADIMAGE;
    const std::size_t row_bytes = page.header.row_bytes();
    if (page.reading == Reading::rgba) return read_rgba(tiff, page.header, rows);
    // Checked again on this reader, because TIFFReadScanline writes that many bytes into the row.
    if (static_cast<std::uint64_t>(TIFFScanlineSize64(tiff)) != row_bytes) return WINCODEC_ERR_BADIMAGE;
    for (UINT y = 0; y < page.header.height; ++y) {
      BYTE* row = rows.row(y);
      if (TIFFReadScanline(tiff, row, y, 0) != 1) return WINCODEC_ERR_BADIMAGE;
      // Inverting the bits equals subtracting from the maximum at each grey depth in the table,
      // even with several pixels in a byte: the 4-bit pair 0 and 15, 0x0F, becomes 0xF0.
      if (page.invert)
        for (std::size_t i = 0; i < row_bytes; ++i) row[i] = static_cast<BYTE>(~row[i]);
    }
    return S_OK;
  }

 private:
  FileBytes bytes_;
  std::vector<TiffPage> pages_;
};

}  // namespace

// The byte order mark comes first, then 42 stored in that order. BigTIFF has 43 there and does not
// match.
bool looks_like_tiff(const BYTE* bytes, std::size_t size) {
  return size >= 4 && ((bytes[0] == 'I' && bytes[1] == 'I' && bytes[2] == 42 && bytes[3] == 0) ||
                       (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && bytes[3] == 42));
}

// The bytes must not be null, since opening dereferences them. The container is assigned only on
// success.
HRESULT open_tiff(FileBytes bytes, std::unique_ptr<ImageContainer>& container) {
  auto tiff = std::make_unique<TiffContainer>(std::move(bytes));
  const HRESULT hr = tiff->open();
  if (SUCCEEDED(hr)) container = std::move(tiff);
  return hr;
}

}  // namespace tessalind::platform::wic
