// PathGeometry, GeometrySink and GeometryGroup, made by Graphics2D and drawn by it.
#include "drawing_client.h"

namespace tessalind::testing {
namespace {

using WinRT::BezierSegment;
using WinRT::QuadraticBezierSegment;

// Exercises paths from their creation by a Graphics2D through to the pixels they produce. A path
// is opened to get a sink, the sink takes figures and must be closed, and then the path can be
// counted, combined, grouped or drawn. Expected coverage comes from squares on whole pixels, where
// the area is the pixel count. Other tests pin down which error comes from misuse, closed paths
// and classes that cannot be activated directly.
class GeometryTest : public ComponentTest {};

// The path is still unopened: its counts fail until a sink from Open has been closed.
ComPtr<__IPathGeometryPublicNonVirtuals> new_path(__IGraphics2DPublicNonVirtuals* graphics) {
  ComPtr<__IPathGeometryPublicNonVirtuals> path;
  EXPECT_EQ(graphics->CreatePathGeometry(path.put()), S_OK);
  return path;
}

std::uint32_t figures_of(__IPathGeometryPublicNonVirtuals* path) {
  // Starts at a value no test expects, so a member that succeeds without writing is not mistaken
  // for an empty path.
  std::uint32_t count = 0xFFFF;
  EXPECT_EQ(path->GetFigureCount(&count), S_OK);
  return count;
}

std::uint32_t segments_of(__IPathGeometryPublicNonVirtuals* path) {
  std::uint32_t count = 0xFFFF;
  EXPECT_EQ(path->GetSegmentCount(&count), S_OK);
  return count;
}

TEST_F(GeometryTest, APathCountsItsFiguresAndSegmentsOnceClosed) {
  const auto graphics = make_graphics(8, 8);
  const auto path = new_path(graphics.get());
  std::uint32_t count = 0;
  EXPECT_EQ(path->GetFigureCount(&count), E_ILLEGAL_METHOD_CALL);  // never opened
  ComPtr<__IGeometrySinkPublicNonVirtuals> sink;
  ASSERT_EQ(path->Open(sink.put()), S_OK);
  sink->BeginFigure(Point{0, 0}, 0);
  sink->AddLine(Point{10, 0});
  sink->AddLine(Point{10, 10});
  sink->AddLine(Point{0, 10});
  sink->EndFigure(1);
  ASSERT_EQ(sink->Close(), S_OK);
  EXPECT_EQ(figures_of(path.get()), 1u);
  // Three AddLine calls; the edge back to (0, 0) comes from EndFigure(1) and is not counted.
  EXPECT_EQ(segments_of(path.get()), 3u);
  // A second Open starts a new, empty path.
  ASSERT_EQ(path->Open(sink.put()), S_OK);
  // Closing without a figure is valid and leaves the path empty, so the earlier square is gone.
  ASSERT_EQ(sink->Close(), S_OK);
  EXPECT_EQ(figures_of(path.get()), 0u);
}

TEST_F(GeometryTest, TheSinkArrayMembersReadCountElementsOrAddNothing) {
  const auto graphics = make_graphics(8, 8);
  const auto path = new_path(graphics.get());
  ComPtr<__IGeometrySinkPublicNonVirtuals> sink;
  ASSERT_EQ(path->Open(sink.put()), S_OK);
  Point points[] = {{1, 0}, {1, 1}, {0, 1}, {5, 5}, {6, 6}};
  BezierSegment one_bezier[] = {{{1, 1}, {2, 2}, {3, 3}}};
  sink->BeginFigure(Point{0, 0}, 0);
  // The arguments are array length, array and count to read. A count of 3 takes the first three
  // points and leaves (5, 5) and (6, 6) out.
  EXPECT_EQ(sink->AddLines(5, points, 3), S_OK);
  // Two elements asked of an array of one.
  EXPECT_EQ(sink->AddBeziers(1, one_bezier, 2), E_BOUNDS);
  // The count also exceeds the length here, yet the null array decides the error.
  EXPECT_EQ(sink->AddBeziers(0, nullptr, 1), E_POINTER);
  EXPECT_EQ(sink->AddLines(5, points, -1), E_INVALIDARG);
  // A null array is accepted when nothing is to be read from it.
  EXPECT_EQ(sink->AddQuadraticBeziers(0, nullptr, 0), S_OK);
  sink->EndFigure(1);
  ASSERT_EQ(sink->Close(), S_OK);
  // Just the three lines from the first call: the refused calls added nothing, and Close above
  // shows they did not put the sink in error.
  EXPECT_EQ(segments_of(path.get()), 3u);
}

TEST_F(GeometryTest, AClosedSinkEndsNothingAndRefusesSegments) {
  const auto graphics = make_graphics(8, 8);
  const auto path = new_path(graphics.get());
  ComPtr<__IGeometrySinkPublicNonVirtuals> sink;
  ASSERT_EQ(path->Open(sink.put()), S_OK);
  ASSERT_EQ(sink->Close(), S_OK);
  // Ending calls are harmless repeats after Close, while calls that would add content are refused.
  EXPECT_EQ(sink->EndFigure(1), S_OK);
  EXPECT_EQ(sink->Close(), S_OK);
  EXPECT_EQ(sink->AddLine(Point{1, 1}), E_ILLEGAL_METHOD_CALL);
  EXPECT_EQ(sink->BeginFigure(Point{1, 1}, 0), E_ILLEGAL_METHOD_CALL);
}

TEST_F(GeometryTest, FiguresWrittenOutOfOrderAreReportedAtClose) {
  const auto graphics = make_graphics(8, 8);
  const auto path = new_path(graphics.get());
  ComPtr<__IGeometrySinkPublicNonVirtuals> sink;
  ASSERT_EQ(path->Open(sink.put()), S_OK);
  sink->AddLine(Point{1, 1});  // outside any figure
  // The misplaced line surfaces as Close's result, so callers have to check Close even when they
  // ignore the results of the sink's other members.
  EXPECT_EQ(sink->Close(), D2DERR_WRONG_STATE);
}

TEST_F(GeometryTest, ADrawnPathDrawsTheSameAgain) {
  const auto graphics = make_graphics(48, 48);
  const auto brush = make_brush(red);
  const auto path = make_square(graphics.get(), 8, 8, 24);
  const auto draw = [&] {
    return draw_pass(graphics.get(), [&] {
      EXPECT_EQ(graphics->DrawPathGeometryWithWidth(path.get(), brush.get(), 4.0f), S_OK);
    });
  };
  const Picture first = draw();
  const Picture second = draw();
  // A width of 4 is centred on the edge at y = 8, covering rows 6 to 9. Pixel (20, 20) is inside
  // the square, which an outline leaves empty.
  EXPECT_EQ(first.at(20, 8), opaque_red);
  EXPECT_EQ(first.at(20, 20), transparent);
  EXPECT_EQ(first, second);
  // Stroking must not write its outline back into the path; that would change the figure count.
  EXPECT_EQ(figures_of(path.get()), 1u);
}

TEST_F(GeometryTest, CurvesAndArcsStayWithinTheirHull) {
  const auto graphics = make_graphics(64, 64);
  const auto brush = make_brush(blue);
  const auto path = new_path(graphics.get());
  ComPtr<__IGeometrySinkPublicNonVirtuals> sink;
  ASSERT_EQ(path->Open(sink.put()), S_OK);
  sink->BeginFigure(Point{8, 32}, 0);
  sink->AddArc(Point{56, 32}, ABI::Windows::Foundation::Size{24, 24}, 0.0f, 1, 0);  // the upper half circle
  // Control point (32, 56) pulls the curve down halfway: at its middle y = 32 / 4 + 56 / 2 + 32 /
  // 4 = 44.
  sink->AddQuadraticBezier(QuadraticBezierSegment{{32, 56}, {8, 32}});
  sink->EndFigure(1);
  ASSERT_EQ(sink->Close(), S_OK);
  ComPtr<__IGeometryGroupPublicNonVirtuals> group;
  __IPathGeometryPublicNonVirtuals* paths[] = {path.get()};
  // A group of one path, so that FillGeometryGroup can fill it.
  ASSERT_EQ(graphics->CreateGeometryGroup(0, 1, paths, group.put()), S_OK);
  const Picture picture =
      draw_pass(graphics.get(), [&] { graphics->FillGeometryGroup(group.get(), brush.get()); });
  EXPECT_EQ(picture.at(32, 12), opaque_blue);  // under the arc's top at y = 8
  EXPECT_EQ(picture.at(32, 42), opaque_blue);  // above the curve's lowest point at y = 44
  EXPECT_EQ(picture.at(32, 6), transparent);
  EXPECT_EQ(picture.at(32, 46), transparent);
  // Its centre is about 29 from the circle's centre (32, 32), beyond the radius of 24, though
  // still inside the arc's bounding box.
  EXPECT_EQ(picture.at(10, 12), transparent);  // outside the circle
}

TEST_F(GeometryTest, CombiningTwoPathsWritesTheUnionIntoAThirdAndLeavesThem) {
  const auto graphics = make_graphics(48, 48);
  const auto a = make_square(graphics.get(), 4, 4, 20);
  // Spans 14 to 34 against 4 to 24 for the first square, so they share a 10 × 10 corner.
  const auto b = make_square(graphics.get(), 14, 14, 20);
  const auto combined = new_path(graphics.get());
  ComPtr<__IGeometrySinkPublicNonVirtuals> sink;
  ASSERT_EQ(combined->Open(sink.put()), S_OK);
  // The result goes into a sink the caller has opened, and the caller still has to close it before
  // the combined path is used.
  ASSERT_EQ(a->CombineWithGeometry(b.get(), 0, sink.get()), S_OK);
  ASSERT_EQ(sink->Close(), S_OK);
  const auto brush = make_brush(green);
  ComPtr<__IGeometryGroupPublicNonVirtuals> group;
  __IPathGeometryPublicNonVirtuals* paths[] = {combined.get()};
  ASSERT_EQ(graphics->CreateGeometryGroup(0, 1, paths, group.put()), S_OK);
  const Picture picture =
      draw_pass(graphics.get(), [&] { graphics->FillGeometryGroup(group.get(), brush.get()); });
  // 400 + 400 - 100 = 700: the shared corner counts once.
  EXPECT_EQ(picture.covered(), 20u * 20u * 2u - 10u * 10u);
  // Inside the shared corner, which an exclusive-or would have left empty.
  EXPECT_EQ(picture.at(18, 18), opaque_green);
  // The inputs keep their own figures and segments after being combined.
  EXPECT_EQ(figures_of(a.get()), 1u);
  EXPECT_EQ(segments_of(b.get()), 3u);
  EXPECT_EQ(a->CombineWithGeometry(nullptr, 0, sink.get()), E_POINTER);
}

TEST_F(GeometryTest, GroupsFillOverlapsByTheirFillMode) {
  const auto graphics = make_graphics(48, 48);
  const auto brush = make_brush(red);
  const auto outer = make_square(graphics.get(), 4, 4, 40);
  const auto inner = make_square(graphics.get(), 14, 14, 20);
  __IPathGeometryPublicNonVirtuals* paths[] = {outer.get(), inner.get()};
  // Makes a new group for each mode from the same two paths, so the fill mode is the one
  // difference between the pictures.
  const auto fill = [&](std::int32_t fill_mode) {
    ComPtr<__IGeometryGroupPublicNonVirtuals> group;
    EXPECT_EQ(graphics->CreateGeometryGroup(fill_mode, 2, paths, group.put()), S_OK);
    return draw_pass(graphics.get(), [&] { graphics->FillGeometryGroup(group.get(), brush.get()); });
  };
  const Picture alternate = fill(0);
  const Picture winding = fill(1);
  // (24, 24) lies in both squares. Two is even, so alternate leaves a hole; both run the same way
  // round, so winding counts 2, which is not zero, and fills it.
  EXPECT_EQ(alternate.at(24, 24), transparent);
  EXPECT_EQ(alternate.at(8, 8), opaque_red);
  EXPECT_EQ(winding.at(24, 24), opaque_red);
  EXPECT_EQ(winding.covered(), 40u * 40u);
}

TEST_F(GeometryTest, GroupsOfGroupsAndEmptyGroupsAreGroupsToo) {
  const auto graphics = make_graphics(32, 32);
  const auto brush = make_brush(blue);
  const auto left = make_square(graphics.get(), 0, 0, 8);
  const auto right = make_square(graphics.get(), 16, 0, 8);
  ComPtr<__IGeometryGroupPublicNonVirtuals> first, second, both, empty;
  __IPathGeometryPublicNonVirtuals* left_only[] = {left.get()};
  __IPathGeometryPublicNonVirtuals* right_only[] = {right.get()};
  ASSERT_EQ(graphics->CreateGeometryGroup(0, 1, left_only, first.put()), S_OK);
  ASSERT_EQ(graphics->CreateGeometryGroup(0, 1, right_only, second.put()), S_OK);
  __IGeometryGroupPublicNonVirtuals* groups[] = {first.get(), second.get()};
  ASSERT_EQ(graphics->CreateGeometryGroupFromGroups(1, 2, groups, both.put()), S_OK);
  // With a count of zero the array may be null, and the result is a real group that can be filled.
  ASSERT_EQ(graphics->CreateGeometryGroup(0, 0, nullptr, empty.put()), S_OK);
  const Picture picture = draw_pass(graphics.get(), [&] {
    graphics->FillGeometryGroup(both.get(), brush.get());
    graphics->FillGeometryGroup(empty.get(), brush.get());
  });
  // Two separate 8 × 8 squares; the empty group adds nothing.
  EXPECT_EQ(picture.covered(), 2u * 64u);
  // Drawn with a width, the group stays whole.
  const auto stroke = [&] {
    return draw_pass(graphics.get(),
                     [&] { graphics->DrawGeometryGroupWithWidth(both.get(), brush.get(), 2.0f); });
  };
  const Picture once = stroke();
  EXPECT_GT(once.covered(), 0u);
  // An equal second picture shows that stroking did not alter the group or the groups inside it.
  EXPECT_EQ(stroke(), once);
}

TEST_F(GeometryTest, AClosedPathFailsClosedEverywhere) {
  const auto graphics = make_graphics(8, 8);
  const auto path = make_square(graphics.get(), 0, 0, 4);
  ASSERT_EQ(path.as<ABI::Windows::Foundation::IClosable>()->Close(), S_OK);
  ComPtr<__IGeometrySinkPublicNonVirtuals> sink;
  EXPECT_EQ(path->Open(sink.put()), RO_E_CLOSED);
  std::uint32_t count = 0;
  EXPECT_EQ(path->GetFigureCount(&count), RO_E_CLOSED);
  // Closing twice succeeds, unlike the other members called on the closed path.
  EXPECT_EQ(path.as<ABI::Windows::Foundation::IClosable>()->Close(), S_OK);
  const auto brush = make_brush(red);
  ASSERT_EQ(graphics->BeginDraw(), S_OK);
  EXPECT_EQ(graphics->DrawPathGeometry(path.get(), brush.get()), RO_E_CLOSED);
  // The refused draw does not spoil the pass, which still ends normally.
  EXPECT_EQ(graphics->EndDraw(), S_OK);
}

TEST_F(GeometryTest, ADefaultPathCannotOpen) {
  // Activated through its factory, this path has no Graphics2D behind it, unlike those from
  // CreatePathGeometry.
  const auto path = activate<__IPathGeometryPublicNonVirtuals>(WinRT::RuntimeClass_PathGeometry);
  ComPtr<__IGeometrySinkPublicNonVirtuals> sink;
  EXPECT_EQ(path->Open(sink.put()), E_ILLEGAL_METHOD_CALL);
  EXPECT_FALSE(sink);
}

// One class that has a factory but no default construction. The member must be called name: the
// PrintTo template for table rows looks for it to print the row.
struct Refused {
  const char* name;
  std::u16string_view class_id;
};

const Refused refused[] = {
    {"GeometryGroup", WinRT::RuntimeClass_GeometryGroup},
    {"Geometry", WinRT::RuntimeClass_Geometry},
    {"GeometrySink", WinRT::RuntimeClass_GeometrySink},
    {"StrokeStyle", WinRT::RuntimeClass_StrokeStyle},
    {"DrawingStateBlock", WinRT::RuntimeClass_DrawingStateBlock},
    {"Bitmap", WinRT::RuntimeClass_Bitmap},
    {"Layer", WinRT::RuntimeClass_Layer},
};

class RefusedActivation : public ComponentTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedActivation, FailsNotImplemented) {
  ComPtr<IInspectable> instance;
  // factory_of expects S_OK itself, so this also checks that the class has a factory and that the
  // refusal comes from ActivateInstance.
  EXPECT_EQ(factory_of(GetParam().class_id)->ActivateInstance(instance.put()), E_NOTIMPL);
  EXPECT_FALSE(instance);
}

// The suffix becomes part of the test name, as in FailsNotImplemented/Layer, so row names must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Resources, RefusedActivation, ::testing::ValuesIn(refused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeometryTest, HandlesAndGroupsAreNotClosableAndNameTheirClass) {
  const auto graphics = make_graphics(8, 8);
  const auto path = make_square(graphics.get(), 0, 0, 4);
  __IPathGeometryPublicNonVirtuals* paths[] = {path.get()};
  ComPtr<__IGeometryGroupPublicNonVirtuals> group;
  ASSERT_EQ(graphics->CreateGeometryGroup(0, 1, paths, group.put()), S_OK);
  ComPtr<WinRT::__IStrokeStylePublicNonVirtuals> style;
  ASSERT_EQ(graphics->CreateStrokeStyle(0, 2, 1, 0, 0, 0, 10.0f, 0.0f, 0, nullptr, style.put()), S_OK);
  ComPtr<WinRT::__IDrawingStateBlockPublicNonVirtuals> block;
  // No pass has begun on this Graphics2D, and saving its state still succeeds.
  ASSERT_EQ(graphics->SaveDrawingState(block.put()), S_OK);
  // Plain pointers: group, style and block above must outlive the loop.
  const std::pair<IInspectable*, std::u16string_view> objects[] = {
      {group.get(), WinRT::RuntimeClass_GeometryGroup},
      {style.get(), WinRT::RuntimeClass_StrokeStyle},
      {block.get(), WinRT::RuntimeClass_DrawingStateBlock}};
  for (const auto& [object, class_id] : objects) {
    // as gives an empty pointer when the object does not answer the interface.
    EXPECT_FALSE(ComPtr<IInspectable>(object).as<ABI::Windows::Foundation::IClosable>());
    EXPECT_EQ(class_name_of(object), class_id);
  }
}

}  // namespace
}  // namespace tessalind::testing
