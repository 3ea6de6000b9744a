// The imaging factory (IWICImagingFactory, IWICImagingFactory2), registered for CoCreateInstanceFromApp under
// CLSID_WICImagingFactory2 and CLSID_WICImagingFactory when the platform library loads.
#pragma once

#include "platform/com/com_object.h"
#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

// Has no fields of its own, so calls share no state through the factory and one instance can make
// any number of objects. The methods implement COM interfaces, whose table order comes from the
// interface declarations and not from the order here. A method for an object that is not offered
// still needs its override, or the class would be abstract.
class ImagingFactory final : public ComObject<ImagingFactory, IWICImagingFactory2, IAgileObject> {
 public:
  // Consulted for interface ids beyond those in the base's list; returns an interface pointer as
  // void*, or null.
  void* query_extra(REFIID riid);

  // Needs an openable file; vendor is ignored, as in the other methods that take one.
  HRESULT CreateDecoderFromFilename(LPCWSTR fileName, const GUID* vendor, DWORD desiredAccess,
                                    WICDecodeOptions metadataOptions, IWICBitmapDecoder** decoder) override;
  // On success the decoder is already initialized from stream.
  HRESULT CreateDecoderFromStream(IStream* stream, const GUID* vendor, WICDecodeOptions metadataOptions,
                                  IWICBitmapDecoder** decoder) override;
  // Unsupported: sets decoder to null if it can and fails.
  HRESULT CreateDecoderFromFileHandle(ULONG_PTR file, const GUID* vendor, WICDecodeOptions metadataOptions,
                                      IWICBitmapDecoder** decoder) override;
  HRESULT CreateComponentInfo(REFCLSID component, IWICComponentInfo** info) override;
  // Gives an uninitialized decoder limited to containers that can_decode accepts.
  HRESULT CreateDecoder(REFGUID containerFormat, const GUID* vendor, IWICBitmapDecoder** decoder) override;
  // Fails with WINCODEC_ERR_COMPONENTNOTFOUND where no writer exists for the container.
  HRESULT CreateEncoder(REFGUID containerFormat, const GUID* vendor, IWICBitmapEncoder** encoder) override;
  HRESULT CreatePalette(IWICPalette** palette) override;
  HRESULT CreateFormatConverter(IWICFormatConverter** converter) override;
  // Scaling, clipping and rotating are refused, so callers must do these steps on the pixels
  // themselves.
  HRESULT CreateBitmapScaler(IWICBitmapScaler** scaler) override;
  HRESULT CreateBitmapClipper(IWICBitmapClipper** clipper) override;
  HRESULT CreateBitmapFlipRotator(IWICBitmapFlipRotator** flipRotator) override;
  HRESULT CreateStream(IWICStream** stream) override;
  HRESULT CreateColorContext(IWICColorContext** context) override;
  HRESULT CreateColorTransformer(IWICColorTransform** transform) override;
  HRESULT CreateBitmap(UINT width, UINT height, REFWICPixelFormatGUID pixelFormat,
                       WICBitmapCreateCacheOption option, IWICBitmap** bitmap) override;
  HRESULT CreateBitmapFromSource(IWICBitmapSource* source, WICBitmapCreateCacheOption option,
                                 IWICBitmap** bitmap) override;
  // Refused whatever the rectangle; CreateBitmapFromSource takes a whole source.
  HRESULT CreateBitmapFromSourceRect(IWICBitmapSource* source, UINT x, UINT y, UINT width, UINT height,
                                     IWICBitmap** bitmap) override;
  // buffer must not be null.
  HRESULT CreateBitmapFromMemory(UINT width, UINT height, REFWICPixelFormatGUID pixelFormat, UINT stride,
                                 UINT bufferSize, BYTE* buffer, IWICBitmap** bitmap) override;
  HRESULT CreateBitmapFromHBITMAP(HBITMAP bitmapHandle, HPALETTE paletteHandle,
                                  WICBitmapAlphaChannelOption options, IWICBitmap** bitmap) override;
  HRESULT CreateBitmapFromHICON(HICON iconHandle, IWICBitmap** bitmap) override;
  HRESULT CreateComponentEnumerator(DWORD componentTypes, DWORD options, IEnumUnknown** enumerator) override;
  HRESULT CreateFastMetadataEncoderFromDecoder(IWICBitmapDecoder* decoder,
                                               IWICFastMetadataEncoder** encoder) override;
  HRESULT CreateFastMetadataEncoderFromFrameDecode(IWICBitmapFrameDecode* frame,
                                                   IWICFastMetadataEncoder** encoder) override;
  HRESULT CreateQueryWriter(REFGUID metadataFormat, const GUID* vendor,
                            IWICMetadataQueryWriter** writer) override;
  HRESULT CreateQueryWriterFromReader(IWICMetadataQueryReader* reader, const GUID* vendor,
                                      IWICMetadataQueryWriter** writer) override;

  // The one method that IWICImagingFactory2 adds to the older interface; device must not be null.
  HRESULT CreateImageEncoder(ID2D1Device* device, IWICImageEncoder** encoder) override;
};

}  // namespace tessalind::platform::wic
