// Stroking: widths, caps, joins and the miter limit, dashes, closed and hollow figures,
// unstroked and round-joined segments, transform types, and degenerate input.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/d2d/geometry/shapes.h"
#include "platform/d2d/raster/compose.h"
#include "platform/d2d/raster/render.h"
#include "platform/d2d/stroke/stroker.h"
#include "tests/platform/d2d_engine/canvas.h"

namespace tessalind::d2d {
namespace {

using testing::Canvas;

constexpr std::uint32_t kOpaqueBlue = pack_premultiplied(255, 0, 0, 255);

void stroke(Canvas& canvas, const Path& path, float width, const StrokeStyleDesc* style = nullptr,
            const Transform& transform = Transform::identity()) {
  SolidColorSink sink(canvas.buffer(), kOpaqueBlue);
  stroke_path(path, width, style, transform, {canvas.bounds(), true, 0}, sink);
}

Path polyline(std::initializer_list<Point> points, bool closed = false, bool filled = true) {
  Path path;
  auto it = points.begin();
  path.begin_figure(*it, filled);
  for (++it; it != points.end(); ++it) path.line_to(*it);
  path.end_figure(closed);
  return path;
}

StrokeStyleDesc caps(CapStyle start, CapStyle end) {
  StrokeStyleDesc style;
  style.start_cap = start;
  style.end_cap = end;
  return style;
}

TEST(Stroke, LineCoversItsWidthExactly) {
  Canvas canvas(60, 40);
  stroke(canvas, polyline({{10, 20}, {50, 20}}), 4);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) {
      const bool inside = x >= 10 && x < 50 && y >= 18 && y < 22;
      ASSERT_EQ(canvas.alpha(x, y), inside ? 255 : 0) << x << "," << y;
    }
  }
}

TEST(Stroke, AliasedAndClippedStrokes) {
  // Aliased: the rows whose centres lie within 1.5 of the line, 8.5 to 11.5.
  Canvas aliased(40, 20);
  SolidColorSink sink(aliased.buffer(), kOpaqueBlue);
  stroke_path(polyline({{5.2f, 10}, {30.7f, 10}}), 3, nullptr, Transform::identity(),
              {aliased.bounds(), false, 0}, sink);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(aliased.alpha(x, y), (y >= 9 && y <= 10) || y == 8 ? (x >= 5 && x < 31 ? 255 : 0) : 0)
          << x << "," << y;
  // Clipped: inside the clip as unclipped (edges cut at the clip round by a unit at most),
  // nothing outside.
  const Path path = polyline({{3, 3}, {37, 17}, {3, 17}}, true);
  Canvas whole(40, 20), clipped(40, 20);
  stroke(whole, path, 4);
  SolidColorSink clipped_sink(clipped.buffer(), kOpaqueBlue);
  const IntRect clip{10, 5, 30, 15};
  stroke_path(path, 4, nullptr, Transform::identity(), {clip, true, 0}, clipped_sink);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
      ASSERT_NEAR(clipped.alpha(x, y), inside ? whole.alpha(x, y) : 0, inside ? 1 : 0) << x << "," << y;
    }
  }
}

TEST(Stroke, CapsAtEachEnd) {
  struct Case {
    CapStyle start, end;
    double area;
    bool before_start, after_end;  // whether (9, 20) and (50, 20) are covered
  } cases[] = {
      {CapStyle::Flat, CapStyle::Flat, 160, false, false},
      {CapStyle::Square, CapStyle::Square, 176, true, true},
      {CapStyle::Round, CapStyle::Round, 160 + std::numbers::pi * 4, true, true},
      {CapStyle::Triangle, CapStyle::Triangle, 168, true, true},
      {CapStyle::Square, CapStyle::Flat, 168, true, false},
      {CapStyle::Flat, CapStyle::Round, 160 + std::numbers::pi * 2, false, true},
  };
  for (const Case& c : cases) {
    Canvas canvas(60, 40);
    const StrokeStyleDesc style = caps(c.start, c.end);
    stroke(canvas, polyline({{10, 20}, {50, 20}}), 4, &style);
    EXPECT_NEAR(canvas.covered_area(), c.area, 0.2) << static_cast<int>(c.start) << static_cast<int>(c.end);
    EXPECT_EQ(canvas.alpha(9, 20) > 128, c.before_start) << static_cast<int>(c.start);
    EXPECT_EQ(canvas.alpha(50, 20) > 128, c.after_end) << static_cast<int>(c.end);
  }
}

