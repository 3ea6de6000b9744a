// The 2D engine beside cairo: the same shapes, the same antialiasing, one run. Every case
// draws 1000 seeded random shapes, semi-transparent, on a 512 x 512 target; its time is
// the median of several rounds taken in turns with cairo's, and the two pictures are
// compared at the end.
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/d2d/geometry/shapes.h"
#include "platform/d2d/raster/compose.h"
#include "platform/d2d/raster/render.h"

namespace {

using namespace tessalind::d2d;

// Both pictures are squares of this side. make_items subtracts the shape size from it to get the
// range of positions, so it must not fall below the largest size main asks for, 256.
constexpr int kTarget = 512;
constexpr int kCalls = 1000;
// Odd, so that the median is one measured round: of 7 sorted times, index 3 has three on either
// side.
constexpr int kRounds = 7;
constexpr float kStrokeWidth = 2;

enum class Shape { RectAligned, RectFractional, RectRotated, RoundRect, Triangle, Polygon, Complex };

struct Case {
  std::string name;
  Shape shape;
  bool stroke;
  // make_items draws two random numbers per vertex from the same generator as the rest, so another
  // count here also changes the position and colour of the items that follow.
  int vertices;  // polygons only
  FillMode mode;
};

struct Item {
  float x, y, angle;
  // Straight colour, not premultiplied. draw_ours premultiplies it before packing, while
  // draw_cairo passes it as it is, because cairo takes straight colour and premultiplies on its
  // own.
  std::uint8_t r, g, b, a;
  std::vector<Point> points;  // polygon vertices, relative to (x, y)
};

// Builds the scene once for both engines: the same case, size and seed give the same items, so a
// difference between the pictures comes from the drawing and not from the input.
std::vector<Item> make_items(const Case& c, int size, std::uint32_t seed) {
  std::mt19937 random(seed);
  // The upper bound keeps the unrotated size box inside the target: for size 256 the corner lies
  // between 0 and 256. A rotated corner or the outer half of a stroke can still cross the edge.
  std::uniform_real_distribution<float> position(0, static_cast<float>(kTarget - size));
  std::uniform_real_distribution<float> unit(0, 1);
  std::uniform_int_distribution<int> channel(0, 255), alpha(64, 192);
  std::vector<Item> items(kCalls);
  for (Item& item : items) {
    item.x = position(random);
    item.y = position(random);
    // Whole coordinates put the sides on pixel boundaries, so a fill has no partly covered pixels.
    // A stroke 2 wide on such a side also covers whole pixels, one to the left of it and one to
    // the right.
    if (c.shape == Shape::RectAligned) {
      item.x = std::floor(item.x);
      item.y = std::floor(item.y);
    }
    // Drawn for whichever shape is asked for, though just RectRotated uses it, so the random
    // sequence runs the same way through every kind of item.
    item.angle = unit(random) * 2 * std::numbers::pi_v<float>;
    // Neither bound is near 0 or 255, so a shape is never invisible or opaque and its pixels have
    // to be blended with what lies below.
    item.a = static_cast<std::uint8_t>(alpha(random));
    item.r = static_cast<std::uint8_t>(channel(random));
    item.g = static_cast<std::uint8_t>(channel(random));
    item.b = static_cast<std::uint8_t>(channel(random));
    const int count = c.shape == Shape::Triangle ? 3 : c.vertices;
    // The braces matter: they evaluate from left to right, so x is drawn before y. As arguments of
    // an ordinary call the order would be up to the compiler.
    for (int i = 0; i < count; ++i) item.points.push_back({unit(random) * size, unit(random) * size});
  }
  return items;
}

// The complex path: a five-lobed flower of cubics around a square hole, in a size box.
template <typename MoveTo, typename CubicTo, typename LineTo, typename Close>
void complex_path(float x, float y, float size, MoveTo move_to, CubicTo cubic_to, LineTo line_to,
                  Close close) {
  // The outline is handed over through callbacks, so both engines receive the same coordinates,
  // already rounded to float, and differ just in how they turn them into pixels.
  const float cx = x + size / 2, cy = y + size / 2, r = size / 2;
  auto polar = [&](double angle, double radius) {
    return Point{static_cast<float>(cx + radius * std::cos(angle)),
                 static_cast<float>(cy + radius * std::sin(angle))};
  };
  // The outline starts at angle 0 on the inner radius. In a box of 32 at the origin, r is 16 and
  // the centre (16, 16), so the first point is (22.4, 16).
  move_to(polar(0, r * 0.4));
  for (int i = 0; i < 5; ++i) {
    const double a = i * 2 * std::numbers::pi / 5, step = 2 * std::numbers::pi / 5;
    // A lobe spans 72 degrees. It starts and ends at 0.4 r, where its neighbours meet it, and the
    // two control points at 1.1 r pull it outwards. The curve itself reaches about 0.8 r at its
    // middle, so the flower stays inside the box.
    cubic_to(polar(a + step * 0.1, r * 1.1), polar(a + step * 0.9, r * 1.1), polar(a + step, r * 0.4));
  }
  close();
  // The square runs against the direction of the flower, so under the Winding rule the counts
  // cancel, 1 - 1 = 0, and the middle stays empty. In the same direction they would add to 2 and
  // fill it. Its corners lie at about 0.35 r, inside the 0.4 r where the lobes meet.
  move_to({cx - r * 0.25f, cy - r * 0.25f});
  line_to({cx - r * 0.25f, cy + r * 0.25f});
  line_to({cx + r * 0.25f, cy + r * 0.25f});
  line_to({cx + r * 0.25f, cy - r * 0.25f});
  close();
}

// Leaves in path and transform what draw_ours needs for one item. Both are outputs and are
// overwritten in full, so nothing of the previous item may survive here.
void build_ours(const Case& c, const Item& item, int size, Path& path, Transform& transform) {
  const float s = static_cast<float>(size);
  // The polygon and complex branches append figures to the path they are given, so without this
  // they would draw the earlier items again.
  path.clear();
  path.set_fill_mode(c.mode);
  transform = Transform::identity();
  switch (c.shape) {
    case Shape::RectAligned:
    case Shape::RectFractional:
      path = rectangle_path({item.x, item.y, item.x + s, item.y + s});
      break;
    case Shape::RectRotated: {
      const float cs = std::cos(item.angle), sn = std::sin(item.angle);
      const float cx = item.x + s / 2, cy = item.y + s / 2;
      // A rotation about the centre of the square: the offsets are chosen so that (cx, cy) maps to
      // itself. With a quarter turn and the centre at (10, 10) the matrix is {0, 1, -1, 0, 20, 0},
      // and (15, 10) goes to (10, 15), the same sense as cairo_rotate.
      transform = {cs, sn, -sn, cs, cx - cs * cx + sn * cy, cy - sn * cx - cs * cy};
      path = rectangle_path({item.x, item.y, item.x + s, item.y + s});
      break;
    }
    case Shape::RoundRect:
      path = rounded_rectangle_path({item.x, item.y, item.x + s, item.y + s}, s / 4, s / 4);
      break;
    case Shape::Triangle:
    case Shape::Polygon:
      // Reads the first vertex without asking, so a Triangle or Polygon case needs a vertex count
      // of at least one.
      path.begin_figure({item.x + item.points[0].x, item.y + item.points[0].y}, true);
      for (std::size_t i = 1; i < item.points.size(); ++i)
        path.line_to({item.x + item.points[i].x, item.y + item.points[i].y});
      path.end_figure(true);
      break;
    case Shape::Complex:
      complex_path(
          item.x, item.y, s, [&](Point p) { path.begin_figure(p, true); },
          [&](Point a, Point b, Point e) { path.cubic_to(a, b, e); }, [&](Point p) { path.line_to(p); },
          [&] { path.end_figure(true); });
      break;
  }
  // Set again because the rectangle branches assign a newly made path over the one that was given
  // the mode above.
  path.set_fill_mode(c.mode);
}

void draw_ours(const Case& c, const std::vector<Item>& items, int size, const PixelBuffer& target) {
  // Kept between calls, so one path object serves the whole benchmark and is refilled by
  // build_ours for each item. It also means that this function can't run on two threads at once.
  static Path path;
  StrokeStyleDesc style;
  style.line_join = LineJoin::MiterOrBevel;  // as cairo's miter join: a bevel past the limit
  const FillOptions options{{0, 0, kTarget, kTarget}, true, 0};
  for (const Item& item : items) {
    Transform transform;
    build_ours(c, item, size, path, transform);
    // Channels go in as blue, green, red, alpha, each colour already scaled by alpha: red 200 at
    // alpha 128 becomes about 100. This has to give the same layout as cairo's ARGB32 pixels, or
    // mean_difference would compare different channels.
    const std::uint32_t color = pack_premultiplied(static_cast<std::uint8_t>(mul255(item.b, item.a)),
                                                   static_cast<std::uint8_t>(mul255(item.g, item.a)),
                                                   static_cast<std::uint8_t>(mul255(item.r, item.a)), item.a);
    // The colour belongs to the sink, so a new one is made for each item.
    SolidColorSink sink(target, color);
    if (c.stroke)
      stroke_path(path, kStrokeWidth, &style, transform, options, sink);
    else
      fill_path(path, transform, options, sink);
  }
}

// Follows build_ours branch by branch. A shape changed in one must be changed in the other, or the
// picture difference stops measuring the rasterisers.
void draw_cairo(const Case& c, const std::vector<Item>& items, int size, cairo_t* cr) {
  const double s = size;
  cairo_set_line_width(cr, kStrokeWidth);
  cairo_set_fill_rule(cr, c.mode == FillMode::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  for (const Item& item : items) {
    cairo_set_source_rgba(cr, item.r / 255.0, item.g / 255.0, item.b / 255.0, item.a / 255.0);
    cairo_new_path(cr);
    switch (c.shape) {
      case Shape::RectAligned:
      case Shape::RectFractional:
        cairo_rectangle(cr, item.x, item.y, s, s);
        break;
      case Shape::RectRotated:
        cairo_save(cr);
        // The transform applies to points in the reverse order of the calls: the centre is moved
        // to the origin, turned, and moved back. This is the product that build_ours writes out as
        // one matrix.
        cairo_translate(cr, item.x + s / 2, item.y + s / 2);
        cairo_rotate(cr, item.angle);
        cairo_translate(cr, -(item.x + s / 2), -(item.y + s / 2));
        cairo_rectangle(cr, item.x, item.y, s, s);
        // Restoring brings back the old transform but leaves the path alone, as cairo stored its
        // points already transformed. The fill or stroke below therefore runs with the plain
        // transform.
        cairo_restore(cr);
        break;
      case Shape::RoundRect: {
        const double r = s / 4, x = item.x, y = item.y;
        cairo_new_sub_path(cr);
        // cairo_arc first draws a line from the current point to the start of the arc, so the
        // straight sides come from the gaps between the four corners and the last one from
        // cairo_close_path. For s = 32 the radius is 8, as in build_ours.
        cairo_arc(cr, x + s - r, y + r, r, -std::numbers::pi / 2, 0);
        cairo_arc(cr, x + s - r, y + s - r, r, 0, std::numbers::pi / 2);
        cairo_arc(cr, x + r, y + s - r, r, std::numbers::pi / 2, std::numbers::pi);
        cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
        cairo_close_path(cr);
        break;
      }
      case Shape::Triangle:
      case Shape::Polygon:
        cairo_move_to(cr, item.x + item.points[0].x, item.y + item.points[0].y);
        for (std::size_t i = 1; i < item.points.size(); ++i)
          cairo_line_to(cr, item.x + item.points[i].x, item.y + item.points[i].y);
        cairo_close_path(cr);
        break;
      case Shape::Complex:
        complex_path(
            item.x, item.y, static_cast<float>(s), [&](Point p) { cairo_move_to(cr, p.x, p.y); },
            [&](Point a, Point b, Point e) { cairo_curve_to(cr, a.x, a.y, b.x, b.y, e.x, e.y); },
            [&](Point p) { cairo_line_to(cr, p.x, p.y); }, [&] { cairo_close_path(cr); });
        break;
    }
    if (c.stroke)
      cairo_stroke(cr);
    else
      cairo_fill(cr);
  }
}

// Times two ways of drawing the same thing in alternate rounds, so that a busy moment of a
// shared machine falls on both alike; the medians, in milliseconds.
struct Medians {
  double first, second;
};

// The resets run outside the timed span. Each comes just before its drawing and nothing is cleared
// afterwards, so the pictures of the last round remain in the buffers for main to compare.
Medians alternate_medians(const std::function<void()>& first, const std::function<void()>& reset_first,
                          const std::function<void()>& second, const std::function<void()>& reset_second) {
  std::vector<double> a, b;
  auto time = [](const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  for (int round = 0; round < kRounds; ++round) {
    reset_first();
    a.push_back(time(first));
    reset_second();
    b.push_back(time(second));
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return {a[a.size() / 2], b[b.size() / 2]};
}

// The mean absolute difference per channel, on a scale of 0 to 255. Two one-pixel pictures
// 0x80102030 and 0x80102034 differ by 4 in one channel of four, which gives 1. Both vectors must
// have the same length and must not be empty.
double mean_difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  double sum = 0;
  // The bytes are turned into int before subtracting, since 3 - 5 in unsigned arithmetic would
  // wrap to a huge number. The shift binds tighter than the mask, so no parentheses are needed.
  for (std::size_t i = 0; i < a.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8)
      sum += std::abs(static_cast<int>(a[i] >> shift & 0xff) - static_cast<int>(b[i] >> shift & 0xff));
  return sum / (4.0 * a.size());
}

// Twelve fills and nine strokes, which main runs at four sizes each, 84 lines in a full run. The
// names are what the command-line argument is matched against, so "stroke_poly" selects the three
// stroked polygons.
std::vector<Case> suite() {
  std::vector<Case> cases;
  for (bool stroke : {false, true}) {
    const std::string kind = stroke ? "stroke_" : "fill_";
    cases.push_back({kind + "rect_aligned", Shape::RectAligned, stroke, 4, FillMode::Winding});
    cases.push_back({kind + "rect_fractional", Shape::RectFractional, stroke, 4, FillMode::Winding});
    cases.push_back({kind + "rect_rotated", Shape::RectRotated, stroke, 4, FillMode::Winding});
    cases.push_back({kind + "round_rect", Shape::RoundRect, stroke, 4, FillMode::Winding});
    cases.push_back({kind + "triangle", Shape::Triangle, stroke, 3, FillMode::Winding});
    // A fill is measured under both rules, since random polygons cross themselves and the rules
    // then fill different areas. The outline of a stroke doesn't depend on the rule, so one case
    // is enough there.
    for (int n : {10, 20, 40}) {
      if (stroke) {
        cases.push_back({kind + "polygon" + std::to_string(n), Shape::Polygon, stroke, n, FillMode::Winding});
      } else {
        cases.push_back({kind + "polygon" + std::to_string(n) + "_nonzero", Shape::Polygon, stroke, n,
                         FillMode::Winding});
        cases.push_back({kind + "polygon" + std::to_string(n) + "_evenodd", Shape::Polygon, stroke, n,
                         FillMode::Alternate});
      }
    }
    cases.push_back({kind + "complex", Shape::Complex, stroke, 0, FillMode::Winding});
  }
  return cases;
}

// Clear of a whole 2048 x 2048 target with fill_solid beside memset of the same bytes,
// the two taking turns so that both see the same machine.
void solid_fill_line() {
  constexpr int kSide = 2048;
  // The vector writes its zeros here, so the pages are already in memory before the first timed
  // round.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSide) * kSide);
  const PixelBuffer buffer{reinterpret_cast<std::uint8_t*>(pixels.data()), kSide, kSide, kSide * 4};
  const double bytes = 4.0 * kSide * kSide;
  std::vector<double> fill_times, memset_times;
  auto time = [](auto&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  for (int round = 0; round < 9; ++round) {
    // The colour changes from round to round, blue going from 30 to 38, so no round rewrites the
    // bytes of the one before.
    const std::uint32_t colour = pack_premultiplied(10, 20, static_cast<std::uint8_t>(30 + round), 255);
    fill_times.push_back(time([&] { fill_solid(buffer, {0, 0, kSide, kSide}, colour); }));
    memset_times.push_back(time([&] { std::memset(pixels.data(), round, static_cast<std::size_t>(bytes)); }));
  }
  std::sort(fill_times.begin(), fill_times.end());
  std::sort(memset_times.begin(), memset_times.end());
  // Index 4 is the middle of nine sorted times. Bytes per millisecond divided by 1e6 are gigabytes
  // per second: 16,777,216 bytes in 2 ms give 8.39.
  std::printf("solid fill %dx%d: %.2f GB/s memset: %.2f GB/s\n", kSide, kSide, bytes / fill_times[4] / 1e6,
              bytes / memset_times[4] / 1e6);
}

}  // namespace

// An argument keeps only the cases whose name contains it (for working on one shape).
int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  std::vector<std::uint32_t> ours(kTarget * kTarget), theirs(kTarget * kTarget);
  // A view of the vector's own memory, as is the cairo surface over theirs. Neither vector may be
  // resized while these are in use.
  const PixelBuffer target{reinterpret_cast<std::uint8_t*>(ours.data()), kTarget, kTarget, kTarget * 4};
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(theirs.data()), CAIRO_FORMAT_ARGB32, kTarget, kTarget, kTarget * 4);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_tolerance(cr, 0.1);
  // The sum of logarithms gives a geometric mean at the end. Speedups of 2 and 0.5 average to 1
  // that way, where an arithmetic mean would claim 1.25.
  double log_sum = 0, worst_speedup = 1e30, worst_difference = 0;
  int count = 0;
  std::uint32_t seed = 1;
  for (const Case& c : suite()) {
    // A case left out here doesn't advance the seed, so a filtered run draws other random shapes
    // for a case than the full run does.
    if (c.name.find(only) == std::string::npos) continue;
    for (int size : {8, 32, 128, 256}) {
      const std::vector<Item> items = make_items(c, size, seed++);
      const Medians times = alternate_medians([&] { draw_ours(c, items, size, target); },
                                              [&] { std::fill(ours.begin(), ours.end(), 0u); },
                                              [&] {
                                                // The flush is inside the timed part so that any
                                                // drawing cairo has put off is counted as well.
                                                draw_cairo(c, items, size, cr);
                                                cairo_surface_flush(surface);
                                              },
                                              [&] {
                                                // The clear writes to the pixels behind cairo's
                                                // back. Cairo asks for a flush before such writes
                                                // and for cairo_surface_mark_dirty after them, or it
                                                // may work from stale contents.
                                                cairo_surface_flush(surface);
                                                std::fill(theirs.begin(), theirs.end(), 0u);
                                                cairo_surface_mark_dirty(surface);
                                              });
      const double ours_ms = times.first, cairo_ms = times.second;
      const double difference = mean_difference(ours, theirs);
      // Above 1 means that this engine took less time than cairo.
      const double speedup = cairo_ms / ours_ms;
      std::printf("%s %d ours=%.3f cairo=%.3f speedup=%.2f diff=%.3f\n", c.name.c_str(), size, ours_ms,
                  cairo_ms, speedup, difference);
      std::fflush(stdout);
      log_sum += std::log(speedup);
      worst_speedup = std::min(worst_speedup, speedup);
      worst_difference = std::max(worst_difference, difference);
      ++count;
    }
  }
  // Both are released before main returns, because the surface still points into theirs, which is
  // freed at that moment.
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  solid_fill_line();
  // When the argument matches no case there is nothing to average, and the division would be 0 /
  // 0.
  if (count > 0)
    std::printf("geomean speedup over cairo: %.2f, worst case: %.2f, worst image difference: %.3f\n",
                std::exp(log_sum / count), worst_speedup, worst_difference);
  return 0;
}
