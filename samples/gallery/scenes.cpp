/*
 * Draws a set of fixed demonstration pictures on a Graphics2D and lists them in one table. Each
 * picture is a function that first paints the background and then lays its shapes over it at
 * literal coordinates, so the order of the calls decides what covers what. Transform, DPI, layers
 * and clips are state held by the graphics object, not by a single draw call, so the functions
 * that use them depend on the order in which they are set, popped or restored. The small helpers
 * at the top keep stroking, filling and star building in one place, and scenes() hands the
 * finished table to callers.
 */
#include "scenes.h"

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace gallery {

namespace {

using tessalind::ArcSize;
using tessalind::GraphicBrush;
using tessalind::Graphics2D;
using tessalind::PathGeometry;
using tessalind::SweepDirection;

constexpr float pi = std::numbers::pi_v<float>;

// width is in drawing units before the current transform, so a scale set on g can widen the line,
// depending on the transform type in s. Leaving s out passes a null style, as the thin guide and
// outline strokes do.
void stroke(const Graphics2D& g, const PathGeometry& p, const GraphicBrush& b, float width,
            const tessalind::StrokeStyle& s = nullptr) {
  g.DrawPathGeometryWithStyle(p, b, width, s);
}
// A path is filled as a group of one.
void fill(const Graphics2D& g, const PathGeometry& p, const GraphicBrush& b) {
  // The span borrows the caller's p for the length of the call, so nothing is copied into an array
  // first. Alternate fill matters for paths that cross themselves: areas enclosed twice stay
  // empty.
  g.FillGeometryGroup(g.CreateGeometryGroup(tessalind::FillMode::Alternate, std::span(&p, 1)), b);
}

// A regular star of `points` tips around (cx, cy).
PathGeometry star(const Graphics2D& g, float cx, float cy, float r, int points, int step) {
  std::vector<Point> tips;
  for (int i = 0; i < points; ++i) {
    // Starts at -pi/2, straight up on the screen since y grows downwards, and jumps step tips at a
    // time. With points 5 and step 2 the order is 0, 2, 4, 1, 3, whose edges cross into a
    // pentagram. The two numbers must share no factor: 6 and 2 would visit 0, 2, 4 twice and miss
    // the other tips.
    const float a = -pi / 2 + 2 * pi * static_cast<float>(i * step % points) / static_cast<float>(points);
    tips.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return polygon(g, tips);
}

void fills_and_antialiasing(const Graphics2D& g) {
  background(g);
  g.FillRectangle(brush(220, 60, 60), 16, 16, 80, 60);
  g.FillRectangle(brush(60, 120, 220, 160), 56, 46, 80, 60);
  g.FillEllipse(brush(40, 170, 90), 200, 60, 44, 34);
  g.FillEllipse(brush(250, 190, 30, 140), 240, 90, 40, 40);
  // Slivers at quarter-pixel offsets: coverage turns into partial alpha at the edges.
  const GraphicBrush ink = brush(30, 30, 30);
  // Widths cycle through 0.25, 0.5, 0.75 and 1 while the left edge moves on by a quarter pixel
  // each time. For i = 2 the sliver runs from 40.5 to 41.25, covering half of one pixel column and
  // a quarter of the next.
  for (int i = 0; i < 12; ++i)
    g.FillRectangle(ink, 16.0f + static_cast<float>(i) * 12.25f, 130,
                    0.25f + 0.25f * static_cast<float>(i % 4), 50);
  // Filled through the Alternate group, so the pentagon in the middle of the star, which its
  // outline encloses twice, shows the background.
  fill(g, star(g, 260, 160, 34, 5, 2), brush(150, 60, 200, 200));
}

void stroke_caps(const Graphics2D& g) {
  background(g);
  const GraphicBrush ink = brush(40, 60, 120);
  const GraphicBrush guide = brush(230, 80, 80);
  const CapStyle caps[] = {CapStyle::Flat, CapStyle::Square, CapStyle::Round, CapStyle::Triangle};
  for (int i = 0; i < 4; ++i) {
    // Rows at 36, 80, 124 and 168: the 22-unit strokes reach 11 units to each side, leaving 22
    // units clear between neighbours.
    const float y = 36.0f + 44.0f * static_cast<float>(i);
    const PathGeometry line = polyline(g, {{60, y}, {260, y}});
    stroke(g, line, ink, 22.0f,
           style(g, caps[i], caps[i], CapStyle::Flat, LineJoin::Miter, DashStyle::Solid));
    // Drawn after the thick stroke, or it would be hidden. It shows where the path really ends, at
    // x = 60 and 260, so what the ink adds beyond that is the cap; a square cap adds half the
    // width, 11 units.
    stroke(g, line, guide, 1.0f);
  }
}

void stroke_joins(const Graphics2D& g) {
  background(g);
  const GraphicBrush ink = brush(30, 120, 90);
  const GraphicBrush guide = brush(230, 80, 80);
  const LineJoin joins[] = {LineJoin::Miter, LineJoin::Bevel, LineJoin::Round, LineJoin::MiterOrBevel};
  for (int i = 0; i < 4; ++i) {
    const float x = 14.0f + 78.0f * static_cast<float>(i);
    // The corners are sharp on purpose, about 19 to 23 degrees. A full miter there would be some 5
    // to 6 times the stroke width, well past the limit of 2 given below, so the limit takes
    // effect; blunter corners could hide the difference between Miter and MiterOrBevel.
    const PathGeometry zigzag = polyline(g, {{x, 170}, {x + 20, 40}, {x + 40, 150}, {x + 60, 60}});
    stroke(g, zigzag, ink, 14.0f,
           style(g, CapStyle::Flat, CapStyle::Flat, CapStyle::Flat, joins[i], DashStyle::Solid,
                 StrokeTransformType::Normal, 2.0f));
    stroke(g, zigzag, guide, 1.0f);
  }
}

void stroke_dashes(const Graphics2D& g) {
  background(g);
  const GraphicBrush ink = brush(120, 50, 140);
  const DashStyle dashes[] = {DashStyle::Solid,   DashStyle::Dash,       DashStyle::Dot,
                              DashStyle::DashDot, DashStyle::DashDotDot, DashStyle::Custom};
  // Only Custom passes a list of lengths, which alternates dash and gap: 4 on, 1 off, 0.5 on, 1
  // off. The 10 and 0 before it are the miter limit and the dash offset, spelled out just to reach
  // that last argument.
  for (int i = 0; i < 6; ++i) {
    const float y = 22.0f + 30.0f * static_cast<float>(i);
    const PathGeometry line = polyline(g, {{24, y}, {296, y}});
    const tessalind::StrokeStyle dashed =
        dashes[i] == DashStyle::Custom
            ? style(g, CapStyle::Flat, CapStyle::Flat, CapStyle::Round, LineJoin::Miter, DashStyle::Custom,
                    StrokeTransformType::Normal, 10, 0, {4, 1, 0.5f, 1})
            : style(g, CapStyle::Flat, CapStyle::Flat, CapStyle::Round, LineJoin::Miter, dashes[i]);
    stroke(g, line, ink, 8.0f, dashed);
  }
}

void hairline_stroke(const Graphics2D& g) {
  background(g);
  const GraphicBrush ink = brush(20, 20, 20);
  const PathGeometry square = polygon(g, {{0, 0}, {40, 0}, {40, 40}, {0, 40}});
  const tessalind::StrokeStyle normal_style =
      style(g, CapStyle::Flat, CapStyle::Flat, CapStyle::Flat, LineJoin::Miter, DashStyle::Solid,
            StrokeTransformType::Normal);
  const tessalind::StrokeStyle hair = style(g, CapStyle::Flat, CapStyle::Flat, CapStyle::Flat,
                                            LineJoin::Miter, DashStyle::Solid, StrokeTransformType::Hairline);
  // The same 2-unit stroke under a 3× scale: normal grows with it, hairline stays one pixel.
  g.Transform(tessalind::Matrix(3, 0, 0, 3, 20, 40));
  stroke(g, square, ink, 2.0f, normal_style);
  // Replaces the previous matrix instead of adding to it, so the second square starts at x = 180
  // with the same 3× scale.
  g.Transform(tessalind::Matrix(3, 0, 0, 3, 180, 40));
  stroke(g, square, ink, 2.0f, hair);
  // Clears the transform, which would otherwise stay on g and move whatever is drawn next.
  g.Transform(nullptr);
}

void paths_curves_arcs(const Graphics2D& g) {
  background(g);
  const PathGeometry wave = path(g, [](const tessalind::GeometrySink& s) {
    s.BeginFigure(Point{16, 60}, tessalind::FigureBegin::Hollow);
    const tessalind::BezierSegment curves[] = {{{56, 0}, {96, 120}, {136, 60}},
                                               {{176, 0}, {216, 120}, {256, 60}}};
    // The count must match the array. Each segment starts where the last one ended, and the curves
    // meet smoothly at (136, 60) because the control points around it, (96, 120) and (176, 0),
    // mirror each other about that point.
    s.AddBeziers(curves, 2);
    s.AddQuadraticBezier({{286, 20}, {304, 60}});
    s.EndFigure(tessalind::FigureEnd::Open);
  });
  stroke(g, wave, brush(200, 70, 40), 4.0f,
         style(g, CapStyle::Round, CapStyle::Round, CapStyle::Flat, LineJoin::Round, DashStyle::Solid));
  // The four arcs between two points: small and large, each way round.
  const GraphicBrush colours[] = {brush(40, 120, 200), brush(40, 170, 90), brush(220, 150, 30),
                                  brush(170, 60, 170)};
  // The two bits of i choose the arc: 0 is small counter-clockwise, 1 small clockwise, 2 large
  // counter-clockwise, 3 large clockwise.
  for (int i = 0; i < 4; ++i) {
    const float x = 20.0f + 76.0f * static_cast<float>(i);
    const PathGeometry arc = path(g, [&](const tessalind::GeometrySink& s) {
      s.BeginFigure(Point{x, 150}, tessalind::FigureBegin::Filled);
      // The end points are 44 apart, so the radius has to be at least 22 for a circle to pass
      // through both. At 28 the centre lies about 17 units off the chord, which makes the small
      // arc about 11 units high and the large one about 45.
      s.AddArc(Point{x + 44, 150}, Size{28, 28}, 0.0f,
               i % 2 ? SweepDirection::Clockwise : SweepDirection::CounterClockwise,
               i / 2 ? ArcSize::Large : ArcSize::Small);
      s.EndFigure(tessalind::FigureEnd::Closed);
    });
    fill(g, arc, colours[i]);
    stroke(g, arc, brush(30, 30, 30), 1.5f);
  }
}

void combined_geometries(const Graphics2D& g) {
  background(g);
  const GraphicBrush fill_brush = brush(60, 110, 200);
  const GraphicBrush outline = brush(200, 200, 210);
  const tessalind::CombineMode modes[] = {tessalind::CombineMode::Union, tessalind::CombineMode::Intersect,
                                          tessalind::CombineMode::Xor, tessalind::CombineMode::Exclude};
  for (int i = 0; i < 4; ++i) {
    const tessalind::CombineMode mode = modes[i];
    const float x = 16.0f + 76.0f * static_cast<float>(i);
    const PathGeometry a = circle(g, x + 24, 70, 24);
    // The rectangle's left edge runs through the circle's centre, so each shape has a part of its
    // own as well as a shared one and the four modes give four different results.
    const PathGeometry b = polygon(g, {{x + 24, 50}, {x + 64, 50}, {x + 64, 100}, {x + 24, 100}});
    // The result is written into the sink of a new path, leaving a and b unchanged for the
    // outlines below. Which shape is the receiver matters for Exclude alone, which takes b away
    // from a.
    const PathGeometry combined =
        path(g, [&](const tessalind::GeometrySink& sink) { a.CombineWithGeometry(b, mode, sink); });
    stroke(g, a, outline, 1.0f);
    stroke(g, b, outline, 1.0f);
    fill(g, combined, fill_brush);
    stroke(g, combined, brush(20, 30, 60), 1.5f);
  }
}

void geometry_groups(const Graphics2D& g) {
  background(g);
  const GraphicBrush fill_brush = brush(200, 60, 90);
  const tessalind::FillMode fill_modes[] = {tessalind::FillMode::Alternate, tessalind::FillMode::Winding};
  for (int i = 0; i < 2; ++i) {
    const tessalind::FillMode fill_mode = fill_modes[i];
    const float x = 10.0f + 155.0f * static_cast<float>(i);
    // The bar crosses the star's upper part, and both outlines run clockwise on the screen, so
    // their windings add up instead of cancelling. Winding therefore fills the overlaps and the
    // star's centre, while Alternate leaves the doubly covered areas empty.
    const PathGeometry parts[] = {star(g, x + 75, 100, 70, 5, 2),
                                  polygon(g, {{x + 20, 30}, {x + 130, 30}, {x + 130, 60}, {x + 20, 60}})};
    const tessalind::GeometryGroup group = g.CreateGeometryGroup(fill_mode, parts);
    g.FillGeometryGroup(group, fill_brush);
    g.DrawGeometryGroupWithWidth(group, brush(40, 20, 30), 1.5f);
  }
}

void layers_and_masks(const Graphics2D& g) {
  background(g);
  const GraphicBrush stripe = brush(40, 90, 180);
  const GraphicBrush other = brush(230, 130, 30);
  const auto stripes = [&](float x) {
    for (int i = 0; i < 10; ++i)
      g.FillRectangle(i % 2 ? stripe : other, x + 10.0f * static_cast<float>(i), 30, 10, 140);
  };
  // Leaves the layer open on g: every call needs its own PopLayer after the content is drawn. A
  // null mask or brush means that effect is not used, so each column shows one effect alone.
  const auto layer = [&](float opacity, const tessalind::Object& mask, const GraphicBrush& opacity_brush) {
    const tessalind::LayerParameters parameters;
    parameters.ContentBounds(Rect{0, 0, 320, 200});
    parameters.Opacity(opacity);
    parameters.GeometricMask(mask);
    parameters.OpacityBrush(opacity_brush);
    g.PushLayer(parameters);
  };
  // A circle mask, an opacity of 0.4, and an opacity brush of alpha 96.
  const PathGeometry mask = circle(g, 60, 100, 50);
  layer(1.0f, mask, nullptr);
  stripes(10);
  g.PopLayer();
  layer(0.4f, nullptr, nullptr);
  stripes(115);
  g.PopLayer();
  // Alpha 96 of 255 is about 0.38, so this column comes out close to the 0.4 opacity of the one
  // before.
  layer(1.0f, nullptr, brush(0, 0, 0, 96));
  stripes(215);
  g.PopLayer();
}

void clips(const Graphics2D& g) {
  background(g);
  const GraphicBrush stripe = brush(60, 150, 90);
  const GraphicBrush other = brush(200, 60, 60);
  const GraphicBrush frame = brush(30, 30, 30);
  const auto stripes = [&](const GraphicBrush& b) {
    for (int i = 0; i < 16; ++i) g.FillRectangle(b, 20.0f * static_cast<float>(i), 0, 10, 200);
  };
  // The outer clip is aliased, the nested one (at half-pixel edges) antialiased; what the
  // outer clip leaves of the nested one is the overlap of the two.
  g.PushAxisAlignedClip(Rect{20, 20, 180, 160}, tessalind::AntialiasMode::Aliased);
  stripes(stripe);
  // Clips form a stack, so this one is popped first. The outer clip spans x 20 to 200 and y 20 to
  // 180, this one x 120.5 to 280.5 and y 60.5 to 120.5; the second stripes therefore show only
  // from x = 120.5 to 200.
  g.PushAxisAlignedClip(Rect{120.5f, 60.5f, 160, 60}, tessalind::AntialiasMode::PerPrimitive);
  stripes(other);
  g.PopAxisAlignedClip();
  g.PopAxisAlignedClip();
  // Both clips are popped by now, or the frames would be cut too. This frame sits half a pixel
  // outside the outer clip on each side, hence 19.5 and a size larger by 1.
  g.DrawRectangle(frame, 19.5f, 19.5f, 181, 161);
  g.DrawRectangle(frame, 120.5f, 60.5f, 160, 60);
}

// The shipped tile, decoded through ImageFactory into a premultiplied bitmap source.
tessalind::FormatConverter decoded_tile() {
  const tessalind::ImageFactory images;
  const tessalind::BitmapFrameDecode frame =
      images
          .CreateDecoderFromStream(tessalind::FileStream::Open(GALLERY_TILE),
                                   tessalind::DecodeOptions::MetadataCacheOnDemand)
          .GetFrame(0);
  const tessalind::FormatConverter converter = images.CreateFormatConverter();
  // Must run before the converter is used as a source. The target format has no palette, so the
  // palette arguments are left null, zero and Custom.
  converter.Initialize(frame, tessalind::PixelFormat::Format32bppPBGRA(), tessalind::BitmapDitherType::None,
                       nullptr, 0.0, tessalind::BitmapPaletteType::Custom);
  return converter;
}

void bitmaps(const Graphics2D& g) {
  background(g);
  const tessalind::Bitmap bitmap = g.CreateBitmapFromWicBitmap(decoded_tile());
  // The 16 × 16 tile as it is, then scaled 8× with nearest-neighbour and with linear
  // sampling; the rectangle's values are left, top, right, bottom.
  using Sampling = tessalind::BitmapInterpolationMode;
  g.DrawBitmap(bitmap, Rect{8, 8, 24, 24}, 1.0f, Sampling::NearestNeighbor);
  // 30 to 158 is 128 pixels, 8 times the tile's 16.
  g.DrawBitmap(bitmap, Rect{30, 40, 158, 168}, 1.0f, Sampling::NearestNeighbor);
  g.DrawBitmap(bitmap, Rect{170, 40, 298, 168}, 1.0f, Sampling::Linear);
  g.DrawBitmap(bitmap, Rect{260, 8, 292, 40}, 0.5f, Sampling::Linear);
}

void text(const Graphics2D& g) {
  background(g);
  const tessalind::TextFormat serif(u"DejaVu Serif", 26);
  const tessalind::TextFormat sans(u"DejaVu Sans", 14, tessalind::FontStyle::Normal,
                                   tessalind::FontWeight::Bold);
  g.DrawText(u"Tessalind draws text", serif, brush(40, 60, 120), 12, 10, 310, 50);
  // A box 150 wide: the words wrap at its right edge.
  g.DrawText(u"Words wrap at the right edge of their box.", sans, brush(200, 70, 40), 12, 56, 162, 140);
  // Frames the text box above, but takes a width and height where DrawText takes right and bottom
  // edges: 12 + 150 = 162 and 56 + 84 = 140.
  g.DrawRectangle(brush(200, 200, 210), 12, 56, 150, 84);
  // The same layout, then with 6 units of spacing after each character.
  const tessalind::TextLayout layout(u"spacing", sans, 400, 300);
  const tessalind::TextLayout1 spaced(layout);
  const GraphicBrush green = brush(40, 140, 80);
  // Drawn before the spacing is set, so it shows the plain layout even if spaced works on the same
  // underlying text.
  g.DrawTextLayoutRect(layout, green, Rect{180, 60, 0, 0});
  // The 6 goes after each character; the last two arguments are the range, start 0 and length 7,
  // which covers the seven letters of "spacing".
  spaced.SetCharacterSpacing(0, 6, 0, 0, 7);
  g.DrawTextLayout1(spaced, green, Rect{180, 90, 0, 0});
  // Rotated text: the transform applies to text as to any drawing.
  g.Transform(tessalind::rotation_matrix(-15, {60, 175}));
  g.DrawText(u"turned 15 degrees", sans, brush(150, 60, 200), 20, 160, 300, 200);
  g.Transform(nullptr);
}

void transforms(const Graphics2D& g) {
  background(g);
  // An arrow pointing right, away from the origin.
  const PathGeometry arrow = polygon(g, {{12, -6}, {44, -6}, {44, -14}, {66, 0}, {44, 14}, {44, 6}, {12, 6}});
  const GraphicBrush colours[] = {brush(60, 110, 200), brush(200, 80, 60), brush(60, 160, 90),
                                  brush(170, 80, 170)};
  // Turned about one centre (each a product of two matrices), then scaled, then skewed.
  for (int i = 0; i < 6; ++i) {
    // The rotation has to come first: it turns the arrow about the origin, and the translation
    // then carries that origin to (80, 100). For i = 1 the tip (66, 0) turns to about (33, 57) and
    // lands near (113, 157). In the other order the centre itself would swing round.
    g.Transform(g.Multiply(tessalind::rotation_matrix(60.0f * static_cast<float>(i)),
                           tessalind::translation_matrix(80, 100)));
    fill(g, arrow, colours[i % 4]);
  }
  g.Transform(tessalind::Matrix(1.5f, 0, 0, 2, 170, 50));
  fill(g, arrow, colours[2]);
  // The 0.8 shifts x by 0.8 of y: the corner (44, 14) lands at x = 44 + 11.2 + 160 = 215.2, while
  // points on the arrow's axis move by the offset alone.
  g.Transform(tessalind::Matrix(1, 0, 0.8f, 1, 160, 150));
  fill(g, arrow, colours[3]);
  g.Transform(nullptr);
}

void dpi(const Graphics2D& g) {
  background(g);
  const auto motif = [&](float x) {
    g.FillRectangle(brush(60, 110, 200), x, 10, 40, 30);
    g.FillEllipse(brush(220, 90, 60), x + 40, 50, 18, 18);
  };
  // The same drawing at 96 and at 192 DPI: twice as large in pixels on both axes.
  g.SetDpi(96.0f);
  motif(10);
  g.SetDpi(192.0f);
  // At 192 DPI a unit is two pixels, so x = 60 falls at pixel 120 and the 40 × 30 rectangle
  // becomes 80 × 60, clear of the first motif, which ends at pixel 68.
  motif(60);
  g.SetDpi(96.0f);
}

void saved_state(const Graphics2D& g) {
  background(g);
  const GraphicBrush before = brush(60, 110, 200);
  const GraphicBrush during = brush(220, 90, 60, 200);
  g.Transform(tessalind::translation_matrix(40, 40));
  // Taken after the translation is set, so that the translation is part of what comes back.
  const tessalind::DrawingStateBlock block = g.SaveDrawingState();
  g.FillRectangle(before, 0, 0, 60, 60);
  // Replaces the translation. (150, 60) is the centre of the next square, which therefore turns in
  // place.
  g.Transform(tessalind::rotation_matrix(30, {150, 60}));
  g.FillRectangle(during, 110, 20, 80, 80);
  // Restored: the first translation is back, so this lands beside the first square.
  g.RestoreDrawingState(block);
  // With the (40, 40) offset back in force it covers y 120 to 180, 20 units below the first
  // square; without the restore it would be drawn turned.
  g.FillRectangle(before, 0, 80, 60, 60);
}

// Each entry holds a name, a caption, the width and height, and the drawing function. The
// functions use fixed coordinates, so a smaller size would cut the picture off.
const Scene all_scenes[] = {
    {"fills-and-antialiasing",
     "Fills and antialiasing: rectangles, ellipses, translucency, sub-pixel slivers", 320, 200,
     fills_and_antialiasing},
    {"stroke-caps", "Stroke caps: flat, square, round, triangle (red: the path)", 320, 200, stroke_caps},
    {"stroke-joins", "Line joins: miter, bevel, round, miter-or-bevel (miter limit 2)", 320, 200,
     stroke_joins},
    {"stroke-dashes", "Dash styles: solid, dash, dot, dash-dot, dash-dot-dot, custom; round dash caps", 320,
     200, stroke_dashes},
    {"stroke-hairline", "The same stroke under a 3x scale: normal, then hairline", 320, 200, hairline_stroke},
    {"paths-curves-arcs", "Paths: cubic and quadratic Beziers; the four arcs between two points", 320, 200,
     paths_curves_arcs},
    {"combined-geometries", "Combined geometries: union, intersect, xor, exclude", 320, 160,
     combined_geometries},
    {"geometry-groups", "Geometry groups: alternate, then winding fill", 320, 200, geometry_groups},
    {"layers-and-masks", "Layers: a circle mask, opacity 0.4, an opacity brush", 320, 200, layers_and_masks},
    {"clips", "Axis-aligned clips, nested (frames: the clip rectangles)", 320, 200, clips},
    {"bitmaps",
     "A decoded 16x16 image as it is, scaled 8x nearest-neighbour, scaled 8x linear, at half opacity", 320,
     200, bitmaps},
    {"text",
     "Text: a line, words wrapping in a box, a layout without and with character spacing, turned text", 320,
     200, text},
    {"transforms", "Transforms: rotations by Multiply, a scale, a skew", 320, 200, transforms},
    {"dpi", "The same drawing at 96 and 192 DPI", 320, 200, dpi},
    {"saved-state", "Saved and restored drawing state", 320, 200, saved_state},
};

}  // namespace

// A view of the constant table, not a copy; it stays valid for the whole run, and its order is the
// table's order.
std::span<const Scene> scenes() { return all_scenes; }

}  // namespace gallery
