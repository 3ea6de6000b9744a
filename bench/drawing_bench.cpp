// Drawing costs side by side, in one run: the same scenes (1000 translucent filled
// ellipses; 1000 stroked curved paths; 1000 small translucent rectangles, where the cost
// of each call dominates) drawn
// - through Graphics2D, as a client calls it (the call frame, the brush it recolours, the wrappers);
// - through the renderer's own interfaces directly (device, surface, device context), with
//   brushes made once, as a native client would;
// - through cairo on an image surface of the same size;
// - through Skia, when node finds @napi-rs/canvas (NODE_PATH): drawing_skia.cjs draws the
//   same scenes, written to a file for it, in the same run.
// Each scene runs several times, the three in turn; the median is kept. Skia runs in a process of its
// own, so the whole measurement is made in several sessions, ours then Skia's, and each ratio is the
// median of the sessions' ratios: a machine whose speed drifts between the two processes moves a
// session's ratio, not the result. Prints the ratios: absolute times on a shared machine mean little.
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/abi/com_ptr.h"
#include "tessalind/platform/d2d1.h"
#include "tessalind/platform/d3d11.h"
#include "tessalind/platform/xaml_surface.h"

namespace {

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;
using tessalind::ComPtr;
using tessalind::HString;

constexpr int size = 512;
constexpr int shapes = 1000;
// Both this and the number of sessions are odd, so a median is one of the measured values: index 7
// of 15 and index 2 of 5.
constexpr int rounds = 15;
constexpr int sessions = 5;

// For calls whose failure would make the timings meaningless. It leaves the process at once, and
// success codes other than S_OK pass.
void check(HRESULT hr, const char* what) {
  if (FAILED(hr)) {
    std::fprintf(stderr, "%s failed: 0x%08X\n", what, static_cast<unsigned>(hr));
    std::exit(1);
  }
}

struct Rgba {
  float r, g, b, a;
};
struct Ellipse {
  float x, y, rx, ry;
  // An index into Scenes::colours. The back ends keep their brushes in the same order, so it also
  // selects the brush.
  int colour;
};
// A cubic from p0 through p1, p2 to p3, then a line to p4: open, stroked 2 wide.
struct Stroke {
  // Five points as x, y pairs: point k is at p[2 * k] and p[2 * k + 1].
  float p[10];
  int colour;
};

struct Box {
  float x, y, w, h;
  int colour;
};

// Shared by reference among the three back ends in this process and written out for Skia, so it
// must not change after make_scenes.
struct Scenes {
  std::vector<Rgba> colours;
  std::vector<Ellipse> ellipses;
  std::vector<Box> boxes;
  std::vector<Stroke> strokes;
};

// The seed is fixed, so the scenes are the same from run to run. Numbers are drawn in the order of
// the statements, and moving one changes the shapes after it.
Scenes make_scenes() {
  std::mt19937 random(20261223);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  Scenes s;
  // Sixteen colours at half opacity, so that every shape has to be blended. The i % 16 below
  // relies on this count.
  for (int i = 0; i < 16; ++i) s.colours.push_back({unit(random), unit(random), unit(random), 0.5f});
  // Radii run from 4 to 40 and centres lie anywhere on the surface, so some ellipses hang over an
  // edge and are clipped.
  for (int i = 0; i < shapes; ++i)
    s.ellipses.push_back(
        {unit(random) * size, unit(random) * size, 4 + 36 * unit(random), 4 + 36 * unit(random), i % 16});
  for (int i = 0; i < shapes; ++i)
    s.boxes.push_back(
        {unit(random) * size, unit(random) * size, 4 + 8 * unit(random), 4 + 8 * unit(random), i % 16});
  for (int i = 0; i < shapes; ++i) {
    Stroke st{};
    // Each path lives in a box of 80 by 80 whose corner is at most 512 - 80 = 432, so its points
    // stay on the surface.
    const float x = unit(random) * (size - 80), y = unit(random) * (size - 80);
    for (int k = 0; k < 5; ++k) {
      st.p[2 * k] = x + 80 * unit(random);
      st.p[2 * k + 1] = y + 80 * unit(random);
    }
    st.colour = i % 16;
    s.strokes.push_back(st);
  }
  return s;
}

// The median time of `rounds` runs of each drawing, in milliseconds. The rounds interleave
// the drawings, so that the machine's load and clock fall on all of them alike.
std::vector<double> median_ms(const std::vector<std::function<void()>>& draws) {
  std::vector<std::vector<double>> times(draws.size());
  // The first run may pay for caches and allocations that later ones find ready, so it isn't
  // recorded.
  for (const auto& draw : draws) draw();  // warm up
  for (int i = 0; i < rounds; ++i)
    for (std::size_t k = 0; k < draws.size(); ++k) {
      const auto start = std::chrono::steady_clock::now();
      draws[k]();
      times[k].push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  std::vector<double> medians;
  for (auto& t : times) {
    std::sort(t.begin(), t.end());
    medians.push_back(t[t.size() / 2]);
  }
  return medians;
}

// ---- through Graphics2D ------------------------------------------------------------------

template <typename I>
ComPtr<I> factory(std::u16string_view class_id) {
  ComPtr<IActivationFactory> activation;
  // Held in a local so that the string outlives the call that reads its handle.
  const HString name(class_id);
  check(DllGetActivationFactory(name.get(), activation.put()), "DllGetActivationFactory");
  return activation.as<I>();
}

// Graphics, brushes and paths are made in the constructor, so a timed scene has only the drawing
// calls. The three back ends offer the same method names, which lets main run a scene on any of
// them with one generic lambda.
struct ThroughGraphics2D {
  explicit ThroughGraphics2D(const Scenes& scenes) : s(scenes) {
    check(factory<WinRT::__IGraphics2DFactory>(WinRT::RuntimeClass_Graphics2D)
              ->CreateInstance1(size, size, graphics.put()),
          "CreateInstance1");
    const auto brush_factory = factory<WinRT::__IGraphicBrushFactory>(WinRT::RuntimeClass_GraphicBrush);
    for (const Rgba& c : s.colours) {
      // Rounds to nearest, halves away from zero. The opacity 0.5 is 127.5 of 255 and becomes 128,
      // slightly more than the 0.5 that the other back ends use.
      auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
      ComPtr<WinRT::__IGraphicBrushPublicNonVirtuals> brush;
      // The components go in as alpha, red, green, blue, unlike the order in Rgba.
      check(brush_factory->CreateInstance1({byte(c.a), byte(c.r), byte(c.g), byte(c.b)}, brush.put()),
            "brush");
      brushes.push_back(brush);
    }
    // Keeps the order of the strokes, so paths[i] goes with the colour of s.strokes[i].
    for (const Stroke& st : s.strokes) {
      ComPtr<WinRT::__IPathGeometryPublicNonVirtuals> path;
      check(graphics->CreatePathGeometry(path.put()), "CreatePathGeometry");
      ComPtr<WinRT::__IGeometrySinkPublicNonVirtuals> sink;
      check(path->Open(sink.put()), "Open");
      sink->BeginFigure({st.p[0], st.p[1]}, 1);
      sink->AddBezier({{st.p[2], st.p[3]}, {st.p[4], st.p[5]}, {st.p[6], st.p[7]}});
      sink->AddLine({st.p[8], st.p[9]});
      sink->EndFigure(0);
      check(sink->Close(), "Close");
      paths.push_back(path);
    }
  }
  void ellipses() const {
    check(graphics->BeginDraw(), "BeginDraw");
    for (const Ellipse& e : s.ellipses) graphics->FillEllipse(brushes[e.colour].get(), e.x, e.y, e.rx, e.ry);
    check(graphics->EndDraw(), "EndDraw");
  }
  void boxes() const {
    check(graphics->BeginDraw(), "BeginDraw");
    for (const Box& b : s.boxes) graphics->FillRectangle(brushes[b.colour].get(), b.x, b.y, b.w, b.h);
    check(graphics->EndDraw(), "EndDraw");
  }
  void strokes() const {
    check(graphics->BeginDraw(), "BeginDraw");
    for (std::size_t i = 0; i < paths.size(); ++i)
      graphics->DrawPathGeometryWithWidth(paths[i].get(), brushes[s.strokes[i].colour].get(), 2.0f);
    check(graphics->EndDraw(), "EndDraw");
  }

  // A reference, not a copy: the scenes have to outlive this object. main declares them outside
  // the block that holds the back ends.
  const Scenes& s;
  ComPtr<WinRT::__IGraphics2DPublicNonVirtuals> graphics;
  std::vector<ComPtr<WinRT::__IGraphicBrushPublicNonVirtuals>> brushes;
  std::vector<ComPtr<WinRT::__IPathGeometryPublicNonVirtuals>> paths;
};

// ---- the renderer directly -----------------------------------------------------------------

struct ThroughRenderer {
  explicit ThroughRenderer(const Scenes& scenes) : s(scenes) {
    ComPtr<ISurfaceImageSourceFactory> surface_factory;
    const HString name(u"Windows.UI.Xaml.Media.Imaging.SurfaceImageSource");
    check(RoGetActivationFactory(name.get(), ISurfaceImageSourceFactory::iid, surface_factory.put_void()),
          "surface factory");
    ComPtr<ISurfaceImageSource> surface;
    check(surface_factory->CreateInstanceWithDimensions(size, size, nullptr, nullptr, surface.put()),
          "surface");
    // The only hold on the surface that is kept. The other interface goes out of scope with the
    // constructor.
    native = surface.as<ISurfaceImageSourceNative>();
    ComPtr<ID3D11Device> device;
    check(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT,
                            nullptr, 0, D3D11_SDK_VERSION, device.put(), nullptr, nullptr),
          "D3D11CreateDevice");
    // The surface and the Direct2D device are built on the same Direct3D device, which is what
    // lets the context draw on the surface that BeginDraw lends out.
    const auto dxgi = device.as<IDXGIDevice>();
    check(native->SetDevice(dxgi.get()), "SetDevice");
    check(D2D1CreateFactory(D2D1_FACTORY_TYPE_MULTI_THREADED, ID2D1Factory1::iid, nullptr, d2d.put_void()),
          "D2D1CreateFactory");
    ComPtr<ID2D1Device> d2d_device;
    check(d2d->CreateDevice(dxgi.get(), d2d_device.put()), "CreateDevice");
    check(d2d_device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_NONE, context.put()),
          "CreateDeviceContext");
    for (const Rgba& c : s.colours) {
      ComPtr<ID2D1SolidColorBrush> brush;
      const D2D1_COLOR_F colour{c.r, c.g, c.b, c.a};
      check(context->CreateSolidColorBrush(&colour, nullptr, brush.put()), "CreateSolidColorBrush");
      brushes.push_back(brush);
    }
    for (const Stroke& st : s.strokes) {
      ComPtr<ID2D1PathGeometry> path;
      check(d2d->CreatePathGeometry(path.put()), "CreatePathGeometry");
      ComPtr<ID2D1GeometrySink> sink;
      check(path->Open(sink.put()), "Open");
      // Hollow, since these paths are only stroked and have no inside to fill.
      sink->BeginFigure({st.p[0], st.p[1]}, D2D1_FIGURE_BEGIN_HOLLOW);
      const D2D1_BEZIER_SEGMENT curve{{st.p[2], st.p[3]}, {st.p[4], st.p[5]}, {st.p[6], st.p[7]}};
      sink->AddBezier(&curve);
      sink->AddLine({st.p[8], st.p[9]});
      sink->EndFigure(D2D1_FIGURE_END_OPEN);
      // A path geometry can be drawn only once its sink is closed, and closing also reports errors
      // from the calls before it.
      check(sink->Close(), "Close");
      paths.push_back(path);
    }
  }
  // The same pass Graphics2D makes: borrow the surface, target it, clip, clear; then hand it back.
  void pass(const std::function<void()>& draw) const {
    ComPtr<IDXGISurface> surface;
    POINT offset{};
    check(native->BeginDraw(RECT{0, 0, size, size}, surface.put(), &offset), "BeginDraw");
    ComPtr<ID2D1Bitmap1> target;
    // Wraps the borrowed surface as a bitmap without copying pixels, so a new one is needed in
    // every pass.
    check(context->CreateBitmapFromDxgiSurface(surface.get(), nullptr, target.put()), "target");
    context->SetTarget(target.get());
    context->BeginDraw();
    const D2D1_RECT_F clip{0, 0, size, size};
    // Pushed before the clear, which respects the clip. The edges lie on whole pixels, so aliased
    // clipping loses nothing.
    context->PushAxisAlignedClip(&clip, D2D1_ANTIALIAS_MODE_ALIASED);
    const D2D1_COLOR_F clear{0, 0, 0, 0};
    context->Clear(&clear);
    draw();
    context->PopAxisAlignedClip();
    check(context->EndDraw(nullptr, nullptr), "EndDraw");
    // The context would otherwise keep a reference to the surface through its target while the
    // surface is being handed back.
    context->SetTarget(nullptr);
    check(native->EndDraw(), "EndDraw");
  }
  void ellipses() const {
    pass([&] {
      for (const Ellipse& e : s.ellipses) {
        const D2D1_ELLIPSE ellipse{{e.x, e.y}, e.rx, e.ry};
        context->FillEllipse(&ellipse, brushes[e.colour].get());
      }
    });
  }
  void boxes() const {
    pass([&] {
      for (const Box& b : s.boxes) {
        // Direct2D takes the right and bottom edges, where Graphics2D and cairo take width and
        // height. A box at x = 10 with w = 5 ends at 15.
        const D2D1_RECT_F rect{b.x, b.y, b.x + b.w, b.y + b.h};
        context->FillRectangle(&rect, brushes[b.colour].get());
      }
    });
  }
  void strokes() const {
    pass([&] {
      for (std::size_t i = 0; i < paths.size(); ++i)
        context->DrawGeometry(paths[i].get(), brushes[s.strokes[i].colour].get(), 2.0f, nullptr);
    });
  }

