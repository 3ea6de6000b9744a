// The rectangle, rounded-rectangle and ellipse geometries: a shape kept as its values and
// as the path the engine builds for it.
#pragma once

#include "platform/d2d/geometry.h"

namespace tessalind::platform::d2d {

HRESULT make_rectangle_geometry(ComPtr<ID2D1Factory> factory, const D2D1_RECT_F& rect,
                                ID2D1RectangleGeometry** out);
HRESULT make_rounded_rectangle_geometry(ComPtr<ID2D1Factory> factory, const D2D1_ROUNDED_RECT& rect,
                                        ID2D1RoundedRectangleGeometry** out);
HRESULT make_ellipse_geometry(ComPtr<ID2D1Factory> factory, const D2D1_ELLIPSE& ellipse,
                              ID2D1EllipseGeometry** out);

// The engine's paths of the D2D1 shapes.
tessalind::d2d::Path path_of(const D2D1_RECT_F& rect);
tessalind::d2d::Path path_of(const D2D1_ROUNDED_RECT& rect);
tessalind::d2d::Path path_of(const D2D1_ELLIPSE& ellipse);

}  // namespace tessalind::platform::d2d
