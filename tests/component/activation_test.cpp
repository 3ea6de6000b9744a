// Activation as a client meets it: every class id has a factory of its own, named after
// its class and listing its interfaces; nine classes construct without arguments, the
// others refuse; the factory interfaces make instances; nothing outlives its last reference.
#include <functional>
#include <optional>

#include "client.h"

namespace tessalind::testing {
namespace {

// Parameter rows print as their names.
using tessalind::testing::PrintTo;

using ABI::Windows::UI::Color;

// Ends with the dot, so a short name can be appended directly; the factories' own names put "__"
// right after it.
constexpr std::u16string_view component_namespace = u"Quorvantel.Tessalind.WinRT.";
// What DllGetActivationFactory must return for a class id it does not know.
constexpr HRESULT class_not_available = make_hresult(0x80040111);

// What the tests expect of one class. The two middle fields are independent: Matrix has a factory
// interface but refuses activation without arguments, Graphics is the other way round, and
// GraphicBrush has both.
struct ClassRow {
  std::u16string_view name;  // the last component of the class id
  bool default_constructible;
  // When empty, the factory must list IActivationFactory alone.
  std::optional<IID> factory_interface;  // the factory or statics interface, if the class has one
  // The interface whose pointer ActivateInstance must hand out; it is compared for the default
  // constructible classes.
  IID default_interface;

