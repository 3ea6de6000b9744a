// Bitmaps: creation with properties, pitch and pixels; DrawBitmap with both samplings,
// opacity, source rectangles and transforms; bitmaps from imaging sources; targets read
// back through the imaging source interface.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/com/com_object.h"
#include "tessalind/platform/wincodec.h"
#include "tests/platform/d2d/device_stack.h"

namespace {

using tessalind::ComPtr;
using namespace tessalind::testing;

// Checks bitmaps by their pixels: a test makes a render context, creates or wraps a bitmap, draws
// it between BeginDraw and EndDraw, and reads the target back as 32-bit values. Those values are
// written 0xAARRGGBB with color already multiplied by alpha, so grey here is half transparent.
// Drawing calls return nothing, and their errors come out of EndDraw. The later tests cross to the
// imaging interfaces in both directions, with a small source class feeding pixels in and a target
// handing them out.
constexpr std::uint32_t blue = 0xFF0000FF, green = 0xFF00FF00, red = 0xFFFF0000, grey = 0x80404040;

// Rows are taken as tightly packed, so `pixels` must hold width × height values. With no options
// set the bitmap can be drawn but is not a target. A failure is noted with EXPECT because ASSERT
// cannot be used in a function that returns a value.
ComPtr<ID2D1Bitmap1> make_bitmap(RenderContext& r, D2D1_SIZE_U size, const std::uint32_t* pixels,
                                 float dpi = 96) {
  ComPtr<ID2D1Bitmap1> bitmap;
  const D2D1_BITMAP_PROPERTIES1 p{{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED},
                                  dpi,
                                  dpi,
                                  D2D1_BITMAP_OPTIONS_NONE,
                                  nullptr};
  EXPECT_EQ(r.context->CreateBitmap(size, pixels, size.width * 4, &p, bitmap.put()), S_OK);
  return bitmap;
}

TEST(Bitmap, TakesItsPixelsThroughThePitchAndTellsItsSizeInDips) {
  RenderContext r;
  // Two rows of two pixels, each row padded to 12 bytes.
  const std::uint32_t padded[] = {blue, green, 0xDEADBEEF, red, grey, 0xDEADBEEF};
  const D2D1_BITMAP_PROPERTIES1 p{{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED},
                                  192,
                                  96,
                                  D2D1_BITMAP_OPTIONS_NONE,
                                  nullptr};
  ComPtr<ID2D1Bitmap1> bitmap;
  // Each row holds 8 bytes of pixels and 4 of padding. If the pitch were ignored, the filler value
  // would turn up as the third pixel read back.
  ASSERT_EQ(r.context->CreateBitmap({2, 2}, padded, 12, &p, bitmap.put()), S_OK);
  const Pixels px = RenderContext::read_bitmap(bitmap.get());
  EXPECT_EQ(px.values, (std::vector<std::uint32_t>{blue, green, red, grey}));
  // DIPs are pixels × 96 / DPI, worked out for each axis: 2 × 96 / 192 = 1 across and 2 × 96 / 96
  // = 2 down. The pixel size stays 2 whatever the DPI.
  const D2D1_SIZE_F size = bitmap->GetSize();
  EXPECT_EQ(size.width, 1.0f);
  EXPECT_EQ(size.height, 2.0f);
  EXPECT_EQ(bitmap->GetPixelSize().width, 2u);
  EXPECT_TRUE(bitmap.as<ID2D1Bitmap>());

  const std::uint32_t one = red;
  // Right and bottom are exclusive, so this covers just the pixel at (1, 1), and a pitch of 4
  // bytes is a full row.
  const D2D1_RECT_U corner{1, 1, 2, 2};
  EXPECT_EQ(bitmap->CopyFromMemory(&corner, &one, 4), S_OK);
  EXPECT_EQ(RenderContext::read_bitmap(bitmap.get()).at(1, 1), red);
  // Reaches column 3 of a bitmap 2 wide. The pitch of 12 is ample for the 8 bytes of a row, so
  // only the rectangle can be the reason for the refusal.
  const D2D1_RECT_U outside{1, 1, 3, 2};
  EXPECT_EQ(bitmap->CopyFromMemory(&outside, padded, 12), E_INVALIDARG);
}

TEST(Bitmap, CreateBitmapRefusesWhatItCannotHold) {
  RenderContext r;
  struct Case {
    const char* what;
    D2D1_SIZE_U size;
    UINT32 pitch;
    D2D1_BITMAP_PROPERTIES1 properties;
    HRESULT expected;
  };
  const D2D1_PIXEL_FORMAT bgra{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
  // A case breaks one rule and keeps the others valid, so the expected code can come from that
  // rule alone. The too-wide row has its proper pitch, 16385 × 4 = 65540, while the short pitch of
  // 15 misses a row of 4 pixels, 16 bytes, by one.
  const Case cases[] = {
      {"no pixels", {0, 4}, 0, {bgra, 96, 96, D2D1_BITMAP_OPTIONS_NONE, nullptr}, E_INVALIDARG},
      {"too wide",
       {16385, 1},
       65540,
       {bgra, 96, 96, D2D1_BITMAP_OPTIONS_NONE, nullptr},
       D2DERR_EXCEEDS_MAX_BITMAP_SIZE},
      {"RGBA",
       {1, 1},
       4,
       {{DXGI_FORMAT_R8G8B8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED},
        96,
        96,
        D2D1_BITMAP_OPTIONS_NONE,
        nullptr},
       D2DERR_UNSUPPORTED_PIXEL_FORMAT},
      {"straight alpha",
       {1, 1},
       4,
       {{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_STRAIGHT}, 96, 96, D2D1_BITMAP_OPTIONS_NONE, nullptr},
       D2DERR_UNSUPPORTED_PIXEL_FORMAT},
      {"negative dpi", {1, 1}, 4, {bgra, -96, 96, D2D1_BITMAP_OPTIONS_NONE, nullptr}, E_INVALIDARG},
      {"pitch below a row", {4, 1}, 15, {bgra, 96, 96, D2D1_BITMAP_OPTIONS_NONE, nullptr}, E_INVALIDARG},
      {"readable but drawable",
       {1, 1},
       4,
       {bgra, 96, 96, D2D1_BITMAP_OPTIONS_CPU_READ, nullptr},
       E_INVALIDARG},
  };
  // Enough for a row of 16 bytes, but far less than the too-wide case claims, so that size has to
  // be refused before any pixel is read.
  const std::uint32_t pixels[4] = {};
  for (const Case& c : cases) {
    ComPtr<ID2D1Bitmap1> bitmap;
    // A pitch of 0 marks the case that passes no pixels at all.
    EXPECT_EQ(
        r.context->CreateBitmap(c.size, c.pitch ? pixels : nullptr, c.pitch, &c.properties, bitmap.put()),
        c.expected)
        << c.what;
    EXPECT_FALSE(bitmap) << c.what;
  }
}

TEST(Bitmap, OverADxgiSurfaceOfItsOwnDeviceOnly) {
  RenderContext r;
  // The context is built on this device by hand, since the test needs to know which device its
  // surfaces belong to.
  ComPtr<IDXGIDevice> own = make_dxgi_device();
  ComPtr<ID2D1Device> device;
  ASSERT_EQ(r.factory->CreateDevice(own.get(), device.put()), S_OK);
  ComPtr<ID2D1DeviceContext> context;
  ASSERT_EQ(device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_NONE, context.put()), S_OK);
  const DXGI_SURFACE_DESC desc{4, 2, DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0}};
  ComPtr<IDXGISurface> mine, theirs;
  ASSERT_EQ(own->CreateSurface(&desc, 1, 0, nullptr, mine.put()), S_OK);
  // The same description on another device, so the device is the only difference between the
  // surface accepted and the one refused.
  ASSERT_EQ(make_dxgi_device()->CreateSurface(&desc, 1, 0, nullptr, theirs.put()), S_OK);
  ComPtr<ID2D1Bitmap1> bitmap;
  ASSERT_EQ(context->CreateBitmapFromDxgiSurface(mine.get(), nullptr, bitmap.put()), S_OK);
  EXPECT_EQ(bitmap->GetPixelSize().width, 4u);
  EXPECT_EQ(bitmap->GetOptions(), D2D1_BITMAP_OPTIONS_TARGET) << "a surface's bitmap is a target";
  ComPtr<IDXGISurface> back;
  ASSERT_EQ(bitmap->GetSurface(back.put()), S_OK);
  // The bitmap wraps the surface and does not copy it: the caller gets the same object back.
  EXPECT_EQ(back.get(), mine.get());
  ComPtr<ID2D1Bitmap1> refused;
  EXPECT_EQ(context->CreateBitmapFromDxgiSurface(theirs.get(), nullptr, refused.put()),
            D2DERR_WRONG_RESOURCE_DOMAIN);
  EXPECT_FALSE(refused);
}

