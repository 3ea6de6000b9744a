// GeometrySink: writes figures into a path of the 2D renderer; made by PathGeometry.Open.
#pragma once

#include <vector>

#include "runtime/activation_factory.h"
#include "tessalind/component/resources.h"
#include "tessalind/platform/d2d1.h"

namespace tessalind::resources {

using ABI::Quorvantel::Tessalind::WinRT::__IGeometrySinkPublicNonVirtuals;
using ABI::Quorvantel::Tessalind::WinRT::BezierSegment;
using ABI::Quorvantel::Tessalind::WinRT::QuadraticBezierSegment;
using ABI::Windows::Foundation::Point;
using ABI::Windows::Foundation::Size;

// Open from construction until Close, with no way to reopen. Figures follow Direct2D's order:
// BeginFigure, then lines, arcs and curves, then EndFigure; a mistake in that order is reported by
// Close, not by the call that made it.
class GeometrySink final
    : public runtime::RuntimeClass<GeometrySink, u"GeometrySink", __IGeometrySinkPublicNonVirtuals> {
 public:
  explicit GeometrySink(ID2D1GeometrySink* sink);

  HRESULT AddLine(Point point) override;
  // Adds the first count points; count may be smaller than pointsLength, and zero reads no
  // element.
  HRESULT AddLines(std::uint32_t pointsLength, Point* points, std::int32_t count) override;
  HRESULT AddArc(Point point, Size size, float rotationAngle, std::int32_t sweepDirection,
                 std::int32_t arcSize) override;
  HRESULT AddBezier(BezierSegment bezier) override;
  HRESULT AddBeziers(std::uint32_t beziersLength, BezierSegment* beziers, std::int32_t count) override;
  HRESULT AddQuadraticBezier(QuadraticBezierSegment bezier) override;
  HRESULT AddQuadraticBeziers(std::uint32_t beziersLength, QuadraticBezierSegment* beziers,
                              std::int32_t count) override;
  HRESULT BeginFigure(Point startPoint, std::int32_t figureBegin) override;
  HRESULT EndFigure(std::int32_t figureEnd) override;
  // Direct2D expects the fill mode to be set before the first BeginFigure.
  HRESULT SetFillMode(std::int32_t fillMode) override;
  HRESULT SetSegmentFlags(std::int32_t vertexFlags) override;
  // Calling it again succeeds and does nothing.
  HRESULT Close() override;

  // The renderer's sink while open; E_ILLEGAL_METHOD_CALL once closed.
  ID2D1GeometrySink* platform_sink() const;

 private:
  // Null once closed, which is what platform_sink, EndFigure and Close test.
  ComPtr<ID2D1GeometrySink> sink_;
};

}  // namespace tessalind::resources
