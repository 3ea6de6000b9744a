// Builds paths, stroke styles and transforms from the bytes, then fills, strokes and
// combines them on a small target, antialiased or aliased.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/d2d/geometry/combine.h"
#include "platform/d2d/raster/compose.h"
#include "platform/d2d/raster/render.h"

namespace {

using namespace tessalind::d2d;

// Turns the input into two paths, two transforms, a stroke style and fill options, then runs the
// fills, a stroke, a combine and a bounds query over a 64 × 48 pixel buffer. One Bytes cursor goes
// by reference through all the readers, so what a byte means depends on how much was read before
// it, and adding a read shifts the meaning of the rest of the input. Results are not checked; the
// calls only have to come back.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Mostly coordinates on and around the target; now and then any float at all.
  float coordinate() {
    // Kinds 0 to 223, seven in eight, give a multiple of 0.75 from -96 to 95.25 plus up to 0.78:
    // kind 9 and byte 10 give 7.5 + 0.26 = 7.76. The other kinds take four raw bytes, so NaN and
    // infinity can come out.
    const std::uint8_t kind = byte();
    if (kind < 224) return static_cast<float>(static_cast<std::int8_t>(byte())) * 0.75f + kind % 7 * 0.13f;
    float value;
    std::uint8_t raw[4] = {byte(), byte(), byte(), byte()};
    std::memcpy(&value, raw, 4);
    return value;
  }
  Point point() { return {coordinate(), coordinate()}; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

Path read_path(Bytes& in) {
  Path path;
  path.set_fill_mode(in.byte() & 1 ? FillMode::Winding : FillMode::Alternate);
  const int commands = in.byte();
  // Past the end byte() returns 0, which would select begin_figure over and over, so the loop
  // stops with the input even when commands is larger.
  for (int i = 0; i < commands && !in.empty(); ++i) {
    switch (in.byte() % 8) {
      case 0:
        path.begin_figure(in.point(), in.byte() & 1);
        break;
      case 1:
      case 2:
        path.line_to(in.point());
        break;
      case 3: {
        // A statement of its own puts the control point's bytes before the end point's; the
        // evaluation order of two function arguments is unspecified.
        const Point c = in.point();
        path.quadratic_to(c, in.point());
        break;
      }
      case 4: {
        const Point c1 = in.point(), c2 = in.point();
        path.cubic_to(c1, c2, in.point());
        break;
      }
      case 5: {
        const Point end = in.point();
        const float rx = in.coordinate(), ry = in.coordinate(), rotation = in.coordinate() * 4;
        const std::uint8_t flags = in.byte();
        path.arc_to(end, rx, ry, rotation,
                    flags & 1 ? SweepDirection::Clockwise : SweepDirection::CounterClockwise,
                    flags & 2 ? ArcSize::Large : ArcSize::Small);
        break;
      }
      case 6:
        path.end_figure(in.byte() & 1);
        break;
      case 7:
        path.set_segment_flags(in.byte() % 4);
        break;
    }
  }
  path.end_figure(in.byte() & 1);
  return path;
}

Transform read_transform(Bytes& in) {
  // An exhausted input reads 0 here and so gets the identity.
  if (in.byte() % 4 == 0) return Transform::identity();
  return {in.coordinate() / 16, in.coordinate() / 16, in.coordinate() / 16,
          in.coordinate() / 16, in.coordinate(),      in.coordinate()};
}

StrokeStyleDesc read_style(Bytes& in) {
  StrokeStyleDesc style;
  style.start_cap = static_cast<CapStyle>(in.byte() % 4);
  style.end_cap = static_cast<CapStyle>(in.byte() % 4);
  style.dash_cap = static_cast<CapStyle>(in.byte() % 4);
  style.line_join = static_cast<LineJoin>(in.byte() % 4);
  style.miter_limit = in.coordinate() / 8;
  style.dash_style = static_cast<DashStyle>(in.byte() % 6);
  style.dash_offset = in.coordinate() / 8;
  const int dashes = in.byte() % 9;
  for (int i = 0; i < dashes; ++i) style.dashes.push_back(in.coordinate() / 16);
  style.transform_type = static_cast<StrokeTransformType>(in.byte() % 3);
  return style;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  constexpr int kWidth = 64, kHeight = 48;
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  const PixelBuffer target{reinterpret_cast<std::uint8_t*>(pixels.data()), kWidth, kHeight, kWidth * 4};
  const Path a = read_path(in);
  const Path b = read_path(in);
  const Transform transform = read_transform(in);
  const Transform b_to_a = read_transform(in);
  const StrokeStyleDesc style = read_style(in);
  const float width = in.coordinate() / 8;
  const std::uint8_t options = in.byte();
  // The bits act independently: options 6 gives 5, 0, 64, 30 for the rectangle. Bit 3 also reads
  // another coordinate, which moves the reads that follow.
  const FillOptions fill{{options & 2 ? 5 : 0, 0, kWidth, options & 4 ? 30 : kHeight},
                         (options & 1) == 0,
                         (options & 8) ? in.coordinate() / 64 : 0};
  const std::uint32_t color = clamp_to_alpha(pack_premultiplied(in.byte(), in.byte(), in.byte(), in.byte()));
  SolidColorSink sink(target, color);

  fill_path(a, transform, fill, sink);
  stroke_path(a, width, (options & 16) ? nullptr : &style, transform, fill, sink);
  Path combined;
  combine(a, b, b_to_a, static_cast<CombineMode>(in.byte() % 5), in.coordinate() / 64, combined);
  const Path* group[] = {&a, &b, &combined};
  fill_paths(group, options & 32 ? FillMode::Winding : FillMode::Alternate, transform, fill, sink);
  Rect bounds;
  combined.bounds(transform, &bounds);
  // -3 and 1000 lie outside the target, and pixels holds exactly 64 × 48 values, so a fill that
  // did not clip would write past the buffer.
  fill_solid(target, {-3, 10, 20, 1000}, color);
  return 0;
}
