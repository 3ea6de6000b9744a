/*
 * Wraps the raw ABI calls so that a failed HRESULT surfaces as a CallFailed naming the call. The
 * static makers fetch an activation factory, query it for the typed factory interface and create
 * the object through that; the geometry and style makers go through the Graphics2D held by the
 * canvas. Shapes are callbacks handed to path(), which opens the sink, lets the callback write its
 * figures and closes the sink before the geometry is returned.
 */
#include "canvas.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace gallery {

namespace {

// The cast to unsigned prints the code in its usual form, so E_NOINTERFACE reads 0x80004002.
std::string describe(const std::string& call, HRESULT hr) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  return call + " failed with " + code;
}

template <typename I>
ComPtr<I> factory(std::u16string_view class_id) {
  ComPtr<IActivationFactory> activation;
  const tessalind::HString name(class_id);
  check(DllGetActivationFactory(name.get(), activation.put()), "DllGetActivationFactory");
  // as() gives back a pointer and no HRESULT, so a null result is reported as E_NOINTERFACE here.
  ComPtr<I> result = activation.as<I>();
  if (!result) throw CallFailed("the factory interface query", E_NOINTERFACE);
  return result;
}

}  // namespace

CallFailed::CallFailed(const std::string& call, HRESULT code)
    : std::runtime_error(describe(call, code)), hr(code) {}

void check(HRESULT hr, const char* call) {
  if (FAILED(hr)) throw CallFailed(call, hr);
}

Canvas::Canvas(std::int32_t width, std::int32_t height) : width_(width), height_(height) {
  check(factory<WinRT::__IGraphics2DFactory>(WinRT::RuntimeClass_Graphics2D)
            ->CreateInstance1(width, height, graphics_.put()),
        "Graphics2D.CreateInstance1");
}

Brush Canvas::brush(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, float opacity) {
  Brush brush;
  // The ABI colour starts with alpha: brush(220, 60, 60) passes {255, 220, 60, 60}.
  check(factory<WinRT::__IGraphicBrushFactory>(WinRT::RuntimeClass_GraphicBrush)
            ->CreateInstance2(Color{a, r, g, b}, opacity, brush.put()),
        "GraphicBrush.CreateInstance2");
  return brush;
}

Matrix Canvas::matrix(float m11, float m12, float m21, float m22, float dx, float dy) {
  Matrix matrix;
  check(factory<WinRT::__IMatrixFactory>(WinRT::RuntimeClass_Matrix)
            ->CreateInstance1(m11, m12, m21, m22, dx, dy, matrix.put()),
        "Matrix.CreateInstance1");
  return matrix;
}

Matrix Canvas::rotation(float degrees, float cx, float cy) {
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  // The last two terms keep the centre fixed. For 90 degrees about (10, 0), c is 0 and s is 1, so
  // the offsets are 10 and -10, and (10, 0) maps onto itself.
  const float c = std::cos(radians), s = std::sin(radians);
  // Move the centre to the origin, turn, move back.
  return matrix(c, s, -s, c, cx - cx * c + cy * s, cy - cx * s - cy * c);
}

Path Canvas::path(const std::function<void(Sink&)>& write) const {
  Path path;
  check(graphics_->CreatePathGeometry(path.put()), "Graphics2D.CreatePathGeometry");
  ComPtr<Sink> sink;
  check(path->Open(sink.put()), "PathGeometry.Open");
  // The sink is lent to the callback for this call. If the callback throws, Close is skipped and
  // the unfinished path is released on the way out.
  write(*sink.get());
  check(sink->Close(), "GeometrySink.Close");
  return path;
}

// Needs at least one point: the first starts the figure and the rest follow as lines. The count
// goes in twice, as the length of the array and as the member's own argument.
Path Canvas::polygon(const std::vector<Point>& points) const {
  return path([&](Sink& sink) {
    std::vector<Point> rest(points.begin() + 1, points.end());
    check(sink.BeginFigure(points.front(), 0), "GeometrySink.BeginFigure");
    check(sink.AddLines(static_cast<std::uint32_t>(rest.size()), rest.data(),
                        static_cast<std::int32_t>(rest.size())),
          "GeometrySink.AddLines");
    check(sink.EndFigure(1), "GeometrySink.EndFigure");
  });
}

Path Canvas::polyline(const std::vector<Point>& points) const {
  return path([&](Sink& sink) {
    std::vector<Point> rest(points.begin() + 1, points.end());
    check(sink.BeginFigure(points.front(), 1), "GeometrySink.BeginFigure");
    check(sink.AddLines(static_cast<std::uint32_t>(rest.size()), rest.data(),
                        static_cast<std::int32_t>(rest.size())),
          "GeometrySink.AddLines");
    check(sink.EndFigure(0), "GeometrySink.EndFigure");
  });
}

Path Canvas::circle(float cx, float cy, float r) const {
  return path([&](Sink& sink) {
    // Two half arcs that turn the same way cover opposite halves; one arc could not do it, as its
    // start and end would coincide. circle(60, 100, 50) runs from (10, 100) to (110, 100) and
    // back.
    check(sink.BeginFigure(Point{cx - r, cy}, 0), "GeometrySink.BeginFigure");
    check(sink.AddArc(Point{cx + r, cy}, Size{r, r}, 0.0f, 1, 0), "GeometrySink.AddArc");
    check(sink.AddArc(Point{cx - r, cy}, Size{r, r}, 0.0f, 1, 0), "GeometrySink.AddArc");
    check(sink.EndFigure(1), "GeometrySink.EndFigure");
  });
}

Group Canvas::group(std::int32_t fill_mode, const std::vector<Path>& paths) const {
  // These raw pointers hold no references; the caller's paths keep the geometries alive during the
  // call.
  std::vector<WinRT::__IPathGeometryPublicNonVirtuals*> raw;
  for (const Path& p : paths) raw.push_back(p.get());
  Group group;
  check(graphics_->CreateGeometryGroup(fill_mode, static_cast<std::uint32_t>(raw.size()), raw.data(),
                                       group.put()),
        "Graphics2D.CreateGeometryGroup");
  return group;
}

Style Canvas::style(Cap start, Cap end, Cap dash_cap, Join join, Dash dash, StrokeTransform transform,
                    float miter_limit, float dash_offset, std::vector<float> dashes) const {
  Style style;
  check(graphics_->CreateStrokeStyle(start, end, dash_cap, join, dash, transform, miter_limit, dash_offset,
                                     static_cast<std::uint32_t>(dashes.size()),
                                     dashes.empty() ? nullptr : dashes.data(), style.put()),
        "Graphics2D.CreateStrokeStyle");
  return style;
}

void Canvas::set_transform(const Matrix& matrix) const {
  check(graphics_->put_Transform(matrix.get()), "Graphics2D.put_Transform");
}

// Paints the whole canvas in one opaque grey, so it has to come before other drawing.
void Canvas::background(std::uint8_t shade) const {
  const Brush paper = brush(shade, shade, shade);
  check(graphics_->FillRectangle(paper.get(), 0, 0, static_cast<float>(width_), static_cast<float>(height_)),
        "Graphics2D.FillRectangle");
}

}  // namespace gallery
