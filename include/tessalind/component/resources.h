// Interfaces of the geometry and drawing-resource classes: Matrix, GraphicBrush, the
// geometries and their sink, the Direct2D handles (StrokeStyle, DrawingStateBlock,
// Bitmap), LayerParameters, and the Geometry and Layer class ids.
#pragma once

#include <cstdint>

#include "tessalind/abi/foundation.h"
#include "tessalind/component/runtime_classes.h"
#include "tessalind/component/values.h"

namespace ABI::Quorvantel::Tessalind::WinRT {

// An immutable 2D affine transform in the row-vector convention: (x, y) maps to
// (x * M11 + y * M21 + Dx, x * M12 + y * M22 + Dy).
struct __IMatrixPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0xAFEE701C, 0x83AE, 0x5BBC, {0xAE, 0x7C, 0x3E, 0x84, 0x99, 0x21, 0x50, 0x8A}};
  virtual HRESULT get_M11(float* value) = 0;
  virtual HRESULT get_M12(float* value) = 0;
  virtual HRESULT get_M21(float* value) = 0;
  virtual HRESULT get_M22(float* value) = 0;
  virtual HRESULT get_Dx(float* value) = 0;
  virtual HRESULT get_Dy(float* value) = 0;

 protected:
  ~__IMatrixPublicNonVirtuals() = default;
};

struct __IMatrixFactory : IInspectable {
  static constexpr IID iid = {0xAA0A6089, 0xDAE1, 0x5E85, {0xB3, 0xBE, 0x15, 0x8B, 0xF1, 0xD7, 0x04, 0x69}};
  virtual HRESULT CreateInstance1(float m11, float m12, float m21, float m22, float dx, float dy,
                                  __IMatrixPublicNonVirtuals** result) = 0;

 protected:
  ~__IMatrixFactory() = default;
};

// A solid-colour brush. Opacity is stored and returned; drawing uses the colour's alpha.
struct __IGraphicBrushPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x4FA5BF93, 0x1A82, 0x523E, {0x83, 0xB7, 0x3A, 0x84, 0xAB, 0xAA, 0xCA, 0xDC}};
  virtual HRESULT get_Color(Windows::UI::Color* value) = 0;
  virtual HRESULT get_Opacity(float* value) = 0;

 protected:
  ~__IGraphicBrushPublicNonVirtuals() = default;
};

struct __IGraphicBrushFactory : IInspectable {
  static constexpr IID iid = {0x02CB4140, 0xE652, 0x5B30, {0xB2, 0x39, 0x7E, 0xA3, 0x2F, 0x98, 0xF2, 0x13}};
  // Opacity 1.0.
  virtual HRESULT CreateInstance1(Windows::UI::Color color, __IGraphicBrushPublicNonVirtuals** result) = 0;
  virtual HRESULT CreateInstance2(Windows::UI::Color color, float opacity,
                                  __IGraphicBrushPublicNonVirtuals** result) = 0;

 protected:
  ~__IGraphicBrushFactory() = default;
};

// The Geometry class id only: its factory refuses activation and no object has it.
struct __IGeometryPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x0B0FAC66, 0xAA53, 0x5BCC, {0xAF, 0x9D, 0x2A, 0x44, 0x67, 0xF9, 0xF6, 0x20}};

 protected:
  ~__IGeometryPublicNonVirtuals() = default;
};

// A path, written figure by figure through the sink that Open returns.
struct __IPathGeometryPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0xEC685321, 0xF742, 0x5913, {0xB8, 0x91, 0x5B, 0x55, 0x3D, 0x85, 0x52, 0x4E}};
  // Starts a new, empty path.
  virtual HRESULT Open(__IGeometrySinkPublicNonVirtuals** result) = 0;
  // Writes the combination (0 union, 1 intersect, 2 xor, 3 exclude) into geometrySink.
  virtual HRESULT CombineWithGeometry(__IPathGeometryPublicNonVirtuals* inputGeometry,
                                      std::int32_t combineMode,
                                      __IGeometrySinkPublicNonVirtuals* geometrySink) = 0;
  virtual HRESULT GetSegmentCount(std::uint32_t* result) = 0;
  virtual HRESULT GetFigureCount(std::uint32_t* result) = 0;

 protected:
  ~__IPathGeometryPublicNonVirtuals() = default;
};

// A fixed group of geometries under one fill mode, made by Graphics2D. No members.
struct __IGeometryGroupPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0xFE1199C9, 0x75F7, 0x5F4D, {0x8A, 0x84, 0xB6, 0x4E, 0x1D, 0x31, 0x8E, 0x9A}};

 protected:
  ~__IGeometryGroupPublicNonVirtuals() = default;
};