TEST(Stroke, JoinsAndTheMiterLimit) {
  // A right angle at (50, 10), stroked 10 wide: the square corner is 800; a bevel cuts the
  // 12.5 triangle off it, a round join leaves a quarter disc of radius 5 instead.
  const double clipped =
      12.5 * std::pow((5 * std::sqrt(2.0) - 5) / (5 * std::sqrt(2.0) - 5 / std::sqrt(2.0)), 2);
  struct Case {
    LineJoin join;
    float limit;
    double area;
    bool tip;  // whether the corner pixel (54, 5) is covered
  } cases[] = {
      {LineJoin::Miter, 10, 800, true},       {LineJoin::Miter, 1, 800 - clipped, false},
      {LineJoin::MiterOrBevel, 2, 800, true}, {LineJoin::MiterOrBevel, 1.2f, 787.5, false},
      {LineJoin::Bevel, 10, 787.5, false},    {LineJoin::Round, 10, 775 + std::numbers::pi * 25 / 4, false},
  };
  for (const Case& c : cases) {
    StrokeStyleDesc style;
    style.line_join = c.join;
    style.miter_limit = c.limit;
    Canvas canvas(70, 70);
    stroke(canvas, polyline({{10, 10}, {50, 10}, {50, 50}}), 10, &style);
    EXPECT_NEAR(canvas.covered_area(), c.area, 0.5) << static_cast<int>(c.join) << " " << c.limit;
    EXPECT_EQ(canvas.alpha(54, 5) > 128, c.tip) << static_cast<int>(c.join) << " " << c.limit;
    EXPECT_EQ(canvas.alpha(30, 30), 0);
  }
}

// Which of the pixels along row y have their centre covered, as a string of '#' and '.'.
std::string row_pattern(const Canvas& canvas, int y, int from, int to) {
  std::string s;
  for (int x = from; x < to; ++x) s += canvas.alpha(x, y) > 128 ? '#' : '.';
  return s;
}

TEST(Stroke, DashesInStrokeWidthsWithTheOffset) {
  struct Case {
    const char* name;
    DashStyle dash_style;
    std::vector<float> dashes;
    float offset;
    CapStyle dash_cap;
    const char* row;
  } cases[] = {
      {"dash", DashStyle::Dash, {}, 0, CapStyle::Flat, "####....####....####....####...."},
      {"offset", DashStyle::Dash, {}, 1, CapStyle::Flat, "##....####....####....####....##"},
      {"negative offset", DashStyle::Dash, {}, -1, CapStyle::Flat, "..####....####....####....####.."},
      {"custom", DashStyle::Custom, {3, 1}, 0, CapStyle::Flat, "######..######..######..######.."},
      {"square dash caps",
       DashStyle::Custom,
       {1, 3},
       0,
       CapStyle::Square,
       "###....####....####....####....."},
      {"dash dot", DashStyle::DashDot, {}, 0, CapStyle::Square, "#####..##..######..##..######..#"},
      {"odd pattern repeats",
       DashStyle::Custom,
       {1, 2, 3},
       0,
       CapStyle::Flat,
       "##....######..####......##....##"},
  };
  for (const Case& c : cases) {
    StrokeStyleDesc style;
    style.dash_style = c.dash_style;
    style.dashes = c.dashes;
    style.dash_offset = c.offset;
    style.dash_cap = c.dash_cap;
    Canvas canvas(40, 20);
    stroke(canvas, polyline({{4, 10}, {36, 10}}), 2, &style);
    EXPECT_EQ(row_pattern(canvas, 10, 4, 36), c.row) << c.name;
    // The figure's start takes its start cap (flat here), not the dash cap.
    EXPECT_EQ(row_pattern(canvas, 10, 0, 4), "....") << c.name;
  }
}

