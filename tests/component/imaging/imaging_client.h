// What the imaging tests share: the factory, pixel formats and error codes as a client
// writes them, memory streams, and pixels read and written through locks.
#pragma once

#include <cstring>
#include <vector>

#include "tests/component/client.h"

namespace tessalind::testing {

using Bytes = std::vector<std::uint8_t>;
using ABI::Windows::Foundation::IClosable;
using ABI::Windows::Foundation::Rect;
using ABI::Windows::Foundation::Size;
using ABI::Windows::Storage::Streams::IRandomAccessStream;
using WinRT::__IBitmapDecoderPublicNonVirtuals;
using WinRT::__IBitmapFrameDecodePublicNonVirtuals;
using WinRT::__IBitmapFrameEncodePublicNonVirtuals;
using WinRT::__IBitmapLockPublicNonVirtuals;
using WinRT::__IFormatConverterPublicNonVirtuals;
using WinRT::__IImageFactoryPublicNonVirtuals;
using WinRT::__IImageStreamPublicNonVirtuals;
using WinRT::__IJpegBitmapEncoderPublicNonVirtuals;
using WinRT::__IPalettePublicNonVirtuals;
using WinRT::__IPngBitmapEncoderPublicNonVirtuals;
using WinRT::__IWicBitmapPublicNonVirtuals;

// These WIC pixel format GUIDs differ only in the last byte, so a slip in the final two digits can
// name another real format instead of failing. In the 32-bit pair, 0F is straight alpha and 10 is
// premultiplied.
constexpr GUID format_bgra32 = guid_from_text("6FDDC324-4E03-4BFE-B185-3D77768DC90F");
constexpr GUID format_pbgra32 = guid_from_text("6FDDC324-4E03-4BFE-B185-3D77768DC910");
constexpr GUID format_bgr24 = guid_from_text("6FDDC324-4E03-4BFE-B185-3D77768DC90C");
constexpr GUID format_gray8 = guid_from_text("6FDDC324-4E03-4BFE-B185-3D77768DC908");
constexpr GUID format_indexed8 = guid_from_text("6FDDC324-4E03-4BFE-B185-3D77768DC904");
constexpr GUID format_rgba64 = guid_from_text("6FDDC324-4E03-4BFE-B185-3D77768DC916");
constexpr GUID format_3channels = guid_from_text("6FDDC324-4E03-4BFE-B185-3D77768DC920");
constexpr GUID format_dont_care = guid_from_text("6FDDC324-4E03-4BFE-B185-3D77768DC900");

// The codes have the top bit set, so they are negative as an HRESULT and FAILED() is true for
// them.
constexpr HRESULT wincodec_wrong_state = make_hresult(0x88982F04);
constexpr HRESULT wincodec_already_locked = make_hresult(0x88982F0D);
constexpr HRESULT wincodec_unsupported_pixel_format = make_hresult(0x88982F80);
constexpr HRESULT wincodec_unsupported_operation = make_hresult(0x88982F81);

// WIC's lock flags are separate bits, so reading and writing together is 1 | 2 = 3.
constexpr std::int32_t lock_read = 1, lock_write = 2;
// With this option WIC fills the bitmap while creating it, so an error in the source comes out of
// the creating call and not of a later read.
constexpr std::int32_t cache_on_load = 2;

inline ComPtr<__IImageFactoryPublicNonVirtuals> image_factory() {
  return activate<__IImageFactoryPublicNonVirtuals>(WinRT::RuntimeClass_ImageFactory);
}

// Activation hands back an IInspectable, which is then queried for the stream interface that the
// image factory takes.
inline ComPtr<IRandomAccessStream> memory_stream() {
  ComPtr<IInspectable> stream;
  const HString name(u"Windows.Storage.Streams.InMemoryRandomAccessStream");
  EXPECT_EQ(RoActivateInstance(name.get(), stream.put()), S_OK);
  return stream.as<IRandomAccessStream>();
}

// A failure is recorded but doesn't stop the test, and the pointer returned is then whatever the
// call left, normally null. Callers that use it at once rely on creation having worked.
inline ComPtr<__IWicBitmapPublicNonVirtuals> new_bitmap(__IImageFactoryPublicNonVirtuals* factory,
                                                        std::uint32_t width, std::uint32_t height,
                                                        const GUID& format) {
  ComPtr<__IWicBitmapPublicNonVirtuals> bitmap;
  EXPECT_EQ(factory->CreateBitmap(width, height, format, cache_on_load, bitmap.put()), S_OK);
  return bitmap;
}

// The caller has to keep the returned lock for as long as it touches the pixels; letting go of it
// ends the access.
inline ComPtr<__IBitmapLockPublicNonVirtuals> lock_of(__IWicBitmapPublicNonVirtuals* bitmap, Rect rect,
                                                      std::int32_t flags) {
  ComPtr<__IBitmapLockPublicNonVirtuals> lock;
  EXPECT_EQ(bitmap->Lock(rect, flags, lock.put()), S_OK);
  return lock;
}

// A view into the lock's memory that owns nothing, so data must not be used once the lock is gone.
// The stride is the distance in bytes between row starts and can be larger than the pixels of a
// row.
struct LockedPixels {
  std::uint8_t* data;
  std::int32_t size;
  std::uint32_t stride;
};

inline LockedPixels pixels_of(__IBitmapLockPublicNonVirtuals* lock) {
  LockedPixels p{nullptr, 0, 0};
  WinRT::PixelDataAddress address{};
  EXPECT_EQ(lock->GetDataPointer(&p.size, &address), S_OK);
  EXPECT_EQ(lock->GetStride(&p.stride), S_OK);
  // The address crosses the interface as an integer inside a struct. Going through uintptr_t
  // brings it to pointer width before it becomes a pointer.
  p.data = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(address.Address));
  return p;
}

