// Text, text layouts and glyph runs drawn by Graphics2D, seen on the presented pixels.
#include <atomic>
#include <thread>
#include <vector>

#include "drawing_client.h"

namespace tessalind::testing {
namespace {

using WinRT::__ITextFormatPublicNonVirtuals;
using WinRT::__ITextLayoutPublicNonVirtuals;

// Each test makes a Graphics2D of a known size, issues its drawing calls through draw_pass and
// judges the Picture that comes back, mostly through extent_of, which reduces the covered pixels
// to a box. Positions are checked as ranges because glyph shapes and antialiased rims decide the
// exact edge, while two ways of asking for the same drawing must give equal pictures. Formats and
// layouts come from their own factories, not from a Graphics2D, so the last test can share one of
// each between threads. The glyph run test also opens a pass by hand, for a call that must be
// refused inside it.
class TextTest : public ComponentTest {};

// The pixel ranges in the tests are fitted to this font family, so another one would move them. A
// failed creation is recorded but does not stop the calling test.
ComPtr<__ITextFormatPublicNonVirtuals> make_format(float size) {
  ComPtr<__ITextFormatPublicNonVirtuals> format;
  EXPECT_EQ(factory_interface<WinRT::__ITextFormatFactory>(WinRT::RuntimeClass_TextFormat)
                ->CreateInstance2(HString(u"DejaVu Sans").get(), size, format.put()),
            S_OK);
  return format;
}

// Callers may pass a temporary format, which is released once the full statement ends, so the
// layout has to hold on to whatever it needs from it. The limits of 100 by 50 are the layout's own
// and apply wherever it is drawn.
ComPtr<__ITextLayoutPublicNonVirtuals> make_layout(std::u16string_view text,
                                                   __ITextFormatPublicNonVirtuals* format) {
  ComPtr<__ITextLayoutPublicNonVirtuals> layout;
  EXPECT_EQ(factory_interface<WinRT::__ITextLayoutFactory>(WinRT::RuntimeClass_TextLayout)
                ->CreateInstance1(HString(text).get(), format, 100.0f, 50.0f, layout.put()),
            S_OK);
  return layout;
}

// The smallest box (left, top, right, bottom; exclusive) holding every covered pixel.
struct Extent {
  // Left and top start at the largest value so that the first covered pixel replaces them. On a
  // blank picture they stay there and right and bottom stay 0, so a check such as left >= 10
  // passes without any ink; an upper bound on left or a lower bound on right is needed too.
  std::uint32_t left = ~0u, top = ~0u, right = 0, bottom = 0;
};
Extent extent_of(const Picture& p) {
  Extent e;
  for (std::uint32_t y = 0; y < p.height(); ++y)
    for (std::uint32_t x = 0; x < p.width(); ++x)
      if (p.alpha(x, y)) {
        e.left = std::min(e.left, x);
        e.top = std::min(e.top, y);
        // One past the pixel, to keep the edge exclusive: a single covered pixel at (12, 7) gives
        // left 12, top 7, right 13, bottom 8.
        e.right = std::max(e.right, x + 1);
        e.bottom = std::max(e.bottom, y + 1);
      }
  return e;
}

TEST_F(TextTest, DrawTextLaysTheTextOutInItsBox) {
  const auto graphics = make_graphics(240, 80);
  const auto brush = make_brush(red);
  const auto format = make_format(20);
  const HString text(u"Hello");
  const Picture picture = draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->DrawText(text.get(), format.get(), brush.get(), 10, 10, 210, 60), S_OK);
  });
  // Stops here on a nearly blank picture, before its extent is judged.
  ASSERT_GT(picture.covered(), 100u);
  const Extent e = extent_of(picture);
  EXPECT_GE(e.left, 10u);
  EXPECT_LT(e.left, 16u);
  EXPECT_GE(e.top, 10u);
  EXPECT_LE(e.bottom, 40u);
  EXPECT_LT(e.right, 100u);  // five letters at 20 units
}

TEST_F(TextTest, DrawTextRectTakesTheRectAsLeftTopRightBottom) {
  const auto graphics = make_graphics(240, 80);
  const auto brush = make_brush(blue);
  const auto format = make_format(16);
  // A long text wraps at the box's right edge, 120: in a Rect read as X, Y, Width, Height it
  // would wrap at 130.
  const HString text(u"wrapping words wrap at the right edge");
  // The call with four separate edges gives the reference that the Rect call has to match.
  const Picture by_edges = draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->DrawText(text.get(), format.get(), brush.get(), 10, 10, 120, 70), S_OK);
  });
  const Picture by_rect = draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->DrawTextRect(text.get(), format.get(), brush.get(), Rect{10, 10, 120, 70}), S_OK);
  });
  EXPECT_EQ(by_rect, by_edges);
  EXPECT_LE(extent_of(by_rect).right, 120u);
  // The box starts at 10 and a line of this 16-unit font is about 19 high, so a single line would
  // end near 29.
  EXPECT_GT(extent_of(by_rect).bottom, 35u);  // more than one line
}

