// The device context: how it is made, its drawing pass on the surface image source, the
// errors EndDraw reports, and Clear, fills, clips, transforms and DPI on exact pixels.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "tests/platform/d2d/device_stack.h"

namespace {

using tessalind::ComPtr;
using namespace tessalind::testing;

// Drives Direct2D device contexts through passes from BeginDraw to EndDraw and compares the pixels
// with values worked out from coverage, clips, transforms and DPI. A RenderContext usually
// supplies the factory, device, context and target, so a test opens the pass, draws, checks what
// EndDraw returns and then reads the target. Drawing calls return nothing: a failure is kept by
// the context and comes out of Flush or EndDraw with the tags in force. Pixels are read after
// EndDraw, since a large pass is rendered there. On a surface image source, the context's pass is
// nested inside the image's own BeginDraw and EndDraw.
constexpr std::uint32_t opaque_red = 0xFFFF0000u;
// Pixels are B8G8R8A8 read as little-endian words, so alpha is the top byte and blue the lowest.
constexpr std::uint32_t opaque_blue = 0xFF0000FFu;

TEST(D2D1CreateFactory, MakesTheFactoryDeviceAndContextAsTheComponentAsks) {
  ComPtr<ID2D1Factory1> factory;
  ASSERT_EQ(
      D2D1CreateFactory(D2D1_FACTORY_TYPE_MULTI_THREADED, ID2D1Factory1::iid, nullptr, factory.put_void()),
      S_OK);
  EXPECT_TRUE(factory.as<ID2D1Factory>());
  ComPtr<ID2D1Device> device;
  ASSERT_EQ(factory->CreateDevice(make_dxgi_device().get(), device.put()), S_OK);
  ComPtr<ID2D1DeviceContext> context;
  ASSERT_EQ(device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_ENABLE_MULTITHREADED_OPTIMIZATIONS,
                                        context.put()),
            S_OK);
  // A new context: identity transform, 96 DPI, no target.
  D2D1_MATRIX_3X2_F transform{};
  // The matrix starts zeroed, so a GetTransform that wrote nothing would fail the two checks for
  // 1.0.
  context->GetTransform(&transform);
  EXPECT_EQ(transform._11, 1.0f);
  EXPECT_EQ(transform._22, 1.0f);
  EXPECT_EQ(transform._31, 0.0f);
  float dpi_x = 0, dpi_y = 0;
  context->GetDpi(&dpi_x, &dpi_y);
  EXPECT_EQ(dpi_x, 96.0f);
  EXPECT_EQ(dpi_y, 96.0f);
  ComPtr<ID2D1Image> target;
  context->GetTarget(target.put());
  EXPECT_FALSE(target);
  ComPtr<ID2D1Device> of_context;
  context->GetDevice(of_context.put());
  EXPECT_EQ(of_context.get(), device.get());
  ComPtr<ID2D1Factory> of_device;
  device->GetFactory(of_device.put());
  // Both sides are compared as ID2D1Factory pointers, because the factory is held here through the
  // derived ID2D1Factory1.
  EXPECT_EQ(of_device.get(), factory.as<ID2D1Factory>().get());
}

TEST(D2D1CreateFactory, RefusesWhatItCannotMake) {
  // Starts as a non-null value, so the later check for null shows that the refused call itself
  // wrote the null.
  void* factory = &factory;
  // The declared factory types are 0 and 1, which makes 2 the first value outside them; the
  // interface asked for is a valid one, so the type alone is refused.
  EXPECT_EQ(D2D1CreateFactory(static_cast<D2D1_FACTORY_TYPE>(2), ID2D1Factory1::iid, nullptr, &factory),
            E_INVALIDARG);
  EXPECT_EQ(factory, nullptr);
  // Here the type is valid and the interface is wrong: a factory cannot answer as a device.
  EXPECT_EQ(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, ID2D1Device::iid, nullptr, &factory),
            E_NOINTERFACE);
  ComPtr<ID2D1Factory1> made;
  ASSERT_EQ(
      D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, ID2D1Factory1::iid, nullptr, made.put_void()),
      S_OK);
  ComPtr<ID2D1Device> device;
  EXPECT_EQ(made->CreateDevice(nullptr, device.put()), E_INVALIDARG);
}

