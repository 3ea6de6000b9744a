// The recorded path: counts, order of calls, bounds.
#include "platform/d2d/geometry/path.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/d2d/geometry/shapes.h"

namespace tessalind::d2d {
namespace {

// A figure counts even when it holds no segments: the second is begun and ended at once, yet the
// total is two.
TEST(Path, CountsEveryFigureAndSegmentAsAdded) {
  Path path;
  EXPECT_EQ(path.figure_count(), 0u);
  path.begin_figure({0, 0}, true);
  path.line_to({10, 0});
  path.quadratic_to({15, 5}, {10, 10});
  path.cubic_to({5, 15}, {0, 15}, {0, 10});
  path.arc_to({0, 0}, 5, 5, 0, SweepDirection::Clockwise, ArcSize::Small);
  path.end_figure(true);
  path.begin_figure({20, 20}, false);
  path.end_figure(false);
  EXPECT_EQ(path.figure_count(), 2u);
  EXPECT_EQ(path.segment_count(), 4u);  // the closing line is implied, not counted
  EXPECT_TRUE(path.figures()[0].closed);
  EXPECT_TRUE(path.figures()[0].filled);
  EXPECT_FALSE(path.figures()[1].filled);
  // Index 3 is the arc, the fourth segment added, so its end is the (0, 0) given to arc_to.
  EXPECT_EQ(path.end_of(path.segments()[3]).x, 0);
}

TEST(Path, SegmentsOutsideAFigureAreIgnoredAndFlagsApplyFromTheirCall) {
  Path path;
  path.line_to({1, 1});  // no figure yet
  path.begin_figure({0, 0}, true);
  path.line_to({5, 0});
  // Flags stay with the path until set again and leave earlier segments alone: the line to (5, 0)
  // keeps kSegmentNone, the one to (5, 5) takes both.
  path.set_segment_flags(kForceUnstroked | kForceRoundLineJoin);
  path.line_to({5, 5});
  path.begin_figure({9, 9}, true);  // a second begin ends the first figure, open
  path.line_to({10, 9});
  path.end_figure(true);
  path.cubic_to({0, 0}, {1, 1}, {2, 2});  // after the end
  EXPECT_EQ(path.figure_count(), 2u);
  // The lines to (5, 0), (5, 5) and (10, 9); the calls before the first begin and after the end
  // add nothing.
  EXPECT_EQ(path.segment_count(), 3u);
  EXPECT_FALSE(path.figures()[0].closed);
  EXPECT_EQ(path.segments()[0].flags, kSegmentNone);
  EXPECT_EQ(path.segments()[1].flags, kForceUnstroked | kForceRoundLineJoin);
  EXPECT_FALSE(path.in_figure());
}

TEST(Path, BoundsUnderATransform) {
  Rect r;
  // With no figures there is no box to give, so the result is false and r must not be read.
  EXPECT_FALSE(Path().bounds(Transform::identity(), &r));
  const Path ellipse = ellipse_path({50, 40}, 20, 10);
  ASSERT_TRUE(ellipse.bounds(Transform::identity(), &r));
  EXPECT_NEAR(r.left, 30, 0.01);
  EXPECT_NEAR(r.right, 70, 0.01);
  EXPECT_NEAR(r.top, 30, 0.3);  // flattened within the tolerance
  EXPECT_NEAR(r.bottom, 50, 0.3);
  // This maps (x, y) to (10 - y, 2x): y from 2 to 4 becomes x from 8 down to 6, so the edges must
  // be put back in order.
  ASSERT_TRUE(rectangle_path({1, 2, 3, 4}).bounds(Transform{0, 2, -1, 0, 10, 0}, &r));
  EXPECT_FLOAT_EQ(r.left, 6);
  EXPECT_FLOAT_EQ(r.right, 8);
  EXPECT_FLOAT_EQ(r.top, 2);
  EXPECT_FLOAT_EQ(r.bottom, 6);
  Path hostile;
  // One NaN coordinate is enough to refuse bounds, though the other point is finite.
  hostile.begin_figure({std::nanf(""), 0}, true);
  hostile.line_to({1, 1});
  hostile.end_figure(true);
  EXPECT_FALSE(hostile.bounds(Transform::identity(), &r));
}

TEST(Path, ClearKeepsNothing) {
  Path path = rounded_rectangle_path({0, 0, 10, 10}, 2, 2);
  // Differs from the mode expected below, so the check proves that clear resets the mode along
  // with the geometry.
  path.set_fill_mode(FillMode::Winding);
  path.clear();
  EXPECT_EQ(path.figure_count(), 0u);
  EXPECT_EQ(path.segment_count(), 0u);
  EXPECT_EQ(path.fill_mode(), FillMode::Alternate);
  EXPECT_TRUE(path.arcs().empty());
}

}  // namespace
}  // namespace tessalind::d2d
