// The few behaviours that are about the renderer calls made rather than the pixels: a
// three-point polyline is three DrawLine calls, SetDpi passes one value for both axes, and
// a pass after device loss is one BeginDraw and one clip, as any pass.
//
// The recording seam: this program defines D2D1CreateFactory and D3D11CreateDevice, so the
// component's calls reach them first. The factory it hands out is the platform's, given a
// private copy of its table in which CreateDevice is redirected; the device's copy
// redirects CreateDeviceContext, and the device context's copy records the calls these
// tests count before passing each on to the platform.
#include <dlfcn.h>

#include <cstring>
#include <deque>

#include "drawing_client.h"
#include "tessalind/platform/d3d11.h"

namespace tessalind::testing {
namespace {

struct Line {
  float x0, y0, x1, y1;
  bool operator==(const Line&) const = default;
};

struct Recorded {
  std::vector<Line> lines;
  std::vector<std::pair<float, float>> dpis;
  int begin_draws = 0;
  int clips_pushed = 0;
  std::vector<ComPtr<ID3D11Device>> devices;
};

Recorded& recorded() {
  static Recorded record;
  return record;
}

// The table slot of a virtual member, from its pointer-to-member (Itanium C++ ABI: one
// plus the slot's byte offset, no adjustment on a single-inheritance interface).
template <typename Member>
std::size_t slot_of(Member member) {
  struct {
    std::uintptr_t pointer;
    std::ptrdiff_t adjustment;
  } representation;
  static_assert(sizeof(representation) == sizeof(member));
  std::memcpy(&representation, &member, sizeof member);
  return (representation.pointer - 1) / sizeof(void*);
}

// Gives `object` a private copy of its table of `slots` entries (with the offset and type
// words before it) and returns the copy's slots; the platform's functions stay in them
// until replaced.
void** own_table(void* object, std::size_t slots) {
  static std::deque<std::vector<void*>> tables;  // as long as the objects may live
  void**& table = *static_cast<void***>(object);
  std::vector<void*>& copy = tables.emplace_back(table - 2, table + slots);
  table = copy.data() + 2;
  return table;
}

template <typename Function>
Function redirect(void** table, std::size_t slot, Function replacement) {
  const auto platform = reinterpret_cast<Function>(table[slot]);
  table[slot] = reinterpret_cast<void*>(replacement);
  return platform;
}

using DrawLineCall = void (*)(ID2D1RenderTarget*, D2D1_POINT_2F, D2D1_POINT_2F, ID2D1Brush*, FLOAT,
                              ID2D1StrokeStyle*);
using SetDpiCall = void (*)(ID2D1RenderTarget*, FLOAT, FLOAT);
using BeginDrawCall = void (*)(ID2D1RenderTarget*);
using PushClipCall = void (*)(ID2D1RenderTarget*, const D2D1_RECT_F*, D2D1_ANTIALIAS_MODE);
using CreateContextCall = HRESULT (*)(ID2D1Device*, D2D1_DEVICE_CONTEXT_OPTIONS, ID2D1DeviceContext**);
using CreateDeviceCall = HRESULT (*)(ID2D1Factory1*, IDXGIDevice*, ID2D1Device**);

DrawLineCall platform_draw_line;
SetDpiCall platform_set_dpi;
BeginDrawCall platform_begin_draw;
PushClipCall platform_push_clip;
CreateContextCall platform_create_context;
CreateDeviceCall platform_create_device;

void draw_line(ID2D1RenderTarget* self, D2D1_POINT_2F from, D2D1_POINT_2F to, ID2D1Brush* brush, FLOAT width,
               ID2D1StrokeStyle* style) {
  recorded().lines.push_back({from.x, from.y, to.x, to.y});
  platform_draw_line(self, from, to, brush, width, style);
}
void set_dpi(ID2D1RenderTarget* self, FLOAT x, FLOAT y) {
  recorded().dpis.emplace_back(x, y);
  platform_set_dpi(self, x, y);
}
void begin_draw(ID2D1RenderTarget* self) {
  ++recorded().begin_draws;
  platform_begin_draw(self);
}
void push_clip(ID2D1RenderTarget* self, const D2D1_RECT_F* rect, D2D1_ANTIALIAS_MODE mode) {
  ++recorded().clips_pushed;
  platform_push_clip(self, rect, mode);
}

HRESULT create_context(ID2D1Device* self, D2D1_DEVICE_CONTEXT_OPTIONS options, ID2D1DeviceContext** context) {
  const HRESULT hr = platform_create_context(self, options, context);
  if (FAILED(hr)) return hr;
  void** table =
      own_table(*context, slot_of(static_cast<void (ID2D1DeviceContext::*)(
                                      ID2D1Bitmap*, ID2D1Brush*, const D2D1_RECT_F*, const D2D1_RECT_F*)>(
                              &ID2D1DeviceContext::FillOpacityMask)) +
                              1);
  platform_draw_line = redirect(table, slot_of(&ID2D1RenderTarget::DrawLine), &draw_line);
  platform_set_dpi = redirect(table, slot_of(&ID2D1RenderTarget::SetDpi), &set_dpi);
  platform_begin_draw = redirect(table, slot_of(&ID2D1RenderTarget::BeginDraw), &begin_draw);
  platform_push_clip = redirect(table, slot_of(&ID2D1RenderTarget::PushAxisAlignedClip), &push_clip);
  return hr;
}

HRESULT create_device(ID2D1Factory1* self, IDXGIDevice* dxgi, ID2D1Device** device) {
  const HRESULT hr = platform_create_device(self, dxgi, device);
  if (FAILED(hr)) return hr;
  void** table = own_table(*device, slot_of(&ID2D1Device::ClearResources) + 1);
  platform_create_context = redirect(table, slot_of(&ID2D1Device::CreateDeviceContext), &create_context);
  return hr;
}

}  // namespace
}  // namespace tessalind::testing

