// A device lost under the surface: BeginDraw makes the device stack again and the pass is
// a normal one; a device lost on every attempt ends BeginDraw with the device's error.
//
// The seam: this program defines D3D11CreateDevice itself, so the component's calls reach
// it first; it records each device the platform makes and can remove it at once.
#include <dlfcn.h>

#include <mutex>

#include "drawing_client.h"
#include "tessalind/platform/d3d11.h"

namespace tessalind::testing {
namespace {

struct DeviceRecord {
  std::vector<ComPtr<ID3D11Device>> made;
  bool remove_each_new_device = false;
};

// Other tests of this program make devices from several threads at once.
std::mutex& device_record_lock() {
  static std::mutex lock;
  return lock;
}

DeviceRecord& devices() {
  static DeviceRecord record;
  return record;
}

}  // namespace
}  // namespace tessalind::testing

extern "C" HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, void* software,
                                     UINT flags, const D3D_FEATURE_LEVEL* featureLevels,
                                     UINT featureLevelCount, UINT sdkVersion, ID3D11Device** device,
                                     D3D_FEATURE_LEVEL* featureLevel,
                                     ID3D11DeviceContext** immediateContext) {
  using Create = decltype(&D3D11CreateDevice);
  static const auto platform = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "D3D11CreateDevice"));
  const HRESULT hr = platform(adapter, driverType, software, flags, featureLevels, featureLevelCount,
                              sdkVersion, device, featureLevel, immediateContext);
  if (SUCCEEDED(hr) && device && *device) {
    const std::lock_guard hold(tessalind::testing::device_record_lock());
    auto& record = tessalind::testing::devices();
    record.made.emplace_back(*device);
    if (record.remove_each_new_device) TessalindRemoveDevice(*device);
  }
  return hr;
}

namespace tessalind::testing {
namespace {

class DeviceLossTest : public ComponentTest {
 protected:
  void SetUp() override { devices() = {}; }
  void TearDown() override {
    devices() = {};
    ComponentTest::TearDown();
  }
};

TEST_F(DeviceLossTest, BeginDrawMakesTheDevicesAgainAndDrawsANormalPass) {
  const auto graphics = make_graphics(24, 24);
  const auto brush = make_brush(red);
  const auto path = make_square(graphics.get(), 4, 4, 8);
  const auto scene = [&] {
    graphics->FillRectangle(brush.get(), 0, 0, 3, 3);
    graphics->DrawPathGeometryWithWidth(path.get(), brush.get(), 2.0f);
  };
  const Picture before = draw_pass(graphics.get(), scene);
  ASSERT_EQ(devices().made.size(), 1u);
  ASSERT_EQ(TessalindRemoveDevice(devices().made.back().get()), S_OK);
  const Picture after = draw_pass(graphics.get(), scene);
  EXPECT_EQ(devices().made.size(), 2u);
  EXPECT_EQ(after, before);
}

TEST_F(DeviceLossTest, ADeviceLostOnEveryAttemptEndsBeginDrawAfterAFewTries) {
  const auto graphics = make_graphics(24, 24);
  devices().remove_each_new_device = true;
  ASSERT_EQ(TessalindRemoveDevice(devices().made.back().get()), S_OK);
  EXPECT_EQ(graphics->BeginDraw(), DXGI_ERROR_DEVICE_REMOVED);
  const std::size_t attempts = devices().made.size() - 1;
  EXPECT_GE(attempts, 1u);
  EXPECT_LE(attempts, 5u);
  // Once devices last again, the next pass works.
  devices().remove_each_new_device = false;
  const auto brush = make_brush(green);
  const Picture picture =
      draw_pass(graphics.get(), [&] { graphics->FillRectangle(brush.get(), 0, 0, 4, 4); });
  EXPECT_EQ(picture.covered(), 16u);
}

TEST_F(DeviceLossTest, ABitmapOfTheLostDeviceIsRefusedWhereItIsDrawn) {
  const auto graphics = make_graphics(8, 8);
  const auto images = activate<WinRT::__IImageFactoryPublicNonVirtuals>(WinRT::RuntimeClass_ImageFactory);
  ComPtr<WinRT::__IWicBitmapPublicNonVirtuals> source;
  ASSERT_EQ(
      images->CreateBitmap(4, 4, guid_from_text("6FDDC324-4E03-4BFE-B185-3D77768DC910"), 0, source.put()),
      S_OK);
  ComPtr<WinRT::__IBitmapPublicNonVirtuals> bitmap;
  ASSERT_EQ(graphics->CreateBitmapFromWicBitmap(source.get(), bitmap.put()), S_OK);
  ASSERT_EQ(TessalindRemoveDevice(devices().made.back().get()), S_OK);
  ASSERT_EQ(graphics->BeginDraw(), S_OK);
  EXPECT_EQ(graphics->DrawBitmap(bitmap.get(), Rect{0, 0, 4, 4}, 1.0f, 0), D2DERR_WRONG_RESOURCE_DOMAIN);
  EXPECT_NE(last_error_message().find(u"another device"), std::u16string::npos);
  EXPECT_EQ(graphics->EndDraw(), D2DERR_WRONG_RESOURCE_DOMAIN);
  // A bitmap made again on the new device draws.
  ASSERT_EQ(graphics->CreateBitmapFromWicBitmap(source.get(), bitmap.put()), S_OK);
  draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->DrawBitmap(bitmap.get(), Rect{0, 0, 4, 4}, 1.0f, 0), S_OK);
  });
}

}  // namespace
}  // namespace tessalind::testing
