// Booleans of filled areas: the four modes, holes, fill modes, the input transform, groups,
// and what takes no part.
#include "platform/d2d/geometry/combine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/d2d/geometry/shapes.h"
#include "platform/d2d/raster/compose.h"
#include "platform/d2d/raster/render.h"
#include "tests/platform/d2d_engine/canvas.h"

namespace tessalind::d2d {
namespace {

using testing::Canvas;

double filled_area(const Path& path, FillMode mode) {
  Canvas canvas(200, 200);
  SolidColorSink sink(canvas.buffer(), pack_premultiplied(0, 0, 0, 255));
  const Path* one[] = {&path};
  fill_paths(one, mode, Transform::identity(), {canvas.bounds(), true, 0}, sink);
  return canvas.covered_area();
}

TEST(Combine, TheFourModesOfTwoOverlappingSquares) {
  const Path a = rectangle_path({10, 10, 30, 30});
  const Path b = rectangle_path({0, 0, 20, 20});
  const Transform shift{1, 0, 0, 1, 10, 10};  // b onto a
  const Transform half{1, 0, 0, 1, 20, 10};   // b over the right half of a
  struct Case {
    CombineMode mode;
    double area;
    std::uint32_t figures;
  } cases[] = {
      {CombineMode::Union, 600, 1},
      {CombineMode::Intersect, 200, 1},
      {CombineMode::Xor, 400, 2},
      {CombineMode::Exclude, 200, 1},
  };
  for (const Case& c : cases) {
    Path out;
    ASSERT_TRUE(combine(a, b, half, c.mode, 0, out));
    EXPECT_EQ(out.figure_count(), c.figures) << static_cast<int>(c.mode);
    for (FillMode mode : {FillMode::Winding, FillMode::Alternate})
      EXPECT_NEAR(filled_area(out, mode), c.area, 0.5) << static_cast<int>(c.mode);
  }
  // Identical shapes: the union is the shape, the difference nothing.
  Path same, none;
  ASSERT_TRUE(combine(a, b, shift, CombineMode::Union, 0, same));
  ASSERT_TRUE(combine(a, b, shift, CombineMode::Exclude, 0, none));
  EXPECT_NEAR(filled_area(same, FillMode::Winding), 400, 0.5);
  EXPECT_EQ(none.figure_count(), 0u);
  // The inputs are untouched.
  EXPECT_EQ(a.figure_count(), 1u);
  EXPECT_EQ(b.segment_count(), 3u);
}

TEST(Combine, HolesFillTheSameUnderEitherRule) {
  const Path outer = rectangle_path({20, 20, 180, 180});
  const Path inner = ellipse_path({100, 100}, 40, 40);
  Path ring;
  ASSERT_TRUE(combine(outer, inner, Transform::identity(), CombineMode::Exclude, 0.1f, ring));
  EXPECT_EQ(ring.figure_count(), 2u);
  const double expected = 160 * 160 - std::numbers::pi * 1600;
  EXPECT_NEAR(filled_area(ring, FillMode::Winding), expected, expected * 0.01);
  EXPECT_NEAR(filled_area(ring, FillMode::Alternate), expected, expected * 0.01);
}

TEST(Combine, EachInputUnderItsOwnFillMode) {
  // Two overlapping squares in one path: under Alternate the overlap is a hole.
  auto overlapping = [](FillMode mode) {
    Path path;
    path.set_fill_mode(mode);
    for (float origin : {20.0f, 40.0f}) {
      path.begin_figure({origin, origin}, true);
      path.line_to({origin + 40, origin});
      path.line_to({origin + 40, origin + 40});
      path.line_to({origin, origin + 40});
      path.end_figure(true);
    }
    return path;
  };
  const Path empty;
  Path winding, alternate;
  ASSERT_TRUE(
      combine(overlapping(FillMode::Winding), empty, Transform::identity(), CombineMode::Union, 0, winding));
  ASSERT_TRUE(combine(overlapping(FillMode::Alternate), empty, Transform::identity(), CombineMode::Union, 0,
                      alternate));
  EXPECT_NEAR(filled_area(winding, FillMode::Winding), 2800, 1);
  EXPECT_NEAR(filled_area(alternate, FillMode::Winding), 2400, 1);
}

TEST(Combine, CirclesWithinTheTolerance) {
  const Path a = ellipse_path({80, 100}, 50, 50);
  const Path b = ellipse_path({0, 0}, 50, 50);
  const Transform to_right{1, 0, 0, 1, 120, 100};
  // Two discs of radius 50 whose centres are 40 apart.
  const double lens = 2 * 2500 * std::acos(0.4) - 20 * std::sqrt(2500 - 400) * 2;
  Path out;
  ASSERT_TRUE(combine(a, b, to_right, CombineMode::Intersect, 0.05f, out));
  EXPECT_NEAR(filled_area(out, FillMode::Winding), lens, lens * 0.01);
}

TEST(Combine, HollowAndNonFiniteFiguresTakeNoPart) {
  Path a = rectangle_path({10, 10, 50, 50});
  a.begin_figure({100, 100}, false);
  a.line_to({150, 100});
  a.line_to({150, 150});
  a.end_figure(true);
  a.begin_figure({std::nanf(""), 0}, true);
  a.line_to({190, 0});
  a.line_to({190, 190});
  a.end_figure(true);
  Path out;
  ASSERT_TRUE(combine(a, Path(), Transform::identity(), CombineMode::Union, 0, out));
  EXPECT_EQ(out.figure_count(), 1u);
  EXPECT_NEAR(filled_area(out, FillMode::Winding), 1600, 0.5);
  // Huge coordinates are clamped, not trusted.
  Path huge;
  ASSERT_TRUE(combine(rectangle_path({-1e30f, -1e30f, 1e30f, 1e30f}), a, Transform::identity(),
                      CombineMode::Intersect, 0, huge));
  EXPECT_NEAR(filled_area(huge, FillMode::Winding), 1600, 0.5);
  Path unknown;
  EXPECT_FALSE(combine(a, a, Transform::identity(), static_cast<CombineMode>(7), 0, unknown));
  EXPECT_EQ(unknown.figure_count(), 0u);
}

TEST(Groups, MembersFillAsOneShapeUnderTheGroupsMode) {
  // A group of two overlapping squares, and that group's members again with a third path
  // (a group of groups passes all its leaves): the group's mode decides the overlaps.
  const Path a = rectangle_path({20, 20, 100, 100});
  const Path b = rectangle_path({60, 60, 140, 140});
  const Path c = rectangle_path({60, 60, 100, 100});
  const Path* pair[] = {&a, &b};
  const Path* nested[] = {&a, &b, &c};
  auto area = [](std::span<const Path* const> paths, FillMode mode) {
    Canvas canvas(200, 200);
    SolidColorSink sink(canvas.buffer(), pack_premultiplied(0, 0, 0, 255));
    fill_paths(paths, mode, Transform::identity(), {canvas.bounds(), true, 0}, sink);
    return canvas.covered_area();
  };
  EXPECT_NEAR(area(pair, FillMode::Winding), 11200, 1);
  EXPECT_NEAR(area(pair, FillMode::Alternate), 11200 - 1600, 1);
  EXPECT_NEAR(area(nested, FillMode::Alternate), 11200, 1);  // three layers over the middle: odd
  EXPECT_NEAR(area(nested, FillMode::Winding), 11200, 1);
}

}  // namespace
}  // namespace tessalind::d2d
