// Filling: exact interiors, analytic edges, fill rules, clipping, aliased sampling, curves
// and arcs, and hostile input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/d2d/geometry/shapes.h"
#include "platform/d2d/raster/box.h"
#include "platform/d2d/raster/compose.h"
#include "platform/d2d/raster/render.h"
#include "tests/platform/d2d_engine/canvas.h"

namespace tessalind::d2d {
namespace {

using testing::Canvas;

// Fills paths through a solid colour sink and compares the canvas with results worked out by hand:
// exact pixels where edges fall on known positions, areas within a tolerance where curves or
// slanted edges are involved. Most tests go through the fill helper, which clips to the whole
// canvas; the clip tests call fill_path themselves and take an unclipped picture as the reference.
// Two tests look at the path that boxes take: one compares rectangles with the general rasterizer,
// the other records the calls a ring makes on its sink.
constexpr std::uint32_t kOpaqueRed = pack_premultiplied(0, 0, 255, 255);

// Blends over what the canvas already holds, so a second fill on the same canvas adds to the
// first. Parts of the shape beyond the canvas bounds do not count towards its covered area.
void fill(Canvas& canvas, const Path& path, const Transform& transform = Transform::identity(),
          std::uint32_t color = kOpaqueRed, bool antialias = true) {
  SolidColorSink sink(canvas.buffer(), color);
  fill_path(path, transform, {canvas.bounds(), antialias, 0}, sink);
}

// Needs at least one point, since the first is read before the loop compares with the end. The
// figure is filled and closed, so the first point need not be repeated.
Path polygon(std::initializer_list<Point> points, FillMode mode = FillMode::Winding) {
  Path path;
  path.set_fill_mode(mode);
  auto it = points.begin();
  path.begin_figure(*it, true);
  for (++it; it != points.end(); ++it) path.line_to(*it);
  path.end_figure(true);
  return path;
}

TEST(Fill, RectangleInteriorIsExactAndHalfCoveredEdgesAreHalf) {
  Canvas canvas(40, 40);
  // Pixel 10 is covered from 10.5 to 11 and pixel 20 from 20 to 20.5, half of each, which is 127.5
  // of 255. Top and bottom lie on whole rows, so rows 9 and 30 stay empty, and the area is 10 *
  // 20.
  fill(canvas, rectangle_path({10.5f, 10, 20.5f, 30}));
  for (int y = 10; y < 30; ++y) {
    for (int x = 11; x < 20; ++x) ASSERT_EQ(canvas.at(x, y), kOpaqueRed) << x << "," << y;
    EXPECT_NEAR(canvas.alpha(10, y), 128, 1);
    EXPECT_NEAR(canvas.alpha(20, y), 128, 1);
    EXPECT_EQ(canvas.at(9, y), 0u);
    EXPECT_EQ(canvas.at(21, y), 0u);
  }
  for (int x = 0; x < 40; ++x) {
    EXPECT_EQ(canvas.at(x, 9), 0u);
    EXPECT_EQ(canvas.at(x, 30), 0u);
  }
  EXPECT_NEAR(canvas.covered_area(), 200.0, 0.2);
}

TEST(Fill, AreasOfPolygonsAndEllipsesWithinOnePercent) {
  // The angle is in radians, about 30 degrees. The offset keeps the turned 80 by 50 rectangle on
  // the canvas: its corners land near (100, 20), (169, 60), (144, 103) and (75, 63).
  const Transform rotate30{
      std::cos(0.5236f), std::sin(0.5236f), -std::sin(0.5236f), std::cos(0.5236f), 100, 20};
  // The triangle's area is half the cross product of its sides (140, 20) and (50, 130), 8600. The
  // scale by 8 and 4 turns a circle of radius 5 into an ellipse of radii 40 and 20. The four
  // rounded corners together lose (4 - pi) * 30 * 20, the difference between a 60 by 40 box and
  // the ellipse inside it.
  struct Case {
    const char* name;
    Path path;
    Transform transform;
    double area;
  } cases[] = {
      {"triangle", polygon({{10, 10}, {150, 30}, {60, 140}}), Transform::identity(),
       0.5 * std::fabs(140 * 130 - 20 * 50)},
      {"ellipse", ellipse_path({100, 100}, 60, 35), Transform::identity(), std::numbers::pi * 60 * 35},
      {"small ellipse", ellipse_path({20.3f, 30.7f}, 12, 7), Transform::identity(), std::numbers::pi * 84},
      {"rotated rectangle", rectangle_path({0, 0, 80, 50}), rotate30, 4000},
      {"scaled ellipse", ellipse_path({10, 10}, 5, 5), Transform{8, 0, 0, 4, 0, 0},
       std::numbers::pi * 40 * 20},
      {"rounded rectangle", rounded_rectangle_path({20, 20, 180, 120}, 30, 20), Transform::identity(),
       160 * 100 - (4 - std::numbers::pi) * 30 * 20},
  };
  for (const Case& c : cases) {
    Canvas canvas(200, 200);
    fill(canvas, c.path, c.transform);
    EXPECT_NEAR(canvas.covered_area(), c.area, c.area * 0.01) << c.name;
  }
}

TEST(Fill, FillRulesOnASelfOverlappingStar) {
  // A pentagram: its middle pentagon has winding 2, so only non-zero fills it.
  auto star = [](FillMode mode) {
    Path path;
    path.set_fill_mode(mode);
    for (int i = 0; i < 5; ++i) {
      // Starts at the top and advances 144 degrees a step, which skips one tip each time. That
      // order makes the sides cross; steps of 72 degrees would draw a plain pentagon with no
      // overlap.
      const double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
      const Point p{static_cast<float>(50 + 45 * std::cos(a)), static_cast<float>(50 + 45 * std::sin(a))};
      if (i == 0)
        path.begin_figure(p, true);
      else
        path.line_to(p);
    }
    path.end_figure(true);
    return path;
  };
  Canvas winding(100, 100), alternate(100, 100);
  fill(winding, star(FillMode::Winding));
  fill(alternate, star(FillMode::Alternate));
  EXPECT_EQ(winding.alpha(50, 50), 255);
  EXPECT_EQ(alternate.alpha(50, 50), 0);
  // A point in one of the star's tips is inside under both rules.
  EXPECT_EQ(winding.alpha(50, 12), 255);
  EXPECT_EQ(alternate.alpha(50, 12), 255);
  // The middle pentagon has a circumradius of about 17.2, 0.382 times 45, and so an area of about
  // 700. That is what the two rules differ by, and 500 leaves room for the edges.
  EXPECT_GT(winding.covered_area(), alternate.covered_area() + 500);
}

TEST(Fill, OverlappingFiguresUnderEachRule) {
  // Both squares are 20 by 20 and run the same way round, so their 10 by 10 overlap has winding 2.
  // Non-zero fills 400 + 400 - 100 = 700, and even-odd leaves the overlap out as well, 600.
  Path path = polygon({{10, 10}, {30, 10}, {30, 30}, {10, 30}}, FillMode::Alternate);
  path.begin_figure({20, 20}, true);
  path.line_to({40, 20});
  path.line_to({40, 40});
  path.line_to({20, 40});
  path.end_figure(true);
  Canvas alternate(50, 50), winding(50, 50);
  fill(alternate, path);
  // The mode belongs to the path and not to a figure, so the same two figures can be filled again
  // under the other rule.
  path.set_fill_mode(FillMode::Winding);
  fill(winding, path);
  EXPECT_EQ(alternate.alpha(25, 25), 0);
  EXPECT_EQ(winding.alpha(25, 25), 255);
  EXPECT_NEAR(alternate.covered_area(), 600, 0.5);
  EXPECT_NEAR(winding.covered_area(), 700, 0.5);
}

TEST(Fill, HollowFiguresAreNotFilledAndOpenOnesAreClosed) {
  Path path;
  path.begin_figure({0, 0}, false);
  path.line_to({20, 0});
  path.line_to({20, 20});
  path.end_figure(true);
  path.begin_figure({30, 0}, true);
  path.line_to({40, 0});
  path.line_to({40, 10});
  path.line_to({30, 10});
  // The figure is left open, without its side from (30, 10) back to (30, 0). Filling has to supply
  // that side to get the full 10 by 10 square.
  path.end_figure(false);
  Canvas canvas(50, 50);
  fill(canvas, path);
  // The point (15, 5) lies inside the hollow triangle, so it would be painted if that figure were
  // filled.
  EXPECT_EQ(canvas.alpha(15, 5), 0);
  EXPECT_NEAR(canvas.covered_area(), 100, 0.2);
}

TEST(Fill, AliasedModeTakesPixelsWhoseCentresAreInside) {
  Canvas canvas(30, 30);
  fill(canvas, rectangle_path({10.4f, 10.6f, 20.5f, 20.5f}), Transform::identity(), kOpaqueRed, false);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      // Column 10 has its centre at 10.5, right of the edge at 10.4, and is in; row 10 has its
      // centre above the edge at 10.6 and is out. Centres of column 20 and row 20 lie exactly on
      // the right and bottom edges, and such pixels are out.
      const bool inside = x >= 10 && x < 20 && y >= 11 && y < 20;
      ASSERT_EQ(canvas.alpha(x, y), inside ? 255 : 0) << x << "," << y;
    }
  }
}

