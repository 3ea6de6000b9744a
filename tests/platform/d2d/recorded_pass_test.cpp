// A large target's pass is recorded and rendered later: whatever reads or changes pixels
// during the pass sees them as if every call had drawn at once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "tessalind/platform/wincodec.h"
#include "tests/platform/d2d/device_stack.h"

namespace {

using tessalind::ComPtr;
using namespace tessalind::testing;

// Draws on a 512 by 512 target and checks the pixels that come back, in the middle of a pass as
// well as after it. Each test opens a pass on a RenderContext, issues fills or bitmap draws, and
// then does something that depends on their result: it reads the target, changes a source bitmap,
// flushes, drops the context or issues a very long run of commands. The drawing calls return
// nothing, so a pass that is ended has its result checked at EndDraw.
constexpr std::uint32_t kSide = 512;  // large enough to be recorded
constexpr std::uint32_t opaque_red = 0xFFFF0000u, opaque_green = 0xFF00FF00u;

// Makes a square bitmap whose every pixel is `fill`, which must already be premultiplied. The
// function returns a value, so it cannot use ASSERT macros; a failed creation is only recorded and
// the caller carries on.
ComPtr<ID2D1Bitmap1> plain_bitmap(RenderContext& r, std::uint32_t side, std::uint32_t fill) {
  const std::vector<std::uint32_t> pixels(std::size_t{side} * side, fill);
  const D2D1_BITMAP_PROPERTIES1 properties{
      {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED}, 96, 96, D2D1_BITMAP_OPTIONS_NONE, nullptr};
  ComPtr<ID2D1Bitmap1> made;
  EXPECT_EQ(r.context->CreateBitmap({side, side}, pixels.data(), side * 4, &properties, made.put()), S_OK);
  return made;
}

TEST(RecordedPass, PixelsReadDuringThePassHoldWhatWasDrawn) {
  struct Case {
    const char* how;
    // The target's pixel at (x, y), read mid-pass.
    std::function<std::uint32_t(RenderContext&, std::uint32_t, std::uint32_t)> read;
  };
  const Case cases[] = {
      {"Map", [](RenderContext& r, std::uint32_t x, std::uint32_t y) { return r.pixels().at(x, y); }},
      {"the imaging source's CopyPixels",
       [](RenderContext& r, std::uint32_t x, std::uint32_t y) {
         std::uint32_t pixel = 0;
         // One pixel of four bytes, so the stride and the buffer size passed below are both 4.
         const WICRect one{std::int32_t(x), std::int32_t(y), 1, 1};
         EXPECT_EQ(r.target.as<IWICBitmapSource>()->CopyPixels(&one, 4, 4, reinterpret_cast<BYTE*>(&pixel)),
                   S_OK);
         return pixel;
       }},
      {"CopyFromBitmap into another bitmap",
       [](RenderContext& r, std::uint32_t x, std::uint32_t y) {
         // Starts as all zeros, so a copy that did nothing reads back 0 and matches neither
         // expected colour.
         ComPtr<ID2D1Bitmap1> copy = plain_bitmap(r, kSide, 0);
         EXPECT_EQ(copy->CopyFromBitmap(nullptr, r.target.get(), nullptr), S_OK);
         return RenderContext::read_bitmap(copy.get()).at(x, y);
       }},
      {"a bitmap made from the target",
       [](RenderContext& r, std::uint32_t x, std::uint32_t y) {
         ComPtr<ID2D1Bitmap1> made;
         EXPECT_EQ(
             r.context->CreateBitmapFromWicBitmap(r.target.as<IWICBitmapSource>().get(), nullptr, made.put()),
             S_OK);
         return RenderContext::read_bitmap(made.get()).at(x, y);
       }},
      {"another context drawing the target",
       [](RenderContext& r, std::uint32_t x, std::uint32_t y) {
         // The second context runs a whole pass of its own while the pass on r.context is still
         // open.
         ComPtr<ID2D1DeviceContext> other;
         EXPECT_EQ(r.device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_NONE, other.put()), S_OK);
         ComPtr<ID2D1Bitmap1> into;
         const D2D1_BITMAP_PROPERTIES1 target{{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED},
                                              96,
                                              96,
                                              D2D1_BITMAP_OPTIONS_TARGET,
                                              nullptr};
         EXPECT_EQ(other->CreateBitmap({kSide, kSide}, nullptr, kSide * 4, &target, into.put()), S_OK);
         other->SetTarget(into.get());
         other->BeginDraw();
         // Null rectangles put the target at the origin at its own size, so (x, y) names the same
         // pixel in both bitmaps. The pixels read are opaque and so replace whatever the new
         // bitmap held.
         other->DrawBitmap(r.target.get(), nullptr, 1.0f, D2D1_INTERPOLATION_MODE_NEAREST_NEIGHBOR, nullptr,
                           nullptr);
         EXPECT_EQ(other->EndDraw(nullptr, nullptr), S_OK);
         return RenderContext::read_bitmap(into.get()).at(x, y);
       }},
  };
  for (const Case& c : cases) {
    // Each way of reading gets a fresh context and target, so that one read cannot have rendered
    // the pass for the next.
    RenderContext r(kSide, kSide);
    r.context->BeginDraw();
    // Rows 0 to 9 and rows 502 to 511. The reads at y = 3 and y = 509 fall inside them, near both
    // ends of the target.
    const D2D1_RECT_F top{0, 0, float(kSide), 10}, bottom{0, float(kSide) - 10, float(kSide), float(kSide)};
    r.context->FillRectangle(&top, r.brush(1, 0, 0).get());
    r.context->FillRectangle(&bottom, r.brush(0, 1, 0).get());
    EXPECT_EQ(c.read(r, 3, 3), opaque_red) << c.how;
    // Nothing is drawn between the two reads, so this one also shows that the first left the
    // target's pixels readable and intact.
    EXPECT_EQ(c.read(r, 3, kSide - 3), opaque_green) << c.how;
    // Drawing goes on after the read, over what was there.
    r.context->FillRectangle(&top, r.brush(0, 1, 0).get());
    EXPECT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK) << c.how;
    EXPECT_EQ(r.pixels().at(3, 3), opaque_green) << c.how;
  }
}

