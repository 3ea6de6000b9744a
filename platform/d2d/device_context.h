// The device context: the render-target state machine over this platform's engine. It
// checks each call and turns the state into an engine transform, clip and paint: a command,
// which its pass renderer draws at once or records for the bands of rows it renders later.
#pragma once

#include <memory>
#include <vector>

#include "platform/d2d/bitmap.h"
#include "platform/d2d/device.h"
#include "platform/d2d/layer.h"
#include "platform/d2d/paint_sink.h"
#include "platform/d2d/pass/command_list.h"
#include "platform/d2d/pass/pass_errors.h"
#include "platform/d2d/pass/pass_renderer.h"
#include "platform/d2d/raster/render.h"
#include "platform/d2d/resource.h"
#include "platform/d2d/state_block.h"

namespace tessalind::platform::d2d {

class DeviceContext final : public Resource<DeviceContext, ID2D1DeviceContext, IRendererCallErrors> {
 public:
  DeviceContext(ComPtr<ID2D1Factory> factory, ComPtr<Device> device);
  ~DeviceContext();

  void* query_extra(REFIID riid);

  HRESULT CreateBitmap(D2D1_SIZE_U size, const void* srcData, UINT32 pitch,
                       const D2D1_BITMAP_PROPERTIES* bitmapProperties, ID2D1Bitmap** bitmap) override;
  HRESULT CreateBitmapFromWicBitmap(IWICBitmapSource* wicBitmapSource,
                                    const D2D1_BITMAP_PROPERTIES* bitmapProperties,
                                    ID2D1Bitmap** bitmap) override;
  // Order only: shared bitmaps, bitmap and gradient brushes, compatible targets and meshes
  // are not part of this renderer.
  HRESULT CreateSharedBitmap(REFIID, void*, const D2D1_BITMAP_PROPERTIES*, ID2D1Bitmap**) override {
    return E_NOTIMPL;
  }
  HRESULT CreateBitmapBrush(ID2D1Bitmap*, const D2D1_BITMAP_BRUSH_PROPERTIES*, const D2D1_BRUSH_PROPERTIES*,
                            ID2D1BitmapBrush**) override {
    return E_NOTIMPL;
  }
  HRESULT CreateSolidColorBrush(const D2D1_COLOR_F* color, const D2D1_BRUSH_PROPERTIES* brushProperties,
                                ID2D1SolidColorBrush** solidColorBrush) override;
  HRESULT CreateGradientStopCollection(const D2D1_GRADIENT_STOP*, UINT32, D2D1_GAMMA, D2D1_EXTEND_MODE,
                                       ID2D1GradientStopCollection**) override {
    return E_NOTIMPL;
  }
  HRESULT CreateLinearGradientBrush(const D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES*,
                                    const D2D1_BRUSH_PROPERTIES*, ID2D1GradientStopCollection*,
                                    ID2D1LinearGradientBrush**) override {
    return E_NOTIMPL;
  }
  HRESULT CreateRadialGradientBrush(const D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES*,
                                    const D2D1_BRUSH_PROPERTIES*, ID2D1GradientStopCollection*,
                                    ID2D1RadialGradientBrush**) override {
    return E_NOTIMPL;
  }
  HRESULT CreateCompatibleRenderTarget(const D2D1_SIZE_F*, const D2D1_SIZE_U*, const D2D1_PIXEL_FORMAT*,
                                       D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS,
                                       ID2D1BitmapRenderTarget**) override {
    return E_NOTIMPL;
  }
  HRESULT CreateLayer(const D2D1_SIZE_F* size, ID2D1Layer** layer) override;
  HRESULT CreateMesh(ID2D1Mesh**) override { return E_NOTIMPL; }
  void DrawLine(D2D1_POINT_2F point0, D2D1_POINT_2F point1, ID2D1Brush* brush, FLOAT strokeWidth,
                ID2D1StrokeStyle* strokeStyle) override;
  void DrawRectangle(const D2D1_RECT_F* rect, ID2D1Brush* brush, FLOAT strokeWidth,
                     ID2D1StrokeStyle* strokeStyle) override;
  void FillRectangle(const D2D1_RECT_F* rect, ID2D1Brush* brush) override;
  void DrawRoundedRectangle(const D2D1_ROUNDED_RECT* roundedRect, ID2D1Brush* brush, FLOAT strokeWidth,
                            ID2D1StrokeStyle* strokeStyle) override;
  void FillRoundedRectangle(const D2D1_ROUNDED_RECT* roundedRect, ID2D1Brush* brush) override;
  void DrawEllipse(const D2D1_ELLIPSE* ellipse, ID2D1Brush* brush, FLOAT strokeWidth,
                   ID2D1StrokeStyle* strokeStyle) override;
  void FillEllipse(const D2D1_ELLIPSE* ellipse, ID2D1Brush* brush) override;
  void DrawGeometry(ID2D1Geometry* geometry, ID2D1Brush* brush, FLOAT strokeWidth,
                    ID2D1StrokeStyle* strokeStyle) override;
  void FillGeometry(ID2D1Geometry* geometry, ID2D1Brush* brush, ID2D1Brush* opacityBrush) override;
  // Order only (meshes and opacity-mask bitmaps are not part of this renderer): recorded as E_NOTIMPL.
  void FillMesh(ID2D1Mesh*, ID2D1Brush*) override { record(E_NOTIMPL); }
  void FillOpacityMask(ID2D1Bitmap*, ID2D1Brush*, D2D1_OPACITY_MASK_CONTENT, const D2D1_RECT_F*,
                       const D2D1_RECT_F*) override {
    record(E_NOTIMPL);
  }
  void DrawBitmap(ID2D1Bitmap* bitmap, const D2D1_RECT_F* destinationRectangle, FLOAT opacity,
                  D2D1_BITMAP_INTERPOLATION_MODE interpolationMode,
                  const D2D1_RECT_F* sourceRectangle) override;
  // Text comes from the text service through the glyph seam (glyph_run_source.h).
  void DrawText(const WCHAR* string, UINT32 stringLength, IDWriteTextFormat* textFormat,
                const D2D1_RECT_F* layoutRect, ID2D1Brush* defaultFillBrush, D2D1_DRAW_TEXT_OPTIONS options,
                D2D1_MEASURING_MODE_VALUE measuringMode) override;
  void DrawTextLayout(D2D1_POINT_2F origin, IDWriteTextLayout* textLayout, ID2D1Brush* defaultFillBrush,
                      D2D1_DRAW_TEXT_OPTIONS options) override;
  void DrawGlyphRun(D2D1_POINT_2F baselineOrigin, const DWRITE_GLYPH_RUN* glyphRun,
                    ID2D1Brush* foregroundBrush, D2D1_MEASURING_MODE_VALUE measuringMode) override;
  void SetTransform(const D2D1_MATRIX_3X2_F* transform) override;
  void GetTransform(D2D1_MATRIX_3X2_F* transform) override;
  void SetAntialiasMode(D2D1_ANTIALIAS_MODE antialiasMode) override;
  D2D1_ANTIALIAS_MODE GetAntialiasMode() override { return state_.antialiasMode; }
  void SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE textAntialiasMode) override;
  D2D1_TEXT_ANTIALIAS_MODE GetTextAntialiasMode() override { return state_.textAntialiasMode; }
  void SetTextRenderingParams(IDWriteRenderingParams* textRenderingParams) override;
  void GetTextRenderingParams(IDWriteRenderingParams** textRenderingParams) override;
  void SetTags(D2D1_TAG tag1, D2D1_TAG tag2) override;
  void GetTags(D2D1_TAG* tag1, D2D1_TAG* tag2) override;
  void PushLayer(const D2D1_LAYER_PARAMETERS* layerParameters, ID2D1Layer* layer) override;
  void PopLayer() override;
  HRESULT Flush(D2D1_TAG* tag1, D2D1_TAG* tag2) override;
  void SaveDrawingState(ID2D1DrawingStateBlock* drawingStateBlock) override;
  void RestoreDrawingState(ID2D1DrawingStateBlock* drawingStateBlock) override;
  void PushAxisAlignedClip(const D2D1_RECT_F* clipRect, D2D1_ANTIALIAS_MODE antialiasMode) override;
  void PopAxisAlignedClip() override;
  void Clear(const D2D1_COLOR_F* clearColor) override;
  void BeginDraw() override;
  HRESULT EndDraw(D2D1_TAG* tag1, D2D1_TAG* tag2) override;
  D2D1_PIXEL_FORMAT GetPixelFormat() override;
  void SetDpi(FLOAT dpiX, FLOAT dpiY) override;
  void GetDpi(FLOAT* dpiX, FLOAT* dpiY) override;
  D2D1_SIZE_F GetSize() override;
  D2D1_SIZE_U GetPixelSize() override;
  UINT32 GetMaximumBitmapSize() override;
  // Order only: render-target properties describe window and GDI targets.
  BOOL IsSupported(const D2D1_RENDER_TARGET_PROPERTIES*) override { return 0; }

