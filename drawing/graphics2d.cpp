/*
 * Draws shapes, bitmaps, text and glyph runs through Direct2D, either onto a XAML
 * SurfaceImageSource or into an off-screen bitmap that can be saved as a PNG. The constructor
 * builds the surface and the device stack; CreateOffscreenTarget sends later passes to the bitmap
 * until SaveAsPng succeeds. Drawing needs an open pass between BeginDraw and EndDraw. Drawing
 * members take the context from pass_context and ask the renderer soon after whether it refused
 * the call, so the error comes from the member that caused it. Layers and clips are tracked in
 * pushed_, which must stay in step with the renderer's own stack.
 */
#include "drawing/graphics2d.h"

#include <cmath>
#include <limits>

#include "imaging/bitmap_source.h"
#include "resources/bitmap.h"
#include "resources/drawing_state_block.h"
#include "resources/geometry_group.h"
#include "resources/graphic_brush.h"
#include "resources/matrix.h"
#include "resources/path_geometry.h"
#include "resources/stroke_style.h"
#include "runtime/array.h"
#include "runtime/boundary_values.h"
#include "runtime/hstring.h"
#include "tessalind/abi/com_stream.h"
#include "text/font_face.h"
#include "text/text_layout1.h"
#include "text/text_service.h"

namespace tessalind::drawing {

namespace {

using runtime::check;
using runtime::RaiseFromHResult;

constexpr std::u16string_view surface_image_source_class =
    u"Windows.UI.Xaml.Media.Imaging.SurfaceImageSource";
constexpr D2D1_MEASURING_MODE_VALUE natural_measuring = 0;
// Stands in where a caller gives no matrix, and is put back by EndDraw before it pops the pass
// clip.
constexpr D2D1_MATRIX_3X2_F identity{1, 0, 0, 1, 0, 0};
// A device reported lost on every attempt ends BeginDraw after this many re-creations.
constexpr int device_restarts = 3;

// A stored side back in pixels, truncated; a side past the int32 range (the float of
// 2^31 - 1 is 2^31) stays the largest int32 instead of overflowing.
std::int32_t pixels_of(float side) {
  // Converting a float outside the int32 range is undefined, so the test comes before the cast. A
  // width of 2147483647 is stored as 2147483648.0f and comes back as 2147483647; the next float
  // down, 2147483520, fits and is cast.
  constexpr float past_int32 = 2147483648.0f;
  return side >= past_int32 ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(side);
}

// Finds the component's own object behind the interface. Null has no meaning of its own here, so
// callers filter it first: the draw members take it as nothing to draw, and PushLayer as no
// opacity brush.
const resources::GraphicBrush& brush_of(__IGraphicBrushPublicNonVirtuals* brush) {
  const auto found = runtime::implementation_of<resources::GraphicBrush>(brush);
  if (!found) RaiseFromHResult(E_INVALIDARG, u"brush must be a GraphicBrush of this component");
  return *found.get();  // the caller's reference keeps it alive for the call
}

// The null test stands ahead of the type test so that null reports E_POINTER and a foreign object
// E_INVALIDARG. Treat the returned pointer as borrowed: the caller must keep the PathGeometry
// alive while using it.
ID2D1PathGeometry* path_of(__IPathGeometryPublicNonVirtuals* geometry) {
  const auto found = runtime::implementation_of<resources::PathGeometry>(geometry);
  if (!geometry) RaiseFromHResult(E_POINTER, u"geometry must not be null");
  if (!found) RaiseFromHResult(E_INVALIDARG, u"geometry must be a PathGeometry of this component");
  if (found->disposed()) RaiseFromHResult(RO_E_CLOSED, u"geometry is a closed PathGeometry");
  return found->path();
}

ID2D1GeometryGroup* group_of(__IGeometryGroupPublicNonVirtuals* group) {
  const auto found = runtime::implementation_of<resources::GeometryGroup>(group);
  if (!group) RaiseFromHResult(E_POINTER, u"group must not be null");
  if (!found) RaiseFromHResult(E_INVALIDARG, u"group must be a GeometryGroup of this component");
  return found->group();
}

// A null style strokes solid, as the renderer does without one.
ID2D1StrokeStyle* style_of(__IStrokeStylePublicNonVirtuals* style) {
  if (!style) return nullptr;
  const auto found = runtime::implementation_of<resources::StrokeStyle>(style);
  if (!found) RaiseFromHResult(E_INVALIDARG, u"strokeStyle must be null or a StrokeStyle of this component");
  return found->style();
}

// Returns a reference to the caller's object and leaves no count behind. put_Transform and
// PushLayer accept null as the identity and test for it first; Multiply does not, so a null factor
// raises E_POINTER.
const resources::Matrix& matrix_of(__IMatrixPublicNonVirtuals* matrix) {
  const auto found = runtime::implementation_of<resources::Matrix>(matrix);
  if (!matrix) RaiseFromHResult(E_POINTER, u"the matrix must not be null");
  if (!found) RaiseFromHResult(E_INVALIDARG, u"the matrix must be a Matrix of this component");
  return *found.get();
}

// A layer mask is a PathGeometry or a GeometryGroup.
ID2D1Geometry* mask_of(IInspectable* mask) {
  // The mask arrives as a bare IInspectable, so its type is found by trying one class and then the
  // other. Null is not handled here: PushLayer turns it into no mask before calling.
  if (const auto path = runtime::implementation_of<resources::PathGeometry>(mask)) {
    if (path->disposed())
      RaiseFromHResult(RO_E_CLOSED, u"the layer's geometric mask is a closed PathGeometry");
    return path->path();
  }
  if (const auto group = runtime::implementation_of<resources::GeometryGroup>(mask)) return group->group();
  RaiseFromHResult(E_INVALIDARG,
                   u"the layer's geometric mask must be a PathGeometry or a GeometryGroup of this component");
}

}  // namespace

// The sides are held as floats and turned back to pixels by pixels_of, so a side above 2^24 can be
// rounded. The surface image source comes first, then its native interface, then the devices,
// because create_device_resources hands the new device to surface_native_. A failing step raises,
// so no object comes out of a failed construction.
Graphics2D::Graphics2D(std::int32_t width, std::int32_t height)
    : width_(static_cast<float>(width)), height_(static_cast<float>(height)) {
  ComPtr<ISurfaceImageSourceFactory> factory;
  const HString class_name = runtime::make_hstring(surface_image_source_class);
  check(RoGetActivationFactory(class_name.get(), ISurfaceImageSourceFactory::iid, factory.put_void()));
  const std::int32_t pixel_width = pixels_of(width_), pixel_height = pixels_of(height_);
  const HRESULT made = factory->CreateInstanceWithDimensions(pixel_width, pixel_height, nullptr, nullptr,
                                                             surface_image_source_.put());
  // The device's side limit is refused with E_OUTOFMEMORY whatever memory is free: say so.
  static_assert(TESSALIND_MAX_SURFACE_SIDE == 16384, "the message below names the limit");
  constexpr auto limit = static_cast<std::int32_t>(TESSALIND_MAX_SURFACE_SIDE);
  // An area of 16385 by 10 that fails gets this message, while a failure with both sides within
  // the limit keeps its plain code through the check below.
  if (FAILED(made) && (pixel_width > limit || pixel_height > limit))
    RaiseFromHResult(made, u"the drawing area is larger than the 16384 pixel limit");
  check(made);
  surface_native_ = surface_image_source_.as<ISurfaceImageSourceNative>();
  if (!surface_native_) RaiseFromHResult(E_NOINTERFACE, u"the surface image source has no native interface");
  create_device_resources();
}

// Every step is checked: a Graphics2D never holds a half-made device stack. The new
// objects replace the old ones only once all of them exist.
void Graphics2D::create_device_resources() {
  // Direct3D takes the first level in this list that it can provide, so the order from newest to
  // oldest decides the choice.
  constexpr D3D_FEATURE_LEVEL levels[] = {
      D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_10_0,
      D3D_FEATURE_LEVEL_9_3,  D3D_FEATURE_LEVEL_9_2,  D3D_FEATURE_LEVEL_9_1};
  d3d_context_.reset();
  d3d_device_.reset();
  ComPtr<ID3D11Device> device;
  ComPtr<ID3D11DeviceContext> immediate;
  // Direct2D can work on this device only if it was made with BGRA support, so the flag must stay.
  check(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT,
                          levels, static_cast<UINT>(std::size(levels)), D3D11_SDK_VERSION, device.put(),
                          nullptr, immediate.put()));
  ComPtr<ID3D11Device1> device1;
  check(device->QueryInterface(ID3D11Device1::iid, device1.put_void()));
  ComPtr<IDXGIDevice> dxgi;
  check(device1->QueryInterface(IDXGIDevice::iid, dxgi.put_void()));
  // The surface image source has to know the device it lends surfaces from. Off screen no surface
  // is borrowed, so the step is left out.
  if (!offscreen_) check(surface_native_->SetDevice(dxgi.get()));
  // The factory outlives a lost device: the paths, groups, stroke styles and state blocks
  // the caller made with it keep drawing on the new device.
  ComPtr<ID2D1Factory1> d2d_factory = d2d_factory_;
  if (!d2d_factory)
    check(D2D1CreateFactory(D2D1_FACTORY_TYPE_MULTI_THREADED, ID2D1Factory1::iid, nullptr,
                            d2d_factory.put_void()));
  ComPtr<IUnknown> text_factory;
  check(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IDWriteFactory1::iid, text_factory.put()));
  ComPtr<ID2D1Device> d2d_device;
  check(d2d_factory->CreateDevice(dxgi.get(), d2d_device.put()));
  ComPtr<ID2D1DeviceContext> context;
  check(d2d_device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_ENABLE_MULTITHREADED_OPTIMIZATIONS,
                                        context.put()));
  // Direct2D's drawing calls return nothing, so raise_refusal and push_checked learn of errors
  // through this interface. A context without it is turned down here, before the members are
  // replaced by the new stack.
  const auto call_errors = context.as<IRendererCallErrors>();
  if (!call_errors) RaiseFromHResult(E_NOINTERFACE, u"the device context does not report refused calls");
  d3d_device_ = device;
  d3d_context_ = immediate;
  d3d_device1_ = device1;
  dxgi_device_ = dxgi;
  dwrite_factory_ = text_factory.as<IDWriteFactory1>();
  d2d_factory_ = d2d_factory;
  d2d_device_ = d2d_device;
  device_context_ = context;
  call_errors_ = call_errors;
  // Made last, because solid_brush works on device_context_, which must already be the new one: a
  // brush of the old device cannot draw on it.
  call_brush_ = solid_brush({0, 0, 0, 1});
}