TEST(Fill, AliasedEdgesShorterThanARowStillCrossTheirCentre) {
  // A parallelogram inside row 10 whose slanted sides cross the row's centre at x = 15 and
  // x = 35: the pixels 15 to 34 have their centres inside.
  Path path;
  path.begin_figure({10, 10.2f}, true);
  path.line_to({20, 10.8f});
  path.line_to({40, 10.8f});
  path.line_to({30, 10.2f});
  path.end_figure(true);
  Canvas canvas(50, 20);
  fill(canvas, path, Transform::identity(), kOpaqueRed, false);
  for (int x = 0; x < 50; ++x) ASSERT_EQ(canvas.alpha(x, 10), x >= 15 && x < 35 ? 255 : 0) << x;
  // Row 10 already accounts for 20 pixels, so an area of exactly 20 also shows that the other rows
  // are empty.
  EXPECT_EQ(canvas.covered_area(), 20);
}

TEST(Fill, ClipCutsTheShapeAndLeavesTheInsideAsUnclipped) {
  const Path shape = ellipse_path({30, 30}, 40, 25);
  Canvas whole(60, 60), clipped(60, 60);
  fill(whole, shape);
  SolidColorSink sink(clipped.buffer(), kOpaqueRed);
  const IntRect clip{12, 8, 47, 41};
  fill_path(shape, Transform::identity(), {clip, true, 0}, sink);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 60; ++x) {
      const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
      // The comparison is exact: narrowing the clip may not change the coverage of any pixel that
      // remains. Right and bottom of the clip are exclusive.
      ASSERT_EQ(clipped.at(x, y), inside ? whole.at(x, y) : 0u) << x << "," << y;
    }
  }
}