// Receives the figures of a path. The enumerations are Direct2D's numeric values.
struct __IGeometrySinkPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0xEA856394, 0xA513, 0x5E65, {0x9E, 0x88, 0xAA, 0xFD, 0xFB, 0x51, 0x0F, 0x0D}};
  virtual HRESULT AddLine(Windows::Foundation::Point point) = 0;
  // The array members read the first `count` elements of the array.
  virtual HRESULT AddLines(std::uint32_t pointsLength, Windows::Foundation::Point* points,
                           std::int32_t count) = 0;
  virtual HRESULT AddArc(Windows::Foundation::Point point, Windows::Foundation::Size size,
                         float rotationAngle, std::int32_t sweepDirection, std::int32_t arcSize) = 0;
  virtual HRESULT AddBezier(BezierSegment bezier) = 0;
  virtual HRESULT AddBeziers(std::uint32_t beziersLength, BezierSegment* beziers, std::int32_t count) = 0;
  virtual HRESULT AddQuadraticBezier(QuadraticBezierSegment bezier) = 0;
  virtual HRESULT AddQuadraticBeziers(std::uint32_t beziersLength, QuadraticBezierSegment* beziers,
                                      std::int32_t count) = 0;
  virtual HRESULT BeginFigure(Windows::Foundation::Point startPoint, std::int32_t figureBegin) = 0;
  virtual HRESULT EndFigure(std::int32_t figureEnd) = 0;
  virtual HRESULT SetFillMode(std::int32_t fillMode) = 0;
  virtual HRESULT SetSegmentFlags(std::int32_t vertexFlags) = 0;
  // Completes the path; an ordinary member, not IClosable.
  virtual HRESULT Close() = 0;

 protected:
  ~__IGeometrySinkPublicNonVirtuals() = default;
};

// A Direct2D stroke style made by Graphics2D.CreateStrokeStyle. No members.
struct __IStrokeStylePublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0xC3C4D4E0, 0x23CB, 0x51BD, {0x94, 0xCE, 0x84, 0x28, 0x2D, 0xCA, 0x40, 0x79}};

 protected:
  ~__IStrokeStylePublicNonVirtuals() = default;
};

// A drawing state saved by Graphics2D.SaveDrawingState. No members.
struct __IDrawingStateBlockPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0xE1DA93B9, 0x4CAA, 0x5E4C, {0xAC, 0x45, 0xCC, 0xF4, 0x8E, 0xCB, 0x57, 0xBE}};

 protected:
  ~__IDrawingStateBlockPublicNonVirtuals() = default;
};

// The Layer class id only: its factory refuses activation and no object has it.
struct __ILayerPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x67BC3701, 0x8AD1, 0x5F40, {0x8A, 0x7B, 0xC7, 0x55, 0x02, 0x64, 0x3F, 0xC9}};

 protected:
  ~__ILayerPublicNonVirtuals() = default;
};

// A device bitmap made by Graphics2D.CreateBitmapFromWicBitmap; DrawBitmap uses it up.
struct __IBitmapPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x990DF0AB, 0x2BBF, 0x531A, {0x8D, 0xDC, 0xC6, 0x25, 0x8A, 0x4E, 0xB3, 0x10}};
  // In device-independent pixels.
  virtual HRESULT GetSize(Windows::Foundation::Size* result) = 0;

 protected:
  ~__IBitmapPublicNonVirtuals() = default;
};

// The description of a layer that Graphics2D.PushLayer pushes.
struct __ILayerParametersPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0xE23C18C5, 0x4707, 0x5748, {0xA7, 0x48, 0x22, 0xDF, 0x14, 0x5E, 0xB2, 0x7F}};
  // X, Y, Width and Height are taken as left, top, right and bottom.
  virtual HRESULT get_ContentBounds(Windows::Foundation::Rect* value) = 0;
  virtual HRESULT put_ContentBounds(Windows::Foundation::Rect value) = 0;
  // A PathGeometry or a GeometryGroup, or null.
  virtual HRESULT get_GeometricMask(IInspectable** value) = 0;
  virtual HRESULT put_GeometricMask(IInspectable* value) = 0;
  virtual HRESULT get_MaskAntialiasMode(std::int32_t* value) = 0;
  virtual HRESULT put_MaskAntialiasMode(std::int32_t value) = 0;
  // Null means the identity.
  virtual HRESULT get_MaskTransform(__IMatrixPublicNonVirtuals** value) = 0;
  virtual HRESULT put_MaskTransform(__IMatrixPublicNonVirtuals* value) = 0;
  virtual HRESULT get_Opacity(float* value) = 0;
  virtual HRESULT put_Opacity(float value) = 0;
  virtual HRESULT get_OpacityBrush(__IGraphicBrushPublicNonVirtuals** value) = 0;
  virtual HRESULT put_OpacityBrush(__IGraphicBrushPublicNonVirtuals* value) = 0;
  virtual HRESULT get_LayerOptions(std::int32_t* value) = 0;
  virtual HRESULT put_LayerOptions(std::int32_t value) = 0;

 protected:
  ~__ILayerParametersPublicNonVirtuals() = default;
};

}  // namespace ABI::Quorvantel::Tessalind::WinRT
