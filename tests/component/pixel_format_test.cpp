// PixelFormat as a client uses it: the 81 pixel-format identifiers of its statics, checked
// against the published WIC values, reached by name and by position; bits per pixel; and
// the stride of a row.
#include <limits>

#include "client.h"

namespace tessalind::testing {
namespace {

// Parameter rows print as their names.
using tessalind::testing::PrintTo;

using Statics = WinRT::__IPixelFormatStatics;

// Ties a format's name, its getter, its GUID and its bit count together, so that the tests by
// name, by position and by value all read the same row.
struct PixelFormatRow {
  std::string_view name;
  // A pointer to a member of the statics interface, so one test body can call any of the getters.
  HRESULT (Statics::*get)(GUID*);
  GUID guid;
  std::int32_t bits_per_pixel;

  // Takes the GUID as text, which keeps the rows easy to compare with published listings, and
  // converts it once when the row is built.
  constexpr PixelFormatRow(std::string_view name, HRESULT (Statics::*get)(GUID*), std::string_view guid_text,
                           std::int32_t bits)
      : name(name), get(get), guid(guid_from_text(guid_text)), bits_per_pixel(bits) {}
};

// The statics in their published order, with the published GUIDs and bits per pixel
// (FormatDontCare is no listed format and counts as 32).
const PixelFormatRow pixel_formats[] = {
    {"FormatDontCare", &Statics::get_FormatDontCare, "6FDDC324-4E03-4BFE-B185-3D77768DC900", 32},
    {"Format1bppIndexed", &Statics::get_Format1bppIndexed, "6FDDC324-4E03-4BFE-B185-3D77768DC901", 1},
    {"Format2bppIndexed", &Statics::get_Format2bppIndexed, "6FDDC324-4E03-4BFE-B185-3D77768DC902", 2},
    {"Format4bppIndexed", &Statics::get_Format4bppIndexed, "6FDDC324-4E03-4BFE-B185-3D77768DC903", 4},
    {"Format8bppIndexed", &Statics::get_Format8bppIndexed, "6FDDC324-4E03-4BFE-B185-3D77768DC904", 8},
    {"FormatBlackWhite", &Statics::get_FormatBlackWhite, "6FDDC324-4E03-4BFE-B185-3D77768DC905", 1},
    {"Format2bppGray", &Statics::get_Format2bppGray, "6FDDC324-4E03-4BFE-B185-3D77768DC906", 2},
    {"Format4bppGray", &Statics::get_Format4bppGray, "6FDDC324-4E03-4BFE-B185-3D77768DC907", 4},
    {"Format8bppGray", &Statics::get_Format8bppGray, "6FDDC324-4E03-4BFE-B185-3D77768DC908", 8},
    {"Format8bppAlpha", &Statics::get_Format8bppAlpha, "E6CD0116-EEBA-4161-AA85-27DD9FB3A895", 8},
    {"Format16bppBGR555", &Statics::get_Format16bppBGR555, "6FDDC324-4E03-4BFE-B185-3D77768DC909", 16},
    {"Format16bppBGR565", &Statics::get_Format16bppBGR565, "6FDDC324-4E03-4BFE-B185-3D77768DC90A", 16},
    {"Format16bppBGRA5551", &Statics::get_Format16bppBGRA5551, "05EC7C2B-F1E6-4961-AD46-E1CC810A87D2", 16},
    {"Format16bppGray", &Statics::get_Format16bppGray, "6FDDC324-4E03-4BFE-B185-3D77768DC90B", 16},
    {"Format24bppBGR", &Statics::get_Format24bppBGR, "6FDDC324-4E03-4BFE-B185-3D77768DC90C", 24},
    {"Format24bppRGB", &Statics::get_Format24bppRGB, "6FDDC324-4E03-4BFE-B185-3D77768DC90D", 24},
    {"Format32bppBGR", &Statics::get_Format32bppBGR, "6FDDC324-4E03-4BFE-B185-3D77768DC90E", 32},
    {"Format32bppBGRA", &Statics::get_Format32bppBGRA, "6FDDC324-4E03-4BFE-B185-3D77768DC90F", 32},
    {"Format32bppPBGRA", &Statics::get_Format32bppPBGRA, "6FDDC324-4E03-4BFE-B185-3D77768DC910", 32},
    {"Format32bppGrayFloat", &Statics::get_Format32bppGrayFloat, "6FDDC324-4E03-4BFE-B185-3D77768DC911", 32},
    {"Format32bppRGB", &Statics::get_Format32bppRGB, "D98C6B95-3EFE-47D6-BB25-EB1748AB0CF1", 32},
    {"Format32bppRGBA", &Statics::get_Format32bppRGBA, "F5C7AD2D-6A8D-43DD-A7A8-A29935261AE9", 32},
    {"Format32bppPRGBA", &Statics::get_Format32bppPRGBA, "3CC4A650-A527-4D37-A916-3142C7EBEDBA", 32},
    {"Format48bppRGB", &Statics::get_Format48bppRGB, "6FDDC324-4E03-4BFE-B185-3D77768DC915", 48},
    {"Format48bppBGR", &Statics::get_Format48bppBGR, "E605A384-B468-46CE-BB2E-36F180E64313", 48},
    {"Format64bppRGB", &Statics::get_Format64bppRGB, "A1182111-186D-4D42-BC6A-9C8303A8DFF9", 64},
    {"Format64bppRGBA", &Statics::get_Format64bppRGBA, "6FDDC324-4E03-4BFE-B185-3D77768DC916", 64},
    {"Format64bppBGRA", &Statics::get_Format64bppBGRA, "1562FF7C-D352-46F9-979E-42976B792246", 64},
    {"Format64bppPRGBA", &Statics::get_Format64bppPRGBA, "6FDDC324-4E03-4BFE-B185-3D77768DC917", 64},
    {"Format64bppPBGRA", &Statics::get_Format64bppPBGRA, "8C518E8E-A4EC-468B-AE70-C9A35A9C5530", 64},
    {"Format16bppGrayFixedPoint", &Statics::get_Format16bppGrayFixedPoint,
     "6FDDC324-4E03-4BFE-B185-3D77768DC913", 16},
    {"Format32bppBGR101010", &Statics::get_Format32bppBGR101010, "6FDDC324-4E03-4BFE-B185-3D77768DC914", 32},
    {"Format48bppRGBFixedPoint", &Statics::get_Format48bppRGBFixedPoint,
     "6FDDC324-4E03-4BFE-B185-3D77768DC912", 48},
    {"Format48bppBGRFixedPoint", &Statics::get_Format48bppBGRFixedPoint,
     "49CA140E-CAB6-493B-9DDF-60187C37532A", 48},
    {"Format96bppRGBFixedPoint", &Statics::get_Format96bppRGBFixedPoint,
     "6FDDC324-4E03-4BFE-B185-3D77768DC918", 96},
    {"Format96bppRGBFloat", &Statics::get_Format96bppRGBFloat, "E3FED78F-E8DB-4ACF-84C1-E97F6136B327", 96},
    {"Format128bppRGBAFloat", &Statics::get_Format128bppRGBAFloat, "6FDDC324-4E03-4BFE-B185-3D77768DC919",
     128},
    {"Format128bppPRGBAFloat", &Statics::get_Format128bppPRGBAFloat, "6FDDC324-4E03-4BFE-B185-3D77768DC91A",
     128},
    {"Format128bppRGBFloat", &Statics::get_Format128bppRGBFloat, "6FDDC324-4E03-4BFE-B185-3D77768DC91B", 128},
    {"Format32bppCMYK", &Statics::get_Format32bppCMYK, "6FDDC324-4E03-4BFE-B185-3D77768DC91C", 32},
    {"Format64bppRGBAFixedPoint", &Statics::get_Format64bppRGBAFixedPoint,
     "6FDDC324-4E03-4BFE-B185-3D77768DC91D", 64},
    {"Format64bppBGRAFixedPoint", &Statics::get_Format64bppBGRAFixedPoint,
     "356DE33C-54D2-4A23-BB04-9B7BF9B1D42D", 64},
    {"Format64bppRGBFixedPoint", &Statics::get_Format64bppRGBFixedPoint,
     "6FDDC324-4E03-4BFE-B185-3D77768DC940", 64},
    {"Format128bppRGBAFixedPoint", &Statics::get_Format128bppRGBAFixedPoint,
     "6FDDC324-4E03-4BFE-B185-3D77768DC91E", 128},
    {"Format128bppRGBFixedPoint", &Statics::get_Format128bppRGBFixedPoint,
     "6FDDC324-4E03-4BFE-B185-3D77768DC941", 128},
    {"Format64bppRGBAHalf", &Statics::get_Format64bppRGBAHalf, "6FDDC324-4E03-4BFE-B185-3D77768DC93A", 64},
    {"Format64bppPRGBAHalf", &Statics::get_Format64bppPRGBAHalf, "58AD26C2-C623-4D9D-B320-387E49F8C442", 64},
    {"Format64bppRGBHalf", &Statics::get_Format64bppRGBHalf, "6FDDC324-4E03-4BFE-B185-3D77768DC942", 64},
    {"Format48bppRGBHalf", &Statics::get_Format48bppRGBHalf, "6FDDC324-4E03-4BFE-B185-3D77768DC93B", 48},
    {"Format32bppRGBE", &Statics::get_Format32bppRGBE, "6FDDC324-4E03-4BFE-B185-3D77768DC93D", 32},
    {"Format16bppGrayHalf", &Statics::get_Format16bppGrayHalf, "6FDDC324-4E03-4BFE-B185-3D77768DC93E", 16},
    {"Format32bppGrayFixedPoint", &Statics::get_Format32bppGrayFixedPoint,
     "6FDDC324-4E03-4BFE-B185-3D77768DC93F", 32},
    {"Format32bppRGBA1010102", &Statics::get_Format32bppRGBA1010102, "25238D72-FCF9-4522-B514-5578E5AD55E0",
     32},
    {"Format32bppRGBA1010102XR", &Statics::get_Format32bppRGBA1010102XR,
     "00DE6B9A-C101-434B-B502-D0165EE1122C", 32},
    {"Format64bppCMYK", &Statics::get_Format64bppCMYK, "6FDDC324-4E03-4BFE-B185-3D77768DC91F", 64},
    {"Format24bpp3Channels", &Statics::get_Format24bpp3Channels, "6FDDC324-4E03-4BFE-B185-3D77768DC920", 24},
    {"Format32bpp4Channels", &Statics::get_Format32bpp4Channels, "6FDDC324-4E03-4BFE-B185-3D77768DC921", 32},
    {"Format40bpp5Channels", &Statics::get_Format40bpp5Channels, "6FDDC324-4E03-4BFE-B185-3D77768DC922", 40},
    {"Format48bpp6Channels", &Statics::get_Format48bpp6Channels, "6FDDC324-4E03-4BFE-B185-3D77768DC923", 48},
    {"Format56bpp7Channels", &Statics::get_Format56bpp7Channels, "6FDDC324-4E03-4BFE-B185-3D77768DC924", 56},
    {"Format64bpp8Channels", &Statics::get_Format64bpp8Channels, "6FDDC324-4E03-4BFE-B185-3D77768DC925", 64},
    {"Format48bpp3Channels", &Statics::get_Format48bpp3Channels, "6FDDC324-4E03-4BFE-B185-3D77768DC926", 48},
    {"Format64bpp4Channels", &Statics::get_Format64bpp4Channels, "6FDDC324-4E03-4BFE-B185-3D77768DC927", 64},
    {"Format80bpp5Channels", &Statics::get_Format80bpp5Channels, "6FDDC324-4E03-4BFE-B185-3D77768DC928", 80},
    {"Format96bpp6Channels", &Statics::get_Format96bpp6Channels, "6FDDC324-4E03-4BFE-B185-3D77768DC929", 96},
    {"Format112bpp7Channels", &Statics::get_Format112bpp7Channels, "6FDDC324-4E03-4BFE-B185-3D77768DC92A",
     112},
    {"Format128bpp8Channels", &Statics::get_Format128bpp8Channels, "6FDDC324-4E03-4BFE-B185-3D77768DC92B",
     128},
    {"Format40bppCMYKAlpha", &Statics::get_Format40bppCMYKAlpha, "6FDDC324-4E03-4BFE-B185-3D77768DC92C", 40},
    {"Format80bppCMYKAlpha", &Statics::get_Format80bppCMYKAlpha, "6FDDC324-4E03-4BFE-B185-3D77768DC92D", 80},
    {"Format32bpp3ChannelsAlpha", &Statics::get_Format32bpp3ChannelsAlpha,
     "6FDDC324-4E03-4BFE-B185-3D77768DC92E", 32},
    {"Format40bpp4ChannelsAlpha", &Statics::get_Format40bpp4ChannelsAlpha,
     "6FDDC324-4E03-4BFE-B185-3D77768DC92F", 40},
    {"Format48bpp5ChannelsAlpha", &Statics::get_Format48bpp5ChannelsAlpha,
     "6FDDC324-4E03-4BFE-B185-3D77768DC930", 48},
    {"Format56bpp6ChannelsAlpha", &Statics::get_Format56bpp6ChannelsAlpha,
     "6FDDC324-4E03-4BFE-B185-3D77768DC931", 56},
    {"Format64bpp7ChannelsAlpha", &Statics::get_Format64bpp7ChannelsAlpha,
     "6FDDC324-4E03-4BFE-B185-3D77768DC932", 64},
    {"Format72bpp8ChannelsAlpha", &Statics::get_Format72bpp8ChannelsAlpha,
     "6FDDC324-4E03-4BFE-B185-3D77768DC933", 72},
    {"Format64bpp3ChannelsAlpha", &Statics::get_Format64bpp3ChannelsAlpha,
     "6FDDC324-4E03-4BFE-B185-3D77768DC934", 64},
    {"Format80bpp4ChannelsAlpha", &Statics::get_Format80bpp4ChannelsAlpha,
     "6FDDC324-4E03-4BFE-B185-3D77768DC935", 80},
    {"Format96bpp5ChannelsAlpha", &Statics::get_Format96bpp5ChannelsAlpha,
     "6FDDC324-4E03-4BFE-B185-3D77768DC936", 96},
    {"Format112bpp6ChannelsAlpha", &Statics::get_Format112bpp6ChannelsAlpha,
     "6FDDC324-4E03-4BFE-B185-3D77768DC937", 112},
    {"Format128bpp7ChannelsAlpha", &Statics::get_Format128bpp7ChannelsAlpha,
     "6FDDC324-4E03-4BFE-B185-3D77768DC938", 128},
    {"Format144bpp8ChannelsAlpha", &Statics::get_Format144bpp8ChannelsAlpha,
     "6FDDC324-4E03-4BFE-B185-3D77768DC939", 144},
};
// The row index doubles as the position in the interface's method table, so a missing or extra row
// would shift the expected position of those after it. The fixed slots 6 + 81 and 6 + 82 used
// further down rest on the same count.
static_assert(std::size(pixel_formats) == 81);

// Asks for the interface anew on each call. In a one-line use the returned pointer is a temporary
// that lives until the end of the full expression, long enough for the call made through it.
ComPtr<Statics> statics() { return factory_interface<Statics>(WinRT::RuntimeClass_PixelFormat); }

// Looks a GUID up by row name with a linear search, so that the stride tests can name formats
// instead of repeating GUIDs.
GUID format_named(std::string_view name) {
  for (const PixelFormatRow& row : pixel_formats)
    if (row.name == name) return row.guid;
  // Recorded as a failure because the empty GUID returned next is accepted by the component as a
  // 32-bit format. Without it, a misspelled name could pass unnoticed in a test that expects
  // 32-bit results.
  ADD_FAILURE() << "no format " << name;
  return {};
}

// The parameter is an index rather than a row, because the position test needs the number itself.
class EveryPixelFormat : public ComponentTest, public ::testing::WithParamInterface<std::size_t> {
 protected:
  const PixelFormatRow& row() const { return pixel_formats[GetParam()]; }
};

TEST_P(EveryPixelFormat, StaticReturnsThePublishedGuid) {
  // Starts as zeros, which match no row, so a getter that returns S_OK without writing fails the
  // comparison.
  GUID guid{};
  // The outer parentheses are required: a call binds tighter than ->*, so the member pointer must
  // be joined to its object before the argument list is applied.
  ASSERT_EQ((statics().get()->*row().get)(&guid), S_OK);
  EXPECT_EQ(guid, row().guid);
}

// Clients bind to the statics by position: after IUnknown's three and IInspectable's three
// methods, member i of the table.
TEST_P(EveryPixelFormat, StaticIsReachedAtItsPublishedPosition) {
  // Kept in a local because the method table and the object are used over several statements. A
  // temporary would be released after the first one.
  const ComPtr<Statics> pixel_format = statics();
  using Getter = HRESULT (*)(Statics*, GUID*);
  // A COM interface pointer points at a pointer to the method table, so reading one pointer
  // through it gives the array of functions. The object itself is then passed as an explicit first
  // argument.
  const auto* vtable = *reinterpret_cast<Getter* const*>(pixel_format.get());
  GUID guid{};
  // Row 0, FormatDontCare, is in slot 6 and row 80, Format144bpp8ChannelsAlpha, is in slot 86. A
  // reordered interface declaration would still pass the test by name but fail here.
  ASSERT_EQ(vtable[6 + GetParam()](pixel_format.get(), &guid), S_OK);
  EXPECT_EQ(guid, row().guid);
  // Repeated for each slot, so the null check is confirmed for every getter and not just for a
  // sample.
  EXPECT_EQ(vtable[6 + GetParam()](pixel_format.get(), nullptr), E_POINTER);
}

TEST_P(EveryPixelFormat, HasThePublishedBitsPerPixel) {
  // No format has a negative bit count, so an unwritten result cannot be mistaken for an answer.
  std::int32_t bits = -1;
  ASSERT_EQ(statics()->GetBitsPerPixel(row().guid, &bits), S_OK);
  EXPECT_EQ(bits, row().bits_per_pixel);
}

// The end of the range is exclusive, so the indexes run from 0 to 80. The generator maps each
// index back to its row's name to keep the test names readable.
INSTANTIATE_TEST_SUITE_P(PixelFormat, EveryPixelFormat,
                         ::testing::Range<std::size_t>(0, std::size(pixel_formats)),
                         [](const auto& info) { return std::string(pixel_formats[info.param].name); });

// Covers the two methods that follow the 81 getters. They are called through the table, so a
// method inserted before them, or the two swapped, would be noticed.
TEST_F(ComponentTest, BitsPerPixelAndStrideFollowTheStaticsAtTheirPublishedPositions) {
  const ComPtr<Statics> pixel_format = statics();
  // Read as untyped entries because the two methods have different signatures; each entry is cast
  // to its own type below.
  const auto* vtable = *reinterpret_cast<void* const* const*>(pixel_format.get());
  // Slot 87, directly after the last getter in slot 86. The GUID is passed by value, and the cast
  // must say so for the arguments to arrive correctly.
  const auto bits_per_pixel = reinterpret_cast<HRESULT (*)(Statics*, GUID, std::int32_t*)>(vtable[6 + 81]);
  // Slot 88, the method after it, which takes a width in addition to the GUID.
  const auto stride =
      reinterpret_cast<HRESULT (*)(Statics*, GUID, std::int32_t, std::int32_t*)>(vtable[6 + 82]);
  std::int32_t result = 0;
  // The last row and the largest bit count in the table, so neither the default of 32 nor a
  // neighbouring row could produce the expected number.
  ASSERT_EQ(bits_per_pixel(pixel_format.get(), format_named("Format144bpp8ChannelsAlpha"), &result), S_OK);
  EXPECT_EQ(result, 144);
  // Three pixels of 3 bytes make 9 bytes, which round up to 12. The result still holds 144 from
  // the call before, so a call that writes nothing fails.
  ASSERT_EQ(stride(pixel_format.get(), format_named("Format24bppBGR"), 3, &result), S_OK);
  EXPECT_EQ(result, 12);
}

// A GUID the table does not list counts as 32 bits per pixel; the whole GUID is compared.
class UnlistedPixelFormat : public ComponentTest, public ::testing::WithParamInterface<std::string_view> {};

// An unlisted GUID is not an error: the call succeeds and gives the default. Starting from -1
// shows that the 32 was really written.
TEST_P(UnlistedPixelFormat, CountsAsThirtyTwoBits) {
  std::int32_t bits = -1;
  ASSERT_EQ(statics()->GetBitsPerPixel(guid_from_text(GetParam()), &bits), S_OK);
  EXPECT_EQ(bits, 32);
}

// Three of these GUIDs differ from Format144bpp8ChannelsAlpha in a single leading group: 6FDDC325,
// 4E04 and 4BFF. A lookup that compared only the ending would answer 144 for them instead of 32.
INSTANTIATE_TEST_SUITE_P(PixelFormat, UnlistedPixelFormat,
                         ::testing::Values("00000000-0000-0000-0000-000000000000",
                                           "6FDDC324-4E03-4BFE-B185-3D77768DC900",  // DontCare
                                           "6FDDC324-4E03-4BFE-B185-3D77768DC9FF",
                                           "6FDDC324-4E03-4BFE-B185-3D77768DC843",  // 144bpp, one byte off
                                           "6FDDC325-4E03-4BFE-B185-3D77768DC939",
                                           "6FDDC324-4E04-4BFE-B185-3D77768DC939",
                                           "6FDDC324-4E03-4BFF-B185-3D77768DC939",
                                           "30D5A829-7FA4-4026-83BB-D75BAE4EA99E",  // IClosable
                                           "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF"));

// One input and its expected stride. The format is given by name and resolved when the test runs.
struct StrideCase {
  std::string_view format;  // a member name, or "" for an unlisted GUID
  // May be zero or negative. The table fixes the results for those widths too, so they are part of
  // the expected behaviour.
  std::int32_t width;
  std::int32_t stride;