// A figure wholly inside the clip skips clipping, one that crosses it does not: a figure
// whose corners lie on the clip's four sides, beside one that crosses the left side where
// the cut falls on whole pixels, give inside the clip the pixels a clip around the whole
// picture gives.
TEST(Fill, FiguresOnTheClipsSidesDrawAsUnderAWiderClip) {
  const IntRect clip{10, 10, 50, 45};
  Path shape;
  shape.begin_figure({10, 10}, true);
  for (Point p : {Point{50, 20.5f}, Point{33.3f, 45}, Point{10, 44.5f}, Point{27.2f, 27.7f}, Point{50, 45}})
    shape.line_to(p);
  shape.end_figure(true);
  // The side from (2, 30) to (18, 14) meets the clip's left edge, x = 10, at y = 22, and the side
  // from (18, 38) back to (2, 30) meets it at y = 34. With a cut inside a pixel row, exact
  // equality could fail by rounding.
  shape.begin_figure({2, 30}, true);
  shape.line_to({18, 14});
  shape.line_to({18, 38});
  shape.end_figure(true);
  for (FillMode mode : {FillMode::Winding, FillMode::Alternate}) {
    for (bool antialias : {true, false}) {
      shape.set_fill_mode(mode);
      Canvas whole(60, 60), clipped(60, 60);
      fill(whole, shape, Transform::identity(), kOpaqueRed, antialias);
      SolidColorSink sink(clipped.buffer(), kOpaqueRed);
      fill_path(shape, Transform::identity(), {clip, antialias, 0}, sink);
      // Guards the comparison below, which two empty pictures would also pass.
      EXPECT_GT(whole.covered_area(), 400);
      for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
          const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
          ASSERT_EQ(clipped.at(x, y), inside ? whole.at(x, y) : 0u)
              << x << "," << y << " mode " << static_cast<int>(mode) << " aa " << antialias;
        }
      }
    }
  }
}

