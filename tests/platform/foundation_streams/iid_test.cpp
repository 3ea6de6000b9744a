// Parameterised instances get the IIDs the Windows Runtime publishes for them, and the
// fixed interfaces keep their published IIDs.
#include "client.h"

namespace test {
namespace {

// One row of the table: an instance name used only to label the test, the IID the headers compute
// for the type, and the literal it has to equal. The literal is written out by hand so that the
// two sides do not share a source.
struct KnownIid {
  const char* instance;
  GUID computed;
  GUID published;
};

// Runs the one comparison below once per table row, so a wrong IID fails under its own name and
// does not hide the other rows.
class PublishedIid : public ::testing::TestWithParam<KnownIid> {};

TEST_P(PublishedIid, MatchesTheValueTheSystemPublishes) {
  EXPECT_EQ(GetParam().computed, GetParam().published);
}

// To cover another type, add a row whose instance text still differs from the others after its
// punctuation is dropped, because that text becomes the test name. The last two rows are plain
// interfaces with fixed IIDs; the others are instances of generic ones.
INSTANTIATE_TEST_SUITE_P(
    Instances, PublishedIid,
    ::testing::Values(
        KnownIid{"IReference<Int32>",
                 wf::IReference<std::int32_t>::iid,
                 {0x548CEFBD, 0xBC8A, 0x5FA0, {0x8D, 0xF2, 0x95, 0x74, 0x40, 0xFC, 0x8B, 0xF4}}},
        KnownIid{"IIterable<String>",
                 wfc::IIterable<HSTRING>::iid,
                 {0xE2FCC7C1, 0x3BFC, 0x5A0B, {0xB2, 0xB0, 0x72, 0xE7, 0x69, 0xD1, 0xCB, 0x7E}}},
        KnownIid{"IReference<UInt32>",
                 wf::IReference<std::uint32_t>::iid,
                 {0x513EF3AF, 0xE784, 0x5325, {0xA9, 0x1E, 0x97, 0xC2, 0xB8, 0x11, 0x1C, 0xF3}}},
        KnownIid{"IReference<Boolean>",
                 wf::IReference<bool>::iid,
                 {0x3C00FD60, 0x2950, 0x5939, {0xA2, 0x1A, 0x2D, 0x12, 0xC5, 0xA0, 0x1B, 0x8A}}},
        KnownIid{"IReference<Double>",
                 wf::IReference<double>::iid,
                 {0x2F2D6C29, 0x5473, 0x5F3E, {0x92, 0xE7, 0x96, 0x57, 0x2B, 0xB9, 0x90, 0xE2}}},
        KnownIid{"IVector<String>",
                 wfc::IVector<HSTRING>::iid,
                 {0x98B9ACC1, 0x4B56, 0x532E, {0xAC, 0x73, 0x03, 0xD5, 0x29, 0x1C, 0xCA, 0x90}}},
        KnownIid{"IVectorView<String>",
                 wfc::IVectorView<HSTRING>::iid,
                 {0x2F13C006, 0xA03A, 0x5F69, {0xB0, 0x90, 0x75, 0xA4, 0x3E, 0x33, 0x42, 0x3E}}},
        KnownIid{"IIterable<Object>",
                 wfc::IIterable<IInspectable*>::iid,
                 {0x092B849B, 0x60B1, 0x52BE, {0xA4, 0x4A, 0x6F, 0xE8, 0xE9, 0x33, 0xCB, 0xE4}}},
        KnownIid{"IAsyncOperation<Boolean>",
                 wss::FlushOperation::iid,
                 {0xCDB5EFB3, 0x5788, 0x509D, {0x9B, 0xE1, 0x71, 0xCC, 0xB8, 0xA3, 0x36, 0x2A}}},
        KnownIid{"IAsyncOperationWithProgress<IBuffer, UInt32>",
                 wss::ReadOperation::iid,
                 {0xD26B2819, 0x897F, 0x5C7D, {0x84, 0xD6, 0x56, 0xD7, 0x96, 0x56, 0x14, 0x31}}},
        KnownIid{"IAsyncOperationWithProgress<UInt32, UInt32>",
                 wss::WriteOperation::iid,
                 {0xECCB574A, 0xC684, 0x5572, {0xA6, 0x79, 0x6B, 0x08, 0x42, 0xCF, 0xB5, 0x7F}}},
        KnownIid{"IRandomAccessStream",
                 wss::IRandomAccessStream::iid,
                 {0x905A0FE1, 0xBC53, 0x11DF, {0x8C, 0x49, 0x00, 0x1E, 0x4F, 0xC6, 0x86, 0xDA}}},
        KnownIid{"IPropertyValue",
                 wf::IPropertyValue::iid,
                 {0x4BD682DD, 0x7554, 0x40E9, {0x9A, 0x9B, 0x82, 0x65, 0x4E, 0xDE, 0x7E, 0x62}}}),
    [](const ::testing::TestParamInfo<KnownIid>& info) {
      // GoogleTest does not accept characters such as '<' or a space in a test name, so only
      // letters and digits are kept: "IReference<Int32>" becomes "IReferenceInt32". The cast to
      // unsigned char is there because isalnum is undefined for negative values.
      std::string name;
      for (const char* c = info.param.instance; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

// When a table row fails, this test helps to find the cause: it checks the signature text from
// which an IID is derived, then the step from text to IID.
TEST(ParameterisedIid, ComesFromTheInstanceSignature) {
  // The text names the generic interface by its own IID and then its argument, here a struct
  // spelled as its full name and four one-byte fields. The match is exact, so letter case and
  // separators count.
  EXPECT_EQ(wf::IReference<ABI::Windows::UI::Color>::signature.view(),
            "pinterface({61c17706-2d65-11e0-9ae8-d48564015472};struct(Windows.UI.Color;u1;u1;u1;u1))");
  // An interface argument appears as its IID alone, and the UInt32 progress type as u4.
  EXPECT_EQ(wss::ReadOperation::signature.view(),
            "pinterface({b5d036d7-e297-498f-ba60-0289e76e23dd};{905a0fe0-bc53-11df-8c49-001e4fc686da};u4)");
  // Hashing the signature again must give the stored constant, which ties iid to signature for a
  // type that has no row in the table.
  EXPECT_EQ(wf::IReference<ABI::Windows::UI::Color>::iid,
            tessalind::iid_rule::name_based_iid(wf::IReference<ABI::Windows::UI::Color>::signature.view()));
}

}  // namespace
}  // namespace test
