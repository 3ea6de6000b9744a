// The image encoder writes what a 2D image answers as IWICBitmapSource into a frame; here the image is a
// plain premultiplied pixel buffer behind that interface, as the 2D renderer's target bitmaps are.
#include <atomic>

#include "wic_client.h"

namespace test {
namespace {

// The reference count starts at 1 and belongs to whoever called new; that owner calls Release once
// when finished. The private destructor keeps the object off the stack, where the delete in
// Release would be wrong.
class PixelImage final : public IWICBitmapSource {
 public:
  PixelImage(UINT width, UINT height, Bytes pixels)
      : width_(width), height_(height), pixels_(std::move(pixels)) {}

  // as_image passes this object under another interface type, so asking here for IWICBitmapSource
  // is how the encoder gets to the pixels. An interface that is not supported leaves a null
  // pointer, as COM requires.
  HRESULT QueryInterface(REFIID riid, void** object) override {
    *object = riid == IUnknown::iid || riid == IWICBitmapSource::iid ? this : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++count_; }
  // The new count is kept in a local because count_ no longer exists once the object has deleted
  // itself.
  ULONG Release() override {
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetSize(UINT* width, UINT* height) override {
    *width = width_;
    *height = height_;
    return S_OK;
  }
  HRESULT GetPixelFormat(WICPixelFormatGUID* format) override {
    *format = GUID_WICPixelFormat32bppPBGRA;
    return S_OK;
  }
  HRESULT GetResolution(double* x, double* y) override {
    *x = *y = 96.0;
    return S_OK;
  }
  HRESULT CopyPalette(IWICPalette*) override { return WINCODEC_ERR_PALETTEUNAVAILABLE; }
  HRESULT CopyPixels(const WICRect* rect, UINT stride, UINT size, BYTE* buffer) override {
    const WICRect all{0, 0, static_cast<std::int32_t>(width_), static_cast<std::int32_t>(height_)};
    // A null rectangle means the whole image.
    const WICRect& r = rect ? *rect : all;
    // The last row needs only its pixels, not a full stride: 2 x 2 pixels with a stride of 20 need
    // 20 + 8 = 28 bytes. The 64-bit product keeps a large stride from wrapping around in this
    // check.
    if (r.X < 0 || r.Y < 0 || r.X + r.Width > static_cast<std::int32_t>(width_) ||
        r.Y + r.Height > static_cast<std::int32_t>(height_) || stride < UINT(r.Width) * 4 ||
        std::uint64_t{stride} * (r.Height - 1) + r.Width * 4 > size)
      return E_INVALIDARG;
    // Source rows are packed without padding, width_ * 4 bytes each, while the caller's rows lie
    // stride bytes apart.
    for (std::int32_t y = 0; y < r.Height; ++y)
      std::copy_n(pixels_.begin() + ((r.Y + y) * width_ + r.X) * 4, r.Width * 4,
                  buffer + std::size_t{stride} * y);
    return S_OK;
  }

 private:
  ~PixelImage() = default;
  std::atomic<ULONG> count_{1};
  UINT width_, height_;
  Bytes pixels_;
};

// A stand-in for the 2D device, which the image encoder only keeps.
class Device final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    *object = riid == IUnknown::iid ? this : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++count; }
  // Does not delete at zero, since the tests keep the device on the stack. The count is public so
  // that a test can see who still holds a reference.
  ULONG Release() override { return --count; }
  std::atomic<ULONG> count{1};
};

// Only the three IUnknown methods may be called through the result, because their slots are the
// same in every COM interface. The inner cast selects the IUnknown base before the pointer is
// relabelled.
ID2D1Image* as_image(PixelImage* image) {
  return reinterpret_cast<ID2D1Image*>(static_cast<IUnknown*>(image));
}

// Opens a PNG encoder on a memory stream and stops at an initialized frame. Size and pixel format
// stay unset, so WriteFrame has to supply them.
struct Target {
  ComPtr<IStream> stream = new_memory_stream();
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  Target() {
    EXPECT_EQ(imaging_factory()->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put()), S_OK);
    EXPECT_EQ(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), S_OK);
    EXPECT_EQ(encoder->CreateNewFrame(frame.put(), nullptr), S_OK);
    EXPECT_EQ(frame->Initialize(nullptr), S_OK);
  }
  // The frame has to be committed before its encoder; only then is the stream a complete file to
  // decode.
  Bytes finish() {
    EXPECT_EQ(frame->Commit(), S_OK);
    EXPECT_EQ(encoder->Commit(), S_OK);
    return contents_of(stream.get());
  }
};

