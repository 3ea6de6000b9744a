/*
 * Makes the imaging objects of the platform and registers the class that makes the factory itself.
 * A static initializer registers one class object under two class ids, and its CreateInstance
 * builds an ImagingFactory. Each creation method then takes one of two paths: it nulls the
 * caller's out pointer, checks its input and builds the object, or it answers that the kind of
 * object is unsupported. Both decoder paths that start from data meet in decoder_over.
 */
#include "platform/wic/imaging_factory.h"

#include "platform/wic/bitmap.h"
#include "platform/wic/bitmap_decoder.h"
#include "platform/wic/bitmap_encoder.h"
#include "platform/wic/container_sniffer.h"
#include "platform/wic/format_converter.h"
#include "platform/wic/image_encoder.h"
#include "platform/wic/palette.h"
#include "platform/wic/wic_stream.h"

namespace tessalind::platform::wic {
namespace {

// Run before the other checks of a method, so that whichever later step fails, the caller finds
// null and not a stale pointer. A null out pointer is itself an invalid argument.
template <typename T>
HRESULT clear_out(T** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  return S_OK;
}

// What answers an out pointer for a kind of object this platform does not make.
template <typename T>
HRESULT not_made_here(T** out) {
  // A null out pointer is tolerated here, since the answer is the same failure either way.
  if (out) *out = nullptr;
  return WINCODEC_ERR_UNSUPPORTEDOPERATION;
}

// Expects decoder to be non-null and already cleared: it is written only on success. If Initialize
// fails, the local ComPtr releases the half-made decoder and the caller keeps its null. No
// container format is named, unlike in CreateDecoder.
HRESULT decoder_over(IStream* stream, WICDecodeOptions options, IWICBitmapDecoder** decoder) {
  ComPtr<BitmapDecoder> made = ComPtr<BitmapDecoder>::attach(make_object<BitmapDecoder>(nullptr));
  if (!made) return E_OUTOFMEMORY;
  const HRESULT hr = made->Initialize(stream, options);
  if (FAILED(hr)) return hr;
  *decoder = made.detach();
  return S_OK;
}

// Holds no state, so a single instance can serve both class ids.
class ImagingFactoryClass final : public ComObject<ImagingFactoryClass, IClassFactory, IAgileObject> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // The object cannot be made part of an outer COM object. The out pointer is already null by
    // this point, as COM callers expect on failure.
    if (outer) return CLASS_E_NOAGGREGATION;
    return make_and_query<ImagingFactory>(riid, object);
  }
  // No lock count is kept; the call succeeds without doing anything.
  HRESULT LockServer(BOOL) override { return S_OK; }
};

// Registers the factory's class ids as the platform library loads.
[[maybe_unused]] const bool registered = [] {
  // If memory runs out the pointer is null and the chain stops at its first test, leaving
  // registered false. The second id is tried only after the first was registered.
  ComPtr<IClassFactory> factory = ComPtr<IClassFactory>::attach(make_object<ImagingFactoryClass>());
  return factory && SUCCEEDED(CoRegisterInProcessClass(CLSID_WICImagingFactory2, factory.get())) &&
         SUCCEEDED(CoRegisterInProcessClass(CLSID_WICImagingFactory, factory.get()));
}();

}  // namespace

// The ComObject base lists IWICImagingFactory2 only, so the older interface it derives from is
// answered here. The cast matters because the result travels as void*: it must already point at
// the requested interface. Null means that the id is not known here.
void* ImagingFactory::query_extra(REFIID riid) {
  return riid == IWICImagingFactory::iid ? static_cast<IWICImagingFactory*>(this) : nullptr;
}

// Opens the file as a stream with the caller's access flags and then goes the same way as
// CreateDecoderFromStream. A failure to open is returned before a decoder is made. The vendor
// argument is ignored.
HRESULT ImagingFactory::CreateDecoderFromFilename(LPCWSTR fileName, const GUID*, DWORD desiredAccess,
                                                  WICDecodeOptions metadataOptions,
                                                  IWICBitmapDecoder** decoder) {
  if (HRESULT hr = clear_out(decoder); FAILED(hr)) return hr;
  ComPtr<WicStream> stream = ComPtr<WicStream>::attach(make_object<WicStream>());
  if (!stream) return E_OUTOFMEMORY;
  if (HRESULT hr = stream->InitializeFromFilename(fileName, desiredAccess); FAILED(hr)) return hr;
  return decoder_over(stream.get(), metadataOptions, decoder);
}

