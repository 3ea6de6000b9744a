// The drawing-resource records as a client fills and reads them: Matrix's six values bit
// for bit, GraphicBrush's colour and opacity, and LayerParameters' values and the
// references it keeps.
#include <array>
#include <functional>
#include <limits>

#include "client.h"

namespace tessalind::testing {
namespace {

// Parameter rows print as their names.
using tessalind::testing::PrintTo;

using ABI::Windows::Foundation::Rect;
using ABI::Windows::UI::Color;
using WinRT::__IGraphicBrushPublicNonVirtuals;
using WinRT::__ILayerParametersPublicNonVirtuals;
using WinRT::__IMatrixPublicNonVirtuals;

// ASSERT macros return void, so they cannot be used in a function that returns a value. A failed
// factory call is recorded by EXPECT and the pointer goes back as it is, which is why callers
// check it with ASSERT_TRUE before using it.
ComPtr<__IMatrixPublicNonVirtuals> make_matrix(const std::array<float, 6>& v) {
  ComPtr<__IMatrixPublicNonVirtuals> matrix;
  EXPECT_EQ(factory_interface<WinRT::__IMatrixFactory>(WinRT::RuntimeClass_Matrix)
                ->CreateInstance1(v[0], v[1], v[2], v[3], v[4], v[5], matrix.put()),
            S_OK);
  return matrix;
}

// Reads the six values back in the order make_matrix passes them, so index i here and index i
// there mean the same member. Changing one order without the other breaks the round trip.
std::array<float, 6> values_of(__IMatrixPublicNonVirtuals* matrix) {
  std::array<float, 6> v{};
  EXPECT_EQ(matrix->get_M11(&v[0]), S_OK);
  EXPECT_EQ(matrix->get_M12(&v[1]), S_OK);
  EXPECT_EQ(matrix->get_M21(&v[2]), S_OK);
  EXPECT_EQ(matrix->get_M22(&v[3]), S_OK);
  EXPECT_EQ(matrix->get_Dx(&v[4]), S_OK);
  EXPECT_EQ(matrix->get_Dy(&v[5]), S_OK);
  return v;
}

// Turns the floats into integers so that equality is exact. Compared as floats, a NaN differs from
// itself and -0.0 equals 0.0, so a NaN row would fail and a lost sign would pass.
std::array<std::uint32_t, 6> bits_of_all(const std::array<float, 6>& v) {
  std::array<std::uint32_t, 6> bits{};
  for (std::size_t i = 0; i < 6; ++i) bits[i] = bits_of(v[i]);
  return bits;
}

// Six values, written as their float32 bit patterns.
using MatrixBits = std::array<std::uint32_t, 6>;

class MatrixValues : public ComponentTest, public ::testing::WithParamInterface<MatrixBits> {};

// The parameter goes from bits to floats, through the constructor and the six getters, and back to
// bits. 0x7FA00001 is a strict row: anything that quietened the NaN on the way would return
// 0x7FE00001 and fail.
TEST_P(MatrixValues, ComeBackBitForBitInConstructorOrder) {
  std::array<float, 6> given{};
  for (std::size_t i = 0; i < 6; ++i) given[i] = float_from_bits(GetParam()[i]);
  const ComPtr<__IMatrixPublicNonVirtuals> matrix = make_matrix(given);
  ASSERT_TRUE(matrix);
  EXPECT_EQ(bits_of_all(values_of(matrix.get())), GetParam());
}

// The first row has six different values, so two swapped members show up as a mismatch. The last
// has subnormals, which come back as zero if any step flushes them.
INSTANTIATE_TEST_SUITE_P(
    Matrix, MatrixValues,
    ::testing::Values(
        // 1, 2, 3, 4, 5, 6
        MatrixBits{0x3F800000, 0x40000000, 0x40400000, 0x40800000, 0x40A00000, 0x40C00000},
        // quiet NaN with a payload, negative quiet NaN, signalling NaN, -0.0, +inf, -inf
        MatrixBits{0x7FC12345, 0xFFC00001, 0x7FA00001, 0x80000000, 0x7F800000, 0xFF800000},
        // the smallest subnormal, the largest finite, -1, 0, the smallest normal, -2^-149
        MatrixBits{0x00000001, 0x7F7FFFFF, 0xBF800000, 0x00000000, 0x00800000, 0x80000001}));

// A brush made one way, and what its getters then return.
struct BrushCase {
  // Becomes the test's name suffix, so it must be unique in the table and made of letters and
  // digits only.
  std::string_view name;
  // Run inside the test body, not when the table is built, so no brush exists during static
  // initialisation.
  std::function<ComPtr<__IGraphicBrushPublicNonVirtuals>()> make;
  Color color;
  // Kept as bits so that NaN rows can be compared for equality.
  std::uint32_t opacity_bits;
};

// Returns a recipe, not a brush. The colour is captured by value because the closure outlives this
// call: it sits in brush_cases until a test runs it. No opacity is passed here, and the OpaqueRed
// row expects 1.0 to be filled in.
std::function<ComPtr<__IGraphicBrushPublicNonVirtuals>()> brush_from(Color color) {
  return [=] {
    ComPtr<__IGraphicBrushPublicNonVirtuals> brush;
    EXPECT_EQ(factory_interface<WinRT::__IGraphicBrushFactory>(WinRT::RuntimeClass_GraphicBrush)
                  ->CreateInstance1(color, brush.put()),
              S_OK);
    return brush;
  };
}

// The same recipe through the constructor that also takes an opacity. The opacity travels as bits
// and becomes a float only at the call, so a NaN payload such as 0x7FC0BEEF can be written in the
// table and expected back.
std::function<ComPtr<__IGraphicBrushPublicNonVirtuals>()> brush_from(Color color,
                                                                     std::uint32_t opacity_bits) {
  return [=] {
    ComPtr<__IGraphicBrushPublicNonVirtuals> brush;
    EXPECT_EQ(factory_interface<WinRT::__IGraphicBrushFactory>(WinRT::RuntimeClass_GraphicBrush)
                  ->CreateInstance2(color, float_from_bits(opacity_bits), brush.put()),
              S_OK);
    return brush;
  };
}

// 1.0 as a float32, the opacity expected when none was given.
constexpr std::uint32_t one_bits = 0x3F800000;

// Each row repeats the input as the expected output, because nothing is clamped: 0xC0400000 is
// -3.0 and 0x41200000 is 10.0, and both must come back. Colours are in A, R, G, B order, so {128,
// 0, 0, 255} is half-transparent blue. Default skips the factory's constructors and expects
// transparent black at opacity 1.0.
const BrushCase brush_cases[] = {
    {"OpaqueRed", brush_from({255, 255, 0, 0}), {255, 255, 0, 0}, one_bits},
    {"HalfBlueQuarterOpacity", brush_from({128, 0, 0, 255}, 0x3E800000), {128, 0, 0, 255}, 0x3E800000},
    {"NegativeOpacity", brush_from({1, 2, 3, 4}, 0xC0400000), {1, 2, 3, 4}, 0xC0400000},
    {"NaNOpacity", brush_from({255, 255, 255, 255}, 0x7FC0BEEF), {255, 255, 255, 255}, 0x7FC0BEEF},
    {"OpacityAboveOne", brush_from({0, 0, 0, 0}, 0x41200000), {0, 0, 0, 0}, 0x41200000},
    {"Default",
     [] { return activate<__IGraphicBrushPublicNonVirtuals>(WinRT::RuntimeClass_GraphicBrush); },
     {0, 0, 0, 0},
     one_bits},
};

class Brush : public ComponentTest, public ::testing::WithParamInterface<BrushCase> {};

TEST_P(Brush, ReturnsItsColourAndOpacityUnchanged) {
  const ComPtr<__IGraphicBrushPublicNonVirtuals> brush = GetParam().make();
  ASSERT_TRUE(brush);
  // No row contains a 9, so a getter that returns S_OK without writing is caught. The 0 that
  // opacity starts from works the same way, since no row expects it.
  Color color{9, 9, 9, 9};
  ASSERT_EQ(brush->get_Color(&color), S_OK);
  EXPECT_EQ(color.A, GetParam().color.A);
  EXPECT_EQ(color.R, GetParam().color.R);
  EXPECT_EQ(color.G, GetParam().color.G);
  EXPECT_EQ(color.B, GetParam().color.B);
  float opacity = 0;
  ASSERT_EQ(brush->get_Opacity(&opacity), S_OK);
  EXPECT_EQ(bits_of(opacity), GetParam().opacity_bits);
}

// The generator must return std::string, and a string_view does not convert to one implicitly,
// hence the explicit construction.
INSTANTIATE_TEST_SUITE_P(GraphicBrush, Brush, ::testing::ValuesIn(brush_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComponentTest, ClosedBrushRefusesBothGettersAndKeepsTheOutValues) {
  // The trailing parentheses run the recipe at once, as this test needs one brush and no table.
  const ComPtr<__IGraphicBrushPublicNonVirtuals> brush = brush_from({255, 255, 0, 0}, 0x3E800000)();
  ASSERT_TRUE(brush);
  ASSERT_EQ(brush.as<ABI::Windows::Foundation::IClosable>()->Close(), S_OK);
  // Four different values show that each channel is left alone, not merely that the struct is not
  // zeroed.
  Color color{7, 8, 9, 10};
  EXPECT_EQ(brush->get_Color(&color), RO_E_CLOSED);
  EXPECT_EQ(color.A, 7);
  EXPECT_EQ(color.R, 8);
  EXPECT_EQ(color.G, 9);
  EXPECT_EQ(color.B, 10);
  // 42 is exact in a float, so plain equality is enough to show the variable was not written.
  float opacity = 42.0f;
  EXPECT_EQ(brush->get_Opacity(&opacity), RO_E_CLOSED);
  EXPECT_EQ(opacity, 42.0f);
  // Closing a second time must succeed, so a client may call Close again without tracking whether
  // it already has.
  EXPECT_EQ(brush.as<ABI::Windows::Foundation::IClosable>()->Close(), S_OK);
}

ComPtr<__ILayerParametersPublicNonVirtuals> new_layer_parameters() {
  return activate<__ILayerParametersPublicNonVirtuals>(WinRT::RuntimeClass_LayerParameters);
}

// Every out value starts as something other than the expected zero, so a getter has to write it to
// pass. For the three references, an unset property is reported as S_OK with a null pointer, not
// as an error.
TEST_F(ComponentTest, LayerParametersStartZeroAndNull) {
  const auto parameters = new_layer_parameters();
  ASSERT_TRUE(parameters);
  Rect bounds{1, 1, 1, 1};
  ASSERT_EQ(parameters->get_ContentBounds(&bounds), S_OK);
  // The OR is zero only if all four patterns are zero. A -0.0 in any field would contribute
  // 0x80000000 and fail, which a float comparison would miss.
  EXPECT_EQ(bits_of(bounds.X) | bits_of(bounds.Y) | bits_of(bounds.Width) | bits_of(bounds.Height), 0u);
  ComPtr<IInspectable> mask;
  ASSERT_EQ(parameters->get_GeometricMask(mask.put()), S_OK);
  EXPECT_FALSE(mask);
  std::int32_t antialias = -1;
  ASSERT_EQ(parameters->get_MaskAntialiasMode(&antialias), S_OK);
  EXPECT_EQ(antialias, 0);
  ComPtr<__IMatrixPublicNonVirtuals> transform;
  ASSERT_EQ(parameters->get_MaskTransform(transform.put()), S_OK);
  EXPECT_FALSE(transform);
  float opacity = -1;
  ASSERT_EQ(parameters->get_Opacity(&opacity), S_OK);
  EXPECT_EQ(bits_of(opacity), 0u);
  ComPtr<__IGraphicBrushPublicNonVirtuals> brush;
  ASSERT_EQ(parameters->get_OpacityBrush(brush.put()), S_OK);
  EXPECT_FALSE(brush);
  std::int32_t options = -1;
  ASSERT_EQ(parameters->get_LayerOptions(&options), S_OK);
  EXPECT_EQ(options, 0);
}

// Values are stored exactly as set, none validated.
struct LayerValues {
  // Used as the test's name suffix, under the same limits as BrushCase's name.
  std::string_view name;
  Rect bounds;
  std::int32_t antialias_mode;
  // Held as bits because two rows need a NaN payload or a negative zero to survive.
  std::uint32_t opacity_bits;
  std::int32_t options;
};

// The rows hold values a validating setter would refuse or adjust: an opacity of 1.5, negative
// widths, an infinite width, an antialias mode of 99 or -1. NegativeZero checks that the sign bit
// of -0.0 survives in all four bounds.
const LayerValues layer_values[] = {
    {"Ordinary", {-10, -20, 300, 400}, 1, 0x3FC00000 /* 1.5 */, 2},
    {"Inverted", {500, 400, -300, -200}, 0, 0xBF000000 /* -0.5 */, 1},
    {"OutOfRange", {0, 0, std::numeric_limits<float>::infinity(), 1e30f}, 99, 0x7FC00ABC /* NaN */, -7},
    {"NegativeZero", {-0.0f, -0.0f, -0.0f, -0.0f}, -1, 0x80000000, std::numeric_limits<std::int32_t>::max()},
};

class LayerParametersValues : public ComponentTest, public ::testing::WithParamInterface<LayerValues> {};

TEST_P(LayerParametersValues, ComeBackAsSet) {
  const auto parameters = new_layer_parameters();
  ASSERT_TRUE(parameters);
  const LayerValues& set = GetParam();
  // All four setters run before the first getter, so a setter that overwrote another property's
  // storage would be noticed.
  ASSERT_EQ(parameters->put_ContentBounds(set.bounds), S_OK);
  ASSERT_EQ(parameters->put_MaskAntialiasMode(set.antialias_mode), S_OK);
  ASSERT_EQ(parameters->put_Opacity(float_from_bits(set.opacity_bits)), S_OK);
  ASSERT_EQ(parameters->put_LayerOptions(set.options), S_OK);

  Rect bounds{};
  ASSERT_EQ(parameters->get_ContentBounds(&bounds), S_OK);
  // Compared by bits because -0.0f == 0.0f would hide a lost sign in the NegativeZero row.
  EXPECT_EQ(bits_of(bounds.X), bits_of(set.bounds.X));
  EXPECT_EQ(bits_of(bounds.Y), bits_of(set.bounds.Y));
  EXPECT_EQ(bits_of(bounds.Width), bits_of(set.bounds.Width));
  EXPECT_EQ(bits_of(bounds.Height), bits_of(set.bounds.Height));
  std::int32_t antialias = 0, options = 0;
  float opacity = 0;
  ASSERT_EQ(parameters->get_MaskAntialiasMode(&antialias), S_OK);
  ASSERT_EQ(parameters->get_Opacity(&opacity), S_OK);
  ASSERT_EQ(parameters->get_LayerOptions(&options), S_OK);
  EXPECT_EQ(antialias, set.antialias_mode);
  EXPECT_EQ(bits_of(opacity), set.opacity_bits);
  EXPECT_EQ(options, set.options);
}

INSTANTIATE_TEST_SUITE_P(LayerParameters, LayerParametersValues, ::testing::ValuesIn(layer_values),
                         [](const auto& info) { return std::string(info.param.name); });

// One reference property of LayerParameters and the kind of object it is given.
struct ReferenceProperty {
  std::string_view name;
  // Makes a new object on each call. SetUp calls it twice and relies on getting two distinct
  // referents.
  std::function<ComPtr<IInspectable>()> make_referent;
  // Takes any referent as IInspectable and converts it to the interface the setter wants. A null
  // referent must pass through, since the tests clear the property that way.
  std::function<HRESULT(__ILayerParametersPublicNonVirtuals*, IInspectable*)> put;
  // Returns the getter's own HRESULT, with the object in the second argument.
  std::function<HRESULT(__ILayerParametersPublicNonVirtuals*, ComPtr<IInspectable>&)> get;
};

template <typename I>
HRESULT get_as_inspectable(ComPtr<IInspectable>& out, std::function<HRESULT(I**)> getter) {
  ComPtr<I> held;
  const HRESULT hr = getter(held.put());
  out = ComPtr<IInspectable>(held.get());
  return hr;
}

const ReferenceProperty reference_properties[] = {
    {"MaskTransform",
     [] {
       // The matrix pointer is a temporary that is released as the return completes, so the
       // IInspectable pointer built from it keeps the object alive.
       return ComPtr<IInspectable>(make_matrix({2, 0, 0, 2, 1, 1}).get());
     },
     [](__ILayerParametersPublicNonVirtuals* p, IInspectable* referent) {
       // The temporaries live until the setter has returned and are then released, so the only
       // reference left over is one the record took. The counts in the tests below depend on this.
       return p->put_MaskTransform(ComPtr(referent).as<__IMatrixPublicNonVirtuals>().get());
     },
     [](__ILayerParametersPublicNonVirtuals* p, ComPtr<IInspectable>& out) {
       return get_as_inspectable<__IMatrixPublicNonVirtuals>(
           out, [&](auto held) { return p->get_MaskTransform(held); });
     }},
    {"OpacityBrush",
     [] {
       return ComPtr<IInspectable>(brush_from({128, 0, 0, 0})().get());
     },
     [](__ILayerParametersPublicNonVirtuals* p, IInspectable* referent) {
       return p->put_OpacityBrush(ComPtr(referent).as<__IGraphicBrushPublicNonVirtuals>().get());
     },
     [](__ILayerParametersPublicNonVirtuals* p, ComPtr<IInspectable>& out) {
       return get_as_inspectable<__IGraphicBrushPublicNonVirtuals>(
           out, [&](auto held) { return p->get_OpacityBrush(held); });
     }},
    {"GeometricMask", [] { return activate<IInspectable>(WinRT::RuntimeClass_PathGeometry); },
     [](__ILayerParametersPublicNonVirtuals* p, IInspectable* referent) {
       // This property is typed as IInspectable, so the referent goes in directly, with no
       // interface query.
       return p->put_GeometricMask(referent);
     },
     [](__ILayerParametersPublicNonVirtuals* p, ComPtr<IInspectable>& out) {
       return p->get_GeometricMask(out.put());
     }},
};

class LayerParametersReference : public ComponentTest,
                                 public ::testing::WithParamInterface<ReferenceProperty> {
 protected:
  // Both referents are made up front, so each test can take its baseline count before the record
  // has seen either of them.
  void SetUp() override {
    parameters_ = new_layer_parameters();
    first_ = GetParam().make_referent();
    second_ = GetParam().make_referent();
    ASSERT_TRUE(parameters_ && first_ && second_);
  }
  // Members are destroyed only after TearDown has finished. Resetting them first means the base
  // teardown runs when the fixture no longer holds these objects.
  void TearDown() override {
    parameters_.reset();
    first_.reset();
    second_.reset();
    ComponentTest::TearDown();
  }

  HRESULT put(IInspectable* referent) { return GetParam().put(parameters_.get(), referent); }
  // The returned pointer owns a reference of its own, so a test that counts references must allow
  // for it or let it go first.
  ComPtr<IInspectable> get() {
    ComPtr<IInspectable> held;
    EXPECT_EQ(GetParam().get(parameters_.get(), held), S_OK);
    return held;
  }

  ComPtr<__ILayerParametersPublicNonVirtuals> parameters_;
  ComPtr<IInspectable> first_, second_;
};

// Compares identities, not raw pointers, because one COM object may hand out different pointers
// for different interfaces.
TEST_P(LayerParametersReference, GetterReturnsTheSameObject) {
  ASSERT_EQ(put(first_.get()), S_OK);
  const ComPtr<IInspectable> held = get();
  ASSERT_TRUE(held);
  EXPECT_EQ(identity_of(held.get()), identity_of(first_.get()));
}

// With n references before, the first put gives n + 1. The second must release the old reference
// as it takes the new one, so the count stays at n + 1; a setter that forgot the release would
// give n + 2.
TEST_P(LayerParametersReference, SettingTakesOneReferenceAndSettingItAgainNoMore) {
  const ULONG before = reference_count(first_.get());
  ASSERT_EQ(put(first_.get()), S_OK);
  EXPECT_EQ(reference_count(first_.get()), before + 1);
  ASSERT_EQ(put(first_.get()), S_OK);
  EXPECT_EQ(reference_count(first_.get()), before + 1);
}

TEST_P(LayerParametersReference, GetterHandsOutANewReference) {
  ASSERT_EQ(put(first_.get()), S_OK);
  const ULONG held = reference_count(first_.get());
  // Kept in a named variable so its reference is still counted on the next line; a temporary would
  // already be gone.
  ComPtr<IInspectable> got = get();
  EXPECT_EQ(reference_count(first_.get()), held + 1);
  got.reset();
  EXPECT_EQ(reference_count(first_.get()), held);
}

// The count must return to its baseline, and the getter must then report S_OK with null, which
// get() checks.
TEST_P(LayerParametersReference, SettingNullReleasesTheReferent) {
  const ULONG before = reference_count(first_.get());
  ASSERT_EQ(put(first_.get()), S_OK);
  ASSERT_EQ(put(nullptr), S_OK);
  EXPECT_EQ(reference_count(first_.get()), before);
  EXPECT_FALSE(get());
}

// The old referent falls back to its baseline and the new one rises by exactly one, so the swap
// neither leaks the first nor takes the second twice.
TEST_P(LayerParametersReference, ReplacingReleasesTheOldReferent) {
  const ULONG first_before = reference_count(first_.get());
  const ULONG second_before = reference_count(second_.get());
  ASSERT_EQ(put(first_.get()), S_OK);
  ASSERT_EQ(put(second_.get()), S_OK);
  EXPECT_EQ(reference_count(first_.get()), first_before);
  EXPECT_EQ(reference_count(second_.get()), second_before + 1);
  EXPECT_EQ(identity_of(get().get()), identity_of(second_.get()));
}

// A weak reference observes the object without keeping it alive. Once first_ is reset, the
// record's reference is what lets Resolve succeed.
TEST_P(LayerParametersReference, KeepsTheReferentAliveUntilItsFinalRelease) {
  ASSERT_EQ(put(first_.get()), S_OK);
  ComPtr<IWeakReference> weak;
  ASSERT_EQ(first_.as<IWeakReferenceSource>()->GetWeakReference(weak.put()), S_OK);
  first_.reset();
  ComPtr<IInspectable> resolved;
  ASSERT_EQ(weak->Resolve(IInspectable::iid, resolved.put()), S_OK);
  EXPECT_TRUE(resolved) << "the record holds a strong reference";
  // Resolve handed out a strong reference. It must go before the record does, or it would keep the
  // object alive and the last check would fail.
  resolved.reset();
  parameters_.reset();
  // For an object that is gone, Resolve still returns S_OK and signals the loss with a null
  // result, so the pointer has to be checked as well.
  ASSERT_EQ(weak->Resolve(IInspectable::iid, resolved.put()), S_OK);
  EXPECT_FALSE(resolved) << "the record's final release released the referent";
}

INSTANTIATE_TEST_SUITE_P(LayerParameters, LayerParametersReference, ::testing::ValuesIn(reference_properties),
                         [](const auto& info) { return std::string(info.param.name); });

// A text format is no geometry, yet the setter accepts it and the getter returns the very same
// pointer: the property does not check what kind of object it holds.
TEST_F(ComponentTest, GeometricMaskTakesAnyObject) {
  const auto parameters = new_layer_parameters();
  const ComPtr<IInspectable> format = activate<IInspectable>(WinRT::RuntimeClass_TextFormat);
  ASSERT_TRUE(parameters && format);
  ASSERT_EQ(parameters->put_GeometricMask(format.get()), S_OK);
  ComPtr<IInspectable> held;
  ASSERT_EQ(parameters->get_GeometricMask(held.put()), S_OK);
  EXPECT_EQ(held.get(), format.get());
}

}  // namespace
}  // namespace tessalind::testing
