// Drives a device context from arbitrary bytes: passes, transforms, DPI, clips, layers with
// masks, state blocks, fills and strokes of shapes and of path geometries written through
// their sink in any order, combining and transforming them, bitmaps drawn under both
// samplings, target changes.
// Whatever the bytes, nothing may crash, hang, leak or touch memory it does not own.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tessalind/abi/com_ptr.h"
#include "tessalind/platform/d2d1.h"
#include "tessalind/platform/d3d11.h"

namespace {

using tessalind::ComPtr;

// A read cursor over the input, which it does not own, so the buffer must outlive it. Reading past
// the end yields zeros, not an error, so a decoder can ask for as much as it wants without
// checking what is left. The braced lists below matter: their elements are evaluated left to
// right, which fixes which byte feeds which field.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Mostly coordinates a 32-pixel target cares about; now and then any float at all.
  float number() {
    // 200 of the 256 values choose the small coordinates. After the input ends, kind is 0 and so
    // is the next byte, so every further number is -32.
    const std::uint8_t kind = byte();
    // Half-unit steps from -32 (byte 0) through 0 (byte 64) to 95.5 (byte 255), which reaches past
    // both sides of the target.
    if (kind < 200) return float(int(byte()) - 64) * 0.5f;
    float raw = 0;
    std::uint8_t bits[4] = {byte(), byte(), byte(), byte()};
    // Copying the bits lets NaN, infinities and denormals through, and avoids reading a byte array
    // through a float pointer.
    std::memcpy(&raw, bits, 4);
    return raw;
  }
  D2D1_POINT_2F point() { return {number(), number()}; }
  // The edges are not sorted, so right may be less than left and bottom less than top.
  D2D1_RECT_F rect() { return {number(), number(), number(), number()}; }
  D2D1_MATRIX_3X2_F matrix() {
    if (byte() < 128) return {1, 0, 0, 1, number(), number()};
    // Dividing by 8 brings coordinates down to plausible scales: byte 80 gives 8 and so a factor
    // of 1. Zero and negative factors occur too, hence mirrored and non-invertible matrices.
    return {number() / 8, number() / 8, number() / 8, number() / 8, number(), number()};
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Everything the steps share, so that one step can act on what an earlier one left behind. A
// non-null sink means that path is still being written.
struct Session {
  ComPtr<ID2D1Factory1> factory;
  ComPtr<ID2D1DeviceContext> context;
  ComPtr<ID2D1Bitmap1> target, picture;
  ComPtr<ID2D1SolidColorBrush> brush;
  // last_closed holds its own reference, so it stays drawable while path is replaced and
  // rewritten.
  ComPtr<ID2D1PathGeometry> path, last_closed;
  ComPtr<ID2D1GeometrySink> sink;
  ComPtr<ID2D1DrawingStateBlock> block;
  ComPtr<ID2D1Layer> layer;
  ComPtr<ID2D1StrokeStyle1> style;
};

// False means that something the steps depend on could not be made, for example where no suitable
// hardware device exists; the input is then skipped. The local Direct3D and Direct2D devices may
// go out of scope here because the context keeps what it needs alive.
bool open_session(Session& s) {
  ComPtr<ID3D11Device> d3d;
  const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_1;
  // Direct2D can share a Direct3D device only if it was created with BGRA support.
  if (FAILED(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT,
                               &level, 1, D3D11_SDK_VERSION, d3d.put(), nullptr, nullptr)))
    return false;
  if (FAILED(D2D1CreateFactory(D2D1_FACTORY_TYPE_MULTI_THREADED, ID2D1Factory1::iid, nullptr,
                               s.factory.put_void())))
    return false;
  ComPtr<ID2D1Device> device;
  if (FAILED(s.factory->CreateDevice(d3d.as<IDXGIDevice>().get(), device.put()))) return false;
  if (FAILED(device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_NONE, s.context.put()))) return false;
  // At 96 DPI one unit is one pixel, so number()'s usual range lines up with the 32-pixel bitmap
  // until a step changes the DPI.
  const D2D1_BITMAP_PROPERTIES1 target{{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED},
                                       96,
                                       96,
                                       D2D1_BITMAP_OPTIONS_TARGET,
                                       nullptr};
  if (FAILED(s.context->CreateBitmap({32, 32}, nullptr, 128, &target, s.target.put()))) return false;
  const std::uint32_t texels[] = {0xFFFF0000, 0x80008000, 0x00000000, 0xFF0000FF, 0x40FF8020, 0xFFFFFFFF};
  // Three 4-byte texels make a row of 12 bytes, and two rows use up the six values.
  if (FAILED(s.context->CreateBitmap({3, 2}, texels, 12, nullptr, s.picture.put()))) return false;
  const D2D1_COLOR_F color{0.9f, 0.5f, 0.1f, 0.7f};
  if (FAILED(s.context->CreateSolidColorBrush(&color, nullptr, s.brush.put()))) return false;
  s.context->CreateLayer(nullptr, s.layer.put());
  s.factory->CreateDrawingStateBlock(nullptr, nullptr, s.block.put());
  s.context->SetTarget(s.target.get());
  return true;
}

