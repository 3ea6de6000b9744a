// Drawing an object the renderer refuses (a path, group, bitmap or layer mask made by another
// Graphics2D): the member fails with the renderer's code and says what was refused, nothing is
// drawn, later members draw as usual, and EndDraw reports the pass's first refusal.
#include <functional>

#include "drawing_client.h"

namespace tessalind::testing {
namespace {

using WinRT::__IBitmapPublicNonVirtuals;
using WinRT::__IImageFactoryPublicNonVirtuals;
using WinRT::__ILayerParametersPublicNonVirtuals;

// The premultiplied counterpart of the straight-alpha format read_png converts to; the two GUIDs
// differ only in the last byte.
constexpr GUID pbgra32 = guid_from_text("6FDDC324-4E03-4BFE-B185-3D77768DC910");

// The bitmap belongs to the Graphics2D it is created from, which is what the DrawBitmap case
// relies on. The source image is left unfilled, since its content plays no part in the refusal.
ComPtr<__IBitmapPublicNonVirtuals> device_bitmap_of(__IGraphics2DPublicNonVirtuals* graphics) {
  const auto images = activate<__IImageFactoryPublicNonVirtuals>(WinRT::RuntimeClass_ImageFactory);
  ComPtr<WinRT::__IWicBitmapPublicNonVirtuals> source;
  EXPECT_EQ(images->CreateBitmap(4, 4, pbgra32, 0, source.put()), S_OK);
  ComPtr<__IBitmapPublicNonVirtuals> bitmap;
  EXPECT_EQ(graphics->CreateBitmapFromWicBitmap(source.get(), bitmap.put()), S_OK);
  return bitmap;
}

// The other Graphics2D's objects, and the brush every case draws with.
struct Foreign {
  // Must stay the first member: members are initialized in the order they are declared, and the
  // path, group and bitmap are made through owner, the group also from path.
  ComPtr<__IGraphics2DPublicNonVirtuals> owner = make_graphics(16, 16);
  // As large as the test's 16 x 16 target, so if it were filled after all, it would cover every
  // pixel.
  ComPtr<__IPathGeometryPublicNonVirtuals> path = make_square(owner.get(), 0, 0, 16);
  // A lambda called on the spot, because CreateGeometryGroup returns its result through an out
  // parameter and so can't be a plain initializer.
  ComPtr<__IGeometryGroupPublicNonVirtuals> group = [this] {
    __IPathGeometryPublicNonVirtuals* paths[] = {path.get()};
    ComPtr<__IGeometryGroupPublicNonVirtuals> made;
    EXPECT_EQ(owner->CreateGeometryGroup(0, 1, paths, made.put()), S_OK);
    return made;
  }();
  ComPtr<__IBitmapPublicNonVirtuals> bitmap = device_bitmap_of(owner.get());
  // Made without any Graphics2D, so it can be used with the test's own and is never the reason for
  // a refusal. Red also sets it apart from the green the test expects.
  ComPtr<__IGraphicBrushPublicNonVirtuals> brush = make_brush(red);
};

struct RefusedCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // be unique within the suite.
  const char* name;
  std::function<HRESULT(__IGraphics2DPublicNonVirtuals*, const Foreign&)> draw;
  HRESULT expected;
  // A part of the recorded message is enough; the test searches for it and does not compare the
  // whole text.
  const char16_t* message_part;
  // For a member that opens something which must be closed again. Left null, it is skipped.
  std::function<void(__IGraphics2DPublicNonVirtuals*, const Foreign&)> then = nullptr;
};

class RefusedObject : public ComponentTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedObject, FailsTheMemberAndThePassAndDrawsNothing) {
  const RefusedCase& c = GetParam();
  // Has its own Graphics2D, so its objects are foreign to the one created next, even though both
  // are made alike.
  const Foreign foreign;
  const auto graphics = make_graphics(16, 16);
  const auto green_brush = make_brush(green);
  ASSERT_EQ(graphics->BeginDraw(), S_OK);
  EXPECT_EQ(c.draw(graphics.get(), foreign), c.expected);
  // Read straight after the refused call, before later members run, so that the message checked is
  // the one this call left.
  const RecordedError refused = take_recorded_error();
  EXPECT_EQ(refused.error, c.expected);
  EXPECT_NE(refused.message.find(c.message_part), std::u16string::npos)
      << "the message says what was refused";
  // Has to run before the green fill: in the layer case that fill would otherwise fall inside the
  // refused layer and not be drawn.
  if (c.then) c.then(graphics.get(), foreign);
  EXPECT_EQ(graphics->FillRectangle(green_brush.get(), 0, 0, 2, 2), S_OK) << "later members draw";
  EXPECT_EQ(graphics->EndDraw(), c.expected) << "the pass reports its first refusal";
  // The message is checked again because other calls have succeeded since the refusal, and EndDraw
  // has to name the cause as well as return its code.
  EXPECT_NE(take_recorded_error().message.find(c.message_part), std::u16string::npos);
  const Picture picture(graphics.get());
  EXPECT_EQ(picture.covered(), 4u) << "only the later rectangle is drawn";
  // Green shows that the 4 pixels come from the later rectangle and not from a red foreign shape.
  EXPECT_EQ(picture.at(0, 0), opaque_green);