TEST(Stroke, DotsAreCapsOfZeroLengthDashes) {
  StrokeStyleDesc style;
  style.dash_style = DashStyle::Dot;
  style.dash_cap = CapStyle::Round;
  Canvas canvas(60, 20);
  // Dots every 8 px from x = 6 (radius 2): 14, 22, 30, 38 and 46 whole; those at the
  // figure's ends (6 and 54) take its flat start and end caps on their outer side.
  stroke(canvas, polyline({{6, 10}, {54, 10}}), 4, &style);
  EXPECT_NEAR(canvas.covered_area(), 6 * std::numbers::pi * 4, 6 * std::numbers::pi * 4 * 0.02);
  EXPECT_EQ(canvas.alpha(5, 10), 0);
  EXPECT_EQ(canvas.alpha(6, 10), 255);
  EXPECT_EQ(canvas.alpha(53, 10), 255);
  EXPECT_EQ(canvas.alpha(54, 10), 0);
  style.dash_cap = CapStyle::Flat;
  Canvas none(60, 20);
  stroke(none, polyline({{6, 10}, {54, 10}}), 4, &style);
  EXPECT_EQ(none.covered_area(), 0);
}

TEST(Stroke, ClosedAndHollowFiguresAreJoinedAllRound) {
  for (bool filled : {true, false}) {
    Canvas canvas(60, 60);
    stroke(canvas, polyline({{10, 10}, {50, 10}, {50, 50}, {10, 50}}, true, filled), 4);
    EXPECT_NEAR(canvas.covered_area(), 44 * 44 - 36 * 36, 0.2);
    EXPECT_EQ(canvas.alpha(30, 30), 0);
    EXPECT_EQ(canvas.alpha(8, 8), 255);  // the mitered corner where the figure starts and ends
  }
}

TEST(Stroke, ADashThroughTheClosingPointIsOnePiece) {
  // A 40 x 40 square's outline is 160 long; dashes of 30 with gaps of 10 (width 2: 15 and 5)
  // offset 5 (10 px) so that one dash runs from 20 before the start to 10 after it: it turns
  // the corner with a miter, not two caps.
  StrokeStyleDesc style;
  style.dash_style = DashStyle::Custom;
  style.dashes = {15, 5};
  style.dash_offset = 5;
  style.dash_cap = CapStyle::Round;
  Canvas canvas(60, 60);
  stroke(canvas, polyline({{10, 10}, {50, 10}, {50, 50}, {10, 50}}, true), 2, &style);
  EXPECT_EQ(canvas.alpha(9, 9), 255);  // mitered corner
  EXPECT_EQ(canvas.alpha(10, 19), 255);
  EXPECT_EQ(canvas.alpha(19, 10), 255);
}

TEST(Stroke, UnstrokedSegmentsAreSkippedAndRoundJoinFlagsHonoured) {
  Path path;
  path.begin_figure({10, 10}, true);
  path.line_to({50, 10});
  path.set_segment_flags(kForceUnstroked);
  path.line_to({50, 50});
  path.set_segment_flags(kSegmentNone);
  path.line_to({10, 50});
  path.end_figure(false);
  Canvas canvas(70, 70);
  stroke(canvas, path, 4);
  EXPECT_NEAR(canvas.covered_area(), 2 * 160, 0.2);
  EXPECT_EQ(canvas.alpha(51, 30), 0);

  Path rounded;
  rounded.begin_figure({10, 10}, true);
  rounded.set_segment_flags(kForceRoundLineJoin);
  rounded.line_to({50, 10});
  rounded.set_segment_flags(kSegmentNone);
  rounded.line_to({50, 50});
  rounded.end_figure(false);
  Canvas round_canvas(70, 70);
  stroke(round_canvas, rounded, 10);
  EXPECT_NEAR(round_canvas.covered_area(), 775 + std::numbers::pi * 25 / 4, 0.5);
}

