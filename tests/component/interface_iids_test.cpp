// The IIDs of the component's interfaces are literals in the public header; they must stay
// the name-based UUIDs of the interfaces' full names, and no two interfaces may share one.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/abi/iid_rule.h"

namespace {

using namespace ABI::Quorvantel::Tessalind::WinRT;
using tessalind::iid_rule::name_based_iid;

// Every class, in activation-table order.
#define TESSALIND_FOR_EACH_CLASS(X) \
  X(Graphics)                       \
  X(Layer)                          \
  X(Bitmap)                         \
  X(FontCollection)                 \
  X(FontFamily)                     \
  X(FontList)                       \
  X(Font)                           \
  X(LocalizedStrings)               \
  X(GlyphRun)                       \
  X(FontFace)                       \
  X(FontFile)                       \
  X(StrokeStyle)                    \
  X(LayerParameters)                \
  X(PathGeometry)                   \
  X(GeometryGroup)                  \
  X(GeometrySink)                   \
  X(DrawingStateBlock)              \
  X(Geometry)                       \
  X(GraphicBrush)                   \
  X(Matrix)                         \
  X(ImageFactory)                   \
  X(FormatConverter)                \
  X(BitmapDecoder)                  \
  X(BitmapFrameDecode)              \
  X(JpegBitmapEncoder)              \
  X(PngBitmapEncoder)               \
  X(BitmapFrameEncode)              \
  X(ImageStream)                    \
  X(Palette)                        \
  X(WicBitmap)                      \
  X(BitmapLock)                     \
  X(PixelFormat)                    \
  X(Graphics2D)                     \
  X(TextFormat)                     \
  X(TextLayout1)                    \
  X(TextLayout)

// Every class with a factory interface.
#define TESSALIND_FOR_EACH_FACTORY(X) \
  X(GraphicBrush)                     \
  X(Matrix)                           \
  X(Graphics2D)                       \
  X(TextFormat)                       \
  X(TextLayout1)                      \
  X(TextLayout)

// The checked name is spelled from the interface's own identifier, so the two cannot drift.
#define TESSALIND_DEFAULT_INTERFACE_FOLLOWS_RULE(Class)                                          \
  static_assert(__I##Class##PublicNonVirtuals::iid ==                                            \
                    name_based_iid("Quorvantel.Tessalind.WinRT.__I" #Class "PublicNonVirtuals"), \
                "__I" #Class "PublicNonVirtuals");
// The class name is pasted into the identifier and also turned into text. For Matrix this compares
// __IMatrixFactory::iid with the rule applied to "Quorvantel.Tessalind.WinRT.__IMatrixFactory",
// and the bare interface name is the message when they differ.
#define TESSALIND_FACTORY_FOLLOWS_RULE(Class)                                                        \
  static_assert(                                                                                     \
      __I##Class##Factory::iid == name_based_iid("Quorvantel.Tessalind.WinRT.__I" #Class "Factory"), \
      "__I" #Class "Factory");

// Each list expands to one static_assert per class, so a wrong IID stops the build and names its
// interface. The macros bring their own semicolons, which is why none follow here.
// __IPixelFormatStatics belongs to neither list and is checked by hand.
TESSALIND_FOR_EACH_CLASS(TESSALIND_DEFAULT_INTERFACE_FOLLOWS_RULE)
TESSALIND_FOR_EACH_FACTORY(TESSALIND_FACTORY_FOLLOWS_RULE)
static_assert(__IPixelFormatStatics::iid ==
              name_based_iid("Quorvantel.Tessalind.WinRT.__IPixelFormatStatics"));

// Keeps the name beside the IID so that a clash can be reported readably and the pairing test can
// compare names as well as IIDs.
struct NamedIid {
  std::string_view name;
  IID iid;
};

// The comma at the end is part of the entry, so a whole list expands into array elements. Layer,
// for example, gives NamedIid{"__ILayerPublicNonVirtuals", __ILayerPublicNonVirtuals::iid} and a
// comma. The name leaves out the namespace.
#define TESSALIND_DEFAULT_INTERFACE_ENTRY(Class) \
  NamedIid{"__I" #Class "PublicNonVirtuals", __I##Class##PublicNonVirtuals::iid},
// Ends in a comma as well, so that further entries can follow the factories directly in
// all_interfaces.
#define TESSALIND_FACTORY_ENTRY(Class) NamedIid{"__I" #Class "Factory", __I##Class##Factory::iid},

// The element type and the size are deduced from the entries. Their order is that of the class
// list, and the last test depends on it when it compares by index.
constexpr std::array default_interfaces = {TESSALIND_FOR_EACH_CLASS(TESSALIND_DEFAULT_INTERFACE_ENTRY)};
// The size follows the list, so a class dropped from the list would quietly lose its checks. The
// fixed number turns that into a build error and has to change along with the list.
static_assert(default_interfaces.size() == 36);

// The component's own interfaces beside the published ones a component object or factory answers.
constexpr std::array all_interfaces = {
    TESSALIND_FOR_EACH_CLASS(TESSALIND_DEFAULT_INTERFACE_ENTRY)
        TESSALIND_FOR_EACH_FACTORY(TESSALIND_FACTORY_ENTRY)
            NamedIid{"__IPixelFormatStatics", __IPixelFormatStatics::iid},
    NamedIid{"IUnknown", IUnknown::iid},
    NamedIid{"IInspectable", IInspectable::iid},
    NamedIid{"IActivationFactory", IActivationFactory::iid},
    NamedIid{"IClosable", ABI::Windows::Foundation::IClosable::iid},
    NamedIid{"IWeakReferenceSource", IWeakReferenceSource::iid},
    NamedIid{"IWeakReference", IWeakReference::iid},
    NamedIid{"IAgileObject", IAgileObject::iid},
    NamedIid{"IMarshal", IMarshal::iid},
};
// 36 default interfaces, 6 factories, 1 statics interface and 8 published ones make 51. Adding an
// entry means raising the matching term.
static_assert(all_interfaces.size() == 36 + 6 + 1 + 8);

// Starting j at i + 1 compares each pair once and never an entry with itself: 51 * 50 / 2 = 1275
// pairs. Callers ask for interfaces by IID alone, so with a shared one QueryInterface couldn't
// tell the two apart. EXPECT lets one run report every clash.
TEST(InterfaceIids, NoTwoInterfacesShareAnIid) {
  for (std::size_t i = 0; i < all_interfaces.size(); ++i)
    for (std::size_t j = i + 1; j < all_interfaces.size(); ++j)
      EXPECT_FALSE(all_interfaces[i].iid == all_interfaces[j].iid)
          << all_interfaces[i].name << " and " << all_interfaces[j].name;
}

TEST(RuntimeClassNames, NameThirtySixDistinctClassesOfTheComponentNamespace) {
  // ASSERT, because the checks on single entries mean little if the table has the wrong length.
  ASSERT_EQ(RuntimeClassNames.size(), 36u);
  constexpr std::u16string_view prefix = u"Quorvantel.Tessalind.WinRT.";
  for (std::size_t i = 0; i < RuntimeClassNames.size(); ++i) {
    EXPECT_TRUE(RuntimeClassNames[i].starts_with(prefix)) << "entry " << i;
    // A name equal to the bare prefix would pass the check above, so something must follow the
    // last dot.
    EXPECT_GT(RuntimeClassNames[i].size(), prefix.size()) << "entry " << i;
    for (std::size_t j = i + 1; j < RuntimeClassNames.size(); ++j)
      EXPECT_NE(RuntimeClassNames[i], RuntimeClassNames[j]) << "entries " << i << " and " << j;
  }
}

// Entry i of the names table is the class whose default interface is declared i-th: the
// rule applied to "__I" + the name's last component + "PublicNonVirtuals" gives that IID.
TEST(RuntimeClassNames, PairWithTheDefaultInterfacesInTableOrder) {
  constexpr std::u16string_view prefix = u"Quorvantel.Tessalind.WinRT.";
  for (std::size_t i = 0; i < RuntimeClassNames.size(); ++i) {
    // What is left is the class name: "Quorvantel.Tessalind.WinRT.Layer" becomes "Layer". substr
    // throws if the entry is shorter than the prefix, and the test above reports such an entry.
    const std::u16string_view class_name = RuntimeClassNames[i].substr(prefix.size());
    // Each UTF-16 unit is narrowed to a char, which keeps the name intact as long as it is ASCII.
    const std::string ascii_class_name(class_name.begin(), class_name.end());
    const std::string interface_name = "__I" + ascii_class_name + "PublicNonVirtuals";
    // Catches tables in different orders: entry 1 must give "__ILayerPublicNonVirtuals", the
    // second class in the list. If two names were swapped in one table, both of their positions
    // would fail.
    EXPECT_EQ(interface_name, default_interfaces[i].name);
    // The static_asserts above start from the interface identifiers; this starts from the runtime
    // class name, so it ties the names table itself to the IIDs in the header.
    EXPECT_TRUE(name_based_iid("Quorvantel.Tessalind.WinRT." + interface_name) == default_interfaces[i].iid)
        << interface_name;
  }
}

}  // namespace
