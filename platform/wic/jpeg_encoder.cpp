/*
 * Turns frame settings and rows of pixels into a JPEG file. nearest_jpeg_format narrows a
 * requested format to one of the three that start_jpeg accepts, and jpeg_default_options names the
 * options that start_jpeg later looks up. start_jpeg translates the settings into a request,
 * begins a compressor and wraps it in a JpegRowWriter. The writer then takes the rows from top to
 * bottom, and finish hands over the file.
 */
#include "platform/wic/jpeg_encoder.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

#include "platform/com/error_info.h"
#include "platform/wic/jpeg_library.h"

namespace tessalind::platform::wic {
namespace {

bool is_one_of(const GUID& format, std::initializer_list<const GUID*> formats) {
  for (const GUID* candidate : formats)
    if (*candidate == format) return true;
  return false;
}

// libjpeg's refusals as the imaging service's codes; a side the format cannot store says so.
HRESULT result_of(jpeg::Failure failure) {
  switch (failure) {
    case jpeg::Failure::none:
      return S_OK;
    case jpeg::Failure::out_of_memory:
      return E_OUTOFMEMORY;
    case jpeg::Failure::image_too_large:
      // Only this refusal records a text, because the caller can act on it by choosing a smaller
      // image.
      record_error(WINCODEC_ERR_IMAGESIZEOUTOFRANGE, u"A JPEG image has at most 65500 pixels a side");
      return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
    default:
      return WINCODEC_ERR_INTERNALERROR;
  }
}

// Rows are compressed as they come.
class JpegRowWriter final : public RowWriter {
 public:
  explicit JpegRowWriter(jpeg::Compressor* compressor) : compressor_(compressor) {}
  // The writer owns the compressor, so a file given up before finish is released here too. Copies
  // are deleted because two writers would destroy the same compressor.
  ~JpegRowWriter() override { jpeg::destroy(compressor_); }
  JpegRowWriter(const JpegRowWriter&) = delete;
  JpegRowWriter& operator=(const JpegRowWriter&) = delete;

  HRESULT write_rows(const BYTE* rows, std::size_t stride, UINT count) override {
    // After an error libjpeg's object can only be aborted or destroyed, so the first failure is
    // remembered and later calls never reach the library.
    if (failed_) return WINCODEC_ERR_WRONGSTATE;
    const HRESULT hr = result_of(jpeg::write_rows(compressor_, rows, stride, count));
    failed_ = FAILED(hr);
    return hr;
  }
  HRESULT finish(std::vector<BYTE>& file) override {
    if (failed_) return WINCODEC_ERR_WRONGSTATE;
    const HRESULT hr = result_of(jpeg::finish(compressor_, file));
    failed_ = FAILED(hr);
    return hr;
  }

 private:
  jpeg::Compressor* const compressor_;
  bool failed_ = false;
};

// JFIF keeps densities as whole 16-bit numbers: 299.72 is stored as 300, 0 is raised to 1 and
// 100000 is cut to 65535.
std::uint16_t density_of(double dpi) {
  return static_cast<std::uint16_t>(std::clamp(std::lround(dpi), 1L, 65535L));
}

}  // namespace

// The scales matter to start_jpeg: ImageQuality is a fraction, 0.9 meaning libjpeg's quality 90,
// while the subsampling travels on as its number, where the default, 0, leaves libjpeg's own
// sampling factors in place.
std::vector<EncoderOption> jpeg_default_options() {
  VARIANT quality{};
  quality.vt = VT_R4;
  quality.fltVal = 0.9f;
  VARIANT subsampling{};
  subsampling.vt = VT_UI1;
  subsampling.bVal = WICJpegYCrCbSubsamplingDefault;
  VARIANT suppress{};
  suppress.vt = VT_BOOL;
  suppress.boolVal = VARIANT_FALSE;
  return {{u"ImageQuality", quality, 0, 1},
          {u"JpegYCrCbSubsampling", subsampling, 0, WICJpegYCrCbSubsampling440},
          {u"SuppressApp0", suppress, 0, 1}};
}

const GUID& nearest_jpeg_format(const GUID& requested) {
  if (is_one_of(requested,
                {&GUID_WICPixelFormat8bppGray, &GUID_WICPixelFormatBlackWhite, &GUID_WICPixelFormat2bppGray,
                 &GUID_WICPixelFormat4bppGray, &GUID_WICPixelFormat16bppGray,
                 &GUID_WICPixelFormat16bppGrayFixedPoint, &GUID_WICPixelFormat16bppGrayHalf,
                 &GUID_WICPixelFormat32bppGrayFloat, &GUID_WICPixelFormat32bppGrayFixedPoint}))
    return GUID_WICPixelFormat8bppGray;
  if (is_one_of(requested, {&GUID_WICPixelFormat32bppCMYK, &GUID_WICPixelFormat64bppCMYK,
                            &GUID_WICPixelFormat40bppCMYKAlpha, &GUID_WICPixelFormat80bppCMYKAlpha}))
    return GUID_WICPixelFormat32bppCMYK;
  // Everything else becomes 24bppBGR, including colour formats with alpha, whose alpha a JPEG
  // frame cannot keep.
  return GUID_WICPixelFormat24bppBGR;
}

HRESULT start_jpeg(const FrameSettings& frame, std::unique_ptr<RowWriter>& writer) {
  jpeg::WriteRequest request{};
  if (frame.pixel_format == GUID_WICPixelFormat24bppBGR)
    request.model = jpeg::ColorModel::bgr;
  else if (frame.pixel_format == GUID_WICPixelFormat8bppGray)
    request.model = jpeg::ColorModel::grey;
  else if (frame.pixel_format == GUID_WICPixelFormat32bppCMYK)
    request.model = jpeg::ColorModel::cmyk;
  else
    return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
  request.width = frame.width;
  request.height = frame.height;
  // Rounded, not cut: 0.9f lies slightly below 0.9, so cutting its product with 100 could give 89.
  request.quality = static_cast<int>(std::lround(option_value(frame.options, u"ImageQuality") * 100));
  request.subsampling = static_cast<int>(option_value(frame.options, u"JpegYCrCbSubsampling"));
  request.suppress_jfif = option_value(frame.options, u"SuppressApp0") != 0;
  request.has_density = frame.has_resolution;
  // These are worked out even when the frame has no resolution; has_density decides whether they
  // are used.
  request.x_density = density_of(frame.dpi_x);
  request.y_density = density_of(frame.dpi_y);
  jpeg::Compressor* compressor = nullptr;
  if (HRESULT hr = result_of(jpeg::begin(request, compressor)); FAILED(hr)) return hr;
  writer = std::make_unique<JpegRowWriter>(compressor);
  return S_OK;
}

}  // namespace tessalind::platform::wic