// The pass of the component's drawing context: surface from the image source at an
// offset, target bitmap over it, clip and origin translation, transparent clear.
TEST(DeviceContext, APassOnTheSurfaceImageSourceLandsInTheUpdateRectangle) {
  // Lends just its factory. The device and context below are made separately, because the image
  // and Direct2D must share one DXGI device that the test holds.
  RenderContext r;
  ComPtr<ISurfaceImageSource> image = make_surface_image_source(300, 200);
  auto native = image.as<ISurfaceImageSourceNative>();
  // The component's device: one DXGI device for the surface and for Direct2D.
  ComPtr<IDXGIDevice> dxgi = make_dxgi_device();
  ComPtr<ID2D1Device> device;
  ASSERT_EQ(r.factory->CreateDevice(dxgi.get(), device.put()), S_OK);
  ComPtr<ID2D1DeviceContext> context;
  ASSERT_EQ(device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_ENABLE_MULTITHREADED_OPTIMIZATIONS,
                                        context.put()),
            S_OK);
  ASSERT_EQ(native->SetDevice(dxgi.get()), S_OK);
  // A non-zero offset, different in x and y, makes drawing that ignores it or swaps its parts land
  // on the wrong pixels.
  ASSERT_EQ(TessalindSetSurfaceOffset(image.get(), 16, 32), S_OK);
  // Something presented before, which the pass's clear must remove.
  {
    // The inner scope drops this surface before the next BeginDraw asks for another.
    ComPtr<IDXGISurface> surface;
    POINT offset{};
    ASSERT_EQ(native->BeginDraw(RECT{0, 0, 300, 200}, surface.put(), &offset), S_OK);
    DXGI_MAPPED_RECT mapped{};
    surface->Map(&mapped, DXGI_MAP_WRITE);
    // Covers the margin before the offset as well as the update area: 32 + 200 = 232 rows of 16 +
    // 300 = 316 pixels.
    for (int y = 0; y < 232; ++y)
      for (int x = 0; x < 316; ++x)
        reinterpret_cast<std::uint32_t*>(mapped.pBits + y * mapped.Pitch)[x] = opaque_blue;
    native->EndDraw();
  }
  ComPtr<IDXGISurface> surface;
  POINT offset{};
  ASSERT_EQ(native->BeginDraw(RECT{0, 0, 300, 200}, surface.put(), &offset), S_OK);
  ComPtr<ID2D1Bitmap1> target;
  ASSERT_EQ(context->CreateBitmapFromDxgiSurface(surface.get(), nullptr, target.put()), S_OK);
  context->SetTarget(target.get());
  context->BeginDraw();
  // With the offset (16, 32) the clip is {16, 32, 316, 232} in surface pixels. It is pushed while
  // the transform is still the identity; pushed after the translation it would be shifted twice
  // and start at (32, 64).
  const D2D1_RECT_F clip{float(offset.x), float(offset.y), float(offset.x + 300), float(offset.y + 200)};
  context->PushAxisAlignedClip(&clip, D2D1_ANTIALIAS_MODE_ALIASED);
  const D2D1_MATRIX_3X2_F origin{1, 0, 0, 1, float(offset.x), float(offset.y)};
  context->SetTransform(&origin);
  const D2D1_COLOR_F transparent{0, 0, 0, 0};
  // The clip bounds the clear, so it removes the blue inside the update rectangle. Without it the
  // blue presented earlier would show wherever nothing is drawn.
  context->Clear(&transparent);
  context->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE);
  ComPtr<ID2D1SolidColorBrush> red;
  const D2D1_COLOR_F red_color{1, 0, 0, 1};
  ASSERT_EQ(context->CreateSolidColorBrush(&red_color, nullptr, red.put()), S_OK);
  const D2D1_RECT_F square{0, 0, 10, 10};
  context->FillRectangle(&square, red.get());
  // Drawing past the update rectangle stays inside it.
  const D2D1_RECT_F beyond{295, 195, 320, 240};
  // Translated, this rectangle is {311, 227, 336, 272}, and the clip cuts it to {311, 227, 316,
  // 232}. In the image that leaves x 295 to 299 and y 195 to 199.
  context->FillRectangle(&beyond, red.get());
  const D2D1_MATRIX_3X2_F identity{1, 0, 0, 1, 0, 0};
  context->SetTransform(&identity);
  context->PopAxisAlignedClip();
  EXPECT_EQ(context->EndDraw(nullptr, nullptr), S_OK);
  // The context lets go of the bitmap over the borrowed surface before the image's EndDraw takes
  // that surface back and presents it.
  context->SetTarget(nullptr);
  ASSERT_EQ(native->EndDraw(), S_OK);

  Pixels presented = read_presented(image.get());
  save_picture(presented, "surface_pass");
  // The square is written at (16, 32) in the surface but presented at (0, 0). Its right and bottom
  // edges are exclusive, so (9, 9) is the last red pixel and both 10s are outside.
  EXPECT_EQ(presented.at(0, 0), opaque_red);
  EXPECT_EQ(presented.at(9, 9), opaque_red);
  EXPECT_EQ(presented.at(10, 9), 0u);
  EXPECT_EQ(presented.at(9, 10), 0u);
  EXPECT_EQ(presented.at(150, 100), 0u) << "cleared to transparent";
  EXPECT_EQ(presented.at(299, 199), opaque_red);
  // One pixel left of the second rectangle, which starts at x = 295.
  EXPECT_EQ(presented.at(294, 199), 0u);
}