  HRESULT CreateBitmap(D2D1_SIZE_U size, const void* sourceData, UINT32 pitch,
                       const D2D1_BITMAP_PROPERTIES1* bitmapProperties, ID2D1Bitmap1** bitmap) override;
  HRESULT CreateBitmapFromWicBitmap(IWICBitmapSource* wicBitmapSource,
                                    const D2D1_BITMAP_PROPERTIES1* bitmapProperties,
                                    ID2D1Bitmap1** bitmap) override;
  // Order only: colour management, effects, image brushes and command lists are not part of this renderer.
  HRESULT CreateColorContext(D2D1_COLOR_SPACE, const std::uint8_t*, UINT32, ID2D1ColorContext**) override {
    return E_NOTIMPL;
  }
  HRESULT CreateColorContextFromFilename(const WCHAR*, ID2D1ColorContext**) override { return E_NOTIMPL; }
  HRESULT CreateColorContextFromWicColorContext(IWICColorContext*, ID2D1ColorContext**) override {
    return E_NOTIMPL;
  }
  HRESULT CreateBitmapFromDxgiSurface(IDXGISurface* surface, const D2D1_BITMAP_PROPERTIES1* bitmapProperties,
                                      ID2D1Bitmap1** bitmap) override;
  HRESULT CreateEffect(REFCLSID, ID2D1Effect**) override { return E_NOTIMPL; }
  HRESULT CreateGradientStopCollection(const D2D1_GRADIENT_STOP*, UINT32, D2D1_COLOR_SPACE, D2D1_COLOR_SPACE,
                                       D2D1_BUFFER_PRECISION, D2D1_EXTEND_MODE, D2D1_COLOR_INTERPOLATION_MODE,
                                       ID2D1GradientStopCollection1**) override {
    return E_NOTIMPL;
  }
  HRESULT CreateImageBrush(ID2D1Image*, const D2D1_IMAGE_BRUSH_PROPERTIES*, const D2D1_BRUSH_PROPERTIES*,
                           ID2D1ImageBrush**) override {
    return E_NOTIMPL;
  }
  HRESULT CreateBitmapBrush(ID2D1Bitmap*, const D2D1_BITMAP_BRUSH_PROPERTIES1*, const D2D1_BRUSH_PROPERTIES*,
                            ID2D1BitmapBrush1**) override {
    return E_NOTIMPL;
  }
  HRESULT CreateCommandList(ID2D1CommandList**) override { return E_NOTIMPL; }
  BOOL IsDxgiFormatSupported(DXGI_FORMAT format) override { return format == DXGI_FORMAT_B8G8R8A8_UNORM; }
  BOOL IsBufferPrecisionSupported(D2D1_BUFFER_PRECISION precision) override {
    return precision == D2D1_BUFFER_PRECISION_8BPC_UNORM;
  }
  HRESULT GetImageLocalBounds(ID2D1Image* image, D2D1_RECT_F* localBounds) override;
  HRESULT GetImageWorldBounds(ID2D1Image* image, D2D1_RECT_F* worldBounds) override;
  // The box of the run's glyph masks under the world transform, to whole units.
  HRESULT GetGlyphRunWorldBounds(D2D1_POINT_2F baselineOrigin, const DWRITE_GLYPH_RUN* glyphRun,
                                 D2D1_MEASURING_MODE_VALUE measuringMode, D2D1_RECT_F* bounds) override;
  void GetDevice(ID2D1Device** device) override;
  void SetTarget(ID2D1Image* image) override;
  void GetTarget(ID2D1Image** image) override;
  void SetRenderingControls(const D2D1_RENDERING_CONTROLS* renderingControls) override;
  void GetRenderingControls(D2D1_RENDERING_CONTROLS* renderingControls) override;
  void SetPrimitiveBlend(D2D1_PRIMITIVE_BLEND primitiveBlend) override;
  D2D1_PRIMITIVE_BLEND GetPrimitiveBlend() override { return state_.primitiveBlend; }
  void SetUnitMode(D2D1_UNIT_MODE unitMode) override;
  D2D1_UNIT_MODE GetUnitMode() override { return state_.unitMode; }
  // The run description (text positions) does not change the pixels.
  void DrawGlyphRun(D2D1_POINT_2F baselineOrigin, const DWRITE_GLYPH_RUN* glyphRun,
                    const DWRITE_GLYPH_RUN_DESCRIPTION*, ID2D1Brush* foregroundBrush,
                    D2D1_MEASURING_MODE_VALUE measuringMode) override {
    DrawGlyphRun(baselineOrigin, glyphRun, foregroundBrush, measuringMode);
  }
  // Order only: images other than bitmaps, and metafiles, are not part of this renderer.
  void DrawImage(ID2D1Image*, const D2D1_POINT_2F*, const D2D1_RECT_F*, D2D1_INTERPOLATION_MODE,
                 D2D1_COMPOSITE_MODE) override {
    record(E_NOTIMPL);
  }
  void DrawGdiMetafile(ID2D1GdiMetafile*, const D2D1_POINT_2F*) override { record(E_NOTIMPL); }
  void DrawBitmap(ID2D1Bitmap* bitmap, const D2D1_RECT_F* destinationRectangle, FLOAT opacity,
                  D2D1_INTERPOLATION_MODE interpolationMode, const D2D1_RECT_F* sourceRectangle,
                  const D2D1_MATRIX_4X4_F* perspectiveTransform) override;
  void PushLayer(const D2D1_LAYER_PARAMETERS1* layerParameters, ID2D1Layer* layer) override;
  HRESULT InvalidateEffectInputRectangle(ID2D1Effect*, UINT32, const D2D1_RECT_F*) override {
    return E_NOTIMPL;
  }
  HRESULT GetEffectInvalidRectangleCount(ID2D1Effect*, UINT32*) override { return E_NOTIMPL; }
  HRESULT GetEffectInvalidRectangles(ID2D1Effect*, D2D1_RECT_F*, UINT32) override { return E_NOTIMPL; }
  HRESULT GetEffectRequiredInputRectangles(ID2D1Effect*, const D2D1_RECT_F*,
                                           const D2D1_EFFECT_INPUT_DESCRIPTION*, D2D1_RECT_F*,
                                           UINT32) override {
    return E_NOTIMPL;
  }
  void FillOpacityMask(ID2D1Bitmap*, ID2D1Brush*, const D2D1_RECT_F*, const D2D1_RECT_F*) override {
    record(E_NOTIMPL);
  }

