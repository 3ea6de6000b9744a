// Text through the glyph seam: glyph runs of the text service's faces painted with the
// brush under the clip and transform, text layouts walked run by run, and what is refused.

#include <gtest/gtest.h>

#include <vector>

#include "platform/com/com_object.h"
#include "platform/d2d/glyph_run_source.h"
#include "tessalind/platform/dwrite.h"
#include "tests/platform/d2d/device_stack.h"
#include "tests/platform/d2d/system_face.h"

namespace {

using tessalind::ComPtr;
using namespace tessalind::testing;
namespace d2d = tessalind::platform::d2d;

// DejaVu Sans from the system collection (fonts-dejavu-core is a dependency).
ComPtr<IDWriteFontFace> dejavu_sans() { return system_face(u"DejaVu Sans"); }

// Two H glyphs at an em size of 24. The run holds raw pointers to this object's face and glyph
// array, so the object must outlive the run, and the run in a copy would still point into the
// original.
struct DejaVuRun {
  ComPtr<IDWriteFontFace> face = dejavu_sans();
  UINT16 glyphs[2] = {};
  DWRITE_GLYPH_RUN run{};
  DejaVuRun() {
    const UINT32 code_points[] = {'H', 'H'};
    EXPECT_EQ(face->GetGlyphIndices(code_points, 2, glyphs), S_OK);
    // With null advances and offsets the glyphs are spaced by the face's own advance widths.
    run = {face.get(), 24.0f, 2, glyphs, nullptr, nullptr, false, 0};
  }
};

// The box of the pixels with any coverage, and whether every pixel is the brush's blue.
struct Inked {
  // The starting values describe an empty box: without ink, left and top stay huge while right and
  // bottom stay -1. The right and bottom edges are exclusive, so ink in column 39 gives right =
  // 40.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, full = 0;
  bool only_blue = true;
  explicit Inked(const Pixels& p) {
    for (std::uint32_t y = 0; y < p.height; ++y)
      for (std::uint32_t x = 0; x < p.width; ++x) {
        const std::uint32_t v = p.at(x, y), a = v >> 24;
        if (!a) continue;
        left = std::min(left, int(x));
        top = std::min(top, int(y));
        right = std::max(right, int(x) + 1);
        bottom = std::max(bottom, int(y) + 1);
        full += a == 255;
        // In premultiplied form pure blue has a blue channel equal to alpha and no red or green;
        // at alpha 128 the pixel is 0x80000080.
        only_blue = only_blue && v == (a << 24 | a);
      }
  }
};

TEST(DrawGlyphRun, PaintsTheFacesGlyphsAlongTheBaselineInTheBrushColour) {
  RenderContext r(64, 40);
  DejaVuRun h;
  r.context->BeginDraw();
  r.context->DrawGlyphRun({4, 30}, &h.run, r.brush(0, 0, 1).get(), 0);
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  const Pixels p = r.pixels();
  save_picture(p, "glyph_run");
  const Inked ink(p);
  EXPECT_TRUE(ink.only_blue);
  EXPECT_GT(ink.full, 40) << "the stems of two H are solid";
  // Two H of cap height about 0.73 em (17.5 pixels) sitting on the baseline from x = 4 on.
  EXPECT_GE(ink.left, 4);
  EXPECT_LE(ink.left, 8);
  // The bottom is exclusive, so the last inked row is 29, directly above the baseline at y = 30.
  EXPECT_EQ(ink.bottom, 30);
  EXPECT_NEAR(ink.top, 30 - 17.5, 1.5);
  // Ink beyond x = 28 shows that the second H was drawn as well as the first.
  EXPECT_GT(ink.right, 4 + 24);
  EXPECT_LE(ink.right, 4 + 2 * 18);

  // The world bounds the context reports hold the inked pixels, a pixel at most to spare.
  D2D1_RECT_F bounds{};
  ASSERT_EQ(r.context->GetGlyphRunWorldBounds({4, 30}, &h.run, 0, &bounds), S_OK);
  EXPECT_NEAR(bounds.left, float(ink.left), 1);
  EXPECT_NEAR(bounds.top, float(ink.top), 1);
  EXPECT_NEAR(bounds.right, float(ink.right), 1);
  EXPECT_NEAR(bounds.bottom, float(ink.bottom), 1);
  // Together with the tolerances above, these one-sided checks allow the bounds to be up to a
  // pixel too large but never too small.
  EXPECT_LE(bounds.left, float(ink.left));
  EXPECT_LE(bounds.top, float(ink.top));
  EXPECT_GE(bounds.right, float(ink.right));
  EXPECT_GE(bounds.bottom, float(ink.bottom));

  // The same run moved by the transform and cut by a clip.
  RenderContext moved(64, 40);
  moved.context->BeginDraw();
  const D2D1_MATRIX_3X2_F right{1, 0, 0, 1, 20, 0};
  moved.context->SetTransform(&right);
  // The clip is given in the coordinates of the transform set just before, so x from -20 to 20
  // becomes 0 to 40 on the target.
  const D2D1_RECT_F left_of_40{-20, 0, 20, 40};
  moved.context->PushAxisAlignedClip(&left_of_40, D2D1_ANTIALIAS_MODE_ALIASED);
  moved.context->DrawGlyphRun({4, 30}, &h.run, moved.brush(0, 0, 1).get(), 0);
  moved.context->PopAxisAlignedClip();
  ASSERT_EQ(moved.context->EndDraw(nullptr, nullptr), S_OK);
  const Inked moved_ink(moved.pixels());
  EXPECT_EQ(moved_ink.left, ink.left + 20);
  // The ink was found to end past 28, so after the move it would end past 48 if the clip did not
  // cut it.
  EXPECT_EQ(moved_ink.right, 40) << "cut at the clip";
}

// A layout of one run: the test's DejaVu "HH" at a baseline 30 below the layout's origin.
class OneRunLayout final : public tessalind::platform::ComObject<OneRunLayout, d2d::ITextLayoutRuns> {
 public:
  // Hands the visitor a reference to the run kept in this object, so the run is valid as long as
  // the layout lives. An origin of (4, 0) gives the baseline (4, 30) that the direct drawing uses.
  HRESULT visit_runs(D2D1_POINT_2F origin, d2d::GlyphRunVisitor& visitor) override {
    visitor.run({origin.x, origin.y + 30}, run_.run, 0);
    return S_OK;
  }