// Drops the references to targets, brush, context, devices and factories, starting with what was
// made from the others. Plain fields such as the sizes and in_pass_ keep their values. Afterwards
// get_ImageSource answers null, since it tests surface_image_source_.
void Graphics2D::destroy() {
  surface_target_.reset();
  draw_surface_.reset();
  surface_native_.reset();
  call_brush_.reset();
  call_errors_.reset();
  device_context_.reset();
  d2d_device_.reset();
  dxgi_device_.reset();
  dwrite_factory_.reset();
  d2d_factory_.reset();
  d3d_device1_.reset();
  d3d_context_.reset();
  d3d_device_.reset();
  surface_image_source_.reset();
  imaging_factory_.reset();
  transform_.reset();
  offscreen_target_.reset();
}

// The gate for drawing: raises when no pass is open. The take with null throws away an error left
// from an earlier call, so that the take after the coming call speaks for that call alone. The
// pointer is borrowed from device_context_ and should not be kept past the member, as a lost
// device replaces it.
ID2D1DeviceContext* Graphics2D::pass_context() const {
  if (!in_pass_)
    RaiseFromHResult(E_ILLEGAL_METHOD_CALL, u"drawing needs an open pass (BeginDraw ... EndDraw)");
  call_errors_->TakeCallError(nullptr);
  return device_context_.get();
}

// Meant to run straight after renderer calls made through pass_context. Does nothing when they
// were accepted; otherwise it raises the code and text, while the pass stays open for further
// calls.
void Graphics2D::raise_refusal() {
  const char16_t* why = nullptr;
  if (const HRESULT refused = call_errors_->TakeCallError(&why); FAILED(refused)) raise_refused(refused, why);
}

// Falls back to a general text when the renderer gives a null or empty one. first_refusal_ keeps
// the earliest message of the pass, and begin_pass clears it. If two calls are refused, the second
// still raises its own message, but EndDraw names the first.
void Graphics2D::raise_refused(HRESULT refused, const char16_t* why) {
  const std::u16string_view message =
      why && *why ? std::u16string_view(why) : u"the renderer refused the call";
  if (first_refusal_.empty()) first_refusal_ = message;
  RaiseFromHResult(refused, message);
}

// Runs push and records it in pushed_ so that a later pop can be matched. When the renderer
// refuses, an empty clip is pushed in its place and recorded as RefusedLayer or RefusedClip before
// the error is raised. A caller who ignores the error then draws nothing visible until the
// matching pop, and that pop still finds an entry on both stacks.
template <typename Push>
void Graphics2D::push_checked(Pushed kind, Push&& push) {
  // Outside a pass this raises before push runs, so neither stack changes.
  push(pass_context());
  const char16_t* why = nullptr;
  const HRESULT refused = call_errors_->TakeCallError(&why);
  if (SUCCEEDED(refused)) {
    pushed_.push_back(kind);
    return;
  }
  constexpr D2D1_RECT_F nothing{0, 0, 0, 0};
  device_context_->PushAxisAlignedClip(&nothing, D2D1_ANTIALIAS_MODE_ALIASED);
  pushed_.push_back(kind == Pushed::Layer ? Pushed::RefusedLayer : Pushed::RefusedClip);
  raise_refused(refused, why);
}

// Makes a separate brush for a colour that has to outlast the call. PushLayer needs this, because
// later draws change the colour of call_brush_ while the layer is still open.
ComPtr<ID2D1SolidColorBrush> Graphics2D::solid_brush(const D2D1_COLOR_F& color) const {
  ComPtr<ID2D1SolidColorBrush> brush;
  check(device_context_->CreateSolidColorBrush(&color, nullptr, brush.put()));
  return brush;
}