TEST_F(TextTest, ALayoutDrawsAtItsOriginInTheFixedBox) {
  const auto graphics = make_graphics(240, 80);
  const auto brush = make_brush(green);
  const auto layout = make_layout(u"Layout", make_format(20).get());
  const Picture at_origin = draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->DrawTextLayout(layout.get(), brush.get(), 20, 30, 5, 5), S_OK);
  });
  // Same origin, but 1, 1 instead of 5, 5 in the last two numbers: equal pictures show that these
  // neither wrap nor clip the text.
  const Picture by_rect = draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->DrawTextLayoutRect(layout.get(), brush.get(), Rect{20, 30, 1, 1}), S_OK);
  });
  EXPECT_EQ(at_origin, by_rect);
  const Extent e = extent_of(at_origin);
  EXPECT_GE(e.left, 20u);
  EXPECT_GE(e.top, 30u);
  // MaxWidth 100 is not the box: one line, wider than 100 is allowed, here about 70.
  EXPECT_GT(e.right, 60u);
}

TEST_F(TextTest, ATextLayout1DrawsWithItsCharacterSpacing) {
  const auto graphics = make_graphics(300, 60);
  const auto brush = make_brush(red);
  const auto layout = make_layout(u"spaced", make_format(20).get());
  ComPtr<WinRT::__ITextLayout1PublicNonVirtuals> spaced;
  ASSERT_EQ(factory_interface<WinRT::__ITextLayout1Factory>(WinRT::RuntimeClass_TextLayout1)
                ->CreateInstance1(layout.get(), spaced.put()),
            S_OK);
  // Drawn before the spacing is set, because the same object is changed and drawn again below.
  const Picture plain = draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->DrawTextLayout1(spaced.get(), brush.get(), Rect{10, 10, 0, 0}), S_OK);
  });
  // The range of 6 letters from 0 takes in the whole word. The space added after the last letter
  // has no ink, so the visible edge moves by 5 × 8 = 40 and not by 48.
  ASSERT_EQ(spaced->SetCharacterSpacing(0.0f, 8.0f, 0.0f, 0, 6), S_OK);
  const Picture wide = draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->DrawTextLayout1(spaced.get(), brush.get(), Rect{10, 10, 0, 0}), S_OK);
  });
  // Five gaps of 8 more units between the six letters.
  EXPECT_NEAR(static_cast<int>(extent_of(wide).right) - static_cast<int>(extent_of(plain).right), 40, 3);
}