  // Joins namespace and name, so "Matrix" becomes "Quorvantel.Tessalind.WinRT.Matrix". The result
  // is a new string on each call.
  std::u16string class_id() const { return std::u16string(component_namespace) + std::u16string(name); }
};

// The activation table, in its published order.
const ClassRow class_rows[] = {
    {u"Graphics", true, std::nullopt, WinRT::__IGraphicsPublicNonVirtuals::iid},
    {u"Layer", false, std::nullopt, WinRT::__ILayerPublicNonVirtuals::iid},
    {u"Bitmap", false, std::nullopt, WinRT::__IBitmapPublicNonVirtuals::iid},
    {u"FontCollection", false, std::nullopt, WinRT::__IFontCollectionPublicNonVirtuals::iid},
    {u"FontFamily", false, std::nullopt, WinRT::__IFontFamilyPublicNonVirtuals::iid},
    {u"FontList", false, std::nullopt, WinRT::__IFontListPublicNonVirtuals::iid},
    {u"Font", false, std::nullopt, WinRT::__IFontPublicNonVirtuals::iid},
    {u"LocalizedStrings", false, std::nullopt, WinRT::__ILocalizedStringsPublicNonVirtuals::iid},
    {u"GlyphRun", true, std::nullopt, WinRT::__IGlyphRunPublicNonVirtuals::iid},
    {u"FontFace", false, std::nullopt, WinRT::__IFontFacePublicNonVirtuals::iid},
    {u"FontFile", false, std::nullopt, WinRT::__IFontFilePublicNonVirtuals::iid},
    {u"StrokeStyle", false, std::nullopt, WinRT::__IStrokeStylePublicNonVirtuals::iid},
    {u"LayerParameters", true, std::nullopt, WinRT::__ILayerParametersPublicNonVirtuals::iid},
    {u"PathGeometry", true, std::nullopt, WinRT::__IPathGeometryPublicNonVirtuals::iid},
    {u"GeometryGroup", false, std::nullopt, WinRT::__IGeometryGroupPublicNonVirtuals::iid},
    {u"GeometrySink", false, std::nullopt, WinRT::__IGeometrySinkPublicNonVirtuals::iid},
    {u"DrawingStateBlock", false, std::nullopt, WinRT::__IDrawingStateBlockPublicNonVirtuals::iid},
    {u"Geometry", false, std::nullopt, WinRT::__IGeometryPublicNonVirtuals::iid},
    {u"GraphicBrush", true, WinRT::__IGraphicBrushFactory::iid, WinRT::__IGraphicBrushPublicNonVirtuals::iid},
    {u"Matrix", false, WinRT::__IMatrixFactory::iid, WinRT::__IMatrixPublicNonVirtuals::iid},
    {u"ImageFactory", true, std::nullopt, WinRT::__IImageFactoryPublicNonVirtuals::iid},
    {u"FormatConverter", false, std::nullopt, WinRT::__IFormatConverterPublicNonVirtuals::iid},
    {u"BitmapDecoder", false, std::nullopt, WinRT::__IBitmapDecoderPublicNonVirtuals::iid},
    {u"BitmapFrameDecode", false, std::nullopt, WinRT::__IBitmapFrameDecodePublicNonVirtuals::iid},
    {u"JpegBitmapEncoder", false, std::nullopt, WinRT::__IJpegBitmapEncoderPublicNonVirtuals::iid},
    {u"PngBitmapEncoder", false, std::nullopt, WinRT::__IPngBitmapEncoderPublicNonVirtuals::iid},
    {u"BitmapFrameEncode", false, std::nullopt, WinRT::__IBitmapFrameEncodePublicNonVirtuals::iid},
    {u"ImageStream", false, std::nullopt, WinRT::__IImageStreamPublicNonVirtuals::iid},
    {u"Palette", false, std::nullopt, WinRT::__IPalettePublicNonVirtuals::iid},
    {u"WicBitmap", false, std::nullopt, WinRT::__IWicBitmapPublicNonVirtuals::iid},
    {u"BitmapLock", false, std::nullopt, WinRT::__IBitmapLockPublicNonVirtuals::iid},
    {u"PixelFormat", true, WinRT::__IPixelFormatStatics::iid, WinRT::__IPixelFormatPublicNonVirtuals::iid},
    {u"Graphics2D", false, WinRT::__IGraphics2DFactory::iid, WinRT::__IGraphics2DPublicNonVirtuals::iid},
    {u"TextFormat", true, WinRT::__ITextFormatFactory::iid, WinRT::__ITextFormatPublicNonVirtuals::iid},
    {u"TextLayout1", false, WinRT::__ITextLayout1Factory::iid, WinRT::__ITextLayout1PublicNonVirtuals::iid},
    {u"TextLayout", true, WinRT::__ITextLayoutFactory::iid, WinRT::__ITextLayoutPublicNonVirtuals::iid},
};

TEST(ActivationTable, HasThirtySixRowsInThePublishedOrder) {
  // The sizes must agree before the loop, which indexes both tables with the same i. A class added
  // to RuntimeClassNames therefore needs a row here at the same position.
  ASSERT_EQ(std::size(class_rows), WinRT::RuntimeClassNames.size());
  for (std::size_t i = 0; i < std::size(class_rows); ++i)
    EXPECT_EQ(class_rows[i].class_id(), WinRT::RuntimeClassNames[i]) << "row " << i;
  int default_constructible = 0;
  for (const ClassRow& row : class_rows) default_constructible += row.default_constructible ? 1 : 0;
  // Counted from the rows, so a change to any default_constructible flag that alters the total has
  // to be matched here.
  EXPECT_EQ(default_constructible, 9);
}

// Runs each of its tests once per row of class_rows; GetParam() is the row.
class EveryClass : public ComponentTest, public ::testing::WithParamInterface<ClassRow> {};

TEST_P(EveryClass, FactoryNamesItsClass) {
  const ComPtr<IActivationFactory> factory = factory_of(GetParam().class_id());
  // Stops the test here on a null factory, since the next line uses the pointer.
  ASSERT_TRUE(factory);
  // For Matrix this is "Quorvantel.Tessalind.WinRT.__MatrixActivationFactory".
  EXPECT_EQ(class_name_of(factory.get()), std::u16string(component_namespace) + u"__" +
                                              std::u16string(GetParam().name) + u"ActivationFactory");
}

TEST_P(EveryClass, FactoryListsItsFactoryInterfaceThenIActivationFactory) {
  const ComPtr<IActivationFactory> factory = factory_of(GetParam().class_id());
  ASSERT_TRUE(factory);
  // The vectors are compared element by element, so order counts: Matrix expects __IMatrixFactory
  // and then IActivationFactory, while Layer expects IActivationFactory alone.
  std::vector<IID> expected;
  if (GetParam().factory_interface) expected.push_back(*GetParam().factory_interface);
  expected.push_back(IActivationFactory::iid);
  EXPECT_EQ(iids_of(factory.get()), expected);
}

TEST_P(EveryClass, FactoryReportsBaseTrust) {
  const ComPtr<IActivationFactory> factory = factory_of(GetParam().class_id());
  ASSERT_TRUE(factory);
  // Starts at the wrong value, so a call that returns S_OK without writing the level still fails
  // the test.
  TrustLevel level = FullTrust;
  EXPECT_EQ(factory->GetTrustLevel(&level), S_OK);
  EXPECT_EQ(level, BaseTrust);
}

TEST_P(EveryClass, FactoryAnswersItsFactoryInterfaceAsItsDefault) {
  const ComPtr<IActivationFactory> factory = factory_of(GetParam().class_id());
  ASSERT_TRUE(factory);
  // An object with several WinRT interfaces has an IInspectable part in each of them, so a query
  // for IInspectable has to settle on one. This test pins down which, by comparing raw pointers.
  ComPtr<IInspectable> inspectable;
  ASSERT_EQ(factory->QueryInterface(IInspectable::iid, inspectable.put_void()), S_OK);
  if (!GetParam().factory_interface) {
    // With no factory interface, the IActivationFactory pointer itself must come back; the cast
    // only moves to the base interface so that the two types compare.
    EXPECT_EQ(static_cast<IInspectable*>(factory.get()), inspectable.get());
    return;
  }
  ComPtr<IInspectable> factory_interface;
  ASSERT_EQ(factory->QueryInterface(*GetParam().factory_interface, factory_interface.put_void()), S_OK);
  EXPECT_EQ(factory_interface.get(), inspectable.get()) << "IInspectable is the factory interface";
  // The two interface pointers may differ, but they belong to one object and must share one
  // identity.
  EXPECT_EQ(identity_of(factory_interface.get()), identity_of(factory.get()));
}

// Takes one of two paths by the row's flag: a working instance that comes as its default
// interface, or E_NOTIMPL with a null result and an error record that names the class.
TEST_P(EveryClass, ActivateInstanceConstructsOrRefuses) {
  const ComPtr<IActivationFactory> factory = factory_of(GetParam().class_id());
  ASSERT_TRUE(factory);
  take_recorded_error();  // only this call's record counts
  // Starts out non-null, so the null check on the refusing path proves that the call cleared the
  // pointer and did not just leave it alone.
  IInspectable* instance = sentinel_pointer<IInspectable>();
  const HRESULT hr = factory->ActivateInstance(&instance);
  // Takes ownership only on S_OK; after a failure the pointer may still be the sentinel, which
  // must not be released. It comes before the assertions, because a failing ASSERT returns at once
  // and would otherwise leak the instance.
  const ComPtr<IInspectable> owned = hr == S_OK ? ComPtr<IInspectable>::attach(instance) : nullptr;
  if (GetParam().default_constructible) {
    ASSERT_EQ(hr, S_OK);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(class_name_of(instance), GetParam().class_id());
    ComPtr<IInspectable> default_interface;
    EXPECT_EQ(instance->QueryInterface(GetParam().default_interface, default_interface.put_void()), S_OK);
    // QueryInterface for the default interface must give the very pointer ActivateInstance
    // returned, not just another interface of the same object.
    EXPECT_EQ(default_interface.get(), instance) << "the instance comes as its default interface";
  } else {
    EXPECT_EQ(hr, E_NOTIMPL);
    EXPECT_EQ(instance, nullptr);
    const RecordedError recorded = take_recorded_error();
    EXPECT_EQ(recorded.error, E_NOTIMPL);
    // The message must contain the full class id that was asked for, so a text shared by all
    // classes would not pass.
    EXPECT_NE(recorded.message.find(GetParam().class_id()), std::u16string::npos) << ascii(recorded.message);
  }
}

TEST_P(EveryClass, EachRequestGetsANewFactory) {
  // Both factories are held at once. Were the first released before the second request, a new
  // object could land at the same address and look like the old one.
  const ComPtr<IActivationFactory> first = factory_of(GetParam().class_id());
  const ComPtr<IActivationFactory> second = factory_of(GetParam().class_id());
  ASSERT_TRUE(first && second);
  EXPECT_NE(identity_of(first.get()), identity_of(second.get()));
}

// Needs a start with no live component objects, since DllCanUnloadNow answers for the whole module
// and not for this factory.
TEST_P(EveryClass, ModuleStaysLoadedWhileTheFactoryLives) {
  ComPtr<IActivationFactory> factory = factory_of(GetParam().class_id());
  ASSERT_TRUE(factory);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  // The last reference has to go before the second check, which is why factory is not const here
  // as it is in the tests above.
  factory.reset();
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

// The generator names each run after its class, as in
// ActivationTable/EveryClass.FactoryNamesItsClass/Matrix. GoogleTest needs these names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ActivationTable, EveryClass, ::testing::ValuesIn(class_rows),
                         [](const auto& info) { return ascii(info.param.name); });

TEST_F(ComponentTest, ModuleStaysLoadedWhileAnInstanceLivesWithoutItsFactory) {
  // The instance is the one reference kept here, so S_FALSE below must come from the instance's
  // own hold on the module.
  ComPtr<IInspectable> brush = activate<IInspectable>(WinRT::RuntimeClass_GraphicBrush);
  ASSERT_TRUE(brush);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  brush.reset();
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST_F(ComponentTest, ModuleStaysLoadedWhileOnlyAFactoryInterfaceIsHeld) {
  // Holds the factory through __IMatrixFactory and not IActivationFactory; a reference through
  // either interface must keep the same object, and with it the module, alive.
  ComPtr<WinRT::__IMatrixFactory> statics =
      factory_interface<WinRT::__IMatrixFactory>(WinRT::RuntimeClass_Matrix);
  ASSERT_TRUE(statics);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  statics.reset();
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

// A class id the table lacks: the name compared in full, code unit by code unit.
class UnknownClassId : public ComponentTest, public ::testing::WithParamInterface<std::u16string> {};

TEST_P(UnknownClassId, FailsWithANullFactory) {
  const HString name(GetParam());
  // A non-null start shows that the failing call itself writes null. A raw pointer is enough, as a
  // failure gives no reference to release.
  IActivationFactory* factory = sentinel_pointer<IActivationFactory>();
  EXPECT_EQ(DllGetActivationFactory(name.get(), &factory), class_not_available);
  EXPECT_EQ(factory, nullptr);
}

// The values are near misses around a valid id: the namespace alone, the class name alone, a
// namespace in lower case, one letter too few and one too many. The id ending in a zero passes its
// length, 33 characters plus the zero, because without it the string would stop at the zero and
// become the valid Matrix id. No name generator is given, so the runs are numbered; ids with dots
// could not serve as test names.
INSTANTIATE_TEST_SUITE_P(
    ActivationTable, UnknownClassId,
    ::testing::Values(std::u16string(), std::u16string(u"Quorvantel.Tessalind.WinRT."),
                      std::u16string(u"Quorvantel.Tessalind.WinRT.Nothing"), std::u16string(u"Matrix"),
                      std::u16string(u"quorvantel.tessalind.winrt.Matrix"),
                      std::u16string(u"Quorvantel.Tessalind.WinRT.Matri"),
                      std::u16string(u"Quorvantel.Tessalind.WinRT.MatrixX"),
                      std::u16string(u"Quorvantel.Tessalind.WinRT.Matrix\0", 34),
                      std::u16string(u"Windows.Storage.Streams.InMemoryRandomAccessStream")));

TEST_F(ComponentTest, ClassIdMayBeAStringReference) {
  constexpr std::u16string_view class_id = WinRT::RuntimeClass_TextFormat;
  // A string reference copies nothing: the header and the characters must outlive it, and it is
  // not deleted. The header is a local of this test and the characters are those of the class id
  // constant, so both last through the call.
  HSTRING_HEADER header;
  HSTRING reference = nullptr;
  ASSERT_EQ(WindowsCreateStringReference(class_id.data(), static_cast<std::uint32_t>(class_id.size()),
                                         &header, &reference),
            S_OK);
  ComPtr<IActivationFactory> factory;
  ASSERT_EQ(DllGetActivationFactory(reference, factory.put()), S_OK);
  // Reading the name back shows that the reference led to the right class, not merely to some
  // factory.
  EXPECT_EQ(class_name_of(factory.get()), u"Quorvantel.Tessalind.WinRT.__TextFormatActivationFactory");
}

TEST_F(ComponentTest, NullFactoryOutIsRefused) {
  // The class id is a valid one, so the refusal can only be due to the null out pointer.
  const HString name(WinRT::RuntimeClass_Matrix);
  EXPECT_EQ(DllGetActivationFactory(name.get(), nullptr), E_POINTER);
}

// Each factory interface constructor makes an instance of its own class.
struct FactoryConstructor {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  std::string_view name;
  // The class name the new instance must report, as a full id.
  std::u16string_view class_id;
  // Fetches the factory, calls one member and leaves the instance in the argument. The factory is
  // a local of the call, so it is released before the test looks at the instance.
  std::function<HRESULT(ComPtr<IInspectable>&)> construct;
};

// Runs one factory member and keeps what it made as IInspectable.
template <typename Instance, typename Call>
HRESULT keep_instance(ComPtr<IInspectable>& made, Call call) {
  // Typed as Instance, because the factory member writes to an out pointer of that interface. This
  // reference ends with the function, so made has to hold one of its own.
  ComPtr<Instance> instance;
  const HRESULT hr = call(instance.put());
  // If the call failed and left instance null, made is null too, and the caller gets the HRESULT
  // to tell why.
  made = ComPtr<IInspectable>(instance.get());
  return hr;
}

// One row per factory member under test. Each lambda wraps the member in keep_instance, naming the
// interface it returns, so the test itself needs to know nothing of the differing signatures.
const FactoryConstructor factory_constructors[] = {
    {"GraphicBrush_CreateInstance1", WinRT::RuntimeClass_GraphicBrush,
     [](ComPtr<IInspectable>& made) {
       const auto factory =
           factory_interface<WinRT::__IGraphicBrushFactory>(WinRT::RuntimeClass_GraphicBrush);
       return keep_instance<WinRT::__IGraphicBrushPublicNonVirtuals>(made, [&](auto out) {
         return factory->CreateInstance1(Color{255, 1, 2, 3}, out);
       });
     }},
    {"GraphicBrush_CreateInstance2", WinRT::RuntimeClass_GraphicBrush,
     [](ComPtr<IInspectable>& made) {
       const auto factory =
           factory_interface<WinRT::__IGraphicBrushFactory>(WinRT::RuntimeClass_GraphicBrush);
       return keep_instance<WinRT::__IGraphicBrushPublicNonVirtuals>(made, [&](auto out) {
         return factory->CreateInstance2(Color{255, 1, 2, 3}, 0.5f, out);
       });
     }},
    {"Matrix_CreateInstance1", WinRT::RuntimeClass_Matrix,
     [](ComPtr<IInspectable>& made) {
       // The six numbers are the identity: scale 1 by 1, no shear and no move.
       const auto factory = factory_interface<WinRT::__IMatrixFactory>(WinRT::RuntimeClass_Matrix);
       return keep_instance<WinRT::__IMatrixPublicNonVirtuals>(
           made, [&](auto out) { return factory->CreateInstance1(1, 0, 0, 1, 0, 0, out); });
     }},
    {"TextFormat_CreateInstance1", WinRT::RuntimeClass_TextFormat,
     [](ComPtr<IInspectable>& made) {
       // The null is the font family name. WinRT treats a null HSTRING as the empty string, so
       // construction has to succeed without a family.
       const auto factory = factory_interface<WinRT::__ITextFormatFactory>(WinRT::RuntimeClass_TextFormat);
       return keep_instance<WinRT::__ITextFormatPublicNonVirtuals>(
           made, [&](auto out) { return factory->CreateInstance1(nullptr, 10.0f, 0, 400, out); });
     }},
    {"TextFormat_CreateInstance2", WinRT::RuntimeClass_TextFormat,
     [](ComPtr<IInspectable>& made) {
       const auto factory = factory_interface<WinRT::__ITextFormatFactory>(WinRT::RuntimeClass_TextFormat);
       return keep_instance<WinRT::__ITextFormatPublicNonVirtuals>(
           made, [&](auto out) { return factory->CreateInstance2(nullptr, 10.0f, out); });
     }},
    {"TextLayout_CreateInstance1", WinRT::RuntimeClass_TextLayout,
     [](ComPtr<IInspectable>& made) {
       // Null arguments and a size of zero by zero must still give an instance, as the test
       // demands S_OK from each row.
       const auto factory = factory_interface<WinRT::__ITextLayoutFactory>(WinRT::RuntimeClass_TextLayout);
       return keep_instance<WinRT::__ITextLayoutPublicNonVirtuals>(
           made, [&](auto out) { return factory->CreateInstance1(nullptr, nullptr, 0.0f, 0.0f, out); });
     }},
    {"TextLayout1_CreateInstance1", WinRT::RuntimeClass_TextLayout1,
     [](ComPtr<IInspectable>& made) {
       const auto factory = factory_interface<WinRT::__ITextLayout1Factory>(WinRT::RuntimeClass_TextLayout1);
       return keep_instance<WinRT::__ITextLayout1PublicNonVirtuals>(
           made, [&](auto out) { return factory->CreateInstance1(nullptr, out); });
     }},
};

// Runs its test once per row of factory_constructors.
class FactoryInterface : public ComponentTest, public ::testing::WithParamInterface<FactoryConstructor> {};

TEST_P(FactoryInterface, MakesAnInstanceOfItsClass) {
  ComPtr<IInspectable> instance;
  ASSERT_EQ(GetParam().construct(instance), S_OK);
  // Checked apart from the HRESULT, since a call could report S_OK and leave nothing, and
  // class_name_of needs an object.
  ASSERT_TRUE(instance);
  EXPECT_EQ(class_name_of(instance.get()), GetParam().class_id);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE) << "the instance counts as alive after its factory went";
}

// The rows' own names label the runs, as in
// ActivationTable/FactoryInterface.MakesAnInstanceOfItsClass/Matrix_CreateInstance1.
INSTANTIATE_TEST_SUITE_P(ActivationTable, FactoryInterface, ::testing::ValuesIn(factory_constructors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessalind::testing