// Boxes side by side in one path, with gaps, interiors and edges of many widths between
// them: short gaps and interiors reach the sink inside a row of coverage, long ones and
// partly covered ones as runs. Every pixel, over a picture already painted, is the formula
// applied to its exact area.
TEST(Fill, RowsOfBoxesWithGapsOfEveryWidthPaintTheirExactAreas) {
  struct Box {
    float left, right;
  };
  std::vector<Box> boxes;
  // Every position is a multiple of a quarter, which float holds exactly, so pixels can be
  // compared without a tolerance. The first box runs from 0.75 to 1.25 and the second from 2.5 to
  // 6, so the edges fall on differing parts of a pixel. Gaps run from 1.25 to 37.25 pixels.
  float x = 0.75f;
  for (int width = 0; width < 40; width += 3) {
    boxes.push_back({x, x + 0.5f + width});  // an interior of about width pixels
    x += 1.25f + width;
    x += 0.5f + static_cast<float>(width % 7) * 6;  // a gap before the next box
  }
  const float top = 1.25f, bottom = 6.75f;
  Path shape;
  for (const Box& b : boxes) {
    shape.begin_figure({b.left, top}, true);
    shape.line_to({b.right, top});
    shape.line_to({b.right, bottom});
    shape.line_to({b.left, bottom});
    shape.end_figure(true);
  }
  const int width = static_cast<int>(std::ceil(boxes.back().right)) + 2;
  // The channels stay below 200, the alpha, so each background pixel is a valid premultiplied
  // colour.
  std::vector<std::uint32_t> background(static_cast<std::size_t>(width) * 8);
  for (std::size_t i = 0; i < background.size(); ++i)
    background[i] =
        pack_premultiplied(static_cast<std::uint8_t>(i * 7 % 200), static_cast<std::uint8_t>(i % 200),
                           static_cast<std::uint8_t>(i * 3 % 200), 200);
  const std::uint32_t color = pack_premultiplied(40, 90, 20, 160);
  // The area of a pixel inside the boxes, scaled to 0 to 255 and rounded to nearest. The boxes do
  // not overlap, so their widths within the pixel can be added. Pixel 0 of row 1 is covered 0.25
  // wide and 0.75 high: 0.1875 * 255 = 47.8, which gives 48.
  auto covered = [&](int px, int py) {
    const float h = std::max(0.0f, std::min<float>(py + 1, bottom) - std::max<float>(py, top));
    float w = 0;
    for (const Box& b : boxes)
      w += std::max(0.0f, std::min<float>(px + 1, b.right) - std::max<float>(px, b.left));
    return static_cast<std::uint32_t>(std::floor(w * h * 255 + 0.5f));
  };
  // No two boxes overlap, so both modes must give the same picture and share one expected value.
  for (FillMode mode : {FillMode::Winding, FillMode::Alternate}) {
    shape.set_fill_mode(mode);
    std::vector<std::uint32_t> pixels = background;
    SolidColorSink sink({reinterpret_cast<std::uint8_t*>(pixels.data()), width, 8, width * 4}, color);
    fill_path(shape, Transform::identity(), {{0, 0, width, 8}, true, 0}, sink);
    for (int py = 0; py < 8; ++py) {
      for (int px = 0; px < width; ++px) {
        const std::uint32_t d = background[py * width + px], c = covered(px, py);
        std::uint32_t expected = 0;
        for (int i = 0; i < 4; ++i) {
          // The colour, alpha included, is scaled by the coverage and rounded first, and only then
          // weighs the background. Another order of rounding could differ by one and fail the
          // exact comparison. At full coverage the alpha of 160 leaves the background a weight of
          // 95.
          const std::uint32_t s = mul255(color >> (8 * i) & 0xff, c);
          expected |= (s + mul255(d >> (8 * i) & 0xff, 255 - mul255(color >> 24, c))) << (8 * i);
        }
        ASSERT_EQ(pixels[py * width + px], expected) << px << "," << py << " mode " << static_cast<int>(mode);
      }
    }
  }
}