// One brush is recoloured from call to call, which saves creating one per draw. The next use
// overwrites the colour, so draw with the result at once and do not hold two of them.
ID2D1SolidColorBrush* Graphics2D::call_brush(const D2D1_COLOR_F& color) const {
  call_brush_->SetColor(&color);
  return call_brush_.get();
}

// The common frame for members that draw with one brush: null test, pass test, colour, draw,
// refusal test. A null brush returns before the pass is looked at, so it draws nothing and raises
// nothing even outside a pass. draw also receives the GraphicBrush itself, which
// DrawRectangleWithStyle reads for its stroke width.
template <typename Draw>
HRESULT Graphics2D::draw_with(__IGraphicBrushPublicNonVirtuals* brush, Draw&& draw, const char* member) {
  return runtime::invoke({this, member}, [&] {
    if (!brush) return;
    ID2D1DeviceContext* context = pass_context();
    const resources::GraphicBrush& graphic_brush = brush_of(brush);
    // The brush's colour only: its Opacity is not applied.
    draw(context, call_brush(graphic_brush.d2d_color()), graphic_brush);
    raise_refusal();
  });
}

// ---- construction, state, the pass ---------------------------------------------------------

HRESULT Graphics2D::get_ImageSource(IInspectable** value) {
  return runtime::invoke(this, value, [&]() -> IInspectable* {
    // destroy clears this pointer, and null is then the answer instead of an error.
    if (!surface_image_source_) return nullptr;
    ComPtr<IImageSource> image_source;
    check(surface_image_source_->QueryInterface(IImageSource::iid, image_source.put_void()));
    return image_source.detach();
  });
}

HRESULT Graphics2D::get_Transform(__IMatrixPublicNonVirtuals** value) {
  // The copy adds a reference and detach hands that one to the caller, so transform_ keeps its
  // own. The answer is null when no matrix is set.
  return runtime::invoke(this, value, [&] { return ComPtr(transform_).detach(); });
}

// Gives the renderer the matrix by value and keeps the object for get_Transform. A foreign object
// raises before anything is changed. begin_pass puts its own transform on the context, so a matrix
// meant for a pass has to be set after BeginDraw.
HRESULT Graphics2D::put_Transform(__IMatrixPublicNonVirtuals* matrix) {
  return runtime::invoke(this, [&] {
    // A null matrix is the identity.
    const D2D1_MATRIX_3X2_F layout = matrix ? matrix_of(matrix).d2d_layout() : identity;
    transform_ = ComPtr(matrix);
    device_context_->SetTransform(&layout);
  });
}

HRESULT Graphics2D::get_Width(float* value) {
  return runtime::invoke(this, value, [&] { return width_; });
}

HRESULT Graphics2D::get_Height(float* value) {
  return runtime::invoke(this, value, [&] { return height_; });
}

// The negated test also catches NaN, which fails dpi > 0: NaN, infinities and negative values are
// refused, while 0 passes. No open pass is needed.
HRESULT Graphics2D::SetDpi(float dpi) {
  return runtime::invoke(this, [&] {
    // Refused here rather than by the renderer, which would hold it against the next pass.
    if (dpi != 0 && !(dpi > 0 && std::isfinite(dpi)))
      RaiseFromHResult(E_INVALIDARG, u"the DPI is not a positive finite number (or 0 for the default)");
    device_context_->SetDpi(dpi, dpi);
  });
}

// The factors go to the product in the given order, and matrix products depend on order: swapping
// a move and a scaling changes the result. The caller owns the reference it gets back.
HRESULT Graphics2D::Multiply(__IMatrixPublicNonVirtuals* first, __IMatrixPublicNonVirtuals* second,
                             __IMatrixPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IMatrixPublicNonVirtuals* {
    return resources::Matrix::product(matrix_of(first), matrix_of(second)).detach();
  });
}

// Borrows the surface for the update rectangle; a lost device is made again, a bounded
// number of times.
void Graphics2D::borrow_surface(const RECT& update, POINT* offset) {
  // restarts counts re-creations, so with device_restarts at 3 there are at most four tries: after
  // failures 1 to 3 the devices are made again, and failure 4 raises. Another kind of error leaves
  // at once through check. draw_surface_ is emptied before a try because a surface from the lost
  // device is of no more use.
  for (int restarts = 0;; ++restarts) {
    draw_surface_.reset();
    const HRESULT hr = surface_native_->BeginDraw(update, draw_surface_.put(), offset);
    if (hr != DXGI_ERROR_DEVICE_REMOVED && hr != DXGI_ERROR_DEVICE_RESET) {
      check(hr);
      return;
    }
    if (restarts == device_restarts) RaiseFromHResult(hr, u"the device was lost again on every re-creation");
    create_device_resources();
  }
}

// Chooses the target, opens the renderer's pass and sets a known state. in_pass_ is set after the
// steps that can raise, so a failed BeginDraw leaves no pass open. The caller must have ruled out
// a nested pass, as BeginDraw does.
void Graphics2D::begin_pass() {
  const RECT update{0, 0, pixels_of(width_), pixels_of(height_)};
  POINT offset{0, 0};
  if (offscreen_) {
    // Every off-screen pass draws into the off-screen target, not only the first.
    device_context_->SetTarget(offscreen_target_.get());
  } else {
    borrow_surface(update, &offset);
    surface_target_.reset();
    const HRESULT hr =
        device_context_->CreateBitmapFromDxgiSurface(draw_surface_.get(), nullptr, surface_target_.put());
    if (FAILED(hr)) {
      // Gives the borrowed surface back, since the pass did not open and EndDraw will refuse to
      // run for it.
      surface_native_->EndDraw();
      RaiseFromHResult(hr);
    }
    device_context_->SetTarget(surface_target_.get());
  }
  // The surface lent for an update may be a larger one, with this object's area starting at
  // offset. With an offset of (5, 7) and an area of 240 by 140, the clip is 5, 7, 245, 147 and
  // origin moves (0, 0) to (5, 7). Off screen the offset stays (0, 0).
  const D2D1_RECT_F clip{static_cast<float>(offset.x), static_cast<float>(offset.y),
                         static_cast<float>(offset.x + update.right),
                         static_cast<float>(offset.y + update.bottom)};
  const D2D1_MATRIX_3X2_F origin{1, 0, 0, 1, static_cast<float>(offset.x), static_cast<float>(offset.y)};
  constexpr D2D1_COLOR_F transparent{0, 0, 0, 0};
  device_context_->BeginDraw();
  // The clip goes on before the origin transform because the renderer applies the current
  // transform to it; the other way round would add the offset twice. It also confines Clear to
  // this object's area.
  device_context_->PushAxisAlignedClip(&clip, D2D1_ANTIALIAS_MODE_ALIASED);
  device_context_->SetTransform(&origin);
  // A pass starts from transparent. The clear is left out for the first pass on a target just made
  // by CreateOffscreenTarget, which is taken as blank already. A later pass does clear, so it does
  // not draw over the previous picture.
  if (!offscreen_ || !offscreen_target_blank_) device_context_->Clear(&transparent);
  offscreen_target_blank_ = false;
  // ClearType needs an opaque background, and this target starts transparent.
  device_context_->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE);
  in_pass_ = true;
  pushed_.clear();
  first_refusal_.clear();
}

