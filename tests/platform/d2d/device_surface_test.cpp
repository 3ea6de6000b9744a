// The software device and the surface image source, as the component creates and uses them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/d2d/device_stack.h"

namespace {

using tessalind::ComPtr;
using namespace tessalind::testing;

// Checks the Direct3D device, its DXGI surfaces and the surface image source, from creation and
// refused arguments to the exact pixels an image presents. The image's order of calls is
// SetDevice, BeginDraw, writing to the borrowed surface at the returned offset, then EndDraw,
// which presents the update area. The later tests repeat this with several worker counts and with
// images large enough for the work to be shared, drawing through a Direct2D context or straight
// into the mapped surface. Their presented pixels must not depend on how the work was divided.
TEST(D3D11CreateDevice, WithTheComponentsArgumentsGivesADeviceOfEveryViewAndAContext) {
  ComPtr<ID3D11Device> device;
  ComPtr<ID3D11DeviceContext> context;
  D3D_FEATURE_LEVEL level{};
  ASSERT_EQ(
      D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT,
                        component_feature_levels, 7, D3D11_SDK_VERSION, device.put(), &level, context.put()),
      S_OK);
  // The first level in the component's list is the one granted.
  EXPECT_EQ(level, D3D_FEATURE_LEVEL_11_1);
  ASSERT_TRUE(context);
  ComPtr<ID3D11Device1> device1 = device.as<ID3D11Device1>();
  ASSERT_TRUE(device1);
  ComPtr<IDXGIDevice> dxgi = device1.as<IDXGIDevice>();
  ASSERT_TRUE(dxgi);
  // One object: every view answers the same identity, and the context names its device.
  EXPECT_EQ(dxgi.as<IUnknown>().get(), device.as<IUnknown>().get());
  ComPtr<ID3D11Device> of_context;
  context->GetDevice(of_context.put());
  EXPECT_EQ(of_context.as<IUnknown>().get(), device.as<IUnknown>().get());
}

TEST(D3D11CreateDevice, RefusesWhatItCannotServe) {
  struct Case {
    const char* what;
    D3D_DRIVER_TYPE driver;
    UINT sdk;
    const D3D_FEATURE_LEVEL* levels;
    UINT count;
  };
  // An array with one value that is none of the listed feature levels, so nothing in it can be
  // granted.
  const D3D_FEATURE_LEVEL unknown_level[] = {static_cast<D3D_FEATURE_LEVEL>(0x1234)};
  // Each row has one thing wrong, and "levels missing" is a count of 3 with no array behind it.
  const Case cases[] = {
      {"reference driver", D3D_DRIVER_TYPE_REFERENCE, D3D11_SDK_VERSION, nullptr, 0},
      {"other SDK version", D3D_DRIVER_TYPE_HARDWARE, 6, nullptr, 0},
      {"levels missing", D3D_DRIVER_TYPE_HARDWARE, D3D11_SDK_VERSION, nullptr, 3},
      {"no known level", D3D_DRIVER_TYPE_HARDWARE, D3D11_SDK_VERSION, unknown_level, 1},
  };
  for (const Case& c : cases) {
    // Starts non-null, so the check after the call shows that a refusal clears the output.
    ID3D11Device* device = reinterpret_cast<ID3D11Device*>(&device);
    EXPECT_EQ(
        D3D11CreateDevice(nullptr, c.driver, nullptr, 0, c.levels, c.count, c.sdk, &device, nullptr, nullptr),
        E_INVALIDARG)
        << c.what;
    EXPECT_EQ(device, nullptr) << c.what;
  }
}

TEST(DxgiDevice, MakesZeroedB8G8R8A8SurfacesThatMapTheirRows) {
  ComPtr<IDXGIDevice> device = make_dxgi_device();
  const DXGI_SURFACE_DESC desc{5, 3, DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0}};
  ComPtr<IDXGISurface> surface;
  ASSERT_EQ(device->CreateSurface(&desc, 1, 0, nullptr, surface.put()), S_OK);
  DXGI_SURFACE_DESC got{};
  ASSERT_EQ(surface->GetDesc(&got), S_OK);
  EXPECT_EQ(got.Width, 5u);
  EXPECT_EQ(got.Height, 3u);
  EXPECT_EQ(got.Format, DXGI_FORMAT_B8G8R8A8_UNORM);
  DXGI_MAPPED_RECT mapped{};
  ASSERT_EQ(surface->Map(&mapped, DXGI_MAP_READ), S_OK);
  // Rows are packed: 5 pixels of 4 bytes make 20, and the three rows below are 60 zero bytes.
  EXPECT_EQ(mapped.Pitch, 20);
  for (int i = 0; i < 20 * 3; ++i) ASSERT_EQ(mapped.pBits[i], 0);
  EXPECT_EQ(surface->Unmap(), S_OK);
  ComPtr<IDXGIDevice> owner;
  ASSERT_EQ(surface->GetDevice(IDXGIDevice::iid, owner.put_void()), S_OK);
  EXPECT_EQ(owner.get(), device.get());

  // A zero width, a format other than B8G8R8A8, and a width one above 16384, Direct3D 11's limit
  // for a 2D texture.
  const DXGI_SURFACE_DESC refused[] = {
      {0, 3, DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0}},
      {5, 3, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}},
      {16385, 1, DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0}},
  };
  for (const DXGI_SURFACE_DESC& d : refused) {
    ComPtr<IDXGISurface> none;
    EXPECT_TRUE(FAILED(device->CreateSurface(&d, 1, 0, nullptr, none.put()))) << d.Width << "x" << d.Height;
    EXPECT_FALSE(none);
  }
}

