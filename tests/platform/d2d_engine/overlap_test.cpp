// Coverage where edges overlap inside one pixel: checked against a reference that integrates
// the fill rule over each pixel in 256 sub-rows, each exact along x; and shapes that never
// overlap give the same bytes whichever way the rasterizer takes them. Rows thick with piece
// ends (shapes a few pixels across with many vertices) are folded, not weighed: the shapes here
// keep to rows with fewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "platform/d2d/geometry/flatten.h"
#include "platform/d2d/geometry/shapes.h"
#include "platform/d2d/raster/compose.h"
#include "platform/d2d/raster/rasterizer.h"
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

// Largest difference, in levels of 255, between the canvas's alpha and the reference.
double worst_difference(const Canvas& canvas, const std::vector<double>& reference) {
  double worst = 0;
  for (int y = 0; y < canvas.height(); ++y)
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

Polygon star(Point centre, double radius, int points, int step) {
  Polygon polygon;
  for (int i = 0; i < points; ++i) {
    const double a = 0.3 + 2 * std::numbers::pi * i * step / points;
    polygon.push_back({static_cast<float>(centre.x + radius * std::cos(a)),
                       static_cast<float>(centre.y + radius * std::sin(a))});
  }
  return polygon;
}

Polygon random_polygon(std::uint32_t seed, int vertices, float size, Point origin) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0, 1);
  Polygon polygon;
  for (int i = 0; i < vertices; ++i)
    polygon.push_back({origin.x + unit(random) * size, origin.y + unit(random) * size});
  return polygon;
}

struct OverlapCase {
  const char* name;
  std::vector<Polygon> polygons;
};

std::vector<OverlapCase> overlap_cases() {
  return {
      // Two squares whose left and right sides run side by side, the same way, inside the
      // pixels of columns 10 and 20.
      {"same-direction sides in one pixel",
       {{{10.2f, 4.3f}, {20.6f, 4.3f}, {20.6f, 16.7f}, {10.2f, 16.7f}},
        {{10.5f, 6.1f}, {20.9f, 6.1f}, {20.9f, 18.2f}, {10.5f, 18.2f}}}},
      // Two thin slanted bars crossing each other inside single pixels.
      {"crossing slivers",
       {{{2.1f, 3.2f}, {2.7f, 3.2f}, {27.3f, 25.6f}, {26.6f, 25.6f}},
        {{26.8f, 2.4f}, {27.5f, 2.4f}, {3.1f, 26.1f}, {2.5f, 26.1f}}}},
      {"dense star", {star({16, 16}, 14.5, 17, 7)}},
      {"random polygon of 20 vertices", {random_polygon(7, 20, 28, {1.5f, 2.25f})}},
      {"small random polygon of 8 vertices", {random_polygon(11, 8, 8, {3.3f, 4.6f})}},
      // Some edges exactly horizontal, inside rows, over other figures.
      {"overlapping squares with tops inside a row",
       {{{4.2f, 5.3f}, {20.7f, 5.3f}, {20.7f, 15.5f}, {4.2f, 15.5f}},
        {{8.6f, 5.7f}, {26.1f, 5.7f}, {26.1f, 12.25f}, {8.6f, 12.25f}},
        {{6.3f, 5.5f}, {14.4f, 5.5f}, {14.4f, 20.2f}, {6.3f, 20.2f}}}},
  };
}

TEST(Overlap, FillsMatchTheReferenceUnderBothRules) {
  for (const OverlapCase& c : overlap_cases()) {
    for (FillMode mode : {FillMode::Winding, FillMode::Alternate}) {
      Canvas canvas(32, 32);
      SolidColorSink sink(canvas.buffer(), kOpaqueRed);
      fill_path(path_of(c.polygons, mode), Transform::identity(), {canvas.bounds(), true, 0}, sink);
      EXPECT_LE(worst_difference(canvas, reference_coverage(c.polygons, mode, 32, 32)), 2.0)
          << c.name << (mode == FillMode::Winding ? " non-zero" : " even-odd");
    }
  }
}

