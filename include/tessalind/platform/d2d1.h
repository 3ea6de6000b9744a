// The 2D renderer's interfaces: factory, device, device context, resources and geometries.
//
// Declared in published member order. Members the component never calls and this platform
// does not provide still hold their place in the table; they are marked "order only" and
// answer E_NOTIMPL (or do nothing when they return no result). On this platform a member
// declared before its overload in a derived interface keeps its own slot, in declaration order.
#pragma once

#include "tessalind/platform/d2d1_types.h"
#include "tessalind/platform/dxgi.h"

using UINT32 = std::uint32_t;
using UINT64 = std::uint64_t;
using FLOAT = float;
using D2D1_TAG = UINT64;

// Types of other services that appear in these tables.
struct IWICBitmapSource;
// These types stay incomplete here because the tables below pass them by pointer, which fixes the
// slot's signature without the layout. Code that fills in or calls through one needs the header
// that defines it.
struct IWICBitmap;
struct IWICImagingFactory;
struct IWICColorContext;
struct IDWriteTextFormat;
struct IDWriteTextLayout;
struct IDWriteRenderingParams;
struct DWRITE_GLYPH_RUN;
struct DWRITE_GLYPH_RUN_DESCRIPTION;
struct IPrintDocumentPackageTarget;
// A DWRITE_MEASURING_MODE value (0 natural, 1 GDI classic, 2 GDI natural).
using D2D1_MEASURING_MODE_VALUE = std::uint32_t;

// The high bit set in these values makes them failures for the usual sign test on an HRESULT. The
// constants are grouped loosely and not in numeric order, so compare by name and never by range.
constexpr HRESULT D2DERR_WRONG_STATE = make_hresult(0x88990001);
constexpr HRESULT D2DERR_NOT_INITIALIZED = make_hresult(0x88990002);
constexpr HRESULT D2DERR_UNSUPPORTED_OPERATION = make_hresult(0x88990003);
constexpr HRESULT D2DERR_BAD_NUMBER = make_hresult(0x88990011);
constexpr HRESULT D2DERR_WRONG_FACTORY = make_hresult(0x88990012);
constexpr HRESULT D2DERR_LAYER_ALREADY_IN_USE = make_hresult(0x88990013);
constexpr HRESULT D2DERR_POP_CALL_DID_NOT_MATCH_PUSH = make_hresult(0x88990014);
constexpr HRESULT D2DERR_WRONG_RESOURCE_DOMAIN = make_hresult(0x88990015);
constexpr HRESULT D2DERR_PUSH_POP_UNBALANCED = make_hresult(0x88990016);
constexpr HRESULT D2DERR_RENDER_TARGET_HAS_LAYER_OR_CLIPRECT = make_hresult(0x88990017);
constexpr HRESULT D2DERR_RECREATE_TARGET = make_hresult(0x8899000C);
constexpr HRESULT D2DERR_EXCEEDS_MAX_BITMAP_SIZE = make_hresult(0x8899001D);
constexpr HRESULT D2DERR_INVALID_TARGET = make_hresult(0x88990024);
constexpr HRESULT D2DERR_BITMAP_CANNOT_DRAW = make_hresult(0x88990021);
constexpr HRESULT D2DERR_BITMAP_BOUND_AS_TARGET = make_hresult(0x88990025);
// This one lies outside the 0x8899 block of its neighbours: the upper half is 0x8898, the imaging
// component's facility. A test that recognises renderer errors by facility alone would miss it.
constexpr HRESULT D2DERR_UNSUPPORTED_PIXEL_FORMAT = make_hresult(0x88982F80);

// The fixed 32-bit underlying type, used for the enumerations here, keeps the size of structures
// and arguments independent of the compiler. Single-threaded means the factory does no locking for
// its callers, so calls from several threads must be serialised by them.
enum D2D1_FACTORY_TYPE : std::uint32_t {
  D2D1_FACTORY_TYPE_SINGLE_THREADED = 0,
  D2D1_FACTORY_TYPE_MULTI_THREADED = 1
};
enum D2D1_DEBUG_LEVEL : std::uint32_t {
  D2D1_DEBUG_LEVEL_NONE = 0,
  D2D1_DEBUG_LEVEL_ERROR = 1,
  D2D1_DEBUG_LEVEL_WARNING = 2,
  D2D1_DEBUG_LEVEL_INFORMATION = 3
};
struct D2D1_FACTORY_OPTIONS {
  D2D1_DEBUG_LEVEL debugLevel;
};

// Premultiplied colour channels already carry the alpha factor. Half-transparent red is (0.5, 0,
// 0, 0.5) premultiplied but (1, 0, 0, 0.5) straight; reading one as the other makes edges too
// bright or too dark.
enum D2D1_ALPHA_MODE : std::uint32_t {
  D2D1_ALPHA_MODE_UNKNOWN = 0,
  D2D1_ALPHA_MODE_PREMULTIPLIED = 1,
  D2D1_ALPHA_MODE_STRAIGHT = 2,
  D2D1_ALPHA_MODE_IGNORE = 3
};
struct D2D1_SIZE_U {
  UINT32 width;
  UINT32 height;
};
struct D2D1_POINT_2U {
  UINT32 x;
  UINT32 y;
};
// Right and bottom are exclusive, so the width is right minus left. For example, {10, 20, 30, 50}
// covers 20 by 30 pixels. The fields are unsigned, so a rectangle with its sides swapped yields a
// huge width instead of a negative one.
struct D2D1_RECT_U {
  UINT32 left;
  UINT32 top;
  UINT32 right;
  UINT32 bottom;
};
struct D2D1_MATRIX_4X4_F {
  float m[4][4];
};
// The point is the centre and the radii are half the extents: centre x 50 with radiusX 30 spans 20
// to 80.
struct D2D1_ELLIPSE {
  D2D1_POINT_2F point;
  FLOAT radiusX;
  FLOAT radiusY;
};
struct D2D1_ROUNDED_RECT {
  D2D1_RECT_F rect;
  FLOAT radiusX;
  FLOAT radiusY;
};

// Bit flags: a target that is not to be drawn from is 1 | 2 = 3. The built-in | yields an integer,
// so a combined value must be cast back to the enumeration type.
enum D2D1_BITMAP_OPTIONS : std::uint32_t {
  D2D1_BITMAP_OPTIONS_NONE = 0,
  D2D1_BITMAP_OPTIONS_TARGET = 1,
  D2D1_BITMAP_OPTIONS_CANNOT_DRAW = 2,
  D2D1_BITMAP_OPTIONS_CPU_READ = 4,
  D2D1_BITMAP_OPTIONS_GDI_COMPATIBLE = 8
};
struct ID2D1ColorContext;
struct D2D1_BITMAP_PROPERTIES {
  D2D1_PIXEL_FORMAT pixelFormat;
  FLOAT dpiX;
  FLOAT dpiY;
};
// Begins with the same fields in the same order as D2D1_BITMAP_PROPERTIES and appends two. The
// colour context is a plain pointer that the structure does not own; the caller keeps it alive for
// the duration of the call it is passed to.
struct D2D1_BITMAP_PROPERTIES1 {
  D2D1_PIXEL_FORMAT pixelFormat;
  FLOAT dpiX;
  FLOAT dpiY;
  D2D1_BITMAP_OPTIONS bitmapOptions;
  ID2D1ColorContext* colorContext;
};
enum D2D1_MAP_OPTIONS : std::uint32_t {
  D2D1_MAP_OPTIONS_NONE = 0,
  D2D1_MAP_OPTIONS_READ = 1,
  D2D1_MAP_OPTIONS_WRITE = 2,
  D2D1_MAP_OPTIONS_DISCARD = 4
};
// Pitch is the distance in bytes between rows and may exceed the visible row. A row of 100
// four-byte pixels holds 400 bytes; with a pitch of 512, row 3 starts at bits + 1536. Stepping by
// the width instead would shear the image.
struct D2D1_MAPPED_RECT {
  UINT32 pitch;
  std::uint8_t* bits;
};
struct D2D1_BRUSH_PROPERTIES {
  FLOAT opacity;
  D2D1_MATRIX_3X2_F transform;
};