TEST(DeviceContext, EndDrawReportsMisuseAndStillEndsThePass) {
  struct Case {
    const char* what;
    // Runs the misuse and leaves the pass open; the loop below calls Flush and EndDraw, so an act
    // must not call EndDraw itself.
    std::function<void(RenderContext&)> act;
    HRESULT expected;
  };
  const D2D1_RECT_F rect{0, 0, 4, 4};
  const Case cases[] = {
      {"drawing before BeginDraw",
       [&](RenderContext& r) {
         // The fill comes outside a pass and can return nothing, so its error has to survive the
         // BeginDraw after it and be reported by that pass.
         r.context->FillRectangle(&rect, r.brush(1, 0, 0).get());
         r.context->BeginDraw();
       },
       D2DERR_WRONG_STATE},
      {"BeginDraw twice",
       [](RenderContext& r) {
         r.context->BeginDraw();
         r.context->BeginDraw();
       },
       D2DERR_WRONG_STATE},
      {"a clip left pushed",
       [&](RenderContext& r) {
         r.context->BeginDraw();
         // Nothing is wrong until the pass ends with the clip still there, so only EndDraw can
         // report this case.
         r.context->PushAxisAlignedClip(&rect, D2D1_ANTIALIAS_MODE_ALIASED);
       },
       D2DERR_PUSH_POP_UNBALANCED},
      {"a layer popped as a clip",
       [&](RenderContext& r) {
         r.context->BeginDraw();
         const D2D1_LAYER_PARAMETERS1 p{rect, nullptr, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE, {1, 0, 0, 1, 0, 0},
                                        1,    nullptr, D2D1_LAYER_OPTIONS1_NONE};
         r.context->PushLayer(&p, nullptr);
         // The wrong pop is the first failure, and its code is the one expected. The PopLayer
         // after it must not replace that code, nor may EndDraw report an unbalanced push instead.
         r.context->PopAxisAlignedClip();
         r.context->PopLayer();
       },
       D2DERR_POP_CALL_DID_NOT_MATCH_PUSH},
      {"a pop with nothing pushed",
       [](RenderContext& r) {
         r.context->BeginDraw();
         r.context->PopLayer();
       },
       D2DERR_POP_CALL_DID_NOT_MATCH_PUSH},
      {"drawing without a target",
       [&](RenderContext& r) {
         // The target is taken away before BeginDraw, and the fill is then the call that fails.
         r.context->SetTarget(nullptr);
         r.context->BeginDraw();
         r.context->FillRectangle(&rect, r.brush(1, 0, 0).get());
       },
       D2DERR_WRONG_STATE},
      {"a null brush",
       [&](RenderContext& r) {
         r.context->BeginDraw();
         r.context->FillRectangle(&rect, nullptr);
       },
       E_INVALIDARG},
      {"a text layout whose runs are not handed out",
       [&](RenderContext& r) {
         r.context->BeginDraw();
         // A brush is a live COM object but has none of a text layout's methods, so the refusal
         // has to come before any of those would be called.
         auto not_a_layout = r.brush(0, 0, 0);
         r.context->DrawTextLayout({0, 0}, reinterpret_cast<IDWriteTextLayout*>(not_a_layout.get()),
                                   r.brush(1, 0, 0).get(), D2D1_DRAW_TEXT_OPTIONS_NONE);
       },
       E_NOTIMPL},
      {"a new target while a clip is pushed",
       [&](RenderContext& r) {
         r.context->BeginDraw();
         r.context->PushAxisAlignedClip(&rect, D2D1_ANTIALIAS_MODE_ALIASED);
         // Changing the target under a pushed clip is the failure. The pop after it balances the
         // push, so that an unbalanced stack is not a second error in the same pass.
         r.context->SetTarget(nullptr);
         r.context->PopAxisAlignedClip();
       },
       D2DERR_RENDER_TARGET_HAS_LAYER_OR_CLIPRECT},
      {"a bitmap that is not a target",
       [](RenderContext& r) {
         ComPtr<ID2D1Bitmap1> plain;
         // Null properties leave the bitmap without the target option, which SetTarget requires.
         // The pitch of 8 is two pixels of four bytes.
         r.context->CreateBitmap({2, 2}, nullptr, 8, nullptr, plain.put());
         r.context->BeginDraw();
         r.context->SetTarget(plain.get());
       },
       D2DERR_INVALID_TARGET},
  };
  // A small target is drawn call by call, a large one recorded and rendered at the end: the
  // failures and their tags are the same.
  for (const std::uint32_t side : {16u, 512u})
    for (const Case& c : cases) {
      // A fresh context for each case and size keeps an error kept by one from reaching another.
      RenderContext r(side, side);
      // Set before the misuse, because the tags reported are those in force when the failing call
      // was made.
      r.context->SetTags(7, 9);
      c.act(r);
      // Flush must already return the failure. The unbalanced clip is excepted, as it is no
      // failure until EndDraw, so whatever Flush returns is accepted there.
      if (r.context->Flush(nullptr, nullptr) != c.expected && c.expected != D2DERR_PUSH_POP_UNBALANCED)
        ADD_FAILURE() << c.what << ": Flush reports the failure so far";
      D2D1_TAG tag1 = 0, tag2 = 0;
      // Flush has reported the error once by now, and EndDraw must still return the same code:
      // flushing does not clear it.
      EXPECT_EQ(r.context->EndDraw(&tag1, &tag2), c.expected) << c.what;
      EXPECT_EQ(tag1, 7u) << c.what;
      EXPECT_EQ(tag2, 9u) << c.what;
      // The pass ended cleanly: the next one draws, unclipped, and reports nothing.
      r.context->SetTarget(r.target.get());
      r.context->BeginDraw();
      const D2D1_RECT_F all{0, 0, 16, 16};
      r.context->FillRectangle(&all, r.brush(0, 0, 1).get());
      EXPECT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK) << c.what;
      // The cases push clips and layers of 4 by 4 pixels. Pixel (15, 15) lies outside them, so a
      // clip left over from the failed pass would keep it from turning blue.
      EXPECT_EQ(r.pixels().at(15, 15), opaque_blue) << c.what;
    }
  RenderContext idle;
  EXPECT_EQ(idle.context->EndDraw(nullptr, nullptr), D2DERR_WRONG_STATE) << "EndDraw without BeginDraw";
}