HRESULT Graphics2D::BeginDraw() {
  return runtime::invoke(this, [&] {
    if (in_pass_) RaiseFromHResult(E_ILLEGAL_METHOD_CALL, u"a drawing pass is already open");
    begin_pass();
  });
}

// Closes the pass from the inside out: the caller's leftovers, the pass clip, the renderer, the
// target, the surface. The errors about the pass's content are raised after in_pass_ is false, so
// a new pass can start even when this one reports a failure.
HRESULT Graphics2D::EndDraw() {
  return runtime::invoke(this, [&] {
    if (!in_pass_) RaiseFromHResult(E_ILLEGAL_METHOD_CALL, u"no drawing pass is open");
    // Layers and clips the caller left pushed are popped here, innermost first, so that the
    // pass still ends and presents; the caller hears of it afterwards.
    const bool unbalanced = !pushed_.empty();
    while (!pushed_.empty()) pop(pushed_.back());
    device_context_->SetTransform(&identity);
    device_context_->PopAxisAlignedClip();
    // The result is kept and looked at later: raising now would skip the steps below and leave the
    // target set, the surface borrowed and the pass open.
    const HRESULT drawn = device_context_->EndDraw(nullptr, nullptr);
    device_context_->SetTarget(nullptr);
    if (!offscreen_) surface_native_->EndDraw();
    in_pass_ = false;
    // When the pass is unbalanced and a call was refused as well, this report is the one raised.
    if (unbalanced)
      RaiseFromHResult(D2DERR_PUSH_POP_UNBALANCED,
                       u"layers or clips were still pushed at EndDraw; they were popped");
    // The pass reports the first call the renderer refused. A device lost meanwhile is not
    // reported here: the next BeginDraw makes the devices again.
    if (FAILED(drawn) && drawn != D2DERR_RECREATE_TARGET)
      RaiseFromHResult(drawn, first_refusal_.empty()
                                  ? u"the renderer refused a call of this pass"
                                  : u"the renderer refused a call of this pass: " + first_refusal_);
  });
}

// ---- layers, clips, saved state ----------------------------------------------------------

void Graphics2D::pop(Pushed kind) {
  const Pushed stand_in = kind == Pushed::Layer ? Pushed::RefusedLayer : Pushed::RefusedClip;
  if (pushed_.empty() || (pushed_.back() != kind && pushed_.back() != stand_in))
    RaiseFromHResult(D2DERR_POP_CALL_DID_NOT_MATCH_PUSH,
                     kind == Pushed::Layer ? u"PopLayer without a matching PushLayer"
                                           : u"PopAxisAlignedClip without a matching PushAxisAlignedClip");
  const Pushed popped = pushed_.back();
  pushed_.pop_back();
  if (popped == Pushed::Layer)
    device_context_->PopLayer();
  else
    device_context_->PopAxisAlignedClip();
}

HRESULT Graphics2D::PushLayer(WinRT::__ILayerParametersPublicNonVirtuals* parameters) {
  return runtime::invoke(this, [&] {
    ID2D1DeviceContext* context = pass_context();
    if (!parameters) RaiseFromHResult(E_POINTER, u"parameters must not be null");
    Rect bounds{};
    ComPtr<IInspectable> mask;
    std::int32_t mask_antialias_mode = 0;
    ComPtr<__IMatrixPublicNonVirtuals> mask_transform;
    float opacity = 0.0f;
    ComPtr<__IGraphicBrushPublicNonVirtuals> opacity_brush;
    std::int32_t options = 0;
    check(parameters->get_ContentBounds(&bounds));
    check(parameters->get_GeometricMask(mask.put()));
    check(parameters->get_MaskAntialiasMode(&mask_antialias_mode));
    check(parameters->get_MaskTransform(mask_transform.put()));
    check(parameters->get_Opacity(&opacity));
    check(parameters->get_OpacityBrush(opacity_brush.put()));
    check(parameters->get_LayerOptions(&options));

    // The struct below stores bare pointers, so this ComPtr and mask must stay alive until the
    // push has been made.
    ComPtr<ID2D1SolidColorBrush> opacity_solid;
    if (opacity_brush) opacity_solid = solid_brush(brush_of(opacity_brush.get()).d2d_color());
    D2D1_LAYER_PARAMETERS1 layer_parameters{};
    // ContentBounds' X, Y, Width and Height are the bounds' left, top, right and bottom.
    layer_parameters.contentBounds = {bounds.X, bounds.Y, bounds.Width, bounds.Height};
    layer_parameters.geometricMask = mask ? mask_of(mask.get()) : nullptr;
    layer_parameters.maskAntialiasMode = static_cast<D2D1_ANTIALIAS_MODE>(mask_antialias_mode);
    layer_parameters.maskTransform = mask_transform ? matrix_of(mask_transform.get()).d2d_layout() : identity;
    layer_parameters.opacity = opacity;
    layer_parameters.opacityBrush = opacity_solid.get();
    layer_parameters.layerOptions = static_cast<D2D1_LAYER_OPTIONS1>(options);

    // A null size leaves the renderer to choose the layer's size.
    ComPtr<ID2D1Layer> layer;
    check(context->CreateLayer(nullptr, layer.put()));
    push_checked(Pushed::Layer,
                 [&](ID2D1DeviceContext* renderer) { renderer->PushLayer(&layer_parameters, layer.get()); });
  });
}

HRESULT Graphics2D::PopLayer() {
  return runtime::invoke(this, [&] {
    // Called for its test alone, so that a pop outside a pass raises E_ILLEGAL_METHOD_CALL and not
    // the mismatch error that pop gives for an empty stack.
    pass_context();
    pop(Pushed::Layer);
  });
}

// Unlike PushLayer's bounds, this Rect is an origin and a size: {140, 30, 80, 80} keeps x from 140
// to 220 and y from 30 to 110. The antialias mode is cast without a range test; if the renderer
// refuses it, push_checked reports that.
HRESULT Graphics2D::PushAxisAlignedClip(Rect clipRect, std::int32_t antialiasMode) {
  return runtime::invoke(this, [&] {
    const D2D1_RECT_F clip = runtime::to_d2d(clipRect);
    push_checked(Pushed::Clip, [&](ID2D1DeviceContext* renderer) {
      renderer->PushAxisAlignedClip(&clip, static_cast<D2D1_ANTIALIAS_MODE>(antialiasMode));
    });
  });
}

HRESULT Graphics2D::PopAxisAlignedClip() {
  return runtime::invoke(this, [&] {
    pass_context();
    pop(Pushed::Clip);
  });
}

