/*
 * Builds the brushes, paths and stroke styles that drawing code hands to a Graphics2D, and paints
 * the backdrop. The geometries here all go through path(), which owns the open, write, close
 * sequence, so the shape helpers only describe figures. No state is kept between calls.
 */
#include "shapes.h"

#include <span>
#include <vector>

namespace gallery {

namespace {

// One figure through the points; a closed one is filled, an open one hollow.
tessalind::PathGeometry figure(const tessalind::Graphics2D& g, const std::vector<Point>& points,
                               bool closed) {
  return path(g, [&](const tessalind::GeometrySink& sink) {
    // BeginFigure takes the first point, so only the others become lines: seven points give six
    // lines, plus the closing edge when closed. `points` must not be empty, or begin() + 1 and
    // front() are undefined.
    const std::span<const Point> rest(points.begin() + 1, points.end());
    sink.BeginFigure(points.front(),
                     closed ? tessalind::FigureBegin::Filled : tessalind::FigureBegin::Hollow);
    sink.AddLines(rest, static_cast<std::int32_t>(rest.size()));
    sink.EndFigure(closed ? tessalind::FigureEnd::Closed : tessalind::FigureEnd::Open);
  });
}

}  // namespace

tessalind::GraphicBrush brush(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, float opacity) {
  // Color lists alpha first, so brush(250, 210, 40, 230) becomes Color{230, 250, 210, 40}.
  return tessalind::GraphicBrush(tessalind::Color{a, r, g, b}, opacity);
}

tessalind::PathGeometry path(const tessalind::Graphics2D& g,
                             const std::function<void(const tessalind::GeometrySink&)>& write) {
  const tessalind::PathGeometry path = g.CreatePathGeometry();
  const tessalind::GeometrySink sink = path.Open();
  write(sink);
  sink.Close();
  return path;
}

tessalind::PathGeometry polygon(const tessalind::Graphics2D& g, const std::vector<Point>& points) {
  return figure(g, points, true);
}

tessalind::PathGeometry polyline(const tessalind::Graphics2D& g, const std::vector<Point>& points) {
  return figure(g, points, false);
}

tessalind::PathGeometry circle(const tessalind::Graphics2D& g, float cx, float cy, float r) {
  return path(g, [&](const tessalind::GeometrySink& sink) {
    using tessalind::ArcSize;
    using tessalind::SweepDirection;
    sink.BeginFigure(Point{cx - r, cy}, tessalind::FigureBegin::Filled);
    // Two half turns, because an arc that ends where it starts does not determine a circle. With
    // cx 100, cy 50, r 40 the figure runs from (60, 50) to (140, 50) and back.
    sink.AddArc(Point{cx + r, cy}, Size{r, r}, 0.0f, SweepDirection::Clockwise, ArcSize::Small);
    sink.AddArc(Point{cx - r, cy}, Size{r, r}, 0.0f, SweepDirection::Clockwise, ArcSize::Small);
    sink.EndFigure(tessalind::FigureEnd::Closed);
  });
}

tessalind::StrokeStyle style(const tessalind::Graphics2D& g, CapStyle start, CapStyle end, CapStyle dash_cap,
                             LineJoin join, DashStyle dash, StrokeTransformType transform, float miter_limit,
                             float dash_offset, std::vector<float> dashes) {
  return g.CreateStrokeStyle(start, end, dash_cap, join, dash, transform, miter_limit, dash_offset, dashes);
}

void background(const tessalind::Graphics2D& g, std::uint8_t shade) {
  // The default alpha makes this opaque, so it has to come before the drawing it lies behind.
  g.FillRectangle(brush(shade, shade, shade), 0, 0, static_cast<float>(g.Width()),
                  static_cast<float>(g.Height()));
}

}  // namespace gallery
