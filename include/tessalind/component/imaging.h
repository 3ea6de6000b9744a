// Interfaces of the imaging classes: PixelFormat, ImageStream, the decoder, frame and
// format converter, WicBitmap, BitmapLock, Palette, the PNG and JPEG encoders and their
// frames, and ImageFactory. Pixel formats are WIC pixel-format GUIDs; the enumerations are
// WIC's numeric values. A "source" is a BitmapFrameDecode, FormatConverter or WicBitmap.
#pragma once

#include <cstdint>

#include "tessalind/abi/foundation.h"
#include "tessalind/abi/streams.h"
#include "tessalind/component/runtime_classes.h"
#include "tessalind/component/values.h"

namespace ABI::Quorvantel::Tessalind::WinRT {

// Instances carry no state; the pixel formats are the statics of its factory.
struct __IPixelFormatPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x8BF9EC64, 0xE24D, 0x547C, {0x9C, 0x11, 0x5A, 0x55, 0x88, 0xB4, 0x59, 0xF1}};

 protected:
  ~__IPixelFormatPublicNonVirtuals() = default;
};

struct __IPixelFormatStatics : IInspectable {
  static constexpr IID iid = {0x5C12655F, 0x735D, 0x5BA1, {0x9B, 0xC6, 0x42, 0x82, 0x49, 0x84, 0xC6, 0xEC}};
  // FormatX is GUID_WICPixelFormatX; FormatDontCare is WIC's DontCare (Undefined) format.
  virtual HRESULT get_FormatDontCare(GUID* value) = 0;
  virtual HRESULT get_Format1bppIndexed(GUID* value) = 0;
  virtual HRESULT get_Format2bppIndexed(GUID* value) = 0;
  virtual HRESULT get_Format4bppIndexed(GUID* value) = 0;
  virtual HRESULT get_Format8bppIndexed(GUID* value) = 0;
  virtual HRESULT get_FormatBlackWhite(GUID* value) = 0;
  virtual HRESULT get_Format2bppGray(GUID* value) = 0;
  virtual HRESULT get_Format4bppGray(GUID* value) = 0;
  virtual HRESULT get_Format8bppGray(GUID* value) = 0;
  virtual HRESULT get_Format8bppAlpha(GUID* value) = 0;
  virtual HRESULT get_Format16bppBGR555(GUID* value) = 0;
  virtual HRESULT get_Format16bppBGR565(GUID* value) = 0;
  virtual HRESULT get_Format16bppBGRA5551(GUID* value) = 0;
  virtual HRESULT get_Format16bppGray(GUID* value) = 0;
  virtual HRESULT get_Format24bppBGR(GUID* value) = 0;
  virtual HRESULT get_Format24bppRGB(GUID* value) = 0;
  virtual HRESULT get_Format32bppBGR(GUID* value) = 0;
  virtual HRESULT get_Format32bppBGRA(GUID* value) = 0;
  virtual HRESULT get_Format32bppPBGRA(GUID* value) = 0;
  virtual HRESULT get_Format32bppGrayFloat(GUID* value) = 0;
  virtual HRESULT get_Format32bppRGB(GUID* value) = 0;
  virtual HRESULT get_Format32bppRGBA(GUID* value) = 0;
  virtual HRESULT get_Format32bppPRGBA(GUID* value) = 0;
  virtual HRESULT get_Format48bppRGB(GUID* value) = 0;
  virtual HRESULT get_Format48bppBGR(GUID* value) = 0;
  virtual HRESULT get_Format64bppRGB(GUID* value) = 0;
  virtual HRESULT get_Format64bppRGBA(GUID* value) = 0;
  virtual HRESULT get_Format64bppBGRA(GUID* value) = 0;
  virtual HRESULT get_Format64bppPRGBA(GUID* value) = 0;
  virtual HRESULT get_Format64bppPBGRA(GUID* value) = 0;
  virtual HRESULT get_Format16bppGrayFixedPoint(GUID* value) = 0;
  virtual HRESULT get_Format32bppBGR101010(GUID* value) = 0;
  virtual HRESULT get_Format48bppRGBFixedPoint(GUID* value) = 0;
  virtual HRESULT get_Format48bppBGRFixedPoint(GUID* value) = 0;
  virtual HRESULT get_Format96bppRGBFixedPoint(GUID* value) = 0;
  virtual HRESULT get_Format96bppRGBFloat(GUID* value) = 0;
  virtual HRESULT get_Format128bppRGBAFloat(GUID* value) = 0;
  virtual HRESULT get_Format128bppPRGBAFloat(GUID* value) = 0;
  virtual HRESULT get_Format128bppRGBFloat(GUID* value) = 0;
  virtual HRESULT get_Format32bppCMYK(GUID* value) = 0;
  virtual HRESULT get_Format64bppRGBAFixedPoint(GUID* value) = 0;
  virtual HRESULT get_Format64bppBGRAFixedPoint(GUID* value) = 0;
  virtual HRESULT get_Format64bppRGBFixedPoint(GUID* value) = 0;
  virtual HRESULT get_Format128bppRGBAFixedPoint(GUID* value) = 0;
  virtual HRESULT get_Format128bppRGBFixedPoint(GUID* value) = 0;
  virtual HRESULT get_Format64bppRGBAHalf(GUID* value) = 0;
  virtual HRESULT get_Format64bppPRGBAHalf(GUID* value) = 0;
  virtual HRESULT get_Format64bppRGBHalf(GUID* value) = 0;
  virtual HRESULT get_Format48bppRGBHalf(GUID* value) = 0;
  virtual HRESULT get_Format32bppRGBE(GUID* value) = 0;
  virtual HRESULT get_Format16bppGrayHalf(GUID* value) = 0;
  virtual HRESULT get_Format32bppGrayFixedPoint(GUID* value) = 0;
  virtual HRESULT get_Format32bppRGBA1010102(GUID* value) = 0;
  virtual HRESULT get_Format32bppRGBA1010102XR(GUID* value) = 0;
  virtual HRESULT get_Format64bppCMYK(GUID* value) = 0;
  virtual HRESULT get_Format24bpp3Channels(GUID* value) = 0;
  virtual HRESULT get_Format32bpp4Channels(GUID* value) = 0;
  virtual HRESULT get_Format40bpp5Channels(GUID* value) = 0;
  virtual HRESULT get_Format48bpp6Channels(GUID* value) = 0;
  virtual HRESULT get_Format56bpp7Channels(GUID* value) = 0;
  virtual HRESULT get_Format64bpp8Channels(GUID* value) = 0;
  virtual HRESULT get_Format48bpp3Channels(GUID* value) = 0;
  virtual HRESULT get_Format64bpp4Channels(GUID* value) = 0;
  virtual HRESULT get_Format80bpp5Channels(GUID* value) = 0;
  virtual HRESULT get_Format96bpp6Channels(GUID* value) = 0;
  virtual HRESULT get_Format112bpp7Channels(GUID* value) = 0;
  virtual HRESULT get_Format128bpp8Channels(GUID* value) = 0;
  virtual HRESULT get_Format40bppCMYKAlpha(GUID* value) = 0;
  virtual HRESULT get_Format80bppCMYKAlpha(GUID* value) = 0;
  virtual HRESULT get_Format32bpp3ChannelsAlpha(GUID* value) = 0;
  virtual HRESULT get_Format40bpp4ChannelsAlpha(GUID* value) = 0;
  virtual HRESULT get_Format48bpp5ChannelsAlpha(GUID* value) = 0;
  virtual HRESULT get_Format56bpp6ChannelsAlpha(GUID* value) = 0;
  virtual HRESULT get_Format64bpp7ChannelsAlpha(GUID* value) = 0;
  virtual HRESULT get_Format72bpp8ChannelsAlpha(GUID* value) = 0;
  virtual HRESULT get_Format64bpp3ChannelsAlpha(GUID* value) = 0;
  virtual HRESULT get_Format80bpp4ChannelsAlpha(GUID* value) = 0;
  virtual HRESULT get_Format96bpp5ChannelsAlpha(GUID* value) = 0;
  virtual HRESULT get_Format112bpp6ChannelsAlpha(GUID* value) = 0;
  virtual HRESULT get_Format128bpp7ChannelsAlpha(GUID* value) = 0;
  virtual HRESULT get_Format144bpp8ChannelsAlpha(GUID* value) = 0;
  // 32 for a GUID that is no listed pixel format.
  virtual HRESULT GetBitsPerPixel(GUID pixelFormat, std::int32_t* result) = 0;
  // Row bytes rounded up to a multiple of 4, counting a whole byte per pixel below 8 bits.
  virtual HRESULT GetStride(GUID pixelFormat, std::int32_t width, std::int32_t* result) = 0;

