// Strokes and styles: caps, joins, dashes, and the rectangle whose width is the brush's Opacity.
#include <tessalind/projection.h>

#include <cstdio>

using namespace tessalind;

int main(int argc, char** argv) {
  try {
    Graphics2D g(240, 140);
    g.CreateOffscreenTarget();
    g.BeginDraw();
    const GraphicBrush ink(color_from_argb(0xFF283C78));
    // With the stroke of 6 used below, this gives a dash of 18, a gap of 6, a dash of 3 and a gap
    // of 6, a pattern that repeats after 33 units.
    const float dashes[] = {3, 1, 0.5f, 1};  // in stroke widths
    const StrokeStyle round =
        g.CreateStrokeStyle(CapStyle::Round, CapStyle::Triangle, CapStyle::Flat, LineJoin::Round,
                            DashStyle::Solid, StrokeTransformType::Normal, 10, 0, {});
    const StrokeStyle dashed =
        g.CreateStrokeStyle(CapStyle::Flat, CapStyle::Flat, CapStyle::Round, LineJoin::Miter,
                            DashStyle::Custom, StrokeTransformType::Normal, 10, 0, dashes);
    const PathGeometry zigzag = g.CreatePathGeometry();
    const GeometrySink sink = zigzag.Open();
    // A hollow, open figure has no interior and no closing edge, so just the three segments are
    // stroked.
    sink.BeginFigure({20, 60}, FigureBegin::Hollow);
    const Point points[] = {{60, 20}, {100, 60}, {140, 20}};
    sink.AddLines(points, 3);
    sink.EndFigure(FigureEnd::Open);
    sink.Close();
    g.DrawPathGeometryWithStyle(zigzag, ink, 12, round);
    // Moves the second drawing 60 down: the zigzag's y range of 20 to 60 lands on 80 to 120.
    g.Transform(translation_matrix(0, 60));
    g.DrawPathGeometryWithStyle(zigzag, GraphicBrush(color_from_argb(0xFFB04020)), 6, dashed);
    // A null matrix brings back the identity; otherwise the rectangle below would be shifted by 60
    // too.
    g.Transform(nullptr);
    // DrawRectangleWithStyle takes its stroke width from the brush's Opacity: 5 here.
    g.DrawRectangleWithStyle(GraphicBrush(color_from_argb(0xFF30A050), 5), 170, 20, 50, 100, round);
    g.EndDraw();
    g.SaveAsPng(FileStream::Create(argc > 1 ? argv[1] : "strokes.png"));
  } catch (const hresult_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  clear_factory_cache();
}