TEST(DeviceContext, EndDrawAfterTheDeviceIsRemovedAsksForANewTarget) {
  ComPtr<IDXGIDevice> dxgi = make_dxgi_device();
  // Supplies the factory alone: the DXGI device inside a RenderContext is out of reach, and this
  // test needs one it can remove.
  RenderContext r;
  ComPtr<ID2D1Device> device;
  ASSERT_EQ(r.factory->CreateDevice(dxgi.get(), device.put()), S_OK);
  ComPtr<ID2D1DeviceContext> context;
  ASSERT_EQ(device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_NONE, context.put()), S_OK);
  ComPtr<ID2D1Bitmap1> target;
  const D2D1_BITMAP_PROPERTIES1 p{{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED},
                                  96,
                                  96,
                                  D2D1_BITMAP_OPTIONS_TARGET,
                                  nullptr};
  ASSERT_EQ(context->CreateBitmap({4, 4}, nullptr, 16, &p, target.put()), S_OK);
  context->SetTarget(target.get());
  context->BeginDraw();
  // The pass must succeed first, so that the failure below can come from nothing but the removal.
  EXPECT_EQ(context->EndDraw(nullptr, nullptr), S_OK);
  ASSERT_EQ(TessalindRemoveDevice(dxgi.get()), S_OK);
  context->BeginDraw();
  // Nothing is drawn in this pass, so EndDraw has to notice the lost device by itself, not through
  // a failed drawing call.
  EXPECT_EQ(context->EndDraw(nullptr, nullptr), D2DERR_RECREATE_TARGET);
}

