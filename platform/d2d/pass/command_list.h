// A drawing pass as it was recorded: each command holds what it needs to draw itself into
// any band of the target later (its paths, kept alive, its transform, clip and paint), so the
// pass may be rendered at its end, at a flush or before its pixels are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <variant>
#include <vector>

#include "platform/d2d/paint_sink.h"
#include "platform/d2d/raster/render.h"
#include "platform/d2d/resource.h"
#include "platform/d2d/stroke/stroke_style.h"

namespace tessalind::platform::d2d {

// The paths of a shape: those of a geometry (kept alive by `keep`) or one made for the call.
struct ShapePaths {
  std::vector<const engine::Path*> paths;
  std::shared_ptr<const engine::Path> own;
  ComPtr<IUnknown> keep;
};

// A fill or a stroke in one colour or with the pixels of a source (a bitmap).
struct PaintShape {
  enum class Kind { FillOne, FillAsOne, StrokeEach };
  Kind kind = Kind::FillOne;
  ShapePaths shape;
  engine::FillMode mode{};                         // FillAsOne
  float width = 0;                                 // StrokeEach
  const engine::StrokeStyleDesc* style = nullptr;  // StrokeEach; null: solid
  ComPtr<IUnknown> keep_style;
  engine::Transform transform{};
  engine::FillOptions options;  // the clip cut to the surface the shape was drawn on
  ClipRegion clip;
  std::uint32_t color = 0;
  // Set: the pixels painted, one source per band, weighted by opacity.
  std::function<std::unique_ptr<PixelSource>()> source;
  ComPtr<IUnknown> keep_source;
  std::uint8_t opacity = 255;
  // The device rows the shape may reach (a band outside them skips it); all until bounded.
  int top = std::numeric_limits<int>::min(), bottom = std::numeric_limits<int>::max();
  // Bounds the rows by the transformed paths, `reach` device pixels around them (a stroke's
  // outline), with a margin for antialiasing and flattening.
  void bound_rows(float reach);
};

// Glyph masks in one colour, copied when the run was drawn.
struct PaintMasks {
  struct Mask {
    int left, top, width, height;
    std::size_t offset;  // into coverage; rows width apart
  };
  std::vector<Mask> masks;
  std::vector<std::uint8_t> coverage;
  ClipRegion clip;
  std::uint32_t color = 0;
};

// Clear under the clip in force.
struct ClearArea {
  ClipRegion clip;
  std::uint32_t color = 0;
};

// A layer: its bounds in device pixels, how it starts and how it goes back at its close.
struct OpenLayer {
  engine::IntRect bounds{};
  std::uint8_t opacity = 255;
  bool ignore_alpha = false;
  bool from_background = false;
  bool masked = false;
  ShapePaths mask;
  engine::FillMode mask_mode{};
  engine::Transform mask_transform{};
  bool mask_antialias = true;
};

struct CloseLayer {};

using Command = std::variant<PaintShape, PaintMasks, ClearArea, OpenLayer, CloseLayer>;

class CommandList {
 public:
  // What a list may hold before it is rendered and emptied: past this the pass renders what
  // it has and goes on recording.
  static constexpr std::size_t most_bytes = std::size_t{64} << 20;

  void add(Command command);
  bool empty() const { return commands_.empty(); }
  // At most how many pixels the commands touch (rows reached times the clip's width): below a
  // few million a list is rendered quicker on one thread than the workers wake.
  std::size_t work() const { return work_; }
  bool full() const { return bytes_ >= most_bytes; }
  const std::vector<Command>& commands() const { return commands_; }
  void clear();

 private:
  std::vector<Command> commands_;
  std::size_t bytes_ = 0;
  std::size_t work_ = 0;
};

}  // namespace tessalind::platform::d2d
