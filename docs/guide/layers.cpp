// Layers and clips: a layer masked by a circle at half opacity, and an axis-aligned clip.
#include <tessalind/projection.h>

#include <cstdio>

using namespace tessalind;

// Paints ten touching stripes, 10 wide and 120 high, from x to x + 100. Even i takes orange, so
// the first is orange and the last blue.
void stripes(const Graphics2D& g, float x) {
  const GraphicBrush blue(color_from_argb(0xFF2860B8)), orange(color_from_argb(0xFFE88A20));
  for (int i = 0; i < 10; ++i)
    g.FillRectangle(i % 2 ? blue : orange, x + 10.0f * static_cast<float>(i), 10, 10, 120);
}

int main(int argc, char** argv) {
  try {
    Graphics2D g(240, 140);
    g.CreateOffscreenTarget();
    g.BeginDraw();
    const PathGeometry circle = g.CreatePathGeometry();
    const GeometrySink sink = circle.Open();
    sink.BeginFigure({10, 70}, FigureBegin::Filled);
    // One arc cannot end where it starts, so the circle is two half turns. The ends lie 100 apart
    // with radius 50, which puts the centre at (60, 70).
    sink.AddArc({110, 70}, {50, 50}, 0, SweepDirection::Clockwise, ArcSize::Small);
    sink.AddArc({10, 70}, {50, 50}, 0, SweepDirection::Clockwise, ArcSize::Small);
    sink.EndFigure(FigureEnd::Closed);
    sink.Close();
    const LayerParameters layer;
    layer.ContentBounds(Rect{0, 0, 240, 140});  // read as left, top, right, bottom
    layer.GeometricMask(circle);
    layer.Opacity(0.5f);
    g.PushLayer(layer);
    stripes(g, 10);
    g.PopLayer();

    g.PushAxisAlignedClip(Rect{140, 30, 80, 80}, AntialiasMode::Aliased);  // x, y, width, height
    // The stripes span 130 to 230 but the clip lets through 140 to 220, so the first and last are
    // cut away.
    stripes(g, 130);
    g.PopAxisAlignedClip();
    g.EndDraw();
    g.SaveAsPng(FileStream::Create(argc > 1 ? argv[1] : "layers.png"));
  } catch (const hresult_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  clear_factory_cache();
}
