// Layers (bounds, opacity, opacity brush, geometric mask, options) and saved drawing state.

#include <gtest/gtest.h>

#include "tests/platform/d2d/device_stack.h"

namespace {

using tessalind::ComPtr;
using namespace tessalind::testing;

// Larger than every bounds, mask or clip rectangle that is meant to cut it in these tests, so when
// a fill of it comes out smaller, the limit came from the layer or clip and not from the shape
// drawn.
constexpr D2D1_RECT_F everything{0, 0, 16, 16};

// Pixels are compared as premultiplied ARGB: red 1 at opacity 0.5 gives 127.5 of 255, rounded to
// 0x80 in both alpha and red.
TEST(Layer, ComposesItsContentWithOpacityAndOnlyWithinItsBounds) {
  RenderContext r;
  ComPtr<ID2D1Layer> layer;
  ASSERT_EQ(r.context->CreateLayer(nullptr, layer.put()), S_OK);
  r.context->BeginDraw();
  // Bounds are half-open on the pixel grid: 2 to 10 covers pixels 2 through 9, which is why (9, 9)
  // is painted and (10, 10) stays empty.
  const D2D1_LAYER_PARAMETERS1 p = layer_parameters({2, 2, 10, 10}, 0.5f);
  r.context->PushLayer(&p, layer.get());
  r.context->FillRectangle(&everything, r.brush(1, 0, 0).get());
  r.context->PopLayer();
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  const Pixels px = r.pixels();
  EXPECT_EQ(px.at(5, 5), 0x80800000u) << "opaque red at half opacity";
  EXPECT_EQ(px.at(1, 5), 0u) << "outside the content bounds";
  EXPECT_EQ(px.at(10, 10), 0u);
  EXPECT_EQ(px.at(9, 9), 0x80800000u);
}

// The mask is a 4 by 4 square at the origin and only maskTransform moves it, by (3, 5), so the
// fill must survive in x 3 to 6 and y 5 to 8. Whole-number edges leave no partly covered pixels,
// which allows an exact comparison of the full grid.
TEST(Layer, IsCutToItsGeometricMaskUnderTheMaskTransform) {
  RenderContext r;
  ComPtr<ID2D1RectangleGeometry> mask;
  const D2D1_RECT_F mask_rect{0, 0, 4, 4};
  ASSERT_EQ(r.factory->CreateRectangleGeometry(&mask_rect, mask.put()), S_OK);
  r.context->BeginDraw();
  D2D1_LAYER_PARAMETERS1 p = layer_parameters({0, 0, 16, 16});
  p.geometricMask = mask.get();
  p.maskTransform = {1, 0, 0, 1, 3, 5};
  // With a null layer the context supplies the layer resource itself, so none has to be created
  // first.
  r.context->PushLayer(&p, nullptr);
  r.context->FillRectangle(&everything, r.brush(0, 0, 1).get());
  r.context->PopLayer();
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  const Pixels px = r.pixels();
  for (std::uint32_t y = 0; y < 16; ++y)
    for (std::uint32_t x = 0; x < 16; ++x) {
      const bool inside = x >= 3 && x < 7 && y >= 5 && y < 9;
      ASSERT_EQ(px.at(x, y), inside ? 0xFF0000FFu : 0u) << x << "," << y;
    }
}

TEST(Layer, AnOpacityBrushWeighsTheLayerByItsAlpha) {
  RenderContext r;
  // Held in a variable because the parameters keep only a raw pointer; a temporary brush would be
  // released before PushLayer reads it.
  auto opacity = r.brush(0, 0, 0, 0.5f);
  r.context->BeginDraw();
  D2D1_LAYER_PARAMETERS1 p = layer_parameters(everything);
  p.opacityBrush = opacity.get();
  r.context->PushLayer(&p, nullptr);
  r.context->FillRectangle(&everything, r.brush(0, 1, 0).get());
  r.context->PopLayer();
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  // Green weighed by the brush's alpha of 0.5 gives 0x80 in alpha and green. The brush's black
  // colour leaves no trace, since only its alpha counts.
  EXPECT_EQ(r.pixels().at(8, 8), 0x80008000u);
}

// Plain: the red enters at 0.5 * 0.5 = 0.25, leaving 0.75 of the blue (0x40, 0xBF). Ignoring
// alpha, the layer counts as opaque before its opacity applies, so half the blue is lost
// everywhere, even where nothing was drawn (0x7F). Started from the background, the layer is
// already opaque blue, so ignoring alpha changes nothing and the result equals the plain one.
TEST(Layer, InitializedFromTheBackgroundAndIgnoringAlpha) {
  struct Case {
    const char* what;
    std::uint32_t options;
    std::uint32_t drawn, undrawn;
  };
  // Background opaque blue; in a layer at opacity 0.5, half-transparent red over the left half.
  const Case cases[] = {
      {"plain", D2D1_LAYER_OPTIONS1_NONE, 0xFF4000BF, 0xFF0000FF},
      {"from the background", D2D1_LAYER_OPTIONS1_INITIALIZE_FROM_BACKGROUND, 0xFF4000BF, 0xFF0000FF},
      {"ignoring alpha", D2D1_LAYER_OPTIONS1_IGNORE_ALPHA, 0xFF40007F, 0xFF00007F},
      {"both", D2D1_LAYER_OPTIONS1_INITIALIZE_FROM_BACKGROUND | D2D1_LAYER_OPTIONS1_IGNORE_ALPHA, 0xFF4000BF,
       0xFF0000FF},
  };
  for (const Case& c : cases) {
    RenderContext r;
    r.context->BeginDraw();
    const D2D1_COLOR_F blue{0, 0, 1, 1};
    r.context->Clear(&blue);
    D2D1_LAYER_PARAMETERS1 p = layer_parameters(everything, 0.5f);
    p.layerOptions = static_cast<D2D1_LAYER_OPTIONS1>(c.options);
    r.context->PushLayer(&p, nullptr);
    const D2D1_RECT_F left{0, 0, 8, 16};
    r.context->FillRectangle(&left, r.brush(1, 0, 0, 0.5f).get());
    r.context->PopLayer();
    ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK) << c.what;
    const Pixels px = r.pixels();
    // x 4 lies in the red left half and x 12 in the untouched right half.
    for (const auto& [x, expected] : {std::pair{4u, c.drawn}, std::pair{12u, c.undrawn}}) {
      const std::uint32_t got = px.at(x, 8);
      // Channels are compared one by one with a tolerance of 1, because halves and quarters of 255
      // are not whole and may round either way.
      for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR(int((got >> shift) & 0xFF), int((expected >> shift) & 0xFF), 1)
            << c.what << " at x " << x << ", channel " << shift / 8 << " of " << std::hex << got;
    }
  }
}

