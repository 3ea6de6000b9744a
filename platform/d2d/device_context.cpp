/*
 * Turns Direct2D drawing calls into paint commands for renderer_, which may paint them at once or
 * keep them until a flush or the end of the pass. A draw is first checked for an open pass and a
 * bound target, then packed with the transform, clip and colour of that moment, so later state
 * changes do not reach it. Clips and layers share stack_, where each entry keeps the clip to go
 * back to and a null layer marks a plain clip. Draws go between BeginDraw and EndDraw, and pops
 * must mirror pushes. Void calls record their failures in errors_ under the current tags, and
 * Flush or EndDraw reports them.
 */
#include "platform/d2d/device_context.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "platform/d2d/bitmap_sampler.h"
#include "platform/d2d/brush.h"
#include "platform/d2d/factory.h"
#include "platform/d2d/geometry.h"
#include "platform/d2d/geometry/shapes.h"
#include "platform/d2d/glyph_run_source.h"
#include "platform/d2d/shape_geometry.h"
#include "platform/d2d/stroke_style.h"
#include "platform/d3d/dxgi_surface.h"
#include "platform/d3d/software_device.h"
#include "platform/wic/format_converter.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::platform::d2d {

namespace {

// What the live layers of a pass may hold, pixels and masks together: 64 times the target's
// bytes (64 layers over all of it, 51 with masks; no layer is larger than its target), and
// never more than 1 GiB (256 such layers over a 1024 x 1024 target). Deeply nested layers
// are refused before they take the machine's memory.
constexpr std::size_t layers_per_target = 64;
constexpr std::size_t most_layer_bytes = std::size_t{1} << 30;
constexpr const char16_t* past_layer_budget =
    u"the layer would take the pass's layers past their budget of 64 times the target's bytes, at most 1 GiB";

// The product is taken in size_t, not in 32 bits. A 100 x 100 target allows 64 * 100 * 100 * 4 =
// 2,560,000 bytes; a 2048 x 2048 target reaches exactly 1 GiB, so the cap only counts for larger
// ones.
std::size_t layer_budget(Bitmap& target) {
  const D2D1_SIZE_U size = target.GetPixelSize();
  return std::min(most_layer_bytes, layers_per_target * std::size_t(size.width) * std::size_t(size.height) *
                                        sizeof(std::uint32_t));
}

// The device-pixel box of rect under t, cut to `limit` (which also stands in for infinite sides).
engine::Rect transformed_box(const D2D1_RECT_F& rect, const engine::Transform& t) {
  // All four corners are mapped because a rotation or skew can make any of them the outermost; two
  // opposite corners would do only for scaling and translation.
  const engine::Point corners[] = {t.apply({rect.left, rect.top}), t.apply({rect.right, rect.top}),
                                   t.apply({rect.left, rect.bottom}), t.apply({rect.right, rect.bottom})};
  engine::Rect box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const engine::Point& p : corners) {
    // fmin and fmax pass over a NaN operand, so a corner spoiled by infinity times zero does not
    // spoil the box. A side stays NaN only when all four corners are NaN there, and edge_to_pixel
    // deals with that.
    box.left = std::fmin(box.left, p.x);
    box.top = std::fmin(box.top, p.y);
    box.right = std::fmax(box.right, p.x);
    box.bottom = std::fmax(box.bottom, p.y);
  }
  return box;
}

// A float edge as a pixel index within [low, high]; NaN collapses the range.
int edge_to_pixel(float value, int low, int high, bool is_nan_low) {
  // Callers pass false for left and top edges and true for right and bottom ones, so a NaN edge
  // leaves its side of the box at the limit.
  if (std::isnan(value)) return is_nan_low ? high : low;
  // Both ends are tested before the cast, because converting a float outside int's range is
  // undefined. Infinite edges end here as low or high. Callers have already rounded the value, so
  // the cast drops no fraction.
  if (value <= float(low)) return low;
  if (value >= float(high)) return high;
  return static_cast<int>(value);
}

}  // namespace

// The device must not be null, since it is dereferenced to set up renderer_. The context keeps its
// own reference to it.
DeviceContext::DeviceContext(ComPtr<ID2D1Factory> factory, ComPtr<Device> device)
    : Resource(std::move(factory)),
      device_(std::move(device)),
      state_(DrawingStateBlock::default_state),
      // Every device context is made by a device of this platform's factory.
      renderer_(*static_cast<Factory*>(static_cast<ID2D1Factory1*>(this->factory())), *device_.get()) {}

// A layer object can outlive the context that pushed it. Without this, one still pushed when the
// context goes would keep its in_use mark and be refused by each later PushLayer.
DeviceContext::~DeviceContext() {
  for (Push& push : stack_)
    if (push.layer && push.layer->layer) push.layer->layer->in_use = false;
}

// The result is a void pointer, so it must first be cast to the interface whose table the caller
// will use. ID2D1DeviceContext derives from both of the interfaces asked for, so one pointer
// serves them.
void* DeviceContext::query_extra(REFIID riid) {
  if (riid == ID2D1RenderTarget::iid || riid == ID2D1Resource::iid)
    return static_cast<ID2D1DeviceContext*>(this);
  return nullptr;
}

// The tags are read at the moment of the failure, so an error is reported with the tags in force
// for the call that caused it. Some callers pass their result straight on, so hr may also be a
// success code.
void DeviceContext::record(HRESULT hr, const char16_t* why) {
  errors_.record(hr, why, state_.tag1, state_.tag2);
}

HRESULT DeviceContext::TakeCallError(const char16_t** why) { return errors_.take_call_error(why); }

// The gate for calls that draw or push. Past it target_ is not null, which surface_bounds and
// layer_budget rely on when they dereference it.
bool DeviceContext::can_draw() {
  if (!drawing_ || !target_) {
    record(D2DERR_WRONG_STATE);
    return false;
  }
  return true;
}

// The drawing transform followed by the scale from device-independent units to pixels. The scale
// comes last, so it multiplies the translation too: at 144 DPI the factor is 144 / 96 = 1.5 and a
// shift of 10 units becomes 15 pixels. In pixel mode the factor is 1 whatever the DPI.
engine::Transform DeviceContext::device_transform() const {
  const D2D1_MATRIX_3X2_F& m = state_.transform;
  const float sx = state_.unitMode == D2D1_UNIT_MODE_PIXELS ? 1.0f : dpi_x_ / 96.0f;
  const float sy = state_.unitMode == D2D1_UNIT_MODE_PIXELS ? 1.0f : dpi_y_ / 96.0f;
  return {m._11 * sx, m._12 * sy, m._21 * sx, m._22 * sy, m._31 * sx, m._32 * sy};
}

// The clip is cut to the innermost surface as well, so that no fill is asked to write outside the
// pixels that exist there. Needs a target, as surface_bounds does.
engine::FillOptions DeviceContext::fill_options(bool antialias) const {
  engine::FillOptions options;
  options.clip = intersect(clip_.pixels, surface_bounds());
  options.antialias = antialias;
  return options;
}

// The area now being drawn on: the bounds of the innermost open layer, or the whole target when
// none is open. The stack is walked from its top, and clip entries are passed over because they
// have no pixels of their own.
engine::IntRect DeviceContext::surface_bounds() const {
  for (auto push = stack_.rbegin(); push != stack_.rend(); ++push)
    if (push->layer) return push->layer->bounds;
  const D2D1_SIZE_U size = target_->GetPixelSize();
  return {0, 0, int(size.width), int(size.height)};
}

// Reads the brush's colour as a 32-bit value with alpha in the top byte. The value is taken now,
// so a brush recoloured before the pass is rendered does not change this draw. On failure the
// error is recorded and *color is left alone.
bool DeviceContext::paint_of(ID2D1Brush* brush, std::uint32_t* color) {
  ComPtr<SolidColorBrush> solid = SolidColorBrush::from(brush);
  if (!solid) {
    record(E_INVALIDARG, u"the brush is not a solid colour brush of this renderer");
    return false;
  }
  if (solid->factory() != factory()) {
    record(D2DERR_WRONG_FACTORY, u"the brush belongs to another factory");
    return false;
  }
  *color = solid->paint();
  return true;
}

