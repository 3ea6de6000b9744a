// Shorthands the samples share over the projection: brushes, matrices, paths and stroke
// styles made in one line each, and the gallery's background.
#pragma once

#include <tessalind/projection.h>

#include <functional>
#include <vector>

namespace gallery {

using tessalind::Point;
using tessalind::Rect;
using tessalind::Size;

// Enumeration values of the renderer, as the members take them.
enum Cap : std::int32_t { flat = 0, square = 1, round = 2, triangle = 3 };
enum Join : std::int32_t { miter = 0, bevel = 1, round_join = 2, miter_or_bevel = 3 };
enum Dash : std::int32_t { solid = 0, dash = 1, dot = 2, dash_dot = 3, dash_dot_dot = 4, custom = 5 };
enum StrokeTransform : std::int32_t { normal = 0, fixed = 1, hairline = 2 };

tessalind::GraphicBrush brush(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255,
                              float opacity = 1.0f);
inline tessalind::Matrix translation(float dx, float dy) { return tessalind::Matrix(1, 0, 0, 1, dx, dy); }
// Rotation by degrees about (cx, cy).
tessalind::Matrix rotation(float degrees, float cx, float cy);

// A new path whose figures `write` puts into the sink; the sink is closed afterwards.
tessalind::PathGeometry path(const tessalind::Graphics2D& g,
                             const std::function<void(const tessalind::GeometrySink&)>& write);
// One closed figure through the points.
tessalind::PathGeometry polygon(const tessalind::Graphics2D& g, const std::vector<Point>& points);
// One open figure through the points, not filled.
tessalind::PathGeometry polyline(const tessalind::Graphics2D& g, const std::vector<Point>& points);
tessalind::PathGeometry circle(const tessalind::Graphics2D& g, float cx, float cy, float r);
tessalind::StrokeStyle style(const tessalind::Graphics2D& g, Cap start, Cap end, Cap dash_cap, Join join,
                             Dash dash, StrokeTransform transform = normal, float miter_limit = 10.0f,
                             float dash_offset = 0.0f, std::vector<float> dashes = {});

// The gallery's light background over the whole picture.
void background(const tessalind::Graphics2D& g, std::uint8_t shade = 246);

}  // namespace gallery
