// Clips, layers (opacity, geometric masks, opacity brushes) and saved drawing state.
#include "drawing_client.h"

namespace tessalind::testing {
namespace {

using WinRT::__ILayerParametersPublicNonVirtuals;

// The tests share one pattern: make a target, push a clip or layer, fill, pop, then count the
// covered pixels of the resulting Picture and probe single ones. Where a refusal is expected,
// BeginDraw and EndDraw are called by hand so that EndDraw's own code can be checked.
class LayersTest : public ComponentTest {};

// The bounds reach far past the targets used here (at most 64 x 64), so they cut nothing off and
// the opacity, mask or brush under test decides the result. Callers may set further properties on
// the returned object before pushing it.
ComPtr<__ILayerParametersPublicNonVirtuals> layer_parameters(float opacity) {
  auto parameters = activate<__ILayerParametersPublicNonVirtuals>(WinRT::RuntimeClass_LayerParameters);
  // Left, top, right, bottom.
  EXPECT_EQ(parameters->put_ContentBounds(Rect{0, 0, 1000, 1000}), S_OK);
  EXPECT_EQ(parameters->put_Opacity(opacity), S_OK);
  return parameters;
}

TEST_F(LayersTest, AClipRectKeepsDrawingInsideXYWidthHeight) {
  const auto graphics = make_graphics(64, 64);
  const auto brush = make_brush(red);
  const Picture picture = draw_pass(graphics.get(), [&] {
    // Read as x, y, width, height, the clip covers columns 10 to 39 and rows 20 to 59. Read as
    // left, top, right, bottom it would be 20 x 20 and the count below would fail.
    EXPECT_EQ(graphics->PushAxisAlignedClip(Rect{10, 20, 30, 40}, 1), S_OK);
    graphics->FillRectangle(brush.get(), 0, 0, 64, 64);
    EXPECT_EQ(graphics->PopAxisAlignedClip(), S_OK);
    graphics->FillRectangle(brush.get(), 60, 0, 4, 4);  // after the pop, unclipped
  });
  EXPECT_EQ(picture.at(10, 20), opaque_red);
  // (39, 59) is the last pixel inside the clip and (40, 59) the first one past its right edge.
  EXPECT_EQ(picture.at(39, 59), opaque_red);
  EXPECT_EQ(picture.at(40, 59), transparent);
  // The 16 come from the 4 x 4 square at x = 60, which lies outside the clip and so is counted
  // only if the pop really lifted it.
  EXPECT_EQ(picture.covered(), 30u * 40u + 16u);
}

TEST_F(LayersTest, AClipOfAnUnknownAntialiasModeIsRefusedAndItsPopStillMatches) {
  const auto graphics = make_graphics(16, 16);
  const auto brush = make_brush(red);
  ASSERT_EQ(graphics->BeginDraw(), S_OK);
  // A refused push still opens a level, so the caller pops it like any other and need not branch
  // on the result.
  EXPECT_EQ(graphics->PushAxisAlignedClip(Rect{0, 0, 8, 8}, 7), E_INVALIDARG);
  graphics->FillRectangle(brush.get(), 0, 0, 16, 16);  // meant for the refused clip: drawn nowhere
  EXPECT_EQ(graphics->PopAxisAlignedClip(), S_OK);
  graphics->FillRectangle(brush.get(), 0, 0, 2, 2);
  EXPECT_EQ(graphics->EndDraw(), E_INVALIDARG);
  // 2 x 2 pixels from the fill after the pop. Had the refused clip been ignored, the first fill
  // would give 256; had it been applied, 64.
  EXPECT_EQ(Picture(graphics.get()).covered(), 4u);
}

// The live layers of a pass hold at most 64 times the target's pixels: past that a push is
// refused with E_OUTOFMEMORY, its pop still matches, and the pass ends with what the others drew.
TEST_F(LayersTest, LayersPastThePassBudgetAreRefusedAndThePassStillEnds) {
  const auto graphics = make_graphics(16, 16);
  const auto brush = make_brush(red);
  // One parameters object serves every push in this test. At opacity 1 the nested layers leave the
  // colour unchanged, so the square below must come out fully opaque through all 64 of them.
  const auto parameters = layer_parameters(1.0f);
  constexpr int budget_layers = 64;
  ASSERT_EQ(graphics->BeginDraw(), S_OK);
  // Each layer is cut down to the 16 x 16 target, 256 pixels, so 64 of them use up the budget of
  // 64 x 256 = 16384 exactly and the next push is the first to go over.
  for (int i = 0; i < budget_layers; ++i) ASSERT_EQ(graphics->PushLayer(parameters.get()), S_OK) << i;
  graphics->FillRectangle(brush.get(), 0, 0, 4, 4);
  EXPECT_EQ(graphics->PushLayer(parameters.get()), E_OUTOFMEMORY);
  EXPECT_NE(last_error_message().find(u"budget"), std::u16string::npos);
  graphics->FillRectangle(brush.get(), 8, 8, 8, 8);  // inside the refused layer: drawn nowhere
  // The <= is intended: 65 pops, the first for the refused layer and 64 for the live ones.
  for (int i = 0; i <= budget_layers; ++i) EXPECT_EQ(graphics->PopLayer(), S_OK) << i;
  EXPECT_EQ(graphics->EndDraw(), E_OUTOFMEMORY);
  const Picture picture(graphics.get());
  // Just the 4 x 4 square drawn before the refusal. The 8 x 8 one would have added 64.
  EXPECT_EQ(picture.covered(), 16u);
  EXPECT_EQ(picture.at(0, 0), opaque_red);

  // Popped layers give their bytes back, and a layer takes only what it meets of the clip.
  const Picture again = draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->PushAxisAlignedClip(Rect{0, 0, 1, 1}, 1), S_OK);
    // Under a 1 x 1 clip each layer costs one pixel, so 1024 nested layers take 1024 of the 16384
    // allowed. At full target size the 65th push would fail, as it would if the first pass still
    // held its share.
    for (int i = 0; i < 16 * budget_layers; ++i) EXPECT_EQ(graphics->PushLayer(parameters.get()), S_OK);
    graphics->FillRectangle(brush.get(), 0, 0, 16, 16);
    for (int i = 0; i < 16 * budget_layers; ++i) EXPECT_EQ(graphics->PopLayer(), S_OK);
    EXPECT_EQ(graphics->PopAxisAlignedClip(), S_OK);
  });
  EXPECT_EQ(again.covered(), 1u);
}

