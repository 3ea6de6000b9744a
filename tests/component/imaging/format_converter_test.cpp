// FormatConverter as a client uses it: over WicBitmaps and other converters, with and
// without a palette, and the sources it refuses.
#include "tests/component/imaging/imaging_client.h"

namespace tessalind::testing {
namespace {

class Converters : public ComponentTest {
 protected:
  void TearDown() override {
    factory_.reset();
    ComponentTest::TearDown();
  }
  // Each call gives a fresh converter, because one that has been initialised refuses a second
  // Initialize. The refusal cases below therefore don't disturb each other.
  ComPtr<__IFormatConverterPublicNonVirtuals> new_converter() {
    ComPtr<__IFormatConverterPublicNonVirtuals> converter;
    EXPECT_EQ(factory_->CreateFormatConverter(converter.put()), S_OK);
    return converter;
  }
  ComPtr<__IImageFactoryPublicNonVirtuals> factory_ = image_factory();
};

TEST_F(Converters, StraightToPremultipliedWithTheServicesRounding) {
  // Premultiplying scales each colour by alpha / 255 and rounds to nearest: 200 * 128 / 255 =
  // 100.4 gives 100, 100 gives 50.2 and so 50, and 1 gives 0.502 and so 1. The second pixel has
  // alpha 0, which wipes its colour.
  const auto source = bitmap_holding(factory_.get(), 2, 1, format_bgra32, {200, 100, 1, 128, 9, 9, 9, 0});
  const auto premultiplied = converted(factory_.get(), source.get(), format_pbgra32);
  EXPECT_EQ(read_pixels(premultiplied.get(), 8), (Bytes{100, 50, 1, 128, 0, 0, 0, 0}));
  // A converter over a converter: premultiplied back to straight, then to grey.
  const auto straight = converted(factory_.get(), premultiplied.get(), format_bgra32);
  // The way back doesn't restore the source: 100 * 255 / 128 = 199.2 gives 199, 50 gives 99.6 and
  // so 100, and 1 gives 1.99 and so 2. The colour lost at alpha 0 stays zero.
  EXPECT_EQ(read_pixels(straight.get(), 8), (Bytes{199, 100, 2, 128, 0, 0, 0, 0}));
  const auto grey = converted(factory_.get(), straight.get(), format_gray8);
  // With B 199, G 100 and R 2 the sum is 0.598 + 58.7 + 22.686 = 81.98, rounded to 82. Grey has
  // one byte a pixel, hence rows of 2 bytes.
  EXPECT_EQ(read_pixels(grey.get(), 2), (Bytes{82, 0})) << "0.299 R + 0.587 G + 0.114 B";
}

TEST_F(Converters, IntoIndexedWithTheCallersPalette) {
  ComPtr<__IPalettePublicNonVirtuals> palette;
  ASSERT_EQ(factory_->CreatePalette(palette.put()), S_OK);
  // Entries are 0xAARRGGBB: black, white and red at indices 0, 1 and 2. The casts are needed
  // because the values with the top bit set don't fit a signed 32-bit literal.
  std::int32_t colors[] = {std::int32_t(0xFF000000), std::int32_t(0xFFFFFFFF), std::int32_t(0xFFFF0000)};
  ASSERT_EQ(palette->InitializeCustom(3, colors), S_OK);
  const auto source =
      bitmap_holding(factory_.get(), 3, 1, format_bgr24, {250, 250, 250, 0, 10, 200, 1, 1, 1});
  const auto converter = new_converter();
  ASSERT_EQ(converter->Initialize(source.get(), format_indexed8, 0, palette.get(), 0.0, 0), S_OK);
  ComPtr<__IWicBitmapPublicNonVirtuals> indexed;
  ASSERT_EQ(factory_->CreateBitmapFromSource(converter.get(), cache_on_load, indexed.put()), S_OK);
  // Each byte is a palette index, not a colour. No source pixel matches an entry exactly, so the
  // nearest is taken: 250, 250, 250 goes to white (1), B 0 G 10 R 200 to red (2), and 1, 1, 1 to
  // black (0).
  EXPECT_EQ(read_pixels(indexed.get(), 3), (Bytes{1, 2, 0}));
}

TEST_F(Converters, MedianCutAndDitheringReachTheService) {
  // Three colours into a median-cut palette: exact, with error diffusion too (exact colours
  // leave no error to carry).
  const Bytes rows = {10, 20, 30, 255, 200, 0, 0, 255, 10, 20, 30, 255, 0, 0, 0, 0};
  const auto source = bitmap_holding(factory_.get(), 4, 1, format_bgra32, rows);
  for (const std::int32_t dither : {0, 8}) {
    const auto converter = new_converter();
    constexpr std::int32_t median_cut = 1;
    ASSERT_EQ(converter->Initialize(source.get(), format_indexed8, dither, nullptr, 0.0, median_cut), S_OK);
    // The indexed converter is itself the source here. Its indices turn back into the original
    // colours only if the palette it generated reaches the second converter.
    const auto back = converted(factory_.get(), converter.get(), format_bgra32);
    EXPECT_EQ(read_pixels(back.get(), 16), rows) << "dither " << dither;
  }
}

TEST_F(Converters, InitializeRefusesWhatIsNoSourceOrNoPalette) {
  const auto source = bitmap_holding(factory_.get(), 1, 1, format_bgra32, {1, 2, 3, 4});
  ComPtr<__IPalettePublicNonVirtuals> palette;
  ASSERT_EQ(factory_->CreatePalette(palette.put()), S_OK);
  // A live object of this component that is neither an image source nor a palette, so the refusals
  // below are about its class and not about a bad pointer.
  const auto brush = activate<IInspectable>(WinRT::RuntimeClass_GraphicBrush);
  EXPECT_EQ(new_converter()->Initialize(nullptr, format_pbgra32, 0, nullptr, 0.0, 0), E_POINTER);
  EXPECT_EQ(new_converter()->Initialize(palette.get(), format_pbgra32, 0, nullptr, 0.0, 0), E_INVALIDARG);
  EXPECT_EQ(new_converter()->Initialize(brush.get(), format_pbgra32, 0, nullptr, 0.0, 0), E_INVALIDARG);
  // The cast gets the brush past the compiler as a palette pointer. The source and format are the
  // valid ones here, so E_INVALIDARG can be put down to the palette argument.
  EXPECT_EQ(new_converter()->Initialize(source.get(), format_indexed8, 0,
                                        reinterpret_cast<__IPalettePublicNonVirtuals*>(brush.get()), 0.0, 0),
            E_INVALIDARG)
      << "a palette that is not a Palette of this component";
  EXPECT_EQ(new_converter()->Initialize(source.get(), format_3channels, 0, nullptr, 0.0, 0),
            wincodec_unsupported_operation);
  const auto converter = new_converter();
  // The first Initialize must succeed for the next check to mean anything: the second call's
  // arguments are good, and it fails because the converter is already initialised.
  ASSERT_EQ(converter->Initialize(source.get(), format_pbgra32, 0, nullptr, 50.0, 0), S_OK);
  EXPECT_EQ(converter->Initialize(source.get(), format_pbgra32, 0, nullptr, 0.0, 0), wincodec_wrong_state)
      << "a failed Initialize is raised, not reported as success";
}

TEST_F(Converters, AnUninitialisedConverterIsNoSource) {
  const auto converter = new_converter();
  // Starting from a non-null value shows that the failed call itself cleared the result; a
  // variable that began as null would prove nothing.
  auto* bitmap = sentinel_pointer<__IWicBitmapPublicNonVirtuals>();
  EXPECT_NE(factory_->CreateBitmapFromSource(converter.get(), cache_on_load, &bitmap), S_OK);
  EXPECT_EQ(bitmap, nullptr);
}

}  // namespace
}  // namespace tessalind::testing