// PushLayer returns nothing, so the error of the second push is held by the context and surfaces
// at EndDraw. EndDraw also clears it, which lets the same context draw again in the second pass.
TEST(Layer, CannotBePushedTwiceAtOnceAndNestsWithClips) {
  RenderContext r;
  ComPtr<ID2D1Layer> layer;
  ASSERT_EQ(r.context->CreateLayer(nullptr, layer.put()), S_OK);
  r.context->BeginDraw();
  const D2D1_LAYER_PARAMETERS1 p = layer_parameters(everything);
  r.context->PushLayer(&p, layer.get());
  r.context->PushLayer(&p, layer.get());
  r.context->PopLayer();
  EXPECT_EQ(r.context->EndDraw(nullptr, nullptr), D2DERR_LAYER_ALREADY_IN_USE);

  r.context->BeginDraw();
  const D2D1_RECT_F clip{4, 4, 8, 8};
  r.context->PushAxisAlignedClip(&clip, D2D1_ANTIALIAS_MODE_ALIASED);
  r.context->PushLayer(&p, layer.get());
  r.context->FillRectangle(&everything, r.brush(1, 1, 1).get());
  // Pops must mirror the pushes: the layer was opened inside the clip, so it closes first.
  r.context->PopLayer();
  r.context->PopAxisAlignedClip();
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK) << "a popped layer may be pushed again";
  const Pixels px = r.pixels();
  EXPECT_EQ(px.at(4, 4), 0xFFFFFFFFu);
  EXPECT_EQ(px.at(8, 8), 0u);
  // The clip spans 4 to 8 on both axes, so 4 * 4 = 16 pixels of the full-size fill remain.
  EXPECT_DOUBLE_EQ(px.covered_area(), 16.0) << "the layer is clipped as its content";
}

