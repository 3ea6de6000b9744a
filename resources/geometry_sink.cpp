/*
 * Passes a client's path calls on to the renderer's sink, converting points, segments and arrays
 * to its types on the way. Each method works inside runtime::invoke and, except for EndFigure and
 * Close, gets the sink through platform_sink, which raises once Close has emptied sink_. The
 * client begins a figure, adds segments, ends the figure and finally closes the sink, and the
 * order is judged by the renderer, not here.
 */
#include "resources/geometry_sink.h"

#include "runtime/array.h"
#include "runtime/boundary_values.h"

namespace tessalind::resources {

namespace {

D2D1_BEZIER_SEGMENT to_d2d(const BezierSegment& s) {
  return {runtime::to_d2d(s.Point1), runtime::to_d2d(s.Point2), runtime::to_d2d(s.Point3)};
}
D2D1_QUADRATIC_BEZIER_SEGMENT to_d2d(const QuadraticBezierSegment& s) {
  return {runtime::to_d2d(s.Point1), runtime::to_d2d(s.Point2)};
}
// Gives points the same unqualified name as the two segment overloads, so that converted can call
// to_d2d for each of its three element types.
D2D1_POINT_2F to_d2d(const Point& p) { return runtime::to_d2d(p); }

// The first `count` elements of the caller's array in the renderer's form, read with the
// element checks before anything reaches the path (so a bad array adds nothing).
template <typename Platform, typename Value>
std::vector<Platform> converted(std::uint32_t length, Value* items, std::int32_t count) {
  // Must come before the cast below, which would turn a count of -1 into 4294967295.
  if (count < 0) runtime::RaiseFromHResult(E_INVALIDARG, u"count must not be negative");
  const auto source = runtime::Array<Value>::wrap(length, items);
  const auto n = static_cast<std::uint32_t>(count);
  // Reading the last wanted element first makes a null or short array fail before reserve
  // allocates: a count of 5 over 3 elements stops at element 4. A count of 0 skips the test, since
  // n - 1 would wrap, and gives an empty list even for a null array. A count below the length
  // leaves the remaining elements unread.
  if (n != 0) source.at(n - 1);
  std::vector<Platform> out;
  out.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) out.push_back(to_d2d(source.at(i)));
  return out;
}

}  // namespace

GeometrySink::GeometrySink(ID2D1GeometrySink* sink) : sink_(sink) {}

// The pointer is borrowed: sink_ keeps the reference, so callers use it within the call and don't
// release it.
ID2D1GeometrySink* GeometrySink::platform_sink() const {
  if (!sink_) runtime::RaiseFromHResult(E_ILLEGAL_METHOD_CALL, u"the GeometrySink is closed");
  return sink_.get();
}

HRESULT GeometrySink::AddLine(Point point) {
  return runtime::invoke(this, [&] { platform_sink()->AddLine(runtime::to_d2d(point)); });
}

HRESULT GeometrySink::AddLines(std::uint32_t pointsLength, Point* points, std::int32_t count) {
  return runtime::invoke(this, [&] {
    // Fetched before the conversion, so a closed sink is reported ahead of a fault in the array.
    ID2D1GeometrySink* sink = platform_sink();
    const auto list = converted<D2D1_POINT_2F>(pointsLength, points, count);
    sink->AddLines(list.data(), static_cast<UINT32>(list.size()));
  });
}

HRESULT GeometrySink::AddArc(Point point, Size size, float rotationAngle, std::int32_t sweepDirection,
                             std::int32_t arcSize) {
  return runtime::invoke(this, [&] {
    const D2D1_ARC_SEGMENT arc{runtime::to_d2d(point), runtime::to_d2d(size), rotationAngle,
                               static_cast<D2D1_SWEEP_DIRECTION>(sweepDirection),
                               static_cast<D2D1_ARC_SIZE>(arcSize)};
    platform_sink()->AddArc(&arc);
  });
}

HRESULT GeometrySink::AddBezier(BezierSegment bezier) {
  return runtime::invoke(this, [&] {
    const D2D1_BEZIER_SEGMENT segment = to_d2d(bezier);
    platform_sink()->AddBezier(&segment);
  });
}

HRESULT GeometrySink::AddBeziers(std::uint32_t beziersLength, BezierSegment* beziers, std::int32_t count) {
  return runtime::invoke(this, [&] {
    ID2D1GeometrySink* sink = platform_sink();
    const auto list = converted<D2D1_BEZIER_SEGMENT>(beziersLength, beziers, count);
    sink->AddBeziers(list.data(), static_cast<UINT32>(list.size()));
  });
}

HRESULT GeometrySink::AddQuadraticBezier(QuadraticBezierSegment bezier) {
  return runtime::invoke(this, [&] {
    const D2D1_QUADRATIC_BEZIER_SEGMENT segment = to_d2d(bezier);
    platform_sink()->AddQuadraticBezier(&segment);
  });
}

HRESULT GeometrySink::AddQuadraticBeziers(std::uint32_t beziersLength, QuadraticBezierSegment* beziers,
                                          std::int32_t count) {
  return runtime::invoke(this, [&] {
    ID2D1GeometrySink* sink = platform_sink();
    const auto list = converted<D2D1_QUADRATIC_BEZIER_SEGMENT>(beziersLength, beziers, count);
    sink->AddQuadraticBeziers(list.data(), static_cast<UINT32>(list.size()));
  });
}

HRESULT GeometrySink::BeginFigure(Point startPoint, std::int32_t figureBegin) {
  return runtime::invoke(this, [&] {
    platform_sink()->BeginFigure(runtime::to_d2d(startPoint), static_cast<D2D1_FIGURE_BEGIN>(figureBegin));
  });
}

HRESULT GeometrySink::EndFigure(std::int32_t figureEnd) {
  // After Close there is nothing to end: the call does nothing.
  return runtime::invoke(this, [&] {
    // Tests sink_ directly because platform_sink would raise here.
    if (sink_) sink_->EndFigure(static_cast<D2D1_FIGURE_END>(figureEnd));
  });
}

HRESULT GeometrySink::SetFillMode(std::int32_t fillMode) {
  // The renderer's call returns no result, so a misplaced one, such as a fill mode set after the
  // first BeginFigure, comes to light when Close returns its failure.
  return runtime::invoke(this, [&] { platform_sink()->SetFillMode(static_cast<D2D1_FILL_MODE>(fillMode)); });
}

HRESULT GeometrySink::SetSegmentFlags(std::int32_t vertexFlags) {
  return runtime::invoke(
      this, [&] { platform_sink()->SetSegmentFlags(static_cast<D2D1_PATH_SEGMENT>(vertexFlags)); });
}

HRESULT GeometrySink::Close() {
  // A second Close has nothing left to complete. A path written out of order is reported
  // here, since it would otherwise draw nothing without a word.
  return runtime::invoke(this, [&] {
    if (!sink_) return;
    // Moving the reference out first leaves sink_ empty even when the renderer's Close fails. The
    // local then drops it on either way out, and a repeated Close returns early instead of
    // reporting the failure again.
    const ComPtr<ID2D1GeometrySink> sink = std::move(sink_);
    runtime::check(sink->Close(), u"the figures were written out of order");
  });
}

}  // namespace tessalind::resources