namespace {

// How far a stroke's outline may reach from its path, in device pixels: half its width, as
// far as a miter or a square cap (the square root of 2) takes it.
float stroke_reach(float width, const engine::StrokeStyleDesc* style, const engine::Transform& t) {
  // An upper bound, used so that the renderer knows how far past its path a stroke may paint. It
  // may be too large but must not be too small. A null style is measured as a default one.
  const engine::StrokeStyleDesc solid;
  const engine::StrokeStyleDesc& s = style ? *style : solid;
  const bool miters = s.line_join == engine::LineJoin::Miter || s.line_join == engine::LineJoin::MiterOrBevel;
  // 1.5 is a round figure just above the square root of 2, about 1.414, that a square cap needs.
  // It is also the floor for miters, since a stroke with a small miter limit can still have square
  // caps.
  const float half_widths = miters ? std::fmax(s.miter_limit, 1.5f) : 1.5f;
  switch (s.transform_type) {
    case engine::StrokeTransformType::Hairline:
      return 1;
    case engine::StrokeTransformType::Fixed:
      return std::fabs(width) / 2 * half_widths;
    case engine::StrokeTransformType::Normal:
      break;
  }
  // The transform stretches no length more than its matrix's Frobenius norm.
  const float stretch = std::sqrt(t.m11 * t.m11 + t.m12 * t.m12 + t.m21 * t.m21 + t.m22 * t.m22);
  // With no miter join, width 4 under a uniform scale of 2 gives 4 / 2 * 1.5 * sqrt(4 + 4), about
  // 8.5 pixels. The true reach is at most 2 * 1.414 * 2, about 5.7.
  return std::fabs(width) / 2 * half_widths * stretch;
}

// The path goes to the heap and paths holds a plain pointer to it. Moving or copying the
// ShapePaths leaves that address unchanged, and own keeps it alive for a draw that is rendered
// later.
ShapePaths own_paths(engine::Path path) {
  ShapePaths shape;
  shape.own = std::make_shared<const engine::Path>(std::move(path));
  shape.paths.push_back(shape.own.get());
  return shape;
}

}  // namespace

