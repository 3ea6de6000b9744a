// What the renderer's tests share: the device stack made as the component makes it, a
// drawing context over a target bitmap, and readers of presented or target pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tessalind/abi/com_ptr.h"
#include "tessalind/platform/d2d1.h"
#include "tessalind/platform/d3d11.h"
#include "tessalind/platform/xaml_surface.h"
#include "tests/platform/d2d/picture.h"

namespace tessalind::testing {

// Builds the Direct3D, DXGI and Direct2D objects the tests draw with, and copies finished pixels
// into a Pixels value for comparison. RenderContext chains a factory, a device over a new DXGI
// device, a context and a target bitmap, and leaves the context ready for BeginDraw. The set-up
// calls are checked with EXPECT, so a failure is recorded but the helper still runs on and
// returns. The pixel readers expect the drawing to have ended: the context's EndDraw for a target,
// the image's EndDraw for presented pixels.
inline constexpr D3D_FEATURE_LEVEL component_feature_levels[] = {
    D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_10_0,
    D3D_FEATURE_LEVEL_9_3,  D3D_FEATURE_LEVEL_9_2,  D3D_FEATURE_LEVEL_9_1};

// D3D11CreateDevice with the component's arguments.
inline HRESULT create_component_device(ID3D11Device** device, ID3D11DeviceContext** context) {
  // The count 7 is the length of component_feature_levels and must change with it.
  return D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT,
                           component_feature_levels, 7, D3D11_SDK_VERSION, device, nullptr, context);
}

inline ComPtr<IDXGIDevice> make_dxgi_device() {
  ComPtr<ID3D11Device> device;
  EXPECT_EQ(create_component_device(device.put(), nullptr), S_OK);
  // The local device pointer is dropped on return; the returned interface belongs to the same
  // object and keeps it alive.
  return device.as<ID3D11Device1>().as<IDXGIDevice>();
}

inline ComPtr<ISurfaceImageSource> make_surface_image_source(std::int32_t width, std::int32_t height) {
  ComPtr<ISurfaceImageSourceFactory> factory;
  const HString name(u"Windows.UI.Xaml.Media.Imaging.SurfaceImageSource");
  EXPECT_EQ(RoGetActivationFactory(name.get(), ISurfaceImageSourceFactory::iid, factory.put_void()), S_OK);
  ComPtr<ISurfaceImageSource> image;
  // Without a factory the result is a null image, so callers that go on after the recorded failure
  // must expect one.
  if (factory) {
    EXPECT_EQ(factory->CreateInstanceWithDimensions(width, height, nullptr, nullptr, image.put()), S_OK);
  }
  return image;
}

// A layer over `bounds` at `opacity`, without mask or options.
inline D2D1_LAYER_PARAMETERS1 layer_parameters(D2D1_RECT_F bounds, float opacity = 1.0f) {
  return {bounds,  nullptr, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE, {1, 0, 0, 1, 0, 0},
          opacity, nullptr, D2D1_LAYER_OPTIONS1_NONE};
}

inline Pixels read_presented(IUnknown* image) {
  Pixels result;
  // Asks for the size first, with no buffer and zero stride; the second call then gets a buffer of
  // exactly width * 4 bytes a row.
  EXPECT_EQ(TessalindReadPresentedPixels(image, 0, 0, nullptr, &result.width, &result.height), S_OK);
  result.values.resize(std::size_t{result.width} * result.height);
  EXPECT_EQ(TessalindReadPresentedPixels(image, result.width * 4, result.width * result.height * 4,
                                         reinterpret_cast<std::uint8_t*>(result.values.data()), &result.width,
                                         &result.height),
            S_OK);
  return result;
}

// Factory, device and context made as the component makes them, drawing into a target
// bitmap of its own.
struct RenderContext {
  // Members are destroyed in reverse order, so the target and context go before the device and
  // factory they came from.
  ComPtr<ID2D1Factory1> factory;
  ComPtr<ID2D1Device> device;
  ComPtr<ID2D1DeviceContext> context;
  ComPtr<ID2D1Bitmap1> target;

  explicit RenderContext(std::uint32_t width = 16, std::uint32_t height = 16)
      : RenderContext(new_factory(), width, height) {}

  // A device and context of a factory shared with other contexts.
  RenderContext(ComPtr<ID2D1Factory1> shared_factory, std::uint32_t width, std::uint32_t height)
      : factory(std::move(shared_factory)) {
    EXPECT_EQ(factory->CreateDevice(make_dxgi_device().get(), device.put()), S_OK);
    EXPECT_EQ(device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_ENABLE_MULTITHREADED_OPTIMIZATIONS,
                                          context.put()),
              S_OK);
    const D2D1_BITMAP_PROPERTIES1 properties{{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED},
                                             96,
                                             96,
                                             D2D1_BITMAP_OPTIONS_TARGET,
                                             nullptr};
    // The bitmap gets no initial data; the pitch is still given, as four bytes a pixel.
    EXPECT_EQ(context->CreateBitmap({width, height}, nullptr, width * 4, &properties, target.put()), S_OK);
    context->SetTarget(target.get());
  }

  static ComPtr<ID2D1Factory1> new_factory() {
    ComPtr<ID2D1Factory1> made;
    EXPECT_EQ(
        D2D1CreateFactory(D2D1_FACTORY_TYPE_MULTI_THREADED, ID2D1Factory1::iid, nullptr, made.put_void()),
        S_OK);
    return made;
  }

  // Callers often write brush(...).get() as an argument: the temporary keeps the brush alive to
  // the end of that statement and no longer.
  ComPtr<ID2D1SolidColorBrush> brush(float r, float g, float b, float a = 1.0f) {
    ComPtr<ID2D1SolidColorBrush> made;
    const D2D1_COLOR_F color{r, g, b, a};
    EXPECT_EQ(context->CreateSolidColorBrush(&color, nullptr, made.put()), S_OK);
    return made;
  }

  Pixels pixels() const { return read_bitmap(target.get()); }

  static Pixels read_bitmap(ID2D1Bitmap1* bitmap) {
    Pixels result;
    const D2D1_SIZE_U size = bitmap->GetPixelSize();
    result.width = size.width;
    result.height = size.height;
    D2D1_MAPPED_RECT mapped{};
    EXPECT_EQ(bitmap->Map(D2D1_MAP_OPTIONS_READ, &mapped), S_OK);
    // Rows are found by the mapped pitch, which may exceed width * 4, and stored without padding,
    // so two results can be compared as whole vectors.
    for (std::uint32_t y = 0; y < size.height; ++y)
      for (std::uint32_t x = 0; x < size.width; ++x)
        result.values.push_back(reinterpret_cast<const std::uint32_t*>(mapped.bits + y * mapped.pitch)[x]);
    bitmap->Unmap();
    return result;
  }
};

}  // namespace tessalind::testing
