/*
 * Builds the drawing library's geometries, stroke styles, state blocks and devices, and exports
 * the C entry point that makes the factory itself. The objects built here are given self(), which
 * ties them to the factory that made them. Where a method checks its out pointer, it nulls the
 * target before any other test, so a failed call leaves null there rather than a stale pointer.
 * The calls taking older descriptions widen them to the newer struct and forward to the newer
 * overload, so the real work sits in one place. The one piece of shared state used here is the
 * drawing mutex, which matters only for multi-threaded factories.
 */
#include "platform/d2d/factory.h"

#include "platform/d2d/device.h"
#include "platform/d2d/geometry_group.h"
#include "platform/d2d/path_geometry.h"
#include "platform/d2d/shape_geometry.h"
#include "platform/d2d/state_block.h"
#include "platform/d2d/stroke_style.h"
#include "platform/d2d/transformed_geometry.h"
#include "platform/d3d/software_device.h"

namespace tessalind::platform::d2d {

// Reports a fixed 96 DPI, at which one device-independent unit equals one pixel; a device context
// starts from the same value. Either pointer may be null and is then skipped.
void Factory::GetDesktopDpi(FLOAT* dpiX, FLOAT* dpiY) {
  if (dpiX) *dpiX = 96.0f;
  if (dpiY) *dpiY = 96.0f;
}

HRESULT Factory::CreateRectangleGeometry(const D2D1_RECT_F* rectangle, ID2D1RectangleGeometry** out) {
  // Must come before the dereference in the next line; out is not written on this path.
  if (!rectangle) return E_INVALIDARG;
  return make_rectangle_geometry(self(), *rectangle, out);
}

HRESULT Factory::CreateRoundedRectangleGeometry(const D2D1_ROUNDED_RECT* rectangle,
                                                ID2D1RoundedRectangleGeometry** out) {
  if (!rectangle) return E_INVALIDARG;
  return make_rounded_rectangle_geometry(self(), *rectangle, out);
}

HRESULT Factory::CreateEllipseGeometry(const D2D1_ELLIPSE* ellipse, ID2D1EllipseGeometry** out) {
  if (!ellipse) return E_INVALIDARG;
  return make_ellipse_geometry(self(), *ellipse, out);
}

HRESULT Factory::CreateGeometryGroup(D2D1_FILL_MODE fillMode, ID2D1Geometry** geometries,
                                     UINT32 geometriesCount, ID2D1GeometryGroup** geometryGroup) {
  if (!geometryGroup) return E_POINTER;
  *geometryGroup = nullptr;
  // Holds the new group until success is certain. detach() then hands that reference to the caller
  // without releasing it, so the caller owns it.
  ComPtr<GeometryGroup> group;
  if (const HRESULT hr = GeometryGroup::make(self(), fillMode, geometries, geometriesCount, &group);
      FAILED(hr))
    return hr;
  *geometryGroup = group.detach();
  return S_OK;
}

HRESULT Factory::CreateTransformedGeometry(ID2D1Geometry* sourceGeometry, const D2D1_MATRIX_3X2_F* transform,
                                           ID2D1TransformedGeometry** transformedGeometry) {
  if (!transformedGeometry) return E_POINTER;
  *transformedGeometry = nullptr;
  if (!transform) return E_INVALIDARG;
  ComPtr<TransformedGeometry> made;
  if (const HRESULT hr = TransformedGeometry::make(self(), sourceGeometry, *transform, &made); FAILED(hr))
    return hr;
  *transformedGeometry = made.detach();
  return S_OK;
}

HRESULT Factory::CreatePathGeometry(ID2D1PathGeometry** pathGeometry) {
  if (!pathGeometry) return E_POINTER;
  *pathGeometry = nullptr;
  // Memory can run out as a null result or as std::bad_alloc; both become E_OUTOFMEMORY, so that
  // exception does not cross the COM boundary.
  try {
    PathGeometry* path = make_object<PathGeometry>(self());
    if (!path) return E_OUTOFMEMORY;
    *pathGeometry = path;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

// This overload hands out no object: callers get null and E_NOTIMPL, and path geometries come from
// the ID2D1PathGeometry overload.
HRESULT Factory::CreatePathGeometry(ID2D1PathGeometry1** pathGeometry) {
  if (!pathGeometry) return E_POINTER;
  *pathGeometry = nullptr;
  return E_NOTIMPL;
}

HRESULT Factory::CreateStrokeStyle(const D2D1_STROKE_STYLE_PROPERTIES* p, const FLOAT* dashes,
                                   UINT32 dashesCount, ID2D1StrokeStyle** strokeStyle) {
  if (!strokeStyle) return E_POINTER;
  *strokeStyle = nullptr;
  if (!p) return E_INVALIDARG;
  // The older properties have no transform type. NORMAL fills the gap, meaning the stroke width
  // scales with the transform: width 2 under a 3x scale draws 6 wide.
  const D2D1_STROKE_STYLE_PROPERTIES1 p1{
      p->startCap,   p->endCap,    p->dashCap,    p->lineJoin,
      p->miterLimit, p->dashStyle, p->dashOffset, D2D1_STROKE_TRANSFORM_TYPE_NORMAL};
  // A local of the derived type is needed because an ID2D1StrokeStyle** cannot be passed as
  // ID2D1StrokeStyle1**. It stays null if the call fails, so copying it out before checking hr is
  // fine.
  ID2D1StrokeStyle1* style = nullptr;
  const HRESULT hr = CreateStrokeStyle(&p1, dashes, dashesCount, &style);
  *strokeStyle = style;
  return hr;
}

HRESULT Factory::CreateStrokeStyle(const D2D1_STROKE_STYLE_PROPERTIES1* p, const FLOAT* dashes,
                                   UINT32 dashesCount, ID2D1StrokeStyle1** strokeStyle) {
  if (!strokeStyle) return E_POINTER;
  *strokeStyle = nullptr;
  if (!p) return E_INVALIDARG;
  ComPtr<StrokeStyle> style;
  if (const HRESULT hr = StrokeStyle::make(self(), *p, dashes, dashesCount, &style); FAILED(hr)) return hr;
  *strokeStyle = style.detach();
  return S_OK;
}

HRESULT Factory::CreateDrawingStateBlock(const D2D1_DRAWING_STATE_DESCRIPTION* d,
                                         IDWriteRenderingParams* params,
                                         ID2D1DrawingStateBlock** drawingStateBlock) {
  if (!drawingStateBlock) return E_POINTER;
  *drawingStateBlock = nullptr;
  // Starting from the defaults gives values to fields the older description lacks, such as
  // primitiveBlend and unitMode. A null description yields the defaults throughout.
  D2D1_DRAWING_STATE_DESCRIPTION1 state = DrawingStateBlock::default_state;
  if (d) {
    state.antialiasMode = d->antialiasMode;
    state.textAntialiasMode = d->textAntialiasMode;
    state.tag1 = d->tag1;
    state.tag2 = d->tag2;
    state.transform = d->transform;
  }
  ID2D1DrawingStateBlock1* block = nullptr;
  const HRESULT hr = CreateDrawingStateBlock(&state, params, &block);
  *drawingStateBlock = block;
  return hr;
}

HRESULT Factory::CreateDrawingStateBlock(const D2D1_DRAWING_STATE_DESCRIPTION1* d,
                                         IDWriteRenderingParams* params,
                                         ID2D1DrawingStateBlock1** drawingStateBlock) {
  if (!drawingStateBlock) return E_POINTER;
  *drawingStateBlock = nullptr;
  DrawingStateBlock* block =
      make_object<DrawingStateBlock>(self(), d ? *d : DrawingStateBlock::default_state, params);
  if (!block) return E_OUTOFMEMORY;
  *drawingStateBlock = block;
  return S_OK;
}

HRESULT Factory::CreateDevice(IDXGIDevice* dxgiDevice, ID2D1Device** d2dDevice) {
  if (!d2dDevice) return E_POINTER;
  *d2dDevice = nullptr;
  // Used only as a test that the DXGI device is this platform's software device; another kind is
  // refused with E_INVALIDARG. The Device is given the interface pointer, not this one.
  ComPtr<SoftwareDevice> own = SoftwareDevice::from(dxgiDevice);
  if (!own) return E_INVALIDARG;
  Device* device = make_object<Device>(self(), ComPtr<IDXGIDevice>(dxgiDevice));
  if (!device) return E_OUTOFMEMORY;
  *d2dDevice = device;
  return S_OK;
}

// The caller must keep the returned lock in a named variable while it touches pixels, since a
// discarded result unlocks at once. For a single-threaded factory the lock is empty and owns no
// mutex, so calling unlock() on it would throw. The mutex is not recursive: a thread already
// holding the lock must not ask again.
std::unique_lock<std::mutex> Factory::lock_for_drawing() {
  if (type_ == D2D1_FACTORY_TYPE_MULTI_THREADED) return std::unique_lock(drawing_);
  return {};
}

}  // namespace tessalind::platform::d2d

extern "C" TESSALIND_EXPORT HRESULT D2D1CreateFactory(D2D1_FACTORY_TYPE factoryType, REFIID riid,
                                                      const D2D1_FACTORY_OPTIONS* factoryOptions,
                                                      void** factory) {
  if (!factory) return E_POINTER;
  *factory = nullptr;
  // An enum argument can carry any integer from a C caller, so values other than the two known
  // types are turned away before the factory stores one.
  if (factoryType != D2D1_FACTORY_TYPE_SINGLE_THREADED && factoryType != D2D1_FACTORY_TYPE_MULTI_THREADED)
    return E_INVALIDARG;
  // Options may be null. The debug level is only range-checked; it is not passed to the factory.
  if (factoryOptions && factoryOptions->debugLevel > D2D1_DEBUG_LEVEL_INFORMATION) return E_INVALIDARG;
  return tessalind::platform::make_and_query<tessalind::platform::d2d::Factory>(riid, factory, factoryType);
}
