/*
 * Keeps a list of colours and a palette type behind one mutex, and fills them from a predefined
 * set, a caller's array, another palette or the pixels of a bitmap. Each initialiser checks its
 * arguments and builds the new list without the lock, then hands it to set, so a failure part way
 * leaves the old palette as it was. For a bitmap, the pixels are converted to 32-bit colours,
 * counted into a histogram and reduced by median_cut. The free functions at the end work through
 * the COM interfaces alone and do not catch a failed allocation; the initialisers that call them
 * do so inside guard_memory.
 */
#include "platform/wic/palette.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/wic/format_converter.h"
#include "platform/wic/median_cut.h"
#include "platform/wic/memory_guard.h"
#include "platform/wic/predefined_palettes.h"

namespace tessalind::platform::wic {

namespace {
// WICColor is 0xAARRGGBB, so this is black with alpha 0.
constexpr WICColor transparent = 0x00000000;
constexpr WICColor opaque_black = 0xFF000000, opaque_white = 0xFFFFFFFF;

// Alpha is not compared, so transparent black counts as grey.
bool is_grey(WICColor c) {
  return ((c >> 16) & 0xFF) == ((c >> 8) & 0xFF) && ((c >> 8) & 0xFF) == (c & 0xFF);
}

// Sorts by value in three passes of 11 bits each (least significant first), all counted in one pass: far
// quicker than comparing for the millions of pixels of a photograph.
void sort_colours(std::unique_ptr<WICColor[]>& colours, std::size_t count) {
  // Three digits of 11 bits cover 33 bits, enough for a 32-bit colour; the top digit holds only
  // 10. Opaque black, 0xFF000000, has digits 0, 0 and 1020, lowest first.
  constexpr unsigned digit_bits = 11, digits = 3, buckets = 1u << digit_bits;
  // One table of counts per digit. They can be taken before any pass because a pass reorders the
  // colours without changing how often a digit occurs.
  std::vector<std::size_t> starts(std::size_t{digits} * buckets, 0);
  for (std::size_t i = 0; i < count; ++i)
    for (unsigned d = 0; d < digits; ++d)
      ++starts[d * buckets + ((colours[i] >> (d * digit_bits)) & (buckets - 1))];
  for (unsigned d = 0; d < digits; ++d) {
    std::size_t next = 0;
    // Turns counts into starting places: exchange stores the running total and returns the old
    // count to add to it. Counts 3, 0, 2 become starts 0, 3, 3.
    for (std::size_t b = 0; b < buckets; ++b) next += std::exchange(starts[d * buckets + b], next);
  }
  std::unique_ptr<WICColor[]> other(new WICColor[count]);
  for (unsigned d = 0; d < digits; ++d) {
    std::size_t* start = starts.data() + std::size_t{d} * buckets;
    // Going upwards keeps colours with equal digits in their earlier order; without that, a later
    // pass would undo the sorting by lower digits.
    for (std::size_t i = 0; i < count; ++i) {
      const WICColor c = colours[i];
      other[start[(c >> (d * digit_bits)) & (buckets - 1)]++] = c;
    }
    // After three swaps colours owns the array allocated here and the caller's first one is freed
    // on return, so a raw pointer taken before the call must not be used after it.
    colours.swap(other);
  }
}

// Each run of one colour in sorted colours, appended to histogram with its length.
void count_runs(const WICColor* colours, std::size_t count, ColourHistogram& histogram) {
  // Equal colours must be adjacent: A A B gives {A, 2}, {B, 1}, but A B A would list A twice.
  for (std::size_t i = 0; i < count; ++i) {
    const WICColor c = colours[i];
    if (histogram.empty() || histogram.back().colour != c)
      histogram.push_back({c, 1});
    else
      ++histogram.back().count;
  }
}

// Images of at least this many pixels count their opaque colours in a table of every opaque colour (64 MB,
// no more than the two buffers of 4 bytes a pixel the sort takes).
constexpr std::size_t opaque_colours = std::size_t{1} << 24;
// At 2^23 pixels the two sort buffers take 2^23 x 8 = 2^26 bytes, just what 2^24 counts of 4 bytes
// take.
constexpr std::size_t opaque_table_threshold = std::size_t{1} << 23;

// The transparent colour takes the last place, or is added when there is room.
void add_transparent(std::vector<WICColor>& colors) {
  if (colors.size() < Palette::max_colors)
    colors.push_back(transparent);
  else
    colors.back() = transparent;
}
}  // namespace

void Palette::set(std::vector<WICColor> colors, WICBitmapPaletteType type) {
  // Colours and type change under one lock, so IsBlackWhite, which reads both, cannot see one new
  // and the other old.
  std::lock_guard lock(mutex_);
  colors_ = std::move(colors);
  type_ = type;
}

HRESULT Palette::InitializePredefined(WICBitmapPaletteType type, BOOL addTransparentColor) {
  return guard_memory([&]() -> HRESULT {
    std::vector<WICColor> colors = predefined_palette(type);
    // Also guarantees add_transparent a list that is not empty, which its use of back() needs.
    if (colors.empty()) return E_INVALIDARG;
    if (addTransparentColor) add_transparent(colors);
    set(std::move(colors), type);
    return S_OK;
  });
}

HRESULT Palette::InitializeCustom(WICColor* colors, UINT count) {
  return guard_memory([&]() -> HRESULT {
    // A count of zero is accepted, even with a null pointer, and gives an empty palette.
    if (count > max_colors || (count && !colors)) return E_INVALIDARG;
    set(std::vector<WICColor>(colors, colors + count), WICBitmapPaletteTypeCustom);
    return S_OK;
  });
}

HRESULT Palette::InitializeFromBitmap(IWICBitmapSource* source, UINT count, BOOL addTransparentColor) {
  return guard_memory([&]() -> HRESULT {
    if (!source) return E_INVALIDARG;
    // For a count of 0 the subtraction wraps to a huge value, which the test for 0 on the next
    // line rejects. A count of 16 leaves 15 places for the cut; a count of 1 leaves none and is
    // refused.
    const UINT opaque_slots = addTransparentColor ? count - 1 : count;
    if (count == 0 || count > max_colors || opaque_slots == 0) return E_INVALIDARG;
    ColourHistogram histogram;
    if (const HRESULT hr = read_histogram(source, histogram); FAILED(hr)) return hr;
    // May give fewer colours than asked for when the image has fewer, so the palette can end up
    // shorter than count.
    std::vector<WICColor> colors = median_cut(histogram, opaque_slots);
    if (addTransparentColor) colors.push_back(transparent);
    set(std::move(colors), WICBitmapPaletteTypeMedianCut);
    return S_OK;
  });
}

HRESULT Palette::InitializeFromPalette(IWICPalette* palette) {
  return guard_memory([&]() -> HRESULT {
    if (!palette) return E_INVALIDARG;
    std::vector<WICColor> colors;
    // This palette's mutex is not held during calls on the other one, so passing a palette to
    // itself does not deadlock.
    if (const HRESULT hr = read_palette(palette, colors); FAILED(hr)) return hr;
    WICBitmapPaletteType type = WICBitmapPaletteTypeCustom;
    if (const HRESULT hr = palette->GetType(&type); FAILED(hr)) return hr;
    set(std::move(colors), type);
    return S_OK;
  });
}

HRESULT Palette::GetType(WICBitmapPaletteType* type) {
  if (!type) return E_INVALIDARG;
  std::lock_guard lock(mutex_);
  *type = type_;
  return S_OK;
}

HRESULT Palette::GetColorCount(UINT* count) {
  if (!count) return E_INVALIDARG;
  std::lock_guard lock(mutex_);
  *count = static_cast<UINT>(colors_.size());
  return S_OK;
}

HRESULT Palette::GetColors(UINT count, WICColor* colors, UINT* actualCount) {
  if (!actualCount || (count && !colors)) return E_INVALIDARG;
  std::lock_guard lock(mutex_);
  // The count reported is the number copied, not the palette's size: asking for 4 of 16 colours
  // reports 4.
  const UINT n = std::min<UINT>(count, static_cast<UINT>(colors_.size()));
  std::copy_n(colors_.begin(), n, colors);
  *actualCount = n;
  return S_OK;
}

HRESULT Palette::IsBlackWhite(BOOL* result) {
  if (!result) return E_INVALIDARG;
  // The fixed black and white type is enough by itself, even with a transparent colour added.
  // Otherwise the two colours may come in either order; the size is tested first because this form
  // of is_permutation takes the second range to be as long as the first.
  std::lock_guard lock(mutex_);
  *result = type_ == WICBitmapPaletteTypeFixedBW ||
            (colors_.size() == 2 &&
             std::is_permutation(colors_.begin(), colors_.end(), std::begin({opaque_black, opaque_white})));
  return S_OK;
}

HRESULT Palette::IsGrayscale(BOOL* result) {
  if (!result) return E_INVALIDARG;
  // all_of is true of an empty range, so the test for empty makes an empty palette report false.
  std::lock_guard lock(mutex_);
  *result = !colors_.empty() && std::all_of(colors_.begin(), colors_.end(), is_grey);
  return S_OK;
}

HRESULT Palette::HasAlpha(BOOL* result) {
  if (!result) return E_INVALIDARG;
  std::lock_guard lock(mutex_);
  *result = std::any_of(colors_.begin(), colors_.end(), [](WICColor c) { return (c >> 24) != 0xFF; });
  return S_OK;
}

HRESULT create_palette(IWICPalette** out) {
  return make_and_query<Palette>(IWICPalette::iid, reinterpret_cast<void**>(out));
}

HRESULT read_palette(IWICPalette* palette, std::vector<WICColor>& colors) {
  UINT count = 0;
  if (const HRESULT hr = palette->GetColorCount(&count); FAILED(hr)) return hr;
  // Checked before allocating, since the count comes from an interface that another implementation
  // may stand behind.
  if (count > Palette::max_colors) return E_INVALIDARG;
  colors.assign(count, 0);
  UINT actual = 0;
  if (const HRESULT hr = palette->GetColors(count, colors.data(), &actual); FAILED(hr)) return hr;
  // Drops the zero-filled tail when fewer colours were delivered than announced, and never grows
  // the list past what was allocated.
  colors.resize(std::min(actual, count));
  return S_OK;
}

HRESULT write_palette(IWICPalette* palette, const std::vector<WICColor>& colors) {
  if (!palette) return E_INVALIDARG;
  // InitializeCustom takes a pointer to non-const colours, so it gets a copy.
  std::vector<WICColor> copy = colors;
  return palette->InitializeCustom(copy.data(), static_cast<UINT>(copy.size()));
}

HRESULT read_histogram(IWICBitmapSource* source, ColourHistogram& histogram) {
  ComPtr<IWICFormatConverter> converter;
  if (const HRESULT hr = create_format_converter(converter.put()); FAILED(hr)) return hr;
  // In this format the bytes run blue, green, red, alpha, which read as a little-endian 32-bit
  // number make a WICColor, so rows are copied straight into colour arrays.
  HRESULT hr = converter->Initialize(source, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                     0.0, WICBitmapPaletteTypeCustom);
  if (FAILED(hr)) return hr;
  UINT width = 0, height = 0;
  if (hr = converter->GetSize(&width, &height); FAILED(hr)) return hr;
  const std::size_t count = std::size_t{width} * height;
  histogram.clear();
  // The upper limit keeps the table's 32-bit counts from overflowing even if every pixel has the
  // same colour.
  if (count >= opaque_table_threshold && count <= 0xFFFFFFFFu) {
    // A count for every opaque colour, in a table no bigger than the sort's two buffers would be; the
    // rest are sorted. The translucent colours sort below the opaque ones, so the histogram comes in
    // ascending order, as the sort gives it.
    const std::unique_ptr<std::uint32_t[], decltype(&std::free)> opaque(
        static_cast<std::uint32_t*>(std::calloc(opaque_colours, sizeof(std::uint32_t))), &std::free);
    // Left for the guard_memory around InitializeFromBitmap to turn into E_OUTOFMEMORY.
    if (!opaque) throw std::bad_alloc();
    std::vector<WICColor> row(width), translucent;
    for (UINT y = 0; y < height; ++y) {
      const WICRect rect{0, static_cast<INT>(y), static_cast<INT>(width), 1};
      hr = converter->CopyPixels(&rect, width * 4, width * 4, reinterpret_cast<BYTE*>(row.data()));
      if (FAILED(hr)) return hr;
      // The low 24 bits index the table: 0xFF102030 is counted at 0x102030, and the loop over the
      // table puts the alpha back.
      for (const WICColor c : row)
        if (c >> 24 == 0xFF)
          ++opaque[c & (opaque_colours - 1)];
        else
          translucent.push_back(c);
    }
    // sort_colours swaps whole arrays, so it needs one held by unique_ptr rather than the vector.
    std::unique_ptr<WICColor[]> sorted(new WICColor[translucent.size()]);
    std::copy(translucent.begin(), translucent.end(), sorted.get());
    sort_colours(sorted, translucent.size());
    count_runs(sorted.get(), translucent.size(), histogram);
    for (std::uint32_t c = 0; c < opaque_colours; ++c)
      if (opaque[c]) histogram.push_back({0xFF000000 | c, opaque[c]});
    return S_OK;
  }
  // Every pixel's colour, sorted so that each colour's pixels lie together and are counted in one pass.
  std::unique_ptr<WICColor[]> colours(new WICColor[count]);  // every element is written before it is read
  for (UINT y = 0; y < height; ++y) {
    const WICRect rect{0, static_cast<INT>(y), static_cast<INT>(width), 1};
    hr = converter->CopyPixels(&rect, width * 4, width * 4,
                               reinterpret_cast<BYTE*>(colours.get() + std::size_t{y} * width));
    if (FAILED(hr)) return hr;
  }
  sort_colours(colours, count);
  count_runs(colours.get(), count, histogram);
  return S_OK;
}

}  // namespace tessalind::platform::wic
