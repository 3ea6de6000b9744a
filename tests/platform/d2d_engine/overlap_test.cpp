// Coverage where edges overlap inside one pixel, in rows that every edge crosses whole: checked
// against a reference that integrates the fill rule over each pixel in 256 sub-rows, each exact
// along x; and shapes that never overlap give the same bytes whichever way the rasterizer takes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/d2d/geometry/flatten.h"
#include "platform/d2d/geometry/shapes.h"
#include "platform/d2d/raster/compose.h"
#include "platform/d2d/raster/render.h"
#include "platform/d2d/stroke/stroker.h"
#include "tests/platform/d2d_engine/canvas.h"

namespace tessalind::d2d {
namespace {

using testing::Canvas;
using Polygon = std::vector<Point>;

constexpr std::uint32_t kOpaqueRed = pack_premultiplied(0, 0, 255, 255);

// Coverage 0..1 of every pixel of a width x height picture by the closed polygons under mode.
// Each sub-row's crossings with the edges, in order of x, give the covered spans exactly; the
// sub-rows sample y at their middles.
std::vector<double> reference_coverage(const std::vector<Polygon>& polygons, FillMode mode, int width,
                                       int height) {
  constexpr int kSubRows = 256;
  std::vector<double> coverage(static_cast<std::size_t>(width) * height, 0.0);
  struct Crossing {
    double x;
    int direction;
  };
  std::vector<Crossing> crossings;
  for (int row = 0; row < height * kSubRows; ++row) {
    const double y = (row + 0.5) / kSubRows;
    crossings.clear();
    for (const Polygon& polygon : polygons) {
      for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        if ((a.y <= y) == (b.y <= y)) continue;
        const double x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
        crossings.push_back({x, b.y > a.y ? 1 : -1});
      }
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
    int winding = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].direction;
      const bool inside = mode == FillMode::Alternate ? (winding & 1) != 0 : winding != 0;
      if (!inside) continue;
      const double left = std::max(crossings[i].x, 0.0), right = std::min(crossings[i + 1].x, double(width));
      for (int x = static_cast<int>(std::floor(left)); x < right; ++x) {
        const double covered = std::min(right, x + 1.0) - std::max(left, double(x));
        if (covered > 0) coverage[static_cast<std::size_t>(row / kSubRows) * width + x] += covered / kSubRows;
      }
    }
  }
  return coverage;
}

Path path_of(const std::vector<Polygon>& polygons, FillMode mode) {
  Path path;
  path.set_fill_mode(mode);
  for (const Polygon& polygon : polygons) {
    path.begin_figure(polygon[0], true);
    for (std::size_t i = 1; i < polygon.size(); ++i) path.line_to(polygon[i]);
    path.end_figure(true);
  }
  return path;
}

// Largest difference, in levels of 255, between the canvas's alpha and the reference over the
// rows top .. bottom.
double worst_difference(const Canvas& canvas, const std::vector<double>& reference, int top, int bottom) {
  double worst = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < canvas.width(); ++x)
      worst = std::max(worst, std::fabs(canvas.alpha(x, y) - 255 * reference[y * canvas.width() + x]));
  return worst;
}

// The point that transform takes to p.
Point unapply(const Transform& t, Point p) {
  const double determinant = double(t.m11) * t.m22 - double(t.m12) * t.m21;
  const double x = p.x - t.dx, y = p.y - t.dy;
  return {static_cast<float>((x * t.m22 - y * t.m21) / determinant),
          static_cast<float>((y * t.m11 - x * t.m12) / determinant)};
}

TEST(Overlap, EdgesSideBySideInOnePixelMatchTheReferenceUnderBothRules) {
  // Figures whose corners lie on row boundaries, so that every edge crosses each of its rows
  // whole; their sides run the same way, or opposite, a fraction of a pixel apart, and the
  // winding reaches 3.
  struct Case {
    const char* name;
    std::vector<Polygon> polygons;
  } cases[] = {
      {"two squares, sides the same way in columns 10 and 20",
       {{{10.2f, 4}, {20.6f, 4}, {20.6f, 17}, {10.2f, 17}},
        {{10.5f, 6}, {20.9f, 6}, {20.9f, 18}, {10.5f, 18}}}},
      {"three slanted bars, one reversed",
       {{{3.1f, 2}, {9.4f, 2}, {19.2f, 29}, {12.9f, 29}},
        {{3.5f, 2}, {13.3f, 29}, {19.6f, 29}, {9.7f, 2}},
        {{3.8f, 2}, {10.1f, 2}, {19.9f, 29}, {13.6f, 29}}}},
      {"a square inside a square inside a square",
       {{{2.3f, 2}, {29.6f, 2}, {29.6f, 30}, {2.3f, 30}},
        {{2.6f, 3}, {29.2f, 3}, {29.2f, 29}, {2.6f, 29}},
        {{8.45f, 8}, {8.45f, 20}, {20.55f, 20}, {20.55f, 8}}}},
  };
  for (const Case& c : cases) {
    for (FillMode mode : {FillMode::Winding, FillMode::Alternate}) {
      Canvas canvas(32, 32);
      SolidColorSink sink(canvas.buffer(), kOpaqueRed);
      fill_path(path_of(c.polygons, mode), Transform::identity(), {canvas.bounds(), true, 0}, sink);
      EXPECT_LE(worst_difference(canvas, reference_coverage(c.polygons, mode, 32, 32), 0, 32), 2.0)
          << c.name << (mode == FillMode::Winding ? " non-zero" : " even-odd");
    }
  }
}

