/*
 * Turns a TIFF held in memory into a container of frames, one for each directory libtiff can read.
 * Opening walks the directories once, filling a header for each, settling how its pixels will be
 * read and keeping the directory's offset. Decoding goes back to that offset and fills the
 * caller's rows from stored scanlines, gathered float samples or libtiff's RGBA conversion. Every
 * decode moves the one shared TIFF handle, so decodes take turns under a mutex. The handle reads
 * the file's bytes in place, so they must outlive it.
 */
#include "platform/wic/tiff_decoder.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace tessalind::platform::wic {
namespace {

// The largest single allocation libtiff may make.
constexpr tmsize_t max_allocation = 256 << 20;

struct MemoryFile {
  const BYTE* bytes;
  toff_t size;
  toff_t offset;
};

tsize_t read_memory(thandle_t handle, tdata_t out, tsize_t count) {
  auto* file = static_cast<MemoryFile*>(handle);
  // Both tests come before the unsigned arithmetic: a negative count would turn huge in the cast,
  // and size - offset would wrap for an offset past the end. With size 100 and offset 96, a
  // request for 16 bytes yields 4.
  if (count <= 0 || file->offset >= file->size) return 0;
  const toff_t taken = std::min<toff_t>(static_cast<toff_t>(count), file->size - file->offset);
  std::memcpy(out, file->bytes + file->offset, taken);
  file->offset += taken;
  return static_cast<tsize_t>(taken);
}
tsize_t refuse_write(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t seek_memory(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  const toff_t base = whence == SEEK_CUR ? file->offset : whence == SEEK_END ? file->size : 0;
  // Offsets are unsigned, so a backward seek arrives as a wrapped value and the addition wraps it
  // back. The result isn't clamped; read_memory returns 0 past the end.
  file->offset = base + offset;
  return file->offset;
}
int close_nothing(thandle_t) { return 0; }
toff_t size_of(thandle_t handle) { return static_cast<MemoryFile*>(handle)->size; }
int map_memory(thandle_t handle, tdata_t* base, toff_t* size) {
  auto* file = static_cast<MemoryFile*>(handle);
  *base = const_cast<BYTE*>(file->bytes);  // read-only use: the file is opened for reading
  *size = file->size;
  // Returning 1 tells libtiff the file is mapped, so it can take data straight from these bytes
  // instead of through read_memory.
  return 1;
}
void unmap_nothing(thandle_t, tdata_t, toff_t) {}
// Messages are the result's to explain; none is printed.
int silence(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// One libtiff reader over memory, closed with its scope.
class TiffFile {
 public:
  TiffFile(const BYTE* bytes, std::size_t size) : file_{bytes, size, 0} {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return;
    TIFFOpenOptionsSetErrorHandlerExtR(options, silence, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, silence, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, max_allocation);
    tiff_ = TIFFClientOpenExt("memory", "r", &file_, read_memory, refuse_write, seek_memory, close_nothing,
                              size_of, map_memory, unmap_nothing, options);
    TIFFOpenOptionsFree(options);
  }
  ~TiffFile() {
    if (tiff_) TIFFClose(tiff_);
  }
  // libtiff keeps the address of file_ and the destructor closes tiff_, so a copy would refer to
  // another object's file_ and close the handle twice.
  TiffFile(const TiffFile&) = delete;
  TiffFile& operator=(const TiffFile&) = delete;

  TIFF* get() const { return tiff_; }

 private:
  MemoryFile file_;
  TIFF* tiff_ = nullptr;
};

// How a page's pixels are read: stored rows in the frame's own layout, floating-point samples gathered from
// strips, tiles or planes into interleaved rows, or libtiff's RGBA reading.
enum class Reading { scanlines, float_samples, rgba, none };

// What is learnt about one directory. A page left at Reading::none still counts as a frame, but
// check_frame and decode_frame refuse it. directory_at is filled in by TiffContainer::open, after
// read_page returns.
struct TiffPage {
  FrameHeader header;
  Reading reading = Reading::none;
  bool invert = false;  // white-is-zero grey
  toff_t directory_at = 0;
};

struct NativeLayout {
  std::uint16_t photometric, samples, bits;
  const GUID& format;
  std::uint16_t sample_format = SAMPLEFORMAT_UINT;
};

// A page must match a row in every field, and no two rows fit the same page, so leaving the loop
// early in read_page loses no other candidate. White-is-zero pages use the black-is-zero rows.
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
    {PHOTOMETRIC_MINISBLACK, 1, 16, GUID_WICPixelFormat16bppGrayHalf, SAMPLEFORMAT_IEEEFP},
    {PHOTOMETRIC_MINISBLACK, 1, 32, GUID_WICPixelFormat32bppGrayFloat, SAMPLEFORMAT_IEEEFP},
    {PHOTOMETRIC_RGB, 3, 16, GUID_WICPixelFormat48bppRGBHalf, SAMPLEFORMAT_IEEEFP},
    {PHOTOMETRIC_RGB, 4, 16, GUID_WICPixelFormat64bppRGBAHalf, SAMPLEFORMAT_IEEEFP},
    {PHOTOMETRIC_RGB, 3, 32, GUID_WICPixelFormat96bppRGBFloat, SAMPLEFORMAT_IEEEFP},
    {PHOTOMETRIC_RGB, 4, 32, GUID_WICPixelFormat128bppRGBAFloat, SAMPLEFORMAT_IEEEFP},
};

const GUID* premultiplied_of(const GUID& format) {
  if (format == GUID_WICPixelFormat32bppRGBA) return &GUID_WICPixelFormat32bppPRGBA;
  if (format == GUID_WICPixelFormat64bppRGBA) return &GUID_WICPixelFormat64bppPRGBA;
  if (format == GUID_WICPixelFormat64bppRGBAHalf) return &GUID_WICPixelFormat64bppPRGBAHalf;
  if (format == GUID_WICPixelFormat128bppRGBAFloat) return &GUID_WICPixelFormat128bppPRGBAFloat;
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
  std::uint16_t bits = 1, samples = 1, planar = PLANARCONFIG_CONTIG, sample_format = SAMPLEFORMAT_UINT;
  std::uint16_t photometric = PHOTOMETRIC_MINISWHITE, unit = RESUNIT_INCH, inks = INKSET_CMYK;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sample_format);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inks);
  // The photometric tag has no default in libtiff, so its presence is remembered; without it no
  // native layout is used and the page goes to the RGBA test.
  const bool has_photometric = TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) == 1;
  std::uint16_t extra_count = 0;
  std::uint16_t* extra = nullptr;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extra_count, &extra);
  float x_resolution = 0, y_resolution = 0;
  // Unless both resolutions are present and positive and the unit is an absolute one, the header
  // keeps its initial dpi. 100 pixels per centimetre become 254 per inch.
  if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x_resolution) == 1 &&
      TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y_resolution) == 1 && x_resolution > 0 && y_resolution > 0) {
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    const double scale = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
    if (unit != RESUNIT_NONE) {
      page.header.dpi_x = x_resolution * scale;
      page.header.dpi_y = y_resolution * scale;
    }
  }

  const std::uint16_t layout_photometric =
      photometric == PHOTOMETRIC_MINISWHITE ? PHOTOMETRIC_MINISBLACK : photometric;
  // Integer samples keep their layout from contiguous strips; floating-point ones, which libtiff's RGBA
  // reading refuses, from any strips, tiles or planes.
  const bool floating = sample_format == SAMPLEFORMAT_IEEEFP;
  const bool plain = has_photometric && (photometric != PHOTOMETRIC_SEPARATED || inks == INKSET_CMYK) &&
                     (floating || (planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tiff)));
  for (const NativeLayout& layout : native_layouts) {
    if (!plain || layout.photometric != layout_photometric || layout.samples != samples ||
        layout.bits != bits || layout.sample_format != sample_format)
      continue;
    page.header.pixel_format = layout.format;
    if (samples == 4 && photometric == PHOTOMETRIC_RGB) {
      // A break here or below gives up on the native layout; the code after the loop then replaces
      // the format, depth, palette and inversion set so far.
      if (extra_count != 1) break;  // four samples are RGB and one alpha
      if (extra[0] == EXTRASAMPLE_ASSOCALPHA) page.header.pixel_format = *premultiplied_of(layout.format);
    }
    page.header.bits_per_pixel = std::uint32_t{samples} * bits;
    if (floating) {
      // Inversion is a bitwise complement of stored integers, which would not give the inverse
      // grey for floats.
      if (photometric == PHOTOMETRIC_MINISWHITE) break;
      page.reading = Reading::float_samples;
      return page;
    }
    page.invert = photometric == PHOTOMETRIC_MINISWHITE;
    if (photometric == PHOTOMETRIC_PALETTE) {
      std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
      if (TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) != 1) break;
      // The colour map holds 1 << bits entries of 16 bits per channel. The high byte is kept, so
      // 0x80FF becomes 0x80, and alpha is set to 0xFF.
      for (std::uint32_t i = 0; i < (1u << bits); ++i)
        page.header.palette.push_back(0xFF000000 | WICColor{static_cast<BYTE>(red[i] >> 8)} << 16 |
                                      WICColor{static_cast<BYTE>(green[i] >> 8)} << 8 |
                                      static_cast<BYTE>(blue[i] >> 8));
    }
    // Scanlines are later decoded straight into the caller's rows, so a page whose stored lines
    // have another length can't take this path.
    if (static_cast<std::uint64_t>(TIFFScanlineSize64(tiff)) != page.header.row_bytes()) break;
    page.reading = Reading::scanlines;
    return page;
  }
  page.header.palette.clear();
  page.invert = false;
  char message[1024] = {};
  if (TIFFRGBAImageOK(tiff, message)) {
    page.reading = Reading::rgba;
    // libtiff's RGBA reading premultiplies any alpha it finds.
    page.header.pixel_format = extra_count > 0 ? GUID_WICPixelFormat32bppPBGRA : GUID_WICPixelFormat32bppBGRA;
    page.header.bits_per_pixel = 32;
  } else {
    // reading stays none, yet the header gets a definite format, since frame_header can be asked
    // about a page that will not decode.
    page.header.pixel_format = GUID_WICPixelFormat32bppBGRA;
    page.header.bits_per_pixel = 32;
  }
  return page;
}