TEST(Overlap, ClippedFillsMatchTheReference) {
  // The shape reaches past every side of the clip; the parts left of it still count.
  const std::vector<Polygon> polygons = {random_polygon(3, 8, 40, {-6, -5}), star({16, 16}, 20, 7, 3)};
  for (FillMode mode : {FillMode::Winding, FillMode::Alternate}) {
    Canvas canvas(32, 32);
    SolidColorSink sink(canvas.buffer(), kOpaqueRed);
    fill_path(path_of(polygons, mode), Transform::identity(), {canvas.bounds(), true, 0}, sink);
    EXPECT_LE(worst_difference(canvas, reference_coverage(polygons, mode, 32, 32)), 2.0);
  }
}

TEST(Overlap, FilledStrokeOutlinesMatchTheReference) {
  // Two crossing strokes of one path, and a sharp zigzag whose outline folds over itself: the
  // outline filled as a path is weighed (a stroke itself folds it).
  Path path;
  path.begin_figure({3.3f, 4.1f}, true);
  path.line_to({28.6f, 22.7f});
  path.end_figure(false);
  path.begin_figure({4.2f, 26.5f}, true);
  path.line_to({27.1f, 6.2f});
  path.end_figure(false);
  path.begin_figure({2.5f, 14.2f}, true);
  path.line_to({29.5f, 16.1f});
  path.line_to({3.7f, 18.4f});
  path.line_to({28.2f, 20.3f});
  path.end_figure(false);
  const float width = 2.5f;
  FlatPath scratch, outline;
  Stroker stroker;
  stroker.stroke(path, width, nullptr, Transform::identity(), kDrawingTolerance, scratch, outline);
  std::vector<Polygon> polygons;
  for (const FlatFigure& figure : outline.figures)
    polygons.emplace_back(outline.points.begin() + figure.first_point,
                          outline.points.begin() + figure.first_point + figure.point_count);

  Canvas canvas(32, 32);
  SolidColorSink sink(canvas.buffer(), kOpaqueRed);
  fill_path(path_of(polygons, FillMode::Winding), Transform::identity(), {canvas.bounds(), true, 0}, sink);
  EXPECT_LE(worst_difference(canvas, reference_coverage(polygons, FillMode::Winding, 32, 32)), 2.0);
}

TEST(Overlap, ARowOfTooManyCrossingsIsFoldedAndTheRowsAroundItStayExact) {
  // Forty slivers from y 0.5 to 3.5, the nth from x = n at the top to x = 40 - n at the bottom:
  // all of them cross each other in row 2, far more often than a row is weighed for.
  std::vector<Polygon> slivers;
  for (int n = 0; n < 40; ++n) {
    const float top = 1.0f + n, bottom = 41.0f - n;
    slivers.push_back({{top, 0.5f}, {top + 0.35f, 0.5f}, {bottom + 0.35f, 3.5f}, {bottom, 3.5f}});
  }
  const Path path = path_of(slivers, FillMode::Winding);
  Canvas weighed(44, 5), folded(44, 5);
  SolidColorSink weighed_sink(weighed.buffer(), kOpaqueRed), folded_sink(folded.buffer(), kOpaqueRed);
  fill_path(path, Transform::identity(), {weighed.bounds(), true, 0}, weighed_sink);
  FlatPath flat;
  flatten(path, Transform::identity(), kDrawingTolerance, nullptr, flat);
  Rasterizer rasterizer;
  rasterizer.reset(folded.bounds(), true, Overlaps::Folded);
  rasterizer.add_figures(flat);
  rasterizer.render(FillMode::Winding, folded_sink);
  const std::vector<double> reference = reference_coverage(slivers, FillMode::Winding, 44, 5);
  for (int x = 0; x < 44; ++x) {
    ASSERT_EQ(weighed.at(x, 2), folded.at(x, 2)) << x;
    // Slivers a third of a pixel wide, their corners rounded to 1/256 of a pixel: 3 levels.
    for (int y : {0, 1, 3})
      EXPECT_LE(std::fabs(weighed.alpha(x, y) - 255 * reference[y * 44 + x]), 3.0) << x << "," << y;
  }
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