// Performs one sink command per call, so a figure builds up over several steps with other drawing
// in between. The selector does not look at the sink's state, so lines may come before any figure
// begins.
void write_path(Session& s, Bytes& in) {
  if (!s.sink) {
    s.path.reset();
    if (FAILED(s.factory->CreatePathGeometry(s.path.put())) || FAILED(s.path->Open(s.sink.put()))) return;
  }
  switch (in.byte() % 9) {
    case 0:
      // The remainder is one larger than the enumeration here and in several later calls, so that
      // the value 2, which names no enumerator, is tried as well.
      s.sink->BeginFigure(in.point(), static_cast<D2D1_FIGURE_BEGIN>(in.byte() % 3));
      break;
    case 1:
      s.sink->AddLine(in.point());
      break;
    case 2: {
      const D2D1_BEZIER_SEGMENT b{in.point(), in.point(), in.point()};
      s.sink->AddBezier(&b);
      break;
    }
    case 3: {
      const D2D1_QUADRATIC_BEZIER_SEGMENT q[2] = {{in.point(), in.point()}, {in.point(), in.point()}};
      // The count is 0, 1 or 2 and so stays within the two-element array; 0 makes it an empty
      // call.
      s.sink->AddQuadraticBeziers(q, in.byte() % 3);
      break;
    }
    case 4: {
      const D2D1_ARC_SEGMENT a{in.point(),
                               {in.number(), in.number()},
                               in.number() * 10,
                               static_cast<D2D1_SWEEP_DIRECTION>(in.byte() % 3),
                               static_cast<D2D1_ARC_SIZE>(in.byte() % 3)};
      s.sink->AddArc(&a);
      break;
    }
    case 5:
      s.sink->EndFigure(static_cast<D2D1_FIGURE_END>(in.byte() % 3));
      break;
    case 6:
      s.sink->SetFillMode(static_cast<D2D1_FILL_MODE>(in.byte() % 3));
      break;
    case 7:
      s.sink->SetSegmentFlags(static_cast<D2D1_PATH_SEGMENT>(in.byte() % 4));
      break;
    default:
      // Close fails after a bad sequence, such as a figure left open, and last_closed then keeps
      // the earlier path. The sink is dropped either way, so the next call starts a new path.
      if (SUCCEEDED(s.sink->Close())) s.last_closed = s.path;
      s.sink.reset();
      break;
  }
}

void make_style(Session& s, Bytes& in) {
  const D2D1_STROKE_STYLE_PROPERTIES1 p{static_cast<D2D1_CAP_STYLE>(in.byte() % 5),
                                        static_cast<D2D1_CAP_STYLE>(in.byte() % 5),
                                        static_cast<D2D1_CAP_STYLE>(in.byte() % 5),
                                        static_cast<D2D1_LINE_JOIN>(in.byte() % 5),
                                        in.number(),
                                        static_cast<D2D1_DASH_STYLE>(in.byte() % 7),
                                        in.number(),
                                        static_cast<D2D1_STROKE_TRANSFORM_TYPE>(in.byte() % 4)};
  const float dashes[3] = {in.number(), in.number(), in.number()};
  // Cleared first, so a refused combination of properties leaves no style and later strokes fall
  // back to Direct2D's default solid one.
  s.style.reset();
  s.factory->CreateStrokeStyle(&p, dashes, in.byte() % 4, s.style.put());
}

