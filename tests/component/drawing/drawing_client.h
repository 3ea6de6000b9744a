// What the drawing tests share: a Graphics2D of a given size, brushes, paths, and the
// pixels a pass presented, read back as a window would.
#pragma once

#include <cstdint>
#include <vector>

#include "tessalind/platform/d2d1.h"
#include "tessalind/platform/xaml_surface.h"
#include "tests/component/client.h"

namespace tessalind::testing {

using ABI::Windows::Foundation::Point;
using ABI::Windows::Foundation::Rect;
using ABI::Windows::UI::Color;
using WinRT::__IGeometryGroupPublicNonVirtuals;
using WinRT::__IGeometrySinkPublicNonVirtuals;
using WinRT::__IGraphicBrushPublicNonVirtuals;
using WinRT::__IGraphics2DPublicNonVirtuals;
using WinRT::__IPathGeometryPublicNonVirtuals;

// Gives drawing tests their colours, makers for component objects, and a way to see results. The
// makers go through class factories or a Graphics2D and report failures without stopping the test,
// so they may return null. draw_pass brackets a drawing callable with BeginDraw and EndDraw, then
// builds a Picture, which copies the presented pixels out. Tests then compare single pixels,
// coverage or whole pictures.
constexpr Color red{255, 255, 0, 0};
// The fields run A, R, G, B: the leading 255 is alpha, and this colour drawn at full opacity reads
// back as opaque_green.
constexpr Color green{255, 0, 255, 0};
constexpr Color blue{255, 0, 0, 255};
// Pixels as 0xAARRGGBB, premultiplied.
constexpr std::uint32_t opaque_red = 0xFFFF0000;
constexpr std::uint32_t opaque_green = 0xFF00FF00;
constexpr std::uint32_t opaque_blue = 0xFF0000FF;
constexpr std::uint32_t transparent = 0;

inline ComPtr<__IGraphics2DPublicNonVirtuals> make_graphics(std::int32_t width, std::int32_t height) {
  ComPtr<__IGraphics2DPublicNonVirtuals> graphics;
  const auto factory = factory_interface<WinRT::__IGraphics2DFactory>(WinRT::RuntimeClass_Graphics2D);
  EXPECT_EQ(factory->CreateInstance1(width, height, graphics.put()), S_OK);
  return graphics;
}

inline ComPtr<__IGraphicBrushPublicNonVirtuals> make_brush(Color color, float opacity = 1.0f) {
  ComPtr<__IGraphicBrushPublicNonVirtuals> brush;
  const auto factory = factory_interface<WinRT::__IGraphicBrushFactory>(WinRT::RuntimeClass_GraphicBrush);
  EXPECT_EQ(factory->CreateInstance2(color, opacity, brush.put()), S_OK);
  return brush;
}

inline ComPtr<WinRT::__IMatrixPublicNonVirtuals> make_matrix(float m11, float m12, float m21, float m22,
                                                             float dx, float dy) {
  ComPtr<WinRT::__IMatrixPublicNonVirtuals> matrix;
  const auto factory = factory_interface<WinRT::__IMatrixFactory>(WinRT::RuntimeClass_Matrix);
  EXPECT_EQ(factory->CreateInstance1(m11, m12, m21, m22, dx, dy, matrix.put()), S_OK);
  return matrix;
}

// A closed path of one filled figure through the points.
inline ComPtr<__IPathGeometryPublicNonVirtuals> make_polygon(__IGraphics2DPublicNonVirtuals* graphics,
                                                             std::vector<Point> points) {
  ComPtr<__IPathGeometryPublicNonVirtuals> path;
  EXPECT_EQ(graphics->CreatePathGeometry(path.put()), S_OK);
  ComPtr<__IGeometrySinkPublicNonVirtuals> sink;
  EXPECT_EQ(path->Open(sink.put()), S_OK);
  // The first point starts the figure, so points must not be empty: front() would be undefined and
  // size() - 1 would wrap.
  EXPECT_EQ(sink->BeginFigure(points.front(), 0), S_OK);
  // The length of the array and the number to read from it are passed separately and agree here.
  // Four corners give three lines.
  EXPECT_EQ(sink->AddLines(static_cast<std::uint32_t>(points.size() - 1), points.data() + 1,
                           static_cast<std::int32_t>(points.size() - 1)),
            S_OK);
  // The 1 closes the figure, joining the last point to the first without adding to the segment
  // count.
  EXPECT_EQ(sink->EndFigure(1), S_OK);
  EXPECT_EQ(sink->Close(), S_OK);
  return path;
}

// Corners run the same way round for all squares, so overlapping ones add up under a winding fill.
// With left 4 and side 8 the square covers pixel columns 4 to 11.
inline ComPtr<__IPathGeometryPublicNonVirtuals> make_square(__IGraphics2DPublicNonVirtuals* graphics,
                                                            float left, float top, float side) {
  return make_polygon(graphics,
                      {{left, top}, {left + side, top}, {left + side, top + side}, {left, top + side}});
}

// What the surface image source presented last.
class Picture {
 public:
  explicit Picture(__IGraphics2DPublicNonVirtuals* graphics) {
    ComPtr<IInspectable> source;
    EXPECT_EQ(graphics->get_ImageSource(source.put()), S_OK);
    // The first read passes no buffer and just learns the size; the second fills a buffer of that
    // size.
    EXPECT_EQ(TessalindReadPresentedPixels(source.get(), 0, 0, nullptr, &width_, &height_), S_OK);
    pixels_.resize(std::size_t{width_} * height_ * 4);
    EXPECT_EQ(
        TessalindReadPresentedPixels(source.get(), width_ * 4, static_cast<std::uint32_t>(pixels_.size()),
                                     pixels_.data(), &width_, &height_),
        S_OK);
  }
  // bgra must hold width * height * 4 bytes with no padding between rows, since at() indexes it on
  // that basis.
  Picture(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> bgra)
      : width_(width), height_(height), pixels_(std::move(bgra)) {}

  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  // 0xAARRGGBB.
  std::uint32_t at(std::uint32_t x, std::uint32_t y) const {
    // No bounds check: x and y must lie inside the picture. At width 32, pixel (10, 14) starts at
    // byte (14 * 32 + 10) * 4 = 1832.
    const std::uint8_t* p = &pixels_[(std::size_t{y} * width_ + x) * 4];
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
  }
  std::uint8_t alpha(std::uint32_t x, std::uint32_t y) const {
    return static_cast<std::uint8_t>(at(x, y) >> 24);
  }
  // How many pixels have a non-zero alpha.
  std::size_t covered() const {
    std::size_t n = 0;
    // Index 3 is the first pixel's alpha byte. Partly covered edge pixels count as whole ones.
    for (std::size_t i = 3; i < pixels_.size(); i += 4) n += pixels_[i] != 0;
    return n;
  }
  // Exact to the byte, with no tolerance for rounding.
  bool operator==(const Picture& other) const = default;
  // A failed comparison prints the size and coverage, not the bytes.
  friend void PrintTo(const Picture& p, std::ostream* os) {
    *os << p.width_ << "x" << p.height_ << ", " << p.covered() << " pixels covered";
  }

 private:
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// One on-screen pass: BeginDraw, the drawing, EndDraw; then the presented pixels.
template <typename Draw>
Picture draw_pass(__IGraphics2DPublicNonVirtuals* graphics, Draw&& draw) {
  // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros need a function that returns
  // void.
  EXPECT_EQ(graphics->BeginDraw(), S_OK);
  draw();
  EXPECT_EQ(graphics->EndDraw(), S_OK);
  return Picture(graphics);
}

}  // namespace tessalind::testing
