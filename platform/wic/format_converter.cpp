/*
 * Presents another bitmap source in a different pixel format, converting only when pixels are
 * asked for. Initialize reads the source's size, format and palette, chooses a target palette and
 * a route, and publishes the result as a Plan that does not change again. The other bitmap calls
 * take a snapshot of that plan and fail with WINCODEC_ERR_NOTINITIALIZED before it exists.
 * CopyPixels forwards to the source, lets a decoder write the target format itself, or runs
 * convert, which pulls bands of rows and sends each row down one route. Quantizers are kept
 * between calls, each kind under its own mutex.
 */
#include "platform/wic/format_converter.h"

#include <algorithm>
#include <cmath>

#include "platform/wic/integer_route.h"
#include "platform/wic/linear_route.h"
#include "platform/wic/median_cut.h"
#include "platform/wic/memory_guard.h"
#include "platform/wic/palette.h"
#include "platform/wic/pixel_pack.h"
#include "platform/wic/pixel_rect.h"
#include "platform/wic/pixel_unpack.h"
#include "platform/wic/predefined_palettes.h"
#include "platform/wic/quantizer.h"

namespace tessalind::platform::wic {

namespace {

// 8-bit grey does not count: it has a whole byte for each sample and needs no quantizer.
bool is_low_bit_grey(const PixelFormatInfo& format) {
  return format.model == ColourModel::grey && format.packing == Packing::sub_byte;
}

// Evenly spaced greys, one per level of a low-bit grey format.
std::vector<WICColor> grey_levels(std::uint32_t bits) {
  // The quantizer's index is packed directly as the grey sample, so entry i of the palette has to
  // be the i-th level from black. Any width other than 1 or 2 is treated as 4 bits, with 16
  // levels.
  switch (bits) {
    case 1:
      return predefined_palette(WICBitmapPaletteTypeFixedBW);
    case 2:
      return predefined_palette(WICBitmapPaletteTypeFixedGray4);
    default:
      return predefined_palette(WICBitmapPaletteTypeFixedGray16);
  }
}

}  // namespace

// Equal formats are recognised by address, so both arguments must come from find_pixel_format's
// descriptions, and they pass even if the format cannot be unpacked. An indexed target needs no
// can_pack, because its pixels are written as palette indices.
bool can_convert(const PixelFormatInfo& from, const PixelFormatInfo& to) {
  if (&from == &to) return true;
  return can_unpack(from) && (can_pack(to) || to.indexed());
}

// Copies the pointer under the lock and lets callers work without it. The plan, and with it the
// source, stays alive for as long as a caller holds the copy.
std::shared_ptr<const FormatConverter::Plan> FormatConverter::plan() const {
  std::lock_guard lock(mutex_);
  return plan_;
}

HRESULT FormatConverter::GetSize(UINT* width, UINT* height) {
  if (!width || !height) return E_INVALIDARG;
  const auto p = plan();
  if (!p) return WINCODEC_ERR_NOTINITIALIZED;
  *width = p->width;
  *height = p->height;
  return S_OK;
}

HRESULT FormatConverter::GetPixelFormat(WICPixelFormatGUID* format) {
  if (!format) return E_INVALIDARG;
  const auto p = plan();
  if (!p) return WINCODEC_ERR_NOTINITIALIZED;
  *format = p->to->guid;
  return S_OK;
}

HRESULT FormatConverter::GetResolution(double* dpiX, double* dpiY) {
  if (!dpiX || !dpiY) return E_INVALIDARG;
  const auto p = plan();
  if (!p) return WINCODEC_ERR_NOTINITIALIZED;
  // Asked of the source at each call, unlike the size, which was stored at initialisation.
  return p->source->GetResolution(dpiX, dpiY);
}

HRESULT FormatConverter::CopyPalette(IWICPalette* palette) {
  if (!palette) return E_INVALIDARG;
  const auto p = plan();
  if (!p) return WINCODEC_ERR_NOTINITIALIZED;
  // Low-bit grey targets also have a target_palette, but it serves only the quantizer and is not
  // reported. The palette of an indexed target can be empty when an indexed source without one is
  // copied unchanged.
  if (!p->to->indexed() || p->target_palette.empty()) return WINCODEC_ERR_PALETTEUNAVAILABLE;
  return guard_memory([&] { return write_palette(palette, p->target_palette); });
}

// Tries the cheapest way first: the source's own copy, then the decoder, then convert. check_copy
// comes before all three, so they receive a resolved rectangle, and it is the target format that
// stride and buffer size are checked against.
HRESULT FormatConverter::CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) {
  const auto p = plan();
  if (!p) return WINCODEC_ERR_NOTINITIALIZED;
  WICRect resolved;
  if (const HRESULT hr = check_copy(*p->to, p->width, p->height, rect, stride, bufferSize, buffer, resolved);
      FAILED(hr))
    return hr;
  if (p->pass_through) return p->source->CopyPixels(&resolved, stride, bufferSize, buffer);
  // The whole picture from a decoder that writes the target format is decoded straight into the buffer.
  if (p->decode_as && resolved.X == 0 && resolved.Y == 0 && static_cast<UINT>(resolved.Width) == p->width &&
      static_cast<UINT>(resolved.Height) == p->height) {
    // Only an unsupported pixel format falls through to convert. Success and every other failure
    // are final, so a decoding error is reported rather than tried again by another route.
    const HRESULT hr = p->decode_as->CopyPixelsAs(p->to->guid, stride, bufferSize, buffer);
    if (hr != WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT) return hr;
  }
  return guard_memory([&] { return convert(*p, resolved, stride, buffer); });
}