extern "C" HRESULT D2D1CreateFactory(D2D1_FACTORY_TYPE factoryType, REFIID riid,
                                     const D2D1_FACTORY_OPTIONS* factoryOptions, void** factory) {
  using namespace tessalind::testing;
  static const auto platform =
      reinterpret_cast<decltype(&D2D1CreateFactory)>(dlsym(RTLD_NEXT, "D2D1CreateFactory"));
  const HRESULT hr = platform(factoryType, riid, factoryOptions, factory);
  if (FAILED(hr) || riid != ID2D1Factory1::iid) return hr;
  void** table = own_table(*factory, slot_of(&ID2D1Factory1::GetEffectProperties) + 1);
  platform_create_device = redirect(table, slot_of(&ID2D1Factory1::CreateDevice), &create_device);
  return hr;
}

extern "C" HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, void* software,
                                     UINT flags, const D3D_FEATURE_LEVEL* featureLevels,
                                     UINT featureLevelCount, UINT sdkVersion, ID3D11Device** device,
                                     D3D_FEATURE_LEVEL* featureLevel,
                                     ID3D11DeviceContext** immediateContext) {
  static const auto platform =
      reinterpret_cast<decltype(&D3D11CreateDevice)>(dlsym(RTLD_NEXT, "D3D11CreateDevice"));
  const HRESULT hr = platform(adapter, driverType, software, flags, featureLevels, featureLevelCount,
                              sdkVersion, device, featureLevel, immediateContext);
  if (SUCCEEDED(hr) && device && *device) tessalind::testing::recorded().devices.emplace_back(*device);
  return hr;
}

namespace tessalind::testing {
namespace {

class CallOrderTest : public ComponentTest {
 protected:
  void SetUp() override { recorded() = {}; }
  void TearDown() override {
    recorded() = {};
    ComponentTest::TearDown();
  }
};

TEST_F(CallOrderTest, AThreePointPolylineIsThreeLinesTheFirstOfNoLength) {
  const auto graphics = make_graphics(16, 16);
  ComPtr<ABI::Windows::Foundation::Collections::IVector<float>> xs, ys;
  const float x_values[] = {0, 10, 10}, y_values[] = {0, 0, 10};
  ASSERT_EQ(TessalindCreateSingleVector(3, x_values, xs.put()), S_OK);
  ASSERT_EQ(TessalindCreateSingleVector(3, y_values, ys.put()), S_OK);
  ComPtr<ABI::Windows::Foundation::IReference<Color>> color;
  ASSERT_EQ(TessalindBoxColor(red, color.put()), S_OK);
  ASSERT_EQ(graphics->BeginDraw(), S_OK);
  EXPECT_EQ(graphics->DrawPolyline(xs.get(), ys.get(), color.get(), 1.0f), S_OK);
  ASSERT_EQ(graphics->EndDraw(), S_OK);
  const std::vector<Line> expected = {{0, 0, 0, 0}, {0, 0, 10, 0}, {10, 0, 10, 10}};
  EXPECT_EQ(recorded().lines, expected);
}

TEST_F(CallOrderTest, SetDpiPassesTheSameValueForBothAxes) {
  const auto graphics = make_graphics(16, 16);
  EXPECT_EQ(graphics->SetDpi(192.0f), S_OK);
  ASSERT_EQ(recorded().dpis.size(), 1u);
  EXPECT_EQ(recorded().dpis[0], std::make_pair(192.0f, 192.0f));
}

TEST_F(CallOrderTest, APassAfterDeviceLossIsOneBeginDrawAndOneClip) {
  const auto graphics = make_graphics(16, 16);
  ASSERT_EQ(recorded().devices.size(), 1u);
  ASSERT_EQ(TessalindRemoveDevice(recorded().devices.back().get()), S_OK);
  ASSERT_EQ(graphics->BeginDraw(), S_OK);
  ASSERT_EQ(graphics->EndDraw(), S_OK);
  EXPECT_EQ(recorded().devices.size(), 2u);
  EXPECT_EQ(recorded().begin_draws, 1);
  EXPECT_EQ(recorded().clips_pushed, 1);
}

}  // namespace
}  // namespace tessalind::testing