TEST(Stroke, TransformTypes) {
  const Transform scale3{3, 0, 0, 3, 0, 0};
  const Path line = polyline({{5, 10}, {25, 10}});
  struct Case {
    StrokeTransformType type;
    double area;
  } cases[] = {
      {StrokeTransformType::Normal, 60 * 6},
      {StrokeTransformType::Fixed, 60 * 2},
      {StrokeTransformType::Hairline, 60 * 1},
  };
  for (const Case& c : cases) {
    StrokeStyleDesc style;
    style.transform_type = c.type;
    Canvas canvas(100, 60);
    stroke(canvas, line, 2, &style, scale3);
    EXPECT_NEAR(canvas.covered_area(), c.area, 0.3) << static_cast<int>(c.type);
  }
  // A hairline on a pixel centre is one pixel wide and fully covered.
  StrokeStyleDesc hairline;
  hairline.transform_type = StrokeTransformType::Hairline;
  Canvas canvas(60, 40);
  stroke(canvas, polyline({{10, 20.5f}, {50, 20.5f}}), 7, &hairline);
  for (int x = 10; x < 50; ++x) {
    ASSERT_EQ(canvas.alpha(x, 20), 255);
    ASSERT_EQ(canvas.alpha(x, 19), 0);
    ASSERT_EQ(canvas.alpha(x, 21), 0);
  }
  // Normal strokes widen before the transform: a non-uniform scale makes them elliptical.
  Canvas squashed(100, 60);
  stroke(squashed, polyline({{10, 10}, {30, 10}}), 2, nullptr, Transform{3, 0, 0, 1, 0, 10});
  EXPECT_NEAR(squashed.covered_area(), 60 * 2, 0.2);
}

// Stroked rectangles take a shortcut past the stroker; one with an extra collinear point
// does not, and both must agree, under each transform type.
TEST(Stroke, RectanglesAgreeWithTheGeneralStroker) {
  const Transform transforms[] = {Transform::identity(), Transform{0, 1.5f, -2, 0, 90.3f, 3.7f}};
  for (const Transform& t : transforms) {
    for (StrokeTransformType type :
         {StrokeTransformType::Normal, StrokeTransformType::Fixed, StrokeTransformType::Hairline}) {
      for (float width : {1.0f, 3.3f, 30.0f}) {
        StrokeStyleDesc style;
        style.transform_type = type;
        Canvas fast(100, 100), slow(100, 100);
        stroke(fast, polyline({{10.3f, 10.6f}, {30.2f, 10.6f}, {30.2f, 25.9f}, {10.3f, 25.9f}}, true), width,
               &style, t);
        stroke(slow,
               polyline({{10.3f, 10.6f}, {20, 10.6f}, {30.2f, 10.6f}, {30.2f, 25.9f}, {10.3f, 25.9f}}, true),
               width, &style, t);
        for (int y = 0; y < 100; ++y)
          for (int x = 0; x < 100; ++x) ASSERT_NEAR(fast.alpha(x, y), slow.alpha(x, y), 1) << x << "," << y;
      }
    }
  }
}