TEST(SurfaceImageSource, CreateInstanceWithDimensionsRefusesSizesItCannotHave) {
  ComPtr<ISurfaceImageSourceFactory> factory;
  const tessalind::HString name(u"Windows.UI.Xaml.Media.Imaging.SurfaceImageSource");
  ASSERT_EQ(RoGetActivationFactory(name.get(), ISurfaceImageSourceFactory::iid, factory.put_void()), S_OK);
  struct Case {
    std::int32_t width, height;
    HRESULT expected;
  };
  // Zero and negative sizes are invalid arguments, while positive sizes that are too large fail as
  // out of memory. The last row shows that 16384 is still accepted.
  const Case cases[] = {{0, 10, E_INVALIDARG},
                        {10, -1, E_INVALIDARG},
                        {16777217, 1, E_OUTOFMEMORY},
                        {1, 2147483647, E_OUTOFMEMORY},
                        {16384, 1, S_OK}};
  for (const Case& c : cases) {
    ComPtr<ISurfaceImageSource> image;
    EXPECT_EQ(factory->CreateInstanceWithDimensions(c.width, c.height, nullptr, nullptr, image.put()),
              c.expected)
        << c.width << "x" << c.height;
    // A refused size must also leave the output null, not just return an error.
    EXPECT_EQ(bool(image), c.expected == S_OK);
  }
  ComPtr<ISurfaceImageSource> aggregated;
  // Any object will do as the outer one, since aggregation is refused whatever it is; the factory
  // is simply at hand.
  ComPtr<IInspectable> outer = factory.as<IInspectable>();
  EXPECT_EQ(factory->CreateInstanceWithDimensions(4, 4, outer.get(), nullptr, aggregated.put()),
            CLASS_E_NOAGGREGATION);
}

TEST(SurfaceImageSource, AnswersTheImageSourceAndNativeInterfacesAndNamesItsClass) {
  ComPtr<ISurfaceImageSource> image = make_surface_image_source(800, 600);
  ASSERT_TRUE(image);
  EXPECT_TRUE(image.as<IImageSource>());
  EXPECT_TRUE(image.as<ISurfaceImageSourceNative>());
  tessalind::HString name;
  ASSERT_EQ(image->GetRuntimeClassName(name.put()), S_OK);
  EXPECT_EQ(name.view(), u"Windows.UI.Xaml.Media.Imaging.SurfaceImageSource");
  // No device has been set and nothing drawn, yet the image already has its full size and can be
  // read.
  Pixels presented = read_presented(image.get());
  EXPECT_EQ(presented.width, 800u);
  EXPECT_EQ(presented.height, 600u);
  EXPECT_EQ(presented.at(799, 599), 0u) << "a new image is transparent";
}

// Fills the surface a BeginDraw handed out with one value over the update area.
void fill_update_area(IDXGISurface* surface, POINT offset, RECT update, std::uint32_t value) {
  DXGI_MAPPED_RECT mapped{};
  ASSERT_EQ(surface->Map(&mapped, DXGI_MAP_WRITE), S_OK);
  // The update rectangle gives the size alone; the position comes from the offset. For {10, 20,
  // 110, 70} at offset (16, 32) the writes go to surface x 16 to 115 and y 32 to 81.
  for (int y = 0; y < update.bottom - update.top; ++y)
    for (int x = 0; x < update.right - update.left; ++x)
      reinterpret_cast<std::uint32_t*>(mapped.pBits + (offset.y + y) * mapped.Pitch)[offset.x + x] = value;
  surface->Unmap();
}