// The vendor is a preference; this platform has one decoder per container and takes it whatever is asked.
HRESULT ImagingFactory::CreateDecoderFromStream(IStream* stream, const GUID*,
                                                WICDecodeOptions metadataOptions,
                                                IWICBitmapDecoder** decoder) {
  if (HRESULT hr = clear_out(decoder); FAILED(hr)) return hr;
  // Checked after the out pointer was cleared, so a null stream also leaves the caller with null.
  if (!stream) return E_INVALIDARG;
  return decoder_over(stream, metadataOptions, decoder);
}

HRESULT ImagingFactory::CreateDecoderFromFileHandle(ULONG_PTR, const GUID*, WICDecodeOptions,
                                                    IWICBitmapDecoder** decoder) {
  return not_made_here(decoder);  // file handles are Windows objects
}

HRESULT ImagingFactory::CreateComponentInfo(REFCLSID, IWICComponentInfo** info) {
  return not_made_here(info);
}

// The decoder comes back without data: the caller still has to call its Initialize with a stream,
// which the filename and stream variants have already done.
HRESULT ImagingFactory::CreateDecoder(REFGUID containerFormat, const GUID*, IWICBitmapDecoder** decoder) {
  if (HRESULT hr = clear_out(decoder); FAILED(hr)) return hr;
  // Asked before the object is made, so an unsupported container is reported at once as a missing
  // component and not later as a failed decode.
  if (!can_decode(containerFormat)) return WINCODEC_ERR_COMPONENTNOTFOUND;
  *decoder = make_object<BitmapDecoder>(&containerFormat);
  // make_object yields null when it cannot allocate, so the cleared pointer stays null and the
  // result says why. The other direct creations below follow the same pattern.
  return *decoder ? S_OK : E_OUTOFMEMORY;
}

HRESULT ImagingFactory::CreateEncoder(REFGUID containerFormat, const GUID*, IWICBitmapEncoder** encoder) {
  if (HRESULT hr = clear_out(encoder); FAILED(hr)) return hr;
  // The lookup gives null for a container that cannot be written. Otherwise the encoder is built
  // around the writer found, which is what ties it to one file format.
  const ContainerWriter* writer = writer_for(containerFormat);
  if (!writer) return WINCODEC_ERR_COMPONENTNOTFOUND;
  *encoder = make_object<BitmapEncoder>(*writer);
  return *encoder ? S_OK : E_OUTOFMEMORY;
}

HRESULT ImagingFactory::CreatePalette(IWICPalette** palette) {
  if (HRESULT hr = clear_out(palette); FAILED(hr)) return hr;
  return create_palette(palette);
}

HRESULT ImagingFactory::CreateFormatConverter(IWICFormatConverter** converter) {
  if (HRESULT hr = clear_out(converter); FAILED(hr)) return hr;
  return create_format_converter(converter);
}

HRESULT ImagingFactory::CreateBitmapScaler(IWICBitmapScaler** scaler) { return not_made_here(scaler); }
HRESULT ImagingFactory::CreateBitmapClipper(IWICBitmapClipper** clipper) { return not_made_here(clipper); }
HRESULT ImagingFactory::CreateBitmapFlipRotator(IWICBitmapFlipRotator** flipRotator) {
  return not_made_here(flipRotator);
}

// The stream is made without a source of bytes; the caller gives it one through its own Initialize
// methods before using it.
HRESULT ImagingFactory::CreateStream(IWICStream** stream) {
  if (HRESULT hr = clear_out(stream); FAILED(hr)) return hr;
  *stream = make_object<WicStream>();
  return *stream ? S_OK : E_OUTOFMEMORY;
}