TEST(Overlap, OverlappingStrokeOutlinesMatchTheReference) {
  // Two parallel strokes half a pixel apart, and a third the other way over both: between
  // their caps every outline edge crosses its rows whole.
  Path path;
  for (float dx : {0.0f, 0.55f}) {
    path.begin_figure({6.2f + dx, 1}, true);
    path.line_to({16.7f + dx, 31});
    path.end_figure(false);
  }
  path.begin_figure({24.3f, 1}, true);
  path.line_to({8.1f, 31});
  path.end_figure(false);
  const float width = 3;
  FlatPath scratch, outline;
  Stroker stroker;
  stroker.stroke(path, width, nullptr, Transform::identity(), kDrawingTolerance, scratch, outline);
  std::vector<Polygon> polygons;
  for (const FlatFigure& figure : outline.figures)
    polygons.emplace_back(outline.points.begin() + figure.first_point,
                          outline.points.begin() + figure.first_point + figure.point_count);

  Canvas canvas(32, 32);
  SolidColorSink sink(canvas.buffer(), kOpaqueRed);
  stroke_path(path, width, nullptr, Transform::identity(), {canvas.bounds(), true, 0}, sink);
  const std::vector<double> reference = reference_coverage(polygons, FillMode::Winding, 32, 32);
  // Rows 4 to 13 lie between the caps and above the crossing of the third stroke.
  EXPECT_LE(worst_difference(canvas, reference, 4, 13), 2.0);
  // Elsewhere the pieces begin, end or cross inside rows, and only the overall area holds.
  double expected_area = 0;
  for (double v : reference) expected_area += v;
  EXPECT_NEAR(canvas.covered_area(), expected_area, 0.02 * expected_area);
}

TEST(Overlap, ShapesThatCannotOverlapGiveTheSameBytesEitherWay) {
  // Alone, each shape is one convex figure and takes the plain winding sweep (through the
  // rasterizer, not as a box); with a speck far away added, the rows are weighed in coverage.
  // Where nothing overlaps the two agree exactly.
  const Transform rotate{std::cos(0.4f), std::sin(0.4f), -std::sin(0.4f), std::cos(0.4f), 12, -3};
  struct Case {
    const char* name;
    Path shape;
    Transform transform;
  } cases[] = {
      {"axis-aligned rectangle",
       path_of({{{3.3f, 2.6f}, {25.1f, 2.6f}, {25.1f, 21.7f}, {3.3f, 21.7f}}}, FillMode::Winding),
       Transform::identity()},
      {"ellipse", ellipse_path({15.3f, 13.6f}, 11.2f, 8.7f), Transform::identity()},
      {"rotated rounded rectangle", rounded_rectangle_path({2, 4, 20, 16}, 4, 3), rotate},
      {"thin sliver",
       path_of({{{2.2f, 3.1f}, {2.45f, 3.1f}, {27.9f, 24.6f}, {27.6f, 24.6f}}}, FillMode::Winding),
       Transform::identity()},
  };
  for (const Case& c : cases) {
    for (FillMode mode : {FillMode::Winding, FillMode::Alternate}) {
      Path alone = c.shape;
      alone.set_fill_mode(mode);
      Canvas plain(40, 40), weighed(40, 40);
      SolidColorSink plain_sink(plain.buffer(), kOpaqueRed), weighed_sink(weighed.buffer(), kOpaqueRed);
      const Path* one[] = {&alone};
      fill_paths(one, mode, c.transform, {plain.bounds(), true, 0}, plain_sink);
      // A speck in the far corner of the picture, in the shape's space.
      std::vector<Polygon> speck(1);
      for (Point p : {Point{37.1f, 37.2f}, Point{37.9f, 37.2f}, Point{37.9f, 37.8f}})
        speck[0].push_back(unapply(c.transform, p));
      const Path speck_path = path_of(speck, mode);
      const Path* both[] = {&alone, &speck_path};
      fill_paths(both, mode, c.transform, {weighed.bounds(), true, 0}, weighed_sink);
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
          ASSERT_EQ(weighed.at(x, y), plain.at(x, y)) << c.name << " " << x << "," << y;
      EXPECT_GT(plain.covered_area(), 1.0) << c.name;
    }
  }
}

}  // namespace
}  // namespace tessalind::d2d