// State is set and saved outside any drawing pass, then overwritten with other values so that the
// later checks can pass only through the restore.
TEST(DrawingStateBlock, RestoresTransformModesAndTagsSavedEarlier) {
  RenderContext r;
  ComPtr<ID2D1DrawingStateBlock> block;
  ASSERT_EQ(r.factory->CreateDrawingStateBlock(nullptr, nullptr, block.put()), S_OK);
  const D2D1_MATRIX_3X2_F moved{2, 0, 0, 2, 3, 4};
  r.context->SetTransform(&moved);
  r.context->SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
  r.context->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE);
  r.context->SetTags(11, 12);
  r.context->SaveDrawingState(block.get());
  D2D1_DRAWING_STATE_DESCRIPTION saved{};
  block->GetDescription(&saved);
  // _31 and _32 hold the translation, here 3 and 4.
  EXPECT_EQ(saved.transform._31, 3.0f);
  EXPECT_EQ(saved.antialiasMode, D2D1_ANTIALIAS_MODE_ALIASED);
  EXPECT_EQ(saved.tag2, 12u);

  const D2D1_MATRIX_3X2_F identity{1, 0, 0, 1, 0, 0};
  r.context->SetTransform(&identity);
  r.context->SetAntialiasMode(D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
  r.context->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_DEFAULT);
  r.context->SetTags(0, 0);
  // A block can be restored in a later pass, any number of times.
  for (int round = 0; round < 2; ++round) {
    r.context->BeginDraw();
    r.context->RestoreDrawingState(block.get());
    ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
    D2D1_MATRIX_3X2_F now{};
    // Read after EndDraw: the restored state outlives the pass in which it was restored.
    r.context->GetTransform(&now);
    EXPECT_EQ(now._11, 2.0f);
    EXPECT_EQ(now._32, 4.0f);
    EXPECT_EQ(r.context->GetAntialiasMode(), D2D1_ANTIALIAS_MODE_ALIASED);
    EXPECT_EQ(r.context->GetTextAntialiasMode(), D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE);
    D2D1_TAG t1 = 0, t2 = 0;
    r.context->GetTags(&t1, &t2);
    EXPECT_EQ(t1, 11u);
    // Undoes the restored transform so that the next round has to bring it back again.
    r.context->SetTransform(&identity);
  }
  // A block of another factory is refused and reported.
  ComPtr<ID2D1Factory1> other;
  ASSERT_EQ(
      D2D1CreateFactory(D2D1_FACTORY_TYPE_MULTI_THREADED, ID2D1Factory1::iid, nullptr, other.put_void()),
      S_OK);
  ComPtr<ID2D1DrawingStateBlock> foreign;
  ASSERT_EQ(other->CreateDrawingStateBlock(nullptr, nullptr, foreign.put()), S_OK);
  r.context->BeginDraw();
  r.context->RestoreDrawingState(foreign.get());
  // RestoreDrawingState has no return value either, so the refusal is reported here.
  EXPECT_EQ(r.context->EndDraw(nullptr, nullptr), D2DERR_WRONG_FACTORY);
}

}  // namespace