// A hollow figure takes part in stroking but not in filling.
enum D2D1_FIGURE_BEGIN : std::uint32_t { D2D1_FIGURE_BEGIN_FILLED = 0, D2D1_FIGURE_BEGIN_HOLLOW = 1 };
// Closing joins the last point back to the start point, so the stroke has a join there instead of
// two caps.
enum D2D1_FIGURE_END : std::uint32_t { D2D1_FIGURE_END_OPEN = 0, D2D1_FIGURE_END_CLOSED = 1 };
// Alternate fills where a ray crosses the outline an odd number of times; winding fills where the
// signed crossings do not cancel. With two nested squares drawn in the same direction, the inner
// area counts 2: a hole under alternate, filled under winding.
enum D2D1_FILL_MODE : std::uint32_t { D2D1_FILL_MODE_ALTERNATE = 0, D2D1_FILL_MODE_WINDING = 1 };
// Bit flags for the segments that follow, so 3 asks for both effects.
enum D2D1_PATH_SEGMENT : std::uint32_t {
  D2D1_PATH_SEGMENT_NONE = 0,
  D2D1_PATH_SEGMENT_FORCE_UNSTROKED = 1,
  D2D1_PATH_SEGMENT_FORCE_ROUND_LINE_JOIN = 2
};
enum D2D1_SWEEP_DIRECTION : std::uint32_t {
  D2D1_SWEEP_DIRECTION_COUNTER_CLOCKWISE = 0,
  D2D1_SWEEP_DIRECTION_CLOCKWISE = 1
};
enum D2D1_ARC_SIZE : std::uint32_t { D2D1_ARC_SIZE_SMALL = 0, D2D1_ARC_SIZE_LARGE = 1 };
// The arc starts at the sink's current point, so the structure holds the end point alone. The size
// gives radii, and the angle is in degrees. From (0, 0) to (10, 10) with radii 10, circles centred
// at (10, 0) and (0, 10) both fit; sweep and arc size choose among their four arcs. Small and
// clockwise, with y pointing down, takes the quarter around (0, 10).
struct D2D1_ARC_SEGMENT {
  D2D1_POINT_2F point;
  D2D1_SIZE_F size;
  FLOAT rotationAngle;
  D2D1_SWEEP_DIRECTION sweepDirection;
  D2D1_ARC_SIZE arcSize;
};
// The numbers are those that the component's PathGeometry.CombineWithGeometry documents. For
// squares spanning x 0 to 10 and 5 to 15 with the same ten rows, the areas are 150, 50, 100 and
// 50. Exclude removes the input from the geometry called, so swapping the two changes the result.
enum D2D1_COMBINE_MODE : std::uint32_t {
  D2D1_COMBINE_MODE_UNION = 0,
  D2D1_COMBINE_MODE_INTERSECT = 1,
  D2D1_COMBINE_MODE_XOR = 2,
  D2D1_COMBINE_MODE_EXCLUDE = 3
};
// Read from the side of the geometry the comparison is called on: IS_CONTAINED means it lies
// inside the input geometry, CONTAINS means the input lies inside it.
enum D2D1_GEOMETRY_RELATION : std::uint32_t {
  D2D1_GEOMETRY_RELATION_UNKNOWN = 0,
  D2D1_GEOMETRY_RELATION_DISJOINT = 1,
  D2D1_GEOMETRY_RELATION_IS_CONTAINED = 2,
  D2D1_GEOMETRY_RELATION_CONTAINS = 3,
  D2D1_GEOMETRY_RELATION_OVERLAP = 4
};
enum D2D1_GEOMETRY_SIMPLIFICATION_OPTION : std::uint32_t {
  D2D1_GEOMETRY_SIMPLIFICATION_OPTION_CUBICS_AND_LINES = 0,
  D2D1_GEOMETRY_SIMPLIFICATION_OPTION_LINES = 1
};
// The largest distance allowed between a curve and the line segments that replace it, measured
// after the world transform passed to the same call. Enlarging an already flattened result four
// times also enlarges the error, from 0.25 to 1.0, so pass the final scale in or use a smaller
// tolerance.
constexpr FLOAT D2D1_DEFAULT_FLATTENING_TOLERANCE = 0.25f;

// A flat cap ends at the end point; the others reach half the stroke width beyond it. A line of
// length 10 and width 4 covers 10 with flat caps and 14 with square ones.
enum D2D1_CAP_STYLE : std::uint32_t {
  D2D1_CAP_STYLE_FLAT = 0,
  D2D1_CAP_STYLE_SQUARE = 1,
  D2D1_CAP_STYLE_ROUND = 2,
  D2D1_CAP_STYLE_TRIANGLE = 3
};
// The two miter forms differ once a sharp corner exceeds the miter limit: MITER_OR_BEVEL falls
// back to a bevel there.
enum D2D1_LINE_JOIN : std::uint32_t {
  D2D1_LINE_JOIN_MITER = 0,
  D2D1_LINE_JOIN_BEVEL = 1,
  D2D1_LINE_JOIN_ROUND = 2,
  D2D1_LINE_JOIN_MITER_OR_BEVEL = 3
};
// CUSTOM is the style that takes its pattern from the dashes array given to CreateStrokeStyle; the
// other values name built-in patterns.
enum D2D1_DASH_STYLE : std::uint32_t {
  D2D1_DASH_STYLE_SOLID = 0,
  D2D1_DASH_STYLE_DASH = 1,
  D2D1_DASH_STYLE_DOT = 2,
  D2D1_DASH_STYLE_DASH_DOT = 3,
  D2D1_DASH_STYLE_DASH_DOT_DOT = 4,
  D2D1_DASH_STYLE_CUSTOM = 5
};
// Decides whether the world transform also scales the pen. A width of 2 under a scale of 3 is
// drawn 6 wide when normal and 2 wide when fixed; a hairline stays one device pixel wide.
enum D2D1_STROKE_TRANSFORM_TYPE : std::uint32_t {
  D2D1_STROKE_TRANSFORM_TYPE_NORMAL = 0,
  D2D1_STROKE_TRANSFORM_TYPE_FIXED = 1,
  D2D1_STROKE_TRANSFORM_TYPE_HAIRLINE = 2
};
// Dash lengths and dashOffset are multiples of the stroke width. The pattern {2, 1} on a stroke 3
// wide gives 6 units drawn and 3 skipped, so one style serves strokes of different widths.
struct D2D1_STROKE_STYLE_PROPERTIES {
  D2D1_CAP_STYLE startCap;
  D2D1_CAP_STYLE endCap;
  D2D1_CAP_STYLE dashCap;
  D2D1_LINE_JOIN lineJoin;
  FLOAT miterLimit;
  D2D1_DASH_STYLE dashStyle;
  FLOAT dashOffset;
};
// The same fields in the same order with the transform type appended. Which of the two structures
// is passed selects the CreateStrokeStyle overload on ID2D1Factory1.
struct D2D1_STROKE_STYLE_PROPERTIES1 {
  D2D1_CAP_STYLE startCap;
  D2D1_CAP_STYLE endCap;
  D2D1_CAP_STYLE dashCap;
  D2D1_LINE_JOIN lineJoin;
  FLOAT miterLimit;
  D2D1_DASH_STYLE dashStyle;
  FLOAT dashOffset;
  D2D1_STROKE_TRANSFORM_TYPE transformType;
};

enum D2D1_ANTIALIAS_MODE : std::uint32_t {
  D2D1_ANTIALIAS_MODE_PER_PRIMITIVE = 0,
  D2D1_ANTIALIAS_MODE_ALIASED = 1
};
enum D2D1_TEXT_ANTIALIAS_MODE : std::uint32_t {
  D2D1_TEXT_ANTIALIAS_MODE_DEFAULT = 0,
  D2D1_TEXT_ANTIALIAS_MODE_CLEARTYPE = 1,
  D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE = 2,
  D2D1_TEXT_ANTIALIAS_MODE_ALIASED = 3
};
// COPY replaces the destination, alpha included, so a transparent source leaves a hole where
// SOURCE_OVER would leave the old pixels.
enum D2D1_PRIMITIVE_BLEND : std::uint32_t {
  D2D1_PRIMITIVE_BLEND_SOURCE_OVER = 0,
  D2D1_PRIMITIVE_BLEND_COPY = 1,
  D2D1_PRIMITIVE_BLEND_MIN = 2,
  D2D1_PRIMITIVE_BLEND_ADD = 3,
  D2D1_PRIMITIVE_BLEND_MAX = 4
};
// Selects what a coordinate means. At 192 dots per inch, x = 10 lands on pixel 20 in DIPS mode and
// on pixel 10 in PIXELS mode.
enum D2D1_UNIT_MODE : std::uint32_t { D2D1_UNIT_MODE_DIPS = 0, D2D1_UNIT_MODE_PIXELS = 1 };
// The fields are the extent of what a saved state can carry in this form. The current target and
// the stack of pushed layers and clips are not among them, so restoring a state does not undo a
// push.
struct D2D1_DRAWING_STATE_DESCRIPTION {
  D2D1_ANTIALIAS_MODE antialiasMode;
  D2D1_TEXT_ANTIALIAS_MODE textAntialiasMode;
  D2D1_TAG tag1;
  D2D1_TAG tag2;
  D2D1_MATRIX_3X2_F transform;
};
// Adds the blend and the unit mode after the fields of the shorter description. Code that changes
// either of them between save and restore needs this form to get it back.
struct D2D1_DRAWING_STATE_DESCRIPTION1 {
  D2D1_ANTIALIAS_MODE antialiasMode;
  D2D1_TEXT_ANTIALIAS_MODE textAntialiasMode;
  D2D1_TAG tag1;
  D2D1_TAG tag2;
  D2D1_MATRIX_3X2_F transform;
  D2D1_PRIMITIVE_BLEND primitiveBlend;
  D2D1_UNIT_MODE unitMode;
};

