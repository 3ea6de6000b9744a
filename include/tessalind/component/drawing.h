// Interfaces of Graphics2D, the drawing context: one fixed-size drawing area shown
// through a XAML surface image source, or drawn off screen and saved as PNG.
#pragma once

#include <cstdint>

#include "tessalind/abi/foundation.h"
#include "tessalind/abi/streams.h"
#include "tessalind/component/runtime_classes.h"

namespace ABI::Quorvantel::Tessalind::WinRT {

// Drawing members run between BeginDraw and EndDraw. Enumerations are Direct2D's and
// DirectWrite's numeric values. Except in DrawPolyline, a null brush draws nothing.
struct __IGraphics2DPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0xDE26288E, 0x1976, 0x5159, {0xA4, 0x28, 0x48, 0xF9, 0x7C, 0x0D, 0x0A, 0x6E}};
  // Writes the off-screen target as PNG and returns to drawing on screen.
  virtual HRESULT SaveAsPng(Windows::Storage::Streams::IRandomAccessStream* stream) = 0;
  // Sends the next drawing pass into a bitmap of the drawing area's size.
  virtual HRESULT CreateOffscreenTarget() = 0;
  // The surface image source, as its Windows.UI.Xaml.Media.ImageSource interface
  // {737EF309-EA41-4D96-A71C-98E98EFCAB07}, which adds no members to IInspectable.
  virtual HRESULT get_ImageSource(IInspectable** value) = 0;
  // The last matrix set, or null.
  virtual HRESULT get_Transform(__IMatrixPublicNonVirtuals** value) = 0;
  // Replaces the drawing pass's origin offset until the next EndDraw.
  virtual HRESULT put_Transform(__IMatrixPublicNonVirtuals* matrix) = 0;
  virtual HRESULT get_Width(float* value) = 0;
  virtual HRESULT get_Height(float* value) = 0;
  virtual HRESULT SetDpi(float dpi) = 0;
  virtual HRESULT PopLayer() = 0;
  // Lines through the points (xs[i], ys[i]); xs decides the count.
  virtual HRESULT DrawPolyline(Windows::Foundation::Collections::IVector<float>* xs,
                               Windows::Foundation::Collections::IVector<float>* ys,
                               Windows::Foundation::IReference<Windows::UI::Color>* color,
                               float strokeWidth) = 0;
  // layoutRect's X, Y, Width and Height are the box's left, top, right and bottom.
  virtual HRESULT DrawTextRect(HSTRING text, __ITextFormatPublicNonVirtuals* format,
                               __IGraphicBrushPublicNonVirtuals* brush,
                               Windows::Foundation::Rect layoutRect) = 0;
  virtual HRESULT DrawText(HSTRING text, __ITextFormatPublicNonVirtuals* format,
                           __IGraphicBrushPublicNonVirtuals* brush, float left, float top, float right,
                           float bottom) = 0;
  // Draws at (x, y); the layout box is always 400 x 300.
  virtual HRESULT DrawTextLayout(__ITextLayoutPublicNonVirtuals* layout,
                                 __IGraphicBrushPublicNonVirtuals* brush, float x, float y, float width,
                                 float height) = 0;
  virtual HRESULT DrawTextLayoutRect(__ITextLayoutPublicNonVirtuals* layout,
                                     __IGraphicBrushPublicNonVirtuals* brush,
                                     Windows::Foundation::Rect rect) = 0;
  virtual HRESULT DrawTextLayout1(__ITextLayout1PublicNonVirtuals* layout,
                                  __IGraphicBrushPublicNonVirtuals* brush,
                                  Windows::Foundation::Rect rect) = 0;
  virtual HRESULT PushLayer(__ILayerParametersPublicNonVirtuals* parameters) = 0;
  virtual HRESULT DrawRectangle(__IGraphicBrushPublicNonVirtuals* brush, float x, float y, float width,
                                float height) = 0;
  virtual HRESULT DrawRectangleRect(__IGraphicBrushPublicNonVirtuals* brush,
                                    Windows::Foundation::Rect rect) = 0;
  // The stroke width is the brush's Opacity.
  virtual HRESULT DrawRectangleWithStyle(__IGraphicBrushPublicNonVirtuals* brush, float x, float y,
                                         float width, float height,
                                         __IStrokeStylePublicNonVirtuals* strokeStyle) = 0;
  virtual HRESULT FillRectangle(__IGraphicBrushPublicNonVirtuals* brush, float x, float y, float width,
                                float height) = 0;
  virtual HRESULT FillRectangleRect(__IGraphicBrushPublicNonVirtuals* brush,
                                    Windows::Foundation::Rect rect) = 0;
  virtual HRESULT FillEllipse(__IGraphicBrushPublicNonVirtuals* brush, float centerX, float centerY,
                              float radiusX, float radiusY) = 0;
  virtual HRESULT DrawGlyphRun(float baselineOriginX, float baselineOriginY,
                               __IGlyphRunPublicNonVirtuals* glyphRun,
                               __IGraphicBrushPublicNonVirtuals* brush, std::int32_t measuringMode) = 0;
  virtual HRESULT DrawPathGeometry(__IPathGeometryPublicNonVirtuals* geometry,
                                   __IGraphicBrushPublicNonVirtuals* brush) = 0;
  // Leaves the path as it was: it draws again as often as asked.
  virtual HRESULT DrawPathGeometryWithWidth(__IPathGeometryPublicNonVirtuals* geometry,
                                            __IGraphicBrushPublicNonVirtuals* brush, float strokeWidth) = 0;
  virtual HRESULT DrawPathGeometryWithStyle(__IPathGeometryPublicNonVirtuals* geometry,
                                            __IGraphicBrushPublicNonVirtuals* brush, float strokeWidth,
                                            __IStrokeStylePublicNonVirtuals* strokeStyle) = 0;
  virtual HRESULT DrawGeometryGroup(__IGeometryGroupPublicNonVirtuals* group,
                                    __IGraphicBrushPublicNonVirtuals* brush) = 0;
  // Leaves the group as it was: it draws again as often as asked.
  virtual HRESULT DrawGeometryGroupWithWidth(__IGeometryGroupPublicNonVirtuals* group,
                                             __IGraphicBrushPublicNonVirtuals* brush, float strokeWidth) = 0;
  virtual HRESULT DrawGeometryGroupWithStyle(__IGeometryGroupPublicNonVirtuals* group,
                                             __IGraphicBrushPublicNonVirtuals* brush, float strokeWidth,
                                             __IStrokeStylePublicNonVirtuals* strokeStyle) = 0;
  virtual HRESULT FillGeometryGroup(__IGeometryGroupPublicNonVirtuals* group,
                                    __IGraphicBrushPublicNonVirtuals* brush) = 0;
  virtual HRESULT CreateGeometryGroup(std::int32_t fillMode, std::uint32_t geometriesLength,
                                      __IPathGeometryPublicNonVirtuals** geometries,
                                      __IGeometryGroupPublicNonVirtuals** result) = 0;
  virtual HRESULT CreateGeometryGroupFromGroups(std::int32_t fillMode, std::uint32_t groupsLength,
                                                __IGeometryGroupPublicNonVirtuals** groups,
                                                __IGeometryGroupPublicNonVirtuals** result) = 0;
  virtual HRESULT SaveDrawingState(__IDrawingStateBlockPublicNonVirtuals** result) = 0;
  // The six enumerations first, then the two floats, then the dashes (in stroke widths).
  virtual HRESULT CreateStrokeStyle(std::int32_t startCap, std::int32_t endCap, std::int32_t dashCap,
                                    std::int32_t lineJoin, std::int32_t dashStyle, std::int32_t transformType,
                                    float miterLimit, float dashOffset, std::uint32_t dashesLength,
                                    float* dashes, __IStrokeStylePublicNonVirtuals** result) = 0;
  // first applied first, then second.
  virtual HRESULT Multiply(__IMatrixPublicNonVirtuals* first, __IMatrixPublicNonVirtuals* second,
                           __IMatrixPublicNonVirtuals** result) = 0;
  virtual HRESULT CreatePathGeometry(__IPathGeometryPublicNonVirtuals** result) = 0;
  // source: a BitmapFrameDecode, FormatConverter or WicBitmap.
  virtual HRESULT CreateBitmapFromWicBitmap(IInspectable* source, __IBitmapPublicNonVirtuals** result) = 0;
  // destinationRect's X, Y, Width and Height are left, top, right and bottom. The bitmap
  // draws again as often as asked.
  virtual HRESULT DrawBitmap(__IBitmapPublicNonVirtuals* bitmap, Windows::Foundation::Rect destinationRect,
                             float opacity, std::int32_t interpolationMode) = 0;
  virtual HRESULT PushAxisAlignedClip(Windows::Foundation::Rect clipRect, std::int32_t antialiasMode) = 0;
  virtual HRESULT RestoreDrawingState(__IDrawingStateBlockPublicNonVirtuals* block) = 0;
  virtual HRESULT PopAxisAlignedClip() = 0;
  virtual HRESULT BeginDraw() = 0;
  virtual HRESULT EndDraw() = 0;

 protected:
  ~__IGraphics2DPublicNonVirtuals() = default;
};

struct __IGraphics2DFactory : IInspectable {
  static constexpr IID iid = {0x68292D22, 0x016D, 0x5EDD, {0x85, 0x70, 0xA7, 0xF9, 0xA0, 0xAB, 0x55, 0x4A}};
  virtual HRESULT CreateInstance1(std::int32_t width, std::int32_t height,
                                  __IGraphics2DPublicNonVirtuals** result) = 0;

 protected:
  ~__IGraphics2DFactory() = default;
};

}  // namespace ABI::Quorvantel::Tessalind::WinRT