// libtiff's RGBA reading fills one packed raster, red in each pixel's low byte; BGRA keeps blue there. The
// rows come in stored order whatever the page's orientation says, as every other layout's do.
HRESULT read_rgba(TIFF* tiff, const FrameHeader& header, const FrameRows& rows) {
  FramePixels packed;
  // With no padding between rows, libtiff can fill the caller's memory directly; otherwise it
  // fills a packed buffer that is copied out row by row.
  const bool in_place = rows.stride == header.row_bytes();
  if (!in_place) {
    if (HRESULT hr = allocate_frame_pixels(header, packed); FAILED(hr)) return hr;
  }
  BYTE* raster = in_place ? rows.bytes : packed.bytes.get();
  char message[1024] = {};
  TIFFRGBAImage image{};
  if (TIFFRGBAImageBegin(&image, tiff, 1, message) != 1) return WINCODEC_ERR_BADIMAGE;
  // Asking for the orientation the image already has keeps libtiff from flipping it. This has to
  // be set between Begin and Get.
  image.req_orientation = image.orientation;
  // The raster was sized from the header, so the sizes are compared before libtiff writes to it.
  const bool read =
      image.width == header.width && image.height == header.height &&
      TIFFRGBAImageGet(&image, reinterpret_cast<std::uint32_t*>(raster), header.width, header.height) == 1;
  TIFFRGBAImageEnd(&image);
  if (!read) return WINCODEC_ERR_BADIMAGE;
  for (UINT y = 0; y < header.height; ++y) {
    BYTE* row = rows.row(y);
    if (!in_place) std::memcpy(row, raster + y * header.row_bytes(), header.row_bytes());
    for (std::size_t i = 0; i < header.row_bytes(); i += 4) std::swap(row[i], row[i + 2]);
  }
  return S_OK;
}

