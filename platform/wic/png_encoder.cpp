/*
 * Turns bitmap frames into PNG files held in memory. start_png finds the frame's pixel format in a
 * table of PNG layouts, then hands a frame without interlacing to start_fast_png and an interlaced
 * one to a writer built on libpng. That writer takes begin first, then rows from top to bottom,
 * then finish, which moves the collected bytes to the caller. libpng reports errors by longjmp, so
 * its writing calls sit in small functions that turn a jump into a false result, and the writer
 * then refuses further work.
 */
#include "platform/wic/png_encoder.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

#include "platform/wic/png_fast_encode.h"

namespace tessalind::platform::wic {
namespace {

struct MemoryOutput {
  std::vector<BYTE>* file;
};

// A C++ exception must not unwind through libpng's C frames, so a failed insert is caught here and
// passed on as a libpng error. The flag lets the handler end first: png_error jumps away, and
// jumping out of the catch block would skip the clean-up of the exception.
void write_to_memory(png_structp png, png_bytep bytes, std::size_t count) {
  auto* output = static_cast<MemoryOutput*>(png_get_io_ptr(png));
  bool stored = true;
  try {
    output->file->insert(output->file->end(), bytes, bytes + count);
  } catch (...) {
    stored = false;
  }
  if (!stored) png_error(png, "out of memory");
}
// There is nothing to flush in memory, but passing null instead would make libpng use its default,
// which treats the io pointer as a FILE.
void flush_nothing(png_structp) {}
void ignore_warning(png_structp, png_const_charp) {}
// libpng requires that an error handler does not return; this one jumps to the setjmp of the step
// now running and drops the message.
void raise_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// How a stored format is written: PNG colour type and depth, and the byte order libpng is told of.
struct PngLayout {
  const GUID& format;
  int color_type;
  int bit_depth;
  // True when blue comes first in memory; PNG stores red first, so libpng has to swap the two.
  bool bgr;
};

// The formats written without conversion. What nearest_png_format falls back to must have a row
// here, or start_png would refuse the format it proposed.
const PngLayout layouts[] = {
    {GUID_WICPixelFormat1bppIndexed, PNG_COLOR_TYPE_PALETTE, 1, false},
    {GUID_WICPixelFormat2bppIndexed, PNG_COLOR_TYPE_PALETTE, 2, false},
    {GUID_WICPixelFormat4bppIndexed, PNG_COLOR_TYPE_PALETTE, 4, false},
    {GUID_WICPixelFormat8bppIndexed, PNG_COLOR_TYPE_PALETTE, 8, false},
    {GUID_WICPixelFormatBlackWhite, PNG_COLOR_TYPE_GRAY, 1, false},
    {GUID_WICPixelFormat2bppGray, PNG_COLOR_TYPE_GRAY, 2, false},
    {GUID_WICPixelFormat4bppGray, PNG_COLOR_TYPE_GRAY, 4, false},
    {GUID_WICPixelFormat8bppGray, PNG_COLOR_TYPE_GRAY, 8, false},
    {GUID_WICPixelFormat16bppGray, PNG_COLOR_TYPE_GRAY, 16, false},
    {GUID_WICPixelFormat24bppBGR, PNG_COLOR_TYPE_RGB, 8, true},
    {GUID_WICPixelFormat32bppBGRA, PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
    {GUID_WICPixelFormat48bppRGB, PNG_COLOR_TYPE_RGB, 16, false},
    {GUID_WICPixelFormat64bppRGBA, PNG_COLOR_TYPE_RGB_ALPHA, 16, false},
};

// The result points into the static table, so it may be kept; null means the format has to be
// converted first.
const PngLayout* layout_of(const GUID& format) {
  for (const PngLayout& layout : layouts)
    if (layout.format == format) return &layout;
  return nullptr;
}

bool is_one_of(const GUID& format, std::initializer_list<const GUID*> formats) {
  for (const GUID* candidate : formats)
    if (*candidate == format) return true;
  return false;
}

// Turns the WIC filter option into libpng's filter mask. A negative result cannot be a mask, and
// begin_png then leaves the filter unset.
int filter_flags(double option) {
  switch (static_cast<int>(option)) {
    case WICPngFilterNone:
      return PNG_FILTER_NONE;
    case WICPngFilterSub:
      return PNG_FILTER_SUB;
    case WICPngFilterUp:
      return PNG_FILTER_UP;
    case WICPngFilterAverage:
      return PNG_FILTER_AVG;
    case WICPngFilterPaeth:
      return PNG_FILTER_PAETH;
    case WICPngFilterAdaptive:
      return PNG_ALL_FILTERS;
    default:
      return -1;  // libpng's own choice
  }
}

// Everything libpng is told, gathered before the setjmp frames so that they hold nothing to destroy.
struct WriteSettings {
  // Borrowed, like the layout: both need to live just until begin returns.
  const FrameSettings* frame;
  const PngLayout* layout;
  bool interlaced;
  int filters;
  int palette_size;
  png_color palette[256];
  int alpha_count;
  png_byte alphas[256];
};

// setjmp frames, one per step; each returns false when libpng raised an error.
bool begin_png(png_structp png, png_infop info, const WriteSettings* settings) {
  // The jump buffer is valid only while the function that called setjmp is running, so a new step
  // needs a setjmp of its own before it calls libpng.
  if (setjmp(png_jmpbuf(png))) return false;
  const FrameSettings& frame = *settings->frame;
  png_set_IHDR(png, info, frame.width, frame.height, settings->layout->bit_depth,
               settings->layout->color_type, settings->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (settings->filters >= 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, settings->filters);
  if (settings->palette_size > 0) {
    png_set_PLTE(png, info, settings->palette, settings->palette_size);
    // tRNS may be shorter than the palette; colours past its end count as opaque.
    if (settings->alpha_count > 0) png_set_tRNS(png, info, settings->alphas, settings->alpha_count, nullptr);
  }
  // PNG counts pixels per metre and an inch is 0.0254 m: 96 dpi gives 3779.5, stored as 3780.
  if (frame.has_resolution)
    png_set_pHYs(png, info, static_cast<png_uint_32>(std::lround(frame.dpi_x / 0.0254)),
                 static_cast<png_uint_32>(std::lround(frame.dpi_y / 0.0254)), PNG_RESOLUTION_METER);
  // Header, palette, transparency and resolution must be set by now, since this writes them ahead
  // of the image data. The two calls after it change how rows are read, not these chunks.
  png_write_info(png, info);
  if (settings->layout->bgr) png_set_bgr(png);
  if (settings->layout->bit_depth == 16) png_set_swap(png);  // little-endian samples, big-endian file
  return true;
}

bool write_png_rows(png_structp png, png_bytepp rows, png_uint_32 count) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_rows(png, rows, count);
  return true;
}

// Interlaced rows go out once all are there: each pass reads all of them.
bool write_png_image(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_image(png, rows);
  return true;
}

bool end_png(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, info);
  return true;
}

// Rows are compressed as they come, except an interlaced frame's, which are held until the last.
class PngRowWriter final : public RowWriter {
 public:
  // Also right after a begin that stopped early: libpng accepts a png_ that is still null.
  ~PngRowWriter() override { png_destroy_write_struct(&png_, info_ ? &info_ : nullptr); }