TEST_F(LayersTest, ALayerWithHalfOpacityHalvesWhatIsDrawnInIt) {
  const auto graphics = make_graphics(16, 16);
  const auto brush = make_brush(red);
  const auto parameters = layer_parameters(0.5f);
  const Picture picture = draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->PushLayer(parameters.get()), S_OK);
    graphics->FillRectangle(brush.get(), 0, 0, 8, 8);
    // In the overlap, columns and rows 4 to 7, opacity applied to each fill separately would give
    // 1 - 0.5 x 0.5 = 0.75, an alpha near 191. Applied once to the finished layer it stays at
    // half.
    graphics->FillRectangle(brush.get(), 4, 4, 8, 8);  // overlapping: the layer is composed once
    EXPECT_EQ(graphics->PopLayer(), S_OK);
  });
  // Half of 255 is 127.5, so either rounding is accepted. (2, 2) lies in the first square alone,
  // (6, 6) in both.
  EXPECT_NEAR(picture.alpha(2, 2), 128, 1);
  EXPECT_NEAR(picture.alpha(6, 6), 128, 1);
  EXPECT_EQ(picture.at(13, 13), transparent);
}

TEST_F(LayersTest, AGeometricMaskKeepsOnlyWhatIsInsideIt) {
  const auto graphics = make_graphics(32, 32);
  const auto brush = make_brush(green);
  const auto square = make_square(graphics.get(), 8, 8, 8);
  __IPathGeometryPublicNonVirtuals* paths[] = {square.get()};
  ComPtr<__IGeometryGroupPublicNonVirtuals> group;
  ASSERT_EQ(graphics->CreateGeometryGroup(0, 1, paths, group.put()), S_OK);
  // The mask is passed as IInspectable so that a path and a group go through the same steps. Each
  // call builds new parameters, so no mask or transform carries over from the call before.
  const auto masked = [&](IInspectable* mask, WinRT::__IMatrixPublicNonVirtuals* transform) {
    const auto parameters = layer_parameters(1.0f);
    EXPECT_EQ(parameters->put_GeometricMask(mask), S_OK);
    EXPECT_EQ(parameters->put_MaskTransform(transform), S_OK);
    return draw_pass(graphics.get(), [&] {
      EXPECT_EQ(graphics->PushLayer(parameters.get()), S_OK);
      graphics->FillRectangle(brush.get(), 0, 0, 32, 32);
      graphics->PopLayer();
    });
  };
  const Picture by_path = masked(square.get(), nullptr);
  EXPECT_EQ(by_path.covered(), 64u);
  EXPECT_EQ(by_path.at(8, 8), opaque_green);
  // A group holding just this square must mask exactly like the square itself, pixel for pixel.
  EXPECT_EQ(masked(group.get(), nullptr), by_path);
  // A move by 10 to the right: the mask's columns 8 to 15 become 18 to 25, so (18, 8) enters it
  // and (8, 8) leaves it.
  const auto shift = make_matrix(1, 0, 0, 1, 10, 0);
  const Picture shifted = masked(square.get(), shift.get());
  EXPECT_EQ(shifted.at(18, 8), opaque_green);
  EXPECT_EQ(shifted.at(8, 8), transparent);
  // Masking never consumes the path.
  EXPECT_EQ(masked(square.get(), nullptr), by_path);
}