HRESULT ImagingFactory::CreateColorContext(IWICColorContext** context) { return not_made_here(context); }
HRESULT ImagingFactory::CreateColorTransformer(IWICColorTransform** transform) {
  return not_made_here(transform);
}

HRESULT ImagingFactory::CreateBitmap(UINT width, UINT height, REFWICPixelFormatGUID pixelFormat,
                                     WICBitmapCreateCacheOption option, IWICBitmap** bitmap) {
  if (HRESULT hr = clear_out(bitmap); FAILED(hr)) return hr;
  // Size, format and cache option pass through unchecked, so the result of create_bitmap is what
  // the caller sees for bad values.
  return create_bitmap(width, height, pixelFormat, option, bitmap);
}

HRESULT ImagingFactory::CreateBitmapFromSource(IWICBitmapSource* source, WICBitmapCreateCacheOption option,
                                               IWICBitmap** bitmap) {
  if (HRESULT hr = clear_out(bitmap); FAILED(hr)) return hr;
  if (!source) return E_INVALIDARG;
  return create_bitmap_from_source(source, option, bitmap);
}

HRESULT ImagingFactory::CreateBitmapFromSourceRect(IWICBitmapSource*, UINT, UINT, UINT, UINT,
                                                   IWICBitmap** bitmap) {
  return not_made_here(bitmap);  // holds its place in the table; clipping is not offered
}

HRESULT ImagingFactory::CreateBitmapFromMemory(UINT width, UINT height, REFWICPixelFormatGUID pixelFormat,
                                               UINT stride, UINT bufferSize, BYTE* buffer,
                                               IWICBitmap** bitmap) {
  if (HRESULT hr = clear_out(bitmap); FAILED(hr)) return hr;
  // Only the pointer is checked here; stride and bufferSize go on as given, to be judged against
  // the dimensions by create_bitmap_from_memory.
  if (!buffer) return E_INVALIDARG;
  return create_bitmap_from_memory(width, height, pixelFormat, stride, bufferSize, buffer, bitmap);
}

HRESULT ImagingFactory::CreateBitmapFromHBITMAP(HBITMAP, HPALETTE, WICBitmapAlphaChannelOption,
                                                IWICBitmap** bitmap) {
  return not_made_here(bitmap);  // window-system handles do not exist here
}

HRESULT ImagingFactory::CreateBitmapFromHICON(HICON, IWICBitmap** bitmap) { return not_made_here(bitmap); }

HRESULT ImagingFactory::CreateComponentEnumerator(DWORD, DWORD, IEnumUnknown** enumerator) {
  return not_made_here(enumerator);
}

HRESULT ImagingFactory::CreateFastMetadataEncoderFromDecoder(IWICBitmapDecoder*,
                                                             IWICFastMetadataEncoder** encoder) {
  return not_made_here(encoder);  // metadata is not written
}

HRESULT ImagingFactory::CreateFastMetadataEncoderFromFrameDecode(IWICBitmapFrameDecode*,
                                                                 IWICFastMetadataEncoder** encoder) {
  return not_made_here(encoder);
}

HRESULT ImagingFactory::CreateQueryWriter(REFGUID, const GUID*, IWICMetadataQueryWriter** writer) {
  return not_made_here(writer);
}

HRESULT ImagingFactory::CreateQueryWriterFromReader(IWICMetadataQueryReader*, const GUID*,
                                                    IWICMetadataQueryWriter** writer) {
  return not_made_here(writer);
}

HRESULT ImagingFactory::CreateImageEncoder(ID2D1Device* device, IWICImageEncoder** encoder) {
  if (HRESULT hr = clear_out(encoder); FAILED(hr)) return hr;
  // A device is required, although the encoder receives it only as an IUnknown. The ComPtr passed
  // in lets the encoder hold a reference to it for its own lifetime.
  if (!device) return E_INVALIDARG;
  *encoder = make_object<ImageEncoder>(ComPtr<IUnknown>(as_unknown(device)));
  return *encoder ? S_OK : E_OUTOFMEMORY;
}

}  // namespace tessalind::platform::wic