  HRESULT begin(const FrameSettings& frame, const PngLayout& layout) {
    // Owned here, outside the setjmp frame, so it is freed in the normal way even when begin_png
    // comes back through a jump.
    auto settings = std::make_unique<WriteSettings>();
    settings->frame = &frame;
    settings->layout = &layout;
    settings->interlaced = option_value(frame.options, u"InterlaceOption") != 0;
    settings->filters = filter_flags(option_value(frame.options, u"FilterOption"));
    if (layout.color_type == PNG_COLOR_TYPE_PALETTE) {
      if (frame.palette.empty()) return WINCODEC_ERR_PALETTEUNAVAILABLE;
      // A palette larger than the depth can index keeps the colours it can.
      const std::size_t room = std::size_t{1} << layout.bit_depth;
      settings->palette_size = static_cast<int>(std::min(frame.palette.size(), room));
      for (int i = 0; i < settings->palette_size; ++i) {
        // A WICColor is 0xAARRGGBB.
        const WICColor color = frame.palette[i];
        settings->palette[i] = {static_cast<png_byte>(color >> 16), static_cast<png_byte>(color >> 8),
                                static_cast<png_byte>(color)};
        settings->alphas[i] = static_cast<png_byte>(color >> 24);
        // Ends as one past the last colour that is not opaque: alphas FF, 00, FF, 80, FF give 4,
        // and an opaque palette gives 0, so no tRNS is written.
        if (settings->alphas[i] != 0xFF) settings->alpha_count = i + 1;
      }
    }
    interlaced_ = settings->interlaced;
    // Bits rounded up to whole bytes: 10 pixels of 4 bits are 40 bits, (40 + 7) / 8 = 5 bytes.
    // Widening the width first keeps the product out of 32 bits.
    row_bytes_ = (std::size_t{frame.width} * layout.bit_depth * channels_of(layout) + 7) / 8;
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, raise_error, ignore_warning);
    info_ = png_ ? png_create_info_struct(png_) : nullptr;
    if (!info_) return E_OUTOFMEMORY;
    // libpng keeps the address of output_, so the writer must stay where it is from here on.
    png_set_write_fn(png_, &output_, write_to_memory, flush_nothing);
    return begin_png(png_, info_, settings.get()) ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT write_rows(const BYTE* rows, std::size_t stride, UINT count) override {
    // After an error libpng's state, or the set of held rows, may be incomplete, so a failure is
    // final.
    if (failed_) return WINCODEC_ERR_WRONGSTATE;
    try {
      // Copied without the stride's padding, because the caller's buffer need not outlive this
      // call.
      if (interlaced_) {
        for (UINT y = 0; y < count; ++y)
          held_.insert(held_.end(), rows + y * stride, rows + y * stride + row_bytes_);
        return S_OK;
      }
      pointers_.resize(count);
    } catch (const std::bad_alloc&) {
      failed_ = true;
      return E_OUTOFMEMORY;
    }
    // The cast is for libpng's signature; it copies a row into its own buffer before transforming
    // it.
    for (UINT y = 0; y < count; ++y) pointers_[y] = const_cast<BYTE*>(rows + y * stride);
    failed_ = !write_png_rows(png_, pointers_.data(), count);
    return failed_ ? E_OUTOFMEMORY : S_OK;
  }

