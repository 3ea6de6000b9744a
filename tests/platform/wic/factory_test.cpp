// The imaging factory as a client obtains it, and what it makes.
#include "wic_client.h"

namespace test {
namespace {

TEST(ImagingFactory, ActivatesUnderBothClassIdsAndAnswersBothInterfaces) {
  for (const CLSID* clsid : {&CLSID_WICImagingFactory2, &CLSID_WICImagingFactory}) {
    // MULTI_QI stores a pointer to each identifier, so both need variables that outlive the call.
    // Each result starts as E_FAIL, so an entry the call did not fill in is noticed.
    IID first = IWICImagingFactory::iid, second = IWICImagingFactory2::iid;
    MULTI_QI requests[] = {{&first, nullptr, E_FAIL}, {&second, nullptr, E_FAIL}};
    ASSERT_EQ(CoCreateInstanceFromApp(*clsid, nullptr, CLSCTX_INPROC_SERVER, nullptr, 2, requests), S_OK);
    for (MULTI_QI& request : requests) {
      EXPECT_EQ(request.hr, S_OK);
      ASSERT_TRUE(request.pItf);
    }
    // One object behind both.
    ComPtr<IUnknown> a, b;
    // COM promises one IUnknown pointer per object, while pointers to its other interfaces may
    // differ. Only the IUnknown pointers can therefore prove identity.
    requests[0].pItf->QueryInterface(IUnknown::iid, a.put_void());
    requests[1].pItf->QueryInterface(IUnknown::iid, b.put_void());
    EXPECT_EQ(a.get(), b.get());
    // Each returned interface carries a reference that the caller owns; a and b release only their
    // own.
    for (MULTI_QI& request : requests) request.pItf->Release();
  }
}

TEST(ImagingFactory, CreatesEncodersForPngAndJpegOnly) {
  auto factory = imaging_factory();
  const struct {
    const GUID& container;
    // Null states no preference of vendor; the two vendors named below are accepted as well.
    const GUID* vendor;
    HRESULT expected;
  } cases[] = {
      {GUID_ContainerFormatPng, nullptr, S_OK},
      {GUID_ContainerFormatPng, &GUID_VendorMicrosoftBuiltIn, S_OK},
      {GUID_ContainerFormatJpeg, &GUID_VendorMicrosoft, S_OK},
      {GUID_ContainerFormatGif, nullptr, WINCODEC_ERR_COMPONENTNOTFOUND},
      {GUID_WICPixelFormat32bppBGRA, nullptr, WINCODEC_ERR_COMPONENTNOTFOUND},
  };
  for (const auto& c : cases) {
    ComPtr<IWICBitmapEncoder> encoder;
    EXPECT_EQ(factory->CreateEncoder(c.container, c.vendor, encoder.put()), c.expected);
    // A refused request must also leave the pointer empty.
    EXPECT_EQ(static_cast<bool>(encoder), SUCCEEDED(c.expected));
    if (!encoder) continue;
    GUID container{};
    EXPECT_EQ(encoder->GetContainerFormat(&container), S_OK);
    EXPECT_EQ(container, c.container);
  }
  EXPECT_EQ(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, nullptr), E_INVALIDARG);
}

TEST(ImagingFactory, ChoosesTheDecoderByContentNotByAskedContainer) {
  Picture picture = pattern(3, 2, GUID_WICPixelFormat24bppBGR, 24);
  const Bytes png = encode({&GUID_ContainerFormatPng, &picture});
  const Bytes jpeg = encode({&GUID_ContainerFormatJpeg, &picture});
  for (const auto& [bytes, container] :
       {std::pair{&png, &GUID_ContainerFormatPng}, {&jpeg, &GUID_ContainerFormatJpeg}}) {
    // Nothing tells the decoder which container to expect, so the one it reports must come from
    // the bytes. Both files hold a single frame, which makes index 1 the first one missing.
    ComPtr<IWICBitmapDecoder> decoder;
    ASSERT_EQ(decode(*bytes, decoder), S_OK);
    GUID found{};
    EXPECT_EQ(decoder->GetContainerFormat(&found), S_OK);
    EXPECT_EQ(found, *container);
    UINT count = 0;
    EXPECT_EQ(decoder->GetFrameCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ComPtr<IWICBitmapFrameDecode> frame;
    EXPECT_EQ(decoder->GetFrame(1, frame.put()), WINCODEC_ERR_FRAMEMISSING);
    EXPECT_FALSE(frame);
  }
  // A decoder made for one container reads that container only.
  auto factory = imaging_factory();
  ComPtr<IWICBitmapDecoder> png_decoder;
  ASSERT_EQ(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, png_decoder.put()), S_OK);
  DWORD capability = 0;
  // Asking about a foreign file is no error: the call succeeds and the answer is a capability of
  // 0.
  EXPECT_EQ(png_decoder->QueryCapability(stream_over(jpeg).get(), &capability), S_OK);
  EXPECT_EQ(capability, 0u);
  EXPECT_EQ(png_decoder->QueryCapability(stream_over(png).get(), &capability), S_OK);
  EXPECT_EQ(capability, DWORD{WICBitmapDecoderCapabilityCanDecodeAllImages});
  UINT count = 0;
  // Querying a stream does not initialize the decoder, even when the answer was favourable.
  EXPECT_EQ(png_decoder->GetFrameCount(&count), WINCODEC_ERR_NOTINITIALIZED);
  // A failed Initialize leaves the decoder open for another try: the PNG is accepted next, and
  // only after that success is a further call in the wrong state.
  EXPECT_EQ(png_decoder->Initialize(stream_over(jpeg).get(), WICDecodeMetadataCacheOnDemand),
            WINCODEC_ERR_BADHEADER);
  EXPECT_EQ(png_decoder->Initialize(stream_over(png).get(), WICDecodeMetadataCacheOnDemand), S_OK);
  EXPECT_EQ(png_decoder->Initialize(stream_over(png).get(), WICDecodeMetadataCacheOnDemand),
            WINCODEC_ERR_WRONGSTATE);
  ComPtr<IWICBitmapDecoder> gif_decoder;
  EXPECT_EQ(factory->CreateDecoder(GUID_ContainerFormatGif, nullptr, gif_decoder.put()), S_OK);
  ComPtr<IWICBitmapDecoder> none;
  // A pixel format's identifier fits the parameter's type but names no container.
  EXPECT_EQ(factory->CreateDecoder(GUID_WICPixelFormat8bppGray, nullptr, none.put()),
            WINCODEC_ERR_COMPONENTNOTFOUND);
}

TEST(ImagingFactory, DecodesFromTheStreamsPosition) {
  Picture picture = pattern(3, 2, GUID_WICPixelFormat24bppBGR, 24);
  Bytes bytes = {'j', 'u', 'n', 'k'};
  const Bytes png = encode({&GUID_ContainerFormatPng, &picture});
  bytes.insert(bytes.end(), png.begin(), png.end());
  auto stream = stream_over(bytes);
  // Skips the four junk bytes. A decoder that went back to the stream's beginning would meet
  // "junk" instead of the PNG signature and find no match.
  ASSERT_EQ(stream->Seek(4, STREAM_SEEK_SET, nullptr), S_OK);
  ComPtr<IWICBitmapDecoder> decoder;
  EXPECT_EQ(imaging_factory()->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnLoad,
                                                       decoder.put()),
            S_OK);
}

