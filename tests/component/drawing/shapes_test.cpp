// Rectangles, ellipses and polylines on the pixels a pass presents.
#include "drawing_client.h"

namespace tessalind::testing {
namespace {

// Draws shapes into a pass and checks the pixels that come out. A test makes a graphics object and
// a brush, hands its draw calls to draw_pass as a lambda, and reads the returned Picture. Exact
// colours are compared where a pixel is wholly covered or untouched; where an edge cuts through a
// pixel, its alpha is compared within 1. DrawPolyline takes its coordinates and colour as
// interface objects, which vector_of and boxed build from plain values.
class ShapesTest : public ComponentTest {};

TEST_F(ShapesTest, AFilledRectangleCoversExactlyItsPixels) {
  const auto graphics = make_graphics(64, 64);
  const auto brush = make_brush(red);
  const Picture picture =
      draw_pass(graphics.get(), [&] { graphics->FillRectangle(brush.get(), 10, 20, 30, 40); });
  // Left 10 plus width 30 and top 20 plus height 40 give columns 10 to 39 and rows 20 to 59; the
  // right and bottom edges are exclusive.
  EXPECT_EQ(picture.at(10, 20), opaque_red);
  EXPECT_EQ(picture.at(39, 59), opaque_red);
  EXPECT_EQ(picture.at(9, 20), transparent);
  EXPECT_EQ(picture.at(40, 59), transparent);
  EXPECT_EQ(picture.at(39, 60), transparent);
  // The count catches stray pixels that the five probes above would miss: 1200 in all.
  EXPECT_EQ(picture.covered(), 30u * 40u);
}

TEST_F(ShapesTest, AHalfCoveredEdgeIsHalfOpaque) {
  const auto graphics = make_graphics(16, 16);
  const auto brush = make_brush(red);
  const Picture picture =
      draw_pass(graphics.get(), [&] { graphics->FillRectangle(brush.get(), 2.5f, 2, 4, 4); });
  // The rectangle spans x = 2.5 to 6.5, so columns 2 and 6 are each half covered, about 255 / 2,
  // and columns 3 to 5 fully.
  EXPECT_NEAR(picture.alpha(2, 3), 128, 1);
  EXPECT_EQ(picture.at(3, 3), opaque_red);
  EXPECT_NEAR(picture.alpha(6, 3), 128, 1);
}

TEST_F(ShapesTest, TheRectOverloadsDrawTheRectanglesOfTheirFourValues) {
  const auto graphics = make_graphics(64, 64);
  const auto brush = make_brush(green);
  const Picture by_values = draw_pass(graphics.get(), [&] {
    graphics->DrawRectangle(brush.get(), 10, 20, 30, 40);
    graphics->FillRectangle(brush.get(), 50, 2, 4, 6);
  });
  const Picture by_rect = draw_pass(graphics.get(), [&] {
    graphics->DrawRectangleRect(brush.get(), Rect{10, 20, 30, 40});
    graphics->FillRectangleRect(brush.get(), Rect{50, 2, 4, 6});
  });
  EXPECT_EQ(by_values, by_rect);
  // A 1-unit stroke centred on (10, 20)-(40, 60): half of each pixel row it crosses.
  EXPECT_NEAR(by_rect.alpha(25, 19), 128, 1);
  EXPECT_NEAR(by_rect.alpha(25, 20), 128, 1);
  // The outline leaves its inside unpainted; this pixel is well away from all four edges.
  EXPECT_EQ(by_rect.at(25, 40), transparent);
  // The filled rectangle covers columns 50 to 53 and rows 2 to 7, so this probes its last row.
  EXPECT_EQ(by_rect.at(52, 7), opaque_green);
}

TEST_F(ShapesTest, DrawRectangleWithStyleStrokesAsWideAsTheBrushOpacity) {
  const auto graphics = make_graphics(64, 64);
  // DrawRectangleWithStyle has no width argument. The 4.0 given here as the brush's opacity comes
  // out as the width of the stroke.
  const auto wide = make_brush(red, 4.0f);
  ComPtr<WinRT::__IStrokeStylePublicNonVirtuals> style;
  ASSERT_EQ(graphics->CreateStrokeStyle(0, 0, 0, 0, 0, 0, 10.0f, 0.0f, 0, nullptr, style.put()), S_OK);
  const Picture picture = draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->DrawRectangleWithStyle(wide.get(), 10, 10, 40, 40, style.get()), S_OK);
  });
  // The top edge at y = 10 covers rows 8 to 11 fully.
  EXPECT_EQ(picture.at(30, 8), opaque_red);
  EXPECT_EQ(picture.at(30, 11), opaque_red);
  EXPECT_EQ(picture.at(30, 7), transparent);
  EXPECT_EQ(picture.at(30, 12), transparent);
  // A null style strokes solid.
  const Picture solid = draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->DrawRectangleWithStyle(wide.get(), 10, 10, 40, 40, nullptr), S_OK);
  });
  EXPECT_EQ(solid, picture);
}