HRESULT FormatConverter::convert(const Plan& plan, const WICRect& rect, UINT stride, BYTE* buffer) {
  const PixelFormatInfo& from = *plan.from;
  const PixelFormatInfo& to = *plan.to;
  // Error diffusion carries each pixel's error to those after it, so it runs over whole rows
  // from the image's first, whatever part is asked for; rows asked for in order continue
  // from where the last call stopped.
  const bool diffused = plan.quantized && plan.dither == WICBitmapDitherTypeErrorDiffusion;
  std::unique_lock<std::mutex> diffusion_lock;
  std::unique_ptr<Quantizer> own_quantizer;
  Quantizer* quantizer = nullptr;
  std::uint32_t first_row = static_cast<std::uint32_t>(rect.Y);
  if (diffused) {
    // Held until convert returns, including during the calls into the source, because the rows of
    // one diffusion run must pass through the quantizer in order. Other diffused calls wait.
    diffusion_lock = std::unique_lock(diffusion_mutex_);
    // After rows 0 to 99, a request starting at row 100 continues, and one starting at row 120
    // first runs rows 100 to 119 without output. One starting at row 50 needs errors that are
    // gone, so it begins again at row 0, as does a second rectangle beside the first on the same
    // rows.
    if (!diffusion_ || first_row < diffusion_next_row_) {
      diffusion_ = std::make_unique<Quantizer>(plan.target_palette, plan.dither, plan.alpha_threshold,
                                               !to.indexed(), plan.width);
      diffusion_next_row_ = 0;
    }
    quantizer = diffusion_.get();
    first_row = diffusion_next_row_;
  } else if (plan.quantized) {
    {
      // Moving the quantizer out leaves the slot null, so the lock is needed only for the exchange
      // and a parallel call makes its own instead of waiting.
      std::lock_guard lock(spare_mutex_);
      own_quantizer = std::move(spare_quantizer_);
    }
    if (!own_quantizer)
      own_quantizer = std::make_unique<Quantizer>(plan.target_palette, plan.dither, plan.alpha_threshold,
                                                  !to.indexed(), plan.width);
    quantizer = own_quantizer.get();
  }
  const auto x0 = static_cast<std::uint32_t>(diffused ? 0 : rect.X);
  const auto width = static_cast<std::uint32_t>(diffused ? plan.width : rect.Width);
  const auto end_row = static_cast<std::uint32_t>(rect.Y + rect.Height);
  const std::uint64_t source_row_bytes = from.row_bytes(width);
  if (source_row_bytes > 0xFFFFFFFFu) return E_INVALIDARG;
  // Rows come from the source in bands of about 256 KiB, each band one call.
  const std::uint32_t band_rows = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(
      (std::uint64_t{1} << 18) / std::max<std::uint64_t>(source_row_bytes, 1), 1, end_row - first_row));
  if (source_row_bytes * band_rows > 0xFFFFFFFFu) return E_INVALIDARG;
  // One buffer serves all bands. For 1000 pixels of 4 bytes a row takes 4000 bytes and a band
  // holds 262144 / 4000 = 65 rows; a row longer than 256 KiB is a band by itself.
  std::vector<std::uint8_t> source_rows(source_row_bytes * band_rows);
  // At most one of the routes applies, in the order direct, integer, linear; a quantizer rules out
  // the latter two. If none applies, rows go through the pivot.
  const bool integers = !plan.direct && !quantizer && integer_route_takes(from, to);
  const bool linear = !plan.direct && !quantizer && !integers && linear_route_takes(from, to);
  // 8-bit colour the quantizer matches from its bytes, with no pivot between.
  ByteSamples samples{};
  const bool quantize_bytes = quantizer && quantizer->takes_bytes() && byte_samples_of(from, samples);
  // Given the pixel count of the whole image, even when this call asks for only part of it.
  if (quantize_bytes) quantizer->expect_bytes(std::uint64_t{plan.width} * plan.height);
  std::vector<PivotPixel> pivot(plan.direct || integers || linear || quantize_bytes ? 0 : width);
  std::vector<std::uint8_t> indices(quantizer ? width : 0);
  // Zero unless error diffusion widened the rows to start at column 0; then it is the number of
  // indices to pass over before the requested part.
  const std::uint32_t skip = static_cast<std::uint32_t>(rect.X) - x0;
  for (std::uint32_t band = first_row; band < end_row; band += band_rows) {
    const std::uint32_t rows = std::min(band_rows, end_row - band);
    const WICRect band_rect{static_cast<INT>(x0), static_cast<INT>(band), static_cast<INT>(width),
                            static_cast<INT>(rows)};
    const auto stride_in = static_cast<UINT>(source_row_bytes);
    if (const HRESULT hr = plan.source->CopyPixels(
            &band_rect, stride_in, static_cast<UINT>(source_row_bytes * rows), source_rows.data());
        FAILED(hr)) {
      // Earlier bands may already have advanced the quantizer while diffusion_next_row_ still
      // names the old row. Dropping it makes the next call start from the top instead of diffusing
      // those rows twice.
      if (diffused) diffusion_.reset();
      return hr;
    }
    for (std::uint32_t y = band; y < band + rows; ++y) {
      const std::uint8_t* in = source_rows.data() + (y - band) * source_row_bytes;
      // False only for rows that error diffusion runs ahead of the requested ones. The direct,
      // integer and linear routes start at rect.Y, so they do not meet the null out pointer.
      const bool wanted = y >= static_cast<std::uint32_t>(rect.Y);
      BYTE* out = wanted ? buffer + std::uint64_t(y - rect.Y) * stride : nullptr;
      if (plan.direct) {
        plan.direct(in, out, width, plan.source_palette);
        continue;
      }
      if (integers) {
        convert_integer_row(from, to, in, out, width, plan.source_palette);
        continue;
      }
      if (linear) {
        convert_linear_row(from, to, in, out, width);
        continue;
      }
      if (!quantize_bytes) unpack_row(from, in, width, plan.source_palette, pivot.data());
      if (quantizer) {
        if (quantize_bytes)
          quantizer->quantize_bytes(in, samples, width, indices.data());
        else
          quantizer->quantize_row(pivot.data(), x0, y, width, indices.data());
        // Indices exist for the full working width, but only rect.Width of them are packed,
        // starting at the requested column.
        if (wanted)
          pack_indices(to.bits_per_pixel, indices.data() + skip, static_cast<std::uint32_t>(rect.Width), out);
      } else {
        pack_row(to, pivot.data(), width, out);
      }
    }
  }
  // Set only after all bands have succeeded, so it always matches the rows the quantizer has
  // absorbed.
  if (diffused) diffusion_next_row_ = end_row;
  if (own_quantizer) {
    std::lock_guard lock(spare_mutex_);
    // Any later call can use it, since palette, dither, threshold and width are fixed by the plan.
    // When parallel calls finish, the last to return its quantizer replaces the other.
    spare_quantizer_ = std::move(own_quantizer);
  }
  return S_OK;
}

