// Stroke styles made by Graphics2D.CreateStrokeStyle, seen on the pixels of the strokes.
#include "drawing_client.h"

namespace tessalind::testing {
namespace {

using WinRT::__IStrokeStylePublicNonVirtuals;

class StrokeStyleTest : public ComponentTest {};

// A horizontal open path from (16, 16) to (48, 16).
ComPtr<__IPathGeometryPublicNonVirtuals> horizontal_line(__IGraphics2DPublicNonVirtuals* graphics) {
  ComPtr<__IPathGeometryPublicNonVirtuals> path;
  EXPECT_EQ(graphics->CreatePathGeometry(path.put()), S_OK);
  ComPtr<__IGeometrySinkPublicNonVirtuals> sink;
  EXPECT_EQ(path->Open(sink.put()), S_OK);
  sink->BeginFigure(Point{16, 16}, 1);
  sink->AddLine(Point{48, 16});
  sink->EndFigure(0);
  EXPECT_EQ(sink->Close(), S_OK);
  return path;
}

ComPtr<__IStrokeStylePublicNonVirtuals> style(__IGraphics2DPublicNonVirtuals* graphics,
                                              std::int32_t start_cap, std::int32_t end_cap,
                                              std::int32_t dash_style, std::vector<float> dashes = {},
                                              std::int32_t transform_type = 0) {
  ComPtr<__IStrokeStylePublicNonVirtuals> result;
  EXPECT_EQ(graphics->CreateStrokeStyle(start_cap, end_cap, 0, 0, dash_style, transform_type, 10.0f, 0.0f,
                                        static_cast<std::uint32_t>(dashes.size()),
                                        dashes.empty() ? nullptr : dashes.data(), result.put()),
            S_OK);
  return result;
}

// Pixels with any coverage left of the line's start (x < 16).
std::size_t covered_before_start(const Picture& picture) {
  std::size_t n = 0;
  for (std::uint32_t y = 0; y < picture.height(); ++y)
    for (std::uint32_t x = 0; x < 16; ++x) n += picture.alpha(x, y) != 0;
  return n;
}

struct CapCase {
  const char* name;
  std::int32_t cap;
  std::size_t least, most;  // covered pixels past the start of an 8-wide stroke
};

// Past the start, half the width out: square 4 × 8 pixels, round a half disc of radius 4
// (about 25 with its antialiased rim), triangle a triangle of height 4 (16, with its rim).
const CapCase caps[] = {
    {"Flat", 0, 0, 0},
    {"Square", 1, 32, 32},
    {"Round", 2, 24, 36},
    {"Triangle", 3, 14, 28},
};

class CapStyle : public ComponentTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(CapStyle, TheStartCapCoversWhatItsShapeCovers) {
  const auto graphics = make_graphics(64, 32);
  const auto brush = make_brush(red);
  const auto line = horizontal_line(graphics.get());
  const auto capped = style(graphics.get(), GetParam().cap, 0, 0);
  const Picture picture = draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->DrawPathGeometryWithStyle(line.get(), brush.get(), 8.0f, capped.get()), S_OK);
  });
  const std::size_t covered = covered_before_start(picture);
  EXPECT_GE(covered, GetParam().least);
  EXPECT_LE(covered, GetParam().most);
  // The end cap is flat here: nothing past x = 48.
  EXPECT_EQ(picture.alpha(48, 16), 0);
  EXPECT_EQ(picture.at(30, 13), opaque_red);
}

INSTANTIATE_TEST_SUITE_P(Caps, CapStyle, ::testing::ValuesIn(caps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StrokeStyleTest, CustomDashesAreInStrokeWidths) {
  const auto graphics = make_graphics(64, 32);
  const auto brush = make_brush(blue);
  const auto line = horizontal_line(graphics.get());
  // Dashes of 2 widths and gaps of 1 width, 2 wide: 4 pixels on, 2 off, from x = 16.
  const auto dashed = style(graphics.get(), 0, 0, 5, {2, 1});
  const Picture picture = draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->DrawPathGeometryWithStyle(line.get(), brush.get(), 2.0f, dashed.get()), S_OK);
  });
  for (std::uint32_t x = 16; x < 46; ++x) {
    const bool on = (x - 16) % 6 < 4;
    EXPECT_EQ(picture.at(x, 16), on ? opaque_blue : transparent) << "x = " << x;
  }
}

TEST_F(StrokeStyleTest, AHairlineStaysOnePixelUnderAScale) {
  const auto graphics = make_graphics(64, 64);
  const auto brush = make_brush(green);
  const auto line = horizontal_line(graphics.get());
  const auto scale = make_matrix(1, 0, 0, 3, 0, 0);
  const auto stroke = [&](std::int32_t transform_type) {
    const auto styled = style(graphics.get(), 0, 0, 0, {}, transform_type);
    return draw_pass(graphics.get(), [&] {
      graphics->put_Transform(scale.get());
      graphics->DrawPathGeometryWithStyle(line.get(), brush.get(), 2.0f, styled.get());
    });
  };
  // Column x = 30 crosses the line at y = 48: 6 pixels under the scale, 1 as a hairline.
  const auto rows_covered = [](const Picture& p) {
    std::size_t n = 0;
    for (std::uint32_t y = 0; y < p.height(); ++y) n += p.alpha(30, y) != 0;
    return n;
  };
  EXPECT_EQ(rows_covered(stroke(0)), 6u);
  const std::size_t hairline = rows_covered(stroke(2));
  EXPECT_GE(hairline, 1u);
  EXPECT_LE(hairline, 2u);
}

TEST_F(StrokeStyleTest, ADashArrayThePlatformRefusesFailsTheCreation) {
  const auto graphics = make_graphics(8, 8);
  ComPtr<__IStrokeStylePublicNonVirtuals> refused;
  const float negative[] = {2.0f, -1.0f};
  EXPECT_TRUE(FAILED(graphics->CreateStrokeStyle(0, 0, 0, 0, 5, 0, 10.0f, 0.0f, 2,
                                                 const_cast<float*>(negative), refused.put())));
  EXPECT_FALSE(refused);
}

}  // namespace
}  // namespace tessalind::testing
