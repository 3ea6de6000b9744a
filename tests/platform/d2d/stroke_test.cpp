// Strokes through the device context: lines, rectangles, ellipses and geometries with
// stroke styles, and the stroke style objects themselves.

#include <gtest/gtest.h>

#include "tests/platform/d2d/device_stack.h"

namespace {

using tessalind::ComPtr;
using namespace tessalind::testing;

// Draws outlines with the device context and compares the covered pixels or the summed alpha with
// areas worked out by hand. Coordinates are mostly chosen so that stroke edges fall on pixel
// borders, which makes alpha exactly 0 or 255; curved outlines are compared by area with a
// tolerance. Styles come from the factory of the same render context that draws with them, and
// most variants are copies of one plain style with a field or two changed. The last test reads a
// style's properties back and then checks that inconsistent ones are refused.
ComPtr<ID2D1StrokeStyle1> make_style(RenderContext& r, const D2D1_STROKE_STYLE_PROPERTIES1& p,
                                     std::vector<float> dashes = {}) {
  ComPtr<ID2D1StrokeStyle1> style;
  // An empty list is passed as a null pointer with a count of zero, the form used for styles
  // without dashes of their own.
  EXPECT_EQ(r.factory->CreateStrokeStyle(&p, dashes.empty() ? nullptr : dashes.data(), UINT32(dashes.size()),
                                         style.put()),
            S_OK);
  return style;
}

// A valid solid style without dashes, so a case that copies it differs only in what it sets
// itself.
constexpr D2D1_STROKE_STYLE_PROPERTIES1 plain{D2D1_CAP_STYLE_FLAT,
                                              D2D1_CAP_STYLE_FLAT,
                                              D2D1_CAP_STYLE_FLAT,
                                              D2D1_LINE_JOIN_MITER,
                                              10.0f,
                                              D2D1_DASH_STYLE_SOLID,
                                              0.0f,
                                              D2D1_STROKE_TRANSFORM_TYPE_NORMAL};

TEST(DrawLine, StrokesExactlyItsWidthBetweenItsEndsWithFlatCaps) {
  RenderContext r(16, 8);
  r.context->BeginDraw();
  // A width of 2 around y = 4 reaches from 3 to 5, which fills rows 3 and 4 completely; flat caps
  // end the line at exactly 2 and 12.
  r.context->DrawLine({2, 4}, {12, 4}, r.brush(1, 1, 1).get(), 2.0f, nullptr);
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  const Pixels p = r.pixels();
  for (std::uint32_t y = 0; y < 8; ++y)
    for (std::uint32_t x = 0; x < 16; ++x) {
      const bool inside = x >= 2 && x < 12 && (y == 3 || y == 4);
      ASSERT_EQ(p.alpha(x, y), inside ? 255 : 0) << x << "," << y;
    }
}

TEST(DrawLine, CapsAndDashesFollowTheStrokeStyle) {
  struct Case {
    const char* what;
    D2D1_STROKE_STYLE_PROPERTIES1 properties;
    std::vector<float> dashes;
    std::vector<std::uint8_t> row;  // alpha along y = 4 for x = 0..19
  };
  D2D1_STROKE_STYLE_PROPERTIES1 square = plain;
  // With a half width of 1, the line from 4 to 16 grows to 3 to 17, so columns 3 to 16 are opaque.
  square.startCap = square.endCap = D2D1_CAP_STYLE_SQUARE;
  D2D1_STROKE_STYLE_PROPERTIES1 dashed = plain;
  dashed.dashStyle = D2D1_DASH_STYLE_DASH;
  D2D1_STROKE_STYLE_PROPERTIES1 custom = plain;
  custom.dashStyle = D2D1_DASH_STYLE_CUSTOM;
  // The offset counts in stroke widths, so 1 means 2 pixels: the pattern begins in its gap at x =
  // 4 and 5, and the first dash covers 6 and 7.
  custom.dashOffset = 1;
  const Case cases[] = {
      {"square caps reach half the width past each end", square, {}, {0,   0,   0,   255, 255, 255, 255,
                                                                      255, 255, 255, 255, 255, 255, 255,
                                                                      255, 255, 255, 0,   0,   0}},
      // Dash: 2 widths on, 2 off; the width is 2, so 4 pixels on, 4 off from x = 4.
      {"dashes in stroke widths", dashed, {}, {0, 0, 0,   0,   255, 255, 255, 255, 0, 0,
                                               0, 0, 255, 255, 255, 255, 0,   0,   0, 0}},
      // Custom (1, 1) shifted by one width: off first, then on.
      {"custom dashes with an offset", custom, {1, 1}, {0,   0,   0, 0, 0,   0,   255, 255, 0, 0,
                                                        255, 255, 0, 0, 255, 255, 0,   0,   0, 0}},
  };
  for (const Case& c : cases) {
    RenderContext r(20, 8);
    // Built anew for each case because the render context, and the factory reached through it, is
    // new as well.
    auto style = make_style(r, c.properties, c.dashes);
    r.context->BeginDraw();
    r.context->DrawLine({4, 4}, {16, 4}, r.brush(1, 1, 1).get(), 2.0f, style.get());
    ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK) << c.what;
    const Pixels p = r.pixels();
    // Row 4 is one of the two rows that the line covers in full, so alpha along it shows only
    // where the dashes and caps lie.
    for (std::uint32_t x = 0; x < 20; ++x) EXPECT_EQ(p.alpha(x, 4), c.row[x]) << c.what << " at x " << x;
  }
}