 private:
  DejaVuRun run_;
};

TEST(DrawTextLayout, PaintsEachRunTheLayoutWalks) {
  DejaVuRun h;
  RenderContext direct(64, 40), layout(64, 40);
  direct.context->BeginDraw();
  direct.context->DrawGlyphRun({4, 30}, &h.run, direct.brush(0, 0, 1).get(), 0);
  ASSERT_EQ(direct.context->EndDraw(nullptr, nullptr), S_OK);
  auto one_run = ComPtr<OneRunLayout>::attach(new OneRunLayout);
  layout.context->BeginDraw();
  // The object implements ITextLayoutRuns and not IDWriteTextLayout. Only the IUnknown part of the
  // pointer is real, so the context has to query it for the runs rather than call layout methods.
  layout.context->DrawTextLayout({4, 0},
                                 reinterpret_cast<IDWriteTextLayout*>(static_cast<IUnknown*>(one_run.get())),
                                 layout.brush(0, 0, 1).get(), D2D1_DRAW_TEXT_OPTIONS_NONE);
  ASSERT_EQ(layout.context->EndDraw(nullptr, nullptr), S_OK);
  EXPECT_EQ(layout.pixels().values, direct.pixels().values);
}

TEST(DrawGlyphRun, RefusesRunsAndLayoutsItCannotDraw) {
  RenderContext r;
  DejaVuRun h;
  auto brush = r.brush(1, 1, 1);
  // Each bad run is a copy of the good one with a single field changed, so the result can be
  // traced to that field.
  DWRITE_GLYPH_RUN faceless = h.run;
  faceless.fontFace = nullptr;
  DWRITE_GLYPH_RUN foreign = h.run;
  // The brush is a live COM object, so it can be queried through IUnknown, but it is no font face.
  // This is expected to be reported as not implemented rather than as a bad argument.
  foreign.fontFace = reinterpret_cast<IDWriteFontFace*>(brush.get());
  DWRITE_GLYPH_RUN no_indices = h.run;
  no_indices.glyphIndices = nullptr;
  const struct {
    const char* what;
    const DWRITE_GLYPH_RUN* run;
    // Passed as a number so that 3, one past the last of the three measuring modes, can be tried.
    D2D1_MEASURING_MODE_VALUE measuring;
    HRESULT expected;
  } cases[] = {{"no run", nullptr, 0, E_INVALIDARG},
               {"no face", &faceless, 0, E_INVALIDARG},
               {"another service's face", &foreign, 0, E_NOTIMPL},
               {"glyphs without indices", &no_indices, 0, E_INVALIDARG},
               {"an unknown measuring mode", &h.run, 3, E_INVALIDARG}};
  for (const auto& c : cases) {
    // DrawGlyphRun returns nothing, so the error shows at EndDraw. Every case has its own pass on
    // the same context, and the differing codes show that an error does not carry over into the
    // next pass.
    r.context->BeginDraw();
    r.context->DrawGlyphRun({0, 10}, c.run, brush.get(), c.measuring);
    EXPECT_EQ(r.context->EndDraw(nullptr, nullptr), c.expected) << c.what;
  }
  r.context->BeginDraw();
  r.context->DrawTextLayout({0, 0}, nullptr, brush.get(), D2D1_DRAW_TEXT_OPTIONS_NONE);
  EXPECT_EQ(r.context->EndDraw(nullptr, nullptr), E_INVALIDARG) << "no layout";
  r.context->BeginDraw();
  const D2D1_RECT_F box{0, 0, 100, 20};
  r.context->DrawText(u"x", 1, nullptr, &box, brush.get(), D2D1_DRAW_TEXT_OPTIONS_NONE, 0);
  EXPECT_EQ(r.context->EndDraw(nullptr, nullptr), E_INVALIDARG) << "DrawText without a format";
  // Checked once at the end, this covers all the passes above: none of them left a mark on the
  // target.
  EXPECT_DOUBLE_EQ(r.pixels().covered_area(), 0.0);
}

// Returns a plain pointer that holds no reference of its own; it is valid only while `keep` holds
// the factory.
IDWriteFactory* text_factory(ComPtr<IUnknown>& keep) {
  EXPECT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IDWriteFactory::iid, keep.put()), S_OK);
  return reinterpret_cast<IDWriteFactory*>(keep.get());
}