 protected:
  ~__IPixelFormatStatics() = default;
};

// A WIC stream over a caller's stream, for encoders to write into.
struct __IImageStreamPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x70DDF526, 0xC3C3, 0x5669, {0x88, 0xD0, 0x04, 0xD6, 0xC6, 0x42, 0x87, 0x7E}};
  virtual HRESULT Commit() = 0;

 protected:
  ~__IImageStreamPublicNonVirtuals() = default;
};

struct __IBitmapDecoderPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0xA2AC5627, 0xAFBB, 0x52C8, {0x97, 0xEF, 0xE7, 0x26, 0x33, 0x10, 0xEC, 0x61}};
  virtual HRESULT GetFrameCount(std::uint32_t* result) = 0;
  virtual HRESULT GetFrame(std::uint32_t index, __IBitmapFrameDecodePublicNonVirtuals** result) = 0;

 protected:
  ~__IBitmapDecoderPublicNonVirtuals() = default;
};

// A decoded frame; a source for other members. No members of its own.
struct __IBitmapFrameDecodePublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x9148BB93, 0x43CA, 0x5C4A, {0xBE, 0x72, 0xF8, 0x44, 0x49, 0xCF, 0x12, 0x13}};

 protected:
  ~__IBitmapFrameDecodePublicNonVirtuals() = default;
};