TEST(Fill, SourceOverUsesTheExactDivideBy255) {
  const std::uint32_t background = pack_premultiplied(200, 100, 50, 255);
  const std::uint32_t half_green = pack_premultiplied(0, 128, 0, 128);
  Canvas canvas(8, 8, background);
  fill(canvas, rectangle_path({0, 0, 8, 8}), Transform::identity(), half_green);
  // The source alpha of 128 leaves the background 127. For the first channel 200 * 127 / 255 is
  // 99.6, while dividing by 256 would give 99.2, which rounds to another value.
  const std::uint32_t expected = pack_premultiplied(static_cast<std::uint8_t>(mul255(200, 127)),
                                                    static_cast<std::uint8_t>(128 + mul255(100, 127)),
                                                    static_cast<std::uint8_t>(mul255(50, 127)), 255);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(canvas.at(x, y), expected);
}

TEST(Fill, CurvesFollowTheirShape) {
  // A quadratic and a cubic that trace the same parabola segment: same area (2/3 of the box).
  Path quad, cubic;
  // At its middle the quadratic reaches y = 0.25 * 100 - 0.5 * 100 + 0.25 * 100 = 0, so the curve
  // and its chord at y = 100 fill two thirds of a 100 by 100 box.
  quad.begin_figure({0, 100}, true);
  quad.quadratic_to({50, -100}, {100, 100});
  quad.end_figure(true);
  cubic.begin_figure({0, 100}, true);
  // Each control point lies two thirds of the way from an end point to the quadratic's control
  // point: 100 + 2/3 * (-200) = -33.3. That makes the cubic the same curve.
  cubic.cubic_to({100.0f / 3, -100.0f / 3}, {200.0f / 3, -100.0f / 3}, {100, 100});
  cubic.end_figure(true);
  Canvas a(120, 120), b(120, 120);
  fill(a, quad);
  fill(b, cubic);
  const double expected = 2.0 / 3.0 * 100 * 100;
  EXPECT_NEAR(a.covered_area(), expected, expected * 0.005);
  EXPECT_NEAR(b.covered_area(), expected, expected * 0.005);
}

TEST(Fill, ArcsScaleUpRadiiAndHonourSweepAndSize) {
  // Half the chord over the radius is 30 / 50 = 0.6, so the arc spans an angle t of 2 * asin(0.6),
  // and the segment's area is r * r * (t - sin t) / 2, about 409. Closing the figure adds the
  // chord, which is why the filled area is the segment.
  struct Case {
    const char* name;
    float radius;
    SweepDirection sweep;
    ArcSize size;
    double area;
  } cases[] = {
      // From (20, 50) to (80, 50): radius 1 grows to 30, a half disc.
      {"radii too small", 1, SweepDirection::Clockwise, ArcSize::Small, std::numbers::pi * 900 / 2},
      // Radius 50 over a chord of 60: the small segment or the rest of the disc.
      {"small", 50, SweepDirection::Clockwise, ArcSize::Small,
       2500 * (2 * std::asin(0.6) - std::sin(2 * std::asin(0.6))) / 2},
      {"large", 50, SweepDirection::Clockwise, ArcSize::Large,
       std::numbers::pi * 2500 - 2500 * (2 * std::asin(0.6) - std::sin(2 * std::asin(0.6))) / 2},
  };
  for (const Case& c : cases) {
    Path path;
    path.begin_figure({20, 100}, true);
    path.arc_to({80, 100}, c.radius, c.radius, 0, c.sweep, c.size);
    path.end_figure(true);
    Canvas canvas(200, 200);
    fill(canvas, path);
    EXPECT_NEAR(canvas.covered_area(), c.area, c.area * 0.01) << c.name;
    // Clockwise from left to right on screen bulges upwards.
    EXPECT_EQ(canvas.alpha(50, 110), 0) << c.name;
  }
  // A degenerate radius draws the chord: nothing to fill.
  Path flat;
  flat.begin_figure({20, 100}, true);
  flat.arc_to({80, 100}, 0, 30, 0, SweepDirection::Clockwise, ArcSize::Small);
  flat.end_figure(true);
  Canvas canvas(200, 200);
  fill(canvas, flat);
  EXPECT_EQ(canvas.covered_area(), 0);
}