TEST(DrawText, LaysTheTextOutInItsRectangleAndDrawsItLikeItsLayout) {
  ComPtr<IUnknown> keep;
  IDWriteFactory* factory = text_factory(keep);
  ComPtr<IDWriteTextFormat> format;
  ASSERT_EQ(
      factory->CreateTextFormat(u"DejaVu Sans", nullptr, DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL,
                                DWRITE_FONT_STRETCH_NORMAL, 20.0f, u"en-US", format.put()),
      S_OK);
  RenderContext text(96, 48), layout(96, 48);
  // The box is 80 wide and 36 high with its corner at (8, 6). The layout made further down uses
  // the same size and origin, which is what lets the two pictures be compared for equality.
  const D2D1_RECT_F box{8, 6, 88, 42};
  text.context->BeginDraw();
  text.context->DrawText(u"Hi", 2, format.get(), &box, text.brush(0, 0, 1).get(), D2D1_DRAW_TEXT_OPTIONS_NONE,
                         0);
  ASSERT_EQ(text.context->EndDraw(nullptr, nullptr), S_OK);
  const Pixels drawn = text.pixels();
  save_picture(drawn, "draw_text");
  const Inked ink(drawn);
  EXPECT_TRUE(ink.only_blue);
  EXPECT_GT(ink.full, 20);
  EXPECT_GE(ink.left, 8);
  EXPECT_GE(ink.top, 6);
  EXPECT_LT(ink.right, 8 + 40) << "two letters of 20 pixels";
  EXPECT_LE(ink.bottom, 6 + 24) << "one line";

  ComPtr<IDWriteTextLayout> made;
  ASSERT_EQ(factory->CreateTextLayout(u"Hi", 2, format.get(), 80, 36, made.put()), S_OK);
  layout.context->BeginDraw();
  layout.context->DrawTextLayout({8, 6}, made.get(), layout.brush(0, 0, 1).get(),
                                 D2D1_DRAW_TEXT_OPTIONS_NONE);
  ASSERT_EQ(layout.context->EndDraw(nullptr, nullptr), S_OK);
  EXPECT_EQ(layout.pixels().values, drawn.values);

  // The clip option keeps the text inside its rectangle.
  RenderContext clipped(96, 48);
  // Only 10 pixels wide, ending at x = 18, which is the limit the clipped ink is held to.
  const D2D1_RECT_F narrow{8, 6, 18, 42};
  clipped.context->BeginDraw();
  clipped.context->DrawText(u"Hi", 2, format.get(), &narrow, clipped.brush(0, 0, 1).get(),
                            D2D1_DRAW_TEXT_OPTIONS_CLIP, 0);
  ASSERT_EQ(clipped.context->EndDraw(nullptr, nullptr), S_OK);
  const Inked clipped_ink(clipped.pixels());
  // Some solid ink must remain, so that a clip which removed everything would not pass.
  EXPECT_GT(clipped_ink.full, 0);
  EXPECT_LE(clipped_ink.right, 18);
}

}  // namespace
