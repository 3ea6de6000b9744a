// The same path drawn by cairo, as the reference picture of the comparison tests.
#pragma once

#include <cairo.h>

#include "platform/d2d/geometry/path.h"
#include "tests/platform/d2d_engine/canvas.h"

namespace tessalind::d2d::testing {

// Lines and curves only (cairo has no endpoint arcs); the figures as recorded.
void trace_in_cairo(cairo_t* cr, const Path& path);

// Draws into canvas through a cairo image surface over its pixels (the same premultiplied
// B8G8R8A8 layout), with cairo's antialiasing and a tolerance of 0.1.
class CairoPeer {
 public:
  explicit CairoPeer(Canvas& canvas);
  ~CairoPeer();
  CairoPeer(const CairoPeer&) = delete;
  CairoPeer& operator=(const CairoPeer&) = delete;
  cairo_t* context() const { return cr_; }
  void set_color(double r, double g, double b, double a) { cairo_set_source_rgba(cr_, r, g, b, a); }
  void fill(const Path& path);
  void stroke(const Path& path, double width);

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Mean absolute difference of all channels, 0..255.
double mean_difference(const Canvas& a, const Canvas& b);

}  // namespace tessalind::d2d::testing