struct __IFormatConverterPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x15D2B28F, 0x2A2F, 0x578C, {0x86, 0x08, 0xB2, 0x10, 0xF8, 0x5F, 0x8C, 0xF8}};
  // palette may be null.
  virtual HRESULT Initialize(IInspectable* source, GUID dstFormat, std::int32_t dither,
                             __IPalettePublicNonVirtuals* palette, double alphaThresholdPercent,
                             std::int32_t paletteTranslate) = 0;

 protected:
  ~__IFormatConverterPublicNonVirtuals() = default;
};

// A bitmap in memory whose pixels can be locked; also a source.
struct __IWicBitmapPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x6B8C3FBD, 0x1515, 0x5D16, {0x92, 0x9E, 0xA1, 0xD1, 0xAD, 0xE6, 0x7D, 0xF1}};
  // In pixels.
  virtual HRESULT GetSize(Windows::Foundation::Size* result) = 0;
  // rect's values are truncated toward zero; flags: 1 read, 2 write.
  virtual HRESULT Lock(Windows::Foundation::Rect rect, std::int32_t flags,
                       __IBitmapLockPublicNonVirtuals** result) = 0;

 protected:
  ~__IWicBitmapPublicNonVirtuals() = default;
};

struct __IBitmapLockPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0xBD649DCA, 0x3332, 0x58D8, {0xBF, 0x29, 0x2D, 0xFB, 0xF7, 0xCA, 0xEC, 0xD7}};
  virtual HRESULT GetSize(Windows::Foundation::Size* result) = 0;
  virtual HRESULT GetStride(std::uint32_t* result) = 0;
  // bufferSize is -1 when the locked bytes do not fit in 31 bits. The address is valid
  // while the lock lives.
  virtual HRESULT GetDataPointer(std::int32_t* bufferSize, PixelDataAddress* result) = 0;

 protected:
  ~__IBitmapLockPublicNonVirtuals() = default;
};

// A colour table; colours are 0xAARRGGBB.
struct __IPalettePublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x1C9D955F, 0xD407, 0x5EC7, {0x88, 0x53, 0x14, 0x89, 0xE9, 0x21, 0x41, 0xED}};
  virtual HRESULT InitializeCustom(std::uint32_t colorsLength, std::int32_t* colors) = 0;
  virtual HRESULT GetColors(std::uint32_t* resultLength, std::int32_t** result) = 0;

 protected:
  ~__IPalettePublicNonVirtuals() = default;
};