enum D2D1_LAYER_OPTIONS : std::uint32_t {
  D2D1_LAYER_OPTIONS_NONE = 0,
  D2D1_LAYER_OPTIONS_INITIALIZE_FOR_CLEARTYPE = 1
};
// Value 1 has another meaning here than in D2D1_LAYER_OPTIONS: initialise from the background, not
// initialise for ClearType. Casting options from one enumeration to the other therefore compiles
// but changes the effect.
enum D2D1_LAYER_OPTIONS1 : std::uint32_t {
  D2D1_LAYER_OPTIONS1_NONE = 0,
  D2D1_LAYER_OPTIONS1_INITIALIZE_FROM_BACKGROUND = 1,
  D2D1_LAYER_OPTIONS1_IGNORE_ALPHA = 2
};
struct ID2D1Geometry;
struct ID2D1Brush;
// Mask and opacity brush are plain pointers without a reference, so the caller holds both objects
// across the push. The mask transform applies to the geometric mask and leaves the content bounds
// as given.
struct D2D1_LAYER_PARAMETERS {
  D2D1_RECT_F contentBounds;
  ID2D1Geometry* geometricMask;
  D2D1_ANTIALIAS_MODE maskAntialiasMode;
  D2D1_MATRIX_3X2_F maskTransform;
  FLOAT opacity;
  ID2D1Brush* opacityBrush;
  D2D1_LAYER_OPTIONS layerOptions;
};
// Differs from D2D1_LAYER_PARAMETERS in the type of the last field, and the pointer type selects
// the PushLayer overload. Bounds that limit nothing have the negated infinite extent as left and
// top and the positive one as right and bottom.
struct D2D1_LAYER_PARAMETERS1 {
  D2D1_RECT_F contentBounds;
  ID2D1Geometry* geometricMask;
  D2D1_ANTIALIAS_MODE maskAntialiasMode;
  D2D1_MATRIX_3X2_F maskTransform;
  FLOAT opacity;
  ID2D1Brush* opacityBrush;
  D2D1_LAYER_OPTIONS1 layerOptions;
};
// contentBounds of a layer that bounds nothing: "infinite" bounds.
constexpr float D2D1_INFINITE_EXTENT = 3.40282347e+38f;

enum D2D1_BITMAP_INTERPOLATION_MODE : std::uint32_t {
  D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR = 0,
  D2D1_BITMAP_INTERPOLATION_MODE_LINEAR = 1
};
// The first two values equal those of D2D1_BITMAP_INTERPOLATION_MODE, so a bitmap mode can be cast
// to this type. A cast the other way has no counterpart for 2 to 5.
enum D2D1_INTERPOLATION_MODE : std::uint32_t {
  D2D1_INTERPOLATION_MODE_NEAREST_NEIGHBOR = 0,
  D2D1_INTERPOLATION_MODE_LINEAR = 1,
  D2D1_INTERPOLATION_MODE_CUBIC = 2,
  D2D1_INTERPOLATION_MODE_MULTI_SAMPLE_LINEAR = 3,
  D2D1_INTERPOLATION_MODE_ANISOTROPIC = 4,
  D2D1_INTERPOLATION_MODE_HIGH_QUALITY_CUBIC = 5
};
enum D2D1_COMPOSITE_MODE : std::uint32_t { D2D1_COMPOSITE_MODE_SOURCE_OVER = 0 };
enum D2D1_DEVICE_CONTEXT_OPTIONS : std::uint32_t {
  D2D1_DEVICE_CONTEXT_OPTIONS_NONE = 0,
  D2D1_DEVICE_CONTEXT_OPTIONS_ENABLE_MULTITHREADED_OPTIMIZATIONS = 1
};
// Bit flags; NONE is listed last although it is 0. Clipping together with colour fonts is 2 | 4 =
// 6.
enum D2D1_DRAW_TEXT_OPTIONS : std::uint32_t {
  D2D1_DRAW_TEXT_OPTIONS_NO_SNAP = 1,
  D2D1_DRAW_TEXT_OPTIONS_CLIP = 2,
  D2D1_DRAW_TEXT_OPTIONS_ENABLE_COLOR_FONT = 4,
  D2D1_DRAW_TEXT_OPTIONS_NONE = 0
};
enum D2D1_OPACITY_MASK_CONTENT : std::uint32_t { D2D1_OPACITY_MASK_CONTENT_GRAPHICS = 0 };
enum D2D1_GAMMA : std::uint32_t { D2D1_GAMMA_2_2 = 0, D2D1_GAMMA_1_0 = 1 };
// Says how positions outside 0 to 1 are coloured. Position 1.25 reads as 1 when clamped, 0.25 when
// wrapped and 0.75 when mirrored.
enum D2D1_EXTEND_MODE : std::uint32_t {
  D2D1_EXTEND_MODE_CLAMP = 0,
  D2D1_EXTEND_MODE_WRAP = 1,
  D2D1_EXTEND_MODE_MIRROR = 2
};
enum D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS : std::uint32_t { D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_NONE = 0 };
enum D2D1_COLOR_SPACE : std::uint32_t { D2D1_COLOR_SPACE_CUSTOM = 0, D2D1_COLOR_SPACE_SRGB = 1 };
enum D2D1_BUFFER_PRECISION : std::uint32_t {
  D2D1_BUFFER_PRECISION_UNKNOWN = 0,
  D2D1_BUFFER_PRECISION_8BPC_UNORM = 1
};
enum D2D1_COLOR_INTERPOLATION_MODE : std::uint32_t { D2D1_COLOR_INTERPOLATION_MODE_STRAIGHT = 0 };
struct D2D1_RENDERING_CONTROLS {
  D2D1_BUFFER_PRECISION bufferPrecision;
  D2D1_SIZE_U tileSize;
};

// Structures and interfaces of members kept for their table slot only.
struct D2D1_RENDER_TARGET_PROPERTIES;
struct D2D1_HWND_RENDER_TARGET_PROPERTIES;
struct D2D1_GRADIENT_STOP;
struct D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES;
struct D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES;
struct D2D1_BITMAP_BRUSH_PROPERTIES;
struct D2D1_BITMAP_BRUSH_PROPERTIES1;
struct D2D1_IMAGE_BRUSH_PROPERTIES;
struct D2D1_EFFECT_INPUT_DESCRIPTION;
struct D2D1_PRINT_CONTROL_PROPERTIES;
struct D2D1_PROPERTY_BINDING;
// While an interface is incomplete the compiler does not know that it derives from IUnknown, so a
// pointer to it can be passed on but not released or converted to a base here.
struct ID2D1BitmapBrush;
struct ID2D1BitmapBrush1;
struct ID2D1ImageBrush;
struct ID2D1LinearGradientBrush;
struct ID2D1RadialGradientBrush;
struct ID2D1GradientStopCollection;
struct ID2D1GradientStopCollection1;
struct ID2D1BitmapRenderTarget;
struct ID2D1HwndRenderTarget;
struct ID2D1DCRenderTarget;
struct ID2D1Mesh;
struct ID2D1Effect;
struct ID2D1CommandList;
struct ID2D1GdiMetafile;
struct ID2D1PrintControl;
struct ID2D1TessellationSink;
struct ID2D1PathGeometry1;
struct ID2D1Properties;
using PD2D1_EFFECT_FACTORY = HRESULT (*)(IUnknown** effect);

// Breaks a cycle: resources hand out their factory, and the factory's members name the resource
// types.
struct ID2D1Factory;
struct ID2D1RenderTarget;

// Base of the objects a factory or a device makes. After the three IUnknown entries, GetFactory
// takes slot 3, so members of a directly derived interface start at slot 4. GetFactory returns its
// result through the argument with a reference that the caller releases.
struct ID2D1Resource : IUnknown {
  static constexpr IID iid = {0x2CD90691, 0x12E2, 0x11DC, {0x9F, 0xED, 0x00, 0x11, 0x43, 0xA0, 0x55, 0xF9}};
  virtual void GetFactory(ID2D1Factory** factory) = 0;
};

// Adds no members, so its table has the same shape as ID2D1Resource; the type exists to say what
// can be a target or be drawn as an image. It still needs its own iid: static members are
// inherited, and without one the name would quietly yield the base's IID.
struct ID2D1Image : ID2D1Resource {
  static constexpr IID iid = {0x65019F75, 0x8DA2, 0x497C, {0xB3, 0x2C, 0xDF, 0xA3, 0x4E, 0x48, 0xED, 0xE6}};
};

struct ID2D1Bitmap : ID2D1Image {
  static constexpr IID iid = {0xA2296057, 0xEA42, 0x4099, {0x98, 0x3B, 0x53, 0x9F, 0xB6, 0x50, 0x54, 0x26}};
  // Size in device-independent pixels: pixels × 96 / dpi.
  virtual D2D1_SIZE_F GetSize() = 0;
  // Independent of the resolution: a bitmap 300 pixels wide at 144 dpi reports 300 here and 200
  // from GetSize. Both are returned by value, so caller and implementation must be built with the
  // same rule for returning small structures.
  virtual D2D1_SIZE_U GetPixelSize() = 0;
  virtual D2D1_PIXEL_FORMAT GetPixelFormat() = 0;
  virtual void GetDpi(FLOAT* dpiX, FLOAT* dpiY) = 0;
  // Copies pixels between bitmaps without scaling, so both rectangle and point are in pixels, not
  // device-independent units. A null point means the top-left corner and a null rectangle the
  // whole source.
  virtual HRESULT CopyFromBitmap(const D2D1_POINT_2U* destPoint, ID2D1Bitmap* bitmap,
                                 const D2D1_RECT_U* srcRect) = 0;
  virtual HRESULT CopyFromRenderTarget(const D2D1_POINT_2U* destPoint, ID2D1RenderTarget* renderTarget,
                                       const D2D1_RECT_U* srcRect) = 0;
  // The source pointer addresses the first pixel of the rectangle being written, not of a
  // full-size image. A 64-pixel row of four-byte pixels needs a pitch of at least 256.
  virtual HRESULT CopyFromMemory(const D2D1_RECT_U* dstRect, const void* srcData, UINT32 pitch) = 0;
};

