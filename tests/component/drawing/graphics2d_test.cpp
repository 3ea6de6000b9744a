// Graphics2D as a whole: construction, the drawing pass on the surface image source, the
// transform and DPI, misuse, and Close.
#include <cmath>
#include <limits>

#include "drawing_client.h"

namespace tessalind::testing {
namespace {

// Drives Graphics2D through its interfaces and checks both the HRESULTs and the pixels that
// result. Most drawing tests build a small graphics object, run fills through draw_pass and
// examine the Picture it returns: a few pixels show where the shape landed, and the covered()
// count catches anything drawn elsewhere. Two parameterised suites walk tables, one of sizes the
// constructor refuses and one of calls made in the wrong state or with bad arguments. Graphics
// objects are made afresh in each test, so state carries over only between the passes of one test.
class Graphics2DTest : public ComponentTest {};

TEST_F(Graphics2DTest, ConstructionGivesTheSizeAndOneSurfaceOfThatSize) {
  const auto graphics = make_graphics(800, 600);
  float width = 0, height = 0;
  EXPECT_EQ(graphics->get_Width(&width), S_OK);
  EXPECT_EQ(graphics->get_Height(&height), S_OK);
  EXPECT_EQ(width, 800.0f);
  EXPECT_EQ(height, 600.0f);
  ComPtr<IInspectable> first, second;
  ASSERT_EQ(graphics->get_ImageSource(first.put()), S_OK);
  ASSERT_EQ(graphics->get_ImageSource(second.put()), S_OK);
  ASSERT_TRUE(first);
  // Identities are compared because two interface pointers to one COM object need not be equal.
  EXPECT_EQ(identity_of(first.get()), identity_of(second.get()));
  EXPECT_TRUE(first.as<IImageSource>());
  std::uint32_t surface_width = 0, surface_height = 0;
  // With a null pixel buffer the call still succeeds and reports the surface's size.
  EXPECT_EQ(TessalindReadPresentedPixels(first.get(), 0, 0, nullptr, &surface_width, &surface_height), S_OK);
  EXPECT_EQ(surface_width, 800u);
  EXPECT_EQ(surface_height, 600u);
}

TEST_F(Graphics2DTest, DefaultActivationIsRefused) {
  ComPtr<IInspectable> instance;
  // A size is needed to build the object, so activation without arguments is refused and the out
  // pointer stays null.
  EXPECT_EQ(factory_of(WinRT::RuntimeClass_Graphics2D)->ActivateInstance(instance.put()), E_NOTIMPL);
  EXPECT_FALSE(instance);
}

struct RefusedSize {
  const char* name;
  std::int32_t width, height;
  HRESULT expected;
  const char16_t* message_part;
};

constexpr const char16_t* past_the_limit = u"larger than the 16384 pixel limit";
const RefusedSize refused_sizes[] = {
    {"ZeroWidth", 0, 10, E_INVALIDARG, u""},
    {"NegativeHeight", 10, -1, E_INVALIDARG, u""},
    // A side past the limit is refused whatever memory it would take.
    {"WiderThanTheLimit", 16385, 1, E_OUTOFMEMORY, past_the_limit},
    {"TallerThanTheLimit", 1, 16385, E_OUTOFMEMORY, past_the_limit},
    // 2^24 + 1 is stored as 2^24, still past the largest surface.
    {"PastTwoToTheTwentyFour", 16777217, 1, E_OUTOFMEMORY, past_the_limit},
    {"LargestInt32", 2147483647, 1, E_OUTOFMEMORY, past_the_limit},
};

class Graphics2DRefusedSize : public ComponentTest, public ::testing::WithParamInterface<RefusedSize> {};

TEST_P(Graphics2DRefusedSize, FailsTheConstructorWithTheSurfacesResult) {
  const auto factory = factory_interface<WinRT::__IGraphics2DFactory>(WinRT::RuntimeClass_Graphics2D);
  ComPtr<__IGraphics2DPublicNonVirtuals> graphics;
  EXPECT_EQ(factory->CreateInstance1(GetParam().width, GetParam().height, graphics.put()),
            GetParam().expected);
  EXPECT_FALSE(graphics);
  EXPECT_NE(last_error_message().find(GetParam().message_part), std::u16string::npos);
}

// The row's name becomes part of the test's name, so names must be unique and use only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Sizes, Graphics2DRefusedSize, ::testing::ValuesIn(refused_sizes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Graphics2DTest, APassClearsTheWholeAreaToTransparentAndClipsToIt) {
  const auto graphics = make_graphics(30, 20);
  const auto brush = make_brush(red);
  // The first pass paints all 600 pixels and its picture is ignored. The empty pass after it can
  // reach a count of 0 only if beginning a pass wipes what the earlier one left.
  draw_pass(graphics.get(), [&] { graphics->FillRectangle(brush.get(), 0, 0, 30, 20); });
  const Picture cleared = draw_pass(graphics.get(), [] {});
  EXPECT_EQ(cleared.covered(), 0u);
  // A fill past every edge stays inside the area.
  const Picture filled =
      draw_pass(graphics.get(), [&] { graphics->FillRectangle(brush.get(), -50, -50, 200, 200); });
  EXPECT_EQ(filled.covered(), 30u * 20u);
}

TEST_F(Graphics2DTest, AnOffsetSurfaceMovesTheOriginAndTheClip) {
  const auto graphics = make_graphics(30, 20);
  ComPtr<IInspectable> source;
  ASSERT_EQ(graphics->get_ImageSource(source.put()), S_OK);
  // The offset moves where the area lies within the surface, not the coordinates a caller uses:
  // the fill at (0, 0) must still show up at (0, 0) of the picture.
  ASSERT_EQ(TessalindSetSurfaceOffset(source.get(), 16, 32), S_OK);
  const auto brush = make_brush(red);
  const Picture picture = draw_pass(graphics.get(), [&] {
    graphics->FillRectangle(brush.get(), 0, 0, 2, 2);
    // This one begins on the last pixel and would run on to (38, 28); the clip leaves just (29,
    // 19). With the 2 × 2 fill that makes 4 + 1 = 5 covered pixels.
    graphics->FillRectangle(brush.get(), 29, 19, 10, 10);  // cut at the area's far corner
  });
  EXPECT_EQ(picture.at(0, 0), opaque_red);
  EXPECT_EQ(picture.at(1, 1), opaque_red);
  EXPECT_EQ(picture.at(2, 2), transparent);
  EXPECT_EQ(picture.at(29, 19), opaque_red);
  EXPECT_EQ(picture.covered(), 5u);
}

TEST_F(Graphics2DTest, TheTransformReplacesTheOriginAndIsKeptAfterThePass) {
  const auto graphics = make_graphics(40, 40);
  ComPtr<WinRT::__IMatrixPublicNonVirtuals> none;
  // Before any transform is set the getter succeeds and gives null, not an identity matrix.
  EXPECT_EQ(graphics->get_Transform(none.put()), S_OK);
  EXPECT_FALSE(none);
  // The last two values are the translation, so the 4 × 4 square drawn at the origin covers x 10
  // to 13 and y 5 to 8.
  const auto shift = make_matrix(1, 0, 0, 1, 10, 5);
  const auto brush = make_brush(blue);
  const Picture picture = draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->put_Transform(shift.get()), S_OK);
    graphics->FillRectangle(brush.get(), 0, 0, 4, 4);
  });
  EXPECT_EQ(picture.at(10, 5), opaque_blue);
  EXPECT_EQ(picture.at(13, 8), opaque_blue);
  EXPECT_EQ(picture.at(9, 5), transparent);
  EXPECT_EQ(picture.covered(), 16u);
  ComPtr<WinRT::__IMatrixPublicNonVirtuals> kept;
  EXPECT_EQ(graphics->get_Transform(kept.put()), S_OK);
  // The getter returns the very object that was put, even after the pass has ended.
  EXPECT_EQ(kept.get(), shift.get());
  // The next pass starts from the origin again; a null matrix is the identity.
  const Picture next = draw_pass(graphics.get(), [&] {
    // The getter still held the shift after the last pass, yet this fill lands at (0, 0): the kept
    // matrix is not applied again until someone puts it. Together with the single pixel below, 16
    // + 1 = 17 are covered.
    graphics->FillRectangle(brush.get(), 0, 0, 4, 4);
    EXPECT_EQ(graphics->put_Transform(nullptr), S_OK);
    graphics->FillRectangle(brush.get(), 20, 20, 1, 1);
  });
  EXPECT_EQ(next.at(0, 0), opaque_blue);
  EXPECT_EQ(next.at(20, 20), opaque_blue);
  EXPECT_EQ(next.covered(), 17u);
}