  const Scenes& s;
  ComPtr<ISurfaceImageSourceNative> native;
  ComPtr<ID2D1Factory1> d2d;
  ComPtr<ID2D1DeviceContext> context;
  std::vector<ComPtr<ID2D1SolidColorBrush>> brushes;
  std::vector<ComPtr<ID2D1PathGeometry>> paths;
};

// ---- cairo ---------------------------------------------------------------------------------

struct ThroughCairo {
  explicit ThroughCairo(const Scenes& scenes)
      : s(scenes),
        surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size)),
        cr(cairo_create(surface)) {}
  ~ThroughCairo() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  // Gives each scene a transparent start, as the clear in ThroughRenderer::pass does. The save and
  // restore confine the clearing operator to this call, so the shapes that follow are blended
  // again.
  void clear() const {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  void ellipses() const {
    clear();
    for (const Ellipse& e : s.ellipses) {
      const Rgba& c = s.colours[e.colour];
      cairo_save(cr);
      cairo_translate(cr, e.x, e.y);
      cairo_scale(cr, e.rx, e.ry);
      cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
      // The path is a unit circle stretched by the scale, and its points are already stored
      // transformed. Restoring before the fill drops the translation and scale, which would
      // otherwise add up from one ellipse to the next.
      cairo_restore(cr);
      cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
      cairo_fill(cr);
    }
    cairo_surface_flush(surface);
  }
  void boxes() const {
    clear();
    for (const Box& b : s.boxes) {
      const Rgba& c = s.colours[b.colour];
      cairo_rectangle(cr, b.x, b.y, b.w, b.h);
      cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
      // Filling also empties the path, so the next rectangle starts afresh without cairo_new_path.
      cairo_fill(cr);
    }
    cairo_surface_flush(surface);
  }
  void strokes() const {
    clear();
    cairo_set_line_width(cr, 2.0);
    for (const Stroke& st : s.strokes) {
      const Rgba& c = s.colours[st.colour];
      cairo_move_to(cr, st.p[0], st.p[1]);
      cairo_curve_to(cr, st.p[2], st.p[3], st.p[4], st.p[5], st.p[6], st.p[7]);
      cairo_line_to(cr, st.p[8], st.p[9]);
      cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
      cairo_stroke(cr);
    }
    // Finishes whatever cairo has put off, inside the time that median_ms takes.
    cairo_surface_flush(surface);
  }

  const Scenes& s;
  // Must stay declared before cr: members are initialised in this order, and cr is created from
  // the surface.
  cairo_surface_t* surface;
  cairo_t* cr;
};