TEST(RecordedPass, ABitmapDrawsAsItWasWhenDrawnNotAsItIsChangedAfter) {
  RenderContext r(kSide, kSide);
  ComPtr<ID2D1Bitmap1> source = plain_bitmap(r, 8, opaque_red);
  r.context->BeginDraw();
  // Both destinations are 8 by 8 like the source, so texels map one to one and the samples at (4,
  // 4) and (104, 4) are exact colours.
  const D2D1_RECT_F left{0, 0, 8, 8}, right{100, 0, 108, 8};
  r.context->DrawBitmap(source.get(), &left, 1.0f, D2D1_INTERPOLATION_MODE_NEAREST_NEIGHBOR, nullptr,
                        nullptr);
  const std::vector<std::uint32_t> green(64, opaque_green);
  // The change falls between two draws of one bitmap in one pass, so the first draw must not look
  // at the bitmap again when it is rendered. The pitch is 32 bytes, 8 pixels of 4, and the 64
  // values fill all 8 rows.
  ASSERT_EQ(source->CopyFromMemory(nullptr, green.data(), 32), S_OK);
  r.context->DrawBitmap(source.get(), &right, 1.0f, D2D1_INTERPOLATION_MODE_NEAREST_NEIGHBOR, nullptr,
                        nullptr);
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  const Pixels pixels = r.pixels();
  EXPECT_EQ(pixels.at(4, 4), opaque_red);
  EXPECT_EQ(pixels.at(104, 4), opaque_green);
}