struct ID2D1Bitmap1 : ID2D1Bitmap {
  static constexpr IID iid = {0xA898A84C, 0x3873, 0x4588, {0xB0, 0x8B, 0xEB, 0xBF, 0x97, 0x8D, 0xF0, 0x41}};
  virtual void GetColorContext(ID2D1ColorContext** colorContext) = 0;
  virtual D2D1_BITMAP_OPTIONS GetOptions() = 0;
  virtual HRESULT GetSurface(IDXGISurface** dxgiSurface) = 0;
  // Gives the processor access to the pixels; the pointer and pitch written to mappedRect hold
  // until Unmap. In Direct2D the bitmap must have been created with the CPU_READ option.
  virtual HRESULT Map(D2D1_MAP_OPTIONS options, D2D1_MAPPED_RECT* mappedRect) = 0;
  virtual HRESULT Unmap() = 0;
};

struct ID2D1Brush : ID2D1Resource {
  static constexpr IID iid = {0x2CD906A8, 0x12E2, 0x11DC, {0x9F, 0xED, 0x00, 0x11, 0x43, 0xA0, 0x55, 0xF9}};
  virtual void SetOpacity(FLOAT opacity) = 0;
  // Moves the brush's own content relative to what it paints, before the target's transform
  // applies. It shows with gradients and bitmaps and makes no difference to a solid colour.
  virtual void SetTransform(const D2D1_MATRIX_3X2_F* transform) = 0;
  virtual FLOAT GetOpacity() = 0;
  virtual void GetTransform(D2D1_MATRIX_3X2_F* transform) = 0;
};

struct ID2D1SolidColorBrush : ID2D1Brush {
  static constexpr IID iid = {0x2CD906A9, 0x12E2, 0x11DC, {0x9F, 0xED, 0x00, 0x11, 0x43, 0xA0, 0x55, 0xF9}};
  // The brush is mutable, so one object can serve several draws: a new colour affects the draws
  // issued after it.
  virtual void SetColor(const D2D1_COLOR_F* color) = 0;
  virtual D2D1_COLOR_F GetColor() = 0;
};

// Getters alone: a stroke style cannot be altered once made, and another width-relative pattern or
// cap needs a new object.
struct ID2D1StrokeStyle : ID2D1Resource {
  static constexpr IID iid = {0x2CD9069D, 0x12E2, 0x11DC, {0x9F, 0xED, 0x00, 0x11, 0x43, 0xA0, 0x55, 0xF9}};
  virtual D2D1_CAP_STYLE GetStartCap() = 0;
  virtual D2D1_CAP_STYLE GetEndCap() = 0;
  virtual D2D1_CAP_STYLE GetDashCap() = 0;
  // The slots do not follow the field order of the properties structure: here the miter limit
  // comes before the line join and the dash offset before the dash style. Sorting them to match
  // the structure would make callers invoke the wrong member.
  virtual FLOAT GetMiterLimit() = 0;
  virtual D2D1_LINE_JOIN GetLineJoin() = 0;
  virtual FLOAT GetDashOffset() = 0;
  virtual D2D1_DASH_STYLE GetDashStyle() = 0;
  // Gives the array size to allocate before calling GetDashes.
  virtual UINT32 GetDashesCount() = 0;
  virtual void GetDashes(FLOAT* dashes, UINT32 dashesCount) = 0;
};

struct ID2D1StrokeStyle1 : ID2D1StrokeStyle {
  static constexpr IID iid = {0x10A72A66, 0xE91C, 0x43F4, {0x99, 0x3F, 0xDD, 0xF4, 0xB8, 0x2B, 0x0B, 0x4A}};
  virtual D2D1_STROKE_TRANSFORM_TYPE GetStrokeTransformType() = 0;
};

// A sink is driven in a fixed order: fill mode first, then for a figure BeginFigure, its segments
// and EndFigure, and Close at the end. The void members cannot report misuse, so an error surfaces
// at Close. It accepts lines and cubic curves alone, the form in which geometry operations write
// their results.
struct ID2D1SimplifiedGeometrySink : IUnknown {
  static constexpr IID iid = {0x2CD9069E, 0x12E2, 0x11DC, {0x9F, 0xED, 0x00, 0x11, 0x43, 0xA0, 0x55, 0xF9}};
  virtual void SetFillMode(D2D1_FILL_MODE fillMode) = 0;
  // Stays in force for later segments until it is set again, so code that marks one segment must
  // reset the flags afterwards.
  virtual void SetSegmentFlags(D2D1_PATH_SEGMENT vertexFlags) = 0;
  virtual void BeginFigure(D2D1_POINT_2F startPoint, D2D1_FIGURE_BEGIN figureBegin) = 0;
  // The first line starts at the current point, so n points make n segments. After BeginFigure at
  // (0, 0), the points (10, 0) and (10, 10) add two lines.
  virtual void AddLines(const D2D1_POINT_2F* points, UINT32 pointsCount) = 0;
  virtual void AddBeziers(const D2D1_BEZIER_SEGMENT* beziers, UINT32 beziersCount) = 0;
  virtual void EndFigure(D2D1_FIGURE_END figureEnd) = 0;
  // D2DERR_WRONG_STATE when a call came out of order or after Close.
  virtual HRESULT Close() = 0;
};

// Extends the simplified sink with single-segment members, quadratic curves and arcs. Because it
// derives from that sink, a path's own sink can be passed straight to CombineWithGeometry,
// Simplify or Widen to store the result in a path.
struct ID2D1GeometrySink : ID2D1SimplifiedGeometrySink {
  static constexpr IID iid = {0x2CD9069F, 0x12E2, 0x11DC, {0x9F, 0xED, 0x00, 0x11, 0x43, 0xA0, 0x55, 0xF9}};
  virtual void AddLine(D2D1_POINT_2F point) = 0;
  virtual void AddBezier(const D2D1_BEZIER_SEGMENT* bezier) = 0;
  // Has the same shape as a cubic whose control points lie two thirds of the way from either end
  // to the quadratic one. From (0, 0) through (3, 3) to (6, 0), these are (2, 2) and (4, 2).
  virtual void AddQuadraticBezier(const D2D1_QUADRATIC_BEZIER_SEGMENT* bezier) = 0;
  virtual void AddQuadraticBeziers(const D2D1_QUADRATIC_BEZIER_SEGMENT* beziers, UINT32 beziersCount) = 0;
  // Endpoint form; radii too small to reach the end point are scaled up.
  virtual void AddArc(const D2D1_ARC_SEGMENT* arc) = 0;
};

// Geometries come from a factory and not from a device, so they survive the loss of a device and
// can be drawn on other devices of the same factory. The operations write into a caller's sink,
// which the caller then closes.
struct ID2D1Geometry : ID2D1Resource {
  static constexpr IID iid = {0x2CD906A1, 0x12E2, 0x11DC, {0x9F, 0xED, 0x00, 0x11, 0x43, 0xA0, 0x55, 0xF9}};
  // Bounds of the filled shape after the transform: a square from 0 to 10 scaled by 2 gives 0 to
  // 20. The stroke is not counted; GetWidenedBounds is for that.
  virtual HRESULT GetBounds(const D2D1_MATRIX_3X2_F* worldTransform, D2D1_RECT_F* bounds) = 0;
  // Includes the stroke, which lies half on either side of the outline. A square from 0 to 10
  // stroked 4 wide extends from -2 to 12, the rectangle to invalidate when the outline is redrawn.
  virtual HRESULT GetWidenedBounds(FLOAT strokeWidth, ID2D1StrokeStyle* strokeStyle,
                                   const D2D1_MATRIX_3X2_F* worldTransform, FLOAT flatteningTolerance,
                                   D2D1_RECT_F* bounds) = 0;
  virtual HRESULT StrokeContainsPoint(D2D1_POINT_2F point, FLOAT strokeWidth, ID2D1StrokeStyle* strokeStyle,
                                      const D2D1_MATRIX_3X2_F* worldTransform, FLOAT flatteningTolerance,
                                      BOOL* contains) = 0;
  virtual HRESULT FillContainsPoint(D2D1_POINT_2F point, const D2D1_MATRIX_3X2_F* worldTransform,
                                    FLOAT flatteningTolerance, BOOL* contains) = 0;
  // The transform applies to the input geometry alone and brings it into this geometry's
  // coordinates before the comparison.
  virtual HRESULT CompareWithGeometry(ID2D1Geometry* inputGeometry,
                                      const D2D1_MATRIX_3X2_F* inputGeometryTransform,
                                      FLOAT flatteningTolerance, D2D1_GEOMETRY_RELATION* relation) = 0;
  virtual HRESULT Simplify(D2D1_GEOMETRY_SIMPLIFICATION_OPTION simplificationOption,
                           const D2D1_MATRIX_3X2_F* worldTransform, FLOAT flatteningTolerance,
                           ID2D1SimplifiedGeometrySink* geometrySink) = 0;
  virtual HRESULT Tessellate(const D2D1_MATRIX_3X2_F* worldTransform, FLOAT flatteningTolerance,
                             ID2D1TessellationSink* tessellationSink) = 0;
  // The outline of this ∘ input (input under its transform) written into geometrySink;
  // a tolerance of 0 or less means D2D1_DEFAULT_FLATTENING_TOLERANCE.
  virtual HRESULT CombineWithGeometry(ID2D1Geometry* inputGeometry, D2D1_COMBINE_MODE combineMode,
                                      const D2D1_MATRIX_3X2_F* inputGeometryTransform,
                                      FLOAT flatteningTolerance,
                                      ID2D1SimplifiedGeometrySink* geometrySink) = 0;
  // Rewrites the shape without self-intersections or overlaps, so that its filled area no longer
  // depends on the fill mode.
  virtual HRESULT Outline(const D2D1_MATRIX_3X2_F* worldTransform, FLOAT flatteningTolerance,
                          ID2D1SimplifiedGeometrySink* geometrySink) = 0;
  virtual HRESULT ComputeArea(const D2D1_MATRIX_3X2_F* worldTransform, FLOAT flatteningTolerance,
                              FLOAT* area) = 0;
  virtual HRESULT ComputeLength(const D2D1_MATRIX_3X2_F* worldTransform, FLOAT flatteningTolerance,
                                FLOAT* length) = 0;
  // Walks the outline from its start. On a square drawn (0, 0), (10, 0), (10, 10), (0, 10), length
  // 15 gives the point (10, 5) and the tangent (0, 1).
  virtual HRESULT ComputePointAtLength(FLOAT length, const D2D1_MATRIX_3X2_F* worldTransform,
                                       FLOAT flatteningTolerance, D2D1_POINT_2F* point,
                                       D2D1_POINT_2F* unitTangentVector) = 0;
  virtual HRESULT Widen(FLOAT strokeWidth, ID2D1StrokeStyle* strokeStyle,
                        const D2D1_MATRIX_3X2_F* worldTransform, FLOAT flatteningTolerance,
                        ID2D1SimplifiedGeometrySink* geometrySink) = 0;
};