  // The next pass starts clean.
  const Picture next =
      draw_pass(graphics.get(), [&] { graphics->FillRectangle(green_brush.get(), 0, 0, 1, 1); });
  // One pixel, not 4: neither the refusal nor the picture of the failed pass carries over.
  EXPECT_EQ(next.covered(), 1u);
}

HRESULT push_masked_layer(__IGraphics2DPublicNonVirtuals* graphics, const Foreign& foreign) {
  auto parameters = activate<__ILayerParametersPublicNonVirtuals>(WinRT::RuntimeClass_LayerParameters);
  EXPECT_EQ(parameters->put_ContentBounds(Rect{0, 0, 16, 16}), S_OK);
  // Setting the foreign mask succeeds, because the parameters are not tied to a Graphics2D.
  // PushLayer is the first call to bring the mask and the target together, so that is where the
  // refusal appears.
  EXPECT_EQ(parameters->put_GeometricMask(foreign.path.get()), S_OK);
  return graphics->PushLayer(parameters.get());
}

// What the caller draws until the refused layer's pop lands nowhere, and the pop still matches.
void fill_and_pop(__IGraphics2DPublicNonVirtuals* graphics, const Foreign& foreign) {
  // The fill reports success though nothing reaches the target. A missing layer would show here as
  // 256 red pixels.
  EXPECT_EQ(graphics->FillRectangle(foreign.brush.get(), 0, 0, 16, 16), S_OK);
  EXPECT_EQ(graphics->PopLayer(), S_OK);
}

INSTANTIATE_TEST_SUITE_P(
    Graphics2D, RefusedObject,
    ::testing::Values(RefusedCase{"DrawPathGeometry",
                                  [](auto* g, const Foreign& f) {
                                    return g->DrawPathGeometry(f.path.get(), f.brush.get());
                                  },
                                  D2DERR_WRONG_FACTORY, u"geometry belongs to another factory"},
                      RefusedCase{"DrawPathGeometryWithWidth",
                                  [](auto* g, const Foreign& f) {
                                    return g->DrawPathGeometryWithWidth(f.path.get(), f.brush.get(), 3.0f);
                                  },
                                  D2DERR_WRONG_FACTORY, u"geometry belongs to another factory"},
                      RefusedCase{"DrawGeometryGroup",
                                  [](auto* g, const Foreign& f) {
                                    return g->DrawGeometryGroup(f.group.get(), f.brush.get());
                                  },
                                  D2DERR_WRONG_FACTORY, u"geometry belongs to another factory"},
                      RefusedCase{"FillGeometryGroup",
                                  [](auto* g, const Foreign& f) {
                                    // The group and its path share the same foreign owner, so
                                    // drawing the group is refused with the same code and text as
                                    // drawing a path.
                                    return g->FillGeometryGroup(f.group.get(), f.brush.get());
                                  },
                                  D2DERR_WRONG_FACTORY, u"geometry belongs to another factory"},
                      RefusedCase{"DrawBitmap",
                                  [](auto* g, const Foreign& f) {
                                    // A bitmap is bound to a device and not to a factory like the
                                    // geometries, hence the different code and message. The
                                    // rectangle spans the whole target, so a bitmap with visible
                                    // pixels could not be drawn unnoticed.
                                    return g->DrawBitmap(f.bitmap.get(), Rect{0, 0, 16, 16}, 1.0f, 0);
                                  },
                                  D2DERR_WRONG_RESOURCE_DOMAIN, u"bitmap belongs to another device"},
                      RefusedCase{"PushLayerWithItsMask", push_masked_layer, D2DERR_WRONG_FACTORY,
                                  u"geometry belongs to another factory", fill_and_pop}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessalind::testing
