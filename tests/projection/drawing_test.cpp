// Graphics2D through the projection: a drawing pass off screen saved as PNG into a
// client's stream and read back, paths written through their sinks, geometry groups,
// stroke styles, transforms, polylines, text and glyph runs.
#include <array>
#include <vector>

#include "tests/projection/projection_test.h"

namespace tessalind::testing {
namespace {

// Each test draws on an off-screen target, saves it as PNG into a memory stream and decodes that
// stream again, so what is checked is the picture a client would receive. The drawing pass and the
// decoding are shared, and each test supplies only the drawing calls. Assertions then sample
// single pixels well inside or outside a shape, or count painted pixels where exact outlines
// depend on the rasteriser.
constexpr std::int32_t cache_on_load = 2, lock_read = 1;

// The PNG in stream, decoded to 32bppBGRA rows.
class DecodedImage {
 public:
  explicit DecodedImage(const RandomAccessStream& png) {
    // The stream has just been written, so it is rewound for the decoder to begin at the PNG's
    // first byte.
    png.Seek(0);
    const ImageFactory images;
    const FormatConverter converter = images.CreateFormatConverter();
    // The conversion fixes the layout at four bytes a pixel in blue, green, red, alpha order,
    // whatever format the decoded frame has.
    converter.Initialize(images.CreateDecoderFromStream(png, 0).GetFrame(0), PixelFormat::Format32bppBGRA(),
                         0, nullptr, 0.0, 0);
    const WicBitmap bitmap = images.CreateBitmapFromSource(converter, cache_on_load);
    size_ = bitmap.GetSize();
    const BitmapLock lock = bitmap.Lock({0, 0, size_.Width, size_.Height}, lock_read);
    const auto [buffer_size, address] = lock.GetDataPointer();
    const std::uint32_t stride = lock.GetStride(), row_bytes = static_cast<std::uint32_t>(size_.Width) * 4;
    const auto height = static_cast<std::uint32_t>(size_.Height);
    // The last row need not be padded to the stride, so it counts only its own bytes. For 200 by
    // 100 pixels and a stride of 800 that is 800 * 99 + 800 = 80000.
    EXPECT_GE(static_cast<std::size_t>(buffer_size), std::size_t{stride} * (height - 1) + row_bytes);
    // The address arrives as an integer and points into the locked buffer, so the rows are copied
    // out while lock is still alive.
    const auto* data = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(address.Address));
    for (std::uint32_t y = 0; y < height; ++y)
      pixels_.insert(pixels_.end(), data + y * stride, data + y * stride + row_bytes);
  }

  Size size() const { return size_; }
  // Blue, green, red, alpha.
  std::array<std::uint8_t, 4> at(std::uint32_t x, std::uint32_t y) const {
    // Rows are stored without padding, so in an image 200 wide (100, 50) starts at byte (50 * 200
    // + 100) * 4 = 40400. Both coordinates must lie inside the image, as nothing here checks them.
    const std::uint8_t* pixel = pixels_.data() + (y * static_cast<std::size_t>(size_.Width) + x) * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
  }
  // How many pixels of the columns [left, right) and rows [top, bottom) are not transparent.
  int painted(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom) const {
    int count = 0;
    for (std::uint32_t y = top; y < bottom; ++y)
      for (std::uint32_t x = left; x < right; ++x) count += at(x, y)[3] != 0 ? 1 : 0;
    return count;
  }