HRESULT Graphics2D::SaveDrawingState(WinRT::__IDrawingStateBlockPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> WinRT::__IDrawingStateBlockPublicNonVirtuals* {
    ComPtr<ID2D1DrawingStateBlock> block;
    // The cast picks the overload, which a bare null would leave ambiguous. Null starts the block
    // with default state, and the save below overwrites it.
    check(d2d_factory_->CreateDrawingStateBlock(static_cast<const D2D1_DRAWING_STATE_DESCRIPTION*>(nullptr),
                                                nullptr, block.put()));
    // The block takes the renderer's transform, antialias modes and tags. Pushed layers and clips
    // are not part of it, so pushed_ is left alone here and in RestoreDrawingState.
    device_context_->SaveDrawingState(block.get());
    return runtime::make<resources::DrawingStateBlock>(block.get()).detach();
  });
}

HRESULT Graphics2D::RestoreDrawingState(WinRT::__IDrawingStateBlockPublicNonVirtuals* block) {
  return runtime::invoke(this, [&] {
    const auto found = runtime::implementation_of<resources::DrawingStateBlock>(block);
    if (!block) RaiseFromHResult(E_POINTER, u"block must not be null");
    if (!found) RaiseFromHResult(E_INVALIDARG, u"block must be a DrawingStateBlock of this component");
    device_context_->RestoreDrawingState(found->block());
  });
}

// ---- shapes and geometries -----------------------------------------------------------------

HRESULT Graphics2D::DrawPolyline(ABI::Windows::Foundation::Collections::IVector<float>* xs,
                                 ABI::Windows::Foundation::Collections::IVector<float>* ys,
                                 ABI::Windows::Foundation::IReference<ABI::Windows::UI::Color>* color,
                                 float strokeWidth) {
  return runtime::invoke(this, [&] {
    ID2D1DeviceContext* context = pass_context();
    if (!xs || !ys) RaiseFromHResult(E_POINTER, u"xs and ys must not be null");
    if (!color) RaiseFromHResult(E_POINTER, u"color must not be null");
    D2D1_POINT_2F previous{};
    // Point 0 is read before the loop, so an empty list fails here with the collection's own error
    // and draws nothing.
    check(xs->GetAt(0, &previous.x));
    check(ys->GetAt(0, &previous.y));
    ABI::Windows::UI::Color value{};
    check(color->get_Value(&value));
    ID2D1SolidColorBrush* brush = call_brush(runtime::to_d2d(value));
    // The first line runs from point 0 to itself; xs decides the count.
    for (std::uint32_t i = 0;; ++i) {
      // The size is read again at each step because the vector is the caller's and may change
      // between reads. With xs of 0, 10, 20 three lines are drawn: 0 to 0, 0 to 10 and 10 to 20.
      // Surplus entries in ys are ignored; a shorter ys raises at the first missing y, with the
      // earlier lines already drawn.
      std::uint32_t size = 0;
      check(xs->get_Size(&size));
      if (i >= size) break;
      D2D1_POINT_2F next{};
      check(xs->GetAt(i, &next.x));
      check(ys->GetAt(i, &next.y));
      context->DrawLine(previous, next, brush, strokeWidth, nullptr);
      previous = next;
    }
    // Asked once after the loop, so a refused line does not stop the ones after it.
    raise_refusal();
  });
}

HRESULT Graphics2D::DrawRectangle(__IGraphicBrushPublicNonVirtuals* brush, float x, float y, float width,
                                  float height) {
  return draw_with(brush, [&](ID2D1DeviceContext* context, ID2D1Brush* solid, const auto&) {
    // The renderer takes edges, so the size is added to the origin: 20, 60, 60, 60 becomes 20, 60,
    // 80, 120. The stroke of 1 is centred on the edges and reaches half a unit outside them.
    const D2D1_RECT_F rect{x, y, x + width, y + height};
    context->DrawRectangle(&rect, solid, 1.0f, nullptr);
  });
}

// Here the Rect keeps its usual meaning of origin and size, unlike in DrawBitmap and DrawTextRect.
HRESULT Graphics2D::DrawRectangleRect(__IGraphicBrushPublicNonVirtuals* brush, Rect rect) {
  return DrawRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
}

HRESULT Graphics2D::DrawRectangleWithStyle(__IGraphicBrushPublicNonVirtuals* brush, float x, float y,
                                           float width, float height,
                                           __IStrokeStylePublicNonVirtuals* strokeStyle) {
  // style_of runs while the arguments are built, so a foreign style raises before anything is
  // drawn. A brush whose Opacity is 5 strokes 5 wide, half of it outside the rectangle.
  return draw_with(brush, [&](ID2D1DeviceContext* context, ID2D1Brush* solid, const auto& graphic_brush) {
    const D2D1_RECT_F rect{x, y, x + width, y + height};
    // The stroke width is the brush's Opacity value.
    context->DrawRectangle(&rect, solid, graphic_brush.opacity(), style_of(strokeStyle));
  });
}

HRESULT Graphics2D::FillRectangle(__IGraphicBrushPublicNonVirtuals* brush, float x, float y, float width,
                                  float height) {
  return draw_with(brush, [&](ID2D1DeviceContext* context, ID2D1Brush* solid, const auto&) {
    const D2D1_RECT_F rect{x, y, x + width, y + height};
    context->FillRectangle(&rect, solid);
  });
}

HRESULT Graphics2D::FillRectangleRect(__IGraphicBrushPublicNonVirtuals* brush, Rect rect) {
  return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
}

// The radii are half the extent: a centre of 120, 70 with radii 100 and 50 covers x from 20 to 220
// and y from 20 to 120.
HRESULT Graphics2D::FillEllipse(__IGraphicBrushPublicNonVirtuals* brush, float centerX, float centerY,
                                float radiusX, float radiusY) {
  return draw_with(brush, [&](ID2D1DeviceContext* context, ID2D1Brush* solid, const auto&) {
    const D2D1_ELLIPSE ellipse{{centerX, centerY}, radiusX, radiusY};
    context->FillEllipse(&ellipse, solid);
  });
}

// The shared last step of stroking paths and groups. brush must not be null, which the callers
// have tested. They resolve the geometry before calling, so a bad geometry is reported ahead of a
// missing pass. The style is resolved before the shared brush is recoloured.
void Graphics2D::draw_geometry(ID2D1Geometry* geometry, __IGraphicBrushPublicNonVirtuals* brush,
                               float stroke_width, __IStrokeStylePublicNonVirtuals* stroke_style) {
  ID2D1DeviceContext* context = pass_context();
  ID2D1StrokeStyle* style = style_of(stroke_style);
  context->DrawGeometry(geometry, call_brush(brush_of(brush).d2d_color()), stroke_width, style);
  raise_refusal();
}

// The geometry members never consume their geometry: it draws the same again.
HRESULT Graphics2D::DrawPathGeometry(__IPathGeometryPublicNonVirtuals* geometry,
                                     __IGraphicBrushPublicNonVirtuals* brush) {
  return DrawPathGeometryWithStyle(geometry, brush, 1.0f, nullptr);
}

HRESULT Graphics2D::DrawPathGeometryWithWidth(__IPathGeometryPublicNonVirtuals* geometry,
                                              __IGraphicBrushPublicNonVirtuals* brush, float strokeWidth) {
  return DrawPathGeometryWithStyle(geometry, brush, strokeWidth, nullptr);
}

