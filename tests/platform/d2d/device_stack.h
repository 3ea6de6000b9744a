// What the renderer's tests share: the device stack made as the component makes it, and a
// reader of presented or target pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tessalind/abi/com_ptr.h"
#include "tessalind/platform/d2d1.h"
#include "tessalind/platform/d3d11.h"
#include "tessalind/platform/xaml_surface.h"

namespace tessalind::testing {

inline constexpr D3D_FEATURE_LEVEL component_feature_levels[] = {
    D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_10_0,
    D3D_FEATURE_LEVEL_9_3,  D3D_FEATURE_LEVEL_9_2,  D3D_FEATURE_LEVEL_9_1};

// D3D11CreateDevice with the component's arguments.
inline HRESULT create_component_device(ID3D11Device** device, ID3D11DeviceContext** context) {
  return D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT,
                           component_feature_levels, 7, D3D11_SDK_VERSION, device, nullptr, context);
}

inline ComPtr<IDXGIDevice> make_dxgi_device() {
  ComPtr<ID3D11Device> device;
  EXPECT_EQ(create_component_device(device.put(), nullptr), S_OK);
  return device.as<ID3D11Device1>().as<IDXGIDevice>();
}

inline ComPtr<ISurfaceImageSource> make_surface_image_source(std::int32_t width, std::int32_t height) {
  ComPtr<ISurfaceImageSourceFactory> factory;
  const HString name(u"Windows.UI.Xaml.Media.Imaging.SurfaceImageSource");
  EXPECT_EQ(RoGetActivationFactory(name.get(), ISurfaceImageSourceFactory::iid, factory.put_void()), S_OK);
  ComPtr<ISurfaceImageSource> image;
  if (factory) {
    EXPECT_EQ(factory->CreateInstanceWithDimensions(width, height, nullptr, nullptr, image.put()), S_OK);
  }
  return image;
}

// Premultiplied B8G8R8A8 pixels packed as 0xAARRGGBB.
struct Pixels {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint32_t> values;
  std::uint32_t at(std::uint32_t x, std::uint32_t y) const { return values[std::size_t{y} * width + x]; }
};

inline Pixels read_presented(IUnknown* image) {
  Pixels result;
  EXPECT_EQ(TessalindReadPresentedPixels(image, 0, 0, nullptr, &result.width, &result.height), S_OK);
  result.values.resize(std::size_t{result.width} * result.height);
  EXPECT_EQ(TessalindReadPresentedPixels(image, result.width * 4, result.width * result.height * 4,
                                         reinterpret_cast<std::uint8_t*>(result.values.data()), &result.width,
                                         &result.height),
            S_OK);
  return result;
}

}  // namespace tessalind::testing