 private:
  Size size_{};
  std::vector<std::uint8_t> pixels_;
};

using Pixel = std::array<std::uint8_t, 4>;
constexpr Pixel transparent = {0, 0, 0, 0};

// One off-screen drawing pass of draw, saved as PNG and decoded.
template <typename Draw>
DecodedImage drawn(const Graphics2D& g, Draw draw) {
  // The target has to exist before the pass begins, and the pass has to end before the picture is
  // saved. The callback runs between BeginDraw and EndDraw, so it should hold only drawing calls
  // and state changes.
  g.CreateOffscreenTarget();
  g.BeginDraw();
  draw();
  g.EndDraw();
  const RandomAccessStream png = InMemoryStream::Create();
  g.SaveAsPng(png);
  return DecodedImage(png);
}

TEST_F(ProjectionTest, AnEllipseDrawnOffScreenIsSavedAsPng) {
  const Graphics2D g(200, 100);
  EXPECT_EQ(g.Width(), 200.0f);
  EXPECT_EQ(g.Height(), 100.0f);
  const DecodedImage image = drawn(g, [&] {
    // Colours are given alpha first, while decoded pixels come blue first, so {255, 200, 40, 40}
    // is expected back as {40, 40, 200, 255}.
    g.FillEllipse(GraphicBrush({255, 200, 40, 40}), 100, 50, 40, 30);
  });
  EXPECT_EQ(image.size().Width, 200.0f);
  EXPECT_EQ(image.at(100, 50), (Pixel{40, 40, 200, 255})) << "inside the ellipse";
  EXPECT_EQ(image.at(5, 5), transparent) << "outside it";
}

TEST_F(ProjectionTest, APathWrittenThroughItsSinkIsFilledAsAGroup) {
  const Graphics2D g(64, 64);
  const PathGeometry path = g.CreatePathGeometry();
  const GeometrySink sink = path.Open();
  const Point corners[] = {{60, 60}, {4, 60}, {99, 99}};
  sink.BeginFigure({4, 4}, 0);
  sink.AddLine({60, 4});
  sink.AddLines(corners, 2);  // the third point is past the count
  sink.EndFigure(1);
  // This small curved figure is here for the two Bézier calls. It stays in the top left corner,
  // away from both pixels sampled below.
  sink.BeginFigure({0, 0}, 0);
  sink.AddBezier({{1, 1}, {2, 1}, {3, 0}});
  sink.AddQuadraticBeziers(std::vector<QuadraticBezierSegment>{{{1, 1}, {2, 0}}}, 1);
  sink.EndFigure(0);
  sink.Close();
  EXPECT_EQ(path.GetFigureCount(), 2u);
  // One segment from AddLine, two from AddLines, one cubic and one quadratic make five; a sink
  // that ignored the count of 2 would give six.
  EXPECT_EQ(path.GetSegmentCount(), 5u);

  const PathGeometry paths[] = {path};
  const GeometryGroup group = g.CreateGeometryGroup(0, paths);
  const DecodedImage image = drawn(g, [&] { g.FillGeometryGroup(group, GraphicBrush({255, 0, 255, 0})); });
  EXPECT_EQ(image.at(32, 32), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(image.at(62, 62), transparent);
}

TEST_F(ProjectionTest, TransformsStrokeStylesAndPolylines) {
  const Graphics2D g(64, 64);
  const Matrix scale(2, 0, 0, 2, 0, 0), move(1, 0, 0, 1, 5, 7);
  // The order matters: scaling first leaves the offset at (5, 7), while moving first would double
  // it to (10, 14).
  const Matrix both = g.Multiply(scale, move);
  EXPECT_EQ(both.M11(), 2.0f);
  EXPECT_EQ(both.Dx(), 5.0f) << "scaled first, then moved";
  EXPECT_EQ(both.Dy(), 7.0f);

  const std::vector<float> dashes = {2, 1};
  const StrokeStyle dashed = g.CreateStrokeStyle(0, 0, 0, 0, 5, 0, 10, 0, dashes);
  EXPECT_TRUE(dashed);

  const std::vector<float> xs = {0, 64}, ys = {32, 32};
  const DecodedImage image = drawn(g, [&] {
    // Drawn before the transform is set, the line stays centred on y 32. Its width of 4 covers y
    // 30 to 34, which includes the sampled row.
    g.DrawPolyline(xs, ys, Color{255, 0, 0, 255}, 4);
    g.Transform(move);
    EXPECT_TRUE(g.Transform() == move) << "the matrix set is the one handed back";
    // The move takes this square to x 5 to 9 and y 7 to 11. Pixel (1, 1), which it would cover
    // unmoved, must therefore stay clear.
    g.FillRectangle(GraphicBrush({255, 255, 0, 0}), 0, 0, 4, 4);
  });
  EXPECT_EQ(image.at(20, 32), (Pixel{255, 0, 0, 255})) << "the blue polyline";
  EXPECT_EQ(image.at(7, 9), (Pixel{0, 0, 255, 255})) << "the red square, moved by (5, 7)";
  EXPECT_EQ(image.at(1, 1), transparent);
}

TEST_F(ProjectionTest, TextAndGlyphRunsAreDrawnInsideTheirPlaces) {
  const Graphics2D g(120, 60);
  const TextFormat format("DejaVu Sans", 24);
  const GraphicBrush ink({255, 0, 0, 0});
  const DecodedImage text = drawn(g, [&] { g.DrawText("Hi \xC3\xA9", format, ink, 0, 0, 60, 60); });
  EXPECT_GT(text.painted(0, 0, 60, 60), 20) << "the text is drawn in its box";
  EXPECT_EQ(text.painted(60, 0, 120, 60), 0) << "and nowhere else";

  const FontFace face = Graphics().CreateFontFace(1, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, 0);
  const GlyphRun run;
  run.FontFace(face);
  run.FontEmSize(24);
  const std::vector<std::int32_t> code_points = {'I', 'I'};
  // Indices, advances and offsets are parallel arrays, so each holds two entries for the two
  // letters.
  run.GlyphIndices(face.GetGlyphIndices(code_points));
  run.GlyphAdvances(std::vector<float>{12, 12});
  run.GlyphOffsets(std::vector<GlyphOffset>{{0, 0}, {0, 0}});
  const DecodedImage glyphs = drawn(g, [&] { g.DrawGlyphRun(70, 40, run, ink, 0); });
  // With advances of 12 the letters start at x 70 and 82. The rows checked reach 45, a little
  // below the baseline at 40.
  EXPECT_GT(glyphs.painted(70, 0, 120, 45), 20) << "the glyphs stand on their baseline at x 70";
  EXPECT_EQ(glyphs.painted(0, 0, 65, 60), 0);
}

}  // namespace
}  // namespace tessalind::testing