HRESULT Graphics2D::DrawPathGeometryWithStyle(__IPathGeometryPublicNonVirtuals* geometry,
                                              __IGraphicBrushPublicNonVirtuals* brush, float strokeWidth,
                                              __IStrokeStylePublicNonVirtuals* strokeStyle) {
  return runtime::invoke(this, [&] {
    // Ends the call with success before the geometry is looked at, so a null or closed path goes
    // unreported when there is no brush.
    if (!brush) return;
    draw_geometry(path_of(geometry), brush, strokeWidth, strokeStyle);
  });
}

HRESULT Graphics2D::DrawGeometryGroup(__IGeometryGroupPublicNonVirtuals* group,
                                      __IGraphicBrushPublicNonVirtuals* brush) {
  return DrawGeometryGroupWithStyle(group, brush, 1.0f, nullptr);
}

HRESULT Graphics2D::DrawGeometryGroupWithWidth(__IGeometryGroupPublicNonVirtuals* group,
                                               __IGraphicBrushPublicNonVirtuals* brush, float strokeWidth) {
  return DrawGeometryGroupWithStyle(group, brush, strokeWidth, nullptr);
}

HRESULT Graphics2D::DrawGeometryGroupWithStyle(__IGeometryGroupPublicNonVirtuals* group,
                                               __IGraphicBrushPublicNonVirtuals* brush, float strokeWidth,
                                               __IStrokeStylePublicNonVirtuals* strokeStyle) {
  return runtime::invoke(this, [&] {
    if (!brush) return;
    draw_geometry(group_of(group), brush, strokeWidth, strokeStyle);
  });
}

// The pass is tested before the group here, the reverse of the stroking members. Which overlapping
// parts count as inside follows the fill mode given when the group was made.
HRESULT Graphics2D::FillGeometryGroup(__IGeometryGroupPublicNonVirtuals* group,
                                      __IGraphicBrushPublicNonVirtuals* brush) {
  return runtime::invoke(this, [&] {
    if (!brush) return;
    ID2D1DeviceContext* context = pass_context();
    ID2D1Geometry* geometry = group_of(group);
    context->FillGeometry(geometry, call_brush(brush_of(brush).d2d_color()), nullptr);
    raise_refusal();
  });
}

// ---- bitmaps and off-screen output ---------------------------------------------------------

HRESULT Graphics2D::CreateBitmapFromWicBitmap(IInspectable* source,
                                              WinRT::__IBitmapPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> WinRT::__IBitmapPublicNonVirtuals* {
    const ComPtr<IWICBitmapSource> pixels = imaging::bitmap_source_of(source);
    // No open pass is needed. The bitmap belongs to the current Direct2D device, so once
    // create_device_resources has replaced that device it must be made again from its source.
    // Paths and stroke styles come from the factory and need no such step.
    ComPtr<ID2D1Bitmap> bitmap;
    // The cast picks one of two overloads that a bare null would fit equally well.
    check(device_context_->CreateBitmapFromWicBitmap(
        pixels.get(), static_cast<const D2D1_BITMAP_PROPERTIES*>(nullptr), bitmap.put()));
    return runtime::make<resources::Bitmap>(bitmap.get()).detach();
  });
}

// Stretches the whole bitmap, since the source rectangle is null, into the destination edges: {30,
// 10, 130, 110} is a square of 100, not an area 130 wide. The mode is cast unchecked, and a value
// the renderer refuses is raised by raise_refusal.
HRESULT Graphics2D::DrawBitmap(WinRT::__IBitmapPublicNonVirtuals* bitmap, Rect destinationRect, float opacity,
                               std::int32_t interpolationMode) {
  return runtime::invoke(this, [&] {
    ID2D1DeviceContext* context = pass_context();
    const auto found = runtime::implementation_of<resources::Bitmap>(bitmap);
    if (!bitmap) RaiseFromHResult(E_POINTER, u"bitmap must not be null");
    if (!found) RaiseFromHResult(E_INVALIDARG, u"bitmap must be a Bitmap of this component");
    // X, Y, Width and Height are taken as left, top, right and bottom.
    const D2D1_RECT_F destination{destinationRect.X, destinationRect.Y, destinationRect.Width,
                                  destinationRect.Height};
    context->DrawBitmap(found->bitmap(), &destination, opacity,
                        static_cast<D2D1_BITMAP_INTERPOLATION_MODE>(interpolationMode), nullptr);
    raise_refusal();
  });
}

// Switches later passes from the surface to a bitmap of the same size in pixels. Calling it again
// gives a fresh blank target and drops the former picture. offscreen_ is set last, after the steps
// that can raise.
HRESULT Graphics2D::CreateOffscreenTarget() {
  return runtime::invoke(this, [&] {
    if (in_pass_) RaiseFromHResult(E_ILLEGAL_METHOD_CALL, u"the target cannot change during a drawing pass");
    MULTI_QI query{&IWICImagingFactory2::iid, nullptr, S_OK};
    check(
        CoCreateInstanceFromApp(CLSID_WICImagingFactory2, nullptr, CLSCTX_INPROC_SERVER, nullptr, 1, &query));
    // The call's own result and the one for the requested interface are separate, so both are
    // tested before pItf is used.
    check(query.hr);
    // attach takes over the reference that came with pItf; adding another would leave one that
    // nobody releases.
    auto imaging_factory = ComPtr<IWICImagingFactory2>::attach(static_cast<IWICImagingFactory2*>(query.pItf));
    const auto width = static_cast<UINT32>(pixels_of(width_));
    const auto height = static_cast<UINT32>(pixels_of(height_));
    // At 96 DPI one drawing unit is one pixel. The TARGET option is what allows the context to
    // draw into the bitmap.
    const D2D1_BITMAP_PROPERTIES1 properties{{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED},
                                             96.0f,
                                             96.0f,
                                             D2D1_BITMAP_OPTIONS_TARGET,
                                             nullptr};
    // The old target goes first, so that the renderer can hand its pixels to the new one
    // (cleared) when nobody else holds them.
    device_context_->SetTarget(nullptr);
    offscreen_target_.reset();
    ComPtr<ID2D1Bitmap1> target;
    check(device_context_->CreateBitmap(D2D1_SIZE_U{width, height}, nullptr, width * 4, &properties,
                                        target.put()));
    device_context_->SetTarget(target.get());
    imaging_factory_ = imaging_factory;
    offscreen_target_ = target;
    offscreen_target_blank_ = true;
    offscreen_ = true;
  });
}