TEST(ImageEncoder, WritesTheImagesPixelsUnpremultipliedIntoAPng) {
  Device device;
  ComPtr<IWICImageEncoder> image_encoder;
  ASSERT_EQ(
      imaging_factory()->CreateImageEncoder(reinterpret_cast<ID2D1Device*>(&device), image_encoder.put()),
      S_OK);
  // One reference is the device's own starting count, the other the encoder's.
  EXPECT_EQ(device.count, 2u);  // kept while the encoder lives
  // Opaque blue, half-transparent red (premultiplied), transparent, opaque grey.
  const Bytes premultiplied = {0xFF, 0, 0, 0xFF, 0, 0, 0x80, 0x80, 0, 0, 0, 0, 0x40, 0x40, 0x40, 0xFF};
  auto* image = new PixelImage(2, 2, premultiplied);
  Target target;
  // Without parameters the whole image is written, here 2 x 2.
  ASSERT_EQ(image_encoder->WriteFrame(as_image(image), target.frame.get(), nullptr), S_OK);
  const Picture decoded = read_frame(first_frame(target.finish()).get(), 32);
  EXPECT_EQ(decoded.width, 2u);
  EXPECT_EQ(decoded.height, 2u);
  EXPECT_EQ(decoded.format, GUID_WICPixelFormat32bppBGRA);
  // The red pixel shows the division by alpha: 0x80 * 255 / 0x80 = 0xFF, with alpha still 0x80.
  // Opaque pixels keep their bytes.
  EXPECT_EQ(decoded.pixels, (Bytes{0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0x80, 0, 0, 0, 0, 0x40, 0x40, 0x40, 0xFF}));
  image->Release();
  image_encoder.reset();
  EXPECT_EQ(device.count, 1u);
}

TEST(ImageEncoder, ParametersChooseARectangleOfTheImage) {
  Device device;
  ComPtr<IWICImageEncoder> image_encoder;
  ASSERT_EQ(
      imaging_factory()->CreateImageEncoder(reinterpret_cast<ID2D1Device*>(&device), image_encoder.put()),
      S_OK);
  Bytes pixels(4 * 3 * 4);
  // Each colour byte holds its own offset, so a decoded byte tells where it came from. Alpha is
  // 0xFF throughout, which makes premultiplied and straight values equal.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = i % 4 == 3 ? 0xFF : static_cast<BYTE>(i);
  auto* image = new PixelImage(4, 3, pixels);
  Target target;
  WICImageParameters parameters{{87, 1}, 96, 96, 1, 2, 2, 2};  // top 1, left 2, 2 x 2
  ASSERT_EQ(image_encoder->WriteFrame(as_image(image), target.frame.get(), &parameters), S_OK);
  const Picture decoded = read_frame(first_frame(target.finish()).get(), 32);
  ASSERT_EQ(decoded.width, 2u);
  ASSERT_EQ(decoded.height, 2u);
  // The rectangle starts at pixel 1 * 4 + 2 = 6, byte 24, and its first row of two pixels ends at
  // byte 32. That row is the one compared.
  EXPECT_EQ(Bytes(decoded.pixels.begin(), decoded.pixels.begin() + 8),
            Bytes(pixels.begin() + 24, pixels.begin() + 32));
  // Top 2 plus height 2 reaches row 4, but the image has 3 rows.
  WICImageParameters outside{{87, 1}, 96, 96, 2, 2, 2, 2};
  Target other;
  EXPECT_EQ(image_encoder->WriteFrame(as_image(image), other.frame.get(), &outside), E_INVALIDARG);
  EXPECT_EQ(image_encoder->WriteFrame(nullptr, other.frame.get(), nullptr), E_INVALIDARG);
  image->Release();
}

}  // namespace
}  // namespace test
