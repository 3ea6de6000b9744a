// Text: a line drawn in a box, and a layout boxed by the metrics it measures.
#include <tessalind/projection.h>

#include <cstdio>

using namespace tessalind;

int main(int argc, char** argv) {
  try {
    Graphics2D g(240, 140);
    g.CreateOffscreenTarget();
    g.BeginDraw();
    const GraphicBrush ink(color_from_argb(0xFF202840)), box(color_from_argb(0xFFD03030));
    const TextFormat title("DejaVu Serif", 22, FontStyle::Italic, FontWeight::Bold);
    g.DrawText("Tessalind", title, ink, 10, 6, 230, 40);  // left, top, right, bottom

    // A layout is measured in a box 400 wide and 300 high, whatever MaxWidth says.
    const TextLayout layout(u"Hello, مرحبا", TextFormat("DejaVu Sans", 18), 400, 300);
    const TextMetrics metrics = layout.GetMetrics();
    const float x = 10, y = 50;
    g.DrawTextLayout(layout, ink, x, y, 0, 0);  // drawn at (x, y); width and height are not used
    g.DrawRectangle(box, x + metrics.Left, y + metrics.Top, metrics.Width, metrics.Height);

    // DrawTextRect reads its Rect as left, top, right, bottom: this box is 10..230 wide.
    g.DrawTextRect("a Rect of 10, 90, 230, 130", TextFormat("DejaVu Sans", 12), ink, Rect{10, 90, 230, 130});
    g.EndDraw();
    g.SaveAsPng(FileStream::Create(argc > 1 ? argv[1] : "text.png"));
  } catch (const hresult_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  clear_factory_cache();
}