TEST(SurfaceImageSource, PresentsTheUpdateAreaAtTheOffsetItHandsOut) {
  ComPtr<ISurfaceImageSource> image = make_surface_image_source(300, 200);
  auto native = image.as<ISurfaceImageSourceNative>();
  ASSERT_EQ(native->SetDevice(make_dxgi_device().get()), S_OK);
  ASSERT_EQ(TessalindSetSurfaceOffset(image.get(), 16, 32), S_OK);
  ComPtr<IDXGISurface> surface;
  POINT offset{};
  // Neither the area's corner nor its size matches the offset, so mixing up image and surface
  // coordinates shows.
  const RECT update{10, 20, 110, 70};
  ASSERT_EQ(native->BeginDraw(update, surface.put(), &offset), S_OK);
  EXPECT_EQ(offset.x, 16);
  EXPECT_EQ(offset.y, 32);
  DXGI_SURFACE_DESC desc{};
  surface->GetDesc(&desc);
  // The surface must hold the offset plus the area: 16 + 100 = 116 wide and 32 + 50 = 82 high. It
  // may be larger.
  EXPECT_GE(desc.Width, 116u);
  EXPECT_GE(desc.Height, 82u);
  fill_update_area(surface.get(), offset, update, 0xFF102030);
  // Nothing shows before EndDraw.
  EXPECT_EQ(read_presented(image.get()).at(10, 20), 0u);
  ASSERT_EQ(native->EndDraw(), S_OK);
  Pixels presented = read_presented(image.get());
  // Right and bottom are exclusive, so (109, 69) is the last pixel written and the three points
  // after it lie just outside.
  EXPECT_EQ(presented.at(10, 20), 0xFF102030u);
  EXPECT_EQ(presented.at(109, 69), 0xFF102030u);
  EXPECT_EQ(presented.at(9, 20), 0u);
  EXPECT_EQ(presented.at(110, 69), 0u);
  EXPECT_EQ(presented.at(109, 70), 0u);

  // A second, partial update starts from what was presented and keeps the rest.
  ASSERT_EQ(native->BeginDraw(RECT{50, 40, 60, 50}, surface.put(), &offset), S_OK);
  DXGI_MAPPED_RECT mapped{};
  surface->Map(&mapped, DXGI_MAP_READ);
  // The second area lies inside the first, so its first pixel must already hold the presented
  // value before anything is written.
  EXPECT_EQ(reinterpret_cast<std::uint32_t*>(mapped.pBits + offset.y * mapped.Pitch)[offset.x], 0xFF102030u);
  ASSERT_EQ(native->EndDraw(), S_OK);
  // This pixel is outside the second update and must survive its EndDraw.
  EXPECT_EQ(read_presented(image.get()).at(10, 20), 0xFF102030u);
}

TEST(SurfaceImageSource, BeginDrawRefusesMisuse) {
  ComPtr<ISurfaceImageSource> image = make_surface_image_source(64, 32);
  auto native = image.as<ISurfaceImageSourceNative>();
  ComPtr<IDXGISurface> surface;
  POINT offset{};
  // BeginDraw needs a device; the same call succeeds further down, after SetDevice.
  EXPECT_EQ(native->BeginDraw(RECT{0, 0, 64, 32}, surface.put(), &offset), DXGI_ERROR_INVALID_CALL)
      << "no device";
  EXPECT_EQ(native->EndDraw(), DXGI_ERROR_INVALID_CALL) << "no open draw";
  ASSERT_EQ(native->SetDevice(make_dxgi_device().get()), S_OK);
  // For a 64 by 32 image: one column too wide, a negative left, zero width, left and right
  // reversed, and one row too high.
  const RECT outside[] = {{0, 0, 65, 32}, {-1, 0, 10, 10}, {5, 5, 5, 10}, {10, 10, 5, 20}, {0, 0, 64, 33}};
  for (const RECT& r : outside) {
    EXPECT_EQ(native->BeginDraw(r, surface.put(), &offset), E_INVALIDARG) << r.left << "," << r.top;
    EXPECT_FALSE(surface);
  }
  ASSERT_EQ(native->BeginDraw(RECT{0, 0, 64, 32}, surface.put(), &offset), S_OK);
  // A separate pointer keeps the surface of the open draw apart from the refused call's output.
  ComPtr<IDXGISurface> second;
  EXPECT_EQ(native->BeginDraw(RECT{0, 0, 64, 32}, second.put(), &offset), DXGI_ERROR_INVALID_CALL)
      << "draw already open";
  // The refused second BeginDraw must leave the first draw open, so that this EndDraw still
  // succeeds.
  EXPECT_EQ(native->EndDraw(), S_OK);
  EXPECT_EQ(TessalindSetSurfaceOffset(image.get(), -1, 0), E_INVALIDARG);
  // An object that is no surface image source is refused, even though it is a valid COM object.
  EXPECT_EQ(TessalindSetSurfaceOffset(make_dxgi_device().get(), 0, 0), E_INVALIDARG);
  // A row needs 64 * 4 = 256 bytes, so a stride of 255 is one short. The size passed is ample,
  // which leaves the stride as the reason. The call must refuse before writing, as the destination
  // is just the small offset variable.
  EXPECT_EQ(TessalindReadPresentedPixels(image.get(), 255, 1 << 20, reinterpret_cast<std::uint8_t*>(&offset),
                                         nullptr, nullptr),
            E_INVALIDARG)
      << "stride below a row";
  // One row short: 31 rows of 256 bytes, where the image has 32. The stride is right this time.
  std::vector<std::uint8_t> small(64 * 4 * 31);
  EXPECT_EQ(TessalindReadPresentedPixels(image.get(), 256, static_cast<std::uint32_t>(small.size()),
                                         small.data(), nullptr, nullptr),
            E_INVALIDARG)
      << "buffer below the image";
}

