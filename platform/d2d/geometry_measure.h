// The ID2D1Geometry members that combine, measure, test or rewrite a geometry's outline:
// booleans, comparing, hit testing of the fill, area, length, a point along the length, simplifying and
// outlining. Each works on the geometry's paths as one path under its fill mode, curves
// flattened within the tolerance (0 or less: the default 0.25).
#pragma once

#include "platform/d2d/geometry_source.h"

namespace tessalind::platform::d2d {

HRESULT fill_contains_point(IGeometrySource& geometry, D2D1_POINT_2F point,
                            const D2D1_MATRIX_3X2_F* transform, float tolerance, BOOL* contains);
HRESULT compute_area(IGeometrySource& geometry, const D2D1_MATRIX_3X2_F* transform, float tolerance,
                     float* area);
HRESULT compute_length(IGeometrySource& geometry, const D2D1_MATRIX_3X2_F* transform, float tolerance,
                       float* length);
HRESULT compute_point_at_length(IGeometrySource& geometry, float length, const D2D1_MATRIX_3X2_F* transform,
                                float tolerance, D2D1_POINT_2F* point, D2D1_POINT_2F* unit_tangent);
HRESULT simplify(IGeometrySource& geometry, D2D1_GEOMETRY_SIMPLIFICATION_OPTION option,
                 const D2D1_MATRIX_3X2_F* transform, float tolerance, ID2D1SimplifiedGeometrySink* sink);
HRESULT combine_geometries(IGeometrySource& geometry, ID2D1Geometry* input, D2D1_COMBINE_MODE mode,
                           const D2D1_MATRIX_3X2_F* input_transform, float tolerance,
                           ID2D1SimplifiedGeometrySink* sink);
// DISJOINT, IS_CONTAINED (this within the input), CONTAINS or OVERLAP by the filled areas;
// UNKNOWN when either is empty.
HRESULT compare_geometries(IGeometrySource& geometry, ID2D1Geometry* input,
                           const D2D1_MATRIX_3X2_F* input_transform, float tolerance,
                           D2D1_GEOMETRY_RELATION* relation);
HRESULT outline(IGeometrySource& geometry, const D2D1_MATRIX_3X2_F* transform, float tolerance,
                ID2D1SimplifiedGeometrySink* sink);

}  // namespace tessalind::platform::d2d