// Every step is checked: a picture that did not reach the caller's stream is reported, and
// the object stays off screen so that the picture can be saved again.
HRESULT Graphics2D::SaveAsPng(ABI::Windows::Storage::Streams::IRandomAccessStream* stream) {
  return runtime::invoke(this, [&] {
    if (!stream) RaiseFromHResult(E_POINTER, u"stream must not be null");
    if (!offscreen_target_)
      RaiseFromHResult(E_ILLEGAL_METHOD_CALL,
                       u"SaveAsPng needs CreateOffscreenTarget and a drawing pass first");
    // The renderer may hold drawing back until its EndDraw, so during a pass the target need not
    // contain the whole picture yet.
    if (in_pass_) RaiseFromHResult(E_ILLEGAL_METHOD_CALL, u"SaveAsPng cannot run during a drawing pass");
    // The encoder writes to a COM stream, so the caller's Windows Runtime stream is wrapped first.
    ComPtr<IStream> com_stream;
    check(CreateStreamOverRandomAccessStream(stream, IStream::iid, com_stream.put_void()));
    ComPtr<IWICBitmapEncoder> encoder;
    check(imaging_factory_->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put()));
    check(encoder->Initialize(com_stream.get(), WICBitmapEncoderNoCache));
    ComPtr<IWICBitmapFrameEncode> frame;
    check(encoder->CreateNewFrame(frame.put(), nullptr));
    check(frame->Initialize(nullptr));
    ComPtr<IWICImageEncoder> image_encoder;
    // The image encoder has to be made for the device that owns the target, which is d2d_device_.
    check(imaging_factory_->CreateImageEncoder(d2d_device_.get(), image_encoder.put()));
    check(image_encoder->WriteFrame(offscreen_target_.get(), frame.get(), nullptr));
    // Commits run from the inside out: the frame, the container around it, then the stream.
    // Leaving one out could leave the PNG incomplete.
    check(frame->Commit());
    check(encoder->Commit());
    check(com_stream->Commit(0));
    // From now on BeginDraw goes to the surface again. offscreen_target_ is kept, so a second
    // SaveAsPng writes the same picture without new drawing; another off-screen drawing needs
    // CreateOffscreenTarget first.
    offscreen_ = false;
  });
}

// ---- resources ---------------------------------------------------------------------------

HRESULT Graphics2D::CreateGeometryGroup(std::int32_t fillMode, std::uint32_t geometriesLength,
                                        __IPathGeometryPublicNonVirtuals** geometries,
                                        __IGeometryGroupPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IGeometryGroupPublicNonVirtuals* {
    const auto items = runtime::Array<__IPathGeometryPublicNonVirtuals*>::wrap(geometriesLength, geometries);
    std::vector<ID2D1Geometry*> list;
    list.reserve(geometriesLength);
    // path_of tests the elements one by one, so a null, foreign or closed path raises and no group
    // is made. The list holds bare pointers; the Direct2D group takes its own references, so the
    // caller may let go of the paths afterwards.
    for (std::uint32_t i = 0; i < geometriesLength; ++i) list.push_back(path_of(items.at(i)));
    ComPtr<ID2D1GeometryGroup> group;
    check(d2d_factory_->CreateGeometryGroup(static_cast<D2D1_FILL_MODE>(fillMode), list.data(),
                                            static_cast<UINT32>(list.size()), group.put()));
    return runtime::make<resources::GeometryGroup>(group.get()).detach();
  });
}

HRESULT Graphics2D::CreateGeometryGroupFromGroups(std::int32_t fillMode, std::uint32_t groupsLength,
                                                  __IGeometryGroupPublicNonVirtuals** groups,
                                                  __IGeometryGroupPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IGeometryGroupPublicNonVirtuals* {
    const auto items = runtime::Array<__IGeometryGroupPublicNonVirtuals*>::wrap(groupsLength, groups);
    std::vector<ID2D1Geometry*> list;
    list.reserve(groupsLength);
    // A group is itself a Direct2D geometry, so groups can be nested. Apart from group_of in place
    // of path_of this works like CreateGeometryGroup.
    for (std::uint32_t i = 0; i < groupsLength; ++i) list.push_back(group_of(items.at(i)));
    ComPtr<ID2D1GeometryGroup> group;
    check(d2d_factory_->CreateGeometryGroup(static_cast<D2D1_FILL_MODE>(fillMode), list.data(),
                                            static_cast<UINT32>(list.size()), group.put()));
    return runtime::make<resources::GeometryGroup>(group.get()).detach();
  });
}

HRESULT Graphics2D::CreateStrokeStyle(std::int32_t startCap, std::int32_t endCap, std::int32_t dashCap,
                                      std::int32_t lineJoin, std::int32_t dashStyle,
                                      std::int32_t transformType, float miterLimit, float dashOffset,
                                      std::uint32_t dashesLength, float* dashes,
                                      __IStrokeStylePublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IStrokeStylePublicNonVirtuals* {
    // The struct's order differs from that of the parameters: miterLimit comes before dashStyle,
    // and transformType goes last. Several fields are plain numbers, so keep to the struct's order
    // when changing this list.
    const D2D1_STROKE_STYLE_PROPERTIES1 properties{static_cast<D2D1_CAP_STYLE>(startCap),
                                                   static_cast<D2D1_CAP_STYLE>(endCap),
                                                   static_cast<D2D1_CAP_STYLE>(dashCap),
                                                   static_cast<D2D1_LINE_JOIN>(lineJoin),
                                                   miterLimit,
                                                   static_cast<D2D1_DASH_STYLE>(dashStyle),
                                                   dashOffset,
                                                   static_cast<D2D1_STROKE_TRANSFORM_TYPE>(transformType)};
    // A null array is no dash list.
    const auto dash_list =
        dashes ? runtime::Array<float>::wrap(dashesLength, dashes).clone() : runtime::Array<float>();
    ComPtr<ID2D1StrokeStyle1> style;
    // Dash lengths count in stroke widths. Direct2D wants a list with the custom dash style and
    // refuses one with the others, so callers must pair the two.
    check(d2d_factory_->CreateStrokeStyle(&properties, dash_list.data(), dash_list.size(), style.put()));
    return runtime::make<resources::StrokeStyle>(style.get()).detach();
  });
}

HRESULT Graphics2D::CreatePathGeometry(__IPathGeometryPublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IPathGeometryPublicNonVirtuals* {
    // The path gets the factory and not the device, which lets it go on working after the devices
    // are made again.
    return runtime::make<resources::PathGeometry>(d2d_factory_.get()).detach();
  });
}

// ---- text and glyphs ---------------------------------------------------------------------------

HRESULT Graphics2D::DrawTextRect(HSTRING text, WinRT::__ITextFormatPublicNonVirtuals* format,
                                 __IGraphicBrushPublicNonVirtuals* brush, Rect layoutRect) {
  // X, Y, Width and Height are taken as the box's left, top, right and bottom.
  return DrawText(text, format, brush, layoutRect.X, layoutRect.Y, layoutRect.Width, layoutRect.Height);
}

// right and bottom are edges, not a size: 10, 6, 230, 40 is a box 220 wide and 34 high.
HRESULT Graphics2D::DrawText(HSTRING text, WinRT::__ITextFormatPublicNonVirtuals* format,
                             __IGraphicBrushPublicNonVirtuals* brush, float left, float top, float right,
                             float bottom) {
  return draw_with(brush, [&](ID2D1DeviceContext* context, ID2D1Brush* solid, const auto&) {
    const ComPtr<IDWriteTextFormat> native = text::native_text_format(dwrite_factory_.get(), format);
    std::uint32_t length = 0;
    // An empty HSTRING is a null handle, for which this call gives an empty buffer and length 0.
    // The buffer belongs to text and stays valid while the caller holds the string.
    const char16_t* chars = WindowsGetStringRawBuffer(text, &length);
    const D2D1_RECT_F box{left, top, right, bottom};
    context->DrawText(chars, length, native.get(), &box, solid, D2D1_DRAW_TEXT_OPTIONS_NONE,
                      natural_measuring);
  });
}