TEST(Stroke, DegenerateInputDrawsNothingOrADotAndFinishes) {
  const float nan = std::nanf("");
  const Path line = polyline({{10, 10}, {30, 10}});
  for (float width : {0.0f, -3.0f, nan, INFINITY}) {
    Canvas canvas(40, 20);
    stroke(canvas, line, width);
    EXPECT_EQ(canvas.covered_area(), 0) << width;
  }
  // A zero-length figure with round caps is a dot; with flat caps nothing.
  const StrokeStyleDesc round = caps(CapStyle::Round, CapStyle::Round);
  Canvas dot(40, 40);
  stroke(dot, polyline({{20, 20}, {20, 20}}), 6, &round);
  EXPECT_NEAR(dot.covered_area(), std::numbers::pi * 9, 0.3);
  Canvas none(40, 40);
  stroke(none, polyline({{20, 20}, {20, 20}}), 6);
  EXPECT_EQ(none.covered_area(), 0);
  // Patterns of zeros, negative or non-finite lengths stroke solid.
  for (std::vector<float> dashes : std::vector<std::vector<float>>{{0, 0}, {0}, {}, {1, -1}, {nan, 1}}) {
    StrokeStyleDesc style;
    style.dash_style = DashStyle::Custom;
    style.dashes = dashes;
    Canvas canvas(40, 20);
    stroke(canvas, line, 2, &style);
    EXPECT_NEAR(canvas.covered_area(), 40, 0.2);
  }
  // A pattern far finer than a pixel over a long path strokes solid too, and soon.
  StrokeStyleDesc fine;
  fine.dash_style = DashStyle::Custom;
  fine.dashes = {1e-7f, 1e-7f};
  Canvas canvas(40, 20);
  stroke(canvas, polyline({{-1e6f, 10}, {1e6f, 10}}), 2, &fine);
  EXPECT_NEAR(canvas.covered_area(), 80, 0.2);
  // Huge widths, coordinates and a million segments finish.
  Canvas huge(20, 20);
  stroke(huge, line, 1e30f, &round);
  stroke(huge, polyline({{-1e30f, 5}, {1e30f, 5}, {nan, 2}}), 2, &round);
  Path many;
  many.begin_figure({0, 0}, true);
  for (int i = 0; i < 1000000; ++i) many.line_to({static_cast<float>(i % 13), static_cast<float>(i % 7)});
  many.end_figure(true);
  stroke(huge, many, 1, &round);
  EXPECT_EQ(huge.alpha(10, 10), 255);
}

// Round dots under a huge anisotropic scale need the finest arcs on each of a hundred thousand caps;
// the stroke's work stays bounded all the same, and the caps are still there.
TEST(Stroke, RoundCapsOfAHugeScaleStayWithinABoundedOutline) {
  StrokeStyleDesc dots = caps(CapStyle::Round, CapStyle::Round);
  dots.dash_cap = CapStyle::Round;
  dots.dash_style = DashStyle::Dot;
  const Path line = polyline({{0, 0}, {2.6e5f, 0}});
  const Transform squeezed{1, 0, 0, 3e13f, 0, 0};
  Stroker stroker;
  FlatPath scratch, outline;
  stroker.stroke(line, 1, &dots, squeezed, 0.1f, scratch, outline);
  EXPECT_GT(outline.figures.size(), 100000u);
  EXPECT_LT(outline.points.size(), std::size_t{8} << 20);
}

// However many points the caps of a wide stroke take, each one and each chord between two stays
// within the drawing tolerance of the cap's circle.
TEST(Stroke, RoundCapsOfAWideStrokeKeepToTheirCircle) {
  const StrokeStyleDesc round = caps(CapStyle::Round, CapStyle::Round);
  const double half_width = 500, tolerance = 0.1;
  Stroker stroker;
  FlatPath scratch, outline;
  stroker.stroke(polyline({{0, 0}, {10, 0}}), 2 * half_width, &round, Transform::identity(), tolerance,
                 scratch, outline);
  ASSERT_EQ(outline.figures.size(), 1u);
  const FlatFigure& figure = outline.figures[0];
  // A cap's points lie beyond its end of the line; the sides' ends lie on the ends.
  auto centre_of = [](Point p) { return p.x >= 10 ? 10.0 : p.x <= 0 ? 0.0 : NAN; };
  int cap_points = 0;
  for (std::uint32_t i = 0; i < figure.point_count; ++i) {
    const Point p = outline.points[figure.first_point + i];
    const Point q = outline.points[figure.first_point + (i + 1) % figure.point_count];
    const double centre = centre_of(p);
    if (std::isnan(centre) || centre != centre_of(q)) continue;
    ++cap_points;
    EXPECT_NEAR(std::hypot(p.x - centre, p.y), half_width, tolerance) << i;
    EXPECT_NEAR(std::hypot((p.x + q.x) / 2 - centre, (p.y + q.y) / 2), half_width, tolerance) << i;
  }
  EXPECT_GT(cap_points, 100);
}

}  // namespace
}  // namespace tessalind::d2d
