/*
 * Builds a geometry by running the source's engine paths through an affine map once, at creation,
 * and storing the results. Later readers get pointers to those stored paths, while the source and
 * the matrix are kept to answer the getters. Lines and Béziers map point by point; arcs need new
 * radii, rotation and sweep.
 */
#include "platform/d2d/transformed_geometry.h"

#include <cmath>
#include <numbers>

namespace tessalind::platform::d2d {

namespace engine = tessalind::d2d;

namespace {

// The arc an affine map makes of an arc: the ellipse R(rotation)·diag(rx, ry) becomes
// A·R·diag(rx, ry), whose axes and radii its singular value decomposition gives; a map that
// mirrors turns the sweep the other way.
engine::Arc mapped_arc(const engine::Arc& arc, const engine::Transform& t) {
  const double theta = double(arc.rotation_degrees) * std::numbers::pi / 180.0;
  const double rx = std::fabs(arc.radius_x), ry = std::fabs(arc.radius_y);
  // Column-vector form of the row-vector transform: x' = m11 x + m21 y, y' = m12 x + m22 y.
  const double a11 = t.m11, a12 = t.m21, a21 = t.m12, a22 = t.m22;
  const double c = std::cos(theta), s = std::sin(theta);
  // The 2x2 product A·R·diag(rx, ry); translation plays no part in the ellipse's shape, only in
  // the end point.
  const double b11 = (a11 * c + a12 * s) * rx, b12 = (-a11 * s + a12 * c) * ry;
  const double b21 = (a21 * c + a22 * s) * rx, b22 = (-a21 * s + a22 * c) * ry;
  const double e = (b11 + b22) / 2, f = (b11 - b22) / 2, g = (b21 + b12) / 2, h = (b21 - b12) / 2;
  // The matrix splits into a rotation part of size q and a reflection part of size r; the radii
  // are their sum and difference. Radii 3 and 1, unrotated, under a y scale of 2 give e = 2.5 and
  // f = 0.5, hence radii 3 and 2. With y mirrored, q = 0.5 and r = 2.5, so the difference is
  // negative and needs fabs.
  const double q = std::hypot(e, h), r = std::hypot(f, g);
  const double axis = (std::atan2(g, f) + std::atan2(h, e)) / 2;
  const bool mirrors = a11 * a22 - a12 * a21 < 0;
  // The size choice carries over unchanged: an affine map keeps the share of the ellipse that an
  // arc covers.
  engine::Arc out = arc;
  out.end = t.apply(arc.end);
  out.radius_x = static_cast<float>(q + r);
  out.radius_y = static_cast<float>(std::fabs(q - r));
  out.rotation_degrees = static_cast<float>(axis * 180.0 / std::numbers::pi);
  if (mirrors)
    out.sweep = arc.sweep == engine::SweepDirection::Clockwise ? engine::SweepDirection::CounterClockwise
                                                               : engine::SweepDirection::Clockwise;
  return out;
}

}  // namespace

engine::Path transformed_path(const engine::Path& path, const engine::Transform& t) {
  engine::Path out;
  out.set_fill_mode(path.fill_mode());
  const auto points = path.points();
  for (const engine::Figure& figure : path.figures()) {
    out.begin_figure(t.apply(figure.start), figure.filled);
    for (const engine::Segment& s : path.segments_of(figure)) {
      // Set before the segment is added, so that it gets its own flags and not those of the one
      // before.
      out.set_segment_flags(s.flags);
      const engine::Point* p = points.data() + s.first_point;
      switch (s.kind) {
        case engine::SegmentKind::Line:
          out.line_to(t.apply(p[0]));
          break;
        case engine::SegmentKind::Quadratic:
          out.quadratic_to(t.apply(p[0]), t.apply(p[1]));
          break;
        case engine::SegmentKind::Cubic:
          out.cubic_to(t.apply(p[0]), t.apply(p[1]), t.apply(p[2]));
          break;
        case engine::SegmentKind::Arc: {
          const engine::Arc a = mapped_arc(path.arcs()[s.arc_index], t);
          out.arc_to(a.end, a.radius_x, a.radius_y, a.rotation_degrees, a.sweep, a.size);
          break;
        }
      }
    }
    out.end_figure(figure.closed);
  }
  return out;
}

HRESULT TransformedGeometry::make(ComPtr<ID2D1Factory> factory, ID2D1Geometry* source,
                                  const D2D1_MATRIX_3X2_F& transform, ComPtr<TransformedGeometry>* made) {
  ComPtr<IGeometrySource> own = geometry_source(source);
  if (!own) return E_INVALIDARG;
  // Must come before the factory is moved into the new object below.
  if (own->source_factory() != factory.get()) return D2DERR_WRONG_FACTORY;
  std::vector<const engine::Path*> paths;
  if (!own->append_paths(paths)) return D2DERR_WRONG_STATE;
  try {
    auto geometry = ComPtr<TransformedGeometry>::attach(make_object<TransformedGeometry>(
        std::move(factory), ComPtr<ID2D1Geometry>(source), transform, own->source_fill_mode()));
    if (!geometry) return E_OUTOFMEMORY;
    const engine::Transform t = to_engine(transform);
    // If memory runs out midway, the ComPtr releases the half-built geometry and made is not
    // assigned.
    for (const engine::Path* path : paths) geometry->paths_.push_back(transformed_path(*path, t));
    *made = std::move(geometry);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

void TransformedGeometry::GetSourceGeometry(ID2D1Geometry** sourceGeometry) {
  if (!sourceGeometry) return;
  // The caller receives a reference of its own to release.
  source_->AddRef();
  *sourceGeometry = source_.get();
}

void TransformedGeometry::GetTransform(D2D1_MATRIX_3X2_F* transform) {
  if (transform) *transform = transform_;
}

bool TransformedGeometry::append_paths(std::vector<const engine::Path*>& paths) {
  // These point into paths_, so they dangle once this object is gone or the vector changes.
  for (const engine::Path& path : paths_) paths.push_back(&path);
  return true;
}

}  // namespace tessalind::platform::d2d
