/*
 * Runs drawing commands for one horizontal band of a target. Each command goes by its type to a
 * paint, clear, open or close, and pixels land on the innermost open layer or, with none open, on
 * the target's own rows. Opening a layer pushes a buffer cut to the band; closing it composes that
 * buffer onto the surface beneath, so commands must come in drawing order with layers nested. Owed
 * rows must be settled before the first command.
 */
#include "platform/d2d/pass/band_renderer.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace tessalind::platform::d2d {

BandRenderer::BandRenderer(const engine::PixelBuffer& target, int top, int bottom)
    : target_(target), top_(top), bottom_(bottom) {}

void BandRenderer::draw(const Command& command) {
  std::visit(
      [this](const auto& c) {
        using Kind = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<Kind, CloseLayer>)
          close();
        else if constexpr (std::is_same_v<Kind, OpenLayer>)
          open(c);
        else if constexpr (std::is_same_v<Kind, ClearArea>)
          clear(c);
        else
          paint(c);
      },
      command);
}

// next is the first command to run, or null. Only a ClearArea can spare the work, and not with a
// soft clip, since that mixes the old pixels into its edges.
void BandRenderer::prepare(const InitialRows& owed, const Command* next) {
  const engine::IntRect area = owed.area(top_, bottom_);
  if (area.top >= area.bottom) return;
  // A clear with a hard clip over all of it sets every owed pixel to its colour. (Rows owe only
  // until something is drawn on them, so no layer is open yet.)
  if (const auto* clear = next ? std::get_if<ClearArea>(next) : nullptr;
      clear && !clear->clip.soft && clear->clip.pixels.left <= area.left &&
      clear->clip.pixels.top <= area.top && clear->clip.pixels.right >= area.right &&
      clear->clip.pixels.bottom >= area.bottom)
    return;
  owed.prepare(target_, top_, bottom_);
}

// Reads the target alone: what was drawn in a layer is included only once that layer is closed.
void BandRenderer::copy_out(const DxgiSurface::SharedRows& rows) const {
  rows.copy_out(target_.pixels, std::size_t(target_.stride), top_, bottom_);
}

// The result borrows the layer's or the target's pixels, so it must not outlive them. The target's
// buffer starts at row top_, which is also the origin: with top_ 64, device row 70 is buffer row
// 6.
Surface BandRenderer::current_surface() {
  if (!layers_.empty()) {
    BandLayer& layer = layers_.back();
    const int width = layer.bounds.right - layer.bounds.left;
    return {{reinterpret_cast<std::uint8_t*>(layer.pixels.data()), width,
             layer.bounds.bottom - layer.bounds.top, std::ptrdiff_t{width} * 4},
            layer.bounds.left,
            layer.bounds.top};
  }
  return {
      {target_.pixels + std::ptrdiff_t{top_} * target_.stride, target_.width, bottom_ - top_, target_.stride},
      0,
      top_};
}

engine::FillOptions BandRenderer::band_options(engine::FillOptions options) const {
  options.band_top = top_;
  options.band_bottom = bottom_;
  return options;
}

void BandRenderer::paint(const PaintShape& shape) {
  // Tested before the source is made, so a band the shape misses doesn't pay for one. Both bottoms
  // are exclusive.
  if (shape.bottom <= top_ || shape.top >= bottom_) return;
  const Surface surface = current_surface();
  // Made anew for each band and declared before the sink, which keeps a pointer to it.
  std::unique_ptr<PixelSource> source = shape.source ? shape.source() : nullptr;
  std::optional<PaintSink> sink;
  if (source)
    sink.emplace(surface, shape.clip, *source, shape.opacity);
  else
    sink.emplace(surface, shape.clip, shape.color);
  const engine::FillOptions options = band_options(shape.options);
  switch (shape.kind) {
    case PaintShape::Kind::FillOne:
      engine::fill_path(*shape.shape.paths.front(), shape.transform, options, *sink);
      break;
    case PaintShape::Kind::FillAsOne:
      engine::fill_paths(shape.shape.paths, shape.mode, shape.transform, options, *sink);
      break;
    // Strokes are blended one after another, so a translucent colour builds up where two paths
    // cross, unlike FillAsOne, which gives all paths to one fill.
    case PaintShape::Kind::StrokeEach:
      for (const engine::Path* path : shape.shape.paths)
        engine::stroke_path(*path, shape.width, shape.style, shape.transform, options, *sink);
      break;
  }
}

void BandRenderer::paint(const PaintMasks& masks) {
  PaintSink sink(current_surface(), masks.clip, masks.color);
  for (const PaintMasks::Mask& mask : masks.masks) {
    // A mask at rows 60..70 in a band 64..128 draws rows 64..70, reading from its fifth row on.
    // The sink cuts the columns.
    const int first = std::max(mask.top, top_), end = std::min(mask.top + mask.height, bottom_);
    for (int y = first; y < end; ++y)
      sink.blend_row(y, mask.left, mask.width,
                     masks.coverage.data() + mask.offset + std::size_t(y - mask.top) * mask.width);
  }
}

