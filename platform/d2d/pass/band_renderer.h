// Renders recorded commands into one band of rows of a target: each command drawn cut to the
// band, in order, with the band's own part of every open layer. The pixels of a band are those
// a render of the whole target gives them, whatever rows the band holds.
#pragma once

#include <vector>

#include "platform/d2d/initial_rows.h"
#include "platform/d2d/pass/command_list.h"

namespace tessalind::platform::d2d {

class BandRenderer {
 public:
  // Rows top..bottom (exclusive) of target.
  BandRenderer(const engine::PixelBuffer& target, int top, int bottom);

  void draw(const Command& command);
  // Gives the band's rows of the target what they owe, unless `next`, the command to be drawn
  // on them next, replaces those pixels whatever they hold.
  void prepare(const InitialRows& owed, const Command* next);
  // Copies the band's part of `rows` out of the target.
  void copy_out(const DxgiSurface::SharedRows& rows) const;
  // Whether a layer opened in an earlier run is still open here.
  bool has_open_layers() const { return !layers_.empty(); }
  // What the band draws into now: the target's rows, or the top layer open in the band.
  Surface current_surface();

 private:
  struct BandLayer {
    engine::IntRect bounds;  // the layer's bounds cut to the band
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> mask;  // empty: no geometric mask
    std::uint8_t opacity;
    bool ignore_alpha;
  };

  engine::FillOptions band_options(engine::FillOptions options) const;
  void paint(const PaintShape& shape);
  void paint(const PaintMasks& masks);
  void clear(const ClearArea& clear);
  void open(const OpenLayer& layer);
  void close();

  engine::PixelBuffer target_;
  int top_, bottom_;
  std::vector<BandLayer> layers_;
};

}  // namespace tessalind::platform::d2d