struct __IPngBitmapEncoderPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x8B2EE798, 0xBA51, 0x527D, {0xA0, 0x85, 0xE4, 0x8D, 0x2C, 0xD3, 0xF8, 0x4A}};
  virtual HRESULT Commit() = 0;
  virtual HRESULT Initialize(__IImageStreamPublicNonVirtuals* stream) = 0;
  virtual HRESULT CreateNewFrame(__IBitmapFrameEncodePublicNonVirtuals** result) = 0;

 protected:
  ~__IPngBitmapEncoderPublicNonVirtuals() = default;
};

// The same members as the PNG encoder; only the container differs.
struct __IJpegBitmapEncoderPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x990C138A, 0x9157, 0x5CAB, {0xBE, 0x7D, 0x32, 0x99, 0xEA, 0x0D, 0x62, 0x02}};
  virtual HRESULT Commit() = 0;
  virtual HRESULT Initialize(__IImageStreamPublicNonVirtuals* stream) = 0;
  virtual HRESULT CreateNewFrame(__IBitmapFrameEncodePublicNonVirtuals** result) = 0;

 protected:
  ~__IJpegBitmapEncoderPublicNonVirtuals() = default;
};

// One frame being encoded, with the container's default options.
struct __IBitmapFrameEncodePublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x872606F4, 0x5EFF, 0x5CBB, {0xA9, 0x27, 0x39, 0x6E, 0x87, 0xF3, 0xA0, 0xCC}};
  virtual HRESULT Initialize() = 0;
  virtual HRESULT Commit() = 0;
  virtual HRESULT SetSize(std::uint32_t width, std::uint32_t height) = 0;
  virtual HRESULT SetPixelFormat(GUID pixelFormat) = 0;
  // bufferSize comes before the pixels here and after the address below; it must not
  // exceed the bytes supplied.
  virtual HRESULT WritePixels(std::uint32_t lineCount, std::uint32_t stride, std::uint32_t bufferSize,
                              std::uint32_t pixelsLength, std::uint8_t* pixels) = 0;
  // pixelsAddress is PixelDataAddress::Address of a live lock.
  virtual HRESULT WritePixelsFromPointer(std::uint32_t lineCount, std::uint32_t stride,
                                         std::int64_t pixelsAddress, std::uint32_t bufferSize) = 0;
  // The palette last set (the same object), or null.
  virtual HRESULT GetPalette(__IPalettePublicNonVirtuals** result) = 0;
  virtual HRESULT SetPalette(__IPalettePublicNonVirtuals* palette) = 0;

 protected:
  ~__IBitmapFrameEncodePublicNonVirtuals() = default;
};

// The entry point to imaging.
struct __IImageFactoryPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x7452BE04, 0xC171, 0x507E, {0x82, 0x4A, 0xE9, 0xEC, 0xFA, 0xE3, 0x14, 0x44}};
  // option: the WIC cache option (0 none, 1 on demand, 2 on load).
  virtual HRESULT CreateBitmapFromSource(IInspectable* source, std::int32_t option,
                                         __IWicBitmapPublicNonVirtuals** result) = 0;
  virtual HRESULT CreateBitmap(std::uint32_t width, std::uint32_t height, GUID pixelFormat,
                               std::int32_t option, __IWicBitmapPublicNonVirtuals** result) = 0;
  // Uninitialised until InitializeCustom.
  virtual HRESULT CreatePalette(__IPalettePublicNonVirtuals** result) = 0;
  virtual HRESULT CreatePngEncoder(__IPngBitmapEncoderPublicNonVirtuals** result) = 0;
  virtual HRESULT CreateJpegEncoder(__IJpegBitmapEncoderPublicNonVirtuals** result) = 0;
  // Uninitialised until Initialize.
  virtual HRESULT CreateFormatConverter(__IFormatConverterPublicNonVirtuals** result) = 0;
  virtual HRESULT CreateStream(Windows::Storage::Streams::IRandomAccessStream* stream,
                               __IImageStreamPublicNonVirtuals** result) = 0;
  // options: the WIC metadata cache option (0 on demand, 1 on load).
  virtual HRESULT CreateDecoderFromStream(Windows::Storage::Streams::IRandomAccessStream* stream,
                                          std::int32_t options,
                                          __IBitmapDecoderPublicNonVirtuals** result) = 0;

 protected:
  ~__IImageFactoryPublicNonVirtuals() = default;
};

}  // namespace ABI::Quorvantel::Tessalind::WinRT