TEST(DrawRectangle, StrokesTheOutlineCentredOnTheEdges) {
  RenderContext r(64, 64);
  r.context->BeginDraw();
  const D2D1_RECT_F rect{10, 20, 40, 60};
  // Half the width falls on each side of an edge: the outer border runs from (9, 19) to (41, 61)
  // and the inner one from (11, 21) to (39, 59).
  r.context->DrawRectangle(&rect, r.brush(1, 1, 1).get(), 2.0f, nullptr);
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  const Pixels p = r.pixels();
  save_picture(p, "draw_rectangle");
  // Outer 32 × 42 minus inner 28 × 38.
  EXPECT_NEAR(p.covered_area(), 32.0 * 42 - 28 * 38, 0.01);
  EXPECT_EQ(p.alpha(9, 19), 255) << "the mitered corner";
  EXPECT_EQ(p.alpha(25, 40), 0) << "the inside";
  // The left side covers x from 9 to 11, so column 10 is its last opaque one and column 11 is
  // already inside.
  EXPECT_EQ(p.alpha(10, 40), 255);
  EXPECT_EQ(p.alpha(11, 40), 0);
}

TEST(DrawGeometry, StrokesAnEllipseAndAGroupsMembers) {
  RenderContext r(64, 64);
  ComPtr<ID2D1EllipseGeometry> ellipse;
  const D2D1_ELLIPSE e{{32, 32}, 20, 20};
  ASSERT_EQ(r.factory->CreateEllipseGeometry(&e, ellipse.put()), S_OK);
  r.context->BeginDraw();
  // The ring's area is π × (441 − 361), about 251; the check allows 1 percent because curved edges
  // are approximated.
  r.context->DrawGeometry(ellipse.get(), r.brush(1, 1, 1).get(), 2.0f, nullptr);
  ASSERT_EQ(r.context->EndDraw(nullptr, nullptr), S_OK);
  // A ring between radii 19 and 21.
  EXPECT_NEAR(r.pixels().covered_area(), 3.14159265 * (21 * 21 - 19 * 19), 3.14159265 * 80 * 0.01);

  // A second target keeps the ellipse's coverage out of the sum for the group.
  RenderContext g(64, 64);
  ComPtr<ID2D1RectangleGeometry> a, b;
  // Each outline is a 12 by 12 square minus an 8 by 8 one, 80 pixels. The squares lie far enough
  // apart that their strokes do not overlap, so the group gives 160.
  const D2D1_RECT_F ra{4, 4, 14, 14}, rb{30, 30, 40, 40};
  g.factory->CreateRectangleGeometry(&ra, a.put());
  g.factory->CreateRectangleGeometry(&rb, b.put());
  ID2D1Geometry* members[] = {a.get(), b.get()};
  ComPtr<ID2D1GeometryGroup> group;
  ASSERT_EQ(g.factory->CreateGeometryGroup(D2D1_FILL_MODE_WINDING, members, 2, group.put()), S_OK);
  g.context->BeginDraw();
  g.context->DrawGeometry(group.get(), g.brush(1, 1, 1).get(), 2.0f, nullptr);
  ASSERT_EQ(g.context->EndDraw(nullptr, nullptr), S_OK);
  EXPECT_NEAR(g.pixels().covered_area(), 2 * (12.0 * 12 - 8 * 8), 0.01);
}