TEST(DeviceContext, ClearFillsExactlyWhatTheClipsLeave) {
  RenderContext r(8, 8);
  r.context->BeginDraw();
  const D2D1_COLOR_F blue{0, 0, 1, 1}, red{1, 0, 0, 1};
  r.context->Clear(&blue);
  // Nested clips intersect: x from max(1, 2) to min(7, 9) and y from max(1, 3) to min(7, 5) give
  // {2, 3, 7, 5}. That is 10 red pixels among 64, and the loop checks every one.
  const D2D1_RECT_F outer{1, 1, 7, 7}, inner{2, 3, 9, 5};
  r.context->PushAxisAlignedClip(&outer, D2D1_ANTIALIAS_MODE_ALIASED);
  r.context->PushAxisAlignedClip(&inner, D2D1_ANTIALIAS_MODE_ALIASED);
  r.context->Clear(&red);
  r.context->PopAxisAlignedClip();
  r.context->PopAxisAlignedClip();
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  const Pixels p = r.pixels();
  for (std::uint32_t y = 0; y < 8; ++y)
    for (std::uint32_t x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 7 && y >= 3 && y < 5;
      EXPECT_EQ(p.at(x, y), inside ? opaque_red : opaque_blue) << x << "," << y;
    }
}

TEST(DeviceContext, AnAntialiasedClipCoversItsEdgePixelsByArea) {
  RenderContext r(8, 4);
  r.context->BeginDraw();
  // The left edge at 1.5 covers half of pixel 1, so its alpha is 0.5 * 255, about 128. The right
  // edge at 4.25 covers a quarter of pixel 4, about 64. White on an empty target makes alpha equal
  // to coverage.
  const D2D1_RECT_F clip{1.5f, 0, 4.25f, 4};
  r.context->PushAxisAlignedClip(&clip, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
  const D2D1_COLOR_F white{1, 1, 1, 1};
  r.context->Clear(&white);
  r.context->PopAxisAlignedClip();
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  const Pixels p = r.pixels();
  EXPECT_EQ(p.alpha(0, 0), 0);
  EXPECT_NEAR(p.alpha(1, 0), 128, 1);
  EXPECT_EQ(p.alpha(2, 0), 255);
  EXPECT_EQ(p.alpha(3, 0), 255);
  EXPECT_NEAR(p.alpha(4, 0), 64, 1);
  EXPECT_EQ(p.alpha(5, 0), 0);
}

TEST(DeviceContext, FillRectangleIsExactInsideAndHalfOnAHalfCoveredEdge) {
  RenderContext r(8, 8);
  r.context->BeginDraw();
  // The top edge at 2.5 halves row 2 and the right edge at 6.5 halves column 6. The other two
  // edges fall on whole pixels and must stay sharp.
  const D2D1_RECT_F rect{1, 2.5f, 6.5f, 6};
  r.context->FillRectangle(&rect, r.brush(0, 1, 0).get());
  // A translucent colour composes over what is there.
  const D2D1_RECT_F over{0, 0, 2, 2};
  // A brush with zero alpha has to leave the green as it was.
  r.context->FillRectangle(&rect, r.brush(0, 0, 0, 0).get());
  r.context->FillRectangle(&over, r.brush(1, 0, 0, 0.5f).get());
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  const Pixels p = r.pixels();
  EXPECT_EQ(p.at(3, 4), 0xFF00FF00u);
  EXPECT_EQ(p.at(1, 5), 0xFF00FF00u);
  EXPECT_NEAR(p.alpha(3, 2), 128, 1) << "top edge half covered";
  EXPECT_NEAR(p.alpha(6, 4), 128, 1) << "right edge half covered";
  EXPECT_EQ(p.at(0, 4), 0u);
  EXPECT_EQ(p.at(3, 6), 0u);
  // These rows were empty before, so the result is the brush colour premultiplied: 0.5 * 255
  // rounds to 0x80 in alpha, and red is scaled to the same 0x80.
  EXPECT_EQ(p.at(0, 0), 0x80800000u);
}

TEST(DeviceContext, FillEllipseCoversItsAreaWithinOnePercent) {
  RenderContext r(64, 64);
  r.context->BeginDraw();
  const D2D1_ELLIPSE ellipse{{32, 32}, 20, 10};
  r.context->FillEllipse(&ellipse, r.brush(1, 1, 1).get());
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  const Pixels p = r.pixels();
  save_picture(p, "ellipse");
  // The radii 20 and 10 give an area of about 628.3, and the tolerance of 6.28 is one percent of
  // it.
  EXPECT_NEAR(p.covered_area(), 3.14159265 * 20 * 10, 3.14159265 * 2);
  EXPECT_EQ(p.alpha(32, 32), 255);
  // The ellipse spans y 22 to 42 and x 12 to 52, so this point and the next are two pixels beyond
  // its edge.
  EXPECT_EQ(p.alpha(32, 20), 0);
  EXPECT_EQ(p.alpha(10, 32), 0);
}

TEST(DeviceContext, TransformAndDpiMapDipsToPixels) {
  struct Case {
    const char* what;
    float dpi;
    D2D1_MATRIX_3X2_F transform;
    D2D1_RECT_F rect;
    int left, top, right, bottom;  // the pixels expected covered
  };
  // The quarter turn maps (x, y) to (8 - y, x): y from 2 to 5 becomes x from 3 to 6, and x from 1
  // to 3 becomes y from 1 to 3.
  const Case cases[] = {
      {"identity", 96, {1, 0, 0, 1, 0, 0}, {1, 2, 3, 5}, 1, 2, 3, 5},
      {"translation", 96, {1, 0, 0, 1, 4, 1}, {1, 2, 3, 5}, 5, 3, 7, 6},
      {"scale", 96, {2, 0, 0, 3, 0, 0}, {1, 1, 3, 2}, 2, 3, 6, 6},
      {"192 dpi", 192, {1, 0, 0, 1, 0, 0}, {1, 2, 3, 5}, 2, 4, 6, 10},
      {"192 dpi after a translation", 192, {1, 0, 0, 1, 1, 0}, {0, 0, 1, 1}, 2, 0, 4, 2},
      {"rotation by a quarter turn", 96, {0, 1, -1, 0, 8, 0}, {1, 2, 3, 5}, 3, 1, 6, 3},
  };
  for (const Case& c : cases) {
    RenderContext r(12, 12);
    r.context->SetDpi(c.dpi, c.dpi);
    r.context->BeginDraw();
    // The transform works in DIPs and the DPI scale follows it. At 192 DPI the unit square moved
    // by 1 is {1, 0, 2, 1}, then {2, 0, 4, 2} in pixels; scaling first would give {1, 0, 3, 2}.
    r.context->SetTransform(&c.transform);
    r.context->FillRectangle(&c.rect, r.brush(1, 1, 1).get());
    ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK) << c.what;
    const Pixels p = r.pixels();
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        // The mapped edges all fall on pixel boundaries, so alpha must be exactly 255 or 0, with
        // no tolerance.
        ASSERT_EQ(p.alpha(x, y), inside ? 255 : 0) << c.what << " at " << x << "," << y;
      }
  }
  RenderContext r(10, 20);
  r.context->SetDpi(192, 192);
  // The size is in DIPs: 10 by 20 pixels at 192 DPI is 10 * 96 / 192 = 5 by 10.
  const D2D1_SIZE_F size = r.context->GetSize();
  EXPECT_EQ(size.width, 5.0f);
  EXPECT_EQ(size.height, 10.0f);
  float dpi_x = 0, dpi_y = 0;
  // The DPI was 192 until here, so reading 96 afterwards shows a real reset.
  r.context->SetDpi(0, 0);
  r.context->GetDpi(&dpi_x, &dpi_y);
  EXPECT_EQ(dpi_x, 96.0f) << "zero means the default";
  r.context->BeginDraw();
  // SetDpi returns nothing, so a negative value given inside a pass is reported by its EndDraw.
  r.context->SetDpi(-1, 96);
  EXPECT_EQ(r.context->EndDraw(nullptr, nullptr), E_INVALIDARG);
}

