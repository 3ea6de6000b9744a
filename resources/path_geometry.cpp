/*
 * Makes renderer paths from a factory and hands out a GeometrySink to write each one. The path is
 * kept in path_, which combining and counting read through path(), so Open has to come first. The
 * renderer also wants the sink closed before it will count or combine the path.
 */
#include "resources/path_geometry.h"

#include "resources/geometry_sink.h"

namespace tessalind::resources {

PathGeometry::PathGeometry(ID2D1Factory* factory) : factory_(factory) {}

ID2D1PathGeometry* PathGeometry::path() const {
  if (!path_) runtime::RaiseFromHResult(E_ILLEGAL_METHOD_CALL, u"the PathGeometry has not been opened");
  return path_.get();
}

// Dropping the factory as well means no new path can be made afterwards.
void PathGeometry::destroy() {
  factory_.reset();
  path_.reset();
}

HRESULT PathGeometry::Open(__IGeometrySinkPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IGeometrySinkPublicNonVirtuals* {
    if (!factory_)
      runtime::RaiseFromHResult(E_ILLEGAL_METHOD_CALL,
                                u"a PathGeometry made without a Graphics2D cannot make a path");
    // Held in a local until both renderer calls succeed, so a failed Open leaves the earlier path
    // in place.
    ComPtr<ID2D1PathGeometry> fresh;
    runtime::check(factory_->CreatePathGeometry(fresh.put()));
    ComPtr<ID2D1GeometrySink> sink;
    runtime::check(fresh->Open(sink.put()));
    // Each Open starts a new, empty path; a sink of the previous one keeps writing there.
    path_ = fresh;
    return runtime::make<GeometrySink>(sink.get()).detach();
  });
}

HRESULT PathGeometry::CombineWithGeometry(__IPathGeometryPublicNonVirtuals* inputGeometry,
                                          std::int32_t combineMode,
                                          __IGeometrySinkPublicNonVirtuals* geometrySink) {
  return runtime::invoke(this, [&] {
    // The renderer needs its own path and sink pointers, so both arguments are first resolved to
    // the classes here that hold them.
    const auto input = runtime::implementation_of<PathGeometry>(inputGeometry);
    const auto sink = runtime::implementation_of<GeometrySink>(geometrySink);
    if (!input)
      runtime::RaiseFromHResult(E_POINTER, u"inputGeometry must be a PathGeometry of this component");
    if (!sink) runtime::RaiseFromHResult(E_POINTER, u"geometrySink must not be null");
    // Tested before input->path(), which would otherwise describe a closed geometry as one never
    // opened.
    if (input->disposed()) runtime::RaiseFromHResult(RO_E_CLOSED, u"inputGeometry is a closed PathGeometry");
    // A tolerance of 0 asks the renderer for its default flattening.
    runtime::check(path()->CombineWithGeometry(input->path(), static_cast<D2D1_COMBINE_MODE>(combineMode),
                                               nullptr, 0.0f, sink->platform_sink()));
  });
}

HRESULT PathGeometry::GetSegmentCount(std::uint32_t* result) {
  return runtime::invoke(this, result, [&] {
    std::uint32_t count = 0;
    // The count is written to a local and returned only if the renderer's call succeeds.
    runtime::check(path()->GetSegmentCount(&count));
    return count;
  });
}

HRESULT PathGeometry::GetFigureCount(std::uint32_t* result) {
  return runtime::invoke(this, result, [&] {
    std::uint32_t count = 0;
    runtime::check(path()->GetFigureCount(&count));
    return count;
  });
}

}  // namespace tessalind::resources