// ---- Skia, through node ---------------------------------------------------------------------

// The scenes as drawing_skia.cjs reads them.
void write_scenes(const Scenes& s, const std::filesystem::path& file) {
  // The file is closed when this function returns, so it is complete on disk before skia_medians
  // starts node. The stream writes six significant digits: 123.456789 becomes 123.457, well below
  // what a pixel shows.
  std::ofstream out(file);
  out << "{\"size\":" << size << ",\"rounds\":" << rounds << ",\"colours\":[";
  for (std::size_t i = 0; i < s.colours.size(); ++i)
    out << (i ? "," : "") << "[" << s.colours[i].r << "," << s.colours[i].g << "," << s.colours[i].b << ","
        << s.colours[i].a << "]";
  out << "],\"ellipses\":[";
  for (std::size_t i = 0; i < s.ellipses.size(); ++i) {
    const Ellipse& e = s.ellipses[i];
    out << (i ? "," : "") << "[" << e.x << "," << e.y << "," << e.rx << "," << e.ry << "," << e.colour << "]";
  }
  out << "],\"boxes\":[";
  for (std::size_t i = 0; i < s.boxes.size(); ++i) {
    const Box& b = s.boxes[i];
    out << (i ? "," : "") << "[" << b.x << "," << b.y << "," << b.w << "," << b.h << "," << b.colour << "]";
  }
  out << "],\"strokes\":[";
  for (std::size_t i = 0; i < s.strokes.size(); ++i) {
    out << (i ? "," : "") << "[";
    // Each coordinate brings its comma with it, because the colour index follows as the last
    // element of the array.
    for (float v : s.strokes[i].p) out << v << ",";
    out << s.strokes[i].colour << "]";
  }
  out << "]}\n";
}