TEST(DeviceContext, AliasedModeFillsWholePixelsByTheirCentres) {
  RenderContext r(8, 1);
  r.context->SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
  EXPECT_EQ(r.context->GetAntialiasMode(), D2D1_ANTIALIAS_MODE_ALIASED);
  r.context->BeginDraw();
  // A pixel is filled when its centre is inside. Centres 1.5 to 4.5 lie between 1.4 and 4.6, while
  // 0.5 and 5.5 do not, so pixels 1 to 4 are full although pixels 1 and 4 are partly covered.
  const D2D1_RECT_F rect{1.4f, 0, 4.6f, 1};
  r.context->FillRectangle(&rect, r.brush(1, 1, 1).get());
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  const Pixels p = r.pixels();
  const std::uint8_t expected[] = {0, 255, 255, 255, 255, 0, 0, 0};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(p.alpha(x, 0), expected[x]) << x;
}

TEST(DeviceContext, TheOtherShapeMembersFillAndStrokeTheirShapes) {
  struct Case {
    const char* what;
    void (*draw)(RenderContext&);
    double area;
  };
  const Case cases[] = {
      {"FillRoundedRectangle",
       [](RenderContext& r) {
         // Each rounded corner loses the part of a 5 by 5 square outside its quarter circle. The
         // four together lose (4 - pi) * 25, about 21.5 of the 1200.
         const D2D1_ROUNDED_RECT rr{{8, 8, 48, 38}, 5, 5};
         r.context->FillRoundedRectangle(&rr, r.brush(1, 1, 1).get());
       },
       40.0 * 30 - (4 - 3.14159265) * 25},
      {"DrawRoundedRectangle",
       [](RenderContext& r) {
         const D2D1_ROUNDED_RECT rr{{8, 8, 48, 38}, 5, 5};
         r.context->DrawRoundedRectangle(&rr, r.brush(1, 1, 1).get(), 2, nullptr);
       },
       // Straight sides of 30 and 20, twice, plus a ring of radii 4 and 6, all 2 wide.
       2 * (30 + 20) * 2 + 3.14159265 * (36 - 16)},
      {"DrawEllipse",
       [](RenderContext& r) {
         // The stroke is centred on the outline, so a width of 2 at radius 20 gives a ring from 19
         // to 21.
         const D2D1_ELLIPSE e{{32, 32}, 20, 20};
         r.context->DrawEllipse(&e, r.brush(1, 1, 1).get(), 2, nullptr);
       },
       3.14159265 * (21 * 21 - 19 * 19)},
      {"FillGeometry with an opacity brush",
       [](RenderContext& r) {
         ComPtr<ID2D1RectangleGeometry> rect;
         const D2D1_RECT_F area{0, 0, 10, 10};
         r.factory->CreateRectangleGeometry(&area, rect.put());
         // The opacity brush contributes its alpha and not its black. A half becomes 128 of 255,
         // so 100 pixels count as about 50.2.
         r.context->FillGeometry(rect.get(), r.brush(1, 1, 1).get(), r.brush(0, 0, 0, 0.5f).get());
       },
       50.2},
  };
  for (const Case& c : cases) {
    RenderContext r(64, 64);
    r.context->BeginDraw();
    c.draw(r);
    ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK) << c.what;
    EXPECT_NEAR(r.pixels().covered_area(), c.area, c.area * 0.01) << c.what;
  }
}