TEST(SurfaceImageSource, ReportsDeviceRemovalUntilANewDeviceIsSet) {
  ComPtr<ISurfaceImageSource> image = make_surface_image_source(8, 8);
  auto native = image.as<ISurfaceImageSourceNative>();
  ComPtr<IDXGIDevice> device = make_dxgi_device();
  ASSERT_EQ(native->SetDevice(device.get()), S_OK);
  ASSERT_EQ(TessalindRemoveDevice(device.get()), S_OK);
  ComPtr<IDXGISurface> surface;
  POINT offset{};
  // Asking twice shows that the error stays and is not used up by the first report.
  for (int attempt = 0; attempt < 2; ++attempt)
    EXPECT_EQ(native->BeginDraw(RECT{0, 0, 8, 8}, surface.put(), &offset), DXGI_ERROR_DEVICE_REMOVED);
  EXPECT_FALSE(surface);
  ComPtr<IDXGISurface> on_removed;
  const DXGI_SURFACE_DESC desc{1, 1, DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0}};
  EXPECT_EQ(device->CreateSurface(&desc, 1, 0, nullptr, on_removed.put()), DXGI_ERROR_DEVICE_REMOVED);
  // SetDevice accepts the removed device, and the loss shows up again at the next BeginDraw.
  ASSERT_EQ(native->SetDevice(device.get()), S_OK);
  EXPECT_EQ(native->BeginDraw(RECT{0, 0, 8, 8}, surface.put(), &offset), DXGI_ERROR_DEVICE_REMOVED)
      << "the same removed device again";
  // A working device is all the image needs to recover; the image itself is not made again.
  ASSERT_EQ(native->SetDevice(make_dxgi_device().get()), S_OK);
  EXPECT_EQ(native->BeginDraw(RECT{0, 0, 8, 8}, surface.put(), &offset), S_OK);
  EXPECT_EQ(native->EndDraw(), S_OK);
  // Only a device can be removed: an image and a null pointer are both refused.
  EXPECT_EQ(TessalindRemoveDevice(image.get()), E_INVALIDARG);
  EXPECT_EQ(TessalindRemoveDevice(nullptr), E_INVALIDARG);
}

TEST(SurfaceImageSource, AnOpaqueImagePresentsFullAlpha) {
  ComPtr<ISurfaceImageSourceFactory> factory;
  const tessalind::HString name(u"Windows.UI.Xaml.Media.Imaging.SurfaceImageSource");
  ASSERT_EQ(RoGetActivationFactory(name.get(), ISurfaceImageSourceFactory::iid, factory.put_void()), S_OK);
  ComPtr<ISurfaceImageSource> image;
  ASSERT_EQ(factory->CreateInstanceWithDimensionsAndOpacity(2, 2, true, nullptr, nullptr, image.put()), S_OK);
  auto native = image.as<ISurfaceImageSourceNative>();
  native->SetDevice(make_dxgi_device().get());
  ComPtr<IDXGISurface> surface;
  POINT offset{};
  ASSERT_EQ(native->BeginDraw(RECT{0, 0, 2, 2}, surface.put(), &offset), S_OK);
  // The value has zero alpha and a little blue. An opaque image presents it with alpha 0xFF and
  // its colour unchanged, as 0xFF000010.
  fill_update_area(surface.get(), offset, RECT{0, 0, 2, 2}, 0x00000010);
  native->EndDraw();
  EXPECT_EQ(read_presented(image.get()).at(1, 1), 0xFF000010u);
}

// A surface image source with a device, and a drawing context of a factory with `workers`
// workers on that device.
struct ImageDrawer {
  ComPtr<IDXGIDevice> dxgi;
  ComPtr<ID2D1Factory1> factory;
  ComPtr<ID2D1Device> device;
  ComPtr<ID2D1DeviceContext> context;
  ComPtr<ISurfaceImageSource> image;
  ComPtr<ISurfaceImageSourceNative> native;

