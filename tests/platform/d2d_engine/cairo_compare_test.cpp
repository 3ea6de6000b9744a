// Complex fills and strokes against cairo's rendering of the same paths.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "platform/d2d/raster/compose.h"
#include "platform/d2d/raster/render.h"
#include "tests/platform/d2d_engine/cairo_peer.h"

namespace tessalind::d2d {
namespace {

using testing::CairoPeer;
using testing::Canvas;

constexpr int kSize = 200;
constexpr std::uint32_t kBackground = pack_premultiplied(255, 255, 255, 255);
// The channels are given as blue, green, red, alpha and are already multiplied by the alpha, so
// none of them may exceed 200.
constexpr std::uint32_t kInk = pack_premultiplied(40, 20, 160, 200);

// A path with curves, a self-crossing figure and a hole.
Path sample(FillMode mode) {
  Path path;
  path.set_fill_mode(mode);
  path.begin_figure({20, 100}, true);
  path.cubic_to({20, 10}, {180, 10}, {180, 100});
  path.quadratic_to({100, 250}, {60, 120});
  path.line_to({150, 60});
  path.line_to({40, 40});
  path.end_figure(true);
  path.begin_figure({90, 150}, true);
  path.cubic_to({120, 150}, {120, 180}, {90, 180});
  path.cubic_to({60, 180}, {60, 150}, {90, 150});
  path.end_figure(true);
  return path;
}

// Six arches of 30 pixels run from x = 10 to 190, peaking in turn at y = 55 and 145. Each arch
// arrives at y = 100 in the direction (10, 60) or (10, -60) in which the next one leaves, so the
// joins are smooth. The figure stays open, which gives the stroke two ends to cap.
Path wave() {
  Path path;
  path.begin_figure({10, 100}, false);
  for (int i = 0; i < 6; ++i) {
    const float x = 10 + i * 30.0f;
    path.cubic_to({x + 10, i % 2 ? 160.0f : 40.0f}, {x + 20, i % 2 ? 160.0f : 40.0f}, {x + 30, 100});
  }
  path.end_figure(false);
  return path;
}

// The pictures are only for looking at: the result of save_png is dropped, so a failed write
// doesn't fail the test.
void save(const Canvas& canvas, const std::string& name) {
  canvas.save_png(::testing::TempDir() + "d2d_" + name + ".png");
}

TEST(AgainstCairo, FillsUnderBothRules) {
  for (FillMode mode : {FillMode::Winding, FillMode::Alternate}) {
    const Path path = sample(mode);
    Canvas ours(kSize, kSize, kBackground), theirs(kSize, kSize, kBackground);
    SolidColorSink sink(ours.buffer(), kInk);
    fill_path(path, Transform::identity(), {ours.bounds(), true, 0}, sink);
    CairoPeer peer(theirs);
    // cairo takes straight colour and multiplies by alpha itself, so kInk's channels are divided
    // by its alpha: red 160 / 200 = 0.8, which cairo turns back into 160.
    peer.set_color(160 / 200.0, 20 / 200.0, 40 / 200.0, 200 / 255.0);
    peer.fill(path);
    const std::string name = mode == FillMode::Winding ? "winding" : "alternate";
    save(ours, "fill_" + name + "_ours");
    save(theirs, "fill_" + name + "_cairo");
    // The mean runs over the whole picture, background included. A pixel with ink on one side only
    // differs by 380 over its four channels, so the limit of 0.5 * 4 * 40000 = 80000 allows about
    // 210 such pixels, or many small differences along the edges.
    EXPECT_LT(testing::mean_difference(ours, theirs), 0.5) << name;
  }
}

TEST(AgainstCairo, RoundJoinedStrokesOfCurves) {
  for (float width : {1.0f, 3.5f, 12.0f}) {
    const Path path = wave();
    StrokeStyleDesc style;
    style.line_join = LineJoin::Round;
    style.start_cap = style.end_cap = CapStyle::Round;
    Canvas ours(kSize, kSize, kBackground), theirs(kSize, kSize, kBackground);
    SolidColorSink sink(ours.buffer(), kInk);
    stroke_path(path, width, &style, Transform::identity(), {ours.bounds(), true, 0}, sink);
    CairoPeer peer(theirs);
    peer.set_color(160 / 200.0, 20 / 200.0, 40 / 200.0, 200 / 255.0);
    cairo_set_line_join(peer.context(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(peer.context(), CAIRO_LINE_CAP_ROUND);
    peer.stroke(path, width);
    // The cast cuts 3.5 to 3, which still leaves the three widths with file names of their own.
    save(ours, "stroke_" + std::to_string(static_cast<int>(width)) + "_ours");
    save(theirs, "stroke_" + std::to_string(static_cast<int>(width)) + "_cairo");
    EXPECT_LT(testing::mean_difference(ours, theirs), 0.5) << width;
  }
}

TEST(AgainstCairo, DashedCurvesWithRoundCaps) {
  const Path path = wave();
  const float width = 5;
  StrokeStyleDesc style;
  style.line_join = LineJoin::Round;
  // cairo has a single cap setting for line ends and dashes alike, so all three caps must agree
  // for the pictures to match.
  style.start_cap = style.end_cap = style.dash_cap = CapStyle::Round;
  style.dash_style = DashStyle::Custom;
  style.dashes = {3, 2};
  style.dash_offset = 1;
  Canvas ours(kSize, kSize, kBackground), theirs(kSize, kSize, kBackground);
  SolidColorSink sink(ours.buffer(), kInk);
  stroke_path(path, width, &style, Transform::identity(), {ours.bounds(), true, 0}, sink);
  CairoPeer peer(theirs);
  peer.set_color(160 / 200.0, 20 / 200.0, 40 / 200.0, 200 / 255.0);
  cairo_set_line_join(peer.context(), CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(peer.context(), CAIRO_LINE_CAP_ROUND);
  // The style counts dashes and offset in stroke widths, cairo in user units. With a width of 5,
  // {3, 2} becomes {15, 10} and the offset of 1 becomes 5.
  const double dashes[] = {15, 10};
  cairo_set_dash(peer.context(), dashes, 2, 5);
  peer.stroke(path, width);
  save(ours, "dashed_ours");
  save(theirs, "dashed_cairo");
  EXPECT_LT(testing::mean_difference(ours, theirs), 0.5);
}

TEST(AgainstCairo, RandomPolygonsUnderATransform) {
  std::mt19937 random(7);
  // The range goes 20 past the picture on each side, so polygons are also cut at its border.
  std::uniform_real_distribution<float> coordinate(-20, 220);
  const Transform rotate{std::cos(0.3f), std::sin(0.3f), -std::sin(0.3f), std::cos(0.3f), 30, -20};
  for (int round = 0; round < 4; ++round) {
    Path path;
    path.set_fill_mode(round % 2 ? FillMode::Alternate : FillMode::Winding);
    path.begin_figure({coordinate(random), coordinate(random)}, true);
    for (int i = 0; i < 12; ++i) path.line_to({coordinate(random), coordinate(random)});
    path.end_figure(true);
    Canvas ours(kSize, kSize, kBackground), theirs(kSize, kSize, kBackground);
    SolidColorSink sink(ours.buffer(), kInk);
    fill_path(path, rotate, {ours.bounds(), true, 0}, sink);
    CairoPeer peer(theirs);
    // cairo_matrix_t lists xx, yx, xy, yy, x0, y0, which is the order of m11, m12, m21, m22, dx,
    // dy, so the fields carry over without transposing.
    cairo_matrix_t m{rotate.m11, rotate.m12, rotate.m21, rotate.m22, rotate.dx, rotate.dy};
    // cairo transforms points as they are added to the path, so the matrix has to be set before
    // `fill` traces the polygon.
    cairo_set_matrix(peer.context(), &m);
    peer.set_color(160 / 200.0, 20 / 200.0, 40 / 200.0, 200 / 255.0);
    peer.fill(path);
    EXPECT_LT(testing::mean_difference(ours, theirs), 0.5) << round;
  }
}

}  // namespace
}  // namespace tessalind::d2d