TEST(DeviceContext, BadNumbersNeitherCrashNorHangNorFailThePass) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    D2D1_MATRIX_3X2_F transform;
    D2D1_RECT_F rect;
    float width;
  };
  const Case cases[] = {
      {"a NaN corner", {1, 0, 0, 1, 0, 0}, {nan, 0, 8, 8}, 1},
      {"infinite sides", {1, 0, 0, 1, 0, 0}, {-inf, -inf, inf, inf}, 1},
      {"huge coordinates", {1, 0, 0, 1, 0, 0}, {-1e30f, -1e30f, 1e30f, 1e30f}, 1e30f},
      {"a NaN transform", {nan, 0, 0, 1, 0, 0}, {0, 0, 8, 8}, 1},
      {"a collapsing transform", {0, 0, 0, 0, 0, 0}, {0, 0, 8, 8}, 1},
      {"a negative width", {1, 0, 0, 1, 0, 0}, {0, 0, 8, 8}, -3},
      {"an empty rectangle", {1, 0, 0, 1, 0, 0}, {4, 4, 4, 4}, 0},
  };
  for (const Case& c : cases) {
    RenderContext r(16, 16);
    r.context->BeginDraw();
    r.context->SetTransform(&c.transform);
    auto white = r.brush(1, 1, 1);
    r.context->FillRectangle(&c.rect, white.get());
    r.context->DrawRectangle(&c.rect, white.get(), c.width, nullptr);
    // Reuses the row's rectangle as centre and radii, so its NaN, infinite or huge values reach
    // the ellipse code too.
    const D2D1_ELLIPSE e{{c.rect.left, c.rect.top}, c.rect.right, c.rect.bottom};
    r.context->FillEllipse(&e, white.get());
    // The same rectangle and transform also go through the layer, and the rectangle through an
    // antialiased clip.
    const D2D1_LAYER_PARAMETERS1 p{c.rect, nullptr, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE, c.transform,
                                   0.5f,   nullptr, D2D1_LAYER_OPTIONS1_NONE};
    r.context->PushLayer(&p, nullptr);
    r.context->PushAxisAlignedClip(&c.rect, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
    const D2D1_COLOR_F grey{0.5f, 0.5f, 0.5f, 1};
    r.context->Clear(&grey);
    r.context->PopAxisAlignedClip();
    r.context->PopLayer();
    // No pixels are compared; the rule is that such numbers are not an error. The pushes above are
    // popped in reverse, so the stack cannot be what fails.
    EXPECT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK) << c.what;
  }
}