  ImageDrawer(int workers, int width, int height, bool opaque = false) {
    // The variable is set while the DXGI device and the factory are made and removed straight
    // after, so these two take this count and objects made later do not inherit it.
    setenv("TESSALIND_WORKERS", std::to_string(workers).c_str(), 1);
    dxgi = make_dxgi_device();
    factory = RenderContext::new_factory();
    unsetenv("TESSALIND_WORKERS");
    EXPECT_EQ(factory->CreateDevice(dxgi.get(), device.put()), S_OK);
    EXPECT_EQ(device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_NONE, context.put()), S_OK);
    ComPtr<ISurfaceImageSourceFactory> images;
    const tessalind::HString name(u"Windows.UI.Xaml.Media.Imaging.SurfaceImageSource");
    EXPECT_EQ(RoGetActivationFactory(name.get(), ISurfaceImageSourceFactory::iid, images.put_void()), S_OK);
    EXPECT_EQ(
        images->CreateInstanceWithDimensionsAndOpacity(width, height, opaque, nullptr, nullptr, image.put()),
        S_OK);
    native = image.as<ISurfaceImageSourceNative>();
    // The image and the Direct2D device share one DXGI device, so a surface handed out by the
    // image can become the context's target.
    EXPECT_EQ(native->SetDevice(dxgi.get()), S_OK);
  }

  // The image's BeginDraw of `area`; a pass of the context on the surface, drawing `draw` at
  // the offset; `after` with the surface, the pass's target and the offset; the image's EndDraw.
  using After = std::function<void(IDXGISurface*, ID2D1Bitmap1*, POINT)>;
  // An ASSERT in here leaves this function and not the test that called it, which then goes on to
  // its own checks.
  void pass(RECT area, const std::function<void(ID2D1DeviceContext*)>& draw, const After& after = {}) {
    ComPtr<IDXGISurface> surface;
    POINT offset{};
    ASSERT_EQ(native->BeginDraw(area, surface.put(), &offset), S_OK);
    ComPtr<ID2D1Bitmap1> target;
    ASSERT_EQ(context->CreateBitmapFromDxgiSurface(surface.get(), nullptr, target.put()), S_OK);
    context->SetTarget(target.get());
    context->BeginDraw();
    // The offset is added for the caller, so draw works in coordinates that start at the update's
    // corner. There is no clip: an unclipped Clear covers the whole surface.
    const D2D1_MATRIX_3X2_F at{1, 0, 0, 1, float(offset.x), float(offset.y)};
    context->SetTransform(&at);
    draw(context.get());
    ASSERT_EQ(context->EndDraw(nullptr, nullptr), S_OK);
    context->SetTarget(nullptr);
    // Runs in the gap after the context's pass and before the image's EndDraw. An empty function
    // is skipped.
    if (after) after(surface.get(), target.get(), offset);
    ASSERT_EQ(native->EndDraw(), S_OK);
  }
};

constexpr D2D1_COLOR_F red{1, 0, 0, 1}, blue{0, 0, 1, 1}, none{0, 0, 0, 0};
constexpr std::uint32_t opaque_red = 0xFFFF0000u, opaque_blue = 0xFF0000FFu;
// Large enough for a pass over all of it to be drawn in bands.
constexpr int banded_width = 2048, banded_height = 1100;