TEST_F(LayersTest, AnOpacityBrushScalesByItsColoursAlpha) {
  const auto graphics = make_graphics(16, 16);
  const auto brush = make_brush(blue);
  // Colour components come in the order alpha, red, green, blue: this is white with alpha 64. The
  // layer's own opacity is 1, so opaque blue should end at 255 x 64 / 255 = 64.
  const auto quarter = make_brush(Color{64, 255, 255, 255});
  const auto parameters = layer_parameters(1.0f);
  ASSERT_EQ(parameters->put_OpacityBrush(quarter.get()), S_OK);
  const Picture picture = draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->PushLayer(parameters.get()), S_OK);
    graphics->FillRectangle(brush.get(), 0, 0, 16, 16);
    graphics->PopLayer();
  });
  EXPECT_NEAR(picture.alpha(5, 5), 64, 1);
}

TEST_F(LayersTest, ARestoredStateBringsBackTheEarlierTransformAndTheBlockIsReusable) {
  const auto graphics = make_graphics(32, 32);
  const auto brush = make_brush(red);
  const auto shift = make_matrix(1, 0, 0, 1, 20, 20);
  // Declared outside the lambda because the second pass restores from the same block.
  ComPtr<WinRT::__IDrawingStateBlockPublicNonVirtuals> block;
  const Picture picture = draw_pass(graphics.get(), [&] {
    // The save comes before the transform is set, so the block holds the unshifted state. A failed
    // ASSERT here leaves the lambda, not the test.
    ASSERT_EQ(graphics->SaveDrawingState(block.put()), S_OK);
    graphics->put_Transform(shift.get());
    graphics->FillRectangle(brush.get(), 0, 0, 2, 2);
    EXPECT_EQ(graphics->RestoreDrawingState(block.get()), S_OK);
    graphics->FillRectangle(brush.get(), 0, 0, 2, 2);
  });
  EXPECT_EQ(picture.at(20, 20), opaque_red);
  EXPECT_EQ(picture.at(0, 0), opaque_red);
  // Two separate 2 x 2 squares, one at (20, 20) and one at the origin. If the restore did nothing,
  // both would land on the same 4 pixels.
  EXPECT_EQ(picture.covered(), 8u);
  // In a later pass the same block restores the same state.
  const Picture later = draw_pass(graphics.get(), [&] {
    graphics->put_Transform(shift.get());
    EXPECT_EQ(graphics->RestoreDrawingState(block.get()), S_OK);
    graphics->FillRectangle(brush.get(), 0, 0, 2, 2);
  });
  EXPECT_EQ(later.at(0, 0), opaque_red);
  // The shift set in this pass is undone before the fill, so all 4 pixels sit at the origin.
  EXPECT_EQ(later.covered(), 4u);
}

}  // namespace
}  // namespace tessalind::testing