// A bitmap of width × height holding rows (packed, row_bytes each), written through a lock.
inline ComPtr<__IWicBitmapPublicNonVirtuals> bitmap_holding(__IImageFactoryPublicNonVirtuals* factory,
                                                            std::uint32_t width, std::uint32_t height,
                                                            const GUID& format, const Bytes& rows) {
  auto bitmap = new_bitmap(factory, width, height, format);
  // The lock is a local, so it is released on return and the caller gets a bitmap that can be
  // locked again.
  const auto lock = lock_of(bitmap.get(), {0, 0, float(width), float(height)}, lock_write);
  const LockedPixels p = pixels_of(lock.get());
  // The row length is worked out from the data: 9 bytes for one row of three BGR pixels gives 9.
  // height must not be 0, and rows must hold a whole number of equal rows.
  const std::size_t row_bytes = rows.size() / height;
  // Rows are copied one by one because the bitmap's rows may be padded. With 9 bytes a row and a
  // stride of 12, a single memcpy would put every row after the first in the wrong place.
  for (std::uint32_t y = 0; y < height; ++y)
    std::memcpy(p.data + y * p.stride, rows.data() + y * row_bytes, row_bytes);
  return bitmap;
}

// All pixels of a bitmap, packed rows of row_bytes.
inline Bytes read_pixels(__IWicBitmapPublicNonVirtuals* bitmap, std::size_t row_bytes) {
  Size size{};
  EXPECT_EQ(bitmap->GetSize(&size), S_OK);
  // The lock covers the whole bitmap. Its rectangle takes floats, as GetSize returns them, so the
  // size passes straight through.
  const auto lock = lock_of(bitmap, {0, 0, size.Width, size.Height}, lock_read);
  const LockedPixels p = pixels_of(lock.get());
  Bytes out;
  // Only row_bytes are taken from each row, which drops the padding and lets tests compare against
  // plain byte lists. row_bytes must not exceed the stride, or the last row would be read past its
  // end.
  for (std::uint32_t y = 0; y < std::uint32_t(size.Height); ++y)
    out.insert(out.end(), p.data + y * p.stride, p.data + y * p.stride + row_bytes);
  return out;
}

// source converted to format, into a new bitmap.
inline ComPtr<__IWicBitmapPublicNonVirtuals> converted(__IImageFactoryPublicNonVirtuals* factory,
                                                       IInspectable* source, const GUID& format) {
  // The converter takes an IInspectable source, so bitmaps, decoded frames and other converters
  // all fit. Building a bitmap from it runs the conversion and gives a result that can be locked,
  // which read_pixels needs.
  ComPtr<__IFormatConverterPublicNonVirtuals> converter;
  EXPECT_EQ(factory->CreateFormatConverter(converter.put()), S_OK);
  EXPECT_EQ(converter->Initialize(source, format, 0, nullptr, 0.0, 0), S_OK);
  ComPtr<__IWicBitmapPublicNonVirtuals> bitmap;
  EXPECT_EQ(factory->CreateBitmapFromSource(converter.get(), cache_on_load, bitmap.put()), S_OK);
  return bitmap;
}

}  // namespace tessalind::testing