// A drawing pass on a borrowed surface: the update area starts as what was presented, whether
// the pass is drawn call by call or in bands, unless what the pass draws first replaces it.
TEST(SurfaceImageSource, APassOnTheSurfaceStartsFromWhatWasPresentedUnlessItClearsItFirst) {
  // Inset on each side, so the update is 2016 by 1084 pixels and a border of the first picture
  // stays outside it.
  const RECT update{16, 8, banded_width - 16, banded_height - 8};
  // The same size with its corner at zero, as pass moves the origin to the update's corner.
  const D2D1_RECT_F whole{0, 0, float(update.right - update.left), float(update.bottom - update.top)};
  struct Case {
    const char* what;
    std::function<void(ID2D1DeviceContext*)> draw;
    // Zero is free to mean a blended pixel, because each result expected here is opaque.
    std::uint32_t middle, left_edge, right_edge;  // presented at those points of the update; 0: blended
  };
  const auto clear_in = [&](ID2D1DeviceContext* c, D2D1_RECT_F clip, D2D1_ANTIALIAS_MODE mode) {
    c->PushAxisAlignedClip(&clip, mode);
    c->Clear(&blue);
    c->PopAxisAlignedClip();
  };
  const Case cases[] = {
      {"a transparent fill over it all",
       [&](ID2D1DeviceContext* c) {
         // The fill covers everything but changes nothing, so the earlier red has to be brought
         // into the surface. Treating any covering fill as a replacement would lose it.
         ComPtr<ID2D1SolidColorBrush> clear_brush;
         c->CreateSolidColorBrush(&none, nullptr, clear_brush.put());
         c->FillRectangle(&whole, clear_brush.get());
       },
       opaque_red, opaque_red, opaque_red},
      {"a clear", [&](ID2D1DeviceContext* c) { c->Clear(&blue); }, opaque_blue, opaque_blue, opaque_blue},
      {"a clear of the left half",
       [&](ID2D1DeviceContext* c) {
         // The clear ends at 2016 / 2 = 1008. The middle point is image x 1034, or 1018 within the
         // update, so it is just past that edge and stays red.
         clear_in(c, {0, 0, whole.right / 2, whole.bottom}, D2D1_ANTIALIAS_MODE_ALIASED);
       },
       opaque_red, opaque_blue, opaque_red},
      {"a clear under a clip half a pixel in, antialiased",
       [&](ID2D1DeviceContext* c) {
         // Each corner pixel is covered half in x and half in y, which makes a quarter. Blue over
         // red gives about 0x40 blue and 0xBF red; over zeroes the red would be missing.
         clear_in(c, {0.5f, 0.5f, whole.right - 0.5f, whole.bottom - 0.5f},
                  D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
       },
       opaque_blue, 0, 0},
      {"a clear inside a layer",
       [&](ID2D1DeviceContext* c) {
         const D2D1_LAYER_PARAMETERS1 layer = layer_parameters(whole);
         c->PushLayer(&layer, nullptr);
         // This clears the layer's own content and not the target, so popping the layer adds
         // nothing and the red remains.
         c->Clear(&none);
         c->PopLayer();
       },
       opaque_red, opaque_red, opaque_red},
  };
  // One worker and eight give the two ways of drawing the comment above the test names, call by
  // call and in bands.
  for (const int workers : {1, 8})
    for (const Case& c : cases) {
      const std::string where = std::string(c.what) + ", " + std::to_string(workers) + " workers";
      ImageDrawer drawer(workers, banded_width, banded_height);
      // Each BeginDraw hands out a surface of its own size: the second one starts zeroed, so
      // only the presented pixels make it red.
      drawer.pass(RECT{0, 0, banded_width, banded_height}, [&](ID2D1DeviceContext* d) { d->Clear(&red); });
      // The draw under test uses the smaller update, after the pass above has presented red over
      // the whole image.
      drawer.pass(update, c.draw);
      const Pixels presented = read_presented(drawer.image.get());
      // Compares exactly when a colour is given and by ranges for a blended pixel, whose rounding
      // may differ a little.
      const auto expect = [&](int x, int y, std::uint32_t wanted, const char* point) {
        const std::uint32_t got = presented.at(std::uint32_t(x), std::uint32_t(y));
        if (wanted)
          EXPECT_EQ(got, wanted) << where << ", " << point;
        else  // the edge pixel is blue a quarter over the red, not over zeroes
          EXPECT_TRUE((got >> 16 & 0xFF) > 0x80 && (got & 0xFF) > 0x20 && got >> 24 == 0xFF)
              << where << ", " << point << ": " << std::hex << got;
      };
      expect(banded_width / 2 + 10, banded_height / 2, c.middle, "middle");
      expect(update.left, update.top, c.left_edge, "top left corner");
      expect(update.right - 1, update.bottom - 1, c.right_edge, "bottom right corner");
      // The pixel diagonally outside the update's corner shows that presenting did not spill over.
      expect(update.left - 1, update.top - 1, opaque_red, "outside the update");
    }
}

// A pass that ends on the surface may present its bands as it finishes them; whatever changes
// the surface after it, before the image's EndDraw, is presented too.
TEST(SurfaceImageSource, WhatChangesTheSurfaceAfterAPassEndsIsPresentedToo) {
  const RECT all{0, 0, banded_width, banded_height};
  static constexpr std::uint32_t written = 0xFF123456u;
  // Lies in the left half, which the pass paints blue, so blue means the later change was lost.
  // These constants are static so that the lambdas below can use them without capturing.
  static constexpr UINT32 x = 300, y = 700;  // where the changes are made
  struct Case {
    const char* what;
    ImageDrawer::After after;
    std::uint32_t presented;  // at (x, y)
  };
  const Case cases[] = {
      {"nothing", {}, opaque_blue},
      {"a write through the surface's map",
       [](IDXGISurface* surface, ID2D1Bitmap1*, POINT offset) {
         DXGI_MAPPED_RECT mapped{};
         ASSERT_EQ(surface->Map(&mapped, DXGI_MAP_WRITE), S_OK);
         // Written straight into memory after the context has finished with the surface, so no
         // drawing call tells the image of this change.
         reinterpret_cast<std::uint32_t*>(mapped.pBits + (offset.y + y) * mapped.Pitch)[offset.x + x] =
             written;
         surface->Unmap();
       },
       written},
      {"CopyFromMemory into the target",
       [](IDXGISurface*, ID2D1Bitmap1* target, POINT offset) {
         // A rectangle of one pixel at the offset plus (300, 700); the source pitch of 4 is one
         // pixel.
         const D2D1_RECT_U one{UINT32(offset.x) + x, UINT32(offset.y) + y, UINT32(offset.x) + x + 1,
                               UINT32(offset.y) + y + 1};
         ASSERT_EQ(target->CopyFromMemory(&one, &written, 4), S_OK);
       },
       written},
      {"a pass of another context, drawn call by call",
       [](IDXGISurface* surface, ID2D1Bitmap1*, POINT offset) {
         ComPtr<IDXGIDevice> dxgi;
         // The device is taken from the surface, so this second factory and context share nothing
         // with the drawer but the DXGI device.
         ASSERT_EQ(surface->GetDevice(IDXGIDevice::iid, dxgi.put_void()), S_OK);
         // One worker makes this pass draw directly, even when the pass before it was drawn in
         // bands by eight.
         setenv("TESSALIND_WORKERS", "1", 1);
         ComPtr<ID2D1Factory1> factory = RenderContext::new_factory();
         unsetenv("TESSALIND_WORKERS");
         ComPtr<ID2D1Device> device;
         ASSERT_EQ(factory->CreateDevice(dxgi.get(), device.put()), S_OK);
         ComPtr<ID2D1DeviceContext> context;
         ASSERT_EQ(device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_NONE, context.put()), S_OK);
         ComPtr<ID2D1Bitmap1> target;
         ASSERT_EQ(context->CreateBitmapFromDxgiSurface(surface, nullptr, target.put()), S_OK);
         context->SetTarget(target.get());
         context->BeginDraw();
         // Each channel is a byte divided by 255, so it converts back to the same byte and the
         // pixel can be compared with 0xFF123456.
         const D2D1_COLOR_F colour{0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1};
         ComPtr<ID2D1SolidColorBrush> fill;
         context->CreateSolidColorBrush(&colour, nullptr, fill.put());
         const D2D1_RECT_F one{float(offset.x + x), float(offset.y + y), float(offset.x + x + 1),
                               float(offset.y + y + 1)};
         context->FillRectangle(&one, fill.get());
         ASSERT_EQ(context->EndDraw(nullptr, nullptr), S_OK);
       },
       written},
  };
  for (const int workers : {1, 8})
    for (const bool opaque : {false, true})
      for (const Case& c : cases) {
        const std::string where =
            std::string(c.what) + ", " + std::to_string(workers) + " workers" + (opaque ? ", opaque" : "");
        ImageDrawer drawer(workers, banded_width, banded_height, opaque);
        // The first pass presents red everywhere, so anything stale in the second pass would show
        // as red.
        drawer.pass(all, [](ID2D1DeviceContext* d) { d->Clear(&red); });
        const D2D1_RECT_F left{0, 0, banded_width / 2.0f, float(banded_height)};
        drawer.pass(
            all,
            [&](ID2D1DeviceContext* d) {
              // Clearing first replaces the old content. The blue fill then covers x below 1024,
              // leaving the right half transparent.
              d->Clear(&none);
              ComPtr<ID2D1SolidColorBrush> fill;
              d->CreateSolidColorBrush(&blue, nullptr, fill.put());
              d->FillRectangle(&left, fill.get());
            },
            c.after);
        const Pixels presented = read_presented(drawer.image.get());
        EXPECT_EQ(presented.at(x, y), c.presented) << where;
        // Transparent where nothing was drawn; an opaque image shows it black.
        EXPECT_EQ(presented.at(banded_width - 1, banded_height - 1), opaque ? 0xFF000000u : 0u) << where;
      }
}