  HRESULT TakeCallError(const char16_t** why) override;

 private:
  // A pushed layer as the recording sees it (its pixels live in the bands that render it).
  struct LayerPass {
    ComPtr<Layer> layer;
    engine::IntRect bounds{};
    std::size_t bytes = 0;  // of pixels and mask, counted against the pass's layer budget
  };
  // A push of the clip-and-layer stack: the clip before it, and the layer if a layer.
  struct Push {
    ClipRegion saved_clip;
    std::unique_ptr<LayerPass> layer;
  };

  // Keeps the failure, with the tags in force, for EndDraw and TakeCallError.
  void record(HRESULT hr, const char16_t* why = u"");
  // Whether drawing may go on now: inside a pass, with a target (records why not).
  bool can_draw();
  engine::Transform device_transform() const;
  engine::FillOptions fill_options(bool antialias) const;
  // Device pixels of what is drawn on now: the target, or the innermost layer.
  engine::IntRect surface_bounds() const;
  // The brush's colour, or false with the failure recorded.
  bool paint_of(ID2D1Brush* brush, std::uint32_t* color);
  void fill(engine::Path path, ID2D1Brush* brush);
  void stroke(ShapePaths paths, ID2D1Brush* brush, float width, ID2D1StrokeStyle* style);
  void stroke(engine::Path path, ID2D1Brush* brush, float width, ID2D1StrokeStyle* style);
  // The paths of a geometry of this factory (which they keep alive), or false with the failure recorded.
  bool paths_of(ID2D1Geometry* geometry, ShapePaths* paths, engine::FillMode* mode);
  void pop_layer_now();
  // Paints a layout's runs with its top-left corner at origin (DrawText, DrawTextLayout).
  void draw_layout(D2D1_POINT_2F origin, IUnknown* layout, ID2D1Brush* brush, D2D1_DRAW_TEXT_OPTIONS options);
  // Records one run's glyph masks in colour.
  HRESULT paint_run(D2D1_POINT_2F baseline_origin, const DWRITE_GLYPH_RUN& run,
                    D2D1_MEASURING_MODE_VALUE measuring, std::uint32_t color);
  void set_target_bitmap(ComPtr<Bitmap> bitmap);

  ComPtr<Device> device_;
  ComPtr<Bitmap> target_;
  D2D1_DRAWING_STATE_DESCRIPTION1 state_;
  ComPtr<IUnknown> text_params_;
  float dpi_x_ = 96.0f, dpi_y_ = 96.0f;
  D2D1_RENDERING_CONTROLS controls_{D2D1_BUFFER_PRECISION_8BPC_UNORM, {1024, 1024}};
  bool drawing_ = false;
  PassErrors errors_;
  ClipRegion clip_{};
  std::vector<Push> stack_;
  std::size_t layer_bytes_ = 0;  // held by the layers on stack_
  // Last: it renders what is pending with the target and device above still held.
  PassRenderer renderer_;
};

}  // namespace tessalind::platform::d2d