namespace {

// Everything at once, saved as a picture to look at: a dashed round-joined star in a
// masked, half-opaque layer over a rotated bitmap, under an antialiased clip.
TEST(Scene, LayersClipsStrokesAndBitmapsDrawTogetherInOnePass) {
  RenderContext r(128, 128);
  const std::uint32_t checker[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  ComPtr<ID2D1Bitmap1> bitmap;
  // The pitch is 8 bytes: two pixels of four bytes. The rows are red, green and then blue, white.
  ASSERT_EQ(r.context->CreateBitmap({2, 2}, checker, 8, nullptr, bitmap.put()), S_OK);
  ComPtr<ID2D1EllipseGeometry> mask;
  const D2D1_ELLIPSE disc{{64, 64}, 50, 50};
  ASSERT_EQ(r.factory->CreateEllipseGeometry(&disc, mask.put()), S_OK);
  ComPtr<ID2D1PathGeometry> star;
  ASSERT_EQ(r.factory->CreatePathGeometry(star.put()), S_OK);
  ComPtr<ID2D1GeometrySink> sink;
  ASSERT_EQ(star->Open(sink.put()), S_OK);
  sink->BeginFigure({64, 14}, D2D1_FIGURE_BEGIN_FILLED);
  // Each line skips a corner, so the five points form a self-crossing star. They lie about 50 from
  // (64, 64), on the rim of the mask disc, so the disc trims the stroke where it extends past the
  // tips.
  const D2D1_POINT_2F points[] = {{93, 104}, {17, 48}, {111, 48}, {35, 104}};
  sink->AddLines(points, 4);
  sink->EndFigure(D2D1_FIGURE_END_CLOSED);
  // The path can be drawn only once its sink is closed.
  ASSERT_EQ(sink->Close(), S_OK);
  D2D1_STROKE_STYLE_PROPERTIES1 dashed{D2D1_CAP_STYLE_ROUND,
                                       D2D1_CAP_STYLE_ROUND,
                                       D2D1_CAP_STYLE_ROUND,
                                       D2D1_LINE_JOIN_ROUND,
                                       10,
                                       D2D1_DASH_STYLE_DASH,
                                       0,
                                       D2D1_STROKE_TRANSFORM_TYPE_NORMAL};
  ComPtr<ID2D1StrokeStyle1> style;
  // The preset dash style brings its own pattern, so no custom dash array is passed.
  ASSERT_EQ(r.factory->CreateStrokeStyle(&dashed, nullptr, 0, style.put()), S_OK);

  r.context->BeginDraw();
  const D2D1_COLOR_F navy{0, 0, 0.3f, 1};
  r.context->Clear(&navy);
  const D2D1_RECT_F clip{4.5f, 4.5f, 123.5f, 123.5f};
  // Pushed after Clear, so the clear colour also fills the border outside the clip, and before the
  // rotation, so the clip stays upright.
  r.context->PushAxisAlignedClip(&clip, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
  // A turn of 45 degrees that puts the bitmap's origin at (64, 10). Red ends up at the top, green
  // right, white at the bottom and blue left.
  const D2D1_MATRIX_3X2_F turned{0.7071f, 0.7071f, -0.7071f, 0.7071f, 64, 10};
  r.context->SetTransform(&turned);
  const D2D1_RECT_F square{0, 0, 76, 76};
  r.context->DrawBitmap(bitmap.get(), &square, 1, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR, nullptr);
  const D2D1_MATRIX_3X2_F identity{1, 0, 0, 1, 0, 0};
  // Reset before PushLayer, because the current transform would also turn the layer's bounds and
  // mask, and then the star.
  r.context->SetTransform(&identity);
  D2D1_LAYER_PARAMETERS1 p{{0, 0, 128, 128},        mask.get(), D2D1_ANTIALIAS_MODE_PER_PRIMITIVE,
                           {1, 0, 0, 1, 0, 0},      0.75f,      nullptr,
                           D2D1_LAYER_OPTIONS1_NONE};
  r.context->PushLayer(&p, nullptr);
  r.context->FillGeometry(star.get(), r.brush(1, 0.8f, 0).get(), nullptr);
  r.context->DrawGeometry(star.get(), r.brush(0, 0, 0).get(), 4, style.get());
  r.context->PopLayer();
  r.context->PopAxisAlignedClip();
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  const Pixels px = r.pixels();
  save_picture(px, "scene");
  // Blue 0.3 * 255 = 76.5, rounded to 0x4D.
  EXPECT_EQ(px.at(1, 1), 0xFF00004Du) << "outside the bitmap: the clear colour";
  // In the star's left arm: three quarters of the orange fill over the blue corner.
  const std::uint32_t arm = px.at(36, 50);
  EXPECT_GT((arm >> 16) & 0xFF, 170u) << std::hex << arm;
  EXPECT_LT(arm & 0xFF, 100u) << std::hex << arm;
}

}  // namespace