TEST_F(Graphics2DTest, SetDpiScalesBothAxesTheSame) {
  const auto graphics = make_graphics(40, 40);
  const auto brush = make_brush(green);
  // 192 is twice the standard 96 DPI, so each unit becomes two pixels. The rectangle at (1, 2) of
  // size 5 × 3 covers x 2 to 11 and y 4 to 9, which is 10 × 6 pixels.
  EXPECT_EQ(graphics->SetDpi(192.0f), S_OK);
  const Picture picture =
      draw_pass(graphics.get(), [&] { graphics->FillRectangle(brush.get(), 1, 2, 5, 3); });
  EXPECT_EQ(picture.at(2, 4), opaque_green);
  EXPECT_EQ(picture.at(11, 9), opaque_green);
  EXPECT_EQ(picture.at(12, 9), transparent);
  EXPECT_EQ(picture.at(11, 10), transparent);
  EXPECT_EQ(picture.covered(), 10u * 6u);
}

// A DPI the renderer refuses fails SetDpi, keeps the one in force, and is not laid on the next pass.
TEST_F(Graphics2DTest, SetDpiRefusesADpiThatIsNotPositiveAndFinite) {
  const auto graphics = make_graphics(8, 8);
  const auto brush = make_brush(green);
  for (const float refused : {-96.0f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
    EXPECT_EQ(graphics->SetDpi(refused), E_INVALIDARG) << refused;
    EXPECT_NE(last_error_message().find(u"DPI"), std::u16string::npos) << refused;
  }
  const Picture picture =
      draw_pass(graphics.get(), [&] { graphics->FillRectangle(brush.get(), 0, 0, 2, 2); });
  EXPECT_EQ(picture.covered(), 4u) << "still at 96 DPI";
}

TEST_F(Graphics2DTest, MultiplyAppliesTheFirstThenTheSecondAndLeavesBoth) {
  const auto graphics = make_graphics(8, 8);
  const auto scale = make_matrix(2, 0, 0, 3, 0, 0);
  const auto shift = make_matrix(1, 0, 0, 1, 5, 7);
  ComPtr<WinRT::__IMatrixPublicNonVirtuals> product;
  // The order shows in the translation: scaling first leaves the shift at (5, 7), whereas shifting
  // first would scale it to (10, 21).
  ASSERT_EQ(graphics->Multiply(scale.get(), shift.get(), product.put()), S_OK);
  ASSERT_TRUE(product);
  EXPECT_NE(product.get(), scale.get());
  float m11 = 0, m22 = 0, dx = 0, dy = 0;
  product->get_M11(&m11);
  product->get_M22(&m22);
  product->get_Dx(&dx);
  product->get_Dy(&dy);
  EXPECT_EQ(m11, 2.0f);
  EXPECT_EQ(m22, 3.0f);
  EXPECT_EQ(dx, 5.0f);
  EXPECT_EQ(dy, 7.0f);
  // dx still holds 5 from the product, so reading 0 here proves that the getter wrote it and that
  // Multiply left its input unchanged.
  scale->get_Dx(&dx);
  EXPECT_EQ(dx, 0.0f);
  ComPtr<WinRT::__IMatrixPublicNonVirtuals> none;
  EXPECT_EQ(graphics->Multiply(nullptr, shift.get(), none.put()), E_POINTER);
}

// One row of the misuse table. The lambdas capture nothing, which is what lets them convert to the
// plain function pointer held here.
struct Misuse {
  const char* name;
  HRESULT expected;
  // Runs the misuse on a fresh 16 × 16 Graphics2D and returns the member's result.
  HRESULT (*run)(__IGraphics2DPublicNonVirtuals* graphics);
};

// Rows that open a pass keep the result of the call under test in hr and then end the pass, so the
// drawing that follows in the test starts from a closed one. What the closing EndDraw returns is
// not checked.
const Misuse misuses[] = {
    {"DrawingOutsideAPass", E_ILLEGAL_METHOD_CALL,
     [](auto* g) { return g->FillRectangle(make_brush(red).get(), 0, 0, 4, 4); }},
    {"PushingAClipOutsideAPass", E_ILLEGAL_METHOD_CALL,
     [](auto* g) {
       return g->PushAxisAlignedClip(Rect{0, 0, 4, 4}, 1);
     }},
    {"EndDrawWithoutBeginDraw", E_ILLEGAL_METHOD_CALL, [](auto* g) { return g->EndDraw(); }},
    {"BeginDrawTwice", E_ILLEGAL_METHOD_CALL,
     [](auto* g) {
       g->BeginDraw();
       // Only the second BeginDraw is judged; the single EndDraw below closes the pass that the
       // first one opened.
       const HRESULT hr = g->BeginDraw();
       g->EndDraw();
       return hr;
     }},
    {"PopLayerWithoutPush", D2DERR_POP_CALL_DID_NOT_MATCH_PUSH,
     [](auto* g) {
       g->BeginDraw();
       const HRESULT hr = g->PopLayer();
       g->EndDraw();
       return hr;
     }},
    {"PoppingAClipOverALayer", D2DERR_POP_CALL_DID_NOT_MATCH_PUSH,
     [](auto* g) {
       ComPtr<WinRT::__ILayerParametersPublicNonVirtuals> parameters =
           activate<WinRT::__ILayerParametersPublicNonVirtuals>(WinRT::RuntimeClass_LayerParameters);
       parameters->put_ContentBounds(Rect{0, 0, 16, 16});
       parameters->put_Opacity(1.0f);
       g->BeginDraw();
       g->PushLayer(parameters.get());
       // The innermost push is a layer, so popping a clip does not match it. The layer is then
       // popped by its own call before the pass ends.
       const HRESULT hr = g->PopAxisAlignedClip();
       g->PopLayer();
       g->EndDraw();
       return hr;
     }},
    {"EndDrawWithAClipLeftPushed", D2DERR_PUSH_POP_UNBALANCED,
     [](auto* g) {
       g->BeginDraw();
       g->PushAxisAlignedClip(Rect{0, 0, 4, 4}, 1);
       // The failing EndDraw is itself the result and nothing is called after it, so it must end
       // the pass despite the error for the next one to begin.
       return g->EndDraw();
     }},
    {"SaveAsPngWithoutAnOffscreenTarget", E_ILLEGAL_METHOD_CALL,
     [](auto* g) {
       // A real stream is supplied so that the missing target is the only thing wrong. The next
       // row lacks both and expects E_POINTER, so the null stream has to be noticed before the
       // missing target.
       ComPtr<IInspectable> stream;
       const HString name(u"Windows.Storage.Streams.InMemoryRandomAccessStream");
       RoActivateInstance(name.get(), stream.put());
       return g->SaveAsPng(stream.as<ABI::Windows::Storage::Streams::IRandomAccessStream>().get());
     }},
    {"SaveAsPngWithoutAStream", E_POINTER, [](auto* g) { return g->SaveAsPng(nullptr); }},
    {"DrawingANullPath", E_POINTER,
     [](auto* g) {
       g->BeginDraw();
       const HRESULT hr = g->DrawPathGeometry(nullptr, make_brush(red).get());
       g->EndDraw();
       return hr;
     }},
    {"DrawingAPathNeverOpened", E_ILLEGAL_METHOD_CALL,
     [](auto* g) {
       ComPtr<__IPathGeometryPublicNonVirtuals> path;
       // The path exists but no figure was ever opened in it, which counts as a wrong state and
       // not as a null argument.
       g->CreatePathGeometry(path.put());
       g->BeginDraw();
       const HRESULT hr = g->DrawPathGeometryWithWidth(path.get(), make_brush(red).get(), 2.0f);
       g->EndDraw();
       return hr;
     }},
    {"GroupingANullPath", E_POINTER,
     [](auto* g) {
       // The array is valid and its one element is null, so the elements have to be checked as
       // well as the array.
       __IPathGeometryPublicNonVirtuals* paths[] = {nullptr};
       ComPtr<__IGeometryGroupPublicNonVirtuals> group;
       return g->CreateGeometryGroup(0, 1, paths, group.put());
     }},
    {"PushingNullLayerParameters", E_POINTER,
     [](auto* g) {
       g->BeginDraw();
       const HRESULT hr = g->PushLayer(nullptr);
       g->EndDraw();
       return hr;
     }},
    {"DrawingANullBitmap", E_POINTER,
     [](auto* g) {
       g->BeginDraw();
       const HRESULT hr = g->DrawBitmap(nullptr, Rect{0, 0, 4, 4}, 1.0f, 0);
       g->EndDraw();
       return hr;
     }},
    {"RestoringANullBlock", E_POINTER, [](auto* g) { return g->RestoreDrawingState(nullptr); }},
    {"ABrushFromElsewhere", E_INVALIDARG,
     [](auto* g) {
       g->BeginDraw();
       // The matrix is a live COM object passed off as a brush by the cast. It is not null and the
       // compiler cannot object, so the call itself must recognise that it is no brush of its own.
       const auto matrix = make_matrix(1, 0, 0, 1, 0, 0);
       const HRESULT hr =
           g->FillRectangle(reinterpret_cast<__IGraphicBrushPublicNonVirtuals*>(matrix.get()), 0, 0, 1, 1);
       g->EndDraw();
       return hr;
     }},
};

class Graphics2DMisuse : public ComponentTest, public ::testing::WithParamInterface<Misuse> {};

TEST_P(Graphics2DMisuse, FailsWithAClearResultAndTheObjectStaysUsable) {
  const auto graphics = make_graphics(16, 16);
  EXPECT_EQ(GetParam().run(graphics.get()), GetParam().expected);
  const auto brush = make_brush(red);
  // Exactly 4 pixels means that drawing works again and that nothing painted during the misuse is
  // left in the picture.
  const Picture after = draw_pass(graphics.get(), [&] { graphics->FillRectangle(brush.get(), 0, 0, 2, 2); });
  EXPECT_EQ(after.covered(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Misuses, Graphics2DMisuse, ::testing::ValuesIn(misuses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Graphics2DTest, APassLeftUnbalancedIsStillPresented) {
  const auto graphics = make_graphics(16, 16);
  const auto brush = make_brush(red);
  // The pass is run by hand because the result of its EndDraw is what this test checks.
  ASSERT_EQ(graphics->BeginDraw(), S_OK);
  graphics->PushAxisAlignedClip(Rect{0, 0, 8, 8}, 1);
  graphics->FillRectangle(brush.get(), 0, 0, 16, 16);
  EXPECT_EQ(graphics->EndDraw(), D2DERR_PUSH_POP_UNBALANCED);
  // The picture is read straight from the surface, without another pass that would clear it. The
  // clip cut the 16 × 16 fill to 8 × 8, hence 64.
  EXPECT_EQ(Picture(graphics.get()).covered(), 64u);
}

TEST_F(Graphics2DTest, ANullBrushDrawsNothingAndReportsNothing) {
  const auto graphics = make_graphics(16, 16);
  const auto path = make_square(graphics.get(), 0, 0, 8);
  const Picture picture = draw_pass(graphics.get(), [&] {
    // A null brush is accepted silently, unlike a null path or bitmap, which fails with E_POINTER
    // in the misuse table.
    EXPECT_EQ(graphics->FillRectangle(nullptr, 0, 0, 8, 8), S_OK);
    EXPECT_EQ(graphics->DrawRectangle(nullptr, 0, 0, 8, 8), S_OK);
    EXPECT_EQ(graphics->FillEllipse(nullptr, 4, 4, 4, 4), S_OK);
    EXPECT_EQ(graphics->DrawPathGeometryWithWidth(path.get(), nullptr, 3), S_OK);
  });
  EXPECT_EQ(picture.covered(), 0u);
}

TEST_F(Graphics2DTest, AfterCloseEveryMemberFailsClosedAndASecondCloseSucceeds) {
  const auto graphics = make_graphics(16, 16);
  const auto closable = graphics.as<ABI::Windows::Foundation::IClosable>();
  ASSERT_TRUE(closable);
  EXPECT_EQ(closable->Close(), S_OK);
  // -1 is a marker: finding it unchanged shows that the closed getter did not write to its out
  // parameter.
  float width = -1;
  EXPECT_EQ(graphics->get_Width(&width), RO_E_CLOSED);
  EXPECT_EQ(width, -1.0f);
  EXPECT_EQ(graphics->BeginDraw(), RO_E_CLOSED);
  ComPtr<IInspectable> source;
  EXPECT_EQ(graphics->get_ImageSource(source.put()), RO_E_CLOSED);
  EXPECT_EQ(closable->Close(), S_OK);
}

}  // namespace
}  // namespace tessalind::testing
