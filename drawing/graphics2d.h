// Graphics2D: the drawing context. One object owns the device stack, the renderer's device
// context and the surface image source of one fixed-size drawing area, and draws into it
// (or, off screen, into a bitmap of its own that it saves as PNG) one pass at a time.
#pragma once

#include <vector>

#include "runtime/activation_factory.h"
#include "tessalind/component/drawing.h"
#include "tessalind/platform/d2d1.h"
#include "tessalind/platform/d3d11.h"
#include "tessalind/platform/dwrite.h"
#include "tessalind/platform/wincodec.h"
#include "tessalind/platform/xaml_surface.h"

namespace tessalind::drawing {

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;
using ABI::Windows::Foundation::Rect;
using WinRT::__IGeometryGroupPublicNonVirtuals;
using WinRT::__IGraphicBrushPublicNonVirtuals;
using WinRT::__IGraphics2DFactory;
using WinRT::__IGraphics2DPublicNonVirtuals;
using WinRT::__IMatrixPublicNonVirtuals;
using WinRT::__IPathGeometryPublicNonVirtuals;
using WinRT::__IStrokeStylePublicNonVirtuals;

class Graphics2D final
    : public runtime::RuntimeClass<Graphics2D, u"Graphics2D", __IGraphics2DPublicNonVirtuals,
                                   runtime::Closable<Graphics2D>> {
 public:
  // Takes integers although width_ and height_ are floats like Direct2D's coordinates; whole
  // numbers up to 16777216 convert exactly. No member sets either one later, so another size needs
  // another object.
  Graphics2D(std::int32_t width, std::int32_t height);

  HRESULT SaveAsPng(ABI::Windows::Storage::Streams::IRandomAccessStream* stream) override;
  HRESULT CreateOffscreenTarget() override;
  HRESULT get_ImageSource(IInspectable** value) override;
  HRESULT get_Transform(__IMatrixPublicNonVirtuals** value) override;
  HRESULT put_Transform(__IMatrixPublicNonVirtuals* matrix) override;
  HRESULT get_Width(float* value) override;
  HRESULT get_Height(float* value) override;
  HRESULT SetDpi(float dpi) override;
  HRESULT PopLayer() override;
  // The points arrive as two parallel lists, point i being (xs[i], ys[i]), so the lists have to be
  // read in step. The colour is an IReference and can therefore be null, which a plain Color could
  // not be.
  HRESULT DrawPolyline(ABI::Windows::Foundation::Collections::IVector<float>* xs,
                       ABI::Windows::Foundation::Collections::IVector<float>* ys,
                       ABI::Windows::Foundation::IReference<ABI::Windows::UI::Color>* color,
                       float strokeWidth) override;
  HRESULT DrawTextRect(HSTRING text, WinRT::__ITextFormatPublicNonVirtuals* format,
                       __IGraphicBrushPublicNonVirtuals* brush, Rect layoutRect) override;
  // Takes edges, not a size, unlike its Rect sibling: Rect{10, 20, 100, 50} there is left 10, top
  // 20, right 110, bottom 70 here. Passing width and height as the last two arguments would shrink
  // the layout box.
  HRESULT DrawText(HSTRING text, WinRT::__ITextFormatPublicNonVirtuals* format,
                   __IGraphicBrushPublicNonVirtuals* brush, float left, float top, float right,
                   float bottom) override;
  HRESULT DrawTextLayout(WinRT::__ITextLayoutPublicNonVirtuals* layout,
                         __IGraphicBrushPublicNonVirtuals* brush, float x, float y, float width,
                         float height) override;
  HRESULT DrawTextLayoutRect(WinRT::__ITextLayoutPublicNonVirtuals* layout,
                             __IGraphicBrushPublicNonVirtuals* brush, Rect rect) override;
  HRESULT DrawTextLayout1(WinRT::__ITextLayout1PublicNonVirtuals* layout,
                          __IGraphicBrushPublicNonVirtuals* brush, Rect rect) override;
  HRESULT PushLayer(WinRT::__ILayerParametersPublicNonVirtuals* parameters) override;
  HRESULT DrawRectangle(__IGraphicBrushPublicNonVirtuals* brush, float x, float y, float width,
                        float height) override;
  HRESULT DrawRectangleRect(__IGraphicBrushPublicNonVirtuals* brush, Rect rect) override;
  HRESULT DrawRectangleWithStyle(__IGraphicBrushPublicNonVirtuals* brush, float x, float y, float width,
                                 float height, __IStrokeStylePublicNonVirtuals* strokeStyle) override;
  HRESULT FillRectangle(__IGraphicBrushPublicNonVirtuals* brush, float x, float y, float width,
                        float height) override;
  HRESULT FillRectangleRect(__IGraphicBrushPublicNonVirtuals* brush, Rect rect) override;
  // Radii, not diameters: centre (50, 50) with radii 20 and 10 covers x from 30 to 70 and y from
  // 40 to 60.
  HRESULT FillEllipse(__IGraphicBrushPublicNonVirtuals* brush, float centerX, float centerY, float radiusX,
                      float radiusY) override;
  HRESULT DrawGlyphRun(float baselineOriginX, float baselineOriginY,
                       WinRT::__IGlyphRunPublicNonVirtuals* glyphRun, __IGraphicBrushPublicNonVirtuals* brush,
                       std::int32_t measuringMode) override;
  HRESULT DrawPathGeometry(__IPathGeometryPublicNonVirtuals* geometry,
                           __IGraphicBrushPublicNonVirtuals* brush) override;
  HRESULT DrawPathGeometryWithWidth(__IPathGeometryPublicNonVirtuals* geometry,
                                    __IGraphicBrushPublicNonVirtuals* brush, float strokeWidth) override;
  HRESULT DrawPathGeometryWithStyle(__IPathGeometryPublicNonVirtuals* geometry,
                                    __IGraphicBrushPublicNonVirtuals* brush, float strokeWidth,
                                    __IStrokeStylePublicNonVirtuals* strokeStyle) override;
  HRESULT DrawGeometryGroup(__IGeometryGroupPublicNonVirtuals* group,
                            __IGraphicBrushPublicNonVirtuals* brush) override;
  HRESULT DrawGeometryGroupWithWidth(__IGeometryGroupPublicNonVirtuals* group,
                                     __IGraphicBrushPublicNonVirtuals* brush, float strokeWidth) override;
  HRESULT DrawGeometryGroupWithStyle(__IGeometryGroupPublicNonVirtuals* group,
                                     __IGraphicBrushPublicNonVirtuals* brush, float strokeWidth,
                                     __IStrokeStylePublicNonVirtuals* strokeStyle) override;
  HRESULT FillGeometryGroup(__IGeometryGroupPublicNonVirtuals* group,
                            __IGraphicBrushPublicNonVirtuals* brush) override;
  // The count comes before its array, as WinRT passes arrays. Enumerations cross this interface as
  // plain integers, here and in the other members, so a caller can send a number that no
  // enumerator has.
  HRESULT CreateGeometryGroup(std::int32_t fillMode, std::uint32_t geometriesLength,
                              __IPathGeometryPublicNonVirtuals** geometries,
                              __IGeometryGroupPublicNonVirtuals** result) override;
  HRESULT CreateGeometryGroupFromGroups(std::int32_t fillMode, std::uint32_t groupsLength,
                                        __IGeometryGroupPublicNonVirtuals** groups,
                                        __IGeometryGroupPublicNonVirtuals** result) override;
  // A Direct2D state block holds settings such as the transform and antialiasing modes, but not
  // pushed layers or clips. Restoring one therefore does not undo a push, and each push still
  // needs its own pop.
  HRESULT SaveDrawingState(WinRT::__IDrawingStateBlockPublicNonVirtuals** result) override;
  // Direct2D measures dashes and gaps in multiples of the stroke width: {2, 1} at width 4 gives
  // dashes 8 units long with gaps of 4.
  HRESULT CreateStrokeStyle(std::int32_t startCap, std::int32_t endCap, std::int32_t dashCap,
                            std::int32_t lineJoin, std::int32_t dashStyle, std::int32_t transformType,
                            float miterLimit, float dashOffset, std::uint32_t dashesLength, float* dashes,
                            __IStrokeStylePublicNonVirtuals** result) override;
  // The order of the operands matters. Scaling by 2 and then moving by 10 takes x = 3 to 16, while
  // moving first and then scaling takes it to 26.
  HRESULT Multiply(__IMatrixPublicNonVirtuals* first, __IMatrixPublicNonVirtuals* second,
                   __IMatrixPublicNonVirtuals** result) override;
  HRESULT CreatePathGeometry(__IPathGeometryPublicNonVirtuals** result) override;
  // The source is typed as IInspectable because WIC interfaces are not WinRT types, so whether it
  // really is a WIC bitmap shows only at run time.
  HRESULT CreateBitmapFromWicBitmap(IInspectable* source,
                                    WinRT::__IBitmapPublicNonVirtuals** result) override;
  HRESULT DrawBitmap(WinRT::__IBitmapPublicNonVirtuals* bitmap, Rect destinationRect, float opacity,
                     std::int32_t interpolationMode) override;
  HRESULT PushAxisAlignedClip(Rect clipRect, std::int32_t antialiasMode) override;
  HRESULT RestoreDrawingState(WinRT::__IDrawingStateBlockPublicNonVirtuals* block) override;
  HRESULT PopAxisAlignedClip() override;
  HRESULT BeginDraw() override;
  // Direct2D's own drawing calls return nothing and keep an error until the context's EndDraw, so
  // success from a drawing member does not prove that anything was rendered.
  HRESULT EndDraw() override;

  // Close: releases the surface, the device stack and what off-screen mode made.
  void destroy();

 private:
  // A push the renderer refused stands in as an empty clip (RefusedLayer, RefusedClip), so that
  // the caller's pop still matches and what was meant for it is drawn nowhere.
  enum class Pushed { Layer, Clip, RefusedLayer, RefusedClip };

  void create_device_resources();
  void begin_pass();
  void borrow_surface(const RECT& update, POINT* offset);
  // The device context while a pass is open; E_ILLEGAL_METHOD_CALL outside one. Forgets what
  // the renderer refused before, so that raise_refusal speaks of this member's calls only.
  ID2D1DeviceContext* pass_context() const;
  // The renderer records what it refuses instead of returning it: this raises the first refusal
  // since pass_context, with the renderer's code and what it refused.
  void raise_refusal();
  [[noreturn]] void raise_refused(HRESULT refused, const char16_t* why);
  // Pushes a layer or clip through push; one the renderer refuses is stood in for.
  template <typename Push>
  void push_checked(Pushed kind, Push&& push);
  void pop(Pushed kind);
  // Draws with a solid brush of brush's colour; a null brush draws nothing.
  template <typename Draw>
  HRESULT draw_with(__IGraphicBrushPublicNonVirtuals* brush, Draw&& draw,
                    const char* member = __builtin_FUNCTION());
  // A new brush of its own: for what keeps the brush past the call (a layer's opacity brush).
  ComPtr<ID2D1SolidColorBrush> solid_brush(const D2D1_COLOR_F& color) const;
  // The one brush every drawing call recolours and uses for that call only: making a brush
  // per call cost more than many small shapes do. One caller at a time, so one brush serves.
  ID2D1SolidColorBrush* call_brush(const D2D1_COLOR_F& color) const;
  void draw_geometry(ID2D1Geometry* geometry, __IGraphicBrushPublicNonVirtuals* brush, float stroke_width,
                     __IStrokeStylePublicNonVirtuals* stroke_style);

  ComPtr<ISurfaceImageSource> surface_image_source_;
  ComPtr<ISurfaceImageSourceNative> surface_native_;
  ComPtr<ID2D1DeviceContext> device_context_;
  ComPtr<IRendererCallErrors> call_errors_;  // the device context's
  ComPtr<ID2D1SolidColorBrush> call_brush_;
  ComPtr<IDWriteFactory1> dwrite_factory_;
  ComPtr<IDXGIDevice> dxgi_device_;
  ComPtr<ID2D1Device> d2d_device_;
  ComPtr<IDXGISurface> draw_surface_;
  ComPtr<ID3D11Device> d3d_device_;
  ComPtr<ID3D11DeviceContext> d3d_context_;
  ComPtr<ID2D1Factory1> d2d_factory_;
  ComPtr<ID2D1Bitmap1> surface_target_;
  ComPtr<ID3D11Device1> d3d_device1_;
  ComPtr<ID2D1Bitmap1> offscreen_target_;
  float width_ = 0.0f;
  float height_ = 0.0f;
  ComPtr<__IMatrixPublicNonVirtuals> transform_;
  ComPtr<IWICImagingFactory2> imaging_factory_;
  bool offscreen_ = false;
  // The off-screen target is as CreateOffscreenTarget made it, transparent: its pass need not clear it.
  bool offscreen_target_blank_ = false;
  // The open pass and what its members pushed, innermost last.
  bool in_pass_ = false;
  std::vector<Pushed> pushed_;
  std::u16string first_refusal_;  // what the renderer refused first in the open pass
};

class Graphics2DFactory final
    : public runtime::ActivationFactory<Graphics2DFactory, u"Graphics2D", __IGraphics2DFactory> {
 public:
  HRESULT CreateInstance1(std::int32_t width, std::int32_t height,
                          __IGraphics2DPublicNonVirtuals** result) override;
};

}  // namespace tessalind::drawing
