/*
 * Turns rows of pixels into palette indices, with optional dithering. The constructor converts the
 * palette for the nearest-colour search and prepares either a threshold matrix or two rows of
 * error storage, depending on the dither type. quantize_row then shifts each pixel by its matrix
 * offset or its accumulated error before the search, while quantize_bytes searches raw 8-bit
 * samples directly, at offsets that byte_samples_of finds. With error diffusion the quantizer
 * carries state between calls, so rows must come from top to bottom and the pieces of a row from
 * left to right, without gaps.
 */
#include "platform/wic/quantizer.h"

#include <algorithm>
#include <cmath>

#include "platform/wic/pixel_pack.h"

namespace tessalind::platform::wic {

namespace {

// The Bayer matrix of size n (a power of two), ranks 0 to n² - 1.
std::vector<std::uint32_t> bayer(std::uint32_t n) {
  std::vector<std::uint32_t> m{0};
  for (std::uint32_t size = 1; size < n; size *= 2) {
    // Each pass doubles the matrix: every old rank is multiplied by 4 and goes into all four
    // quarters with 0, 2, 3 or 1 added, so {0} becomes {0, 2; 3, 1} and ranks stay distinct.
    std::vector<std::uint32_t> next(4 * size * size);
    for (std::uint32_t y = 0; y < size; ++y)
      for (std::uint32_t x = 0; x < size; ++x) {
        const std::uint32_t v = 4 * m[y * size + x];
        next[y * 2 * size + x] = v;
        next[y * 2 * size + x + size] = v + 2;
        next[(y + size) * 2 * size + x] = v + 3;
        next[(y + size) * 2 * size + x + size] = v + 1;
      }
    m = std::move(next);
  }
  return m;
}

// A clustered spiral of size n: ranks grow from the centre outward, round by round.
std::vector<std::uint32_t> spiral(std::uint32_t n) {
  std::vector<std::uint32_t> m(n * n);
  std::vector<std::pair<float, std::uint32_t>> order;
  const float centre = (static_cast<float>(n) - 1) / 2;
  for (std::uint32_t y = 0; y < n; ++y)
    for (std::uint32_t x = 0; x < n; ++x) {
      const float dx = static_cast<float>(x) - centre, dy = static_cast<float>(y) - centre;
      const float ring = std::fmax(std::fabs(dx), std::fabs(dy));
      const float angle = std::atan2(dy, dx);
      // The angle spans less than 7 and rings are 1 apart, so a factor of 16 keeps each ring's
      // keys wholly below the next ring's. Equal keys fall back to the cell index, which keeps the
      // order fixed.
      order.push_back({ring * 16 + angle, y * n + x});
    }
  std::sort(order.begin(), order.end());
  for (std::uint32_t i = 0; i < order.size(); ++i) m[order[i].second] = i;
  return m;
}

// Spirals of half the size in the four quarters; the diagonal pair grows first, so the
// two spirals of each diagonal fill in step.
std::vector<std::uint32_t> dual_spiral(std::uint32_t n) {
  const std::uint32_t h = n / 2;
  const std::vector<std::uint32_t> small = spiral(h);
  constexpr std::uint32_t quarter_order[2][2] = {{0, 2}, {3, 1}};
  std::vector<std::uint32_t> m(n * n);
  for (std::uint32_t y = 0; y < n; ++y)
    for (std::uint32_t x = 0; x < n; ++x)
      m[y * n + x] = small[(y % h) * h + (x % h)] * 4 + quarter_order[y / h][x / h];
  return m;
}

std::vector<PaletteEntry> entries_of(const std::vector<WICColor>& palette) {
  std::vector<PaletteEntry> entries;
  for (WICColor c : palette)
    entries.push_back({static_cast<float>((c >> 16) & 0xFF), static_cast<float>((c >> 8) & 0xFF),
                       static_cast<float>(c & 0xFF), static_cast<float>(c >> 24)});
  return entries;
}

bool has_transparency(const std::vector<WICColor>& palette) {
  return std::any_of(palette.begin(), palette.end(), [](WICColor c) { return (c >> 24) != 0xFF; });
}

}  // namespace

// On failure samples is left untouched. Red, green and blue must all be present, padding is
// skipped, and a missing alpha is reported as -1.
bool byte_samples_of(const PixelFormatInfo& format, ByteSamples& samples) {
  if (format.packing != Packing::samples || format.numeric != Numeric::unsigned_integer ||
      format.bits_per_channel != 8 || format.model != ColourModel::rgb ||
      format.alpha == Alpha::premultiplied)
    return false;
  // Indexed by the Channel value, so this relies on red, green, blue and alpha being 0 to 3.
  // Channels stored blue, green, red, padding give {2, 1, 0, -1}.
  int places[4] = {-1, -1, -1, -1};
  for (int i = 0; i < format.channel_count; ++i) {
    const Channel c = format.channels[i];
    if (c == Channel::red || c == Channel::green || c == Channel::blue || c == Channel::alpha)
      places[static_cast<int>(c)] = i;
    else if (c != Channel::padding)
      return false;
  }
  if (places[0] < 0 || places[1] < 0 || places[2] < 0) return false;
  samples = {format.bits_per_pixel / 8, static_cast<std::uint32_t>(places[0]),
             static_cast<std::uint32_t>(places[1]), static_cast<std::uint32_t>(places[2]), places[3]};
  return true;
}

Quantizer::Quantizer(std::vector<WICColor> palette, WICBitmapDitherType dither,
                     double alpha_threshold_percent, bool grey, std::uint32_t image_width)
    : nearest_(entries_of(palette), has_transparency(palette)),
      alpha_threshold_(static_cast<float>(alpha_threshold_percent * 255.0 / 100.0)),
      grey_(grey) {
  std::vector<std::uint32_t> ranks;
  switch (dither) {
    case WICBitmapDitherTypeOrdered4x4:
      matrix_size_ = 4, ranks = bayer(4);
      break;
    case WICBitmapDitherTypeOrdered8x8:
      matrix_size_ = 8, ranks = bayer(8);
      break;
    case WICBitmapDitherTypeOrdered16x16:
      matrix_size_ = 16, ranks = bayer(16);
      break;
    case WICBitmapDitherTypeSpiral4x4:
      matrix_size_ = 4, ranks = spiral(4);
      break;
    case WICBitmapDitherTypeSpiral8x8:
      matrix_size_ = 8, ranks = spiral(8);
      break;
    case WICBitmapDitherTypeDualSpiral4x4:
      matrix_size_ = 4, ranks = dual_spiral(4);
      break;
    case WICBitmapDitherTypeDualSpiral8x8:
      matrix_size_ = 8, ranks = dual_spiral(8);
      break;
    case WICBitmapDitherTypeErrorDiffusion:
      // Two rows of three floats a pixel, each row with a spare pixel at both ends so that errors
      // spread past the edges stay in bounds.
      errors_.assign(2 * 3 * (std::size_t{image_width} + 2), 0.0f);
      break;
    default:
      break;
  }
  const float cells = static_cast<float>(matrix_size_ * matrix_size_);
  // Centres the ranks on zero so dithering keeps the average brightness: with 16 cells, rank 0
  // gives -0.46875 and rank 15 gives +0.46875.
  for (std::uint32_t rank : ranks) matrix_.push_back((static_cast<float>(rank) + 0.5f) / cells - 0.5f);
  // About one step between neighbouring palette levels: of the grey ramp, or of a colour
  // cube with as many entries.
  const float n = static_cast<float>(std::max<std::size_t>(nearest_.entries().size(), 2));
  const float levels = grey ? n : std::fmax(2.0f, std::round(std::cbrt(n)));
  // A 216-colour palette gives 6 levels and a spread of 51; 256 greys give a spread of 1. The
  // minimum of 2 levels keeps the divisor from being zero.
  spread_ = 255.0f / (levels - 1);
}

// Applies neither dither nor grey conversion, whatever the constructor was given, so it replaces
// quantize_row only where neither is wanted.
void Quantizer::quantize_bytes(const std::uint8_t* row, const ByteSamples& samples, std::uint32_t width,
                               std::uint8_t* indices) {
  for (std::uint32_t i = 0; i < width; ++i, row += samples.bytes_per_pixel) {
    float a = samples.a < 0 ? 255.0f : row[samples.a];
    // A threshold of 50 percent is 127.5 here, so alpha 127 becomes 0 and 128 is kept as it is.
    if (a < alpha_threshold_) a = 0;
    indices[i] = nearest_.nearest_whole(row[samples.r], row[samples.g], row[samples.b], a);
  }
}

void Quantizer::quantize_row(const PivotPixel* in, std::uint32_t x0, std::uint32_t y, std::uint32_t width,
                             std::uint8_t* indices) {
  // Half of the error storage, in floats: 3 * (image width + 2).
  const std::size_t row_span = 3 * (errors_.size() / 6);
  float* current = errors_.data();
  float* next = errors_.empty() ? nullptr : errors_.data() + row_span;
  for (std::uint32_t i = 0; i < width; ++i) {
    const PivotPixel& p = in[i];
    float r = p.r * 255, g = p.g * 255, b = p.b * 255;
    float a = grey_ ? 255.0f : std::clamp(p.a * 255, 0.0f, 255.0f);
    if (grey_) r = g = b = grey_of(p) * 255;
    if (a < alpha_threshold_) a = 0;
    const std::uint32_t x = x0 + i;
    if (!matrix_.empty()) {
      // Positions are taken in the whole image, not the piece, so the pattern joins up across
      // calls with different x0.
      const float offset = matrix_[(y % matrix_size_) * matrix_size_ + x % matrix_size_] * spread_;
      r += offset, g += offset, b += offset;
    } else if (next) {
      // The + 1 skips the spare pixel on the left.
      float* e = current + 3 * (x + 1);
      r += e[0], g += e[1], b += e[2];
    }
    // Clamping comes before the error is measured, so error that would push a channel outside 0 to
    // 255 is dropped instead of building up along the row.
    r = std::clamp(r, 0.0f, 255.0f), g = std::clamp(g, 0.0f, 255.0f), b = std::clamp(b, 0.0f, 255.0f);
    const std::uint8_t index = nearest_.nearest(r, g, b, a);
    indices[i] = index;
    if (next) {
      // An empty palette has no entry to index, so opaque black stands in when the error is
      // measured.
      const PaletteEntry& chosen =
          nearest_.entries().empty() ? PaletteEntry{0, 0, 0, 255} : nearest_.entries()[index];
      const float er = r - chosen.r, eg = g - chosen.g, eb = b - chosen.b;
      const float errs[3] = {er, eg, eb};
      float* right = current + 3 * (x + 2);
      float* below = next + 3 * (x + 1);
      for (int c = 0; c < 3; ++c) {
        // Floyd–Steinberg weights: an error of 16 sends 7 to the right, 3 below left, 5 below and
        // 1 below right. Alpha error is not spread.
        right[c] += errs[c] * 7 / 16;
        below[c - 3] += errs[c] * 3 / 16;
        below[c] += errs[c] * 5 / 16;
        below[c + 3] += errs[c] * 1 / 16;
      }
    }
  }
  // row_span / 3 - 2 is the image width, so the rows move on only after the piece that reaches the
  // right edge; earlier pieces leave their errors for the next call.
  if (next && x0 + width == row_span / 3 - 2) {
    // The row is done: the next row's errors become current.
    std::copy(next, next + row_span, current);
    // Errors are added into this row, so it must start from zero.
    std::fill(next, next + row_span, 0.0f);
  }
}

}  // namespace tessalind::platform::wic