struct ID2D1RectangleGeometry : ID2D1Geometry {
  static constexpr IID iid = {0x2CD906A2, 0x12E2, 0x11DC, {0x9F, 0xED, 0x00, 0x11, 0x43, 0xA0, 0x55, 0xF9}};
  virtual void GetRect(D2D1_RECT_F* rect) = 0;
};

struct ID2D1RoundedRectangleGeometry : ID2D1Geometry {
  static constexpr IID iid = {0x2CD906A3, 0x12E2, 0x11DC, {0x9F, 0xED, 0x00, 0x11, 0x43, 0xA0, 0x55, 0xF9}};
  virtual void GetRoundedRect(D2D1_ROUNDED_RECT* roundedRect) = 0;
};

struct ID2D1EllipseGeometry : ID2D1Geometry {
  static constexpr IID iid = {0x2CD906A4, 0x12E2, 0x11DC, {0x9F, 0xED, 0x00, 0x11, 0x43, 0xA0, 0x55, 0xF9}};
  virtual void GetEllipse(D2D1_ELLIPSE* ellipse) = 0;
};

struct ID2D1GeometryGroup : ID2D1Geometry {
  static constexpr IID iid = {0x2CD906A6, 0x12E2, 0x11DC, {0x9F, 0xED, 0x00, 0x11, 0x43, 0xA0, 0x55, 0xF9}};
  virtual D2D1_FILL_MODE GetFillMode() = 0;
  virtual UINT32 GetSourceGeometryCount() = 0;
  // The caller supplies room for GetSourceGeometryCount pointers and releases the ones it
  // receives.
  virtual void GetSourceGeometries(ID2D1Geometry** geometries, UINT32 geometriesCount) = 0;
};

// Holds its source together with a transform. Stroking it keeps the pen as given, whereas scaling
// through the render target's SetTransform also scales the pen: at scale 2 a width of 1 stays 1
// here but becomes 2 there.
struct ID2D1TransformedGeometry : ID2D1Geometry {
  static constexpr IID iid = {0x2CD906BB, 0x12E2, 0x11DC, {0x9F, 0xED, 0x00, 0x11, 0x43, 0xA0, 0x55, 0xF9}};
  virtual void GetSourceGeometry(ID2D1Geometry** sourceGeometry) = 0;
  virtual void GetTransform(D2D1_MATRIX_3X2_F* transform) = 0;
};

// A path is filled once: Open hands out its one sink (D2DERR_WRONG_STATE the second time);
// the counts and every drawing use need the sink closed (D2DERR_WRONG_STATE before).
struct ID2D1PathGeometry : ID2D1Geometry {
  static constexpr IID iid = {0x2CD906A5, 0x12E2, 0x11DC, {0x9F, 0xED, 0x00, 0x11, 0x43, 0xA0, 0x55, 0xF9}};
  // Since the sink is handed out once, a finished path cannot be rewritten; different content
  // needs a new path object. The order is Open, write the figures, Close the sink, then count or
  // draw.
  virtual HRESULT Open(ID2D1GeometrySink** geometrySink) = 0;
  // Replays the stored figures into another sink, which is the way to copy a path or extend it in
  // a new one. The caller closes that sink afterwards.
  virtual HRESULT Stream(ID2D1GeometrySink* geometrySink) = 0;
  virtual HRESULT GetSegmentCount(UINT32* count) = 0;
  virtual HRESULT GetFigureCount(UINT32* count) = 0;
};

// Holds the intermediate pixels between a push and its pop, so one layer object can serve only one
// open push at a time; D2DERR_LAYER_ALREADY_IN_USE is the code for breaking this.
struct ID2D1Layer : ID2D1Resource {
  static constexpr IID iid = {0x2CD9069B, 0x12E2, 0x11DC, {0x9F, 0xED, 0x00, 0x11, 0x43, 0xA0, 0x55, 0xF9}};
  virtual D2D1_SIZE_F GetSize() = 0;
};

struct ID2D1DrawingStateBlock : ID2D1Resource {
  static constexpr IID iid = {0x28506E39, 0xEBF6, 0x46A1, {0xBB, 0x47, 0xFD, 0x85, 0x56, 0x5A, 0xB9, 0x57}};
  virtual void GetDescription(D2D1_DRAWING_STATE_DESCRIPTION* stateDescription) = 0;
  virtual void SetDescription(const D2D1_DRAWING_STATE_DESCRIPTION* stateDescription) = 0;
  // The text parameters are a COM object with its own getter and setter because the plain
  // description structures have no field for them.
  virtual void SetTextRenderingParams(IDWriteRenderingParams* textRenderingParams) = 0;
  virtual void GetTextRenderingParams(IDWriteRenderingParams** textRenderingParams) = 0;
};

struct ID2D1DrawingStateBlock1 : ID2D1DrawingStateBlock {
  static constexpr IID iid = {0x689F1F85, 0xC72E, 0x4E33, {0x8F, 0x19, 0x85, 0x75, 0x4E, 0xFD, 0x5A, 0xCE}};
  using ID2D1DrawingStateBlock::GetDescription;
  using ID2D1DrawingStateBlock::SetDescription;
  // Not an override but a second overload with its own slot. The base block uses slots 4 to 7, so
  // this one is slot 8 and its setter slot 9. A declaration here hides the base names, hence the
  // using lines above; the argument's type then picks the overload.
  virtual void GetDescription(D2D1_DRAWING_STATE_DESCRIPTION1* stateDescription) = 0;
  virtual void SetDescription(const D2D1_DRAWING_STATE_DESCRIPTION1* stateDescription) = 0;
};