  HRESULT finish(std::vector<BYTE>& file) override {
    if (failed_) return WINCODEC_ERR_WRONGSTATE;
    if (interlaced_) {
      try {
        // held_ grows by row_bytes_ a row, so this is the number of rows. The divisor is not zero,
        // as libpng refuses a frame of zero width in begin.
        pointers_.resize(held_.size() / row_bytes_);
      } catch (const std::bad_alloc&) {
        failed_ = true;
        return E_OUTOFMEMORY;
      }
      // Pointers are taken only now, since held_ may have moved its bytes while it grew.
      for (std::size_t y = 0; y < pointers_.size(); ++y) pointers_[y] = held_.data() + y * row_bytes_;
      failed_ = !write_png_image(png_, pointers_.data());
    }
    failed_ = failed_ || !end_png(png_, info_);
    if (failed_) return E_OUTOFMEMORY;
    // Reached only on success, so a failed finish leaves the caller's vector alone. The writer has
    // given its bytes away and is not to be used again.
    file = std::move(file_);
    return S_OK;
  }

 private:
  static int channels_of(const PngLayout& layout) {
    switch (layout.color_type) {
      case PNG_COLOR_TYPE_RGB:
        return 3;
      case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
      // Grey and palette pixels are a single sample.
      default:
        return 1;
    }
  }