TEST_F(TextTest, AGlyphRunDrawsItsGlyphsOnTheBaseline) {
  const auto graphics = make_graphics(120, 60);
  const auto brush = make_brush(blue);
  ComPtr<WinRT::__IFontFacePublicNonVirtuals> face;
  ASSERT_EQ(activate<WinRT::__IGraphicsPublicNonVirtuals>(WinRT::RuntimeClass_Graphics)
                ->CreateFontFace(1, HString(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf").get(), 0, 0,
                                 face.put()),
            S_OK);
  const auto run = activate<WinRT::__IGlyphRunPublicNonVirtuals>(WinRT::RuntimeClass_GlyphRun);
  // These are glyph numbers of this very font file, not character codes; with another file they
  // could pick other shapes and heights.
  std::int16_t glyphs[] = {36, 37, 38};
  ASSERT_EQ(run->put_FontFace(face.get()), S_OK);
  ASSERT_EQ(run->put_FontEmSize(24.0f), S_OK);
  ASSERT_EQ(run->put_GlyphIndices(3, glyphs), S_OK);
  // The y of 40 is the baseline, not the top of a box, so the letters reach upwards from it. No
  // advances have been set on the run at this point, and it still draws.
  const Picture picture = draw_pass(
      graphics.get(), [&] { EXPECT_EQ(graphics->DrawGlyphRun(10, 40, run.get(), brush.get(), 0), S_OK); });
  ASSERT_GT(picture.covered(), 50u);
  const Extent e = extent_of(picture);
  EXPECT_GE(e.left, 10u);
  EXPECT_LE(e.bottom, 42u);  // capitals sit on the baseline
  EXPECT_GE(e.top, 15u);     // and rise less than the em size
  // Fewer advances than glyphs would be read past their end: refused.
  float two[] = {10.0f, 10.0f};
  ASSERT_EQ(run->put_GlyphAdvances(2, two), S_OK);
  // The pass is open so that the refusal can only be about the run: 2 advances for 3 glyphs.
  // EndDraw must then succeed, as a refused call does not spoil the pass.
  ASSERT_EQ(graphics->BeginDraw(), S_OK);
  EXPECT_EQ(graphics->DrawGlyphRun(10, 40, run.get(), brush.get(), 0), E_INVALIDARG);
  EXPECT_EQ(graphics->EndDraw(), S_OK);
}

TEST_F(TextTest, NullsAndEmptyTextDrawNothing) {
  const auto graphics = make_graphics(60, 30);
  const auto brush = make_brush(red);
  const auto format = make_format(12);
  const auto run = activate<WinRT::__IGlyphRunPublicNonVirtuals>(WinRT::RuntimeClass_GlyphRun);
  // A missing brush is accepted and draws nothing, while a missing format or layout is an error.
  // The run has no font face in both of its calls: without a brush it returns S_OK, with one it
  // fails, so the brush is looked at first.
  const Picture picture = draw_pass(graphics.get(), [&] {
    EXPECT_EQ(graphics->DrawText(nullptr, format.get(), brush.get(), 0, 0, 60, 30), S_OK);  // empty text
    EXPECT_EQ(graphics->DrawText(HString(u"x").get(), format.get(), nullptr, 0, 0, 60, 30), S_OK);
    EXPECT_EQ(graphics->DrawGlyphRun(0, 20, run.get(), nullptr, 0), S_OK);
    EXPECT_EQ(graphics->DrawText(HString(u"x").get(), nullptr, brush.get(), 0, 0, 60, 30), E_POINTER);
    EXPECT_EQ(graphics->DrawTextLayout(nullptr, brush.get(), 0, 0, 0, 0), E_POINTER);
    EXPECT_EQ(graphics->DrawGlyphRun(0, 20, run.get(), brush.get(), 0), E_ILLEGAL_METHOD_CALL);  // no face
  });
  EXPECT_EQ(picture.covered(), 0u);
}

// Sixteen threads drawing one text format and one layout at once, each on a Graphics2D of its
// own: every frame equals what one thread draws (and, under ThreadSanitizer, without a race).
TEST_F(TextTest, SharedFormatsAndLayoutsDrawTheSameFromSixteenThreads) {
  const auto format = make_format(15);
  const auto layout = make_layout(u"one layout drawn by every thread", format.get());
  const HString text(u"and one format laid out afresh by each");
  // The scene covers both kinds of sharing: a finished layout drawn as it is, and a format from
  // which each call lays out its text again.
  const auto scene = [&](__IGraphics2DPublicNonVirtuals* graphics, __IGraphicBrushPublicNonVirtuals* brush) {
    EXPECT_EQ(graphics->DrawTextLayout(layout.get(), brush, 4, 4, 0, 0), S_OK);
    EXPECT_EQ(graphics->DrawText(text.get(), format.get(), brush, 4, 50, 116, 116), S_OK);
  };
  const auto graphics = make_graphics(120, 120);
  const auto brush = make_brush(blue);
  // Drawn before any thread starts, so the reference comes from undisturbed use of the shared
  // objects.
  const Picture alone = draw_pass(graphics.get(), [&] { scene(graphics.get(), brush.get()); });
  ASSERT_GT(alone.covered(), 200u);

  constexpr int thread_count = 16, frames = 3;
  // Each thread writes only its own element and the main thread reads them after the joins, so the
  // counts need no lock.
  std::vector<int> matching(thread_count, 0);
  std::atomic<int> waiting{thread_count};
  std::vector<std::thread> threads;
  for (int t = 0; t < thread_count; ++t)
    threads.emplace_back([&, t] {
      // The thread's own objects are made before it counts itself ready, which keeps their setup
      // out of the time when all are meant to draw together.
      const auto mine = make_graphics(120, 120);
      const auto ink = make_brush(blue);
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();  // all draw at once
      // Adds 1 for each frame equal to the reference, so a thread whose frames all match ends at
      // 3.
      for (int frame = 0; frame < frames; ++frame)
        matching[t] += draw_pass(mine.get(), [&] { scene(mine.get(), ink.get()); }) == alone;
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < thread_count; ++t) EXPECT_EQ(matching[t], frames) << "thread " << t;
}

}  // namespace
}  // namespace tessalind::testing