// The 2 × 2 bitmap:  blue  green
//                    red   grey
const std::uint32_t quad[] = {blue, green, red, grey};

TEST(DrawBitmap, SamplesNearestOrLinearUnderTransformsOpacityAndSourceRectangles) {
  struct Case {
    const char* what;
    // A point maps to x' = x·m11 + y·m21 + dx and y' = x·m12 + y·m22 + dy. In the quarter turn
    // that is (2 − y, x): blue's centre (0.5, 0.5) lands on (1.5, 0.5), the second pixel of the
    // top row, and red's (0.5, 1.5) on the first.
    D2D1_MATRIX_3X2_F transform;
    D2D1_RECT_F destination;
    // In bitmap coordinates, right and bottom exclusive: {1, 0, 2, 2} picks the right-hand column,
    // green over grey.
    D2D1_RECT_F source;  // left > right: none
    // Scales all four channels, because they are premultiplied. Half of 0xFF is 127.5 and rounds
    // to 0x80; grey 0x80404040 becomes 0x40202020.
    float opacity;
    // At one to one both modes sample exactly at pixel centres and must agree. Squeezed into one
    // pixel, the target's centre falls on (1, 1) in the bitmap, where four pixels meet, and
    // nearest takes the one that starts there: grey.
    D2D1_BITMAP_INTERPOLATION_MODE mode;
    std::vector<std::uint32_t> expected;  // the 4 × 2 target's pixels, row by row
  };
  const D2D1_MATRIX_3X2_F identity{1, 0, 0, 1, 0, 0};
  const D2D1_RECT_F none{1, 0, 0, 0};
  const Case cases[] = {
      {"one to one",
       identity,
       {0, 0, 2, 2},
       none,
       1,
       D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR,
       {blue, green, 0, 0, red, grey, 0, 0}},
      {"one to one, linear",
       identity,
       {0, 0, 2, 2},
       none,
       1,
       D2D1_BITMAP_INTERPOLATION_MODE_LINEAR,
       {blue, green, 0, 0, red, grey, 0, 0}},
      {"twice as wide",
       identity,
       {0, 0, 4, 2},
       none,
       1,
       D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR,
       {blue, blue, green, green, red, red, grey, grey}},
      {"moved",
       {1, 0, 0, 1, 2, 0},
       {0, 0, 2, 2},
       none,
       1,
       D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR,
       {0, 0, blue, green, 0, 0, red, grey}},
      {"quarter turn",
       {0, 1, -1, 0, 2, 0},
       {0, 0, 2, 2},
       none,
       1,
       D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR,
       {red, blue, 0, 0, grey, green, 0, 0}},
      {"half opacity",
       identity,
       {0, 0, 2, 2},
       none,
       0.5f,
       D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR,
       {0x80000080, 0x80008000, 0, 0, 0x80800000, 0x40202020, 0, 0}},
      {"squeezed into one pixel",
       identity,
       {0, 0, 1, 1},
       none,
       1,
       D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR,
       {grey, 0, 0, 0, 0, 0, 0, 0}},
      {"source rectangle",
       identity,
       {0, 0, 1, 2},
       {1, 0, 2, 2},
       1,
       D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR,
       {green, 0, 0, 0, grey, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // A fresh target for each case, so pixels the drawing does not reach read as 0 and nothing is
    // left over from the case before.
    RenderContext r(4, 2);
    ComPtr<ID2D1Bitmap1> bitmap = make_bitmap(r, {2, 2}, quad);
    r.context->BeginDraw();
    r.context->SetTransform(&c.transform);
    r.context->DrawBitmap(bitmap.get(), &c.destination, c.opacity, c.mode,
                          c.source.left > c.source.right ? nullptr : &c.source);
    // DrawBitmap has no result of its own; a refused drawing would be reported here.
    ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK) << c.what;
    EXPECT_EQ(r.pixels().values, c.expected) << c.what;
  }
}

TEST(DrawBitmap, LinearSamplingInterpolatesBetweenPixelCentres) {
  RenderContext r(4, 1);
  const std::uint32_t ramp[] = {0xFF000000, 0xFFFFFFFF};
  ComPtr<ID2D1Bitmap1> bitmap = make_bitmap(r, {2, 1}, ramp);
  r.context->BeginDraw();
  // Two bitmap pixels spread over four target pixels, so each target pixel steps half a bitmap
  // pixel.
  const D2D1_RECT_F wide{0, 0, 4, 1};
  r.context->DrawBitmap(bitmap.get(), &wide, 1, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR, nullptr);
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  const Pixels px = r.pixels();
  // Centres at 0.25, 0.75, 1.25 and 1.75 bitmap pixels: clamped, a quarter, three quarters, clamped.
  const std::uint32_t expected_grey[] = {0, 64, 191, 255};
  for (std::uint32_t x = 0; x < 4; ++x) {
    // Both ends of the ramp are opaque, so every blend must be too. Red, green and blue are equal
    // in the ramp, and the lowest byte stands for them.
    EXPECT_EQ(px.at(x, 0) >> 24, 255u) << x;
    EXPECT_EQ(px.at(x, 0) & 0xFF, expected_grey[x]) << x;
  }
}

TEST(DrawBitmap, CutsChannelsAboveTheirAlphaToIt) {
  RenderContext r(1, 1);
  // Alpha is 0x40 and red 0xFF, which premultiplied color cannot have. Red is cut to 0x40, while
  // 0x20 and 0x10 are below alpha and stay.
  const std::uint32_t not_premultiplied = 0x40FF2010;
  ComPtr<ID2D1Bitmap1> bitmap = make_bitmap(r, {1, 1}, &not_premultiplied);
  r.context->BeginDraw();
  r.context->DrawBitmap(bitmap.get(), nullptr, 1, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, nullptr);
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  EXPECT_EQ(r.pixels().at(0, 0), 0x40402010u);
}

TEST(DrawBitmap, RefusesBitmapsItCannotDraw) {
  RenderContext r(4, 4);
  RenderContext other(4, 4);
  // Made just like a drawable bitmap, but through the other context, so only its origin can get it
  // refused.
  ComPtr<ID2D1Bitmap1> foreign = make_bitmap(other, {2, 2}, quad);
  ComPtr<ID2D1Bitmap1> hidden;
  const D2D1_BITMAP_PROPERTIES1 p{
      {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED},
      96,
      96,
      D2D1_BITMAP_OPTIONS(D2D1_BITMAP_OPTIONS_CANNOT_DRAW | D2D1_BITMAP_OPTIONS_CPU_READ),
      nullptr};
  // CPU_READ is accepted here because CANNOT_DRAW goes with it; the creation test shows it refused
  // alone.
  ASSERT_EQ(r.context->CreateBitmap({2, 2}, quad, 8, &p, hidden.put()), S_OK);
  const struct {
    const char* what;
    ID2D1Bitmap* bitmap;
    HRESULT expected;
  } cases[] = {{"another device's", foreign.get(), D2DERR_WRONG_RESOURCE_DOMAIN},
               {"one that cannot be drawn", hidden.get(), D2DERR_BITMAP_CANNOT_DRAW},
               {"the target itself", r.target.get(), D2DERR_BITMAP_BOUND_AS_TARGET},
               {"none", nullptr, E_INVALIDARG}};
  for (const auto& c : cases) {
    // Each case gets its own BeginDraw and EndDraw pair, so that the error EndDraw returns belongs
    // to that one drawing.
    r.context->BeginDraw();
    r.context->DrawBitmap(c.bitmap, nullptr, 1, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR, nullptr);
    EXPECT_EQ(r.context->EndDraw(nullptr, nullptr), c.expected) << c.what;
  }
  // None of the refused drawings may have left a mark on the target.
  EXPECT_DOUBLE_EQ(r.pixels().covered_area(), 0.0);
}

// A plain imaging source over bytes of its own, at 72 DPI.
class PlainSource final : public tessalind::platform::ComObject<PlainSource, IWICBitmapSource> {
 public:
  // Fills every pixel with the same value, lowest byte first: 0x80FF0000 is stored as 00 00 FF 80,
  // which is blue, green, red, alpha. With one byte per pixel only the lowest byte of the value is
  // used.
  PlainSource(UINT width, UINT height, UINT bytes_per_pixel, std::uint32_t value, WICPixelFormatGUID format)
      : width_(width), height_(height), bytes_(bytes_per_pixel), format_(format) {
    for (UINT i = 0; i < width * height; ++i)
      for (UINT b = 0; b < bytes_per_pixel; ++b) pixels_.push_back(BYTE(value >> (8 * b)));
  }
  HRESULT GetSize(UINT* width, UINT* height) override {
    *width = width_;
    *height = height_;
    return S_OK;
  }
  HRESULT GetPixelFormat(WICPixelFormatGUID* format) override {
    *format = format_;
    return S_OK;
  }
  // Deliberately not 96, so that a bitmap which took over the source's resolution would show a
  // different size in DIPs.
  HRESULT GetResolution(double* x, double* y) override {
    *x = *y = 72;
    return S_OK;
  }
  HRESULT CopyPalette(IWICPalette*) override { return WINCODEC_ERR_PALETTEUNAVAILABLE; }
  HRESULT CopyPixels(const WICRect* rect, UINT stride, UINT size, BYTE* buffer) override {
    // No rectangle means the whole image.
    const WICRect r = rect ? *rect : WICRect{0, 0, std::int32_t(width_), std::int32_t(height_)};
    const UINT row = UINT(r.Width) * bytes_;
    // The last row needs only its pixels, not a full stride: two rows of 12 bytes at stride 16
    // need 16 + 12 = 28 bytes. The height is tested first because with no rows Height − 1 would
    // wrap to a huge unsigned number.
    if (r.X < 0 || r.Y < 0 || UINT(r.X + r.Width) > width_ || UINT(r.Y + r.Height) > height_ ||
        stride < row || (r.Height > 0 && size < stride * UINT(r.Height - 1) + row))
      return E_INVALIDARG;
    // The stored rows have no padding, while the caller's are `stride` apart. In a source 3 wide
    // with 4 bytes per pixel, a rectangle at (1, 1) starts reading at byte (1 × 3 + 1) × 4 = 16.
    for (std::int32_t y = 0; y < r.Height; ++y)
      std::memcpy(buffer + y * stride, &pixels_[((r.Y + y) * width_ + r.X) * bytes_], row);
    return S_OK;
  }

 private:
  UINT width_, height_, bytes_;
  std::vector<BYTE> pixels_;
  WICPixelFormatGUID format_;
};

TEST(CreateBitmapFromWicBitmap, PremultipliesTheSourcesPixelsAndTakes96DpiWhateverTheSourceSays) {
  RenderContext r;
  const struct {
    const char* what;
    WICPixelFormatGUID format;
    std::uint32_t pixel, expected;
  } cases[] = {{"straight", GUID_WICPixelFormat32bppBGRA, 0x80FF0000, 0x80800000},
               {"premultiplied", GUID_WICPixelFormat32bppPBGRA, 0x80800000, 0x80800000},
               {"opaque", GUID_WICPixelFormat32bppBGR, 0x00123456, 0xFF123456}};
  // The straight pixel has full red at alpha 0x80, so red must come out as 0x80. The premultiplied
  // one must not be multiplied a second time. In the opaque format the top byte is not alpha: its
  // 00 is ignored and the result gets 0xFF.
  for (const auto& c : cases) {
    auto source = ComPtr<PlainSource>::attach(new PlainSource(3, 2, 4, c.pixel, c.format));
    ComPtr<ID2D1Bitmap> bitmap;
    ASSERT_EQ(r.context->CreateBitmapFromWicBitmap(source.get(), nullptr, bitmap.put()), S_OK) << c.what;
    EXPECT_EQ(bitmap->GetPixelSize().width, 3u) << c.what;
    EXPECT_EQ(bitmap->GetSize().width, 3.0f) << c.what << ": 3 pixels at 96 DPI, the source's 72 not taken";
    EXPECT_EQ(bitmap->GetSize().height, 2.0f) << c.what;
    const Pixels px = RenderContext::read_bitmap(bitmap.as<ID2D1Bitmap1>().get());
    // The last pixel of the last row, which is right only if both rows were copied at their proper
    // offsets.
    EXPECT_EQ(px.at(2, 1), c.expected) << c.what;
  }
  // The caller's resolution is taken.
  auto source = ComPtr<PlainSource>::attach(new PlainSource(3, 2, 4, 0, GUID_WICPixelFormat32bppPBGRA));
  // Format and alpha mode are left unknown, so only the resolution is being asked for: 3 × 96 /
  // 192 = 1.5 and 2 × 96 / 192 = 1.
  const D2D1_BITMAP_PROPERTIES at_192{{DXGI_FORMAT_UNKNOWN, D2D1_ALPHA_MODE_UNKNOWN}, 192.0f, 192.0f};
  ComPtr<ID2D1Bitmap> scaled;
  ASSERT_EQ(r.context->CreateBitmapFromWicBitmap(source.get(), &at_192, scaled.put()), S_OK);
  EXPECT_EQ(scaled->GetSize().width, 1.5f);
  EXPECT_EQ(scaled->GetSize().height, 1.0f);
  // Other formats go through the imaging service's converter: 8-bit grey 0x80 becomes opaque grey.
  auto grey = ComPtr<PlainSource>::attach(new PlainSource(4, 1, 1, 0x80, GUID_WICPixelFormat8bppGray));
  ComPtr<ID2D1Bitmap> converted;
  ASSERT_EQ(r.context->CreateBitmapFromWicBitmap(grey.get(), nullptr, converted.put()), S_OK);
  EXPECT_EQ(RenderContext::read_bitmap(converted.as<ID2D1Bitmap1>().get()).at(3, 0), 0xFF808080u);
  // A format the converter does not know is refused.
  auto unknown =
      ComPtr<PlainSource>::attach(new PlainSource(1, 1, 4, 0, GUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}));
  ComPtr<ID2D1Bitmap> none;
  // Asks only for some failure, as the test does not settle which code the converter's refusal
  // comes back as.
  EXPECT_TRUE(FAILED(r.context->CreateBitmapFromWicBitmap(unknown.get(), nullptr, none.put())));
  EXPECT_FALSE(none);
}