// Where one plane's samples of a run of pixels go in the frame's interleaved rows.
struct SampleScatter {
  std::size_t sample_bytes;
  std::size_t pixel_bytes;
  std::size_t plane;  // the sample's place within a pixel; 0 with pixel_bytes the whole pixel when contiguous

  void put(const BYTE* from, std::size_t count, BYTE* to) const {
    if (sample_bytes == pixel_bytes) {
      std::memcpy(to, from, count * pixel_bytes);
      return;
    }
    // For plane 1 of three 32-bit samples, sample_bytes is 4 and pixel_bytes 12, so pixel x lands
    // at byte 12x + 4 and the other planes' bytes are left alone.
    for (std::size_t x = 0; x < count; ++x)
      std::memcpy(to + x * pixel_bytes + plane * sample_bytes, from + x * sample_bytes, sample_bytes);
  }
};

// Floating-point samples from strips or tiles, contiguous or one plane a sample, into interleaved rows
// (libtiff turns them to this machine's byte order).
HRESULT read_float_samples(TIFF* tiff, const FrameHeader& header, const FrameRows& rows) {
  std::uint16_t samples = 1, bits = 0, planar = PLANARCONFIG_CONTIG;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  const std::size_t pixel_bytes = header.bits_per_pixel / 8;
  // The tags are read again here, while the header describes the caller's rows, so a disagreement
  // is refused before any copying.
  if (std::size_t{samples} * bits != header.bits_per_pixel) return WINCODEC_ERR_BADIMAGE;
  const bool separate = planar == PLANARCONFIG_SEPARATE && samples > 1;
  const std::uint16_t planes = separate ? samples : 1;
  const std::size_t unit_bytes = separate ? bits / 8 : pixel_bytes;  // one pixel's bytes within a plane
  std::vector<BYTE> buffer;
  try {
    buffer.resize(
        static_cast<std::size_t>(TIFFIsTiled(tiff) ? TIFFTileSize64(tiff) : TIFFScanlineSize64(tiff)));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (buffer.empty()) return WINCODEC_ERR_BADIMAGE;
  if (!TIFFIsTiled(tiff)) {
    if (buffer.size() < unit_bytes * header.width) return WINCODEC_ERR_BADIMAGE;
    // Each plane is read from top to bottom before the next begins, the order in which its strips
    // unpack. With separate planes, a pass fills one sample of each pixel.
    for (std::uint16_t plane = 0; plane < planes; ++plane) {
      const SampleScatter scatter{unit_bytes, pixel_bytes, plane};
      for (UINT y = 0; y < header.height; ++y) {
        if (TIFFReadScanline(tiff, buffer.data(), y, plane) != 1) return WINCODEC_ERR_BADIMAGE;
        scatter.put(buffer.data(), header.width, rows.row(y));
      }
    }
    return S_OK;
  }
  std::uint32_t tile_width = 0, tile_height = 0;
  TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tile_width);
  TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tile_height);
  // A zero step would keep the loops below from ending, and the copying needs room for a whole
  // tile in the buffer.
  if (tile_width == 0 || tile_height == 0 ||
      buffer.size() < std::size_t{tile_width} * tile_height * unit_bytes)
    return WINCODEC_ERR_BADIMAGE;
  for (std::uint16_t plane = 0; plane < planes; ++plane) {
    const SampleScatter scatter{unit_bytes, pixel_bytes, plane};
    for (std::uint32_t top = 0; top < header.height; top += tile_height) {
      for (std::uint32_t left = 0; left < header.width; left += tile_width) {
        if (TIFFReadTile(tiff, buffer.data(), left, top, 0, plane) < 0) return WINCODEC_ERR_BADIMAGE;
        // Edge tiles are stored at full size. For a width of 100 and 64-pixel tiles, the second
        // tile gives 36 pixels a row while its rows in the buffer stay 64 pixels apart.
        const std::uint32_t across = std::min(tile_width, header.width - left);
        for (std::uint32_t y = top;
             y < std::min<std::uint64_t>(header.height, std::uint64_t{top} + tile_height); ++y)
          scatter.put(buffer.data() + (y - top) * std::size_t{tile_width} * unit_bytes, across,
                      rows.row(y) + left * pixel_bytes);
      }
    }
  }
  return S_OK;
}

