/*
 * Implements the three simple D2D1 shapes as immutable geometries. The path_of overloads turn a
 * D2D1 shape into an engine path; ShapeGeometry calls the matching one once, in its constructor,
 * and keeps the result beside the original values. The COM getters answer from the values, while
 * the engine reads the path through append_paths. The public makers all go through make_shape,
 * which turns allocation failure into an HRESULT.
 */
#include "platform/d2d/shape_geometry.h"

#include "platform/d2d/geometry/shapes.h"

namespace tessalind::platform::d2d {

namespace engine = tessalind::d2d;

engine::Path path_of(const D2D1_RECT_F& r) {
  return engine::rectangle_path({r.left, r.top, r.right, r.bottom});
}
engine::Path path_of(const D2D1_ROUNDED_RECT& r) {
  return engine::rounded_rectangle_path({r.rect.left, r.rect.top, r.rect.right, r.rect.bottom}, r.radiusX,
                                        r.radiusY);
}
engine::Path path_of(const D2D1_ELLIPSE& e) {
  return engine::ellipse_path({e.point.x, e.point.y}, e.radiusX, e.radiusY);
}

namespace {

// Derived answers its shape through Interface's one getter.
template <typename Derived, typename Interface, typename Shape>
class ShapeGeometry : public Geometry<Derived, Interface> {
 public:
  // The Shape type picks the path_of overload, so a new shape needs its own overload declared
  // before this template.
  ShapeGeometry(ComPtr<ID2D1Factory> factory, const Shape& shape)
      : Geometry<Derived, Interface>(std::move(factory)), shape_(shape), path_(path_of(shape)) {}

  void* query_extra(REFIID riid) { return this->query_geometry(riid); }
  // Lends a pointer to the member and copies nothing: the geometry must outlive the caller's use
  // of the list.
  bool append_paths(std::vector<const engine::Path*>& paths) override {
    paths.push_back(&path_);
    return true;
  }
  engine::FillMode source_fill_mode() override { return path_.fill_mode(); }

 protected:
  ~ShapeGeometry() = default;
  // Hands back the values exactly as given at creation, whatever the path builder made of them; a
  // null out is ignored.
  void copy_shape(Shape* out) const {
    if (out) *out = shape_;
  }

 private:
  const Shape shape_;
  // Const, so the pointers append_paths lends keep pointing at the same outline for the object's
  // whole life.
  const engine::Path path_;
};

class RectangleGeometry final : public ShapeGeometry<RectangleGeometry, ID2D1RectangleGeometry, D2D1_RECT_F> {
 public:
  using ShapeGeometry::ShapeGeometry;
  void GetRect(D2D1_RECT_F* rect) override { copy_shape(rect); }
};

class RoundedRectangleGeometry final
    : public ShapeGeometry<RoundedRectangleGeometry, ID2D1RoundedRectangleGeometry, D2D1_ROUNDED_RECT> {
 public:
  using ShapeGeometry::ShapeGeometry;
  void GetRoundedRect(D2D1_ROUNDED_RECT* rect) override { copy_shape(rect); }
};

class EllipseGeometry final : public ShapeGeometry<EllipseGeometry, ID2D1EllipseGeometry, D2D1_ELLIPSE> {
 public:
  using ShapeGeometry::ShapeGeometry;
  void GetEllipse(D2D1_ELLIPSE* ellipse) override { copy_shape(ellipse); }
};

// Only T is named by the callers; the interface and the shape are deduced. The result is cleared
// before any work, so a caller that ignores the HRESULT finds null after a failure and not a stale
// pointer.
template <typename T, typename I, typename Shape>
HRESULT make_shape(ComPtr<ID2D1Factory> factory, const Shape& shape, I** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Building the path may allocate and throw, and a COM caller expects an HRESULT, not a C++
  // exception.
  try {
    T* made = make_object<T>(std::move(factory), shape);
    if (!made) return E_OUTOFMEMORY;
    *out = made;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

}  // namespace

HRESULT make_rectangle_geometry(ComPtr<ID2D1Factory> factory, const D2D1_RECT_F& rect,
                                ID2D1RectangleGeometry** out) {
  return make_shape<RectangleGeometry>(std::move(factory), rect, out);
}
HRESULT make_rounded_rectangle_geometry(ComPtr<ID2D1Factory> factory, const D2D1_ROUNDED_RECT& rect,
                                        ID2D1RoundedRectangleGeometry** out) {
  return make_shape<RoundedRectangleGeometry>(std::move(factory), rect, out);
}
HRESULT make_ellipse_geometry(ComPtr<ID2D1Factory> factory, const D2D1_ELLIPSE& ellipse,
                              ID2D1EllipseGeometry** out) {
  return make_shape<EllipseGeometry>(std::move(factory), ellipse, out);
}

}  // namespace tessalind::platform::d2d