TEST(Fill, RotatedEllipseArc) {
  // Half of an ellipse with radii 40 and 20 rotated 90 degrees: the chord is its long axis.
  Path path;
  path.begin_figure({100, 60}, true);
  // Turned by 90 degrees, the radius of 40 runs down the screen, and the chord of 80 is exactly
  // that axis. The radii therefore need no scaling. Without the turn they would have to double to
  // reach both ends, and the area would be four times as large.
  path.arc_to({100, 140}, 40, 20, 90, SweepDirection::Clockwise, ArcSize::Small);
  path.end_figure(true);
  Canvas canvas(200, 200);
  fill(canvas, path);
  const double expected = std::numbers::pi * 40 * 20 / 2;
  EXPECT_NEAR(canvas.covered_area(), expected, expected * 0.01);
  EXPECT_GT(canvas.alpha(110, 100), 0);  // clockwise from top to bottom bulges right
  EXPECT_EQ(canvas.alpha(90, 100), 0);
}

TEST(Fill, HostileCoordinatesFinishAndDrawOnlyTheSoundFigures) {
  const float nan = std::nanf(""), inf = INFINITY;
  Path path;
  path.begin_figure({nan, 5}, true);
  path.line_to({30, 30});
  path.line_to({5, 30});
  path.end_figure(true);
  path.begin_figure({0, 0}, true);
  path.line_to({inf, 10});
  path.cubic_to({1e30f, -1e30f}, {-1e30f, 1e30f}, {3, 3});
  path.end_figure(true);
  // These coordinates are finite, but the product of two of them exceeds what a float can hold, so
  // the arithmetic along the way can overflow although the input is valid.
  path.begin_figure({-1e30f, -1e30f}, true);
  path.line_to({1e30f, -1e30f});
  path.quadratic_to({1e30f, 1e30f}, {-1e30f, 1e30f});
  path.arc_to({-1e30f, -1e29f}, 1e30f, 1e30f, 0, SweepDirection::Clockwise, ArcSize::Large);
  path.end_figure(true);
  Canvas canvas(40, 40);
  fill(canvas, path);
  // The huge square covers everything; the non-finite figures are left out.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(canvas.alpha(x, y), 255);
  // The three fills share one canvas, so a single check at the end covers them: an empty path, a
  // NaN in the shape and a NaN in the transform.
  Canvas empty(10, 10);
  fill(empty, Path());
  fill(empty, rectangle_path({nan, 0, 5, 5}));
  fill(empty, rectangle_path({2, 2, 8, 8}), Transform{nan, 0, 0, 1, 0, 0});
  EXPECT_EQ(empty.covered_area(), 0);
}