// A surface still borrowed when its image goes holds what was presented there.
TEST(SurfaceImageSource, ASurfaceBorrowedWhenItsImageGoesHoldsWhatWasPresented) {
  ComPtr<IDXGIDevice> device = make_dxgi_device();
  ComPtr<ISurfaceImageSource> image = make_surface_image_source(600, 400);
  auto native = image.as<ISurfaceImageSourceNative>();
  ASSERT_EQ(native->SetDevice(device.get()), S_OK);
  ComPtr<IDXGISurface> surface;
  POINT offset{};
  ASSERT_EQ(native->BeginDraw(RECT{0, 0, 600, 400}, surface.put(), &offset), S_OK);
  fill_update_area(surface.get(), offset, RECT{0, 0, 600, 400}, 0xFF102030u);
  ASSERT_EQ(native->EndDraw(), S_OK);
  // The area is 200 by 200 and lies inside what was just presented. The draw is left open on
  // purpose.
  ASSERT_EQ(native->BeginDraw(RECT{100, 50, 300, 250}, surface.put(), &offset), S_OK);
  // Both pointers refer to the same image, so both must be released for it to go while the surface
  // is still borrowed.
  native = nullptr;
  image = nullptr;
  DXGI_MAPPED_RECT mapped{};
  ASSERT_EQ(surface->Map(&mapped, DXGI_MAP_READ), S_OK);
  EXPECT_EQ(
      reinterpret_cast<const std::uint32_t*>(mapped.pBits + (offset.y + 199) * mapped.Pitch)[offset.x + 199],
      0xFF102030u);
  surface->Unmap();
}

}  // namespace

