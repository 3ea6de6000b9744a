/*
 * Serves a JPEG held in memory as a container of one frame. open_jpeg builds the container and
 * runs open, which reads the header alone and settles size, pixel format and resolution. Pixels
 * are decoded from the same bytes afresh at each decode call, straight into the caller's rows, so
 * nothing is cached and open must have succeeded before a frame is asked for. The decode calls go
 * through read_rows, which turns the library's outcomes into the imaging service's codes.
 */
#include "platform/wic/jpeg_decoder.h"

#include "platform/com/error_info.h"
#include "platform/wic/jpeg_library.h"

namespace tessalind::platform::wic {
namespace {

class JpegContainer final : public ImageContainer {
 public:
  explicit JpegContainer(FileBytes bytes) : bytes_(std::move(bytes)) {}

  HRESULT open() {
    switch (jpeg::read_facts(bytes_->data(), bytes_->size(), &facts_)) {
      case jpeg::Outcome::decoded:
        break;
      case jpeg::Outcome::corrupt:
      case jpeg::Outcome::too_many_scans:  // not met before the first scan
        return WINCODEC_ERR_BADHEADER;
      case jpeg::Outcome::unsupported:
        return WINCODEC_ERR_UNSUPPORTEDOPERATION;
    }
    header_.width = facts_.width;
    header_.height = facts_.height;
    // These formats have to agree with what RowLayout::native delivers, since decode_frame hands
    // out those rows under this header.
    switch (facts_.model) {
      case jpeg::ColorModel::grey:
        header_.pixel_format = GUID_WICPixelFormat8bppGray;
        header_.bits_per_pixel = 8;
        break;
      case jpeg::ColorModel::cmyk:
        header_.pixel_format = GUID_WICPixelFormat32bppCMYK;
        header_.bits_per_pixel = 32;
        break;
      case jpeg::ColorModel::bgr:
        header_.pixel_format = GUID_WICPixelFormat24bppBGR;
        header_.bits_per_pixel = 24;
        break;
    }
    // With unit 0 the two densities give only the pixel's aspect ratio, and a zero density means
    // nothing, so in both cases the header keeps the resolution it started with. For example, 118
    // per centimetre becomes 118 * 2.54 = 299.72 dpi.
    if (facts_.jfif && facts_.x_density && facts_.y_density && facts_.density_unit != 0) {
      const double scale = facts_.density_unit == 2 ? 2.54 : 1.0;  // unit 2 counts per centimetre
      header_.dpi_x = facts_.x_density * scale;
      header_.dpi_y = facts_.y_density * scale;
    }
    return S_OK;
  }

  const GUID& container_format() const override { return GUID_ContainerFormatJpeg; }
  UINT frame_count() const override { return 1; }
  const FrameHeader& frame_header(UINT) const override { return header_; }
  HRESULT decode_frame(UINT, const FrameRows& rows) const override {
    if (const HRESULT hr = read_rows(jpeg::RowLayout::native, rows); FAILED(hr)) return hr;
    // Adobe's CMYK files store ink inverted (255 is none); 32bppCMYK counts ink upwards.
    if (facts_.adobe && facts_.model == jpeg::ColorModel::cmyk) {
      // Inverted in place once all rows are decoded: a stored 55 becomes 200. CMYK files without
      // the Adobe marker keep their samples.
      for (UINT y = 0; y < header_.height; ++y) {
        BYTE* row = rows.row(y);
        for (std::size_t i = 0; i < header_.row_bytes(); ++i) row[i] = static_cast<BYTE>(255 - row[i]);
      }
    }
    return S_OK;
  }

  // libjpeg-turbo writes grey and colour files in either byte order, three bytes a pixel or four with an
  // opaque fourth; an opaque pixel is the same premultiplied or not.
  HRESULT decode_frame_as(UINT, const GUID& format, const FrameRows& rows) const override {
    // This refuses even 32bppCMYK, because the layouts below skip the inversion; such files are
    // read through decode_frame.
    if (facts_.model == jpeg::ColorModel::cmyk) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    if (format == GUID_WICPixelFormat24bppBGR) return read_rows(jpeg::RowLayout::bgr, rows);
    if (format == GUID_WICPixelFormat24bppRGB) return read_rows(jpeg::RowLayout::rgb, rows);
    if (format == GUID_WICPixelFormat32bppBGRA || format == GUID_WICPixelFormat32bppPBGRA ||
        format == GUID_WICPixelFormat32bppBGR)
      return read_rows(jpeg::RowLayout::bgrx, rows);
    if (format == GUID_WICPixelFormat32bppRGBA || format == GUID_WICPixelFormat32bppPRGBA ||
        format == GUID_WICPixelFormat32bppRGB)
      return read_rows(jpeg::RowLayout::rgbx, rows);
    // Only 8bppGray gets this far, as 24bppBGR was matched above and CMYK refused.
    if (format == header_.pixel_format) return decode_frame(0, rows);
    return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
  }

 private:
  // The stride and the header's height go along so that the library can refuse, as corrupt, an
  // image that would not fit the caller's rows.
  HRESULT read_rows(jpeg::RowLayout layout, const FrameRows& rows) const {
    switch (
        jpeg::read_rows(bytes_->data(), bytes_->size(), layout, rows.bytes, rows.stride, header_.height)) {
      case jpeg::Outcome::decoded:
        return S_OK;
      case jpeg::Outcome::corrupt:
        return WINCODEC_ERR_BADIMAGE;
      case jpeg::Outcome::too_many_scans:
        static_assert(jpeg::max_scans == 1000, "the message names the limit");
        record_error(WINCODEC_ERR_BADIMAGE,
                     u"A progressive JPEG may have at most 1000 scans; this one has more");
        return WINCODEC_ERR_BADIMAGE;
      case jpeg::Outcome::unsupported:
        break;
    }
    return WINCODEC_ERR_UNSUPPORTEDOPERATION;
  }

  FileBytes bytes_;
  jpeg::Facts facts_;
  FrameHeader header_;
};

}  // namespace

// The start-of-image marker FF D8, then the FF that opens the next marker. The size is tested
// first, so shorter input is never read.
bool looks_like_jpeg(const BYTE* bytes, std::size_t size) {
  return size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// container is assigned only on success; after a failure it keeps what it held.
HRESULT open_jpeg(FileBytes bytes, std::unique_ptr<ImageContainer>& container) {
  auto jpeg = std::make_unique<JpegContainer>(std::move(bytes));
  const HRESULT hr = jpeg->open();
  if (SUCCEEDED(hr)) container = std::move(jpeg);
  return hr;
}

}  // namespace tessalind::platform::wic