// One open TIFF file and its pages. open has to succeed before frames are asked for, and then
// there is at least one page. An index is not checked, so it must be below frame_count. pages_
// does not change after open, so headers can be read without the lock.
class TiffContainer final : public ImageContainer {
 public:
  explicit TiffContainer(FileBytes bytes) : bytes_(std::move(bytes)) {}

  HRESULT open() {
    file_ = std::make_unique<TiffFile>(bytes_->data(), bytes_->size());
    TIFF* tiff = file_->get();
    if (!tiff) return WINCODEC_ERR_BADHEADER;
    // Every page is counted, and each keeps where its directory is so that it is found again at once.
    do {
      // Opening the file has already loaded the first directory, so a page is read before moving
      // on. The walk ends after the last directory or at one libtiff can't read, keeping the pages
      // found so far.
      pages_.push_back(read_page(tiff));
      pages_.back().directory_at = TIFFCurrentDirOffset(tiff);
    } while (TIFFReadDirectory(tiff) == 1);
    return S_OK;
  }

  const GUID& container_format() const override { return GUID_ContainerFormatTiff; }
  UINT frame_count() const override { return static_cast<UINT>(pages_.size()); }
  const FrameHeader& frame_header(UINT index) const override { return pages_[index].header; }

  HRESULT check_frame(UINT index) const override {
    if (pages_[index].reading == Reading::none) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    return check_frame_size(pages_[index].header);
  }

