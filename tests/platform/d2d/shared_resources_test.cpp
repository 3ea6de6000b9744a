// Sixteen threads drawing with the same resources at once: paths, a geometry group and a
// dashed stroke style of one multi-threaded factory, and a font face and text layout of the
// shared text factory, each thread through a device context and target of its own. Every
// picture must equal the one a single thread draws. Bounded (a few frames each), and what
// ThreadSanitizer builds of the suite run to look for races.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tessalind/platform/dwrite.h"
#include "tests/platform/d2d/device_stack.h"
#include "tests/platform/d2d/system_face.h"

namespace {

using tessalind::ComPtr;
using namespace tessalind::testing;

// Renders one scene on the main thread, then renders it again from sixteen threads at once and
// compares each frame with the first picture. SharedResources is filled before a thread starts and
// is only passed as const afterwards, while every thread has a ThreadTarget of its own for the
// context, target and brushes. The threads meet on a countdown before their first frame, record
// results in separate slots, and are joined before those slots are read.
constexpr std::uint32_t side = 96;
constexpr int thread_count = 16, frames_per_thread = 4;

ComPtr<IDWriteFactory> text_factory() {
  ComPtr<IUnknown> unknown;
  EXPECT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IDWriteFactory::iid, unknown.put()), S_OK);
  return unknown.as<IDWriteFactory>();
}

// Builds a single filled figure. `points` must not be empty, and with `curve` set it needs at
// least four entries, of which the first four are used.
ComPtr<ID2D1PathGeometry> closed_path(ID2D1Factory1* factory, std::vector<D2D1_POINT_2F> points, bool curve) {
  ComPtr<ID2D1PathGeometry> path;
  EXPECT_EQ(factory->CreatePathGeometry(path.put()), S_OK);
  ComPtr<ID2D1GeometrySink> sink;
  EXPECT_EQ(path->Open(sink.put()), S_OK);
  sink->BeginFigure(points[0], D2D1_FIGURE_BEGIN_FILLED);
  if (curve) {
    const D2D1_BEZIER_SEGMENT bezier{points[1], points[2], points[3]};
    sink->AddBezier(&bezier);
  } else {
    // The start point was given to BeginFigure, so it is skipped here. The star's 8 points make 7
    // lines, and the closed end adds the eighth edge.
    sink->AddLines(points.data() + 1, static_cast<UINT32>(points.size() - 1));
  }
  sink->EndFigure(D2D1_FIGURE_END_CLOSED);
  // A path geometry can be used only once its sink is closed, so this comes before the path is
  // returned.
  EXPECT_EQ(sink->Close(), S_OK);
  return path;
}

// What every thread draws with; made once, before the threads start.
struct SharedResources {
  ComPtr<ID2D1Factory1> factory;
  ComPtr<ID2D1PathGeometry> star, blob;
  ComPtr<ID2D1GeometryGroup> group;
  ComPtr<ID2D1StrokeStyle> dashes;
  // Created by its initializer, so it exists before the constructor body makes the format and the
  // layout from it.
  ComPtr<IDWriteFactory> text = text_factory();
  ComPtr<IDWriteTextFormat> format;
  ComPtr<IDWriteTextLayout> layout;
  ComPtr<IDWriteFontFace> face;
  // Glyph runs point straight into this array, so the object must outlive every draw that uses it.
  UINT16 glyphs[3] = {};

  // The order matters: the group is made from the two finished paths, and the layout from the
  // format.
  SharedResources() {
    EXPECT_EQ(
        D2D1CreateFactory(D2D1_FACTORY_TYPE_MULTI_THREADED, ID2D1Factory1::iid, nullptr, factory.put_void()),
        S_OK);
    star =
        closed_path(factory.get(),
                    {{48, 4}, {60, 40}, {92, 40}, {66, 60}, {76, 92}, {48, 72}, {20, 92}, {30, 60}}, false);
    blob = closed_path(factory.get(), {{10, 10}, {90, 0}, {0, 90}, {10, 10}}, true);
    // Under the alternate fill mode, where the star and the blob overlap the crossings add up, so
    // an area inside both is left unfilled.
    ID2D1Geometry* members[] = {star.get(), blob.get()};
    EXPECT_EQ(factory->CreateGeometryGroup(D2D1_FILL_MODE_ALTERNATE, members, 2, group.put()), S_OK);
    const D2D1_STROKE_STYLE_PROPERTIES dashed{D2D1_CAP_STYLE_ROUND,
                                              D2D1_CAP_STYLE_ROUND,
                                              D2D1_CAP_STYLE_ROUND,
                                              D2D1_LINE_JOIN_ROUND,
                                              10.0f,
                                              D2D1_DASH_STYLE_CUSTOM,
                                              0.5f};
    // Dash lengths are multiples of the stroke width: at width 3 the dashes are 9 long with gaps
    // of 4.5, before the round caps extend them. The pattern is accepted only with the custom dash
    // style set above.
    const float pattern[] = {3.0f, 1.5f};
    EXPECT_EQ(factory->CreateStrokeStyle(&dashed, pattern, 2, dashes.put()), S_OK);
    EXPECT_EQ(
        text->CreateTextFormat(u"DejaVu Sans", nullptr, DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL,
                               DWRITE_FONT_STRETCH_NORMAL, 13.0f, u"en-us", format.put()),
        S_OK);
    const std::u16string words = u"shared text laid out once and drawn by every thread at once";
    EXPECT_EQ(text->CreateTextLayout(words.data(), static_cast<UINT32>(words.size()), format.get(),
                                     float(side), float(side), layout.put()),
              S_OK);
    face = system_face(u"DejaVu Sans", DWRITE_FONT_WEIGHT_BOLD);
    const UINT32 code_points[] = {'W', 'a', 'y'};
    EXPECT_EQ(face->GetGlyphIndices(code_points, 3, glyphs), S_OK);
  }
};