// Drawing calls return nothing: a failure is recorded and EndDraw reports the first one
// (with the tags in force when it happened); drawing outside BeginDraw/EndDraw is such a
// failure (D2DERR_WRONG_STATE), as are a pop that does not match the last push
// (D2DERR_POP_CALL_DID_NOT_MATCH_PUSH) and pushes left at EndDraw (D2DERR_PUSH_POP_UNBALANCED,
// which pops them). EndDraw always ends the pass.
struct ID2D1RenderTarget : ID2D1Resource {
  static constexpr IID iid = {0x2CD90694, 0x12E2, 0x11DC, {0x9F, 0xED, 0x00, 0x11, 0x43, 0xA0, 0x55, 0xF9}};
  // Creation members return their error directly, unlike the drawing members. The pitch is the
  // number of bytes per source row; null source data creates the bitmap without initial content.
  virtual HRESULT CreateBitmap(D2D1_SIZE_U size, const void* srcData, UINT32 pitch,
                               const D2D1_BITMAP_PROPERTIES* bitmapProperties, ID2D1Bitmap** bitmap) = 0;
  virtual HRESULT CreateBitmapFromWicBitmap(IWICBitmapSource* wicBitmapSource,
                                            const D2D1_BITMAP_PROPERTIES* bitmapProperties,
                                            ID2D1Bitmap** bitmap) = 0;
  // The riid tells what kind of object data points to. The compiler cannot check a void pointer
  // against it, so the two must agree.
  virtual HRESULT CreateSharedBitmap(REFIID riid, void* data, const D2D1_BITMAP_PROPERTIES* bitmapProperties,
                                     ID2D1Bitmap** bitmap) = 0;
  virtual HRESULT CreateBitmapBrush(ID2D1Bitmap* bitmap,
                                    const D2D1_BITMAP_BRUSH_PROPERTIES* bitmapBrushProperties,
                                    const D2D1_BRUSH_PROPERTIES* brushProperties,
                                    ID2D1BitmapBrush** bitmapBrush) = 0;
  // Null brush properties stand for opacity 1 and the identity transform.
  virtual HRESULT CreateSolidColorBrush(const D2D1_COLOR_F* color,
                                        const D2D1_BRUSH_PROPERTIES* brushProperties,
                                        ID2D1SolidColorBrush** solidColorBrush) = 0;
  virtual HRESULT CreateGradientStopCollection(const D2D1_GRADIENT_STOP* gradientStops,
                                               UINT32 gradientStopsCount, D2D1_GAMMA colorInterpolationGamma,
                                               D2D1_EXTEND_MODE extendMode,
                                               ID2D1GradientStopCollection** gradientStopCollection) = 0;
  virtual HRESULT CreateLinearGradientBrush(const D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES* properties,
                                            const D2D1_BRUSH_PROPERTIES* brushProperties,
                                            ID2D1GradientStopCollection* gradientStopCollection,
                                            ID2D1LinearGradientBrush** brush) = 0;
  virtual HRESULT CreateRadialGradientBrush(const D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES* properties,
                                            const D2D1_BRUSH_PROPERTIES* brushProperties,
                                            ID2D1GradientStopCollection* gradientStopCollection,
                                            ID2D1RadialGradientBrush** brush) = 0;
  virtual HRESULT CreateCompatibleRenderTarget(const D2D1_SIZE_F* desiredSize,
                                               const D2D1_SIZE_U* desiredPixelSize,
                                               const D2D1_PIXEL_FORMAT* desiredFormat,
                                               D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS options,
                                               ID2D1BitmapRenderTarget** bitmapRenderTarget) = 0;
  virtual HRESULT CreateLayer(const D2D1_SIZE_F* size, ID2D1Layer** layer) = 0;
  virtual HRESULT CreateMesh(ID2D1Mesh** mesh) = 0;
  // The stroke is centred on the line: at y = 10 and width 4 it covers 8 to 12. A width of 1
  // covers 9.5 to 10.5, which antialiasing spreads over two pixel rows unless the line is moved by
  // half a pixel.
  virtual void DrawLine(D2D1_POINT_2F point0, D2D1_POINT_2F point1, ID2D1Brush* brush, FLOAT strokeWidth,
                        ID2D1StrokeStyle* strokeStyle) = 0;
  // The outline lies half outside the rectangle, so 10 to 20 with width 2 covers 9 to 21, while
  // FillRectangle stays within 10 to 20.
  virtual void DrawRectangle(const D2D1_RECT_F* rect, ID2D1Brush* brush, FLOAT strokeWidth,
                             ID2D1StrokeStyle* strokeStyle) = 0;
  virtual void FillRectangle(const D2D1_RECT_F* rect, ID2D1Brush* brush) = 0;
  virtual void DrawRoundedRectangle(const D2D1_ROUNDED_RECT* roundedRect, ID2D1Brush* brush,
                                    FLOAT strokeWidth, ID2D1StrokeStyle* strokeStyle) = 0;
  virtual void FillRoundedRectangle(const D2D1_ROUNDED_RECT* roundedRect, ID2D1Brush* brush) = 0;
  virtual void DrawEllipse(const D2D1_ELLIPSE* ellipse, ID2D1Brush* brush, FLOAT strokeWidth,
                           ID2D1StrokeStyle* strokeStyle) = 0;
  virtual void FillEllipse(const D2D1_ELLIPSE* ellipse, ID2D1Brush* brush) = 0;
  virtual void DrawGeometry(ID2D1Geometry* geometry, ID2D1Brush* brush, FLOAT strokeWidth,
                            ID2D1StrokeStyle* strokeStyle) = 0;
  // The alpha of the opacity brush scales that of the main brush; null applies no such mask.
  virtual void FillGeometry(ID2D1Geometry* geometry, ID2D1Brush* brush, ID2D1Brush* opacityBrush) = 0;
  virtual void FillMesh(ID2D1Mesh* mesh, ID2D1Brush* brush) = 0;
  virtual void FillOpacityMask(ID2D1Bitmap* opacityMask, ID2D1Brush* brush, D2D1_OPACITY_MASK_CONTENT content,
                               const D2D1_RECT_F* destinationRectangle,
                               const D2D1_RECT_F* sourceRectangle) = 0;
  // A null destination places the bitmap at the origin in its own device-independent size, so its
  // resolution affects how large it appears. The source rectangle selects part of the bitmap in
  // that bitmap's units.
  virtual void DrawBitmap(ID2D1Bitmap* bitmap, const D2D1_RECT_F* destinationRectangle, FLOAT opacity,
                          D2D1_BITMAP_INTERPOLATION_MODE interpolationMode,
                          const D2D1_RECT_F* sourceRectangle) = 0;
  // The length counts UTF-16 code units, so the text needs no terminating zero. The text is laid
  // out anew at every call; text that is drawn repeatedly is cheaper as a layout through
  // DrawTextLayout.
  virtual void DrawText(const WCHAR* string, UINT32 stringLength, IDWriteTextFormat* textFormat,
                        const D2D1_RECT_F* layoutRect, ID2D1Brush* defaultFillBrush,
                        D2D1_DRAW_TEXT_OPTIONS options, D2D1_MEASURING_MODE_VALUE measuringMode) = 0;
  // The origin is the top-left corner of the layout box, unlike DrawGlyphRun, whose origin is on
  // the baseline. Swapping them shifts the text by its ascent.
  virtual void DrawTextLayout(D2D1_POINT_2F origin, IDWriteTextLayout* textLayout,
                              ID2D1Brush* defaultFillBrush, D2D1_DRAW_TEXT_OPTIONS options) = 0;
  virtual void DrawGlyphRun(D2D1_POINT_2F baselineOrigin, const DWRITE_GLYPH_RUN* glyphRun,
                            ID2D1Brush* foregroundBrush, D2D1_MEASURING_MODE_VALUE measuringMode) = 0;
  // Replaces the current transform and does not multiply into it; to nest one, read the current
  // transform and pass local × current. Order matters with row vectors: scaling by 2 and then
  // moving by 10 takes x = 3 to 16, the reverse to 26.
  virtual void SetTransform(const D2D1_MATRIX_3X2_F* transform) = 0;
  virtual void GetTransform(D2D1_MATRIX_3X2_F* transform) = 0;
  virtual void SetAntialiasMode(D2D1_ANTIALIAS_MODE antialiasMode) = 0;
  virtual D2D1_ANTIALIAS_MODE GetAntialiasMode() = 0;
  virtual void SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE textAntialiasMode) = 0;
  virtual D2D1_TEXT_ANTIALIAS_MODE GetTextAntialiasMode() = 0;
  virtual void SetTextRenderingParams(IDWriteRenderingParams* textRenderingParams) = 0;
  virtual void GetTextRenderingParams(IDWriteRenderingParams** textRenderingParams) = 0;
  // Two free values that mark the draws that follow. They come back from Flush and EndDraw with a
  // failure, which is how a void drawing call can be traced.
  virtual void SetTags(D2D1_TAG tag1, D2D1_TAG tag2) = 0;
  virtual void GetTags(D2D1_TAG* tag1, D2D1_TAG* tag2) = 0;
  // Redirects drawing into the layer until the matching PopLayer, which blends it back with the
  // opacity and masks. The pop must come before EndDraw and after the pops of anything pushed
  // inside it.
  virtual void PushLayer(const D2D1_LAYER_PARAMETERS* layerParameters, ID2D1Layer* layer) = 0;
  virtual void PopLayer() = 0;
  // Submits batched drawing before EndDraw, for instance before other code uses the same surface,
  // and reports an error met so far with its tags.
  virtual HRESULT Flush(D2D1_TAG* tag1, D2D1_TAG* tag2) = 0;
  // Overwrites what the block held. Because the pushes are not part of the state, keep save and
  // restore at the same push depth.
  virtual void SaveDrawingState(ID2D1DrawingStateBlock* drawingStateBlock) = 0;
  virtual void RestoreDrawingState(ID2D1DrawingStateBlock* drawingStateBlock) = 0;
  // Clips nest: drawing is limited to the intersection with those already pushed. Layers and clips
  // share one order, so PushLayer then PushAxisAlignedClip is undone by PopAxisAlignedClip then
  // PopLayer.
  virtual void PushAxisAlignedClip(const D2D1_RECT_F* clipRect, D2D1_ANTIALIAS_MODE antialiasMode) = 0;
  virtual void PopAxisAlignedClip() = 0;
  // Limited by the clips in force but not moved by the transform. A null colour clears to
  // transparent black.
  virtual void Clear(const D2D1_COLOR_F* clearColor) = 0;
  virtual void BeginDraw() = 0;
  // The place where the errors of the void drawing calls become visible, so its result must be
  // checked. D2DERR_RECREATE_TARGET means that the target and the resources made from its device
  // have to be created again.
  virtual HRESULT EndDraw(D2D1_TAG* tag1, D2D1_TAG* tag2) = 0;
  virtual D2D1_PIXEL_FORMAT GetPixelFormat() = 0;
  // Changes how units map to pixels, not the number of pixels: a target 800 pixels wide is 800
  // units wide at 96 dpi and 400 at 192.
  virtual void SetDpi(FLOAT dpiX, FLOAT dpiY) = 0;
  virtual void GetDpi(FLOAT* dpiX, FLOAT* dpiY) = 0;
  virtual D2D1_SIZE_F GetSize() = 0;
  virtual D2D1_SIZE_U GetPixelSize() = 0;
  virtual UINT32 GetMaximumBitmapSize() = 0;
  virtual BOOL IsSupported(const D2D1_RENDER_TARGET_PROPERTIES* renderTargetProperties) = 0;
};

