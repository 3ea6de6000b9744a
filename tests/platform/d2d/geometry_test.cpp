// Geometries: path geometries written through their sink (and what out-of-order writing
// does), counts, fills under both fill modes, arcs, groups, combining, bounds.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/com/com_object.h"
#include "tests/platform/d2d/device_stack.h"

namespace {

using tessalind::ComPtr;
using namespace tessalind::testing;

// Checks geometries mostly by measuring them: shapes are written through a sink or made by the
// factory, then drawn and their covered area compared with one worked out by hand, or queried for
// area, length, bounds, containment and relation. Writing follows a strict order: open the path
// once, set the fill mode outside any figure, begin, add to and end each figure, then close the
// sink. Until a close succeeds the path refuses counting, drawing, combining and transforming.
// Methods that write a result into a sink leave closing it to the caller.
constexpr double pi = 3.14159265358979;

// A closed, filled path of the given corners.
ComPtr<ID2D1PathGeometry> polygon(ID2D1Factory1* factory, std::initializer_list<D2D1_POINT_2F> corners,
                                  D2D1_FILL_MODE mode = D2D1_FILL_MODE_ALTERNATE) {
  ComPtr<ID2D1PathGeometry> path;
  EXPECT_EQ(factory->CreatePathGeometry(path.put()), S_OK);
  ComPtr<ID2D1GeometrySink> sink;
  EXPECT_EQ(path->Open(sink.put()), S_OK);
  // The fill mode comes before the first figure, because setting it inside one fails the path.
  sink->SetFillMode(mode);
  const D2D1_POINT_2F* p = corners.begin();
  sink->BeginFigure(p[0], D2D1_FIGURE_BEGIN_FILLED);
  // The first corner is the start point, so only the others are added as lines, and closing the
  // figure draws the last edge. At least one corner is needed, or the count would wrap around.
  sink->AddLines(p + 1, UINT32(corners.size() - 1));
  sink->EndFigure(D2D1_FIGURE_END_CLOSED);
  EXPECT_EQ(sink->Close(), S_OK);
  return path;
}

double filled_area(RenderContext& r, ID2D1Geometry* geometry) {
  r.context->BeginDraw();
  const D2D1_COLOR_F clear{0, 0, 0, 0};
  // Clearing removes what earlier calls drew, so one context can measure many geometries in turn.
  // The shape must fit the target, since whatever falls outside has no pixels to count.
  r.context->Clear(&clear);
  r.context->FillGeometry(geometry, r.brush(1, 1, 1).get(), nullptr);
  // FillGeometry returns nothing, so a geometry that can't be drawn shows up here.
  EXPECT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  return r.pixels().covered_area();
}

TEST(PathGeometry, IsWrittenOnceAndCountedAfterItsSinkCloses) {
  RenderContext r;
  ComPtr<ID2D1PathGeometry> path;
  ASSERT_EQ(r.factory->CreatePathGeometry(path.put()), S_OK);
  UINT32 count = 0;
  EXPECT_EQ(path->GetFigureCount(&count), D2DERR_WRONG_STATE) << "before Open";
  ComPtr<ID2D1GeometrySink> sink;
  ASSERT_EQ(path->Open(sink.put()), S_OK);
  ComPtr<ID2D1GeometrySink> second;
  // The refused second Open must not disturb the first sink, which goes on to write the whole
  // path.
  EXPECT_EQ(path->Open(second.put()), D2DERR_WRONG_STATE);
  sink->BeginFigure({0, 0}, D2D1_FIGURE_BEGIN_FILLED);
  sink->AddLine({10, 0});
  sink->AddLine({10, 10});
  sink->AddLine({0, 10});
  // The closing edge is not a segment of its own, so this square counts as three.
  sink->EndFigure(D2D1_FIGURE_END_CLOSED);
  EXPECT_EQ(path->GetSegmentCount(&count), D2DERR_WRONG_STATE) << "while open";
  const D2D1_BEZIER_SEGMENT curve{{1, 1}, {2, 2}, {3, 3}};
  sink->BeginFigure({20, 20}, D2D1_FIGURE_BEGIN_HOLLOW);
  sink->AddBezier(&curve);
  const D2D1_QUADRATIC_BEZIER_SEGMENT quads[] = {{{4, 4}, {5, 5}}, {{6, 6}, {7, 7}}};
  sink->AddQuadraticBeziers(quads, 2);
  // A count of zero adds nothing and is no error.
  sink->AddQuadraticBeziers(quads, 0);
  sink->EndFigure(D2D1_FIGURE_END_OPEN);
  ASSERT_EQ(sink->Close(), S_OK);
  EXPECT_EQ(sink->Close(), D2DERR_WRONG_STATE) << "a sink closes once";
  ASSERT_EQ(path->GetFigureCount(&count), S_OK);
  EXPECT_EQ(count, 2u);
  ASSERT_EQ(path->GetSegmentCount(&count), S_OK);
  // Three lines, one cubic and two quadratics, over both figures.
  EXPECT_EQ(count, 6u);
  EXPECT_EQ(path->GetFigureCount(nullptr), E_POINTER);

  // Streaming the path into another gives the same figures and segments.
  ComPtr<ID2D1PathGeometry> copy;
  ASSERT_EQ(r.factory->CreatePathGeometry(copy.put()), S_OK);
  ComPtr<ID2D1GeometrySink> copy_sink;
  ASSERT_EQ(copy->Open(copy_sink.put()), S_OK);
  // Stream leaves the receiving sink open, so closing it afterwards still succeeds.
  ASSERT_EQ(path->Stream(copy_sink.get()), S_OK);
  ASSERT_EQ(copy_sink->Close(), S_OK);
  copy->GetSegmentCount(&count);
  EXPECT_EQ(count, 6u);
  // The 100 is the filled 10 by 10 square alone.
  EXPECT_NEAR(filled_area(r, copy.get()), 100.0, 0.01) << "the hollow figure is not filled";
}

TEST(GeometrySink, CallsOutOfOrderFailThePathThatCloseReports) {
  struct Case {
    const char* what;
    // The writing methods return nothing, so a mistake can be seen only afterwards, in the result
    // of Close.
    std::function<void(ID2D1GeometrySink*)> write;
  };
  const D2D1_POINT_2F point{1, 1};
  const Case cases[] = {
      {"a line outside a figure", [&](ID2D1GeometrySink* s) { s->AddLine(point); }},
      {"a figure inside a figure",
       [&](ID2D1GeometrySink* s) {
         s->BeginFigure(point, D2D1_FIGURE_BEGIN_FILLED);
         s->BeginFigure(point, D2D1_FIGURE_BEGIN_FILLED);
         // The figure is ended properly, which leaves the nested begin as the only mistake.
         s->EndFigure(D2D1_FIGURE_END_OPEN);
       }},
      {"an end without a figure", [](ID2D1GeometrySink* s) { s->EndFigure(D2D1_FIGURE_END_CLOSED); }},
      {"closing inside a figure",
       [&](ID2D1GeometrySink* s) { s->BeginFigure(point, D2D1_FIGURE_BEGIN_FILLED); }},
      {"a fill mode inside a figure",
       [&](ID2D1GeometrySink* s) {
         s->BeginFigure(point, D2D1_FIGURE_BEGIN_FILLED);
         // The same call is valid before BeginFigure; its place inside the figure is what fails
         // the path.
         s->SetFillMode(D2D1_FILL_MODE_WINDING);
         s->EndFigure(D2D1_FIGURE_END_OPEN);
       }},
      {"lines from nowhere",
       [&](ID2D1GeometrySink* s) {
         s->BeginFigure(point, D2D1_FIGURE_BEGIN_FILLED);
         // Three points are promised behind a null pointer.
         s->AddLines(nullptr, 3);
         s->EndFigure(D2D1_FIGURE_END_OPEN);
       }},
      {"an unknown figure end",
       [&](ID2D1GeometrySink* s) {
         s->BeginFigure(point, D2D1_FIGURE_BEGIN_FILLED);
         // The value 5 is neither the open nor the closed figure end.
         s->EndFigure(static_cast<D2D1_FIGURE_END>(5));
       }},
  };
  for (const Case& c : cases) {
    // A new context for every case gives a target that nothing has drawn on, so the check for zero
    // area needs no Clear.
    RenderContext r;
    ComPtr<ID2D1PathGeometry> path;
    ASSERT_EQ(r.factory->CreatePathGeometry(path.put()), S_OK);
    ComPtr<ID2D1GeometrySink> sink;
    ASSERT_EQ(path->Open(sink.put()), S_OK);
    c.write(sink.get());
    EXPECT_EQ(sink->Close(), D2DERR_WRONG_STATE) << c.what;
    UINT32 count = 0;
    // After a failed close the path answers as if it had never been written.
    EXPECT_EQ(path->GetFigureCount(&count), D2DERR_WRONG_STATE) << c.what;
    r.context->BeginDraw();
    r.context->FillGeometry(path.get(), r.brush(1, 1, 1).get(), nullptr);
    // The drawing call accepts the path silently, and the error comes out when the batch ends.
    EXPECT_EQ(r.context->EndDraw(nullptr, nullptr), D2DERR_WRONG_STATE)
        << c.what << ": a failed path is not drawn";
    EXPECT_DOUBLE_EQ(r.pixels().covered_area(), 0.0) << c.what;
  }
}

TEST(FillGeometry, FillsTheAreaUnderEitherFillModeWithinOnePercent) {
  // The shapes reach coordinate 44, beyond the default target of 16 by 16.
  RenderContext r(64, 64);
  // A right triangle of legs 40: area 800.
  EXPECT_NEAR(filled_area(r, polygon(r.factory.get(), {{4, 4}, {44, 4}, {4, 44}}).get()), 800.0, 8.0);
  // Two nested squares turning the same way: a hole under alternate, solid under winding.
  for (const auto& [mode, expected] : {std::pair{D2D1_FILL_MODE_ALTERNATE, 40.0 * 40 - 20 * 20},
                                       std::pair{D2D1_FILL_MODE_WINDING, 40.0 * 40}}) {
    ComPtr<ID2D1PathGeometry> path;
    ASSERT_EQ(r.factory->CreatePathGeometry(path.put()), S_OK);
    ComPtr<ID2D1GeometrySink> sink;
    ASSERT_EQ(path->Open(sink.put()), S_OK);
    sink->SetFillMode(mode);
    // Inset 0 gives a square from 2 to 42 with side 40, and inset 10 one from 12 to 32 with side
    // 20. Inside the smaller one the winding count is 2: even, so alternate leaves it empty and
    // 1600 - 400 = 1200 remains, but not zero, so winding fills all 1600.
    for (const float inset : {0.0f, 10.0f}) {
      sink->BeginFigure({2 + inset, 2 + inset}, D2D1_FIGURE_BEGIN_FILLED);
      sink->AddLine({42 - inset, 2 + inset});
      sink->AddLine({42 - inset, 42 - inset});
      sink->AddLine({2 + inset, 42 - inset});
      sink->EndFigure(D2D1_FIGURE_END_CLOSED);
    }
    ASSERT_EQ(sink->Close(), S_OK);
    // The edges lie on whole pixels, so no pixel is partly covered and the tolerance can be tight.
    EXPECT_NEAR(filled_area(r, path.get()), expected, 0.01) << mode;
  }
}

TEST(GeometrySink, AddArcScalesRadiiThatCannotReachTheEndPoint) {
  RenderContext r(64, 64);
  ComPtr<ID2D1PathGeometry> path;
  ASSERT_EQ(r.factory->CreatePathGeometry(path.put()), S_OK);
  ComPtr<ID2D1GeometrySink> sink;
  ASSERT_EQ(path->Open(sink.put()), S_OK);
  // From (10, 30) to (50, 30) with radius 1: the radius becomes 20, a half disc of area 200π.
  sink->BeginFigure({10, 30}, D2D1_FIGURE_BEGIN_FILLED);
  // The end points are 40 apart, and an ellipse must span at least that, so both radii grow from 1
  // to 20. The area is then half of 400π.
  const D2D1_ARC_SEGMENT arc{{50, 30}, {1, 1}, 0, D2D1_SWEEP_DIRECTION_CLOCKWISE, D2D1_ARC_SIZE_SMALL};
  sink->AddArc(&arc);
  sink->EndFigure(D2D1_FIGURE_END_CLOSED);
  ASSERT_EQ(sink->Close(), S_OK);
  // The margin is one percent, as the curved edge covers pixels partly.
  EXPECT_NEAR(filled_area(r, path.get()), 200 * pi, 2 * pi);
  // Clockwise on screen (y down) from left to right passes above the chord.
  const Pixels p = r.pixels();
  // Both probes lie 10 from the middle of the chord, one on each side, so an arc swept the wrong
  // way would swap them.
  EXPECT_EQ(p.alpha(30, 20), 255);
  EXPECT_EQ(p.alpha(30, 40), 0);
}

TEST(GeometryGroup, FillsItsMembersTogetherUnderItsOwnFillMode) {
  RenderContext r(64, 64);
  // Two squares of area 900 overlap in the 10 by 10 corner from (20, 20) to (30, 30). Winding
  // counts that corner once, giving 1700; alternate leaves it out of both, giving 1600.
  ComPtr<ID2D1PathGeometry> a = polygon(r.factory.get(), {{0, 0}, {30, 0}, {30, 30}, {0, 30}});
  ComPtr<ID2D1PathGeometry> b = polygon(r.factory.get(), {{20, 20}, {50, 20}, {50, 50}, {20, 50}});
  ID2D1Geometry* members[] = {a.get(), b.get()};
  for (const auto& [mode, expected] : {std::pair{D2D1_FILL_MODE_WINDING, 900.0 * 2 - 100},
                                       std::pair{D2D1_FILL_MODE_ALTERNATE, 900.0 * 2 - 200}}) {
    ComPtr<ID2D1GeometryGroup> group;
    ASSERT_EQ(r.factory->CreateGeometryGroup(mode, members, 2, group.put()), S_OK);
    EXPECT_EQ(group->GetSourceGeometryCount(), 2u);
    EXPECT_NEAR(filled_area(r, group.get()), expected, 0.01) << mode;
    // A group of that group draws the same.
    ID2D1Geometry* inner[] = {group.get()};
    ComPtr<ID2D1GeometryGroup> outer;
    // With a single member, the outer group can match only if the inner group's own fill result is
    // kept.
    ASSERT_EQ(r.factory->CreateGeometryGroup(mode, inner, 1, outer.put()), S_OK);
    EXPECT_NEAR(filled_area(r, outer.get()), expected, 0.01) << mode;
  }
  ComPtr<ID2D1GeometryGroup> empty;
  // A null array is fine when the count is zero, and the group is valid but covers nothing.
  ASSERT_EQ(r.factory->CreateGeometryGroup(D2D1_FILL_MODE_WINDING, nullptr, 0, empty.put()), S_OK);
  EXPECT_DOUBLE_EQ(filled_area(r, empty.get()), 0.0);

  // Every RenderContext makes its own factory, so a path from this one is foreign to r.
  RenderContext other;
  ComPtr<ID2D1PathGeometry> foreign = polygon(other.factory.get(), {{0, 0}, {1, 0}, {1, 1}});
  ID2D1Geometry* mixed[] = {a.get(), foreign.get()};
  ComPtr<ID2D1GeometryGroup> refused;
  EXPECT_EQ(r.factory->CreateGeometryGroup(D2D1_FILL_MODE_WINDING, mixed, 2, refused.put()),
            D2DERR_WRONG_FACTORY);
  // A null member is an error of its own, even beside a valid one.
  ID2D1Geometry* with_null[] = {a.get(), nullptr};
  EXPECT_EQ(r.factory->CreateGeometryGroup(D2D1_FILL_MODE_WINDING, with_null, 2, refused.put()),
            E_INVALIDARG);
  EXPECT_FALSE(refused);
}

TEST(Geometry, GetBoundsOfShapesUnderATransform) {
  RenderContext r;
  ComPtr<ID2D1EllipseGeometry> ellipse;
  const D2D1_ELLIPSE e{{10, 20}, 5, 3};
  ASSERT_EQ(r.factory->CreateEllipseGeometry(&e, ellipse.put()), S_OK);
  D2D1_ELLIPSE back{};
  ellipse->GetEllipse(&back);
  EXPECT_EQ(back.radiusY, 3.0f);
  D2D1_RECT_F bounds{};
  // Scales by 2, then moves by 1: the centre (10, 20) becomes (21, 41) and the radii 5 and 3
  // become 10 and 6. That gives 11 to 31 across and 35 to 47 down.
  const D2D1_MATRIX_3X2_F moved{2, 0, 0, 2, 1, 1};
  ASSERT_EQ(ellipse->GetBounds(&moved, &bounds), S_OK);
  EXPECT_NEAR(bounds.left, 11, 0.05);
  EXPECT_NEAR(bounds.top, 35, 0.05);
  EXPECT_NEAR(bounds.right, 31, 0.05);
  EXPECT_NEAR(bounds.bottom, 47, 0.05);
  ComPtr<ID2D1PathGeometry> empty;
  ASSERT_EQ(r.factory->CreatePathGeometry(empty.put()), S_OK);
  ComPtr<ID2D1GeometrySink> sink;
  empty->Open(sink.put());
  // Closing a sink that received no figure is valid, and the path then counts as written.
  sink->Close();
  ASSERT_EQ(empty->GetBounds(nullptr, &bounds), S_OK);
  EXPECT_GT(bounds.left, bounds.right) << "an empty geometry has inverted bounds";
}

TEST(Geometry, CombineWithGeometryWritesTheOutlineOfTheResultIntoASink) {
  RenderContext r(64, 64);
  ComPtr<ID2D1PathGeometry> a = polygon(r.factory.get(), {{0, 0}, {30, 0}, {30, 30}, {0, 30}});
  ComPtr<ID2D1PathGeometry> b = polygon(r.factory.get(), {{20, 20}, {50, 20}, {50, 50}, {20, 50}});
  struct Case {
    D2D1_COMBINE_MODE mode;
    double area;
  };
  // The squares have area 900 each and share 100. Union is 1800 - 100, XOR leaves the shared part
  // out twice, and EXCLUDE keeps the part of a outside b, 900 - 100.
  for (const Case c : {Case{D2D1_COMBINE_MODE_UNION, 1700}, Case{D2D1_COMBINE_MODE_INTERSECT, 100},
                       Case{D2D1_COMBINE_MODE_XOR, 1600}, Case{D2D1_COMBINE_MODE_EXCLUDE, 800}}) {
    ComPtr<ID2D1PathGeometry> result;
    ASSERT_EQ(r.factory->CreatePathGeometry(result.put()), S_OK);
    ComPtr<ID2D1GeometrySink> sink;
    ASSERT_EQ(result->Open(sink.put()), S_OK);
    ASSERT_EQ(a->CombineWithGeometry(b.get(), c.mode, nullptr, 0.0f, sink.get()), S_OK) << c.mode;
    // A sink closes only once, so this success also shows that the combining call did not close
    // it.
    ASSERT_EQ(sink->Close(), S_OK);
    EXPECT_NEAR(filled_area(r, result.get()), c.area, 0.01) << c.mode;
  }
  // The input transform moves the second geometry first: disjoint squares make no intersection.
  ComPtr<ID2D1PathGeometry> result;
  ASSERT_EQ(r.factory->CreatePathGeometry(result.put()), S_OK);
  ComPtr<ID2D1GeometrySink> sink;
  ASSERT_EQ(result->Open(sink.put()), S_OK);
  // Moves b right by 40, to x from 60 to 90, well clear of a, which ends at 30.
  const D2D1_MATRIX_3X2_F away{1, 0, 0, 1, 40, 0};
  ASSERT_EQ(a->CombineWithGeometry(b.get(), D2D1_COMBINE_MODE_INTERSECT, &away, 0.0f, sink.get()), S_OK);
  ASSERT_EQ(sink->Close(), S_OK);
  // Starts at a value the path can't have, so the zero below must have been written by the call.
  UINT32 figures = 9;
  ASSERT_EQ(result->GetFigureCount(&figures), S_OK);
  // An empty result is still a valid closed path, with a count of zero and not an error.
  EXPECT_EQ(figures, 0u);
  // The inputs are unchanged.
  ASSERT_EQ(a->GetSegmentCount(&figures), S_OK);
  // Four corners make three added lines, the closing edge not being counted.
  EXPECT_EQ(figures, 3u);
  ComPtr<ID2D1PathGeometry> unclosed;
  ASSERT_EQ(r.factory->CreatePathGeometry(unclosed.put()), S_OK);
  EXPECT_EQ(result->Open(sink.put()), D2DERR_WRONG_STATE) << "a path opens once";
  // The call needs an open sink from a path not used before, so that the state of the input is the
  // only thing wrong.
  ComPtr<ID2D1PathGeometry> fresh;
  ASSERT_EQ(r.factory->CreatePathGeometry(fresh.put()), S_OK);
  ASSERT_EQ(fresh->Open(sink.put()), S_OK);
  EXPECT_EQ(a->CombineWithGeometry(unclosed.get(), D2D1_COMBINE_MODE_UNION, nullptr, 0, sink.get()),
            D2DERR_WRONG_STATE)
      << "a path never opened takes no part";
}

// Counts what a sink receives, for the members that write into one.
class CountingSink final : public tessalind::platform::ComObject<CountingSink, ID2D1SimplifiedGeometrySink> {
 public:
  void SetFillMode(D2D1_FILL_MODE) override {}
  void SetSegmentFlags(D2D1_PATH_SEGMENT) override {}
  void BeginFigure(D2D1_POINT_2F, D2D1_FIGURE_BEGIN) override { ++figures; }
  // Adds the number of segments, not of calls, so the total doesn't depend on how the caller
  // batches them.
  void AddLines(const D2D1_POINT_2F*, UINT32 count) override { lines += count; }
  void AddBeziers(const D2D1_BEZIER_SEGMENT*, UINT32 count) override { beziers += count; }
  void EndFigure(D2D1_FIGURE_END) override {}
  HRESULT Close() override { return S_OK; }
  // Nothing resets these, so each measurement needs a sink of its own.
  int figures = 0, lines = 0, beziers = 0;
};

TEST(Geometry, MeasuresItsFillAndItsLength) {
  RenderContext r;
  // A square of 10 with a square hole of 4 turning the same way.
  ComPtr<ID2D1PathGeometry> framed;
  ASSERT_EQ(r.factory->CreatePathGeometry(framed.put()), S_OK);
  ComPtr<ID2D1GeometrySink> sink;
  ASSERT_EQ(framed->Open(sink.put()), S_OK);
  // Sides of 10 and 4, the inner square from 3 to 7. No fill mode is set, and the hole relies on
  // the default being alternate; under winding the area would be 100.
  for (const auto& [from, to] : {std::pair{0.0f, 10.0f}, std::pair{3.0f, 7.0f}}) {
    sink->BeginFigure({from, from}, D2D1_FIGURE_BEGIN_FILLED);
    const D2D1_POINT_2F corners[] = {{to, from}, {to, to}, {from, to}};
    sink->AddLines(corners, 3);
    sink->EndFigure(D2D1_FIGURE_END_CLOSED);
  }
  ASSERT_EQ(sink->Close(), S_OK);
  float area = 0, length = 0;
  ASSERT_EQ(framed->ComputeArea(nullptr, 0, &area), S_OK);
  EXPECT_NEAR(area, 100 - 16, 1e-3);
  const D2D1_MATRIX_3X2_F doubled{2, 0, 0, 2, 0, 0};
  ASSERT_EQ(framed->ComputeArea(&doubled, 0, &area), S_OK);
  // Doubling both axes multiplies the area by 4, from 84 to 336.
  EXPECT_NEAR(area, 4 * (100 - 16), 1e-2);
  ASSERT_EQ(framed->ComputeLength(nullptr, 0, &length), S_OK);
  // Every side counts, the closing edges and the hole's outline included: 4 * 10 + 4 * 4.
  EXPECT_NEAR(length, 40 + 16, 1e-3);
  struct Probe {
    D2D1_POINT_2F point;
    bool inside;
  };
  // In order: in the frame, in the hole, outside the square, and in the frame close to its right
  // edge.
  for (const Probe& probe :
       {Probe{{1, 1}, true}, Probe{{5, 5}, false}, Probe{{11, 5}, false}, Probe{{9.5f, 2}, true}}) {
    // Starts nonzero, so the probes that expect false pass only if the call writes its answer.
    BOOL contains = 2;
    ASSERT_EQ(framed->FillContainsPoint(probe.point, nullptr, 0, &contains), S_OK);
    EXPECT_EQ(contains != 0, probe.inside) << probe.point.x << "," << probe.point.y;
  }
  BOOL contains = 0;
  // Doubled, the frame spans 0 to 20 and its hole 6 to 14, so (15, 15) is in the frame. Without
  // the transform the point would be outside altogether.
  ASSERT_EQ(framed->FillContainsPoint({15, 15}, &doubled, 0, &contains), S_OK);
  EXPECT_TRUE(contains) << "the point is tested against the transformed geometry";

  ComPtr<ID2D1EllipseGeometry> circle;
  const D2D1_ELLIPSE e{{0, 0}, 10, 10};
  ASSERT_EQ(r.factory->CreateEllipseGeometry(&e, circle.put()), S_OK);
  // The curve is measured through an approximation, so a fine tolerance of 0.01 is passed and the
  // result may be off by a thousandth.
  ASSERT_EQ(circle->ComputeArea(nullptr, 0.01f, &area), S_OK);
  EXPECT_NEAR(area, 100 * pi, 100 * pi * 0.001);
  ASSERT_EQ(circle->ComputeLength(nullptr, 0.01f, &length), S_OK);
  EXPECT_NEAR(length, 20 * pi, 20 * pi * 0.001);
}

TEST(Geometry, FindsThePointAtALengthWithItsTangent) {
  RenderContext r;
  ComPtr<ID2D1PathGeometry> corner;
  ASSERT_EQ(r.factory->CreatePathGeometry(corner.put()), S_OK);
  ComPtr<ID2D1GeometrySink> sink;
  ASSERT_EQ(corner->Open(sink.put()), S_OK);
  sink->BeginFigure({0, 0}, D2D1_FIGURE_BEGIN_HOLLOW);
  sink->AddLine({10, 0});
  sink->AddLine({10, 10});
  // The path stays open, so its length is 20. A closing edge would lengthen it and move the point
  // that the largest length finds.
  sink->EndFigure(D2D1_FIGURE_END_OPEN);
  ASSERT_EQ(sink->Close(), S_OK);
  struct Case {
    float length;
    D2D1_POINT_2F point, tangent;
  };
  // Length 4 lies on the first line, and 15 lies 5 along the second. A negative length is held at
  // the start and one past 20 at the end, each with the tangent of the line found there.
  for (const Case& c : {Case{4, {4, 0}, {1, 0}}, Case{15, {10, 5}, {0, 1}}, Case{-3, {0, 0}, {1, 0}},
                        Case{99, {10, 10}, {0, 1}}}) {
    D2D1_POINT_2F point{}, tangent{};
    ASSERT_EQ(corner->ComputePointAtLength(c.length, nullptr, 0, &point, &tangent), S_OK);
    EXPECT_NEAR(point.x, c.point.x, 1e-4) << c.length;
    EXPECT_NEAR(point.y, c.point.y, 1e-4) << c.length;
    EXPECT_NEAR(tangent.x, c.tangent.x, 1e-4) << c.length;
    EXPECT_NEAR(tangent.y, c.tangent.y, 1e-4) << c.length;
  }
}

TEST(Geometry, SimplifyAndOutlineRewriteTheFiguresIntoASink) {
  RenderContext r;
  ComPtr<ID2D1EllipseGeometry> circle;
  const D2D1_ELLIPSE e{{20, 20}, 10, 10};
  ASSERT_EQ(r.factory->CreateEllipseGeometry(&e, circle.put()), S_OK);
  ComPtr<ID2D1PathGeometry> curved;
  ASSERT_EQ(r.factory->CreatePathGeometry(curved.put()), S_OK);
  ComPtr<ID2D1GeometrySink> curve_sink;
  ASSERT_EQ(curved->Open(curve_sink.put()), S_OK);
  curve_sink->BeginFigure({0, 0}, D2D1_FIGURE_BEGIN_FILLED);
  const D2D1_QUADRATIC_BEZIER_SEGMENT quadratic{{10, 20}, {20, 0}};
  curve_sink->AddQuadraticBezier(&quadratic);
  curve_sink->EndFigure(D2D1_FIGURE_END_CLOSED);
  ASSERT_EQ(curve_sink->Close(), S_OK);
  // One sink for each call, because the counts add up.
  CountingSink cubics, lines;
  ASSERT_EQ(curved->Simplify(D2D1_GEOMETRY_SIMPLIFICATION_OPTION_CUBICS_AND_LINES, nullptr, 0, &cubics),
            S_OK);
  EXPECT_EQ(cubics.figures, 1);
  // A quadratic curve can be written exactly as one cubic, so it needs no splitting.
  EXPECT_EQ(cubics.beziers, 1) << "the quadratic as the cubic it is";
  ASSERT_EQ(circle->Simplify(D2D1_GEOMETRY_SIMPLIFICATION_OPTION_LINES, nullptr, 0, &lines), S_OK);
  EXPECT_EQ(lines.figures, 1);
  EXPECT_EQ(lines.beziers, 0);
  // How many lines stand for the circle depends on the tolerance, so only a lower bound is
  // checked.
  EXPECT_GT(lines.lines, 8);

  // A self-overlapping square (the same square twice) outlines to one figure of its area.
  ComPtr<ID2D1PathGeometry> twice = polygon(r.factory.get(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  ComPtr<ID2D1PathGeometry> result;
  ASSERT_EQ(r.factory->CreatePathGeometry(result.put()), S_OK);
  ComPtr<ID2D1GeometrySink> sink;
  ASSERT_EQ(result->Open(sink.put()), S_OK);
  ID2D1Geometry* both[] = {twice.get(), twice.get()};
  ComPtr<ID2D1GeometryGroup> group;
  // Both members wind the same way, so the count inside is 2. Winding fills that, whereas
  // alternate would cancel the square out and leave nothing to outline.
  ASSERT_EQ(r.factory->CreateGeometryGroup(D2D1_FILL_MODE_WINDING, both, 2, group.put()), S_OK);
  ASSERT_EQ(group->Outline(nullptr, 0, sink.get()), S_OK);
  ASSERT_EQ(sink->Close(), S_OK);
  UINT32 figures = 0;
  ASSERT_EQ(result->GetFigureCount(&figures), S_OK);
  EXPECT_EQ(figures, 1u);
  float area = 0;
  ASSERT_EQ(result->ComputeArea(nullptr, 0, &area), S_OK);
  // Together with the single figure, this shows that the doubled edges were merged and not written
  // twice.
  EXPECT_NEAR(area, 100, 1e-3);
  // The options are 0 and 1, so 2 names none of them.
  EXPECT_EQ(circle->Simplify(static_cast<D2D1_GEOMETRY_SIMPLIFICATION_OPTION>(2), nullptr, 0, &lines),
            E_INVALIDARG);
}

TEST(Geometry, CompareWithGeometryTellsHowTheFillsLie) {
  RenderContext r;
  ComPtr<ID2D1PathGeometry> square = polygon(r.factory.get(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  ComPtr<ID2D1PathGeometry> inner = polygon(r.factory.get(), {{2, 2}, {8, 2}, {8, 8}, {2, 8}});
  ComPtr<ID2D1PathGeometry> beside = polygon(r.factory.get(), {{20, 0}, {30, 0}, {30, 10}, {20, 10}});
  ComPtr<ID2D1PathGeometry> across = polygon(r.factory.get(), {{5, 5}, {15, 5}, {15, 15}, {5, 15}});
  // Shifts beside from x 20 to 30 onto 0 to 10, exactly over square. Equal fills are reported as
  // contained.
  const D2D1_MATRIX_3X2_F onto_square{1, 0, 0, 1, -20, 0};
  struct Case {
    const char* what;
    ID2D1PathGeometry* self;
    ID2D1PathGeometry* input;
    const D2D1_MATRIX_3X2_F* transform;
    D2D1_GEOMETRY_RELATION expected;
  };
  // The relation is read from self towards the input: the same nested pair gives IS_CONTAINED when
  // inner asks and CONTAINS when square asks.
  const Case cases[] = {
      {"apart", square.get(), beside.get(), nullptr, D2D1_GEOMETRY_RELATION_DISJOINT},
      {"moved onto it", square.get(), beside.get(), &onto_square, D2D1_GEOMETRY_RELATION_IS_CONTAINED},
      {"inside", inner.get(), square.get(), nullptr, D2D1_GEOMETRY_RELATION_IS_CONTAINED},
      {"around", square.get(), inner.get(), nullptr, D2D1_GEOMETRY_RELATION_CONTAINS},
      {"across", square.get(), across.get(), nullptr, D2D1_GEOMETRY_RELATION_OVERLAP},
  };
  for (const Case& c : cases) {
    // Starts at UNKNOWN, which no case expects, so an answer that was never written fails.
    D2D1_GEOMETRY_RELATION relation = D2D1_GEOMETRY_RELATION_UNKNOWN;
    ASSERT_EQ(c.self->CompareWithGeometry(c.input, c.transform, 0, &relation), S_OK) << c.what;
    EXPECT_EQ(relation, c.expected) << c.what;
  }
}

TEST(TransformedGeometry, FillsAndMeasuresItsSourceUnderTheTransform) {
  RenderContext r(64, 64);
  // A half disc of radius 10 written with an arc, and its image under a shear and a stretch.
  ComPtr<ID2D1PathGeometry> half;
  ASSERT_EQ(r.factory->CreatePathGeometry(half.put()), S_OK);
  ComPtr<ID2D1GeometrySink> sink;
  ASSERT_EQ(half->Open(sink.put()), S_OK);
  sink->BeginFigure({-10, 0}, D2D1_FIGURE_BEGIN_FILLED);
  // Clockwise with y down, the arc from (-10, 0) to (10, 0) passes through (0, -10), so the filled
  // half has negative y. Its area is 50π, about 157.
  const D2D1_ARC_SEGMENT arc{{10, 0}, {10, 10}, 0, D2D1_SWEEP_DIRECTION_CLOCKWISE, D2D1_ARC_SIZE_SMALL};
  sink->AddArc(&arc);
  sink->EndFigure(D2D1_FIGURE_END_CLOSED);
  ASSERT_EQ(sink->Close(), S_OK);
  struct Case {
    const char* what;
    D2D1_MATRIX_3X2_F transform;
    // The size of the determinant without its sign, since area can't be negative. The mirrored
    // case has -1.5 * 1.5 = -2.25 and is listed as 2.25.
    double determinant;
  };
  // Each transform ends by moving the origin to (32, 32), the middle of the target, so that no
  // shape is cut off at an edge when drawn.
  const Case cases[] = {{"moved", {1, 0, 0, 1, 32, 32}, 1},
                        {"stretched", {2, 0, 0, 0.5f, 32, 32}, 1},
                        {"sheared", {1, 0, 0.5f, 1, 32, 32}, 1},
                        {"mirrored and scaled", {-1.5f, 0, 0, 1.5f, 32, 32}, 2.25},
                        {"rotated", {0.6f, 0.8f, -0.8f, 0.6f, 32, 32}, 1}};
  for (const Case& c : cases) {
    ComPtr<ID2D1TransformedGeometry> mapped;
    ASSERT_EQ(r.factory->CreateTransformedGeometry(half.get(), &c.transform, mapped.put()), S_OK) << c.what;
    float area = 0;
    ASSERT_EQ(mapped->ComputeArea(nullptr, 0.01f, &area), S_OK) << c.what;
    // Area scales with the determinant, and so does the margin of 0.2 percent.
    EXPECT_NEAR(area, 50 * pi * c.determinant, 50 * pi * c.determinant * 0.002) << c.what;
    // The point of the half disc's top, mapped, is inside; its image below the chord is not.
    BOOL inside = false, outside = true;
    // This is (0, -5) put through the matrix by hand; with x at 0 the first row drops out. For the
    // shear it gives (-2.5 + 32, -5 + 32) = (29.5, 27).
    const D2D1_POINT_2F top{-5 * c.transform._21 + c.transform._31, -5 * c.transform._22 + c.transform._32};
    const D2D1_POINT_2F below{5 * c.transform._21 + c.transform._31, 5 * c.transform._22 + c.transform._32};
    ASSERT_EQ(mapped->FillContainsPoint(top, nullptr, 0, &inside), S_OK);
    ASSERT_EQ(mapped->FillContainsPoint(below, nullptr, 0, &outside), S_OK);
    EXPECT_TRUE(inside) << c.what;
    EXPECT_FALSE(outside) << c.what;
    // Drawn within the drawing tolerance's chords: about a pixel short on so small a disc.
    EXPECT_NEAR(filled_area(r, mapped.get()), 50 * pi * c.determinant, 50 * pi * c.determinant * 0.02)
        << c.what;
  }
  ComPtr<ID2D1TransformedGeometry> mapped;
  const D2D1_MATRIX_3X2_F moved{1, 0, 0, 1, 5, 0};
  ASSERT_EQ(r.factory->CreateTransformedGeometry(half.get(), &moved, mapped.put()), S_OK);
  ComPtr<ID2D1Geometry> source;
  mapped->GetSourceGeometry(source.put());
  // The source comes back as the very object passed in, not as a copy.
  EXPECT_EQ(source.get(), half.as<ID2D1Geometry>().get());
  D2D1_MATRIX_3X2_F back{};
  mapped->GetTransform(&back);
  EXPECT_EQ(back._31, 5.0f);
  ComPtr<ID2D1PathGeometry> open_path;
  ASSERT_EQ(r.factory->CreatePathGeometry(open_path.put()), S_OK);
  ComPtr<ID2D1TransformedGeometry> refused;
  // The source's state is checked when the transformed geometry is created, not left until it is
  // drawn.
  EXPECT_EQ(r.factory->CreateTransformedGeometry(open_path.get(), &moved, refused.put()), D2DERR_WRONG_STATE);
  EXPECT_EQ(r.factory->CreateTransformedGeometry(nullptr, &moved, refused.put()), E_INVALIDARG);
}

}  // namespace
