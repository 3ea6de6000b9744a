// Shapes and paths: rectangles, an ellipse, and a path stroked and filled.
#include <tessalind/projection.h>

#include <cstdio>

using namespace tessalind;

int main(int argc, char** argv) {
  try {
    Graphics2D g(240, 140);
    g.CreateOffscreenTarget();
    g.BeginDraw();
    const GraphicBrush red(color_from_argb(0xFFD03030)), blue(Color{255, 40, 90, 200});  // {A, R, G, B}
    g.FillRectangle(red, 10, 10, 60, 40);             // x, y, width, height
    g.DrawRectangleRect(blue, Rect{20, 60, 60, 60});  // a Rect here is x, y, width, height too
    g.FillEllipse(GraphicBrush(color_from_argb(0x8030A050)), 60, 40, 30, 20);  // centre, radii

    // A path: a triangle with a curved side, written through the sink Open returns.
    const PathGeometry path = g.CreatePathGeometry();
    const GeometrySink sink = path.Open();
    sink.BeginFigure({120, 120}, FigureBegin::Filled);
    sink.AddLine({180, 20});
    sink.AddBezier({{200, 60}, {240, 80}, {230, 120}});
    sink.EndFigure(FigureEnd::Closed);
    sink.Close();
    // A path is filled as a group of one; it is stroked as it is.
    const PathGeometry paths[] = {path};
    g.FillGeometryGroup(g.CreateGeometryGroup(FillMode::Winding, paths),
                        GraphicBrush(color_from_argb(0xFFF0C040)));
    g.DrawPathGeometryWithWidth(path, blue, 3);
    g.EndDraw();
    g.SaveAsPng(FileStream::Create(argc > 1 ? argv[1] : "shapes.png"));
  } catch (const hresult_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  clear_factory_cache();
}