  HRESULT decode_frame(UINT index, const FrameRows& rows) const override {
    const TiffPage& page = pages_[index];
    if (page.reading == Reading::none) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    // The reader that walked the pages at open finds any of them at once; it serves one frame at a time.
    std::lock_guard lock(mutex_);
    TIFF* tiff = file_->get();
    // Loading the directory anew also resets libtiff's strip position, so the same frame can be
    // decoded again.
    if (TIFFSetSubDirectory(tiff, page.directory_at) != 1) return WINCODEC_ERR_BADIMAGE;
    const std::size_t row_bytes = page.header.row_bytes();
    if (page.reading == Reading::rgba) return read_rgba(tiff, page.header, rows);
    if (page.reading == Reading::float_samples) return read_float_samples(tiff, page.header, rows);
    if (static_cast<std::uint64_t>(TIFFScanlineSize64(tiff)) != row_bytes) return WINCODEC_ERR_BADIMAGE;
    for (UINT y = 0; y < page.header.height; ++y) {
      BYTE* row = rows.row(y);
      if (TIFFReadScanline(tiff, row, y, 0) != 1) return WINCODEC_ERR_BADIMAGE;
      // Complementing the bits gives the maximum minus v at each integer grey depth in the table:
      // the 4-bit value 3 becomes 12. Unused bits at a row's end flip too.
      if (page.invert)
        for (std::size_t i = 0; i < row_bytes; ++i) row[i] = static_cast<BYTE>(~row[i]);
    }
    return S_OK;
  }

 private:
  // Members are destroyed in reverse order, so declaring bytes_ before file_ keeps the bytes alive
  // until TIFFClose has run.
  FileBytes bytes_;
  std::unique_ptr<TiffFile> file_;  // over bytes_, which it reads in place
  mutable std::mutex mutex_;        // for file_, which one frame at a time moves to its page
  std::vector<TiffPage> pages_;
};

}  // namespace

bool looks_like_tiff(const BYTE* bytes, std::size_t size) {
  // Classic TIFF is version 42, BigTIFF (64-bit offsets) 43.
  if (size < 4) return false;
  // II marks little-endian and MM big-endian files, so the two version bytes change places: 42, 0
  // here against 0, 42 below. Nothing past the fourth byte is looked at, so open_tiff can still
  // fail on a match.
  if (bytes[0] == 'I' && bytes[1] == 'I') return (bytes[2] == 42 || bytes[2] == 43) && bytes[3] == 0;
  return bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && (bytes[3] == 42 || bytes[3] == 43);
}

// container is assigned on success alone; after a failure it keeps what it held.
HRESULT open_tiff(FileBytes bytes, std::unique_ptr<ImageContainer>& container) {
  auto tiff = std::make_unique<TiffContainer>(std::move(bytes));
  const HRESULT hr = tiff->open();
  if (SUCCEEDED(hr)) container = std::move(tiff);
  return hr;
}

}  // namespace tessalind::platform::wic
