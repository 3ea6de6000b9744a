// The Direct2D factory: devices, geometries, stroke styles and state blocks.
#pragma once

#include <mutex>

#include "platform/com/com_object.h"
#include "platform/d2d/pass/worker_pool.h"
#include "tessalind/platform/d2d1.h"

namespace tessalind::platform::d2d {

// Creates the objects a Direct2D client needs before it can draw, and holds what the device
// contexts under one factory share: a drawing mutex and a pool of band threads. Control runs from
// CreateDevice to a device and on to its contexts, which come back here for the lock and the
// threads. Entry points outside this renderer are still overridden, because the interface is
// abstract and its callers rely on the position of each slot; they answer E_NOTIMPL.
class Factory final : public ComObject<Factory, ID2D1Factory1, IAgileObject> {
 public:
  explicit Factory(D2D1_FACTORY_TYPE type) : type_(type) {}

  // The class lists ID2D1Factory1 as its base, so a query for the older ID2D1Factory is answered
  // here; other ids give null. The cast must come before the conversion to void*, which adjusts
  // nothing: the caller needs the address of the interface part, and ID2D1Factory sits at the
  // start of ID2D1Factory1.
  void* query_extra(REFIID riid) {
    return riid == ID2D1Factory::iid ? static_cast<ID2D1Factory1*>(this) : nullptr;
  }

  // Succeeds with no work, since the factory keeps no metrics field to refresh.
  HRESULT ReloadSystemMetrics() override { return S_OK; }
  void GetDesktopDpi(FLOAT* dpiX, FLOAT* dpiY) override;
  // Geometries stay tied to their factory: DeviceContext::paths_of takes those of its own factory
  // and records a failure for others.
  HRESULT CreateRectangleGeometry(const D2D1_RECT_F* rectangle,
                                  ID2D1RectangleGeometry** rectangleGeometry) override;
  HRESULT CreateRoundedRectangleGeometry(const D2D1_ROUNDED_RECT* roundedRectangle,
                                         ID2D1RoundedRectangleGeometry** roundedRectangleGeometry) override;
  HRESULT CreateEllipseGeometry(const D2D1_ELLIPSE* ellipse, ID2D1EllipseGeometry** ellipseGeometry) override;
  HRESULT CreateGeometryGroup(D2D1_FILL_MODE fillMode, ID2D1Geometry** geometries, UINT32 geometriesCount,
                              ID2D1GeometryGroup** geometryGroup) override;
  HRESULT CreateTransformedGeometry(ID2D1Geometry* sourceGeometry, const D2D1_MATRIX_3X2_F* transform,
                                    ID2D1TransformedGeometry** transformedGeometry) override;
  HRESULT CreatePathGeometry(ID2D1PathGeometry** pathGeometry) override;
  HRESULT CreateStrokeStyle(const D2D1_STROKE_STYLE_PROPERTIES* strokeStyleProperties, const FLOAT* dashes,
                            UINT32 dashesCount, ID2D1StrokeStyle** strokeStyle) override;
  HRESULT CreateDrawingStateBlock(const D2D1_DRAWING_STATE_DESCRIPTION* drawingStateDescription,
                                  IDWriteRenderingParams* textRenderingParams,
                                  ID2D1DrawingStateBlock** drawingStateBlock) override;
  // Render targets other than device contexts are not provided.
  HRESULT CreateWicBitmapRenderTarget(IWICBitmap*, const D2D1_RENDER_TARGET_PROPERTIES*,
                                      ID2D1RenderTarget**) override {
    // The result pointer is left unwritten, so a caller must test the HRESULT before reading it.
    return E_NOTIMPL;
  }
  // Order only.
  HRESULT CreateHwndRenderTarget(const D2D1_RENDER_TARGET_PROPERTIES*,
                                 const D2D1_HWND_RENDER_TARGET_PROPERTIES*,
                                 ID2D1HwndRenderTarget**) override {
    return E_NOTIMPL;
  }
  HRESULT CreateDxgiSurfaceRenderTarget(IDXGISurface*, const D2D1_RENDER_TARGET_PROPERTIES*,
                                        ID2D1RenderTarget**) override {
    return E_NOTIMPL;
  }
  // Order only.
  HRESULT CreateDCRenderTarget(const D2D1_RENDER_TARGET_PROPERTIES*, ID2D1DCRenderTarget**) override {
    return E_NOTIMPL;
  }
  HRESULT CreateDevice(IDXGIDevice* dxgiDevice, ID2D1Device** d2dDevice) override;
  // Told apart from the older overload by its properties and result types, so a call with null
  // properties still resolves through the result pointer.
  HRESULT CreateStrokeStyle(const D2D1_STROKE_STYLE_PROPERTIES1* strokeStyleProperties, const FLOAT* dashes,
                            UINT32 dashesCount, ID2D1StrokeStyle1** strokeStyle) override;
  // The ID2D1PathGeometry1 extension is not provided.
  HRESULT CreatePathGeometry(ID2D1PathGeometry1** pathGeometry) override;
  HRESULT CreateDrawingStateBlock(const D2D1_DRAWING_STATE_DESCRIPTION1* drawingStateDescription,
                                  IDWriteRenderingParams* textRenderingParams,
                                  ID2D1DrawingStateBlock1** drawingStateBlock) override;
  // Order only: metafiles and effects are not part of this renderer.
  HRESULT CreateGdiMetafile(IUnknown*, ID2D1GdiMetafile**) override { return E_NOTIMPL; }
  HRESULT RegisterEffectFromStream(REFCLSID, IUnknown*, const D2D1_PROPERTY_BINDING*, UINT32,
                                   const PD2D1_EFFECT_FACTORY) override {
    // Agrees with DeviceContext::CreateEffect, which also returns E_NOTIMPL.
    return E_NOTIMPL;
  }
  HRESULT RegisterEffectFromString(REFCLSID, const WCHAR*, const D2D1_PROPERTY_BINDING*, UINT32,
                                   const PD2D1_EFFECT_FACTORY) override {
    return E_NOTIMPL;
  }
  HRESULT UnregisterEffect(REFCLSID) override { return E_NOTIMPL; }
  // Neither count is written, so they mean nothing after this call.
  HRESULT GetRegisteredEffects(CLSID*, UINT32, UINT32*, UINT32*) override { return E_NOTIMPL; }
  HRESULT GetEffectProperties(REFCLSID, ID2D1Properties**) override { return E_NOTIMPL; }

  // A multi-threaded factory serialises drawing across its device contexts with this lock.
  std::unique_lock<std::mutex> lock_for_drawing();
  // The threads its contexts render large passes on, band by band.
  WorkerPool& band_workers() { return band_workers_; }

 private:
  // Takes the same cast as query_extra, so both yield the same interface address.
  ComPtr<ID2D1Factory> self() { return ComPtr<ID2D1Factory>(static_cast<ID2D1Factory1*>(this)); }

  // Fixed at construction, so any thread may read it without the lock.
  const D2D1_FACTORY_TYPE type_;
  // A std::mutex is not recursive: a thread that holds it must not lock it again.
  std::mutex drawing_;
  // Built with the factory and destroyed before the mutex, as members go in reverse order.
  // References from band_workers() are valid only while the factory lives.
  WorkerPool band_workers_{WorkerPool::machine_workers()};
};

}  // namespace tessalind::platform::d2d