// Skia's medians (ellipses, boxes, strokes) in milliseconds, or false when node or the module is missing.
bool skia_medians(const Scenes& s, double* ellipses, double* boxes, double* strokes) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "tessalind-drawing-scenes.json";
  write_scenes(s, file);
  // The script's path is a string literal joined in by the preprocessor's macro. Error output is
  // thrown away, so a missing module shows just as a failed run.
  const std::string command = "node " DRAWING_SKIA_SCRIPT " " + file.string() + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  int found = 0;
  char name[16];
  double ms = 0;
  // Reads pairs of a name and a time until the output ends or no longer fits. The width of 15
  // leaves room for the terminator in name.
  while (std::fscanf(pipe, "%15s %lf", name, &ms) == 2) {
    // One bit for each scene, so 1 + 2 + 4 = 7 below means that all three have arrived, in
    // whatever order.
    if (std::string(name) == "ellipses") *ellipses = ms, found |= 1;
    if (std::string(name) == "boxes") *boxes = ms, found |= 2;
    if (std::string(name) == "strokes") *strokes = ms, found |= 4;
  }
  // pclose stands first so that it runs in either case: it waits for node and gives its exit
  // status.
  const bool ran = pclose(pipe) == 0 && found == 7;
  std::filesystem::remove(file);
  return ran;
}

