// Shorthands the samples share over the projection: brushes, paths and stroke
// styles made in one line each, and the gallery's background.
#pragma once

#include <tessalind/projection.h>

#include <functional>
#include <vector>

namespace gallery {

using tessalind::Point;
using tessalind::Rect;
using tessalind::Size;

using tessalind::CapStyle;
using tessalind::DashStyle;
using tessalind::LineJoin;
using tessalind::StrokeTransformType;

tessalind::GraphicBrush brush(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255,
                              float opacity = 1.0f);

// A new path whose figures `write` puts into the sink; the sink is closed afterwards.
tessalind::PathGeometry path(const tessalind::Graphics2D& g,
                             const std::function<void(const tessalind::GeometrySink&)>& write);
// One closed figure through the points.
tessalind::PathGeometry polygon(const tessalind::Graphics2D& g, const std::vector<Point>& points);
// One open figure through the points, not filled.
tessalind::PathGeometry polyline(const tessalind::Graphics2D& g, const std::vector<Point>& points);
tessalind::PathGeometry circle(const tessalind::Graphics2D& g, float cx, float cy, float r);
tessalind::StrokeStyle style(const tessalind::Graphics2D& g, CapStyle start, CapStyle end, CapStyle dash_cap,
                             LineJoin join, DashStyle dash,
                             StrokeTransformType transform = StrokeTransformType::Normal,
                             float miter_limit = 10.0f, float dash_offset = 0.0f,
                             std::vector<float> dashes = {});

// The gallery's light background over the whole picture.
void background(const tessalind::Graphics2D& g, std::uint8_t shade = 246);

}  // namespace gallery