// The first byte picks the action and the rest of the step reads its arguments. Changing the
// number of cases changes what existing inputs mean, since every selector is taken modulo 22.
void step(Session& s, Bytes& in) {
  ID2D1DeviceContext* c = s.context.get();
  switch (in.byte() % 22) {
    case 0:
      c->BeginDraw();
      break;
    case 1:
      c->EndDraw(nullptr, nullptr);
      break;
    case 2: {
      const D2D1_MATRIX_3X2_F m = in.matrix();
      c->SetTransform(&m);
      break;
    }
    case 3: {
      const D2D1_RECT_F r = in.rect();
      c->PushAxisAlignedClip(&r, static_cast<D2D1_ANTIALIAS_MODE>(in.byte() % 3));
      break;
    }
    case 4:
      c->PopAxisAlignedClip();
      break;
    case 5: {
      const D2D1_LAYER_PARAMETERS1 p{in.rect(),
                                     in.byte() < 128 ? s.last_closed.get() : nullptr,
                                     static_cast<D2D1_ANTIALIAS_MODE>(in.byte() % 2),
                                     in.matrix(),
                                     in.number() / 16,
                                     in.byte() < 64 ? s.brush.get() : nullptr,
                                     static_cast<D2D1_LAYER_OPTIONS1>(in.byte() % 4)};
      // A null layer lets Direct2D manage one itself. The shared layer can be pushed again while
      // it is still in use.
      c->PushLayer(&p, in.byte() < 128 ? s.layer.get() : nullptr);
      break;
    }
    case 6:
      c->PopLayer();
      break;
    case 7: {
      const D2D1_RECT_F r = in.rect();
      c->FillRectangle(&r, s.brush.get());
      break;
    }
    case 8: {
      const D2D1_RECT_F r = in.rect();
      c->DrawRectangle(&r, s.brush.get(), in.number(), s.style.get());
      break;
    }
    case 9: {
      const D2D1_ELLIPSE e{in.point(), in.number(), in.number()};
      c->FillEllipse(&e, s.brush.get());
      break;
    }
    case 10:
      c->DrawLine(in.point(), in.point(), s.brush.get(), in.number(), s.style.get());
      break;
    case 11: {
      const D2D1_COLOR_F color{in.number(), in.number(), in.number(), in.number()};
      c->Clear(&color);
      break;
    }
    case 12: {
      const D2D1_RECT_F dest = in.rect(), source = in.rect();
      c->DrawBitmap(s.picture.get(), in.byte() < 128 ? &dest : nullptr, in.number() / 16,
                    static_cast<D2D1_BITMAP_INTERPOLATION_MODE>(in.byte() % 3),
                    in.byte() < 128 ? &source : nullptr);
      break;
    }
    case 13:
      // Byte 88 gives 12 and therefore 96 DPI; zero and negative values are reachable too.
      c->SetDpi(in.number() * 8, in.number() * 8);
      break;
    case 14:
      c->SetAntialiasMode(static_cast<D2D1_ANTIALIAS_MODE>(in.byte() % 3));
      break;
    case 15:
      if (in.byte() < 128)
        c->SaveDrawingState(s.block.get());
      else
        c->RestoreDrawingState(s.block.get());
      break;
    case 16:
      write_path(s, in);
      break;
    case 17:
      if (s.last_closed)
        c->FillGeometry(s.last_closed.get(), s.brush.get(), in.byte() < 64 ? s.brush.get() : nullptr);
      break;
    case 18:
      if (s.last_closed) c->DrawGeometry(s.last_closed.get(), s.brush.get(), in.number(), s.style.get());
      break;
    case 19:
      // The byte is read only when a closed path exists, so the same input decodes differently
      // depending on earlier steps.
      if (s.last_closed && in.byte() < 128) {
        // The last path under a transform becomes the path drawn from now on.
        ComPtr<ID2D1TransformedGeometry> mapped;
        const D2D1_MATRIX_3X2_F m = in.matrix();
        if (SUCCEEDED(s.factory->CreateTransformedGeometry(s.last_closed.get(), &m, mapped.put()))) {
          // The transformed geometry lives only for this branch; last_closed still names the
          // untransformed path afterwards.
          c->FillGeometry(mapped.get(), s.brush.get(), nullptr);
          c->DrawGeometry(mapped.get(), s.brush.get(), in.number(), s.style.get());
        }
      } else if (s.last_closed && s.path && !s.sink) {
        ComPtr<ID2D1PathGeometry> out;
        ComPtr<ID2D1GeometrySink> out_sink;
        const D2D1_MATRIX_3X2_F m = in.matrix();
        if (SUCCEEDED(s.factory->CreatePathGeometry(out.put())) && SUCCEEDED(out->Open(out_sink.put()))) {
          // Often both operands are the same path, since a successful Close makes path and
          // last_closed equal. The transform applies to the second operand and so pulls them
          // apart.
          s.last_closed->CombineWithGeometry(s.path.get(), static_cast<D2D1_COMBINE_MODE>(in.byte() % 5), &m,
                                             in.number(), out_sink.get());
          // The combined outline replaces last_closed, so repeated steps can combine results of
          // results.
          if (SUCCEEDED(out_sink->Close())) s.last_closed = out;
        }
      }
      break;
    case 20:
      c->SetTarget(in.byte() < 200 ? s.target.get() : nullptr);
      break;
    default:
      make_style(s, in);
      break;
  }
}

}  // namespace

// Each input gets a fresh session, so nothing carries over and a failing input reproduces by
// itself. Bytes are turned into steps until they run out, then the session's destructor releases
// everything.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Session session;
  if (!open_session(session)) return 0;
  Bytes in(data, size);
  // Every step consumes at least its selector byte, so the loop ends by itself; the cap bounds the
  // time spent on long inputs.
  for (int steps = 0; !in.empty() && steps < 4096; ++steps) step(session, in);
  // Ends a pass the steps may have left open, so that its pending drawing is carried out too.
  // Without an open pass this only returns an error, which is ignored.
  session.context->EndDraw(nullptr, nullptr);
  return 0;
}