// A device and context of the shared factory, over a target of its own.
struct ThreadTarget : RenderContext {
  explicit ThreadTarget(ComPtr<ID2D1Factory1> shared) : RenderContext(std::move(shared), side, side) {}

  // One frame of the scene; the pass's result, and the pixels.
  Pixels draw(const SharedResources& shared, HRESULT* result) {
    // Brushes come from this thread's own context and are made anew for each frame, so none is
    // shared.
    ComPtr<ID2D1SolidColorBrush> red, blue, ink;
    const D2D1_COLOR_F colours[] = {{0.9f, 0.1f, 0.1f, 0.8f}, {0.1f, 0.2f, 0.9f, 0.6f}, {0, 0, 0, 1}};
    context->CreateSolidColorBrush(&colours[0], nullptr, red.put());
    context->CreateSolidColorBrush(&colours[1], nullptr, blue.put());
    context->CreateSolidColorBrush(&colours[2], nullptr, ink.put());
    context->BeginDraw();
    const D2D1_COLOR_F clear{1, 1, 1, 1};
    // The target is reused for all of a thread's frames, and clearing it to opaque white keeps one
    // frame from showing through the next.
    context->Clear(&clear);
    context->FillGeometry(shared.group.get(), blue.get(), nullptr);
    context->DrawGeometry(shared.star.get(), red.get(), 3.0f, shared.dashes.get());
    // Maps (x, y) to (0.8x - 0.3y + 20, 0.3x + 0.8y + 4), so the blob's start at (10, 10) lands on
    // (25, 15).
    const D2D1_MATRIX_3X2_F turned{0.8f, 0.3f, -0.3f, 0.8f, 20, 4};
    context->SetTransform(&turned);
    context->DrawGeometry(shared.blob.get(), ink.get(), 1.5f, shared.dashes.get());
    const D2D1_MATRIX_3X2_F identity{1, 0, 0, 1, 0, 0};
    // The transform stays set until replaced, and the text below is placed in untransformed
    // coordinates.
    context->SetTransform(&identity);
    context->DrawTextLayout({2, 2}, shared.layout.get(), ink.get(), D2D1_DRAW_TEXT_OPTIONS_NONE);
    const DWRITE_GLYPH_RUN run{shared.face.get(), 22.0f, 3, shared.glyphs, nullptr, nullptr, false, 0};
    context->DrawGlyphRun({8, 88}, &run, red.get(), DWRITE_MEASURING_MODE_NATURAL);
    *result = context->EndDraw(nullptr, nullptr);
    return pixels();
  }
};

TEST(SharedResources, SixteenThreadsDrawWhatOneThreadDraws) {
  const SharedResources shared;
  HRESULT alone_result = E_FAIL;
  const Pixels alone = ThreadTarget(shared.factory).draw(shared, &alone_result);
  ASSERT_EQ(alone_result, S_OK);
  std::vector<std::uint32_t> shades = alone.values;
  std::sort(shades.begin(), shades.end());
  // Unique drops only neighbouring repeats, hence the sort before it. More than 50 distinct values
  // shows that the reference is a real picture, since blank frames would also equal one another.
  ASSERT_GT(std::unique(shades.begin(), shades.end()) - shades.begin(), 50)
      << "the scene draws shapes, strokes and antialiased text";

  // One element per thread, written by that thread alone, so the vectors need no lock.
  std::vector<int> matching(thread_count, 0);
  std::vector<HRESULT> failures(thread_count, S_OK);
  std::atomic<int> waiting{thread_count};
  std::vector<std::thread> threads;
  for (int t = 0; t < thread_count; ++t)
    threads.emplace_back([&, t] {
      // The target is built before the countdown, so no thread waits on another's setup once
      // drawing begins.
      ThreadTarget mine(shared.factory);
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();  // all draw at once
      for (int frame = 0; frame < frames_per_thread; ++frame) {
        HRESULT result = S_OK;
        const Pixels drawn = mine.draw(shared, &result);
        // A later good frame does not clear an earlier failure; of several failures the last is
        // kept.
        if (FAILED(result)) failures[t] = result;
        matching[t] += drawn.values == alone.values;
      }
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < thread_count; ++t) {
    EXPECT_EQ(failures[t], S_OK) << "thread " << t;
    EXPECT_EQ(matching[t], frames_per_thread) << "thread " << t << ": frames equal to the one-thread picture";
  }
}

}  // namespace