TEST(ImagingFactory, KindsOfObjectItDoesNotMakeAreRefusedWithoutAnObject) {
  auto factory = imaging_factory();
  // Any non-null value will do here, and it is not dereferenced. Starting from null would not show
  // whether the refused call clears the pointer.
  IWICBitmapScaler* scaler = reinterpret_cast<IWICBitmapScaler*>(&factory);
  EXPECT_EQ(factory->CreateBitmapScaler(&scaler), WINCODEC_ERR_UNSUPPORTEDOPERATION);
  EXPECT_EQ(scaler, nullptr);
  IWICColorContext* context = reinterpret_cast<IWICColorContext*>(&factory);
  EXPECT_EQ(factory->CreateColorContext(&context), WINCODEC_ERR_UNSUPPORTEDOPERATION);
  EXPECT_EQ(context, nullptr);
  ComPtr<IWICBitmapDecoder> decoder;
  // A missing stream is an invalid argument, unlike the kinds of object above, which are
  // unsupported whatever is passed.
  EXPECT_EQ(factory->CreateDecoderFromStream(nullptr, nullptr, WICDecodeMetadataCacheOnDemand, decoder.put()),
            E_INVALIDARG);
  ComPtr<IWICImageEncoder> image_encoder;
  EXPECT_EQ(factory->CreateImageEncoder(nullptr, image_encoder.put()), E_INVALIDARG);
}

TEST(ImagingFactory, ReadsAFileByName) {
  const std::string path = std::string(TESSALIND_WIC_FIXTURES) + "/rgb16.png";
  const std::u16string name(path.begin(), path.end());
  ComPtr<IWICBitmapDecoder> decoder;
  ASSERT_EQ(imaging_factory()->CreateDecoderFromFilename(name.c_str(), nullptr, GENERIC_READ,
                                                         WICDecodeMetadataCacheOnDemand, decoder.put()),
            S_OK);
  ComPtr<IWICBitmapFrameDecode> frame;
  ASSERT_EQ(decoder->GetFrame(0, frame.put()), S_OK);
  GUID format{};
  EXPECT_EQ(frame->GetPixelFormat(&format), S_OK);
  // Three channels of 16 bits make 48 bits a pixel: the frame reports the file's full depth, not a
  // reduction to 24.
  EXPECT_EQ(format, GUID_WICPixelFormat48bppRGB);
}

}  // namespace
}  // namespace test