TEST_F(ShapesTest, AFilledEllipseIsCentredWithItsTwoRadii) {
  const auto graphics = make_graphics(100, 100);
  const auto brush = make_brush(blue);
  const Picture picture =
      draw_pass(graphics.get(), [&] { graphics->FillEllipse(brush.get(), 50, 50, 10, 5); });
  // Radii 10 and 5 about (50, 50) bound the shape to x = 40 to 60 and y = 45 to 55. The probes sit
  // just inside and just outside, so swapped radii would fail at (41, 50).
  EXPECT_EQ(picture.at(50, 50), opaque_blue);
  EXPECT_EQ(picture.at(41, 50), opaque_blue);
  EXPECT_EQ(picture.at(58, 49), opaque_blue);
  EXPECT_EQ(picture.at(50, 46), opaque_blue);
  EXPECT_EQ(picture.at(50, 44), transparent);
  EXPECT_EQ(picture.at(61, 50), transparent);
  // The area of an ellipse is π a b.
  EXPECT_NEAR(static_cast<double>(picture.covered()), 3.14159 * 10 * 5, 20.0);
}

TEST_F(ShapesTest, ASemiTransparentBrushBlendsPremultiplied) {
  const auto graphics = make_graphics(8, 8);
  const auto under = make_brush(blue);
  const auto over = make_brush(Color{128, 255, 0, 0});
  const Picture picture = draw_pass(graphics.get(), [&] {
    graphics->FillRectangle(under.get(), 0, 0, 8, 8);
    graphics->FillRectangle(over.get(), 0, 0, 4, 8);
  });
  // Red at alpha 128 over opaque blue keeps 255 × 128 / 255 = 128 of red and 255 × 127 / 255 = 127
  // of blue, and the alpha adds up to 255 again.
  const std::uint32_t blended = picture.at(1, 1);
  EXPECT_EQ(blended >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((blended >> 16) & 0xFF), 128, 1);
  EXPECT_NEAR(static_cast<int>(blended & 0xFF), 127, 1);
  // The brush's Opacity is not applied.
  const auto faint = make_brush(red, 0.1f);
  const Picture full = draw_pass(graphics.get(), [&] { graphics->FillRectangle(faint.get(), 0, 0, 8, 8); });
  EXPECT_EQ(full.at(3, 3), opaque_red);
}

ComPtr<ABI::Windows::Foundation::Collections::IVector<float>> vector_of(std::vector<float> values) {
  ComPtr<ABI::Windows::Foundation::Collections::IVector<float>> vector;
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with a
  // result cannot do. After a failure the test goes on with whatever vector holds.
  EXPECT_EQ(
      TessalindCreateSingleVector(static_cast<std::uint32_t>(values.size()), values.data(), vector.put()),
      S_OK);
  return vector;
}

ComPtr<ABI::Windows::Foundation::IReference<Color>> boxed(Color color) {
  ComPtr<ABI::Windows::Foundation::IReference<Color>> box;
  EXPECT_EQ(TessalindBoxColor(color, box.put()), S_OK);
  return box;
}

TEST_F(ShapesTest, APolylineDrawsALineBetweenEachPairOfPoints) {
  const auto graphics = make_graphics(32, 32);
  const auto xs = vector_of({4, 24, 24});
  const auto ys = vector_of({4, 4, 24});
  const auto color = boxed(red);
  const Picture picture = draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->DrawPolyline(xs.get(), ys.get(), color.get(), 2.0f), S_OK);
  });
  // The points are (4, 4), (24, 4) and (24, 24). At width 2 the first segment covers rows 3 and 4,
  // the second columns 23 and 24.
  EXPECT_EQ(picture.at(14, 3), opaque_red);
  EXPECT_EQ(picture.at(14, 4), opaque_red);
  EXPECT_EQ(picture.at(24, 14), opaque_red);
  EXPECT_EQ(picture.at(23, 14), opaque_red);
  // A closing line from the last point back to the first would pass through (14, 14), so this
  // shows that the polyline stays open.
  EXPECT_EQ(picture.at(14, 14), transparent);
  EXPECT_EQ(picture.at(14, 6), transparent);
}

TEST_F(ShapesTest, APolylineWithTooFewYsDrawsWhatItCanAndFailsOutOfBounds) {
  const auto graphics = make_graphics(32, 32);
  const auto xs = vector_of({4, 24, 24});
  const auto ys = vector_of({4, 4});
  const auto color = boxed(red);
  const Picture picture = draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->DrawPolyline(xs.get(), ys.get(), color.get(), 2.0f), E_BOUNDS);
  });
  // The first segment needs only indices 0 and 1, which both vectors have. The second needs a
  // third y, so the call fails after the first line is already drawn.
  EXPECT_EQ(picture.at(14, 4), opaque_red);
  EXPECT_EQ(picture.at(24, 14), transparent);
  // A missing vector or colour is refused before any segment is drawn, unlike the short vector
  // above, so the whole picture stays empty.
  EXPECT_EQ(draw_pass(graphics.get(),
                      [&] {
                        EXPECT_EQ(graphics->DrawPolyline(xs.get(), nullptr, color.get(), 2.0f), E_POINTER);
                        EXPECT_EQ(graphics->DrawPolyline(xs.get(), ys.get(), nullptr, 2.0f), E_POINTER);
                      })
                .covered(),
            0u);
}

}  // namespace
}  // namespace tessalind::testing