TEST(TargetBitmap, HandsItsPixelsToTheImagingServiceAs32bppPBGRA) {
  RenderContext r(3, 2);
  r.context->BeginDraw();
  const D2D1_RECT_F left{0, 0, 1, 2};
  // Red at half opacity is stored premultiplied, as 0x80800000, and only in the first of the three
  // columns.
  r.context->FillRectangle(&left, r.brush(1, 0, 0, 0.5f).get());
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  ComPtr<IWICBitmapSource> source = r.target.as<IWICBitmapSource>();
  ASSERT_TRUE(source);
  UINT width = 0, height = 0;
  ASSERT_EQ(source->GetSize(&width, &height), S_OK);
  EXPECT_EQ(width, 3u);
  EXPECT_EQ(height, 2u);
  WICPixelFormatGUID format{};
  ASSERT_EQ(source->GetPixelFormat(&format), S_OK);
  EXPECT_TRUE(format == GUID_WICPixelFormat32bppPBGRA);
  std::uint32_t row[2] = {};
  // X, Y, width, height, unlike the edge-based drawing rectangles: two pixels of the lower row,
  // the first painted and the second clear. They fill 8 bytes, which is both the stride and the
  // buffer size.
  const WICRect second_row{0, 1, 2, 1};
  ASSERT_EQ(source->CopyPixels(&second_row, 8, 8, reinterpret_cast<BYTE*>(row)), S_OK);
  EXPECT_EQ(row[0], 0x80800000u);
  EXPECT_EQ(row[1], 0u);
  // Starts inside the bitmap but ends at column 4 of 3, with stride and size still valid.
  const WICRect past{2, 1, 2, 1};
  EXPECT_EQ(source->CopyPixels(&past, 8, 8, reinterpret_cast<BYTE*>(row)), E_INVALIDARG);
  // One byte short of the 8 needed. The target has a code of its own for this, distinct from the
  // one for a bad rectangle.
  EXPECT_EQ(source->CopyPixels(&second_row, 8, 7, reinterpret_cast<BYTE*>(row)),
            WINCODEC_ERR_INSUFFICIENTBUFFER);
}

