// The shape every imaging class shares: made only by other imaging objects, closed once,
// independent of the factory that made it.
#include "tests/component/imaging/imaging_client.h"

namespace tessalind::testing {
namespace {

// Unlike the other imaging fixtures this one holds no factory: the tests make their own, since one
// of them closes it.
class Wrappers : public ComponentTest {};

TEST_F(Wrappers, OnlyImageFactoryIsActivatable) {
  for (const std::u16string_view name :
       {WinRT::RuntimeClass_ImageStream, WinRT::RuntimeClass_BitmapDecoder,
        WinRT::RuntimeClass_BitmapFrameDecode, WinRT::RuntimeClass_FormatConverter,
        WinRT::RuntimeClass_WicBitmap, WinRT::RuntimeClass_BitmapLock, WinRT::RuntimeClass_Palette,
        WinRT::RuntimeClass_PngBitmapEncoder, WinRT::RuntimeClass_JpegBitmapEncoder,
        WinRT::RuntimeClass_BitmapFrameEncode}) {
    ComPtr<IInspectable> instance;
    // Each of these classes does have an activation factory, but it answers E_NOTIMPL. Printing
    // the name tells which class of the loop failed.
    EXPECT_EQ(factory_of(name)->ActivateInstance(instance.put()), E_NOTIMPL) << ascii(name);
  }
  EXPECT_EQ(class_name_of(image_factory().get()), u"Quorvantel.Tessalind.WinRT.ImageFactory");
}

TEST_F(Wrappers, EveryCreatedObjectIsNewAndOutlivesTheClosedFactory) {
  auto factory = image_factory();
  ComPtr<__IPalettePublicNonVirtuals> first, second;
  ASSERT_EQ(factory->CreatePalette(first.put()), S_OK);
  ASSERT_EQ(factory->CreatePalette(second.put()), S_OK);
  // Identities are compared and not the pointers themselves, because one COM object can hand out
  // different pointers for its different interfaces.
  EXPECT_NE(identity_of(first.get()), identity_of(second.get()));
  ComPtr<__IPngBitmapEncoderPublicNonVirtuals> png_a, png_b;
  ASSERT_EQ(factory->CreatePngEncoder(png_a.put()), S_OK);
  ASSERT_EQ(factory->CreatePngEncoder(png_b.put()), S_OK);
  EXPECT_NE(identity_of(png_a.get()), identity_of(png_b.get()));
  EXPECT_EQ(class_name_of(png_a.get()), u"Quorvantel.Tessalind.WinRT.PngBitmapEncoder");
  const auto bitmap = new_bitmap(factory.get(), 2, 2, format_bgra32);
  // Close leaves the reference held, so the factory object still exists and can be called below;
  // it just answers RO_E_CLOSED.
  ASSERT_EQ(factory.as<IClosable>()->Close(), S_OK);
  ASSERT_EQ(factory.as<IClosable>()->Close(), S_OK) << "the second Close does nothing";
  // The sentinel shows that a closed object returns before it writes the result. This differs from
  // a failing call on an open factory, which sets the result to null.
  auto* more = sentinel_pointer<__IPalettePublicNonVirtuals>();
  EXPECT_EQ(factory->CreatePalette(&more), RO_E_CLOSED);
  EXPECT_EQ(more, sentinel_pointer<__IPalettePublicNonVirtuals>()) << "out value untouched";
  std::int32_t color = 1;
  // The palette was made before the factory closed and is first used after it, so it can't depend
  // on the factory's open state.
  EXPECT_EQ(first->InitializeCustom(1, &color), S_OK) << "objects made by a closed factory keep working";
  Size size{};
  EXPECT_EQ(bitmap->GetSize(&size), S_OK);
}

TEST_F(Wrappers, ClosedObjectsFailEveryMemberWithClosed) {
  const auto factory = image_factory();
  ComPtr<__IPalettePublicNonVirtuals> palette;
  ASSERT_EQ(factory->CreatePalette(palette.put()), S_OK);
  ComPtr<__IFormatConverterPublicNonVirtuals> converter;
  ASSERT_EQ(factory->CreateFormatConverter(converter.put()), S_OK);
  const auto bitmap = new_bitmap(factory.get(), 2, 2, format_bgra32);
  // The three pointers have unrelated interface types; casting them to their common base lets one
  // loop close them all. The second Close must succeed as well.
  for (IInspectable* object :
       {static_cast<IInspectable*>(palette.get()), static_cast<IInspectable*>(converter.get()),
        static_cast<IInspectable*>(bitmap.get())}) {
    const auto closable = ComPtr<IInspectable>(object).as<IClosable>();
    ASSERT_TRUE(closable);
    EXPECT_EQ(closable->Close(), S_OK);
    EXPECT_EQ(closable->Close(), S_OK);
  }
  ResultArray<std::int32_t> colors;
  // The typed pointers still hold their references after the loop, so one member of each closed
  // object can be called to see the error.
  EXPECT_EQ(palette->GetColors(colors.count(), colors.items()), RO_E_CLOSED);
  EXPECT_EQ(converter->Initialize(bitmap.get(), format_pbgra32, 0, nullptr, 0, 0), RO_E_CLOSED);
  auto* lock = sentinel_pointer<__IBitmapLockPublicNonVirtuals>();
  EXPECT_EQ(bitmap->Lock({0, 0, 1, 1}, lock_read, &lock), RO_E_CLOSED);
  EXPECT_EQ(lock, sentinel_pointer<__IBitmapLockPublicNonVirtuals>());
}

}  // namespace
}  // namespace tessalind::testing