struct ID2D1Device;

// Shares the table prefix of ID2D1RenderTarget and appends its own members. Declaring an overload
// here hides the base's members of that name, so the using lines bring them back into overload
// resolution; removing one breaks calls that use the older structures.
struct ID2D1DeviceContext : ID2D1RenderTarget {
  static constexpr IID iid = {0xE8F7FE7A, 0x191C, 0x466D, {0xAD, 0x95, 0x97, 0x56, 0x78, 0xBD, 0xA9, 0x98}};
  using ID2D1RenderTarget::CreateBitmap;
  using ID2D1RenderTarget::CreateBitmapBrush;
  using ID2D1RenderTarget::CreateBitmapFromWicBitmap;
  using ID2D1RenderTarget::CreateGradientStopCollection;
  using ID2D1RenderTarget::DrawBitmap;
  using ID2D1RenderTarget::DrawGlyphRun;
  using ID2D1RenderTarget::FillOpacityMask;
  using ID2D1RenderTarget::PushLayer;
  // Chosen by the property and bitmap pointer types. With nullptr for the properties, the last
  // argument still decides, because ID2D1Bitmap1** does not convert to ID2D1Bitmap**.
  virtual HRESULT CreateBitmap(D2D1_SIZE_U size, const void* sourceData, UINT32 pitch,
                               const D2D1_BITMAP_PROPERTIES1* bitmapProperties, ID2D1Bitmap1** bitmap) = 0;
  virtual HRESULT CreateBitmapFromWicBitmap(IWICBitmapSource* wicBitmapSource,
                                            const D2D1_BITMAP_PROPERTIES1* bitmapProperties,
                                            ID2D1Bitmap1** bitmap) = 0;
  virtual HRESULT CreateColorContext(D2D1_COLOR_SPACE space, const std::uint8_t* profile, UINT32 profileSize,
                                     ID2D1ColorContext** colorContext) = 0;
  virtual HRESULT CreateColorContextFromFilename(const WCHAR* filename, ID2D1ColorContext** colorContext) = 0;
  virtual HRESULT CreateColorContextFromWicColorContext(IWICColorContext* wicColorContext,
                                                        ID2D1ColorContext** colorContext) = 0;
  // Wraps the surface's existing memory without copying, so drawing on the bitmap changes the
  // surface. This is how a swap chain buffer becomes a target, given D2D1_BITMAP_OPTIONS_TARGET in
  // the properties.
  virtual HRESULT CreateBitmapFromDxgiSurface(IDXGISurface* surface,
                                              const D2D1_BITMAP_PROPERTIES1* bitmapProperties,
                                              ID2D1Bitmap1** bitmap) = 0;
  virtual HRESULT CreateEffect(REFCLSID effectId, ID2D1Effect** effect) = 0;
  virtual HRESULT CreateGradientStopCollection(const D2D1_GRADIENT_STOP* straightAlphaGradientStops,
                                               UINT32 straightAlphaGradientStopsCount,
                                               D2D1_COLOR_SPACE preInterpolationSpace,
                                               D2D1_COLOR_SPACE postInterpolationSpace,
                                               D2D1_BUFFER_PRECISION bufferPrecision,
                                               D2D1_EXTEND_MODE extendMode,
                                               D2D1_COLOR_INTERPOLATION_MODE colorInterpolationMode,
                                               ID2D1GradientStopCollection1** gradientStopCollection1) = 0;
  virtual HRESULT CreateImageBrush(ID2D1Image* image, const D2D1_IMAGE_BRUSH_PROPERTIES* imageBrushProperties,
                                   const D2D1_BRUSH_PROPERTIES* brushProperties,
                                   ID2D1ImageBrush** imageBrush) = 0;
  virtual HRESULT CreateBitmapBrush(ID2D1Bitmap* bitmap,
                                    const D2D1_BITMAP_BRUSH_PROPERTIES1* bitmapBrushProperties,
                                    const D2D1_BRUSH_PROPERTIES* brushProperties,
                                    ID2D1BitmapBrush1** bitmapBrush) = 0;
  virtual HRESULT CreateCommandList(ID2D1CommandList** commandList) = 0;
  virtual BOOL IsDxgiFormatSupported(DXGI_FORMAT format) = 0;
  virtual BOOL IsBufferPrecisionSupported(D2D1_BUFFER_PRECISION bufferPrecision) = 0;
  // Bounds without the context's world transform; GetImageWorldBounds includes it. The difference
  // shows as soon as a transform is set.
  virtual HRESULT GetImageLocalBounds(ID2D1Image* image, D2D1_RECT_F* localBounds) = 0;
  virtual HRESULT GetImageWorldBounds(ID2D1Image* image, D2D1_RECT_F* worldBounds) = 0;
  virtual HRESULT GetGlyphRunWorldBounds(D2D1_POINT_2F baselineOrigin, const DWRITE_GLYPH_RUN* glyphRun,
                                         D2D1_MEASURING_MODE_VALUE measuringMode, D2D1_RECT_F* bounds) = 0;
  virtual void GetDevice(ID2D1Device** device) = 0;
  // The target must be a bitmap of this device context's device made with
  // D2D1_BITMAP_OPTIONS_TARGET (D2DERR_INVALID_TARGET otherwise); null detaches.
  virtual void SetTarget(ID2D1Image* image) = 0;
  // Returns a reference that the caller releases, and null when no target is set.
  virtual void GetTarget(ID2D1Image** image) = 0;
  virtual void SetRenderingControls(const D2D1_RENDERING_CONTROLS* renderingControls) = 0;
  virtual void GetRenderingControls(D2D1_RENDERING_CONTROLS* renderingControls) = 0;
  virtual void SetPrimitiveBlend(D2D1_PRIMITIVE_BLEND primitiveBlend) = 0;
  virtual D2D1_PRIMITIVE_BLEND GetPrimitiveBlend() = 0;
  virtual void SetUnitMode(D2D1_UNIT_MODE unitMode) = 0;
  virtual D2D1_UNIT_MODE GetUnitMode() = 0;
  virtual void DrawGlyphRun(D2D1_POINT_2F baselineOrigin, const DWRITE_GLYPH_RUN* glyphRun,
                            const DWRITE_GLYPH_RUN_DESCRIPTION* glyphRunDescription,
                            ID2D1Brush* foregroundBrush, D2D1_MEASURING_MODE_VALUE measuringMode) = 0;
  virtual void DrawImage(ID2D1Image* image, const D2D1_POINT_2F* targetOffset,
                         const D2D1_RECT_F* imageRectangle, D2D1_INTERPOLATION_MODE interpolationMode,
                         D2D1_COMPOSITE_MODE compositeMode) = 0;
  virtual void DrawGdiMetafile(ID2D1GdiMetafile* gdiMetafile, const D2D1_POINT_2F* targetOffset) = 0;
  // Told apart from the inherited DrawBitmap by its sixth argument; a call with five arguments
  // reaches the older one. The matrix pointer may be null when no perspective is wanted.
  virtual void DrawBitmap(ID2D1Bitmap* bitmap, const D2D1_RECT_F* destinationRectangle, FLOAT opacity,
                          D2D1_INTERPOLATION_MODE interpolationMode, const D2D1_RECT_F* sourceRectangle,
                          const D2D1_MATRIX_4X4_F* perspectiveTransform) = 0;
  // Pops through the same PopLayer as the older overload, so the two kinds of push nest freely.
  virtual void PushLayer(const D2D1_LAYER_PARAMETERS1* layerParameters, ID2D1Layer* layer) = 0;
  virtual HRESULT InvalidateEffectInputRectangle(ID2D1Effect* effect, UINT32 input,
                                                 const D2D1_RECT_F* inputRectangle) = 0;
  // Gives the number of elements to allocate before GetEffectInvalidRectangles is called.
  virtual HRESULT GetEffectInvalidRectangleCount(ID2D1Effect* effect, UINT32* rectangleCount) = 0;
  virtual HRESULT GetEffectInvalidRectangles(ID2D1Effect* effect, D2D1_RECT_F* rectangles,
                                             UINT32 rectanglesCount) = 0;
  virtual HRESULT GetEffectRequiredInputRectangles(ID2D1Effect* renderEffect,
                                                   const D2D1_RECT_F* renderImageRectangle,
                                                   const D2D1_EFFECT_INPUT_DESCRIPTION* inputDescriptions,
                                                   D2D1_RECT_F* requiredInputRects, UINT32 inputCount) = 0;
  // Drops the content argument of the inherited overload, so the argument count selects between
  // them.
  virtual void FillOpacityMask(ID2D1Bitmap* opacityMask, ID2D1Brush* brush,
                               const D2D1_RECT_F* destinationRectangle,
                               const D2D1_RECT_F* sourceRectangle) = 0;
};