TEST(RecordedPass, FlushRendersWhatWasDrawnAndThePassGoesOn) {
  RenderContext r(kSide, kSide);
  r.context->BeginDraw();
  const D2D1_RECT_F all{0, 0, float(kSide), float(kSide)};
  r.context->FillRectangle(&all, r.brush(1, 0, 0).get());
  ASSERT_EQ(r.context->Flush(nullptr, nullptr), S_OK);
  D2D1_MAPPED_RECT mapped{};
  ASSERT_EQ(r.target->Map(D2D1_MAP_OPTIONS_READ, &mapped), S_OK);
  // The map's pointer is read directly here: Flush, not the map, rendered the pass.
  EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(mapped.bits + (kSide - 1) * mapped.pitch)[kSide - 1],
            opaque_red);
  r.target->Unmap();
  const D2D1_ELLIPSE dot{{256, 256}, 20, 20};
  r.context->FillEllipse(&dot, r.brush(0, 1, 0).get());
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  EXPECT_EQ(r.pixels().at(256, 256), opaque_green);
  // The dot reaches only 20 pixels from the centre, so the corner still shows the fill from before
  // the flush.
  EXPECT_EQ(r.pixels().at(0, 0), opaque_red);
}

TEST(RecordedPass, AContextReleasedDuringAPassLeavesItsDrawingOnTheTarget) {
  RenderContext r(kSide, kSide);
  r.context->BeginDraw();
  const D2D1_RECT_F all{0, 0, float(kSide), float(kSide)};
  r.context->FillRectangle(&all, r.brush(0, 1, 0).get());
  // A reference of the test's own keeps the target alive whatever the context lets go of.
  ComPtr<ID2D1Bitmap1> target = r.target;
  // The pass is still open here: neither EndDraw nor Flush has been called for the fill.
  r.context = nullptr;
  EXPECT_EQ(RenderContext::read_bitmap(target.get()).at(kSide / 2, kSide / 2), opaque_green);
}

// A pass that records more than the list may hold renders what it has and goes on: a layer
// open across that render still composes once, and the picture is the one a pass drawn call
// by call gives.
TEST(RecordedPass, APassPastTheRecordingBudgetDrawsWhatOneDrawnCallByCallDraws) {
  const auto draw = [](const char* workers) {
    // The variable is set only while the factory and the context are made, so a value read any
    // later would not be seen. That is also why each run asks for a new factory.
    setenv("TESSALIND_WORKERS", workers, 1);
    RenderContext r(RenderContext::new_factory(), kSide, kSide);
    unsetenv("TESSALIND_WORKERS");
    // The second ink is half transparent, so the order in which overlapping rectangles are drawn
    // shows in the result.
    ComPtr<ID2D1SolidColorBrush> ink[] = {r.brush(1, 0, 0), r.brush(0, 0.5f, 1, 0.5f),
                                          r.brush(0.2f, 1, 0.2f)};
    r.context->BeginDraw();
    const D2D1_LAYER_PARAMETERS1 half = layer_parameters({0, 0, float(kSide), float(kSide)}, 0.5f);
    r.context->PushLayer(&half, nullptr);
    // Some 80 MB of commands: each rectangle is a command with its own path.
    for (int i = 0; i < 200000; ++i) {
      // Both steps are odd, so the positions run through 512 distinct places before repeating; i =
      // 14 gives x = 518 % 512 = 6 and y = 1414 % 512 + 0.25 = 390.25. The fractions leave partly
      // covered edges to compare too.
      const float x = float(i * 37 % int(kSide)), y = float(i * 101 % int(kSide)) + 0.25f;
      const D2D1_RECT_F dot{x, y, x + 3.5f, y + 2.5f};
      r.context->FillRectangle(&dot, ink[i % 3].get());
    }
    r.context->PopLayer();
    EXPECT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK) << workers << " workers";
    return r.pixels();
  };
  const Pixels banded = draw("8"), call_by_call = draw("1");
  // The first rectangle covers part of this pixel, which rules out two empty pictures passing as
  // equal.
  EXPECT_NE(banded.at(0, 0), 0u);
  EXPECT_TRUE(banded.values == call_by_call.values);
}

}  // namespace