// Takes a copy, so that sorting doesn't disturb the order of the sessions, which ratio depends on.
// The list must not be empty.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  const Scenes scenes = make_scenes();
  constexpr int scene_count = 3, columns = 4;  // Graphics2D, renderer, cairo, Skia
  // times[scene][column][session]
  std::vector<double> times[scene_count][columns];
  bool skia = true;
  {
    // The back ends live in a block of their own, so that their objects are released before
    // DllCanUnloadNow is asked at the end.
    const ThroughGraphics2D component(scenes);
    const ThroughRenderer renderer(scenes);
    const ThroughCairo cairo(scenes);
    // One scene on the three, interleaved.
    const auto measure = [&](int scene_index, auto scene) {
      const std::vector<double> m =
          median_ms({[&] { scene(component); }, [&] { scene(renderer); }, [&] { scene(cairo); }});
      // The order of the drawings above is the order of the columns: 0, 1 and 2. Skia's column 3
      // is filled separately.
      for (int k = 0; k < 3; ++k) times[scene_index][k].push_back(m[k]);
    };
    for (int session = 0; session < sessions; ++session) {
      measure(0, [](const auto& through) { through.ellipses(); });
      measure(1, [](const auto& through) { through.boxes(); });
      measure(2, [](const auto& through) { through.strokes(); });
      double skia_ms[scene_count] = {};
      // After one failure node isn't started again. From then on zeros are stored to keep the
      // columns equally long, and the whole Skia column is printed as a dash.
      skia = skia && skia_medians(scenes, &skia_ms[0], &skia_ms[1], &skia_ms[2]);
      for (int k = 0; k < scene_count; ++k) times[k][3].push_back(skia_ms[k]);
    }
  }
  std::printf("%d shapes on %d x %d, median of %d passes (ms), %d sessions\n", shapes, size, size, rounds,
              sessions);
  std::printf("%-32s %10s %9s %9s %9s  %8s %8s %8s\n", "scene", "Graphics2D", "renderer", "cairo", "Skia",
              "/render", "/cairo", "/Skia");
  // The median over sessions of one session's Graphics2D time over its time in column.
  const auto ratio = [&](int scene_index, int column) {
    std::vector<double> r;
    // Dividing within a session cancels a drift of the machine. If it runs at half speed in one
    // session, 2 ms against 4 ms becomes 4 against 8, and the ratio stays 0.5. Column 3 may be
    // asked for only when skia is true, as its times can otherwise be zero.
    for (int i = 0; i < sessions; ++i) r.push_back(times[scene_index][0][i] / times[scene_index][column][i]);
    return median(r);
  };
  const auto row = [&](const char* name, int k) {
    std::printf("%-32s %10.3f %9.3f %9.3f ", name, median(times[k][0]), median(times[k][1]),
                median(times[k][2]));
    if (skia)
      std::printf("%9.3f  %8.3f %8.3f %8.3f\n", median(times[k][3]), ratio(k, 1), ratio(k, 2), ratio(k, 3));
    else
      std::printf("%9s  %8.3f %8.3f %8s\n", "-", ratio(k, 1), ratio(k, 2), "-");
  };
  row("translucent filled ellipses", 0);
  row("small translucent rectangles", 1);
  row("stroked curved paths (width 2)", 2);
  std::printf(
      "(times: medians over the sessions; ratios: the median of each session's Graphics2D time over the "
      "other's; below 1 is faster)\n");
  if (!skia) std::printf("Skia not measured: node or @napi-rs/canvas not found (set NODE_PATH)\n");
  // S_OK means that no object of the component is still alive, so a leaked reference makes the
  // benchmark exit with 1.
  return DllCanUnloadNow() == S_OK ? 0 : 1;
}
