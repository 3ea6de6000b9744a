/*
 * Replays a recorded path as cairo calls and paints it straight into a Canvas's pixels, then
 * measures how far two canvases differ. Fill and stroke both start from an empty cairo path, trace
 * the figures into it, paint, and flush so that the canvas can be read. Colour, caps, joins,
 * dashes and matrix are state of the cairo context, to be set before either call.
 */
#include "tests/platform/d2d_engine/cairo_peer.h"

#include <cstdlib>

namespace tessalind::d2d::testing {

void trace_in_cairo(cairo_t* cr, const Path& path) {
  for (const Figure& figure : path.figures()) {
    cairo_move_to(cr, figure.start.x, figure.start.y);
    Point current = figure.start;
    for (const Segment& segment : path.segments_of(figure)) {
      const Point* p = path.points().data() + segment.first_point;
      switch (segment.kind) {
        case SegmentKind::Line:
        case SegmentKind::Arc:
          cairo_line_to(cr, p[0].x, p[0].y);
          break;
        case SegmentKind::Quadratic: {
          // cairo has only cubics. Putting each control point two thirds of the way from an end to
          // the quadratic's control point gives the same curve: 0, 3, 6 becomes 0, 2, 4, 6.
          const double c1x = current.x + 2.0 / 3 * (p[0].x - current.x),
                       c1y = current.y + 2.0 / 3 * (p[0].y - current.y);
          const double c2x = p[1].x + 2.0 / 3 * (p[0].x - p[1].x), c2y = p[1].y + 2.0 / 3 * (p[0].y - p[1].y);
          cairo_curve_to(cr, c1x, c1y, c2x, c2y, p[1].x, p[1].y);
          break;
        }
        case SegmentKind::Cubic:
          cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
          break;
      }
      // The next quadratic needs its start point, which the segment itself doesn't store.
      current = path.end_of(segment);
    }
    if (figure.closed) cairo_close_path(cr);
  }
}

CairoPeer::CairoPeer(Canvas& canvas) {
  const PixelBuffer b = canvas.buffer();
  // The surface borrows the canvas's memory, so the canvas must outlive this object.
  surface_ = cairo_image_surface_create_for_data(b.pixels, CAIRO_FORMAT_ARGB32, b.width, b.height,
                                                 static_cast<int>(b.stride));
  cr_ = cairo_create(surface_);
  cairo_set_tolerance(cr_, 0.1);
}

CairoPeer::~CairoPeer() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void CairoPeer::fill(const Path& path) {
  cairo_new_path(cr_);
  trace_in_cairo(cr_, path);
  cairo_set_fill_rule(
      cr_, path.fill_mode() == FillMode::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr_);
  cairo_surface_flush(surface_);
}

void CairoPeer::stroke(const Path& path, double width) {
  cairo_new_path(cr_);
  trace_in_cairo(cr_, path);
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
  cairo_surface_flush(surface_);
}

// Both canvases must have the same size, as b is read at a's coordinates, and at least one pixel,
// as the sum is divided by the number of channels.
double mean_difference(const Canvas& a, const Canvas& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const std::uint32_t p = a.at(x, y), q = b.at(x, y);
      for (int shift = 0; shift < 32; shift += 8)
        sum += std::abs(static_cast<int>(p >> shift & 0xff) - static_cast<int>(q >> shift & 0xff));
    }
  }
  return sum / (4.0 * a.width() * a.height());
}

}  // namespace tessalind::d2d::testing