  std::vector<BYTE> file_;
  MemoryOutput output_{&file_};
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  bool interlaced_ = false;
  bool failed_ = false;
  std::size_t row_bytes_ = 0;
  std::vector<BYTE> held_;
  std::vector<png_bytep> pointers_;
};

}  // namespace

// The names must match those that start_png and begin look up. Interlacing is off by default,
// which leads to the libdeflate route.
std::vector<EncoderOption> png_default_options() {
  VARIANT interlace{};
  interlace.vt = VT_BOOL;
  interlace.boolVal = VARIANT_FALSE;
  VARIANT filter{};
  filter.vt = VT_UI1;
  filter.bVal = WICPngFilterUnspecified;
  return {{u"InterlaceOption", interlace, 0, 1}, {u"FilterOption", filter, 0, WICPngFilterAdaptive}};
}

// Picks the stored format that keeps the most of the requested one. The result may be the argument
// itself, so it must not outlive it.
const GUID& nearest_png_format(const GUID& requested) {
  if (layout_of(requested)) return requested;
  // Colour without alpha and with at most 8 bits a channel; a fourth byte, where there is one, is
  // padding.
  if (is_one_of(requested,
                {&GUID_WICPixelFormat24bppRGB, &GUID_WICPixelFormat32bppBGR, &GUID_WICPixelFormat32bppRGB,
                 &GUID_WICPixelFormat16bppBGR555, &GUID_WICPixelFormat16bppBGR565}))
    return GUID_WICPixelFormat24bppBGR;
  // More than 8 bits a channel or a wider range, without alpha; 10-bit channels go here because 8
  // bits would lose two of them.
  if (is_one_of(requested, {&GUID_WICPixelFormat48bppBGR, &GUID_WICPixelFormat64bppRGB,
                            &GUID_WICPixelFormat48bppRGBFixedPoint, &GUID_WICPixelFormat48bppBGRFixedPoint,
                            &GUID_WICPixelFormat64bppRGBFixedPoint, &GUID_WICPixelFormat96bppRGBFixedPoint,
                            &GUID_WICPixelFormat96bppRGBFloat, &GUID_WICPixelFormat128bppRGBFloat,
                            &GUID_WICPixelFormat128bppRGBFixedPoint, &GUID_WICPixelFormat64bppRGBHalf,
                            &GUID_WICPixelFormat48bppRGBHalf, &GUID_WICPixelFormat32bppRGBE,
                            &GUID_WICPixelFormat32bppBGR101010}))
    return GUID_WICPixelFormat48bppRGB;
  // The same depths with alpha, which comes out straight even when the request was premultiplied.
  if (is_one_of(requested, {&GUID_WICPixelFormat64bppBGRA, &GUID_WICPixelFormat64bppPRGBA,
                            &GUID_WICPixelFormat64bppPBGRA, &GUID_WICPixelFormat64bppRGBAFixedPoint,
                            &GUID_WICPixelFormat64bppBGRAFixedPoint, &GUID_WICPixelFormat128bppRGBAFloat,
                            &GUID_WICPixelFormat128bppPRGBAFloat, &GUID_WICPixelFormat128bppRGBAFixedPoint,
                            &GUID_WICPixelFormat64bppRGBAHalf, &GUID_WICPixelFormat64bppPRGBAHalf,
                            &GUID_WICPixelFormat32bppRGBA1010102, &GUID_WICPixelFormat32bppRGBA1010102XR}))
    return GUID_WICPixelFormat64bppRGBA;
  if (is_one_of(requested, {&GUID_WICPixelFormat16bppGrayFixedPoint, &GUID_WICPixelFormat16bppGrayHalf,
                            &GUID_WICPixelFormat32bppGrayFloat, &GUID_WICPixelFormat32bppGrayFixedPoint}))
    return GUID_WICPixelFormat16bppGray;
  return GUID_WICPixelFormat32bppBGRA;  // straight, premultiplied and every other kind of colour
}

HRESULT start_png(const FrameSettings& frame, std::unique_ptr<RowWriter>& writer) {
  const PngLayout* layout = layout_of(frame.pixel_format);
  if (!layout) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
  // Frames in rows written once go through libdeflate; libpng writes the interlaced ones.
  if (option_value(frame.options, u"InterlaceOption") == 0) {
    // Checked here for the fast route; begin makes the same check for interlaced frames.
    if (layout->color_type == PNG_COLOR_TYPE_PALETTE && frame.palette.empty())
      return WINCODEC_ERR_PALETTEUNAVAILABLE;
    return start_fast_png(frame, {layout->color_type, layout->bit_depth, layout->bgr},
                          static_cast<int>(option_value(frame.options, u"FilterOption")), writer);
  }
  auto png = std::make_unique<PngRowWriter>();
  const HRESULT hr = png->begin(frame, *layout);
  // On failure the caller's pointer is untouched and the local writer releases libpng's
  // structures.
  if (SUCCEEDED(hr)) writer = std::move(png);
  return hr;
}

}  // namespace tessalind::platform::wic