struct ID2D1Device : ID2D1Resource {
  static constexpr IID iid = {0x47DD575D, 0xAC05, 0x4CDD, {0x80, 0x49, 0x9B, 0x02, 0xCD, 0x16, 0xF4, 0x4C}};
  // Contexts of one device share its resources: a bitmap or brush made through one can be used on
  // another, while target, transform and drawing state stay separate.
  virtual HRESULT CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS options,
                                      ID2D1DeviceContext** deviceContext) = 0;
  virtual HRESULT CreatePrintControl(IWICImagingFactory* wicFactory,
                                     IPrintDocumentPackageTarget* documentTarget,
                                     const D2D1_PRINT_CONTROL_PROPERTIES* printControlProperties,
                                     ID2D1PrintControl** printControl) = 0;
  virtual void SetMaximumTextureMemory(UINT64 maximumInBytes) = 0;
  virtual UINT64 GetMaximumTextureMemory() = 0;
  // Frees cached resources idle for longer than the given time; 0 drops those not in use at the
  // moment. Later drawing may have to rebuild them.
  virtual void ClearResources(UINT32 millisecondsSinceUse) = 0;
};

// Root of the object model: it makes the geometries, stroke styles and state blocks that do not
// depend on a device. Objects of two factories cannot be mixed, so a program normally keeps one
// factory for its whole run.
struct ID2D1Factory : IUnknown {
  static constexpr IID iid = {0x06152247, 0x6F50, 0x465A, {0x92, 0x45, 0x11, 0x8B, 0xFD, 0x3B, 0x60, 0x07}};
  virtual HRESULT ReloadSystemMetrics() = 0;
  virtual void GetDesktopDpi(FLOAT* dpiX, FLOAT* dpiY) = 0;
  virtual HRESULT CreateRectangleGeometry(const D2D1_RECT_F* rectangle,
                                          ID2D1RectangleGeometry** rectangleGeometry) = 0;
  virtual HRESULT CreateRoundedRectangleGeometry(
      const D2D1_ROUNDED_RECT* roundedRectangle,
      ID2D1RoundedRectangleGeometry** roundedRectangleGeometry) = 0;
  virtual HRESULT CreateEllipseGeometry(const D2D1_ELLIPSE* ellipse,
                                        ID2D1EllipseGeometry** ellipseGeometry) = 0;
  // Geometries of this factory only (D2DERR_WRONG_FACTORY otherwise); null entries are refused.
  virtual HRESULT CreateGeometryGroup(D2D1_FILL_MODE fillMode, ID2D1Geometry** geometries,
                                      UINT32 geometriesCount, ID2D1GeometryGroup** geometryGroup) = 0;
  // Keeps the source and applies the transform on top, so a shape can be placed many times without
  // writing its path again.
  virtual HRESULT CreateTransformedGeometry(ID2D1Geometry* sourceGeometry, const D2D1_MATRIX_3X2_F* transform,
                                            ID2D1TransformedGeometry** transformedGeometry) = 0;
  virtual HRESULT CreatePathGeometry(ID2D1PathGeometry** pathGeometry) = 0;
  // The dashes are read for D2D1_DASH_STYLE_CUSTOM; with a built-in style pass null and a count of
  // 0.
  virtual HRESULT CreateStrokeStyle(const D2D1_STROKE_STYLE_PROPERTIES* strokeStyleProperties,
                                    const FLOAT* dashes, UINT32 dashesCount,
                                    ID2D1StrokeStyle** strokeStyle) = 0;
  virtual HRESULT CreateDrawingStateBlock(const D2D1_DRAWING_STATE_DESCRIPTION* drawingStateDescription,
                                          IDWriteRenderingParams* textRenderingParams,
                                          ID2D1DrawingStateBlock** drawingStateBlock) = 0;
  virtual HRESULT CreateWicBitmapRenderTarget(IWICBitmap* target,
                                              const D2D1_RENDER_TARGET_PROPERTIES* renderTargetProperties,
                                              ID2D1RenderTarget** renderTarget) = 0;
  virtual HRESULT CreateHwndRenderTarget(const D2D1_RENDER_TARGET_PROPERTIES* renderTargetProperties,
                                         const D2D1_HWND_RENDER_TARGET_PROPERTIES* hwndRenderTargetProperties,
                                         ID2D1HwndRenderTarget** hwndRenderTarget) = 0;
  virtual HRESULT CreateDxgiSurfaceRenderTarget(IDXGISurface* dxgiSurface,
                                                const D2D1_RENDER_TARGET_PROPERTIES* renderTargetProperties,
                                                ID2D1RenderTarget** renderTarget) = 0;
  virtual HRESULT CreateDCRenderTarget(const D2D1_RENDER_TARGET_PROPERTIES* renderTargetProperties,
                                       ID2D1DCRenderTarget** dcRenderTarget) = 0;
};

// Continues the table of ID2D1Factory, whose last member has slot 16, so CreateDevice is slot 17.
// The using lines keep the older overloads callable beside the new ones of the same name.
struct ID2D1Factory1 : ID2D1Factory {
  static constexpr IID iid = {0xBB12D362, 0xDAEE, 0x4B9A, {0xAA, 0x1D, 0x14, 0xBA, 0x40, 0x1C, 0xFA, 0x1F}};
  using ID2D1Factory::CreateDrawingStateBlock;
  using ID2D1Factory::CreatePathGeometry;
  using ID2D1Factory::CreateStrokeStyle;
  // A device over a DXGI device of this platform (E_INVALIDARG otherwise).
  virtual HRESULT CreateDevice(IDXGIDevice* dxgiDevice, ID2D1Device** d2dDevice) = 0;
  virtual HRESULT CreateStrokeStyle(const D2D1_STROKE_STYLE_PROPERTIES1* strokeStyleProperties,
                                    const FLOAT* dashes, UINT32 dashesCount,
                                    ID2D1StrokeStyle1** strokeStyle) = 0;
  // ID2D1PathGeometry1 is only forward-declared above, so a caller can use the result through this
  // header no further than holding the pointer. Passing ID2D1PathGeometry** selects the inherited
  // overload.
  virtual HRESULT CreatePathGeometry(ID2D1PathGeometry1** pathGeometry) = 0;
  virtual HRESULT CreateDrawingStateBlock(const D2D1_DRAWING_STATE_DESCRIPTION1* drawingStateDescription,
                                          IDWriteRenderingParams* textRenderingParams,
                                          ID2D1DrawingStateBlock1** drawingStateBlock) = 0;
  virtual HRESULT CreateGdiMetafile(IUnknown* metafileStream, ID2D1GdiMetafile** metafile) = 0;
  virtual HRESULT RegisterEffectFromStream(REFCLSID classId, IUnknown* propertyXml,
                                           const D2D1_PROPERTY_BINDING* bindings, UINT32 bindingsCount,
                                           const PD2D1_EFFECT_FACTORY effectFactory) = 0;
  virtual HRESULT RegisterEffectFromString(REFCLSID classId, const WCHAR* propertyXml,
                                           const D2D1_PROPERTY_BINDING* bindings, UINT32 bindingsCount,
                                           const PD2D1_EFFECT_FACTORY effectFactory) = 0;
  virtual HRESULT UnregisterEffect(REFCLSID classId) = 0;
  // The two counts differ when the array is too small: one says how many entries were written, the
  // other how many exist. Asking with a count of 0 first gives the size to allocate.
  virtual HRESULT GetRegisteredEffects(CLSID* effects, UINT32 effectsCount, UINT32* effectsReturned,
                                       UINT32* effectsRegistered) = 0;
  virtual HRESULT GetEffectProperties(REFCLSID effectId, ID2D1Properties** properties) = 0;
};

// This platform's own, answered by its device contexts: what the renderer refused in the
// calls made since the last ask, so that a caller can fail the call that drew a refused object
// (a resource of another factory or device, say) as well as hear of it at EndDraw, which still
// reports the pass's first failure with its tags.
struct IRendererCallErrors : IUnknown {
  // Obtained by QueryInterface on a device context. To blame one particular call, ask once before
  // it to discard older failures, make the call, then ask again. If two calls fail between asks,
  // the first is returned and the second is dropped. The text is static, so the caller does not
  // free it.
  static constexpr IID iid = {0x92767769, 0x7AFB, 0x4391, {0xB0, 0x0D, 0xCA, 0x59, 0x53, 0xC2, 0x2A, 0xD5}};
  // S_OK when no call failed since the last ask; otherwise the first failure among them, with
  // *why (when why is not null) a static text saying what was refused, or an empty one. Either
  // way the next ask starts afresh.
  virtual HRESULT TakeCallError(const char16_t** why) = 0;
};

extern "C" {
// A new factory answering riid (IID of ID2D1Factory or ID2D1Factory1). E_INVALIDARG for a
// factory type other than single- or multi-threaded.
TESSALIND_EXPORT HRESULT D2D1CreateFactory(D2D1_FACTORY_TYPE factoryType, REFIID riid,
                                           const D2D1_FACTORY_OPTIONS* factoryOptions, void** factory);
}