TEST(StrokeStyle, KeepsItsPropertiesAndRefusesWhatItCannotStroke) {
  RenderContext r;
  // The three caps differ from each other, so a getter that returned the wrong one would be
  // noticed.
  D2D1_STROKE_STYLE_PROPERTIES1 p{D2D1_CAP_STYLE_FLAT,
                                  D2D1_CAP_STYLE_ROUND,
                                  D2D1_CAP_STYLE_SQUARE,
                                  D2D1_LINE_JOIN_MITER,
                                  10.0f,
                                  D2D1_DASH_STYLE_CUSTOM,
                                  0.5f,
                                  D2D1_STROKE_TRANSFORM_TYPE_HAIRLINE};
  auto style = make_style(r, p, {2, 1});
  EXPECT_EQ(style->GetStartCap(), D2D1_CAP_STYLE_FLAT);
  EXPECT_EQ(style->GetEndCap(), D2D1_CAP_STYLE_ROUND);
  EXPECT_EQ(style->GetDashCap(), D2D1_CAP_STYLE_SQUARE);
  EXPECT_EQ(style->GetLineJoin(), D2D1_LINE_JOIN_MITER);
  EXPECT_EQ(style->GetMiterLimit(), 10.0f);
  EXPECT_EQ(style->GetDashOffset(), 0.5f);
  EXPECT_EQ(style->GetStrokeTransformType(), D2D1_STROKE_TRANSFORM_TYPE_HAIRLINE);
  ASSERT_EQ(style->GetDashesCount(), 2u);
  // One entry longer than the two dashes and filled with 9, so the last check proves that the
  // surplus entry is written as zero and not left alone.
  float dashes[3] = {9, 9, 9};
  style->GetDashes(dashes, 3);
  EXPECT_EQ(dashes[0], 2.0f);
  EXPECT_EQ(dashes[1], 1.0f);
  EXPECT_EQ(dashes[2], 0.0f) << "past the dashes";
  EXPECT_TRUE(style.as<ID2D1StrokeStyle>());

  struct Case {
    const char* what;
    D2D1_STROKE_STYLE_PROPERTIES1 properties;
    std::vector<float> dashes;
  };
  // Two of these copies are not at fault by themselves: the solid style is refused for the dashes
  // passed along with it, and the negative case for the −1 in its list.
  D2D1_STROKE_STYLE_PROPERTIES1 bad_cap = plain, dashes_without_custom = plain, custom_without = plain,
                                negative = plain, nan_limit = plain;
  // The defined caps run from 0 to 3, so 4 is the first value outside the enumeration.
  bad_cap.endCap = static_cast<D2D1_CAP_STYLE>(4);
  custom_without.dashStyle = D2D1_DASH_STYLE_CUSTOM;
  negative.dashStyle = D2D1_DASH_STYLE_CUSTOM;
  // NaN makes every ordered comparison false, so a plain check for a limit that is too small would
  // let it through.
  nan_limit.miterLimit = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {{"an unknown cap", bad_cap, {}},
                        {"dashes with a solid style", dashes_without_custom, {1, 1}},
                        {"a custom style without dashes", custom_without, {}},
                        {"a negative dash", negative, {1, -1}},
                        {"a NaN miter limit", nan_limit, {}}};
  for (const Case& c : cases) {
    ComPtr<ID2D1StrokeStyle1> refused;
    EXPECT_EQ(r.factory->CreateStrokeStyle(&c.properties, c.dashes.empty() ? nullptr : c.dashes.data(),
                                           UINT32(c.dashes.size()), refused.put()),
              E_INVALIDARG)
        << c.what;
    // A refused call must also leave the output pointer empty, so callers never hold a half-made
    // style.
    EXPECT_FALSE(refused) << c.what;
  }
}

}  // namespace
