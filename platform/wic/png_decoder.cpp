/*
 * Reads a PNG held in memory and decodes its single frame, trying a fast decoder first and falling
 * back to libpng where that one declines. The file's colour type, depth and transparency are
 * reduced to a layout, which decides both the pixel format reported in the header and the libpng
 * transforms applied to the rows, so the two agree. Decoding relies on a FrameHeader read earlier
 * with the same as_bgra choice, because the output rows are laid out from it. Each libpng pass
 * uses a fresh reader, since a reader only moves forward through its input.
 */
#include "platform/wic/png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace tessalind::platform::wic {
namespace {

// The bytes libpng reads, and how far it has read.
struct MemoryInput {
  const BYTE* bytes;
  std::size_t size;
  // Never passes size, so the subtraction in read_from_memory cannot wrap.
  std::size_t offset;
};

void read_from_memory(png_structp png, png_bytep out, std::size_t count) {
  auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
  // Compares with the bytes left instead of adding count to offset, which could overflow. With 100
  // bytes and offset 96, a request for 8 exceeds the remaining 4. png_error does not return, so
  // the copy is not reached.
  if (count > input->size - input->offset) png_error(png, "truncated");
  std::memcpy(out, input->bytes + input->offset, count);
  input->offset += count;
}

// Warnings are the caller's to judge by the result; libpng must not print them.
void ignore_warning(png_structp, png_const_charp) {}
// libpng requires its error handler not to return. The jump lands in the setjmp of read_facts or
// read_rows, which then returns false; the message is dropped.
void raise_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The layout a file decodes into: what libpng is asked to transform, and the pixel format that gives.
enum class Layout { native, bgr, bgra, rgb16, rgba16 };

// Plain values copied out of libpng's structures, so they outlive the reader that supplied them.
// The fixed arrays also mean that filling them under setjmp allocates nothing.
struct PngFacts {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bit_depth = 0;
  int color_type = 0;
  bool interlaced = false;
  bool has_transparency = false;
  png_color_16 transparent_colour = {};
  int palette_size = 0;
  png_color palette[256] = {};
  int alpha_count = 0;
  png_byte alphas[256] = {};
  bool has_physical = false;
  png_uint_32 x_per_meter = 0;
  png_uint_32 y_per_meter = 0;
  int unit = 0;
};

// How the transforms are chosen for a file, once for its header and again for its pixels.
Layout layout_of(const PngFacts& facts, bool as_bgra) {
  if (as_bgra) return Layout::bgra;
  const bool wide = facts.bit_depth == 16;
  switch (facts.color_type) {
    case PNG_COLOR_TYPE_PALETTE:
      // Transparency needs no extra channel here: read_header folds the tRNS alphas into the
      // palette colours.
      return Layout::native;
    case PNG_COLOR_TYPE_GRAY:
      // Grey without tRNS keeps its stored depth. With it, one grey value is transparent and the
      // pixels need an alpha channel, so even a 4-bit grey file becomes 32-bit BGRA.
      if (!facts.has_transparency) return Layout::native;
      return wide ? Layout::rgba16 : Layout::bgra;
    case PNG_COLOR_TYPE_RGB:
      if (facts.has_transparency) return wide ? Layout::rgba16 : Layout::bgra;
      return wide ? Layout::rgb16 : Layout::bgr;
    default:  // grey with alpha, RGBA
      return wide ? Layout::rgba16 : Layout::bgra;
  }
}

void apply_transforms(png_structp png, const PngFacts& facts, Layout layout) {
  if (facts.bit_depth == 16) png_set_swap(png);  // the file is big-endian, the pixel formats little-endian
  // Leaving before the expansion keeps palette indices as indices and low-depth pixels packed.
  if (layout == Layout::native) return;
  png_set_expand(png);  // palette to RGB, low-depth grey to 8 bits, tRNS to alpha
  // Keeps the high byte, so 0x12FF becomes 0x12. libpng runs transforms in its own order and
  // reduces the depth before swapping, so the swap requested above does not change which byte
  // survives.
  if (facts.bit_depth == 16 && layout == Layout::bgra) png_set_strip_16(png);
  if (facts.color_type == PNG_COLOR_TYPE_GRAY || facts.color_type == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  if (layout == Layout::bgr || layout == Layout::bgra) png_set_bgr(png);
  // Adds opaque alpha only where neither the file nor the tRNS expansion provides one, which
  // happens only when as_bgra forces the layout. For 8-bit rows libpng uses the low byte of the
  // filler, 0xFF.
  if ((layout == Layout::bgra || layout == Layout::rgba16) && !(facts.color_type & PNG_COLOR_MASK_ALPHA) &&
      !facts.has_transparency)
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
}

// setjmp frames: these two functions hold nothing that needs destroying, so libpng's longjmp skips no
// destructor. Each returns false when libpng raised an error.
bool read_facts(png_structp png, png_infop info, PngFacts* facts) {
  // Comes before any libpng call that can fail, and is set again in each function because a jump
  // into a function that has already returned is undefined.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  int interlace = 0;
  png_get_IHDR(png, info, &facts->width, &facts->height, &facts->bit_depth, &facts->color_type, &interlace,
               nullptr, nullptr);
  facts->interlaced = interlace != PNG_INTERLACE_NONE;
  png_colorp palette = nullptr;
  if (png_get_PLTE(png, info, &palette, &facts->palette_size) == 0) facts->palette_size = 0;
  // Keeps the copy loop within the fixed array; the pointer from libpng refers to memory owned by
  // info.
  if (facts->palette_size > 256) facts->palette_size = 256;
  for (int i = 0; i < facts->palette_size; ++i) facts->palette[i] = palette[i];
  png_bytep alphas = nullptr;
  png_color_16p transparent = nullptr;
  // The chunk has two meanings: one alpha per palette entry for indexed files, or a single
  // transparent colour for grey and RGB ones.
  facts->has_transparency = png_get_tRNS(png, info, &alphas, &facts->alpha_count, &transparent) != 0;
  if (facts->has_transparency && transparent) facts->transparent_colour = *transparent;
  if (facts->color_type == PNG_COLOR_TYPE_PALETTE && facts->has_transparency && alphas) {
    if (facts->alpha_count > 256) facts->alpha_count = 256;
    for (int i = 0; i < facts->alpha_count; ++i) facts->alphas[i] = alphas[i];
  }
  facts->has_physical = png_get_pHYs(png, info, &facts->x_per_meter, &facts->y_per_meter, &facts->unit) != 0;
  return true;
}

bool read_rows(png_structp png, png_infop info, const PngFacts* facts, Layout layout, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  apply_transforms(png, *facts, layout);
  // Interlaced files are built up in several passes over the same rows, which is why read_rows
  // takes every row pointer at once. This and the transforms must be set before
  // png_read_update_info, which fixes the row layout.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  png_read_image(png, rows);
  // Reads on to the end chunk, so a file cut off after its pixel data still counts as failed.
  png_read_end(png, nullptr);
  return true;
}

// One libpng reader over memory, destroyed with its scope.
class PngReader {
 public:
  // libpng keeps the address of input_, so the reader must stay where it was built. A copy would
  // read through the other object's input and destroy the same structures twice.
  PngReader(const BYTE* bytes, std::size_t size) : input_{bytes, size, 0} {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, raise_error, ignore_warning);
    if (png_) info_ = png_create_info_struct(png_);
    if (info_) png_set_read_fn(png_, &input_, read_from_memory);
  }
  ~PngReader() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  // info_ is created only once png_ exists, so this one test covers both allocations.
  bool ready() const { return info_ != nullptr; }
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  MemoryInput input_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

struct FormatChoice {
  GUID format;
  UINT bits_per_pixel;
};

FormatChoice format_of(const PngFacts& facts, Layout layout) {
  switch (layout) {
    case Layout::bgr:
      return {GUID_WICPixelFormat24bppBGR, 24};
    case Layout::bgra:
      return {GUID_WICPixelFormat32bppBGRA, 32};
    case Layout::rgb16:
      return {GUID_WICPixelFormat48bppRGB, 48};
    case Layout::rgba16:
      return {GUID_WICPixelFormat64bppRGBA, 64};
    case Layout::native:
      break;
  }
  // Only indexed files and grey ones without transparency get this far, and both keep the file's
  // own depth.
  const UINT depth = static_cast<UINT>(facts.bit_depth);
  if (facts.color_type == PNG_COLOR_TYPE_PALETTE) {
    switch (depth) {
      case 1:
        return {GUID_WICPixelFormat1bppIndexed, 1};
      case 2:
        return {GUID_WICPixelFormat2bppIndexed, 2};
      case 4:
        return {GUID_WICPixelFormat4bppIndexed, 4};
      default:
        return {GUID_WICPixelFormat8bppIndexed, 8};
    }
  }
  switch (depth) {
    case 1:
      return {GUID_WICPixelFormatBlackWhite, 1};
    case 2:
      return {GUID_WICPixelFormat2bppGray, 2};
    case 4:
      return {GUID_WICPixelFormat4bppGray, 4};
    case 8:
      return {GUID_WICPixelFormat8bppGray, 8};
    default:
      return {GUID_WICPixelFormat16bppGray, 16};
  }
}

HRESULT read_header(const BYTE* bytes, std::size_t size, bool as_bgra, FrameHeader& header,
                    PngFrameFacts* fast_facts = nullptr) {
  PngReader reader(bytes, size);
  if (!reader.ready()) return E_OUTOFMEMORY;
  PngFacts facts;
  if (!read_facts(reader.png(), reader.info(), &facts)) return WINCODEC_ERR_BADHEADER;
  if (fast_facts) {
    *fast_facts = {facts.width,
                   facts.height,
                   facts.bit_depth,
                   facts.color_type,
                   facts.interlaced,
                   facts.has_transparency && facts.color_type != PNG_COLOR_TYPE_PALETTE,
                   {}};
    const bool grey = facts.color_type == PNG_COLOR_TYPE_GRAY;
    // libpng stores a grey file's transparent sample in its own gray field, so slot 0 takes
    // whichever field applies.
    fast_facts->transparent[0] = grey ? facts.transparent_colour.gray : facts.transparent_colour.red;
    fast_facts->transparent[1] = facts.transparent_colour.green;
    fast_facts->transparent[2] = facts.transparent_colour.blue;
  }
  const FormatChoice choice = format_of(facts, layout_of(facts, as_bgra));
  header.width = facts.width;
  header.height = facts.height;
  header.pixel_format = choice.format;
  header.bits_per_pixel = choice.bits_per_pixel;
  // Without a metre unit the chunk gives only a pixel aspect ratio, so the header's resolution is
  // left as it was. 2835 pixels per metre becomes 2835 * 0.0254, about 72 dpi.
  if (facts.has_physical && facts.unit == PNG_RESOLUTION_METER && facts.x_per_meter && facts.y_per_meter) {
    header.dpi_x = facts.x_per_meter * 0.0254;
    header.dpi_y = facts.y_per_meter * 0.0254;
  }
  header.palette.clear();
  if (facts.color_type == PNG_COLOR_TYPE_PALETTE && !as_bgra) {
    for (int i = 0; i < facts.palette_size; ++i) {
      // tRNS may list fewer alphas than there are colours: with 3 alphas and 5 colours, entries 3
      // and 4 are opaque.
      const WICColor alpha = i < facts.alpha_count ? facts.alphas[i] : 0xFF;
      header.palette.push_back(alpha << 24 | WICColor{facts.palette[i].red} << 16 |
                               WICColor{facts.palette[i].green} << 8 | facts.palette[i].blue);
    }
    if (header.palette.empty()) return WINCODEC_ERR_BADHEADER;
  }
  return S_OK;
}

HRESULT decode(const BYTE* bytes, std::size_t size, bool as_bgra, const FrameHeader& header,
               const FrameRows& out) {
  // Lives here and not in read_rows, where a longjmp could skip its destructor.
  std::vector<png_bytep> rows(header.height);
  for (UINT y = 0; y < header.height; ++y) rows[y] = out.row(y);
  // The transforms depend on facts known only after the header is read, so one reader collects
  // them and the other starts again from the first byte for the pixels.
  PngReader facts_reader(bytes, size);
  PngReader reader(bytes, size);
  if (!facts_reader.ready() || !reader.ready()) return E_OUTOFMEMORY;
  PngFacts facts;
  if (!read_facts(facts_reader.png(), facts_reader.info(), &facts)) return WINCODEC_ERR_BADHEADER;
  if (!read_rows(reader.png(), reader.info(), &facts, layout_of(facts, as_bgra), rows.data()))
    return WINCODEC_ERR_BADIMAGE;
  return S_OK;
}

// The fast path's outcome as a result: S_FALSE where it declines the file, for libpng to decode.
HRESULT result_of(FastDecode outcome) {
  switch (outcome) {
    case FastDecode::decoded:
      return S_OK;
    case FastDecode::out_of_memory:
      return E_OUTOFMEMORY;
    case FastDecode::declined:
      break;
  }
  return S_FALSE;
}

class PngContainer final : public ImageContainer {
 public:
  explicit PngContainer(FileBytes bytes) : bytes_(std::move(bytes)) {}

  // Must succeed before any decoding: it fills header_ and fast_facts_, which the decode methods
  // use without checking.
  HRESULT open() { return read_header(bytes_->data(), bytes_->size(), false, header_, &fast_facts_); }

  const GUID& container_format() const override { return GUID_ContainerFormatPng; }
  UINT frame_count() const override { return 1; }
  const FrameHeader& frame_header(UINT) const override { return header_; }
  HRESULT decode_frame(UINT, const FrameRows& rows) const override {
    const HRESULT hr = decode_fast(header_.pixel_format, rows);
    // Only a declined file is retried with libpng; running out of memory is returned as it is.
    return hr == S_FALSE ? decode(bytes_->data(), bytes_->size(), false, header_, rows) : hr;
  }
  // What the fast path declines is converted by the caller from the frame libpng decodes.
  HRESULT decode_frame_as(UINT, const GUID& format, const FrameRows& rows) const override {
    const HRESULT hr = decode_fast(format, rows);
    return hr == S_FALSE ? WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT : hr;
  }

 private:
  // S_FALSE where the fast path declines the file.
  HRESULT decode_fast(const GUID& format, const FrameRows& rows) const {
    return result_of(
        decode_png_fast(bytes_->data(), bytes_->size(), fast_facts_, header_.pixel_format, format, rows));
  }

  FileBytes bytes_;
  FrameHeader header_;
  PngFrameFacts fast_facts_;
};

}  // namespace

bool looks_like_png(const BYTE* bytes, std::size_t size) {
  // The length is tested first because png_sig_cmp reads eight bytes.
  return size >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

HRESULT open_png(FileBytes bytes, std::unique_ptr<ImageContainer>& container) {
  auto png = std::make_unique<PngContainer>(std::move(bytes));
  const HRESULT hr = png->open();
  // On failure container keeps its previous value, and the new object is destroyed along with the
  // bytes it took over.
  if (SUCCEEDED(hr)) container = std::move(png);
  return hr;
}

HRESULT read_png_header_as_bgra(const BYTE* bytes, std::size_t size, FrameHeader& header) {
  return read_header(bytes, size, true, header);
}

HRESULT decode_png_as_bgra(const BYTE* bytes, std::size_t size, const FrameHeader& header,
                           const FrameRows& rows) {
  return decode(bytes, size, true, header, rows);
}

HRESULT decode_png_with_libpng(const BYTE* bytes, std::size_t size, FrameHeader& header,
                               FramePixels& pixels) {
  // The header comes first because the allocation is sized from it, and the same as_bgra value is
  // passed to both calls so the rows match the format.
  HRESULT hr = read_header(bytes, size, false, header);
  if (SUCCEEDED(hr)) hr = allocate_frame_pixels(header, pixels);
  return SUCCEEDED(hr) ? decode(bytes, size, false, header, rows_of(header, pixels)) : hr;
}

HRESULT decode_png_with_fast_path(const BYTE* bytes, std::size_t size, FrameHeader& header,
                                  FramePixels& pixels, std::size_t whole_inflate_limit) {
  PngFrameFacts facts;
  HRESULT hr = read_header(bytes, size, false, header, &facts);
  if (SUCCEEDED(hr)) hr = allocate_frame_pixels(header, pixels);
  if (FAILED(hr)) return hr;
  // Asks for the file's own format, so no conversion is requested. If the file is declined the
  // result is S_FALSE, with header filled and pixels allocated but not to be taken as decoded.
  return result_of(decode_png_fast(bytes, size, facts, header.pixel_format, header.pixel_format,
                                   rows_of(header, pixels), whole_inflate_limit));
}

}  // namespace tessalind::platform::wic
