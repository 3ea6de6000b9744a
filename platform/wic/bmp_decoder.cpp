/*
 * Reads BMP files and the bitmaps inside icons in two stages. parse_dib turns the header, masks
 * and colour table into a DibLayout, which says how the bytes are stored, and a FrameHeader, which
 * says what rows come out; decode_dib then fills those rows from the same bytes. A BMP file keeps
 * both results between opening and decoding. The icon functions parse afresh on each call, and
 * decoding an icon goes through a buffer in the bitmap's own format before the conversion to BGRA
 * and the mask.
 */
#include "platform/wic/bmp_decoder.h"

#include <bit>
#include <cstring>

namespace tessalind::platform::wic {
namespace {

enum Compression : std::uint32_t { rgb = 0, rle8 = 1, rle4 = 2, bit_fields = 3, alpha_bit_fields = 6 };
// OS/2's second header gives 3 and 4 other meanings: one-dimensional Huffman coding and 24-bit runs.
enum Os2Compression : std::uint32_t { os2_huffman = 3, os2_rle24 = 4 };

// OS/2's second header is 64 bytes or cut anywhere from 16 (Windows' headers are 40, 52, 56, 108 and 124).
bool is_os2_header(std::uint32_t size) { return size == 64 || (size >= 16 && size < 40); }

// Built byte by byte, so neither the address's alignment nor the machine's byte order matters: 34
// 12 reads as 0x1234.
std::uint16_t read16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t read32(const BYTE* p) {
  // Each byte is widened before its shift, because a top byte of 0x80 or more shifted by 24 would
  // not fit a signed int.
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

// How the stored pixels turn into the frame's rows.
enum class Unpack { copy, rle8, rle4, masks };

// The stored form of a bitmap, as opposed to the FrameHeader's output form. It is only valid with
// the bytes it was parsed from, since its offset counts from the start of the bitmap header and
// not of the file.
struct DibLayout {
  std::int64_t width = 0;
  std::int64_t height = 0;  // rows of the colour image
  bool top_down = false;
  std::uint32_t bits = 0;
  std::uint32_t compression = rgb;
  // A mask of 0 means the field is absent.
  std::uint32_t masks[4] = {};  // red, green, blue, alpha
  Unpack unpack = Unpack::copy;
  std::size_t pixels_offset = 0;  // within the bytes given
  // Bytes from one stored row to the next, padding included; run-length data has no such rows and
  // does not use it.
  std::size_t source_stride = 0;
};

bool masks_are(const DibLayout& layout, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
               std::uint32_t alpha) {
  return layout.masks[0] == red && layout.masks[1] == green && layout.masks[2] == blue &&
         layout.masks[3] == alpha;
}

// Parses a bitmap header (after the file header, if any) and its colour table. pixels_at is where the
// pixels start when the file says so; 0 means right after the colour table.
HRESULT parse_dib(const BYTE* dib, std::size_t size, std::size_t pixels_at, bool icon, DibLayout& layout,
                  FrameHeader& header) {
  if (size < 4) return WINCODEC_ERR_BADHEADER;
  const std::uint32_t header_size = read32(dib);
  // With the header known to fit, fields inside header_size can be read without further bounds
  // checks. That is why the optional fields below are tested against header_size rather than size.
  if (header_size > size) return WINCODEC_ERR_BADHEADER;
  std::size_t palette_entry = 4;
  std::uint32_t colors_used = 0;
  std::int32_t x_per_meter = 0, y_per_meter = 0;
  if (header_size == 12) {
    layout.width = read16(dib + 4);
    // The height is signed here too, so a negative one reaches the top-down handling below, while
    // the width is read as unsigned.
    layout.height = static_cast<std::int16_t>(read16(dib + 6));
    layout.bits = read16(dib + 10);
    // Colour table entries behind this header are three bytes, without the fourth byte the other
    // headers' entries have.
    palette_entry = 3;
  } else if (is_os2_header(header_size)) {
    // The fields it holds are where Windows' header has them.
    layout.width = static_cast<std::int32_t>(read32(dib + 4));
    layout.height = static_cast<std::int32_t>(read32(dib + 8));
    layout.bits = read16(dib + 14);
    // A header cut short before a field leaves that field's default: no compression, no
    // resolution, a full colour table.
    if (header_size >= 20) layout.compression = read32(dib + 16);
    if (header_size >= 32) {
      x_per_meter = static_cast<std::int32_t>(read32(dib + 24));
      y_per_meter = static_cast<std::int32_t>(read32(dib + 28));
    }
    if (header_size >= 36) colors_used = read32(dib + 32);
    if (layout.compression == os2_huffman || layout.compression == os2_rle24)
      return WINCODEC_ERR_UNSUPPORTEDOPERATION;
  } else if (header_size >= 40) {
    layout.width = static_cast<std::int32_t>(read32(dib + 4));
    layout.height = static_cast<std::int32_t>(read32(dib + 8));
    layout.bits = read16(dib + 14);
    layout.compression = read32(dib + 16);
    x_per_meter = static_cast<std::int32_t>(read32(dib + 24));
    y_per_meter = static_cast<std::int32_t>(read32(dib + 28));
    colors_used = read32(dib + 32);
  } else {
    return WINCODEC_ERR_BADHEADER;
  }
  // Halved while still signed: a stored 64 gives 32 rows, and -64 gives -32, which is then taken
  // as top-down. A stored height of 1 becomes 0 and is refused.
  if (icon) layout.height /= 2;  // the mask's rows follow the colour rows
  if (layout.height < 0) {
    layout.top_down = true;
    // The height is held in 64 bits, so even -2147483648 can be negated without overflow.
    layout.height = -layout.height;
  }
  if (layout.width <= 0 || layout.height <= 0 || layout.width > 0x7FFFFFFF) return WINCODEC_ERR_BADHEADER;

  // The colour table starts after the header, or after the masks when those follow a short header.
  std::size_t table_at = header_size;
  switch (layout.compression) {
    case rgb:
      if (layout.bits != 1 && layout.bits != 4 && layout.bits != 8 && layout.bits != 16 &&
          layout.bits != 24 && layout.bits != 32)
        return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
      // Uncompressed 16-bit pixels have implied 5-5-5 fields; filling them in leads to the BGR555
      // branch below.
      if (layout.bits == 16) {
        layout.masks[0] = 0x7C00, layout.masks[1] = 0x03E0, layout.masks[2] = 0x001F;
      }
      break;
    case rle8:
      if (layout.bits != 8 || layout.top_down) return WINCODEC_ERR_BADHEADER;
      layout.unpack = Unpack::rle8;
      break;
    case rle4:
      if (layout.bits != 4 || layout.top_down) return WINCODEC_ERR_BADHEADER;
      layout.unpack = Unpack::rle4;
      break;
    case bit_fields:
    case alpha_bit_fields: {
      // One-bit pixels under this code can only be OS/2's Huffman coding behind a Windows-sized header.
      if (layout.bits == 1) return WINCODEC_ERR_UNSUPPORTEDOPERATION;
      if (layout.bits != 16 && layout.bits != 32) return WINCODEC_ERR_BADHEADER;
      // With only three masks in the data, the alpha mask keeps its 0 and the image counts as
      // having no alpha.
      const std::size_t mask_count = layout.compression == alpha_bit_fields || header_size >= 56 ? 4 : 3;
      // Masks live inside a long header, or right after a short one.
      const std::size_t masks_at = header_size >= 52 ? 40 : header_size;
      if (masks_at + mask_count * 4 > size) return WINCODEC_ERR_BADHEADER;
      for (std::size_t i = 0; i < mask_count; ++i) layout.masks[i] = read32(dib + masks_at + i * 4);
      // A 40-byte header followed by three masks puts the next data at 52. Masks inside a long
      // header are already covered by header_size.
      if (header_size < 52) table_at += mask_count * 4;
      // Provisional: field layouts that match a WIC format are switched back to a plain copy
      // below.
      layout.unpack = Unpack::masks;
      break;
    }
    default:
      return WINCODEC_ERR_UNSUPPORTEDOPERATION;
  }

  header.width = static_cast<UINT>(layout.width);
  header.height = static_cast<UINT>(layout.height);
  header.palette.clear();
  if (layout.bits <= 8) {
    const std::uint32_t room = 1u << layout.bits;
    // A count of 0 or one beyond what the depth can index means a full table: at 4 bits, 0 and 300
    // both give 16 entries, while 10 gives 10. The palette can therefore be shorter than the range
    // of indices in the pixels.
    const std::uint32_t count = colors_used == 0 || colors_used > room ? room : colors_used;
    if (table_at + std::size_t{count} * palette_entry > size) return WINCODEC_ERR_BADHEADER;
    for (std::uint32_t i = 0; i < count; ++i) {
      const BYTE* entry = dib + table_at + i * palette_entry;
      // Entries are stored blue, green, red, so 10 20 30 becomes 0xFF302010. A fourth byte is
      // ignored and the colour made opaque.
      header.palette.push_back(0xFF000000 | WICColor{entry[2]} << 16 | WICColor{entry[1]} << 8 | entry[0]);
    }
    table_at += std::size_t{count} * palette_entry;
  }
  // pixels_at must already count from the bitmap header, as table_at does.
  layout.pixels_offset = pixels_at ? pixels_at : table_at;
  // Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, which take 8 words
  // or 32 bytes.
  layout.source_stride = static_cast<std::size_t>((layout.width * layout.bits + 31) / 32 * 4);

  if (layout.unpack == Unpack::rle8 || layout.unpack == Unpack::rle4) {
    // Both run-length forms are unpacked to one byte a pixel, so RLE4 also comes out as 8bpp with
    // its 16-entry palette.
    header.pixel_format = GUID_WICPixelFormat8bppIndexed;
    header.bits_per_pixel = 8;
  } else if (layout.bits <= 8) {
    static const GUID* indexed[] = {nullptr,
                                    &GUID_WICPixelFormat1bppIndexed,
                                    nullptr,
                                    nullptr,
                                    &GUID_WICPixelFormat4bppIndexed,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    &GUID_WICPixelFormat8bppIndexed};
    // Only 1, 4 and 8 can arrive here, because the compression switch has refused other depths up
    // to 8; the null entries are not reached.
    header.pixel_format = *indexed[layout.bits];
    header.bits_per_pixel = layout.bits;
  } else if (layout.bits == 24) {
    header.pixel_format = GUID_WICPixelFormat24bppBGR;
    header.bits_per_pixel = 24;
  } else if (layout.bits == 16 && masks_are(layout, 0x7C00, 0x03E0, 0x001F, 0)) {
    header.pixel_format = GUID_WICPixelFormat16bppBGR555;
    header.bits_per_pixel = 16;
    // The stored pixels are already in this format, so the masks have done their work and the rows
    // can be copied.
    layout.unpack = Unpack::copy;
  } else if (layout.bits == 16 && masks_are(layout, 0xF800, 0x07E0, 0x001F, 0)) {
    header.pixel_format = GUID_WICPixelFormat16bppBGR565;
    header.bits_per_pixel = 16;
    layout.unpack = Unpack::copy;
  } else if (layout.bits == 32 &&
             (layout.compression == rgb || masks_are(layout, 0xFF0000, 0xFF00, 0xFF, 0))) {
    // The fourth byte is not declared as alpha here; icons look at it themselves after conversion.
    header.pixel_format = GUID_WICPixelFormat32bppBGR;
    header.bits_per_pixel = 32;
    layout.unpack = Unpack::copy;
  } else if (layout.bits == 32 && masks_are(layout, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)) {
    header.pixel_format = GUID_WICPixelFormat32bppBGRA;
    header.bits_per_pixel = 32;
    layout.unpack = Unpack::copy;
  } else {
    // Any other fields are spread into straight BGRA.
    for (std::uint32_t mask : layout.masks)
      if (mask && std::popcount(mask) != std::countr_one(mask >> std::countr_zero(mask)))
        return WINCODEC_ERR_BADHEADER;  // a field must be one run of bits
    header.pixel_format = GUID_WICPixelFormat32bppBGRA;
    header.bits_per_pixel = 32;
  }
  // Unless both values are positive, the header keeps the resolution it came with.
  if (x_per_meter > 0 && y_per_meter > 0) {
    // There are 0.0254 metres in an inch, so 3780 pixels a metre gives about 96 dpi.
    header.dpi_x = x_per_meter * 0.0254;
    header.dpi_y = y_per_meter * 0.0254;
  }
  return S_OK;
}

BYTE* output_row(const DibLayout& layout, const FrameRows& rows, std::int64_t stored_row) {
  // Bottom-up files store the last row first: with 10 rows, stored row 0 goes to y 9.
  const std::int64_t y = layout.top_down ? stored_row : layout.height - 1 - stored_row;
  return rows.row(static_cast<std::size_t>(y));
}

// A field's value scaled to 8 bits; a colour without a field is 0, an alpha without one opaque.
BYTE scale_field(std::uint32_t value, std::uint32_t mask, BYTE absent = 0) {
  if (!mask) return absent;
  // Relies on the mask being one run of bits, which parse_dib checks for unusual masks. For 0x07E0
  // the shift is 5, the width 6 and the top value 63.
  const unsigned shift = std::countr_zero(mask);
  const unsigned width = std::popcount(mask);
  const std::uint64_t field = (value & mask) >> shift;
  const std::uint64_t top = (std::uint64_t{1} << width) - 1;  // a field may be all 32 bits
  // Adding half of top rounds to the nearest value: 16 in a 5-bit field gives (4080 + 15) / 31 =
  // 132, and 31 gives 255. The product needs 64 bits when the field is wide.
  return static_cast<BYTE>((field * 255 + top / 2) / top);
}

HRESULT unpack_rows(const BYTE* dib, std::size_t size, const DibLayout& layout, const FrameHeader& header,
                    const FrameRows& rows) {
  if (layout.pixels_offset > size) return WINCODEC_ERR_BADIMAGE;
  const BYTE* data = dib + layout.pixels_offset;
  const std::size_t available = size - layout.pixels_offset;
  // All rows must be present before the first is written, so the loop below needs no bounds checks
  // of its own.
  if (layout.source_stride * static_cast<std::size_t>(layout.height) > available)
    return WINCODEC_ERR_BADIMAGE;
  for (std::int64_t row = 0; row < layout.height; ++row) {
    const BYTE* from = data + static_cast<std::size_t>(row) * layout.source_stride;
    BYTE* to = output_row(layout, rows, row);
    if (layout.unpack == Unpack::copy) {
      // The copy takes the output's row length, while the source advances by its own padded
      // stride.
      std::memcpy(to, from, header.row_bytes());
      continue;
    }
    // Only 16-bit and 32-bit pixels are unpacked through masks, so the step is 2 or 4 bytes.
    const std::int64_t step = layout.bits / 8;
    for (std::int64_t x = 0; x < layout.width; ++x) {
      const std::uint32_t value = layout.bits == 16 ? read16(from + x * step) : read32(from + x * step);
      // The masks are ordered red, green, blue, and the output starts with blue.
      to[x * 4 + 0] = scale_field(value, layout.masks[2]);
      to[x * 4 + 1] = scale_field(value, layout.masks[1]);
      to[x * 4 + 2] = scale_field(value, layout.masks[0]);
      to[x * 4 + 3] = scale_field(value, layout.masks[3], 0xFF);
    }
  }
  return S_OK;
}

// Run-length rows: unwritten pixels keep index 0; data that ends before the last row is a truncated image.
HRESULT unpack_runs(const BYTE* dib, std::size_t size, const DibLayout& layout, const FrameHeader& header,
                    const FrameRows& rows) {
  // Clearing comes before anything that can fail, so the rows hold defined indices even when the
  // data turns out to be cut short.
  for (UINT y = 0; y < header.height; ++y) std::memset(rows.row(y), 0, header.row_bytes());
  if (layout.pixels_offset > size) return WINCODEC_ERR_BADIMAGE;
  const BYTE* data = dib + layout.pixels_offset;
  const std::size_t end = size - layout.pixels_offset;
  const bool nibbles = layout.unpack == Unpack::rle4;
  // Each advance of this position is preceded by a check of what remains, so it cannot pass end
  // and end - at cannot wrap.
  std::size_t at = 0;
  std::int64_t x = 0, row = 0;
  // Pixels beyond the right edge are dropped, but x still advances. A run does not wrap to the
  // next row; only the codes below change the row.
  auto put = [&](BYTE index) {
    if (x < layout.width && row < layout.height) output_row(layout, rows, row)[x] = index;
    ++x;
  };
  // Closing the last row also ends the loop, so a missing end-of-bitmap code does no harm.
  while (row < layout.height) {
    if (end - at < 2) return WINCODEC_ERR_BADIMAGE;
    const BYTE count = data[at], value = data[at + 1];
    at += 2;
    if (count > 0) {
      // In RLE4 the value holds two indices used in turn: count 5 with value 0x12 gives 1, 2, 1,
      // 2, 1.
      for (int i = 0; i < count; ++i)
        put(nibbles ? static_cast<BYTE>(i % 2 ? value & 0x0F : value >> 4) : value);
      continue;
    }
    // A zero count makes the second byte a code: 0, 1 and 2 are commands, and 3 to 255 is the
    // length of a literal run.
    if (value == 0) {  // end of row
      x = 0;
      ++row;
    } else if (value == 1) {  // end of bitmap
      // Rows not reached yet keep the index 0 they were cleared to.
      return S_OK;
    } else if (value == 2) {  // move right and up
      if (end - at < 2) return WINCODEC_ERR_BADIMAGE;
      // The move may leave the image; put ignores a column that is too far right, and a row past
      // the last ends the loop.
      x += data[at];
      row += data[at + 1];
      at += 2;
    } else {  // a literal run, padded to a whole 16-bit word
      // Five RLE4 pixels take 3 bytes and are padded to 4; five RLE8 pixels take 5 and are padded
      // to 6. The padding must be present and is skipped with the run.
      const std::size_t bytes = nibbles ? (value + 1u) / 2 : value;
      const std::size_t padded = (bytes + 1) & ~std::size_t{1};
      if (end - at < padded) return WINCODEC_ERR_BADIMAGE;
      for (int i = 0; i < value; ++i)
        put(nibbles ? static_cast<BYTE>(i % 2 ? data[at + i / 2] & 0x0F : data[at + i / 2] >> 4)
                    : data[at + i]);
      at += padded;
    }
  }
  return S_OK;
}

// Needs the same bytes, size, layout and header that parse_dib worked with.
HRESULT decode_dib(const BYTE* dib, std::size_t size, const DibLayout& layout, const FrameHeader& header,
                   const FrameRows& rows) {
  if (layout.unpack == Unpack::rle8 || layout.unpack == Unpack::rle4)
    return unpack_runs(dib, size, layout, header, rows);
  return unpack_rows(dib, size, layout, header, rows);
}

// Holds the file's bytes for as long as it lives, because decoding reads the pixels from them each
// time. Its members do not change after open(), which has to succeed before the header or the
// frame is used; open_bmp sees to that.
class BmpContainer final : public ImageContainer {
 public:
  explicit BmpContainer(FileBytes bytes) : bytes_(std::move(bytes)) {}

  HRESULT open() {
    if (bytes_->size() < 14) return WINCODEC_ERR_BADHEADER;
    const std::uint32_t pixels_at = read32(bytes_->data() + 10);
    // The pixels cannot start before the end of the 14-byte file header and the shortest bitmap
    // header. This also keeps the subtraction below from wrapping or giving 0, which parse_dib
    // would take as no offset given.
    if (pixels_at < 14 + 12) return WINCODEC_ERR_BADHEADER;
    return parse_dib(bytes_->data() + 14, bytes_->size() - 14, pixels_at - 14, false, layout_, header_);
  }

  const GUID& container_format() const override { return GUID_ContainerFormatBmp; }
  UINT frame_count() const override { return 1; }
  const FrameHeader& frame_header(UINT) const override { return header_; }
  HRESULT decode_frame(UINT, const FrameRows& rows) const override {
    return decode_dib(bytes_->data() + 14, bytes_->size() - 14, layout_, header_, rows);
  }

 private:
  FileBytes bytes_;
  DibLayout layout_;
  FrameHeader header_;
};

// One pixel of a decoded icon bitmap as straight BGRA.
void to_bgra(const FrameHeader& native, const BYTE* row, std::size_t x, BYTE* out) {
  auto from_color = [&](std::size_t index) {
    // A short palette can leave indices without a colour; they become opaque black.
    const WICColor color = index < native.palette.size() ? native.palette[index] : 0xFF000000;
    out[0] = static_cast<BYTE>(color), out[1] = static_cast<BYTE>(color >> 8);
    out[2] = static_cast<BYTE>(color >> 16), out[3] = 0xFF;
  };
  switch (native.bits_per_pixel) {
    case 1:
      // The leftmost pixel is in the highest bit: x = 10 is in byte 1, shifted down by 5.
      return from_color(row[x / 8] >> (7 - x % 8) & 1);
    case 4:
      return from_color(row[x / 2] >> (x % 2 ? 0 : 4) & 0x0F);
    case 8:
      return from_color(row[x]);
    case 16: {
      const std::uint32_t value = read16(row + x * 2);
      // Only the 555 and 565 layouts stay at 16 bits, since parse_dib turns other masks into
      // 32-bit BGRA.
      const bool wide_green = native.pixel_format == GUID_WICPixelFormat16bppBGR565;
      out[0] = scale_field(value, 0x001F);
      out[1] = scale_field(value, wide_green ? 0x07E0 : 0x03E0);
      out[2] = scale_field(value, wide_green ? 0xF800 : 0x7C00);
      out[3] = 0xFF;
      return;
    }
    case 24:
      std::memcpy(out, row + x * 3, 3);
      out[3] = 0xFF;
      return;
    default:
      // The fourth byte is passed on even when the format declares no alpha, so that
      // decode_icon_bitmap can tell whether the icon uses it.
      std::memcpy(out, row + x * 4, 4);
  }
}

}  // namespace

bool looks_like_bmp(const BYTE* bytes, std::size_t size) {
  return size >= 18 && bytes[0] == 'B' && bytes[1] == 'M';
}

HRESULT open_bmp(FileBytes bytes, std::unique_ptr<ImageContainer>& container) {
  auto bmp = std::make_unique<BmpContainer>(std::move(bytes));
  const HRESULT hr = bmp->open();
  // The caller's pointer is set only on success and left as it was otherwise.
  if (SUCCEEDED(hr)) container = std::move(bmp);
  return hr;
}

HRESULT read_icon_bitmap_header(const BYTE* bytes, std::size_t size, FrameHeader& header) {
  DibLayout layout;
  FrameHeader native;
  const HRESULT hr = parse_dib(bytes, size, 0, true, layout, native);
  if (FAILED(hr)) return hr;
  // Reports what decode_icon_bitmap will deliver, not what is stored: always 32-bit BGRA, without
  // the native palette or resolution.
  header = {};
  header.width = native.width;
  header.height = native.height;
  header.pixel_format = GUID_WICPixelFormat32bppBGRA;
  header.bits_per_pixel = 32;
  return S_OK;
}

// The header must be the one read_icon_bitmap_header gave for the same bytes: its size drives the
// loops here, while the colour buffer is sized from a fresh parse.
HRESULT decode_icon_bitmap(const BYTE* bytes, std::size_t size, const FrameHeader& header,
                           const FrameRows& rows) {
  DibLayout layout;
  FrameHeader native;
  HRESULT hr = parse_dib(bytes, size, 0, true, layout, native);
  if (FAILED(hr)) return hr;
  FramePixels colors;
  // Refuses frames over the size limits before it allocates.
  if (hr = allocate_frame_pixels(native, colors); FAILED(hr)) return hr;
  if (hr = decode_dib(bytes, size, layout, native, rows_of(native, colors)); FAILED(hr)) return hr;
  bool any_alpha = false;
  for (UINT y = 0; y < header.height; ++y) {
    const BYTE* from = colors.bytes.get() + y * native.row_bytes();
    BYTE* to = rows.row(y);
    for (UINT x = 0; x < header.width; ++x) {
      to_bgra(native, from, x, to + x * 4);
      // One nonzero fourth byte anywhere is enough to treat a 32-bit icon as carrying its own
      // alpha.
      any_alpha |= to[x * 4 + 3] != 0;
    }
  }
  // 32-bit icons carry alpha in their fourth byte; the others (and 32-bit ones whose fourth byte is all zero)
  // take it from the mask, bottom-up rows of one bit a pixel, set where the icon is transparent.
  if (native.bits_per_pixel == 32 && any_alpha) return S_OK;
  // Run-length images have no mask after them.
  if (layout.unpack == Unpack::rle8 || layout.unpack == Unpack::rle4) return S_OK;
  // Mask rows are padded to 32 bits like the colour rows: a width of 48 takes 8 bytes.
  const std::size_t mask_stride = (std::size_t{header.width} + 31) / 32 * 4;
  const std::size_t mask_at = layout.pixels_offset + layout.source_stride * header.height;
  // The start is tested first, so that the subtraction after it cannot wrap. An icon that needs
  // its mask and lacks part of it fails as a whole.
  if (mask_at > size || mask_stride * header.height > size - mask_at) return WINCODEC_ERR_BADIMAGE;
  for (UINT y = 0; y < header.height; ++y) {
    const BYTE* mask = bytes + mask_at + (header.height - 1 - y) * mask_stride;
    BYTE* to = rows.row(y);
    // Replaces the alpha to_bgra wrote and leaves the colour bytes alone.
    for (UINT x = 0; x < header.width; ++x) to[x * 4 + 3] = (mask[x / 8] >> (7 - x % 8) & 1) ? 0 : 0xFF;
  }
  return S_OK;
}

}  // namespace tessalind::platform::wic