// Rectangles take a shortcut past the edge rasterizer; a rectangle with one more, collinear,
// point does not, and both must agree.
TEST(Fill, RectanglesAgreeWithTheGeneralRasterizer) {
  // Each transform keeps rectangles parallel to the axes. The second is a quarter turn with
  // scaling, where x becomes 90.3 - 2y and y becomes 1.5x + 3.7; the third mirrors left to right
  // and so swaps the sides.
  const Transform transforms[] = {Transform::identity(), Transform{0, 1.5f, -2, 0, 90.3f, 3.7f},
                                  Transform{-1, 0, 0, 1, 80, 0.5f}};
  // The third rectangle starts left of the canvas under the identity, and the last fits inside a
  // single pixel there, so none of its edges has a pixel to itself.
  const Rect rects[] = {
      {10.25f, 7.5f, 30.75f, 9.1f}, {3, 4, 40, 30}, {-5.5f, 20.2f, 12.6f, 70}, {12.3f, 12.4f, 12.6f, 12.9f}};
  for (const Transform& t : transforms) {
    for (const Rect& r : rects) {
      for (bool antialias : {true, false}) {
        Path general;
        general.begin_figure({r.left, r.top}, true);
        general.line_to({(r.left + r.right) / 2, r.top});
        general.line_to({r.right, r.top});
        general.line_to({r.right, r.bottom});
        general.line_to({r.left, r.bottom});
        general.end_figure(true);
        Canvas fast(100, 100), slow(100, 100);
        fill(fast, rectangle_path(r), t, kOpaqueRed, antialias);
        fill(slow, general, t, kOpaqueRed, antialias);
        // One step of difference is allowed for rounding of partial coverage. Aliased pixels are
        // either 0 or 255, so for them the tolerance still demands equality.
        for (int y = 0; y < 100; ++y)
          for (int x = 0; x < 100; ++x)
            ASSERT_NEAR(fast.alpha(x, y), slow.alpha(x, y), 1) << x << "," << y << " aa " << antialias;
      }
    }
  }
}

// A box's rows reach the sink as bands of runs; rows alike are one band.
class BandRecorder final : public SpanSink {
 public:
  struct Band {
    int top, bottom;
    std::vector<Run> runs;
  };
  void blend_row(int, int, int, const std::uint8_t*) override {
    ADD_FAILURE() << "a box has no coverage rows";
  }
  void blend_run(int, int, int, std::uint8_t) override { ADD_FAILURE() << "a box's runs come in bands"; }
  // The runs are copied, since the recorder has only a pointer to the caller's array and the test
  // reads them after fill_box has returned.
  void blend_rows(int top, int bottom, const Run* runs, int run_count) override {
    bands.push_back({top, bottom, std::vector<Run>(runs, runs + run_count)});
  }
  std::vector<Band> bands;
};

TEST(Fill, AlignedRingReachesTheSinkAsItsThreeBands) {
  BandRecorder sink;
  const Rect outer{10, 10, 30, 40}, inner{12, 12, 28, 38};
  fill_box(outer, &inner, {0, 0, 64, 64}, true, sink);
  // The inner rectangle is the hole. Rows 10 and 11 and rows 38 and 39 are unbroken runs of 20;
  // between them only the two pixels on each side remain, from columns 10 and 28. All edges lie on
  // whole pixels, so coverage is full.
  struct Expected {
    int top, bottom;
    std::vector<std::pair<int, int>> runs;  // x, count; all fully covered
  } expected[] = {{10, 12, {{10, 20}}}, {12, 38, {{10, 2}, {28, 2}}}, {38, 40, {{10, 20}}}};
  // Stops here when the count differs, because the loop indexes expected by the recorded bands.
  ASSERT_EQ(sink.bands.size(), std::size(expected));
  for (std::size_t i = 0; i < sink.bands.size(); ++i) {
    const auto& band = sink.bands[i];
    EXPECT_EQ(band.top, expected[i].top) << i;
    EXPECT_EQ(band.bottom, expected[i].bottom) << i;
    ASSERT_EQ(band.runs.size(), expected[i].runs.size()) << i;
    for (std::size_t j = 0; j < band.runs.size(); ++j) {
      EXPECT_EQ(band.runs[j].x, expected[i].runs[j].first) << i << "," << j;
      EXPECT_EQ(band.runs[j].count, expected[i].runs[j].second) << i << "," << j;
      EXPECT_EQ(band.runs[j].coverage, 255) << i << "," << j;
    }
  }
}

TEST(Fill, AMillionSegmentsFinish) {
  Path path;
  path.begin_figure({0, 0}, true);
  for (int i = 0; i < 1000000; ++i)
    path.line_to({static_cast<float>(i % 97), static_cast<float>((i * 7) % 89)});
  path.end_figure(true);
  Canvas canvas(100, 100);
  fill(canvas, path);
  // Only the line_to calls count as segments, including the first, which has no length; beginning
  // and closing the figure add none.
  EXPECT_EQ(path.segment_count(), 1000000u);
  EXPECT_GT(canvas.covered_area(), 0);
}

}  // namespace
}  // namespace tessalind::d2d
