/*
 * Takes a frame's settings and rows, brings the rows into the format the container stores, and
 * passes them to a row writer. state_ moves from created through initialized and writing to
 * committed, and decides which calls are accepted. WritePixels and WriteSource both end in
 * store_rows, which checks each group, starts the writer at the first one and converts only where
 * the requested and stored formats differ. Commit needs exactly height_ rows, finishes the file
 * and gives it to the encoder. The mutex is taken in the public methods; the private helpers
 * expect it to be held.
 */
#include "platform/wic/frame_encode.h"

#include <algorithm>
#include <cmath>

#include "platform/wic/bitmap.h"
#include "platform/wic/format_converter.h"
#include "platform/wic/palette.h"
#include "platform/wic/pixel_format_info.h"

namespace tessalind::platform::wic {
namespace {

// Rows of a source are read in bands of about this many bytes, so that no whole copy is made.
constexpr std::size_t band_bytes = 4u << 20;

// Returns 0 for a format that is not in the table; callers turn that into an error before dividing
// by it or sizing a buffer with it.
std::uint64_t row_bytes_of(const GUID& format, UINT width) {
  const PixelFormatInfo* info = find_pixel_format(format);
  return info ? info->row_bytes(width) : 0;
}

}  // namespace

// encoder_ is declared before options_, so it is already set when the writer is asked for its
// default options.
FrameEncode::FrameEncode(ComPtr<BitmapEncoder> encoder)
    : encoder_(std::move(encoder)), options_(encoder_->writer().default_options()) {}

HRESULT FrameEncode::Initialize(IPropertyBag2* options) {
  std::lock_guard lock(mutex_);
  if (state_ != State::created) return WINCODEC_ERR_WRONGSTATE;
  read_options(options, options_);
  state_ = State::initialized;
  return S_OK;
}

// Settings are accepted only between Initialize and the first group of rows that is stored.
HRESULT FrameEncode::check_settable() const {
  return state_ == State::initialized ? S_OK : WINCODEC_ERR_WRONGSTATE;
}

HRESULT FrameEncode::SetSize(UINT width, UINT height) {
  std::lock_guard lock(mutex_);
  if (HRESULT hr = check_settable(); FAILED(hr)) return hr;
  if (width == 0 || height == 0) return E_INVALIDARG;
  width_ = width;
  height_ = height;
  return S_OK;
}

HRESULT FrameEncode::SetResolution(double dpiX, double dpiY) {
  std::lock_guard lock(mutex_);
  if (HRESULT hr = check_settable(); FAILED(hr)) return hr;
  // The test is written as a negated conjunction so that NaN, which fails every ordered
  // comparison, is refused along with zero, negative and infinite values.
  if (!(dpiX > 0 && dpiY > 0 && std::isfinite(dpiX) && std::isfinite(dpiY))) return E_INVALIDARG;
  has_resolution_ = true;
  dpi_x_ = dpiX;
  dpi_y_ = dpiY;
  return S_OK;
}

// Records two formats: the one rows arrive in and the one the container keeps. When they are
// equal, store_rows passes rows on without conversion. Nothing changes if the requested format is
// unknown.
HRESULT FrameEncode::set_pixel_format(const GUID& requested) {
  if (!find_pixel_format(requested) && !(requested == GUID_WICPixelFormatDontCare))
    return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
  const GUID& stored = encoder_->writer().nearest_format(requested);
  // DontCare asks for whatever the container stores by default, and takes rows in that format.
  requested_format_ = requested == GUID_WICPixelFormatDontCare ? stored : requested;
  stored_format_ = stored;
  has_format_ = true;
  return S_OK;
}

HRESULT FrameEncode::SetPixelFormat(WICPixelFormatGUID* format) {
  if (!format) return E_INVALIDARG;
  std::lock_guard lock(mutex_);
  if (HRESULT hr = check_settable(); FAILED(hr)) return hr;
  if (HRESULT hr = set_pixel_format(*format); FAILED(hr)) return hr;
  *format = stored_format_;
  return S_OK;
}

HRESULT FrameEncode::SetColorContexts(UINT, IWICColorContext**) {
  return WINCODEC_ERR_UNSUPPORTEDOPERATION;  // colour profiles are not written
}

HRESULT FrameEncode::SetPalette(IWICPalette* palette) {
  if (!palette) return E_INVALIDARG;
  std::vector<WICColor> colors;
  // The caller's palette is read before the lock is taken, so its code does not run under mutex_;
  // palette_ is replaced only after every check has passed.
  if (HRESULT hr = read_palette(palette, colors); FAILED(hr)) return hr;
  if (colors.empty()) return WINCODEC_ERR_PALETTEUNAVAILABLE;
  std::lock_guard lock(mutex_);
  if (HRESULT hr = check_settable(); FAILED(hr)) return hr;
  palette_ = std::move(colors);
  return S_OK;
}

HRESULT FrameEncode::SetThumbnail(IWICBitmapSource*) {
  return WINCODEC_ERR_UNSUPPORTEDOPERATION;  // PNG and JPEG frames carry no thumbnail
}

// The checks every group of rows passes before any is kept.
HRESULT FrameEncode::begin_rows(UINT lineCount) {
  if (state_ != State::initialized && state_ != State::writing) return WINCODEC_ERR_WRONGSTATE;
  // SetSize refuses zero, so a width of 0 means that no size has been given yet.
  if (width_ == 0 || !has_format_) return WINCODEC_ERR_WRONGSTATE;
  // rows_written_ never exceeds height_, so the unsigned subtraction cannot wrap. With 60 of 100
  // rows written, 40 more are accepted and 41 are refused.
  if (lineCount > height_ - rows_written_) return E_INVALIDARG;
  if (!writer_) {
    // The first rows fix the frame: size, format, palette, resolution and options go to the container now.
    stored_row_bytes_ = static_cast<std::size_t>(row_bytes_of(stored_format_, width_));
    // Keeps the stored frame within 0x7FFFFFFF bytes, dividing so that the product cannot
    // overflow. At a height of 1000, a row may take at most 2147483 bytes.
    if (stored_row_bytes_ == 0 || stored_row_bytes_ > 0x7FFFFFFF / height_)
      return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
    const PixelFormatInfo* stored = find_pixel_format(stored_format_);
    if (stored && stored->indexed() && palette_.empty()) return WINCODEC_ERR_PALETTEUNAVAILABLE;
    const FrameSettings settings{width_, height_, stored_format_, has_resolution_,
                                 dpi_x_, dpi_y_,  palette_,       options_};
    if (HRESULT hr = encoder_->writer().start(settings, writer_); FAILED(hr)) return hr;
  }
  return S_OK;
}

// Wraps the rows in a bitmap so that the format converter can read them, then pulls them out in
// the stored format and writes them band by band. begin_rows must have succeeded first, as it sets
// stored_row_bytes_ and writer_.
HRESULT FrameEncode::convert_rows(UINT lineCount, UINT stride, UINT bufferSize, const BYTE* pixels) {
  ComPtr<IWICBitmap> bitmap;
  HRESULT hr = create_bitmap_from_memory(width_, lineCount, requested_format_, stride, bufferSize, pixels,
                                         bitmap.put());
  if (FAILED(hr)) return hr;
  const PixelFormatInfo* requested = find_pixel_format(requested_format_);
  // Indexed rows are only numbers into a palette, so the bitmap needs the frame's colours before
  // the converter can translate them.
  if (requested && requested->indexed()) {
    if (palette_.empty()) return WINCODEC_ERR_PALETTEUNAVAILABLE;
    ComPtr<IWICPalette> palette;
    if (hr = create_palette(palette.put()); FAILED(hr)) return hr;
    if (hr = write_palette(palette.get(), palette_); FAILED(hr)) return hr;
    if (hr = bitmap->SetPalette(palette.get()); FAILED(hr)) return hr;
  }
  ComPtr<IWICFormatConverter> converter;
  if (hr = create_format_converter(converter.put()); FAILED(hr)) return hr;
  hr = converter->Initialize(bitmap.get(), stored_format_, WICBitmapDitherTypeNone, nullptr, 0.0,
                             WICBitmapPaletteTypeCustom);
  if (FAILED(hr)) return hr;
  // Converted in bands, so that no converted copy of all the rows is made.
  const UINT band_rows = static_cast<UINT>(std::max<std::size_t>(1, band_bytes / stored_row_bytes_));
  try {
    band_.resize(stored_row_bytes_ * std::min(band_rows, lineCount));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  for (UINT done = 0; done < lineCount;) {
    const UINT count = std::min(band_rows, lineCount - done);
    const WICRect part{0, static_cast<std::int32_t>(done), static_cast<std::int32_t>(width_),
                       static_cast<std::int32_t>(count)};
    hr = converter->CopyPixels(&part, static_cast<UINT>(stored_row_bytes_),
                               static_cast<UINT>(stored_row_bytes_ * count), band_.data());
    if (SUCCEEDED(hr)) hr = writer_->write_rows(band_.data(), stored_row_bytes_, count);
    if (FAILED(hr)) return hr;
    done += count;
  }
  return S_OK;
}

// Common end of both ways to supply rows. rows_written_ and state_ advance only after the whole
// group has been written.
HRESULT FrameEncode::store_rows(UINT lineCount, UINT stride, UINT bufferSize, const BYTE* pixels) {
  if (HRESULT hr = begin_rows(lineCount); FAILED(hr)) return hr;
  // An empty group that begin_rows accepts needs no buffer, and leaving here also keeps lineCount
  // - 1 below from wrapping.
  if (lineCount == 0) return S_OK;
  if (!pixels) return E_INVALIDARG;
  const std::uint64_t row_bytes = row_bytes_of(requested_format_, width_);
  if (row_bytes == 0 || stride < row_bytes) return E_INVALIDARG;
  // The last row needs only its pixels, not the full stride: three rows of 10 bytes at a stride of
  // 12 need 2 * 12 + 10 = 34 bytes. The sum is made in 64 bits so that a large stride cannot wrap
  // it.
  if (std::uint64_t{stride} * (lineCount - 1) + row_bytes > bufferSize) return E_INVALIDARG;
  const HRESULT hr = requested_format_ == stored_format_
                         ? writer_->write_rows(pixels, stride, lineCount)
                         : convert_rows(lineCount, stride, bufferSize, pixels);
  if (FAILED(hr)) return hr;
  rows_written_ += lineCount;
  state_ = State::writing;
  return S_OK;
}

HRESULT FrameEncode::WritePixels(UINT lineCount, UINT stride, UINT bufferSize, BYTE* pixels) {
  std::lock_guard lock(mutex_);
  return store_rows(lineCount, stride, bufferSize, pixels);
}

// Reads the area in bands and sends each through store_rows, which does its usual checks and
// counting. The area must be width_ pixels wide, as the band's row size is computed from width_.
HRESULT FrameEncode::write_source_rows(IWICBitmapSource* source, const WICRect& area) {
  ComPtr<IWICBitmapSource> rows_source(source);
  WICPixelFormatGUID source_format{};
  HRESULT hr = source->GetPixelFormat(&source_format);
  if (FAILED(hr)) return hr;
  // This conversion only reaches the requested format; store_rows still converts from there to the
  // stored format if the two differ.
  if (!(source_format == requested_format_)) {
    ComPtr<IWICFormatConverter> converter;
    if (hr = create_format_converter(converter.put()); FAILED(hr)) return hr;
    hr = converter->Initialize(source, requested_format_, WICBitmapDitherTypeNone, nullptr, 0.0,
                               WICBitmapPaletteTypeCustom);
    if (FAILED(hr)) return hr;
    rows_source = ComPtr<IWICBitmapSource>(converter.get());
  }
  const std::uint64_t row_bytes = row_bytes_of(requested_format_, width_);
  // The row size is passed on as a UINT stride, so it is bounded before the casts below.
  if (row_bytes == 0 || row_bytes > 0x7FFFFFFF) return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
  const UINT band_rows = static_cast<UINT>(std::max<std::uint64_t>(1, band_bytes / row_bytes));
  std::vector<BYTE> band;
  try {
    band.resize(row_bytes * std::min<UINT>(band_rows, static_cast<UINT>(area.Height)));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  for (std::int32_t done = 0; done < area.Height;) {
    const std::int32_t count =
        std::min<std::int32_t>(static_cast<std::int32_t>(band_rows), area.Height - done);
    // Bands are placed relative to the area: with area.Y at 10 and bands of 699 rows, the second
    // band starts at source row 709.
    const WICRect part{area.X, area.Y + done, area.Width, count};
    hr = rows_source->CopyPixels(&part, static_cast<UINT>(row_bytes), static_cast<UINT>(row_bytes * count),
                                 band.data());
    if (FAILED(hr)) return hr;
    hr = store_rows(static_cast<UINT>(count), static_cast<UINT>(row_bytes),
                    static_cast<UINT>(row_bytes * count), band.data());
    if (FAILED(hr)) return hr;
    done += count;
  }
  return S_OK;
}

HRESULT FrameEncode::WriteSource(IWICBitmapSource* source, WICRect* rect) {
  if (!source) return E_INVALIDARG;
  UINT source_width = 0, source_height = 0;
  HRESULT hr = source->GetSize(&source_width, &source_height);
  if (FAILED(hr)) return hr;
  WICRect area{0, 0, static_cast<std::int32_t>(source_width), static_cast<std::int32_t>(source_height)};
  if (rect) {
    // The sums are made in 64 bits, since X + Width could overflow a 32-bit integer and slip past
    // the comparison.
    if (rect->X < 0 || rect->Y < 0 || rect->Width <= 0 || rect->Height <= 0 ||
        std::int64_t{rect->X} + rect->Width > source_width ||
        std::int64_t{rect->Y} + rect->Height > source_height)
      return E_INVALIDARG;
    area = *rect;
  }
  std::lock_guard lock(mutex_);
  // Tested before the size and format are taken from the source, so a call out of order leaves the
  // frame as it was.
  if (state_ != State::initialized && state_ != State::writing) return WINCODEC_ERR_WRONGSTATE;
  // A frame given no size or format takes the source's.
  if (width_ == 0) {
    // Without a rectangle the area may be empty, or negative when the source's size does not fit a
    // signed 32-bit integer.
    if (area.Width <= 0 || area.Height <= 0) return E_INVALIDARG;
    width_ = static_cast<UINT>(area.Width);
    height_ = static_cast<UINT>(area.Height);
  }
  if (!has_format_) {
    WICPixelFormatGUID format{};
    if (hr = source->GetPixelFormat(&format); FAILED(hr)) return hr;
    if (hr = set_pixel_format(format); FAILED(hr)) return hr;
  }
  // Only the width must match. The height may be smaller, as a frame can be put together from
  // several sources; begin_rows refuses rows beyond height_.
  if (static_cast<UINT>(area.Width) != width_) return E_INVALIDARG;
  if (!writer_ && palette_.empty()) {
    const PixelFormatInfo* requested = find_pixel_format(requested_format_);
    if (requested && requested->indexed()) {
      // An indexed source brings its own colours.
      ComPtr<IWICPalette> palette;
      // A failure here is not reported at once: palette_ stays empty, and begin_rows or
      // convert_rows then returns WINCODEC_ERR_PALETTEUNAVAILABLE.
      if (SUCCEEDED(create_palette(palette.put())) && SUCCEEDED(source->CopyPalette(palette.get())))
        read_palette(palette.get(), palette_);
    }
  }
  return write_source_rows(source, area);
}

HRESULT FrameEncode::Commit() {
  std::lock_guard lock(mutex_);
  if (state_ != State::writing || rows_written_ != height_) return WINCODEC_ERR_WRONGSTATE;
  // The finished file is kept until the stream takes it, so a refused write may be committed again.
  if (writer_) {
    // writer_ is released once finish succeeds, so a repeated Commit skips this step and offers
    // the same file_ again.
    if (HRESULT hr = writer_->finish(file_); FAILED(hr)) return hr;
    writer_.reset();
  }
  if (HRESULT hr = encoder_->store_frame(file_); FAILED(hr)) return hr;
  state_ = State::committed;
  file_ = {};
  return S_OK;
}

HRESULT FrameEncode::GetMetadataQueryWriter(IWICMetadataQueryWriter** writer) {
  if (writer) *writer = nullptr;
  return WINCODEC_ERR_UNSUPPORTEDOPERATION;  // metadata is not written
}

}  // namespace tessalind::platform::wic