HRESULT Graphics2D::DrawTextLayout(WinRT::__ITextLayoutPublicNonVirtuals* layout,
                                   __IGraphicBrushPublicNonVirtuals* brush, float x, float y, float, float) {
  // The layout box is always the text service's fixed one; width and height are not used.
  return draw_with(brush, [&](ID2D1DeviceContext* context, ID2D1Brush* solid, const auto&) {
    if (!layout) RaiseFromHResult(E_POINTER, u"layout must not be null");
    const ComPtr<IDWriteTextLayout> native = text::native_text_layout(dwrite_factory_.get(), layout);
    context->DrawTextLayout({x, y}, native.get(), solid, D2D1_DRAW_TEXT_OPTIONS_NONE);
  });
}

// Only the Rect's X and Y have an effect, as DrawTextLayout ignores the other two.
HRESULT Graphics2D::DrawTextLayoutRect(WinRT::__ITextLayoutPublicNonVirtuals* layout,
                                       __IGraphicBrushPublicNonVirtuals* brush, Rect rect) {
  return DrawTextLayout(layout, brush, rect.X, rect.Y, rect.Width, rect.Height);
}

HRESULT Graphics2D::DrawTextLayout1(WinRT::__ITextLayout1PublicNonVirtuals* layout,
                                    __IGraphicBrushPublicNonVirtuals* brush, Rect rect) {
  // Accepts the spaced layout class and not the plain one. Again just the corner of rect places
  // the text; its Width and Height change nothing.
  return draw_with(brush, [&](ID2D1DeviceContext* context, ID2D1Brush* solid, const auto&) {
    const auto spaced = runtime::implementation_of<text::TextLayout1>(layout);
    if (!layout) RaiseFromHResult(E_POINTER, u"layout must not be null");
    if (!spaced) RaiseFromHResult(E_INVALIDARG, u"layout must be a TextLayout1 of this component");
    const ComPtr<IDWriteTextLayout> native = text::native_spaced_layout(dwrite_factory_.get(), *spaced.get());
    context->DrawTextLayout({rect.X, rect.Y}, native.get(), solid, D2D1_DRAW_TEXT_OPTIONS_NONE);
  });
}

// The run's arrays are read through its getters into buffers of the service's types; a run
// without a face, or with fewer advances or offsets than glyphs, is refused rather than
// handed on to be read past its end.
HRESULT Graphics2D::DrawGlyphRun(float baselineOriginX, float baselineOriginY,
                                 WinRT::__IGlyphRunPublicNonVirtuals* glyphRun,
                                 __IGraphicBrushPublicNonVirtuals* brush, std::int32_t measuringMode) {
  return draw_with(brush, [&](ID2D1DeviceContext* context, ID2D1Brush* solid, const auto&) {
    if (!glyphRun) RaiseFromHResult(E_POINTER, u"glyphRun must not be null");
    ComPtr<WinRT::__IFontFacePublicNonVirtuals> face;
    check(glyphRun->get_FontFace(face.put()));
    // Looked up before the null test but used after both tests, so a run without a face gets its
    // own error and not the one for a foreign face.
    const auto native_face = runtime::implementation_of<text::FontFace>(face.get());
    if (!face) RaiseFromHResult(E_ILLEGAL_METHOD_CALL, u"the glyph run has no font face");
    if (!native_face)
      RaiseFromHResult(E_INVALIDARG, u"glyphRun's FontFace must be a FontFace of this component");
    std::uint32_t length = 0;
    std::int16_t* indices = nullptr;
    check(glyphRun->get_GlyphIndices(&length, &indices));
    // The getters hand over arrays that the receiver must free, so they are copied and released
    // straight away. The copy to UINT16 keeps the bits: index 65535 arrives as -1 and becomes
    // 65535 again. length is overwritten by the next getter, so later code takes the counts from
    // the vectors.
    const std::vector<UINT16> glyphs(indices, indices + length);
    CoTaskMemFree(indices);
    float* advances_out = nullptr;
    check(glyphRun->get_GlyphAdvances(&length, &advances_out));
    const std::vector<FLOAT> advances(advances_out, advances_out + length);
    CoTaskMemFree(advances_out);
    WinRT::GlyphOffset* offsets_out = nullptr;
    check(glyphRun->get_GlyphOffsets(&length, &offsets_out));
    std::vector<DWRITE_GLYPH_OFFSET> offsets;
    for (std::uint32_t i = 0; i < length; ++i)
      offsets.push_back({offsets_out[i].AdvanceOffset, offsets_out[i].AscenderOffset});
    CoTaskMemFree(offsets_out);
    // More entries than glyphs do no harm, since the glyph count bounds the reading. With 3
    // glyphs, 0 or 5 advances pass and 2 are refused.
    if (!advances.empty() && advances.size() < glyphs.size())
      RaiseFromHResult(E_INVALIDARG, u"glyphRun's GlyphAdvances must be empty or hold one for every glyph");
    if (!offsets.empty() && offsets.size() < glyphs.size())
      RaiseFromHResult(E_INVALIDARG, u"glyphRun's GlyphOffsets must be empty or hold one for every glyph");
    float em_size = 0.0f;
    boolean sideways = 0;
    std::uint32_t bidi_level = 0;
    check(glyphRun->get_FontEmSize(&em_size));
    check(glyphRun->get_IsSideways(&sideways));
    check(glyphRun->get_BidiLevel(&bidi_level));
    // Null advances make DirectWrite use the font's own widths, and null offsets mean no shift.
    // The struct points into the vectors and at the native face, so they must stay in scope until
    // DrawGlyphRun returns.
    const DWRITE_GLYPH_RUN run{native_face->native(),
                               em_size,
                               static_cast<UINT32>(glyphs.size()),
                               glyphs.empty() ? nullptr : glyphs.data(),
                               advances.empty() ? nullptr : advances.data(),
                               offsets.empty() ? nullptr : offsets.data(),
                               static_cast<BOOL>(sideways != 0),
                               bidi_level};
    context->DrawGlyphRun({baselineOriginX, baselineOriginY}, &run, solid,
                          static_cast<D2D1_MEASURING_MODE_VALUE>(measuringMode));
  });
}

// ---- factory -----------------------------------------------------------------------------------

HRESULT Graphics2DFactory::CreateInstance1(std::int32_t width, std::int32_t height,
                                           __IGraphics2DPublicNonVirtuals** result) {
  // The constructor raises on failure, so the caller gets a finished object or an error. detach
  // passes the new object's reference to the caller, who must release it.
  return runtime::invoke_static(this, result, [&]() -> __IGraphics2DPublicNonVirtuals* {
    return runtime::make<Graphics2D>(width, height).detach();
  });
}

}  // namespace tessalind::drawing
