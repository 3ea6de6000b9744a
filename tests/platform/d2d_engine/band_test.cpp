// Drawing in bands of rows: every shape drawn band by band, with the bands cut anywhere, gives
// the bytes of one drawing of every row.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "platform/d2d/geometry/shapes.h"
#include "platform/d2d/raster/compose.h"
#include "platform/d2d/raster/render.h"
#include "tests/platform/d2d_engine/canvas.h"

namespace tessalind::d2d {
namespace {

using testing::Canvas;

// Renders a set of fills and strokes twice, once in a single call and once in successive bands of
// rows, and counts the pixels that differ. The path builders make the geometry, cases() binds it
// to fill or stroke calls that take FillOptions and a sink, and the tests vary only the clip, the
// antialiasing and the band limits in those options. The bands of one picture share a canvas and
// blend a translucent colour, so a row drawn twice shows up just as a missing row does.
constexpr int kSize = 211;  // bands of uneven heights

// Visits points on a circle `step` places apart. `step` and `points` must share no factor for the
// figure to reach each point once: 7 and 3 give 0, 3, 6, 2, 5, 1, 4.
Path star(int points, int step, Point centre, float radius, FillMode mode) {
  Path path;
  path.set_fill_mode(mode);
  for (int i = 0; i < points; ++i) {
    const double angle = 2 * std::numbers::pi * (i * step % points) / points + 0.1;
    const Point p{centre.x + radius * float(std::cos(angle)), centre.y + radius * float(std::sin(angle))};
    if (i == 0)
      path.begin_figure(p, true);
    else
      path.line_to(p);
  }
  path.end_figure(true);
  return path;
}

Path polyline(int count, float amplitude) {
  Path path;
  path.begin_figure({5, 100}, false);
  // Every third point is flipped and shrunk to 0.6 of its height, which makes the zigzag
  // irregular. Dividing by `count` spaces the points evenly and ends the line just short of x =
  // 205.
  for (int i = 1; i < count; ++i)
    path.line_to({5 + 200.0f * i / count, 100 + amplitude * float(std::sin(i * 0.9)) * (i % 3 ? 1 : -0.6f)});
  path.end_figure(false);
  return path;
}

Path curves() {
  Path path;
  path.set_fill_mode(FillMode::Winding);
  // The control points at x = -40, x = 250 and y = -30 lie outside the canvas, and the second
  // curve returns to the start point.
  path.begin_figure({20, 190}, true);
  path.cubic_to({-40, 10}, {250, -30}, {190, 180});
  path.quadratic_to({100, 60}, {20, 190});
  path.end_figure(true);
  path.begin_figure({60, 40}, true);
  path.arc_to({150, 150}, 70, 40, 30, SweepDirection::Clockwise, ArcSize::Large);
  path.end_figure(true);
  return path;
}

// One picture: what it draws into a sink, given the options with the band set.
struct Case {
  const char* name;
  // Called once for each band, so it must draw the same shape every time and let only the options
  // differ.
  std::function<void(const FillOptions&, SpanSink&)> draw;
};

std::vector<Case> cases() {
  // A rotation without scaling, as 0.8 and 0.6 squared add up to 1. It is captured by value, like
  // the stroke styles below, because the stored functions outlive this call.
  const Transform rotate{0.8f, 0.6f, -0.6f, 0.8f, 90, -20};
  StrokeStyleDesc round;
  round.line_join = LineJoin::Round;
  round.start_cap = round.end_cap = CapStyle::Round;
  StrokeStyleDesc dashed;
  dashed.dash_style = DashStyle::DashDot;
  dashed.dash_cap = CapStyle::Triangle;
  StrokeStyleDesc hairline;
  hairline.transform_type = StrokeTransformType::Hairline;
  return {
      {"even-odd star of 200 points",
       [](const FillOptions& o, SpanSink& s) {
         fill_path(star(200, 97, {105.3f, 104.9f}, 100, FillMode::Alternate), Transform::identity(), o, s);
       }},
      {"winding star",
       [](const FillOptions& o, SpanSink& s) {
         fill_path(star(7, 3, {100, 110}, 95, FillMode::Winding), Transform::identity(), o, s);
       }},
      {"curves and an arc",
       [](const FillOptions& o, SpanSink& s) { fill_path(curves(), Transform::identity(), o, s); }},
      {"rotated ellipse",
       [rotate](const FillOptions& o, SpanSink& s) {
         fill_path(ellipse_path({60, 90}, 80, 30), rotate, o, s);
       }},
      {"box on fractional edges",
       [](const FillOptions& o, SpanSink& s) {
         fill_path(rectangle_path({10.3f, 20.6f, 190.2f, 180.45f}), Transform::identity(), o, s);
       }},
      {"box stroke",
       [](const FillOptions& o, SpanSink& s) {
         stroke_path(rectangle_path({30.5f, 40.25f, 160, 170.75f}), 7.5f, nullptr, Transform::identity(), o,
                     s);
       }},
      {"round-joined polyline",
       [round](const FillOptions& o, SpanSink& s) {
         stroke_path(polyline(60, 80), 6.3f, &round, Transform::identity(), o, s);
       }},
      {"dashed curves",
       [dashed](const FillOptions& o, SpanSink& s) {
         stroke_path(curves(), 4, &dashed, Transform::identity(), o, s);
       }},
      {"hairline polyline",
       [hairline](const FillOptions& o, SpanSink& s) {
         stroke_path(polyline(150, 95), 1, &hairline, Transform::identity(), o, s);
       }},
      {"overlapping ellipses as one shape",
       [](const FillOptions& o, SpanSink& s) {
         const Path a = ellipse_path({80, 100}, 70, 60), b = ellipse_path({130, 110}, 60, 80);
         const Path* both[] = {&a, &b};
         fill_paths(both, FillMode::Alternate, Transform::identity(), o, s);
       }},
  };
}

struct Setting {
  const char* name;
  IntRect clip;
  bool antialias;
};

TEST(Band, EveryBandCountGivesTheBytesOfOneDrawing) {
  const Setting settings[] = {
      {"antialiased", {0, 0, kSize, kSize}, true},
      {"aliased", {0, 0, kSize, kSize}, false},
      {"clipped", {13, 27, 190, 170}, true},
  };
  const std::uint32_t color = pack_premultiplied(40, 90, 140, 200);
  for (const Case& c : cases())
    for (const Setting& setting : settings) {
      // The background is opaque and not black, so the comparison covers the blending with what
      // was there as well as the coverage.
      Canvas whole(kSize, kSize, 0xFF202020u);
      {
        SolidColorSink sink(whole.buffer(), color);
        // The band limits keep their defaults here, which makes this the drawing of every row that
        // the bands are measured against.
        c.draw({setting.clip, setting.antialias, 0}, sink);
      }
      // With 211 rows none of these counts divides evenly; 61 bands are only 3 or 4 rows high
      // each.
      for (const int bands : {2, 3, 8, 61}) {
        Canvas banded(kSize, kSize, 0xFF202020u);
        SolidColorSink sink(banded.buffer(), color);
        for (int band = 0; band < bands; ++band) {
          FillOptions options{setting.clip, setting.antialias, 0};
          // A band's bottom is computed just as the next band's top, so rounding leaves no gap or
          // overlap. Three bands are cut at 0, 70, 140 and 211.
          options.band_top = kSize * band / bands;
          options.band_bottom = kSize * (band + 1) / bands;
          c.draw(options, sink);
        }
        int differing = 0;
        for (int y = 0; y < kSize; ++y)
          for (int x = 0; x < kSize; ++x) differing += banded.at(x, y) != whole.at(x, y);
        EXPECT_EQ(differing, 0) << c.name << ", " << setting.name << ", " << bands << " bands";
      }
    }
}

TEST(Band, ABandDrawsNothingOutsideItsRows) {
  for (const Case& c : cases()) {
    Canvas canvas(kSize, kSize);
    SolidColorSink sink(canvas.buffer(), 0xFFFFFFFFu);
    FillOptions options{canvas.bounds(), true, 0};
    // The top row belongs to the band and the bottom one does not, so rows 70 to 89 may be drawn.
    options.band_top = 70;
    options.band_bottom = 90;
    c.draw(options, sink);
    // Counts pixels that are not zero outside the band, so even the faintest antialiased edge that
    // spills over fails the test.
    int outside = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) outside += (y < 70 || y >= 90) && canvas.at(x, y) != 0;
    EXPECT_EQ(outside, 0) << c.name;
  }
}

}  // namespace
}  // namespace tessalind::d2d