void BandRenderer::clear(const ClearArea& clear) {
  const Surface surface = current_surface();
  const ClipRegion& clip = clear.clip;
  const engine::IntRect area = intersect(clip.pixels, surface.bounds());
  if (is_empty(area)) return;
  if (!clip.soft) {
    // The buffer passed starts at the area's first pixel, so the rectangle is relative to it, not
    // in device coordinates.
    engine::fill_solid({reinterpret_cast<std::uint8_t*>(surface.at(area.left, area.top)),
                        area.right - area.left, area.bottom - area.top, surface.buffer.stride},
                       {0, 0, area.right - area.left, area.bottom - area.top}, clear.color);
    return;
  }
  // Partly clipped pixels take the clear colour in proportion to their coverage.
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = surface.at(area.left, y);
    for (int x = area.left; x < area.right; ++x) {
      const std::uint32_t c = clip.coverage(x, y);
      std::uint32_t& pixel = row[x - area.left];
      std::uint32_t mixed = 0;
      // Each of the four channels, alpha included, is interpolated rather than blended over, so
      // clearing to transparent also fades the edge. At coverage 64 the weights are 64 new and 191
      // old.
      for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t old_value = (pixel >> shift) & 0xFF, new_value = (clear.color >> shift) & 0xFF;
        mixed |= (engine::mul255(new_value, c) + engine::mul255(old_value, 255 - c)) << shift;
      }
      pixel = mixed;
    }
  }
}

void BandRenderer::open(const OpenLayer& layer) {
  const Surface parent = current_surface();
  // A layer at rows 100..200 in a band 64..128 keeps 100..128. One at 200..300 becomes 200..200:
  // it has no rows but is still pushed, so that its CloseLayer pops the right entry.
  const int top = std::clamp(top_, layer.bounds.top, layer.bounds.bottom);
  const int bottom = std::clamp(bottom_, top, layer.bounds.bottom);
  BandLayer band{
      {layer.bounds.left, top, layer.bounds.right, bottom}, {}, {}, layer.opacity, layer.ignore_alpha};
  const int width = band.bounds.right - band.bounds.left, height = bottom - top;
  band.pixels.assign(std::size_t(std::max(width, 0)) * height, 0);
  if (layer.from_background)
    for (int y = 0; y < height; ++y)
      std::copy_n(parent.at(band.bounds.left, top + y), width, band.pixels.data() + std::size_t(y) * width);
  if (layer.masked) {
    // Starts at zero, so whatever the mask's paths don't cover stays hidden when the layer closes.
    band.mask.assign(band.pixels.size(), 0);
    MaskSink sink(band.mask.data(), band.bounds);
    engine::FillOptions options;
    options.clip = layer.bounds;
    options.antialias = layer.mask_antialias;
    engine::fill_paths(layer.mask.paths, layer.mask_mode, layer.mask_transform, band_options(options), sink);
  }
  layers_.push_back(std::move(band));
}

void BandRenderer::close() {
  if (layers_.empty()) return;
  // Taken off the stack first, so that current_surface() gives the surface beneath, not the layer
  // itself.
  BandLayer layer = std::move(layers_.back());
  layers_.pop_back();
  const Surface parent = current_surface();
  const int width = layer.bounds.right - layer.bounds.left;
  std::vector<std::uint8_t> weights(std::size_t(std::max(width, 0)));
  for (int y = layer.bounds.top; y < layer.bounds.bottom; ++y) {
    std::uint32_t* source = layer.pixels.data() + std::size_t(y - layer.bounds.top) * width;
    // Must precede the blend: a pixel never drawn on, 0, becomes opaque black and covers what is
    // beneath.
    if (layer.ignore_alpha)
      for (int x = 0; x < width; ++x) source[x] |= 0xFF000000u;
    std::uint32_t* dst = parent.at(layer.bounds.left, y);
    // No mask means full coverage, leaving opacity as the only weight.
    if (layer.mask.empty()) {
      engine::blend_over_uniform(dst, source, width, layer.opacity);
      continue;
    }
    const std::uint8_t* mask = layer.mask.data() + std::size_t(y - layer.bounds.top) * width;
    // Mask and opacity multiply: 128 with 128 weighs about 64 of 255.
    for (int x = 0; x < width; ++x) weights[x] = std::uint8_t(engine::mul255(mask[x], layer.opacity));
    engine::blend_over(dst, source, width, weights.data());
  }
}

}  // namespace tessalind::platform::d2d