HRESULT FormatConverter::Initialize(IWICBitmapSource* source, REFWICPixelFormatGUID destinationFormat,
                                    WICBitmapDitherType dither, IWICPalette* palette,
                                    double alphaThresholdPercent, WICBitmapPaletteType paletteTranslate) {
  return guard_memory([&] {
    return initialize(source, destinationFormat, dither, palette, alphaThresholdPercent, paletteTranslate);
  });
}

HRESULT FormatConverter::initialize(IWICBitmapSource* source, const GUID& destination,
                                    WICBitmapDitherType dither, IWICPalette* palette, double alpha_threshold,
                                    WICBitmapPaletteType palette_type) {
  if (!source) return E_INVALIDARG;
  // The range test is written as a negation so that NaN, for which both comparisons are false, is
  // refused too.
  if (dither > WICBitmapDitherTypeErrorDiffusion || palette_type > WICBitmapPaletteTypeFixedGray256 ||
      !(alpha_threshold >= 0.0 && alpha_threshold <= 100.0))
    return E_INVALIDARG;
  // An early exit that spares the work below. The test that decides between two simultaneous calls
  // is the one made under the lock at the end.
  if (plan()) return WINCODEC_ERR_WRONGSTATE;
  // make_shared value-initialises the Plan, so quantized and pass_through start false and direct
  // starts null. The steps below set them only where they apply.
  auto p = std::make_shared<Plan>();
  p->source = ComPtr<IWICBitmapSource>(source);
  p->dither = dither;
  p->alpha_threshold = alpha_threshold;
  if (HRESULT hr = source->GetSize(&p->width, &p->height); FAILED(hr)) return hr;
  GUID source_format{};
  if (HRESULT hr = source->GetPixelFormat(&source_format); FAILED(hr)) return hr;
  p->from = find_pixel_format(source_format);
  p->to = find_pixel_format(destination);
  if (!p->from || !p->to || !can_convert(*p->from, *p->to)) return WINCODEC_ERR_UNSUPPORTEDOPERATION;
  const bool same_format = p->from == p->to;
  // The same format with no palette asked for: the pixels are copied, and need no palette.
  const bool plain_copy = same_format && !palette && palette_type == WICBitmapPaletteTypeCustom;
  if (p->from->indexed()) {
    ComPtr<IWICPalette> own;
    HRESULT hr = create_palette(own.put());
    if (SUCCEEDED(hr)) hr = source->CopyPalette(own.get());
    if (SUCCEEDED(hr)) hr = read_palette(own.get(), p->source_palette);
    // A plain copy passes indices through untouched, so a source that has no palette is accepted
    // there; other palette errors still fail.
    if (FAILED(hr) && !(plain_copy && hr == WINCODEC_ERR_PALETTEUNAVAILABLE)) return hr;
  }
  if (p->to->indexed() && plain_copy) {
    p->target_palette = p->source_palette;
  } else if (p->to->indexed()) {
    const std::size_t capacity = std::size_t{1} << p->to->bits_per_pixel;
    // An explicit palette wins over palette_type. A median cut reads the source's colours now,
    // during initialisation. Custom without a palette works only for an indexed source; otherwise
    // the list stays empty and is refused below.
    if (palette) {
      if (HRESULT hr = read_palette(palette, p->target_palette); FAILED(hr)) return hr;
    } else if (palette_type == WICBitmapPaletteTypeMedianCut) {
      ColourHistogram histogram;
      if (HRESULT hr = read_histogram(source, histogram); FAILED(hr)) return hr;
      p->target_palette = median_cut(histogram, static_cast<std::uint32_t>(capacity));
    } else if (palette_type != WICBitmapPaletteTypeCustom) {
      p->target_palette = predefined_palette(palette_type);
    } else if (p->from->indexed()) {
      p->target_palette = p->source_palette;
    }
    // Each index must fit the target's bits: a 4-bit target holds 16 colours, so the 256-entry
    // grey palette is refused with it.
    if (p->target_palette.empty() || p->target_palette.size() > capacity) return E_INVALIDARG;
    p->quantized = true;
  } else if (is_low_bit_grey(*p->to) && !same_format) {
    p->target_palette = grey_levels(p->to->bits_per_pixel);
    p->quantized = true;
  }
  // An indexed source and target of the same format may still differ in palette, and then the
  // indices must be matched anew. quantized may be true here as well; CopyPixels tests
  // pass_through first.
  p->pass_through =
      same_format && (!p->to->indexed() || plain_copy || p->target_palette == p->source_palette);
  if (!p->quantized) p->direct = find_direct_conversion(p->from->guid, p->to->guid);
  // The result is not checked because the interface is optional: without it decode_as stays null
  // and CopyPixels goes on to convert. Quantized targets do not ask, as the palette was chosen
  // here.
  if (!p->quantized && !p->pass_through) source->QueryInterface(IFrameDecodeAs::iid, p->decode_as.put_void());
  // The source was queried without holding the lock. If another call has published a plan
  // meanwhile, that one stays and this one is discarded, so a plan is never replaced.
  std::lock_guard lock(mutex_);
  if (plan_) return WINCODEC_ERR_WRONGSTATE;
  plan_ = std::move(p);
  return S_OK;
}

HRESULT FormatConverter::CanConvert(REFWICPixelFormatGUID sourceFormat,
                                    REFWICPixelFormatGUID destinationFormat, BOOL* canConvert) {
  if (!canConvert) return E_INVALIDARG;
  const PixelFormatInfo* from = find_pixel_format(sourceFormat);
  const PixelFormatInfo* to = find_pixel_format(destinationFormat);
  *canConvert = from && to && can_convert(*from, *to);
  return S_OK;
}

HRESULT create_format_converter(IWICFormatConverter** out) {
  return make_and_query<FormatConverter>(IWICFormatConverter::iid, reinterpret_cast<void**>(out));
}

}  // namespace tessalind::platform::wic
