// The XAML surface image source: "Windows.UI.Xaml.Media.Imaging.SurfaceImageSource", its
// factory, its native drawing interface, and the platform calls that read what it presented.
#pragma once

#include "tessalind/abi/winrt.h"
#include "tessalind/platform/dxgi.h"

struct RECT {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};
struct POINT {
  std::int32_t x;
  std::int32_t y;
};

// Windows.UI.Xaml.Media.ImageSource: what a XAML element shows. No members.
struct IImageSource : IInspectable {
  static constexpr IID iid = {0x737EF309, 0xEA41, 0x4D96, {0xA7, 0x1C, 0x98, 0xE9, 0x8E, 0xFC, 0xAB, 0x07}};
};

// The default interface of the surface image source. No members.
struct ISurfaceImageSource : IInspectable {
  static constexpr IID iid = {0x62F7D416, 0xC714, 0x4C4C, {0x82, 0x73, 0xF8, 0x39, 0xBC, 0x58, 0xFD, 0x88}};
};

struct ISurfaceImageSourceFactory : IInspectable {
  static constexpr IID iid = {0x3AB2212A, 0xEF65, 0x4A5F, {0xBF, 0xAC, 0x73, 0x99, 0x3E, 0x8C, 0x12, 0xC9}};
  // A transparent surface of pixelWidth × pixelHeight. E_INVALIDARG for a side that is not
  // positive, E_OUTOFMEMORY for one larger than the device's 16384 or storage that cannot be
  // had, CLASS_E_NOAGGREGATION for an outer object.
  virtual HRESULT CreateInstanceWithDimensions(std::int32_t pixelWidth, std::int32_t pixelHeight,
                                               IInspectable* outer, IInspectable** inner,
                                               ISurfaceImageSource** instance) = 0;
  virtual HRESULT CreateInstanceWithDimensionsAndOpacity(std::int32_t pixelWidth, std::int32_t pixelHeight,
                                                         boolean isOpaque, IInspectable* outer,
                                                         IInspectable** inner,
                                                         ISurfaceImageSource** instance) = 0;
};

struct ISurfaceImageSourceNative : IUnknown {
  static constexpr IID iid = {0xF2E9EDC1, 0xD307, 0x4525, {0x98, 0x86, 0x0F, 0xAF, 0xAA, 0x44, 0x16, 0x3C}};
  // Binds the surface to a device of this platform (E_INVALIDARG otherwise; null unbinds).
  virtual HRESULT SetDevice(IDXGIDevice* device) = 0;
  // Hands out a B8G8R8A8 surface holding what was presented, with updateRect's area at
  // *offset inside it. E_INVALIDARG for a rectangle that is empty or leaves the image;
  // DXGI_ERROR_INVALID_CALL without a device or while a draw is open;
  // DXGI_ERROR_DEVICE_REMOVED when the bound device was removed (until a new one is set).
  virtual HRESULT BeginDraw(RECT updateRect, IDXGISurface** surface, POINT* offset) = 0;
  // Presents the update rectangle's pixels. DXGI_ERROR_INVALID_CALL without an open draw.
  virtual HRESULT EndDraw() = 0;
};

extern "C" {
// Testing entry point: the offset at which the next BeginDraw of `imageSource` hands out
// its update rectangle (0, 0 by default). E_INVALIDARG for a negative offset or an object
// that is not a surface image source of this platform.
TESSALIND_EXPORT HRESULT TessalindSetSurfaceOffset(IUnknown* imageSource, std::int32_t x, std::int32_t y);

// Copies what `imageSource` last presented (premultiplied B8G8R8A8, rows top down) into
// `pixels`, `stride` bytes a row, and gives its size. With null pixels only the size is
// given. E_INVALIDARG when stride is below width × 4 or bufferSize below stride × height
// (the size is still given), or for an object that is not a surface image source.
TESSALIND_EXPORT HRESULT TessalindReadPresentedPixels(IUnknown* imageSource, std::uint32_t stride,
                                                      std::uint32_t bufferSize, std::uint8_t* pixels,
                                                      std::uint32_t* width, std::uint32_t* height);
}
