// viewer [--frames N]: shows a Graphics2D's image source in an X11 window, the way a XAML
// element shows it on Windows. Every frame is one drawing pass of an animated scene; each
// EndDraw presents, and the presented pixels are put into the window. With --frames the
// animation stops after N frames (printing "shown N") and the window stays until closed.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "shapes.h"
#include "tessalind/platform/xaml_surface.h"

// Last: Xlib's macros (None, Status, Bool) would rename the component's enumerators.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using gallery::brush;
using tessalind::GraphicBrush;

constexpr int width = 320;
constexpr int height = 240;

// The scene at frame n: a fixed marker, an arrow turning about the centre, a ball going
// left and right.
class Scene {
 public:
  explicit Scene(const tessalind::Graphics2D& g)
      : g_(g),
        sky_(brush(24, 40, 72)),
        marker_(brush(220, 40, 40)),
        arrow_brush_(brush(90, 200, 120)),
        ball_(brush(250, 210, 40, 230)),
        arrow_(gallery::polygon(g, {{0, -8}, {60, -8}, {60, -20}, {90, 0}, {60, 20}, {60, 8}, {0, 8}})) {}

  void draw(int frame) const {
    g_.FillRectangle(sky_, 0, 0, width, height);
    g_.FillRectangle(marker_, 16, 16, 32, 32);
    const float phase = static_cast<float>(frame % 120) / 120.0f;
    const float ball_x = 40.0f + 240.0f * (0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * phase));
    g_.FillEllipse(ball_, ball_x, 200, 18, 18);
    g_.Transform(g_.Multiply(tessalind::rotation_matrix(3.0f * static_cast<float>(frame)),
                             tessalind::translation_matrix(160, 110)));
    g_.FillGeometryGroup(g_.CreateGeometryGroup(tessalind::FillMode::Alternate, std::span(&arrow_, 1)),
                         arrow_brush_);
    g_.Transform(nullptr);
  }

 private:
  const tessalind::Graphics2D& g_;
  GraphicBrush sky_, marker_, arrow_brush_, ball_;
  tessalind::PathGeometry arrow_;
};

// What the surface presented last, as the window's 32-bit pixels.
void read_presented(const tessalind::Graphics2D& g, std::vector<std::uint8_t>& pixels) {
  std::uint32_t w = 0, h = 0;
  tessalind::check(TessalindReadPresentedPixels(
      g.ImageSource().abi(), width * 4, static_cast<std::uint32_t>(pixels.size()), pixels.data(), &w, &h));
}

}  // namespace

int main(int argc, char** argv) {
  int frames = -1;
  if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) frames = std::atoi(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "viewer: cannot open the X display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  XVisualInfo visual{};
  if (!XMatchVisualInfo(display, screen, 24, TrueColor, &visual)) {
    std::fprintf(stderr, "viewer: the display has no 24-bit true-colour visual\n");
    return 1;
  }
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, 0, 0);
  XStoreName(display, window, "Tessalind viewer");
  Atom close_request = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &close_request, 1);
  XSelectInput(display, window, ExposureMask | StructureNotifyMask);
  XMapWindow(display, window);
  for (XEvent event; XNextEvent(display, &event), event.type != MapNotify;) {
  }

  int status = 0;
  {
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
    XImage* image = XCreateImage(display, visual.visual, 24, ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels.data()), width, height, 32, width * 4);
    const GC gc = DefaultGC(display, screen);
    try {
      const tessalind::Graphics2D g(width, height);
      const Scene scene(g);
      bool open = true;
      for (int frame = 0; open; ++frame) {
        const bool animating = frames < 0 || frame < frames;
        if (animating) {
          g.BeginDraw();
          scene.draw(frame);
          g.EndDraw();
          read_presented(g, pixels);
        }
        XPutImage(display, window, gc, image, 0, 0, 0, 0, width, height);
        XSync(display, False);
        if (frame + 1 == frames) {
          std::printf("shown %d\n", frames);
          std::fflush(stdout);
        }
        while (XPending(display)) {
          XEvent event;
          XNextEvent(display, &event);
          if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == close_request)
            open = false;
        }
        usleep(animating ? 33000 : 100000);
      }
    } catch (const tessalind::hresult_error& e) {
      std::fprintf(stderr, "viewer: %s\n", e.what());
      status = 1;
    }
    image->data = nullptr;  // the pixels belong to the vector
    XDestroyImage(image);
  }
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return status;
}
