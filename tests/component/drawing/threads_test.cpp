// Graphics2D objects drawing text on many threads at once, each thread with its own: every
// thread's picture is, byte for byte, the one a single thread draws.
#include <thread>
#include <vector>

#include "drawing_client.h"

namespace tessalind::testing {
namespace {

class ThreadsTest : public ComponentTest {};

constexpr char16_t paragraph[] =
    u"Quiet harbours wake slowly: boats slip out at dawn, gulls follow the wake, and the smell of "
    u"bread drifts down to the quay where the nets are mended. Zebras, jackdaws and five boxing wizards "
    u"jump quickly over the lazy dog.";

struct TextCase {
  const char* name;
  float size;
  float m11, m12, m21, m22;  // the transform's linear part
  bool alone_first;          // the single thread draws before the others (else after: they race to render)
};

const TextCase text_cases[] = {
    {"upright, drawn alone first", 15.0f, 1, 0, 0, 1, true},
    {"upright, first drawn by all at once", 13.25f, 1, 0, 0, 1, false},
    {"turned and scaled, first drawn by all at once", 11.5f, 1.3f, 0.5f, -0.5f, 1.3f, false},
    {"large and clipped, first drawn by all at once", 47.0f, 1, 0, 0, 1, false},
};

// One pass of the paragraph, under a clip that cuts through it.
Picture draw_text(__IGraphics2DPublicNonVirtuals* graphics, const TextCase& c) {
  ComPtr<WinRT::__ITextFormatPublicNonVirtuals> format;
  EXPECT_EQ(factory_interface<WinRT::__ITextFormatFactory>(WinRT::RuntimeClass_TextFormat)
                ->CreateInstance2(HString(u"DejaVu Sans").get(), c.size, format.put()),
            S_OK);
  const auto brush = make_brush({255, 30, 40, 90});
  const auto matrix = make_matrix(c.m11, c.m12, c.m21, c.m22, 20, 10);
  return draw_pass(graphics, [&] {
    EXPECT_EQ(graphics->PushAxisAlignedClip(Rect{0, 0, 300, 170}, 0), S_OK);
    EXPECT_EQ(graphics->put_Transform(matrix.get()), S_OK);
    EXPECT_EQ(graphics->DrawText(HString(paragraph).get(), format.get(), brush.get(), 0, 0, 360, 400), S_OK);
    EXPECT_EQ(graphics->put_Transform(nullptr), S_OK);
    EXPECT_EQ(graphics->PopAxisAlignedClip(), S_OK);
  });
}

TEST_F(ThreadsTest, TextDrawnOnManyThreadsIsTheTextOneThreadDraws) {
  constexpr int thread_count = 8, passes = 3;
  for (const TextCase& c : text_cases) {
    SCOPED_TRACE(c.name);
    const auto alone = [&] { return draw_text(make_graphics(400, 240).get(), c); };
    const Picture first = c.alone_first ? alone() : Picture(0, 0, {});
    std::vector<Picture> pictures(thread_count, Picture(0, 0, {}));
    // Made here: this program's own device seam (the device-loss tests') is for one thread.
    std::vector<ComPtr<__IGraphics2DPublicNonVirtuals>> graphics;
    for (int t = 0; t < thread_count; ++t) graphics.push_back(make_graphics(400, 240));
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t)
      threads.emplace_back([&, t] {
        for (int pass = 0; pass < passes; ++pass) pictures[t] = draw_text(graphics[t].get(), c);
      });
    for (std::thread& thread : threads) thread.join();
    const Picture reference = c.alone_first ? first : alone();
    ASSERT_GT(reference.covered(), 1000u) << "the paragraph is drawn";
    for (int t = 0; t < thread_count; ++t) EXPECT_EQ(pictures[t], reference) << "thread " << t;
  }
}

}  // namespace
}  // namespace tessalind::testing