// A new target may take the storage of a released one of the same size: it starts zeroed,
// and a target somebody still holds keeps its pixels whatever the new one is drawn with.
TEST(TargetBitmap, ANewTargetStartsClearAndNeverSharesAHeldOnesPixels) {
  RenderContext r(8, 8);
  const D2D1_BITMAP_PROPERTIES1 target_properties{{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED},
                                                  96,
                                                  96,
                                                  D2D1_BITMAP_OPTIONS_TARGET,
                                                  nullptr};
  // Pixels are optional: without them the target must start zeroed, with them it must hold exactly
  // those. The pitch is 8 × 4 = 32 bytes.
  const auto new_target = [&](const std::uint32_t* pixels = nullptr) {
    ComPtr<ID2D1Bitmap1> made;
    EXPECT_EQ(r.context->CreateBitmap({8, 8}, pixels, 32, &target_properties, made.put()), S_OK);
    return made;
  };
  const auto fill = [&](ID2D1Bitmap1* target, float red, float green) {
    r.context->SetTarget(target);
    r.context->BeginDraw();
    const D2D1_RECT_F all{0, 0, 8, 8};
    r.context->FillRectangle(&all, r.brush(red, green, 0).get());
    EXPECT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
    // Unbinding makes the context let go of the target, so that a later reset by the test can
    // really be the final release. Inside this function `red` and `green` are the parameters, not
    // the color constants.
    r.context->SetTarget(nullptr);
  };
  const std::vector<std::uint32_t> clear(64, 0), all_red(64, red), all_green(64, green);

  fill(r.target.get(), 1, 0);
  ComPtr<ID2D1Bitmap1> held = r.target;  // a caller's reference
  // Only `held` still refers to the first target, so its storage is not free to be taken when the
  // second is made.
  r.target.reset();
  const auto second = new_target();
  EXPECT_EQ(RenderContext::read_bitmap(second.get()).values, clear);
  // Painted in another color than the held target; had the two shared storage, the held one would
  // now read green.
  fill(second.get(), 0, 1);
  EXPECT_EQ(RenderContext::read_bitmap(held.get()).values, all_red) << "the held target is untouched";

  // Now the first target is really released, full of red pixels. Should the third take over its
  // storage without clearing it, the red would show.
  held.reset();
  const auto third = new_target();
  EXPECT_EQ(RenderContext::read_bitmap(third.get()).values, clear) << "a released target's storage, cleared";
  const auto given = new_target(all_green.data());
  EXPECT_EQ(RenderContext::read_bitmap(given.get()).values, all_green)
      << "a target made with pixels has them";
  // The second target was held all along, so making two more targets must not have touched its
  // green.
  EXPECT_EQ(RenderContext::read_bitmap(second.get()).values, all_green);
}

}  // namespace