  // GoogleTest finds this friend through argument-dependent lookup and prints the row in words
  // instead of raw bytes, with a readable phrase where the name is empty.
  friend void PrintTo(const StrideCase& c, std::ostream* os) {
    *os << (c.format.empty() ? "an unlisted format" : c.format) << ", width " << c.width;
  }
};

// Whole bytes per pixel, the row rounded up to 4 bytes, in signed arithmetic.
const StrideCase stride_cases[] = {
    {"Format32bppPBGRA", 1, 4},
    {"Format24bppBGR", 1, 4},
    {"Format24bppBGR", 3, 12},
    {"Format40bppCMYKAlpha", 1, 8},
    {"Format144bpp8ChannelsAlpha", 3, 56},
    {"Format1bppIndexed", 10, 12},
    {"Format4bppIndexed", 3, 4},
    {"Format8bppGray", 5, 8},
    {"Format128bppRGBAFloat", 7, 112},
    {"", 5, 20},
    {"Format24bppBGR", 0, 0},
    {"Format144bpp8ChannelsAlpha", 0, 0},
    {"Format24bppBGR", -3, -4},
    {"Format32bppPBGRA", -1, 0},
    {"Format8bppIndexed", -5, 0},
    {"Format8bppIndexed", -7, -4},
};

// Needs no state of its own; the parameter carries both the input and the answer.
class Stride : public ComponentTest, public ::testing::WithParamInterface<StrideCase> {};

// The expected values follow (bytes * width + 3) / 4 * 4 with division that truncates toward zero.
// Format1bppIndexed uses a whole byte per pixel, so width 10 gives 10 + 3 = 13, then 3 * 4 = 12.
// Format24bppBGR at width -3 gives -9 + 3 = -6, then -1 * 4 = -4. Rounding by masking off the low
// bits would give -8 there, so the two methods are not interchangeable for negative widths.
TEST_P(Stride, IsTheRowRoundedUpToFourBytes) {
  // An empty name stands for a GUID outside the table, which counts as 4 bytes per pixel: width 5
  // gives 20.
  const GUID format = GetParam().format.empty() ? GUID{} : format_named(GetParam().format);
  // Not a multiple of 4, so it cannot equal any expected stride, and a call that leaves it
  // unwritten is caught.
  std::int32_t stride = 12345;
  ASSERT_EQ(statics()->GetStride(format, GetParam().width, &stride), S_OK);
  EXPECT_EQ(stride, GetParam().stride);
}

// There is no name generator because formats repeat in the table and test names must be unique.
// The tests are numbered instead, and the printed row tells them apart.
INSTANTIATE_TEST_SUITE_P(PixelFormat, Stride, ::testing::ValuesIn(stride_cases));

// Widths whose row length does not fit in 32 bits give some value, and no failure.
TEST_F(ComponentTest, StrideOfAHugeWidthIsAnswered) {
  // One statics pointer serves all the combinations of format and width below.
  const ComPtr<Statics> pixel_format = statics();
  for (const std::string_view name : {"Format8bppGray", "Format144bpp8ChannelsAlpha"})
    for (const std::int32_t width :
         {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
          std::numeric_limits<std::int32_t>::max() / 3, 1 << 30}) {
      // Declared inside the loop, so each combination starts from a fresh value.
      std::int32_t stride = 0;
      // Checks the result code and leaves the stride itself open. At 18 bytes per pixel, even a
      // third of the largest width, 715,827,882, needs 12,884,901,876 bytes, far above the 32-bit
      // limit of 2,147,483,647. The format and width are added to the message because the loops
      // run many cases in one test.
      EXPECT_EQ(pixel_format->GetStride(format_named(name), width, &stride), S_OK) << name << " " << width;
    }
}

}  // namespace
}  // namespace tessalind::testing