// The common end of the fills of rectangles, rounded rectangles and ellipses. The state and the
// brush are checked before anything is built, so a refused fill leaves only its recorded error.
void DeviceContext::fill(engine::Path path, ID2D1Brush* brush) {
  std::uint32_t color = 0;
  if (!can_draw() || !paint_of(brush, &color)) return;
  PaintShape shape;
  shape.kind = PaintShape::Kind::FillOne;
  shape.shape = own_paths(std::move(path));
  shape.transform = device_transform();
  shape.options = fill_options(state_.antialiasMode == D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
  shape.clip = clip_;
  shape.color = color;
  // The second argument is the reach beyond the path: a fill paints nothing outside its outline,
  // so it is 0, while a stroke passes the result of stroke_reach.
  renderer_.draw(std::move(shape), 0);
}

// The common end of all outlines. A null style is allowed and means a plain stroke; a style that
// is given must be of this renderer and of the same factory, or nothing is drawn.
void DeviceContext::stroke(ShapePaths paths, ID2D1Brush* brush, float width, ID2D1StrokeStyle* style) {
  std::uint32_t color = 0;
  if (!can_draw() || !paint_of(brush, &color)) return;
  ComPtr<StrokeStyle> own_style = StrokeStyle::from(style);
  if (style && !own_style) return record(E_INVALIDARG, u"the stroke style is not one of this renderer");
  if (own_style && own_style->factory() != factory())
    return record(D2DERR_WRONG_FACTORY, u"the stroke style belongs to another factory");
  PaintShape shape;
  shape.kind = PaintShape::Kind::StrokeEach;
  shape.shape = std::move(paths);
  shape.width = width;
  if (own_style) {
    // The shape only points at the description inside the style object, so it also needs a
    // reference to that object. The caller may release the style before the pass is rendered.
    shape.style = &own_style->desc();
    shape.keep_style = ComPtr<IUnknown>(static_cast<ID2D1StrokeStyle*>(own_style.get()));
  }
  shape.transform = device_transform();
  shape.options = fill_options(state_.antialiasMode == D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
  shape.clip = clip_;
  shape.color = color;
  // Worked out in a statement of its own, since it reads the shape's style and transform and the
  // next call moves the shape away.
  const float reach = stroke_reach(width, shape.style, shape.transform);
  renderer_.draw(std::move(shape), reach);
}

void DeviceContext::stroke(engine::Path path, ID2D1Brush* brush, float width, ID2D1StrokeStyle* style) {
  stroke(own_paths(std::move(path)), brush, width, style);
}

// Collects a geometry's paths without copying them: the pointers lead into the geometry, so
// paths->keep holds a reference for as long as the command lives. A false result has already been
// recorded, and callers just return.
bool DeviceContext::paths_of(ID2D1Geometry* geometry, ShapePaths* paths, engine::FillMode* mode) {
  ComPtr<IGeometrySource> source = geometry_source(geometry);
  if (!source) {
    record(E_INVALIDARG, u"the geometry is not one of this renderer");
    return false;
  }
  if (source->source_factory() != factory()) {
    record(D2DERR_WRONG_FACTORY, u"the geometry belongs to another factory");
    return false;
  }
  if (!source->append_paths(paths->paths)) {
    record(D2DERR_WRONG_STATE, u"the path geometry is not closed");
    return false;
  }
  paths->keep = ComPtr<IUnknown>(reinterpret_cast<IUnknown*>(geometry));
  *mode = source->source_fill_mode();
  return true;
}

// The older signature, carried out by the ID2D1Bitmap1 overload. Missing properties become zeros
// and no options, which go through the same resolving as values given by the caller.
HRESULT DeviceContext::CreateBitmap(D2D1_SIZE_U size, const void* srcData, UINT32 pitch,
                                    const D2D1_BITMAP_PROPERTIES* p, ID2D1Bitmap** bitmap) {
  if (!bitmap) return E_POINTER;
  *bitmap = nullptr;
  const D2D1_BITMAP_PROPERTIES1 p1 =
      p ? D2D1_BITMAP_PROPERTIES1{p->pixelFormat, p->dpiX, p->dpiY, D2D1_BITMAP_OPTIONS_NONE, nullptr}
        : D2D1_BITMAP_PROPERTIES1{{0, 0}, 0, 0, D2D1_BITMAP_OPTIONS_NONE, nullptr};
  // A pointer to ID2D1Bitmap1* does not convert to a pointer to ID2D1Bitmap*, so the result passes
  // through a local. It stays null on failure, and so does the caller's pointer.
  ID2D1Bitmap1* made = nullptr;
  const HRESULT hr = CreateBitmap(size, srcData, pitch, &p1, &made);
  *bitmap = made;
  return hr;
}

// Resolves the requested format, resolution and options first, with the context's DPI to fall back
// on, and only then makes the pixels. The result is detached, which hands its reference to the
// caller.
HRESULT DeviceContext::CreateBitmap(D2D1_SIZE_U size, const void* sourceData, UINT32 pitch,
                                    const D2D1_BITMAP_PROPERTIES1* p, ID2D1Bitmap1** bitmap) {
  if (!bitmap) return E_POINTER;
  *bitmap = nullptr;
  Bitmap::Properties properties{};
  if (const HRESULT hr =
          Bitmap::resolve(p ? &p->pixelFormat : nullptr, p ? p->dpiX : 0, p ? p->dpiY : 0,
                          p ? p->bitmapOptions : D2D1_BITMAP_OPTIONS_NONE, dpi_x_, dpi_y_, &properties);
      FAILED(hr))
    return hr;
  ComPtr<Bitmap> made;
  if (const HRESULT hr = Bitmap::make(ComPtr<ID2D1Factory>(factory()), device_.get(), size, sourceData, pitch,
                                      properties, &made);
      FAILED(hr))
    return hr;
  *bitmap = made.detach();
  return S_OK;
}

HRESULT DeviceContext::CreateBitmapFromWicBitmap(IWICBitmapSource* source, const D2D1_BITMAP_PROPERTIES* p,
                                                 ID2D1Bitmap** bitmap) {
  if (!bitmap) return E_POINTER;
  *bitmap = nullptr;
  const D2D1_BITMAP_PROPERTIES1 p1 =
      p ? D2D1_BITMAP_PROPERTIES1{p->pixelFormat, p->dpiX, p->dpiY, D2D1_BITMAP_OPTIONS_NONE, nullptr}
        : D2D1_BITMAP_PROPERTIES1{{0, 0}, 0, 0, D2D1_BITMAP_OPTIONS_NONE, nullptr};
  ID2D1Bitmap1* made = nullptr;
  // Null properties must stay null here, unlike in CreateBitmap: the other overload picks its
  // default format from the source only when it gets none, and a zeroed structure would count as a
  // format given by the caller.
  const HRESULT hr = CreateBitmapFromWicBitmap(source, p ? &p1 : nullptr, &made);
  *bitmap = made;
  return hr;
}

// Makes an empty bitmap of the source's size and lets the imaging service write straight into its
// buffer, with no copy between. The bitmap reaches the caller only after the copy has succeeded;
// on an earlier return the smart pointer frees it.
HRESULT DeviceContext::CreateBitmapFromWicBitmap(IWICBitmapSource* source, const D2D1_BITMAP_PROPERTIES1* p,
                                                 ID2D1Bitmap1** bitmap) {
  if (!bitmap) return E_POINTER;
  *bitmap = nullptr;
  if (!source) return E_INVALIDARG;
  UINT width = 0, height = 0;
  WICPixelFormatGUID format{};
  if (const HRESULT hr = source->GetSize(&width, &height); FAILED(hr)) return hr;
  if (const HRESULT hr = source->GetPixelFormat(&format); FAILED(hr)) return hr;
  // Premultiplied and opaque BGRA are read as they are; anything else the imaging
  // service's converter turns into premultiplied BGRA on the way.
  const bool opaque = format == GUID_WICPixelFormat32bppBGR;
  ComPtr<IWICBitmapSource> pixels_from(source);
  if (format != GUID_WICPixelFormat32bppPBGRA && !opaque) {
    ComPtr<IWICFormatConverter> converter;
    if (const HRESULT hr = wic::create_format_converter(converter.put()); FAILED(hr)) return hr;
    if (const HRESULT hr =
            converter->Initialize(source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr,
                                  0.0, WICBitmapPaletteTypeCustom);
        FAILED(hr))
      return hr;
    pixels_from = ComPtr<IWICBitmapSource>(converter.get());
  }
  // Without a resolution in the caller's properties the bitmap is at 96 DPI, its size in
  // device-independent pixels its pixel size: the resolution a file was written with does
  // not change how large it draws.
  constexpr float default_dpi = 96.0f;
  // Used only when the caller gives no properties. An opaque source then becomes a bitmap that
  // ignores alpha.
  const D2D1_PIXEL_FORMAT default_format{DXGI_FORMAT_B8G8R8A8_UNORM,
                                         opaque ? D2D1_ALPHA_MODE_IGNORE : D2D1_ALPHA_MODE_PREMULTIPLIED};
  Bitmap::Properties properties{};
  if (const HRESULT hr = Bitmap::resolve(p ? &p->pixelFormat : &default_format, p ? p->dpiX : 0,
                                         p ? p->dpiY : 0, p ? p->bitmapOptions : D2D1_BITMAP_OPTIONS_NONE,
                                         default_dpi, default_dpi, &properties);
      FAILED(hr))
    return hr;
  ComPtr<Bitmap> made;
  if (const HRESULT hr = Bitmap::make(ComPtr<ID2D1Factory>(factory()), device_.get(), {width, height},
                                      nullptr, 0, properties, &made);
      FAILED(hr))
    return hr;
  const engine::PixelBuffer pixels = made->buffer();
  // A null rectangle asks for the whole image. The stride is the bitmap's own and counts bytes, so
  // stride times height is the size of the buffer.
  if (const HRESULT hr = pixels_from->CopyPixels(nullptr, UINT(pixels.stride),
                                                 UINT(pixels.stride * pixels.height), pixels.pixels);
      FAILED(hr))
    return hr;
  // The fourth byte of a 32bppBGR pixel carries no meaning, so it is set to full alpha: 0x00336699
  // becomes 0xFF336699. This is done whatever alpha mode the caller asked for, so the pixels also
  // read as opaque where alpha counts.
  if (opaque)
    for (int y = 0; y < pixels.height; ++y)
      for (std::uint32_t& pixel : std::span(pixels.row(y), std::size_t(pixels.width))) pixel |= 0xFF000000u;
  *bitmap = made.detach();
  return S_OK;
}

HRESULT DeviceContext::CreateBitmapFromDxgiSurface(IDXGISurface* surface, const D2D1_BITMAP_PROPERTIES1* p,
                                                   ID2D1Bitmap1** bitmap) {
  if (!bitmap) return E_POINTER;
  *bitmap = nullptr;
  // A surface is drawn to: without properties its bitmap is a target at the context's DPI.
  Bitmap::Properties properties{};
  if (const HRESULT hr =
          Bitmap::resolve(p ? &p->pixelFormat : nullptr, p ? p->dpiX : 0, p ? p->dpiY : 0,
                          p ? p->bitmapOptions : D2D1_BITMAP_OPTIONS_TARGET, dpi_x_, dpi_y_, &properties);
      FAILED(hr))
    return hr;
  ComPtr<Bitmap> made;
  // The bitmap is laid over the surface given, not filled from a copy of it. The DXGI device of
  // this context's device goes along with the surface.
  if (const HRESULT hr = Bitmap::over_surface(ComPtr<ID2D1Factory>(factory()), device_.get(), device_->dxgi(),
                                              surface, properties, &made);
      FAILED(hr))
    return hr;
  *bitmap = made.detach();
  return S_OK;
}

HRESULT DeviceContext::CreateSolidColorBrush(const D2D1_COLOR_F* color,
                                             const D2D1_BRUSH_PROPERTIES* properties,
                                             ID2D1SolidColorBrush** solidColorBrush) {
  if (!solidColorBrush) return E_POINTER;
  *solidColorBrush = nullptr;
  if (!color) return E_INVALIDARG;
  SolidColorBrush* brush = make_object<SolidColorBrush>(ComPtr<ID2D1Factory>(factory()), *color, properties);
  if (!brush) return E_OUTOFMEMORY;
  *solidColorBrush = brush;
  return S_OK;
}

HRESULT DeviceContext::CreateLayer(const D2D1_SIZE_F* size, ID2D1Layer** layer) {
  if (!layer) return E_POINTER;
  *layer = nullptr;
  // A missing size becomes 0 x 0. PushLayer does not depend on it: it works out the pixels it
  // needs from the content bounds each time the layer is pushed.
  Layer* made = make_object<Layer>(ComPtr<ID2D1Factory>(factory()), size ? *size : D2D1_SIZE_F{0, 0});
  if (!made) return E_OUTOFMEMORY;
  *layer = made;
  return S_OK;
}

// A line is a path with a single segment, so its caps and dashes come from the same stroking as
// those of any other outline.
void DeviceContext::DrawLine(D2D1_POINT_2F point0, D2D1_POINT_2F point1, ID2D1Brush* brush, FLOAT strokeWidth,
                             ID2D1StrokeStyle* strokeStyle) {
  engine::Path line;
  line.begin_figure({point0.x, point0.y}, false);
  line.line_to({point1.x, point1.y});
  line.end_figure(false);
  stroke(line, brush, strokeWidth, strokeStyle);
}

void DeviceContext::DrawRectangle(const D2D1_RECT_F* rect, ID2D1Brush* brush, FLOAT strokeWidth,
                                  ID2D1StrokeStyle* strokeStyle) {
  // The pointer is tested before path_of reads through it, and before the drawing state is looked
  // at. A null rectangle outside a pass is thus recorded as E_INVALIDARG, not as a wrong state;
  // the other simple shapes do the same.
  if (!rect) return record(E_INVALIDARG);
  stroke(path_of(*rect), brush, strokeWidth, strokeStyle);
}

void DeviceContext::FillRectangle(const D2D1_RECT_F* rect, ID2D1Brush* brush) {
  if (!rect) return record(E_INVALIDARG);
  fill(path_of(*rect), brush);
}

void DeviceContext::DrawRoundedRectangle(const D2D1_ROUNDED_RECT* rect, ID2D1Brush* brush, FLOAT strokeWidth,
                                         ID2D1StrokeStyle* strokeStyle) {
  if (!rect) return record(E_INVALIDARG);
  stroke(path_of(*rect), brush, strokeWidth, strokeStyle);
}

void DeviceContext::FillRoundedRectangle(const D2D1_ROUNDED_RECT* rect, ID2D1Brush* brush) {
  if (!rect) return record(E_INVALIDARG);
  fill(path_of(*rect), brush);
}

void DeviceContext::DrawEllipse(const D2D1_ELLIPSE* ellipse, ID2D1Brush* brush, FLOAT strokeWidth,
                                ID2D1StrokeStyle* strokeStyle) {
  if (!ellipse) return record(E_INVALIDARG);
  stroke(path_of(*ellipse), brush, strokeWidth, strokeStyle);
}

void DeviceContext::FillEllipse(const D2D1_ELLIPSE* ellipse, ID2D1Brush* brush) {
  if (!ellipse) return record(E_INVALIDARG);
  fill(path_of(*ellipse), brush);
}

void DeviceContext::DrawGeometry(ID2D1Geometry* geometry, ID2D1Brush* brush, FLOAT strokeWidth,
                                 ID2D1StrokeStyle* strokeStyle) {
  ShapePaths paths;
  engine::FillMode mode{};
  // The fill mode is fetched because paths_of gives it, but an outline has no use for it. stroke
  // tests the state once more, which has no effect after this check has passed.
  if (!can_draw() || !paths_of(geometry, &paths, &mode)) return;
  stroke(std::move(paths), brush, strokeWidth, strokeStyle);
}

// Does not go through fill, because a geometry may hold several paths that must be filled together
// and because its colour may be weighed by a second brush.
void DeviceContext::FillGeometry(ID2D1Geometry* geometry, ID2D1Brush* brush, ID2D1Brush* opacityBrush) {
  ShapePaths paths;
  engine::FillMode mode{};
  std::uint32_t color = 0;
  if (!can_draw() || !paths_of(geometry, &paths, &mode) || !paint_of(brush, &color)) return;
  if (opacityBrush) {
    // A solid opacity brush weighs the whole fill by its alpha.
    std::uint32_t opacity = 0;
    if (!paint_of(opacityBrush, &opacity)) return;
    const std::uint32_t a = opacity >> 24;
    // All four bytes are scaled, not just alpha, because the colour is premultiplied and its
    // channels must shrink along with alpha. With an opacity of 0x80, 0xFF00FF00 becomes
    // 0x80008000.
    color = engine::pack_premultiplied(
        std::uint8_t(engine::mul255(color & 0xFF, a)), std::uint8_t(engine::mul255((color >> 8) & 0xFF, a)),
        std::uint8_t(engine::mul255((color >> 16) & 0xFF, a)), std::uint8_t(engine::mul255(color >> 24, a)));
  }
  PaintShape shape;
  // The paths count as one area under the geometry's fill mode. Filled one by one, a translucent
  // colour would be laid twice where they overlap.
  shape.kind = PaintShape::Kind::FillAsOne;
  shape.shape = std::move(paths);
  shape.mode = mode;
  shape.transform = device_transform();
  shape.options = fill_options(state_.antialiasMode == D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
  shape.clip = clip_;
  shape.color = color;
  renderer_.draw(std::move(shape), 0);
}

void DeviceContext::DrawBitmap(ID2D1Bitmap* bitmap, const D2D1_RECT_F* destinationRectangle, FLOAT opacity,
                               D2D1_BITMAP_INTERPOLATION_MODE interpolationMode,
                               const D2D1_RECT_F* sourceRectangle) {
  // The range is checked before the cast. Nearest neighbour and linear have the same values, 0 and
  // 1, in both enumerations, so the cast keeps their meaning.
  if (interpolationMode > D2D1_BITMAP_INTERPOLATION_MODE_LINEAR) return record(E_INVALIDARG);
  DrawBitmap(bitmap, destinationRectangle, opacity, static_cast<D2D1_INTERPOLATION_MODE>(interpolationMode),
             sourceRectangle, nullptr);
}

// Draws the destination rectangle as a filled path whose colours come from the bitmap: each device
// pixel is mapped back through the inverse transform to a place in the bitmap. Refusals are
// recorded, while a draw that could cover nothing returns quietly.
void DeviceContext::DrawBitmap(ID2D1Bitmap* bitmap, const D2D1_RECT_F* destinationRectangle, FLOAT opacity,
                               D2D1_INTERPOLATION_MODE interpolationMode, const D2D1_RECT_F* sourceRectangle,
                               const D2D1_MATRIX_4X4_F* perspectiveTransform) {
  if (!can_draw()) return;
  ComPtr<Bitmap> own = Bitmap::from(bitmap);
  if (!own) return record(E_INVALIDARG, u"the bitmap is not one of this renderer");
  if (own->device() != device_.get())
    return record(D2DERR_WRONG_RESOURCE_DOMAIN, u"the bitmap belongs to another device");
  if (own->properties().options & D2D1_BITMAP_OPTIONS_CANNOT_DRAW) return record(D2DERR_BITMAP_CANNOT_DRAW);
  if (own == target_) return record(D2DERR_BITMAP_BOUND_AS_TARGET);
  // Perspective and the higher-quality filters are not part of this renderer.
  if (perspectiveTransform || interpolationMode > D2D1_INTERPOLATION_MODE_LINEAR) return record(E_NOTIMPL);
  const D2D1_SIZE_F size = own->GetSize();
  const D2D1_RECT_F source = sourceRectangle ? *sourceRectangle : D2D1_RECT_F{0, 0, size.width, size.height};
  const D2D1_RECT_F destination =
      destinationRectangle ? *destinationRectangle : D2D1_RECT_F{0, 0, size.width, size.height};
  const float dest_w = destination.right - destination.left, dest_h = destination.bottom - destination.top;
  const float src_w = source.right - source.left, src_h = source.bottom - source.top;
  // Zero extents go before they are divided by. A negative destination extent is let through and
  // mirrors: source 0 to 50 on a destination from 100 to 0 gives a scale of -0.5 and an offset of
  // 50, so x = 100 reads 0 and x = 0 reads 50. The source extent must be positive, and the negated
  // test also catches NaN.
  if (!(dest_w != 0) || !(dest_h != 0) || !(src_w > 0) || !(src_h > 0)) return;
  // Source rectangle in bitmap pixels, and the map from device pixels to them.
  const float to_px_x = own->properties().dpi_x / 96.0f, to_px_y = own->properties().dpi_y / 96.0f;
  const D2D1_SIZE_U pixel_size = own->GetPixelSize();
  // The edges are rounded outward so that partly used pixels stay readable, then held inside the
  // bitmap. At 144 DPI a source from 1 to 3 is 1.5 to 4.5 in pixels and becomes 1 to 5.
  const engine::IntRect source_pixels{
      edge_to_pixel(std::floor(source.left * to_px_x), 0, int(pixel_size.width), false),
      edge_to_pixel(std::floor(source.top * to_px_y), 0, int(pixel_size.height), false),
      edge_to_pixel(std::ceil(source.right * to_px_x), 0, int(pixel_size.width), true),
      edge_to_pixel(std::ceil(source.bottom * to_px_y), 0, int(pixel_size.height), true)};
  // A source rectangle that lies wholly outside the bitmap leaves no pixel to read.
  if (is_empty(source_pixels)) return;
  const engine::Transform device = device_transform();
  engine::Transform device_to_world{};
  // A transform without an inverse flattens the rectangle to a line or a point, so there is no
  // area to paint and no way back to the bitmap.
  if (!invert(device, &device_to_world)) return;
  const float sx = src_w / dest_w * to_px_x, sy = src_h / dest_h * to_px_y;
  // Maps the destination's corner to the source's corner. At 96 DPI, a source from 0 to 50 on a
  // destination from 10 to 110 gives sx = 0.5 and an offset of 0 - 10 * 0.5 = -5, so x = 10 reads
  // 0 and x = 110 reads 50.
  const engine::Transform world_to_bitmap{sx,
                                          0,
                                          0,
                                          sy,
                                          source.left * to_px_x - destination.left * sx,
                                          source.top * to_px_y - destination.top * sy};
  // A bitmap other contexts draw into is read as it is now: their drawing is rendered first,
  // and this draw is rendered before they draw on.
  const bool drawn_into = own->properties().options & D2D1_BITMAP_OPTIONS_TARGET;
  if (drawn_into) device_->pending_drawings().render_all();
  PaintShape shape;
  shape.kind = PaintShape::Kind::FillOne;
  shape.shape = own_paths(path_of(destination));
  shape.transform = device;
  // The edges of a bitmap are smoothed whatever the context's antialias mode is, unlike those of
  // the other shapes.
  shape.options = fill_options(true);
  shape.clip = clip_;
  // A recipe for a sampler, not a sampler: each call makes a new one from the captured values. The
  // map goes from device pixels to world units first and from there to bitmap pixels, so the order
  // of the two factors matters.
  shape.source = [pixels = own->buffer(), map = multiply(device_to_world, world_to_bitmap), source_pixels,
                  linear = interpolationMode == D2D1_INTERPOLATION_MODE_LINEAR,
                  opaque = own->ignores_alpha()] {
    return std::unique_ptr<PixelSource>(
        std::make_unique<BitmapSampler>(pixels, map, source_pixels, linear, opaque));
  };
  // The sampler reads the bitmap's buffer when the shape is rendered, which may be after the
  // caller has released the bitmap.
  shape.keep_source = ComPtr<IUnknown>(static_cast<ID2D1Bitmap1*>(own.get()));
  shape.opacity = unit_to_byte(opacity);
  renderer_.draw(std::move(shape), 0);
  if (drawn_into) renderer_.render_pending();
}

namespace {

// Glyph masks into a paint sink, row by row, when a pass is drawn call by call.
class MaskPainter final : public GlyphMaskVisitor {
 public:
  explicit MaskPainter(engine::SpanSink& sink) : sink_(sink) {}
  void glyph(const GlyphMask& mask) override {
    // Glyphs without ink, such as a space, may come with no coverage. A height of zero or less
    // needs no test, as the loop does not run.
    if (!mask.coverage || mask.width <= 0) return;
    for (int row = 0; row < mask.height; ++row)
      sink_.blend_row(mask.top + row, mask.left, mask.width,
                      mask.coverage + std::ptrdiff_t{row} * mask.stride);
  }

 private:
  engine::SpanSink& sink_;
};

// Glyph masks copied into a command, row by row, when a pass is recorded.
class MaskCopier final : public GlyphMaskVisitor {
 public:
  explicit MaskCopier(PaintMasks& masks) : masks_(masks) {}
  void glyph(const GlyphMask& mask) override {
    if (!mask.coverage || mask.width <= 0 || mask.height <= 0) return;
    // The mask notes where its coverage starts, so it must be added before the rows are appended.
    // The rows are packed without the source's padding: a 5 x 2 mask with a stride of 8 takes 10
    // bytes, not 16.
    masks_.masks.push_back({mask.left, mask.top, mask.width, mask.height, masks_.coverage.size()});
    for (int row = 0; row < mask.height; ++row)
      masks_.coverage.insert(masks_.coverage.end(), mask.coverage + std::ptrdiff_t{row} * mask.stride,
                             mask.coverage + std::ptrdiff_t{row} * mask.stride + mask.width);
  }

 private:
  PaintMasks& masks_;
};

// The text service's objects, seen as the COM objects they are.
IUnknown* as_unknown(IDWriteTextLayout* layout) { return reinterpret_cast<IUnknown*>(layout); }

// draw_layout refuses a call with any bit outside this set. CLIP is acted on in DrawText, which
// pushes the clip around the drawing.
constexpr UINT32 known_text_options =
    D2D1_DRAW_TEXT_OPTIONS_NO_SNAP | D2D1_DRAW_TEXT_OPTIONS_CLIP | D2D1_DRAW_TEXT_OPTIONS_ENABLE_COLOR_FONT;

}  // namespace

// Asks the font face for its glyphs' coverage masks and paints them in one colour. The result is
// returned, not recorded, so that each caller records it under the tags of its own call. The
// caller has already passed can_draw.
HRESULT DeviceContext::paint_run(D2D1_POINT_2F baseline_origin, const DWRITE_GLYPH_RUN& run,
                                 D2D1_MEASURING_MODE_VALUE measuring, std::uint32_t color) {
  ComPtr<IGlyphCoverageSource> glyphs;
  if (!run.fontFace ||
      FAILED(reinterpret_cast<IUnknown*>(run.fontFace)
                 ->QueryInterface(IGlyphCoverageSource::iid, glyphs.put_void())) ||
      !glyphs)
    return run.fontFace ? E_NOTIMPL : E_INVALIDARG;  // no face, or one whose glyphs are not handed out
  // An empty run succeeds before the indices are looked at, so they may be null when there are no
  // glyphs.
  if (run.glyphCount == 0) return S_OK;
  if (!run.glyphIndices) return E_INVALIDARG;
  // A renderer that does not hold drawing back gets the masks straight into the surface. The other
  // way below copies them, because a recorded command is rendered after the visit has ended.
  if (!renderer_.defers()) {
    HRESULT hr = S_OK;
    renderer_.paint_now([&](const Surface& target) {
      PaintSink sink(target, clip_, color);
      MaskPainter painter(sink);
      hr = glyphs->visit_glyphs(run, baseline_origin, device_transform(), fill_options(true).clip,
                                state_.textAntialiasMode, measuring, painter);
    });
    return hr;
  }
  PaintMasks masks;
  masks.clip = clip_;
  masks.color = color;
  MaskCopier copier(masks);
  const HRESULT hr = glyphs->visit_glyphs(run, baseline_origin, device_transform(), fill_options(true).clip,
                                          state_.textAntialiasMode, measuring, copier);
  // Masks gathered before a failure are still drawn, just as they would already be on the surface
  // when painting directly. A run that leaves no ink adds no command.
  if (!masks.masks.empty()) renderer_.draw(std::move(masks));
  return hr;
}

void DeviceContext::DrawGlyphRun(D2D1_POINT_2F baselineOrigin, const DWRITE_GLYPH_RUN* glyphRun,
                                 ID2D1Brush* foregroundBrush, D2D1_MEASURING_MODE_VALUE measuringMode) {
  if (!can_draw()) return;
  if (!glyphRun || measuringMode > 2) return record(E_INVALIDARG);
  std::uint32_t color = 0;
  if (!paint_of(foregroundBrush, &color)) return;
  record(paint_run(baselineOrigin, *glyphRun, measuringMode, color));
}

// Finds the bounds by having the glyphs rendered into a visitor that keeps only their boxes. It
// needs neither a pass nor a target, and a run without ink gives an empty box at the origin.
HRESULT DeviceContext::GetGlyphRunWorldBounds(D2D1_POINT_2F baselineOrigin, const DWRITE_GLYPH_RUN* glyphRun,
                                              D2D1_MEASURING_MODE_VALUE measuringMode, D2D1_RECT_F* bounds) {
  if (!bounds) return E_POINTER;
  *bounds = {0, 0, 0, 0};
  if (!glyphRun || !glyphRun->fontFace || measuringMode > 2) return E_INVALIDARG;
  ComPtr<IGlyphCoverageSource> glyphs;
  if (FAILED(reinterpret_cast<IUnknown*>(glyphRun->fontFace)
                 ->QueryInterface(IGlyphCoverageSource::iid, glyphs.put_void())))
    return E_NOTIMPL;
  if (glyphRun->glyphCount == 0) return S_OK;
  if (!glyphRun->glyphIndices) return E_INVALIDARG;
  // Every mask the run's glyphs would leave in world units, unclipped.
  class BoxOfMasks final : public GlyphMaskVisitor {
   public:
    void glyph(const GlyphMask& mask) override {
      if (mask.width <= 0 || mask.height <= 0) return;
      // The first mask sets the box by itself; joined with the initial zeros it would stretch the
      // box to the origin. Masks from 10 to 15 and from 14 to 20 give 10 to 20.
      box = any ? engine::IntRect{std::min(box.left, mask.left), std::min(box.top, mask.top),
                                  std::max(box.right, mask.left + mask.width),
                                  std::max(box.bottom, mask.top + mask.height)}
                : engine::IntRect{mask.left, mask.top, mask.left + mask.width, mask.top + mask.height};
      any = true;
    }
    engine::IntRect box{};
    bool any = false;
  } masks;
  constexpr int far = 1 << 30;
  // The drawing transform is used without the DPI scale, because the answer is in world units and
  // not in device pixels. The clip is a huge box, so no target or current clip cuts the result.
  if (const HRESULT hr =
          glyphs->visit_glyphs(*glyphRun, baselineOrigin, to_engine(state_.transform), {-far, -far, far, far},
                               state_.textAntialiasMode, measuringMode, masks);
      FAILED(hr))
    return hr;
  if (masks.any)
    *bounds = {float(masks.box.left), float(masks.box.top), float(masks.box.right), float(masks.box.bottom)};
  return S_OK;
}

// Shared by DrawTextLayout and DrawText, which have made sure that a pass is open and that the
// layout is not null. The brush is read once, and its colour serves all runs.
void DeviceContext::draw_layout(D2D1_POINT_2F origin, IUnknown* layout, ID2D1Brush* brush,
                                D2D1_DRAW_TEXT_OPTIONS options) {
  if (options & ~known_text_options) return record(E_INVALIDARG);
  std::uint32_t color = 0;
  if (!paint_of(brush, &color)) return;
  ComPtr<ITextLayoutRuns> runs;
  if (FAILED(layout->QueryInterface(ITextLayoutRuns::iid, runs.put_void())) || !runs)
    return record(E_NOTIMPL, u"the text layout is not one of this platform's text service");
  // Each run the layout walks is painted as DrawGlyphRun paints it.
  class RunPainter final : public GlyphRunVisitor {
   public:
    RunPainter(DeviceContext& context, std::uint32_t color) : context_(context), color_(color) {}
    void run(D2D1_POINT_2F baseline_origin, const DWRITE_GLYPH_RUN& run,
             D2D1_MEASURING_MODE_VALUE measuring) override {
      // The visitor returns nothing, so a run that fails is recorded here and does not itself stop
      // the layout from going on to the next one.
      context_.record(context_.paint_run(baseline_origin, run, measuring, color_));
    }

   private:
    DeviceContext& context_;
    std::uint32_t color_;
  } painter(*this, color);
  record(runs->visit_runs(origin, painter), u"the text could not be laid out");
}

void DeviceContext::DrawTextLayout(D2D1_POINT_2F origin, IDWriteTextLayout* textLayout,
                                   ID2D1Brush* defaultFillBrush, D2D1_DRAW_TEXT_OPTIONS options) {
  if (!can_draw()) return;
  if (!textLayout) return record(E_INVALIDARG);
  draw_layout(origin, as_unknown(textLayout), defaultFillBrush, options);
}

void DeviceContext::DrawText(const WCHAR* string, UINT32 stringLength, IDWriteTextFormat* textFormat,
                             const D2D1_RECT_F* layoutRect, ID2D1Brush* defaultFillBrush,
                             D2D1_DRAW_TEXT_OPTIONS options, D2D1_MEASURING_MODE_VALUE) {
  if (!can_draw()) return;
  if ((!string && stringLength > 0) || !textFormat || !layoutRect) return record(E_INVALIDARG);
  if (stringLength == 0) return;
  // The text laid out in the rectangle by the shared text factory, then drawn as a layout.
  ComPtr<IUnknown> factory_object;
  if (const HRESULT hr =
          DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IDWriteFactory::iid, factory_object.put());
      FAILED(hr))
    return record(hr);
  auto* text_factory = reinterpret_cast<IDWriteFactory*>(factory_object.get());
  ComPtr<IDWriteTextLayout> layout;
  // A box whose right edge is left of its left edge has a negative width, which the text service
  // does not accept. fmax turns it into 0, and a NaN extent too: from 30 to 10 gives -20 and then
  // 0.
  if (const HRESULT hr = text_factory->CreateTextLayout(
          string, stringLength, textFormat, std::fmax(layoutRect->right - layoutRect->left, 0.0f),
          std::fmax(layoutRect->bottom - layoutRect->top, 0.0f), layout.put());
      FAILED(hr))
    return record(hr, u"the text could not be laid out in its box");
  const bool clip = options & D2D1_DRAW_TEXT_OPTIONS_CLIP;
  // Pushed only after the last early return, so the stack cannot be left unbalanced. The push
  // cannot be refused here, since the state and the rectangle have been checked, and draw_layout
  // returns normally on errors, so the pop meets its own push.
  if (clip) PushAxisAlignedClip(layoutRect, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
  draw_layout({layoutRect->left, layoutRect->top}, as_unknown(layout.get()), defaultFillBrush, options);
  if (clip) PopAxisAlignedClip();
}

void DeviceContext::SetTransform(const D2D1_MATRIX_3X2_F* transform) {
  if (!transform) return record(E_INVALIDARG);
  state_.transform = *transform;
}

void DeviceContext::GetTransform(D2D1_MATRIX_3X2_F* transform) {
  if (transform) *transform = state_.transform;
}

void DeviceContext::SetAntialiasMode(D2D1_ANTIALIAS_MODE antialiasMode) {
  // A refused setter records the error and leaves the former value in force. Setters need no open
  // pass; what they set counts for the draws that follow.
  if (antialiasMode > D2D1_ANTIALIAS_MODE_ALIASED) return record(E_INVALIDARG);
  state_.antialiasMode = antialiasMode;
}

void DeviceContext::SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE textAntialiasMode) {
  if (textAntialiasMode > D2D1_TEXT_ANTIALIAS_MODE_ALIASED) return record(E_INVALIDARG);
  state_.textAntialiasMode = textAntialiasMode;
}

void DeviceContext::SetTextRenderingParams(IDWriteRenderingParams* params) {
  text_params_ = ComPtr<IUnknown>(as_unknown(params));
}

void DeviceContext::GetTextRenderingParams(IDWriteRenderingParams** params) {
  if (!params) return;
  // The caller gets a reference of its own to release. When no parameters were set it gets null.
  if (text_params_) text_params_->AddRef();
  *params = reinterpret_cast<IDWriteRenderingParams*>(text_params_.get());
}

void DeviceContext::SetTags(D2D1_TAG tag1, D2D1_TAG tag2) {
  state_.tag1 = tag1;
  state_.tag2 = tag2;
}

void DeviceContext::GetTags(D2D1_TAG* tag1, D2D1_TAG* tag2) {
  if (tag1) *tag1 = state_.tag1;
  if (tag2) *tag2 = state_.tag2;
}

void DeviceContext::PushLayer(const D2D1_LAYER_PARAMETERS* p, ID2D1Layer* layer) {
  if (!p) return record(E_INVALIDARG);
  const D2D1_LAYER_PARAMETERS1 p1{p->contentBounds,        p->geometricMask, p->maskAntialiasMode,
                                  p->maskTransform,        p->opacity,       p->opacityBrush,
                                  D2D1_LAYER_OPTIONS1_NONE};
  PushLayer(&p1, layer);
}

// Everything that can be refused is checked before the budget, the layer's mark, the stack or the
// clip is touched, so a refused push changes nothing but the recorded error. A null layer object
// is allowed.
void DeviceContext::PushLayer(const D2D1_LAYER_PARAMETERS1* p, ID2D1Layer* layer) {
  if (!can_draw()) return;
  if (!p || p->maskAntialiasMode > D2D1_ANTIALIAS_MODE_ALIASED ||
      (p->layerOptions &
       ~UINT32{D2D1_LAYER_OPTIONS1_INITIALIZE_FROM_BACKGROUND | D2D1_LAYER_OPTIONS1_IGNORE_ALPHA}))
    return record(E_INVALIDARG);
  ComPtr<Layer> own_layer = Layer::from(layer);
  if (layer && !own_layer) return record(E_INVALIDARG);
  // A layer object can be open only once at a time, in this context or another. The mark is
  // cleared when it is popped or when the context is destroyed.
  if (own_layer && own_layer->in_use) return record(D2DERR_LAYER_ALREADY_IN_USE);
  std::uint8_t brush_alpha = 255;
  if (p->opacityBrush) {
    std::uint32_t paint = 0;
    if (!paint_of(p->opacityBrush, &paint)) return;
    // Only the brush's alpha is used; its colour has no effect on the layer.
    brush_alpha = std::uint8_t(paint >> 24);
  }
  OpenLayer open;
  if (p->geometricMask && !paths_of(p->geometricMask, &open.mask, &open.mask_mode)) return;

  // The layer's pixels cover its content bounds as far as the clip and the surface let them.
  const engine::Rect box = transformed_box(p->contentBounds, device_transform());
  const engine::IntRect limit = intersect(clip_.pixels, surface_bounds());
  const engine::IntRect bounds =
      intersect(limit, {edge_to_pixel(std::floor(box.left), limit.left, limit.right, false),
                        edge_to_pixel(std::floor(box.top), limit.top, limit.bottom, false),
                        edge_to_pixel(std::ceil(box.right), limit.left, limit.right, true),
                        edge_to_pixel(std::ceil(box.bottom), limit.top, limit.bottom, true)});
  auto pass = std::make_unique<LayerPass>();
  pass->layer = own_layer;
  // A layer that covers nothing is still pushed, with zero size at the limit's corner, so that the
  // caller's PopLayer finds its match.
  pass->bounds = is_empty(bounds) ? engine::IntRect{limit.left, limit.top, limit.left, limit.top} : bounds;
  const int width = pass->bounds.right - pass->bounds.left, height = pass->bounds.bottom - pass->bounds.top;
  // Four bytes per pixel, plus one for the mask. A layer of 100 x 50 takes 20,000 bytes, or 25,000
  // with a mask.
  pass->bytes = std::size_t(width) * height * (sizeof(std::uint32_t) + (p->geometricMask ? 1 : 0));
  // The room left is compared with the new layer instead of adding the two, so no sum can
  // overflow. The first test guards the subtraction, which would wrap round in an unsigned type.
  if (const std::size_t budget = layer_budget(*target_.get());
      layer_bytes_ > budget || pass->bytes > budget - layer_bytes_)
    return record(E_OUTOFMEMORY, past_layer_budget);
  layer_bytes_ += pass->bytes;
  open.bounds = pass->bounds;
  // The two opacities multiply as fractions of 255: an opacity of 1 with a brush alpha of 128
  // gives 128.
  open.opacity = std::uint8_t(engine::mul255(unit_to_byte(p->opacity), brush_alpha));
  open.ignore_alpha = p->layerOptions & D2D1_LAYER_OPTIONS1_IGNORE_ALPHA;
  open.from_background = p->layerOptions & D2D1_LAYER_OPTIONS1_INITIALIZE_FROM_BACKGROUND;
  open.masked = p->geometricMask != nullptr;
  // The mask's own transform applies first and the context's after it. The product is fixed at the
  // push, so a later SetTransform does not move the mask.
  open.mask_transform = multiply(to_engine(p->maskTransform), device_transform());
  open.mask_antialias = p->maskAntialiasMode == D2D1_ANTIALIAS_MODE_PER_PRIMITIVE;
  renderer_.draw(std::move(open));
  if (own_layer) own_layer->in_use = true;
  // The clip is saved as it was before the next line narrows it to the layer, so popping brings
  // back the full outer clip.
  stack_.push_back({clip_, std::move(pass)});
  clip_.pixels = intersect(clip_.pixels, bounds);
}

// The caller must have checked that the top of the stack is a layer. The entry is moved out before
// pop_back destroys it; then the clip, the layer object and the budget are given back and the
// renderer is told to close the layer.
void DeviceContext::pop_layer_now() {
  Push push = std::move(stack_.back());
  stack_.pop_back();
  clip_ = push.saved_clip;
  LayerPass& layer = *push.layer;
  if (layer.layer) layer.layer->in_use = false;
  layer_bytes_ -= layer.bytes;
  renderer_.draw(CloseLayer{});
}

void DeviceContext::PopLayer() {
  if (!drawing_) return record(D2DERR_WRONG_STATE);
  // When the top entry is a clip, nothing is popped: the pushes must be undone in their order, and
  // the stack stays as it was.
  if (stack_.empty() || !stack_.back().layer) return record(D2DERR_POP_CALL_DID_NOT_MATCH_PUSH);
  pop_layer_now();
}

// Renders what is waiting without ending the pass, so open clips and layers stay open. It returns
// the errors up to now, while EndDraw also closes the account of them.
HRESULT DeviceContext::Flush(D2D1_TAG* tag1, D2D1_TAG* tag2) {
  renderer_.render_pending();
  return errors_.so_far(tag1, tag2);
}

void DeviceContext::SaveDrawingState(ID2D1DrawingStateBlock* drawingStateBlock) {
  ComPtr<DrawingStateBlock> block = DrawingStateBlock::from(drawingStateBlock);
  if (!block) return record(E_INVALIDARG);
  if (block->factory() != factory()) return record(D2DERR_WRONG_FACTORY);
  // Only the settings in state_ and the text parameters are saved. The clips, the layers, the
  // target and the DPI live outside it and are not changed by a restore.
  block->set_state(state_);
  block->SetTextRenderingParams(reinterpret_cast<IDWriteRenderingParams*>(text_params_.get()));
}

void DeviceContext::RestoreDrawingState(ID2D1DrawingStateBlock* drawingStateBlock) {
  ComPtr<DrawingStateBlock> block = DrawingStateBlock::from(drawingStateBlock);
  if (!block) return record(E_INVALIDARG);
  if (block->factory() != factory()) return record(D2DERR_WRONG_FACTORY);
  state_ = block->state();
  IDWriteRenderingParams* params = nullptr;
  block->GetTextRenderingParams(&params);
  // The getter has already added a reference for us, so it is attached. Wrapping the pointer the
  // usual way would add a second one that nobody releases.
  text_params_ = ComPtr<IUnknown>::attach(as_unknown(params));
}

void DeviceContext::PushAxisAlignedClip(const D2D1_RECT_F* clipRect, D2D1_ANTIALIAS_MODE antialiasMode) {
  if (!can_draw()) return;
  if (!clipRect || antialiasMode > D2D1_ANTIALIAS_MODE_ALIASED) return record(E_INVALIDARG);
  // The null layer marks the entry as a clip, which is how the two pop methods tell their entries
  // apart. The current clip is saved before it is narrowed.
  stack_.push_back({clip_, nullptr});
  // The clip is the device-pixel box of the transformed rectangle.
  const engine::Rect box = transformed_box(*clipRect, device_transform());
  const engine::IntRect limit = clip_.pixels;
  if (antialiasMode == D2D1_ANTIALIAS_MODE_ALIASED) {
    // A pixel is in when its centre is.
    const auto centre_edge = [](float v) { return std::ceil(v - 0.5f); };
    clip_.pixels = intersect(limit, {edge_to_pixel(centre_edge(box.left), limit.left, limit.right, false),
                                     edge_to_pixel(centre_edge(box.top), limit.top, limit.bottom, false),
                                     edge_to_pixel(centre_edge(box.right), limit.left, limit.right, true),
                                     edge_to_pixel(centre_edge(box.bottom), limit.top, limit.bottom, true)});
    // The soft edges of an outer clip are left in place, so drawing under this clip still fades at
    // them.
    return;
  }
  // Rounded outward, so pixels the edge only partly covers stay in: 10.3 to 20.2 gives 10 to 21.
  // The exact edges kept below say how much of them is covered.
  clip_.pixels = intersect(limit, {edge_to_pixel(std::floor(box.left), limit.left, limit.right, false),
                                   edge_to_pixel(std::floor(box.top), limit.top, limit.bottom, false),
                                   edge_to_pixel(std::ceil(box.right), limit.left, limit.right, true),
                                   edge_to_pixel(std::ceil(box.bottom), limit.top, limit.bottom, true)});
  // The exact box of the outer clip counts only when that clip is soft. A hard one has already cut
  // clip_.pixels at whole pixels, so the new box can stand alone.
  const engine::Rect exact =
      clip_.soft
          ? engine::Rect{std::fmax(box.left, clip_.exact.left), std::fmax(box.top, clip_.exact.top),
                         std::fmin(box.right, clip_.exact.right), std::fmin(box.bottom, clip_.exact.bottom)}
          : box;
  const bool fractional = exact.left != std::floor(exact.left) || exact.top != std::floor(exact.top) ||
                          exact.right != std::floor(exact.right) || exact.bottom != std::floor(exact.bottom);
  // Edges that all fall on whole pixels need no weighing and leave a hard clip hard. Once an outer
  // clip is soft, the inner ones stay soft until it is popped.
  clip_.soft = clip_.soft || fractional;
  clip_.exact = exact;
}

void DeviceContext::PopAxisAlignedClip() {
  if (!drawing_) return record(D2DERR_WRONG_STATE);
  if (stack_.empty() || stack_.back().layer) return record(D2DERR_POP_CALL_DID_NOT_MATCH_PUSH);
  clip_ = stack_.back().saved_clip;
  stack_.pop_back();
}

void DeviceContext::Clear(const D2D1_COLOR_F* clearColor) {
  if (!can_draw()) return;
  // The clear is held to the current clip but takes no notice of the transform. A null colour
  // clears to transparent black.
  renderer_.draw(ClearArea{clip_, clearColor ? premultiply(*clearColor, 1.0f) : 0});
}

void DeviceContext::BeginDraw() {
  if (drawing_) return record(D2DERR_WRONG_STATE);
  drawing_ = true;
}

// Closes whatever was left open, renders the pass and returns the errors gathered during it. Tags
// are zeroed first, so they are defined even when no pass was open.
HRESULT DeviceContext::EndDraw(D2D1_TAG* tag1, D2D1_TAG* tag2) {
  if (tag1) *tag1 = 0;
  if (tag2) *tag2 = 0;
  if (!drawing_) return D2DERR_WRONG_STATE;
  if (!stack_.empty()) {
    record(D2DERR_PUSH_POP_UNBALANCED);
    // Undone from the innermost outward, closing each layer in turn, so the drawing inside it is
    // still composed before the pass ends. The caller gets an error all the same.
    while (!stack_.empty()) {
      if (stack_.back().layer) {
        pop_layer_now();
      } else {
        clip_ = stack_.back().saved_clip;
        stack_.pop_back();
      }
    }
  }
  drawing_ = false;
  // Must come after the stack is unwound, because that still sends commands to the renderer. The
  // check for a removed device follows it, and its error is recorded before the pass's errors are
  // collected, so this same call returns it.
  renderer_.end_pass();
  // A lost device loses what was drawn: the caller must make its device and targets again.
  if (ComPtr<SoftwareDevice> dxgi = SoftwareDevice::from(device_->dxgi()); dxgi && dxgi->removed())
    record(D2DERR_RECREATE_TARGET);
  return errors_.end_pass(tag1, tag2);
}

D2D1_PIXEL_FORMAT DeviceContext::GetPixelFormat() {
  return target_ ? target_->properties().format
                 : D2D1_PIXEL_FORMAT{DXGI_FORMAT_UNKNOWN, D2D1_ALPHA_MODE_UNKNOWN};
}

void DeviceContext::SetDpi(FLOAT dpiX, FLOAT dpiY) {
  // Two zeros ask for the default of 96; a single zero is refused below. The negated comparisons
  // there also refuse NaN.
  if (dpiX == 0 && dpiY == 0) {
    dpi_x_ = dpi_y_ = 96.0f;
    return;
  }
  if (!(dpiX > 0) || !(dpiY > 0) || !std::isfinite(dpiX) || !std::isfinite(dpiY))
    return record(E_INVALIDARG, u"the DPI is not a positive finite number");
  dpi_x_ = dpiX;
  dpi_y_ = dpiY;
}

void DeviceContext::GetDpi(FLOAT* dpiX, FLOAT* dpiY) {
  if (dpiX) *dpiX = dpi_x_;
  if (dpiY) *dpiY = dpi_y_;
}

// The size in device-independent units: 1920 pixels at 144 DPI are 1920 * 96 / 144 = 1280. Without
// a target it is zero.
D2D1_SIZE_F DeviceContext::GetSize() {
  const D2D1_SIZE_U pixels = GetPixelSize();
  return {float(pixels.width) * 96.0f / dpi_x_, float(pixels.height) * 96.0f / dpi_y_};
}

D2D1_SIZE_U DeviceContext::GetPixelSize() { return target_ ? target_->GetPixelSize() : D2D1_SIZE_U{0, 0}; }

UINT32 DeviceContext::GetMaximumBitmapSize() { return DxgiSurface::max_side; }

// A query with a result of its own: errors are returned to the caller and not recorded, so they do
// not show up in EndDraw.
HRESULT DeviceContext::GetImageLocalBounds(ID2D1Image* image, D2D1_RECT_F* localBounds) {
  if (!localBounds) return E_POINTER;
  ComPtr<Bitmap> own = Bitmap::from(image);
  if (!own) return E_INVALIDARG;
  const D2D1_SIZE_F size = own->GetSize();
  *localBounds = {0, 0, size.width, size.height};
  return S_OK;
}

HRESULT DeviceContext::GetImageWorldBounds(ID2D1Image* image, D2D1_RECT_F* worldBounds) {
  D2D1_RECT_F local{};
  if (const HRESULT hr = GetImageLocalBounds(image, &local); FAILED(hr)) return hr;
  // Uses the drawing transform without the DPI scale, so the box is in world units. Under a
  // rotation it is the box around the turned image.
  const engine::Rect box = transformed_box(local, to_engine(state_.transform));
  *worldBounds = {box.left, box.top, box.right, box.bottom};
  return S_OK;
}

void DeviceContext::GetDevice(ID2D1Device** device) {
  if (!device) return;
  device_->AddRef();
  *device = device_.get();
}

// A null image unbinds the target. A refused image leaves the former target bound.
void DeviceContext::SetTarget(ID2D1Image* image) {
  if (!image) return set_target_bitmap(nullptr);
  ComPtr<Bitmap> own = Bitmap::from(image);
  if (!own || !(own->properties().options & D2D1_BITMAP_OPTIONS_TARGET)) return record(D2DERR_INVALID_TARGET);
  if (own->device() != device_.get()) return record(D2DERR_WRONG_RESOURCE_DOMAIN);
  set_target_bitmap(std::move(own));
}

void DeviceContext::set_target_bitmap(ComPtr<Bitmap> bitmap) {
  // The saved clips and the layers are in the old target's pixels and would be wrong for another
  // one, so they must be popped first.
  if (drawing_ && !stack_.empty()) return record(D2DERR_RENDER_TARGET_HAS_LAYER_OR_CLIPRECT);
  // The renderer is told while target_ still holds the old bitmap, so that bitmap is alive during
  // the switch.
  renderer_.set_target(bitmap.get());
  target_ = std::move(bitmap);
  // Without a target the clip is emptied but the DPI stays as it was; can_draw refuses drawing
  // until a new target is set.
  if (!target_) {
    clip_ = {};
    return;
  }
  // The context takes the target's resolution; drawing is clipped to its pixels.
  dpi_x_ = target_->properties().dpi_x;
  // This replaces any value given to SetDpi before, so a caller who wants another resolution must
  // set it after the target.
  dpi_y_ = target_->properties().dpi_y;
  const D2D1_SIZE_U size = target_->GetPixelSize();
  // The clip starts as the whole target with hard edges. The exact box is unused until a clip with
  // fractional edges is pushed.
  clip_ = {{0, 0, int(size.width), int(size.height)}, false, {}};
}

void DeviceContext::GetTarget(ID2D1Image** image) {
  if (!image) return;
  *image = target_.get();
  if (target_) target_->AddRef();
}

void DeviceContext::SetRenderingControls(const D2D1_RENDERING_CONTROLS* controls) {
  if (!controls) return record(E_INVALIDARG);
  controls_ = *controls;
}

void DeviceContext::GetRenderingControls(D2D1_RENDERING_CONTROLS* controls) {
  if (controls) *controls = controls_;
}

void DeviceContext::SetPrimitiveBlend(D2D1_PRIMITIVE_BLEND primitiveBlend) {
  // Source-over is the only blend this renderer composes with.
  if (primitiveBlend != D2D1_PRIMITIVE_BLEND_SOURCE_OVER) return record(E_NOTIMPL);
  state_.primitiveBlend = primitiveBlend;
}

void DeviceContext::SetUnitMode(D2D1_UNIT_MODE unitMode) {
  if (unitMode > D2D1_UNIT_MODE_PIXELS) return record(E_INVALIDARG);
  // device_transform reads this for each draw, so a change counts from the next draw on and leaves
  // recorded ones alone.
  state_.unitMode = unitMode;
}

}  // namespace tessalind::platform::d2d
