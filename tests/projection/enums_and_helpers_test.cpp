// The scoped enumerations reach the members as the ints they stand for, and the helpers
// make the matrices and colours they promise.
#include <cmath>

#include "tests/projection/projection_test.h"

namespace tessalind::testing {
namespace {

// The getters answer with plain numbers, since a scoped enumerator would not compare with an int,
// so a wrong enumerator value shows up here as a wrong number.
TEST_F(ProjectionTest, ScopedEnumerationsReachTheMembersAsTheirValues) {
  const TextFormat format(u"DejaVu Sans", 20, FontStyle::Italic, FontWeight::Bold);
  EXPECT_EQ(format.FontStyle(), 2);
  EXPECT_EQ(format.FontWeight(), 700);
  // The setters get values other than the constructor's (600 after 700, 1 after 2), so a setter
  // that did nothing would fail the checks below.
  format.FontWeight(FontWeight::SemiBold);
  format.FontStyle(FontStyle::Oblique);
  EXPECT_EQ(format.FontWeight(), 600);
  EXPECT_EQ(format.FontStyle(), 1);
  format.FontWeight(300);  // the int still works
  EXPECT_EQ(format.FontWeight(), 300);

  // A const wrapper can still be set: its setters are const members.
  const LayerParameters parameters;
  parameters.LayerOptions(LayerOptions::IgnoreAlpha);
  parameters.MaskAntialiasMode(AntialiasMode::Aliased);
  EXPECT_EQ(parameters.LayerOptions(), 2);
  EXPECT_EQ(parameters.MaskAntialiasMode(), 1);
}

TEST_F(ProjectionTest, AStrokeStyleFromEnumerationsDrawsWhatTheIntsDraw) {
  // Strokes one horizontal line with the style under test and returns the PNG's bytes, so two
  // styles can be compared by their output. The style is made through the callback because it
  // comes from the same Graphics2D that draws with it.
  const auto draw = [](auto make_style) {
    Graphics2D g(40, 20);
    g.CreateOffscreenTarget();
    g.BeginDraw();
    const StrokeStyle style = make_style(g);
    const PathGeometry path = g.CreatePathGeometry();
    const GeometrySink sink = path.Open();
    sink.BeginFigure({5, 10}, FigureBegin::Hollow);
    sink.AddLine({35, 10});
    sink.EndFigure(FigureEnd::Open);
    // The figure is ended and the sink closed before the path is drawn; a Direct2D-style path has
    // no usable geometry until then.
    sink.Close();
    g.DrawPathGeometryWithStyle(path, GraphicBrush(color_from_argb(0xFF000000)), 6, style);
    g.EndDraw();
    const RandomAccessStream png = InMemoryStream::Create();
    g.SaveAsPng(png);
    return png.Read(0, static_cast<std::uint32_t>(png.Size()));
  };
  const float dashes[] = {2, 1};
  const auto scoped = draw([&](const Graphics2D& g) {
    return g.CreateStrokeStyle(CapStyle::Round, CapStyle::Triangle, CapStyle::Square, LineJoin::Bevel,
                               DashStyle::Custom, StrokeTransformType::Normal, 10, 0.5f, dashes);
  });
  // The same arguments in the same order: Round 2, Triangle 3, Square 1, Bevel 1, Custom 5, Normal
  // 0.
  const auto ints =
      draw([&](const Graphics2D& g) { return g.CreateStrokeStyle(2, 3, 1, 1, 5, 0, 10, 0.5f, dashes); });
  // The control: zero for every enumeration and no dashes.
  const auto plain =
      draw([&](const Graphics2D& g) { return g.CreateStrokeStyle(0, 0, 0, 0, 0, 0, 10, 0, {}); });
  EXPECT_EQ(scoped, ints);
  EXPECT_NE(scoped, plain) << "the style changed nothing, so the comparison proves nothing";
}

TEST_F(ProjectionTest, ColourFromArgbKeepsTheFieldOrder) {
  constexpr Color color = color_from_argb(0x80C82814);
  // Checked at compile time, from the top byte down: 0x80 is A, 0xC8 R, 0x28 G and 0x14 B.
  static_assert(color.A == 0x80 && color.R == 0xC8 && color.G == 0x28 && color.B == 0x14);
  const GraphicBrush brush(color);
  EXPECT_EQ(brush.Color().R, 0xC8);
  EXPECT_EQ(brush.Color().A, 0x80);
}

// (x, y) through m, in the row-vector convention the matrices use.
Point map(const Matrix& m, Point p) {
  // The offset is added after the linear part. Scaling by (2, 3) about (10, 10) needs the offset
  // (-10, -20), so (11, 11) goes to (22 - 10, 33 - 20) = (12, 13).
  return {p.X * m.M11() + p.Y * m.M21() + m.Dx(), p.X * m.M12() + p.Y * m.M22() + m.Dy()};
}

TEST_F(ProjectionTest, MatrixHelpersMoveScaleAndTurnAboutTheirCentre) {
  struct Case {
    const char* name;
    Matrix matrix;
    Point from, to;
  };
  const Case cases[] = {
      {"translation", translation_matrix(5, -3), {1, 1}, {6, -2}},
      {"scale about the origin", scale_matrix(2, 3), {1, 1}, {2, 3}},
      {"scale keeps its centre", scale_matrix(2, 3, {10, 10}), {10, 10}, {10, 10}},
      {"scale about a centre", scale_matrix(2, 3, {10, 10}), {11, 11}, {12, 13}},
      {"rotation keeps its centre", rotation_matrix(90, {10, 5}), {10, 5}, {10, 5}},
      {"a quarter turn is clockwise on screen", rotation_matrix(90, {10, 0}), {20, 0}, {10, 10}},
      {"a half turn", rotation_matrix(180), {3, 4}, {-3, -4}},
  };
  for (const Case& c : cases) {
    const Point mapped = map(c.matrix, c.from);
    // A tolerance, as rounded sines and cosines can leave a turned point slightly off its exact
    // place.
    EXPECT_NEAR(mapped.X, c.to.X, 1e-4) << c.name;
    EXPECT_NEAR(mapped.Y, c.to.Y, 1e-4) << c.name;
  }
}

}  // namespace
}  // namespace tessalind::testing
