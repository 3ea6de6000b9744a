// A thin client-side helper over Graphics2D for the samples: failed calls become
// exceptions that name the call, and brushes, paths, stroke styles and matrices are made
// in one line each. It uses the public binary interface only.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/abi/com_ptr.h"

namespace gallery {

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;
using ABI::Windows::Foundation::Point;
using ABI::Windows::Foundation::Rect;
using ABI::Windows::Foundation::Size;
using ABI::Windows::UI::Color;
using tessalind::ComPtr;
using Brush = ComPtr<WinRT::__IGraphicBrushPublicNonVirtuals>;
using Path = ComPtr<WinRT::__IPathGeometryPublicNonVirtuals>;
using Group = ComPtr<WinRT::__IGeometryGroupPublicNonVirtuals>;
using Style = ComPtr<WinRT::__IStrokeStylePublicNonVirtuals>;
using Matrix = ComPtr<WinRT::__IMatrixPublicNonVirtuals>;
using Sink = WinRT::__IGeometrySinkPublicNonVirtuals;

// A failed call, with its HRESULT.
class CallFailed : public std::runtime_error {
 public:
  CallFailed(const std::string& call, HRESULT hr);
  HRESULT hr;
};

// Throws CallFailed when hr is a failure.
void check(HRESULT hr, const char* call);

// Enumeration values of the renderer, as the members take them.
enum Cap : std::int32_t { flat = 0, square = 1, round = 2, triangle = 3 };
enum Join : std::int32_t { miter = 0, bevel = 1, round_join = 2, miter_or_bevel = 3 };
enum Dash : std::int32_t { solid = 0, dash = 1, dot = 2, dash_dot = 3, dash_dot_dot = 4, custom = 5 };
enum StrokeTransform : std::int32_t { normal = 0, fixed = 1, hairline = 2 };

class Canvas {
 public:
  // A new Graphics2D of width × height pixels.
  Canvas(std::int32_t width, std::int32_t height);

  WinRT::__IGraphics2DPublicNonVirtuals* operator->() const { return graphics_.get(); }
  WinRT::__IGraphics2DPublicNonVirtuals* get() const { return graphics_.get(); }
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }

  static Brush brush(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255,
                     float opacity = 1.0f);
  static Matrix matrix(float m11, float m12, float m21, float m22, float dx, float dy);
  static Matrix translation(float dx, float dy) { return matrix(1, 0, 0, 1, dx, dy); }
  // Rotation by degrees about (cx, cy).
  static Matrix rotation(float degrees, float cx, float cy);

  // A new path whose figures `write` puts into the sink; the sink is closed afterwards.
  Path path(const std::function<void(Sink&)>& write) const;
  // One closed figure through the points.
  Path polygon(const std::vector<Point>& points) const;
  // One open figure through the points, not filled.
  Path polyline(const std::vector<Point>& points) const;
  Path circle(float cx, float cy, float r) const;
  Group group(std::int32_t fill_mode, const std::vector<Path>& paths) const;
  Style style(Cap start, Cap end, Cap dash_cap, Join join, Dash dash, StrokeTransform transform = normal,
              float miter_limit = 10.0f, float dash_offset = 0.0f, std::vector<float> dashes = {}) const;

  void set_transform(const Matrix& matrix) const;
  // The panel grid of the gallery: a light background and a frame around each cell.
  void background(std::uint8_t shade = 246) const;

 private:
  ComPtr<WinRT::__IGraphics2DPublicNonVirtuals> graphics_;
  std::int32_t width_;
  std::int32_t height_;
};

}  // namespace gallery