// Large updates, whose copies into the surface and out to the presented pixels are shared
// among the device's workers, beside small ones that stay on the calling thread: at every
// worker count, each BeginDraw hands out what was presented there and each EndDraw presents
// exactly the update area, wherever the offset puts it in the surface.
TEST(SurfaceImageSource, LargeAndSmallUpdatesAtOffsetsPresentTheSamePixelsAtEveryWorkerCount) {
  constexpr int width = 2048, height = 1100;
  struct Update {
    RECT area;
    POINT offset;
  };
  // The whole image, a large inset area, a small one of 65 by 53, and one moved 400 rows down its
  // surface. They overlap, so later updates begin on pixels that earlier ones presented.
  const Update updates[] = {{{0, 0, width, height}, {0, 0}},
                            {{20, 10, width - 8, height - 10}, {13, 29}},
                            {{5, 7, 70, 60}, {3, 0}},
                            {{0, 40, width, height}, {0, 400}}};
  for (const int workers : {1, 2, 3, 8})
    for (const bool opaque : {false, true}) {
      setenv("TESSALIND_WORKERS", std::to_string(workers).c_str(), 1);
      // The image copies on its device's workers, so the device is the one object that has to be
      // made under the variable.
      ComPtr<IDXGIDevice> device = make_dxgi_device();
      unsetenv("TESSALIND_WORKERS");
      ComPtr<ISurfaceImageSourceFactory> factory;
      const tessalind::HString name(u"Windows.UI.Xaml.Media.Imaging.SurfaceImageSource");
      ASSERT_EQ(RoGetActivationFactory(name.get(), ISurfaceImageSourceFactory::iid, factory.put_void()),
                S_OK);
      ComPtr<ISurfaceImageSource> image;
      ASSERT_EQ(factory->CreateInstanceWithDimensionsAndOpacity(width, height, opaque, nullptr, nullptr,
                                                                image.put()),
                S_OK);
      auto native = image.as<ISurfaceImageSourceNative>();
      ASSERT_EQ(native->SetDevice(device.get()), S_OK);
      // A model of the presented image, transparent at first and updated beside the real one. It
      // carries over from update to update, so a mistake in one also shows in the next.
      std::vector<std::uint32_t> expected(std::size_t{width} * height, 0);
      std::uint32_t seed = 0x01020304;
      for (const Update& update : updates) {
        const std::string where = std::to_string(workers) + " workers, " + (opaque ? "opaque, " : "") +
                                  "update at " + std::to_string(update.area.left) + "," +
                                  std::to_string(update.area.top);
        // Set before BeginDraw, which applies it to the surface it hands out.
        ASSERT_EQ(TessalindSetSurfaceOffset(image.get(), update.offset.x, update.offset.y), S_OK);
        ComPtr<IDXGISurface> surface;
        POINT offset{};
        ASSERT_EQ(native->BeginDraw(update.area, surface.put(), &offset), S_OK) << where;
        DXGI_MAPPED_RECT mapped{};
        ASSERT_EQ(surface->Map(&mapped, DXGI_MAP_READ | DXGI_MAP_WRITE), S_OK);
        bool began_with_presented = true;
        // A new seed for each update makes its pixels differ from those of the one before. The
        // product wraps modulo 2 to the 32, which is well defined for unsigned values.
        seed = seed * 1664525u + 1013904223u;
        for (int y = update.area.top; y < update.area.bottom; ++y) {
          // The row is shifted so that it can be indexed by the image's x. In the second update y
          // = 10 is surface row 29, and x = 20 is surface column 13 + 20 - 20 = 13.
          auto* row = reinterpret_cast<std::uint32_t*>(mapped.pBits +
                                                       (offset.y + y - update.area.top) * mapped.Pitch) +
                      offset.x - update.area.left;
          for (int x = update.area.left; x < update.area.right; ++x) {
            std::uint32_t& at = expected[std::size_t(y) * width + std::size_t(x)];
            // Compared before the pixel is overwritten. The results are gathered in one flag,
            // giving one check for each update and not one for each of up to two million pixels.
            began_with_presented &= row[x] == at;
            // The value depends on x and y, so a band copied to the wrong row or shifted sideways
            // cannot pass.
            row[x] = seed ^ (std::uint32_t(x) * 2654435761u + std::uint32_t(y) * 40503u);
            // An opaque image presents full alpha, and the next BeginDraw must hand the pixel back
            // in that form, so the model stores it with the alpha set.
            at = opaque ? row[x] | 0xFF000000u : row[x];
          }
        }
        surface->Unmap();
        EXPECT_TRUE(began_with_presented) << where;
        ASSERT_EQ(native->EndDraw(), S_OK) << where;
        // Compares the whole image, so pixels outside the update must also be as earlier updates
        // left them.
        EXPECT_TRUE(read_presented(image.get()).values == expected) << where;
      }
    }
}