TEST(DeviceContext, ContextsOfOneMultiThreadedFactoryDrawFromSeveralThreads) {
  RenderContext shared(32, 32);
  // One path and one brush used by every thread; each thread its own context and target.
  ComPtr<ID2D1EllipseGeometry> disc;
  const D2D1_ELLIPSE e{{16, 16}, 12, 9};
  ASSERT_EQ(shared.factory->CreateEllipseGeometry(&e, disc.put()), S_OK);
  auto brush = shared.brush(0.2f, 0.6f, 1.0f, 0.5f);
  // Run by the main thread and by each worker thread. It captures the disc and brush by reference,
  // so both must live until the threads are joined.
  auto draw = [&](ID2D1DeviceContext* context) {
    for (int round = 0; round < 50; ++round) {
      context->BeginDraw();
      const D2D1_COLOR_F clear{0, 0, 0, 0};
      // Starting each round from an empty target keeps the half-transparent drawing from building
      // up, so 50 rounds must end with the same pixels as one.
      context->Clear(&clear);
      const D2D1_LAYER_PARAMETERS1 p{{0, 0, 32, 32},          disc.get(), D2D1_ANTIALIAS_MODE_PER_PRIMITIVE,
                                     {1, 0, 0, 1, 0, 0},      0.5f,       nullptr,
                                     D2D1_LAYER_OPTIONS1_NONE};
      context->PushLayer(&p, nullptr);
      context->FillGeometry(disc.get(), brush.get(), nullptr);
      context->DrawGeometry(disc.get(), brush.get(), 3, nullptr);
      context->PopLayer();
      if (context->EndDraw(nullptr, nullptr) != S_OK) ADD_FAILURE() << "a pass failed";
    }
  };
  // The reference picture is drawn before any thread starts, so it owes nothing to concurrent
  // drawing.
  draw(shared.context.get());
  const Pixels expected = shared.pixels();
  constexpr int threads = 4;
  std::vector<ComPtr<ID2D1DeviceContext>> contexts(threads);
  std::vector<ComPtr<ID2D1Bitmap1>> targets(threads);
  const D2D1_BITMAP_PROPERTIES1 p{{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED},
                                  96,
                                  96,
                                  D2D1_BITMAP_OPTIONS_TARGET,
                                  nullptr};
  for (int i = 0; i < threads; ++i) {
    // The contexts come from the device the shared brush was made on, since Direct2D lets brushes
    // be used by contexts of the same device.
    ASSERT_EQ(shared.device->CreateDeviceContext(
                  D2D1_DEVICE_CONTEXT_OPTIONS_ENABLE_MULTITHREADED_OPTIMIZATIONS, contexts[i].put()),
              S_OK);
    ASSERT_EQ(contexts[i]->CreateBitmap({32, 32}, nullptr, 128, &p, targets[i].put()), S_OK);
    contexts[i]->SetTarget(targets[i].get());
  }
  std::vector<std::thread> running;
  for (int i = 0; i < threads; ++i) running.emplace_back(draw, contexts[i].get());
  // Joining first ensures that no thread is still drawing when the targets are mapped below.
  for (std::thread& t : running) t.join();
  for (int i = 0; i < threads; ++i)
    EXPECT_EQ(RenderContext::read_bitmap(targets[i].get()).values, expected.values) << "thread " << i;
}

}  // namespace
