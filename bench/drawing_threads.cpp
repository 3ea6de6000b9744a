/*
 * Measures how drawing throughput grows with the number of threads, for the component and for
 * cairo with Pango, when each thread has a renderer of its own. All renderers read one Scene that
 * does not change after make_scene. The function templates serve both renderer classes, which
 * offer shapes, text and picture under the same names. run_thread_scaling warms every renderer,
 * picks pass counts, keeps a reference picture per scene and side, runs the timed rounds and then
 * compares pictures. picture() returns the last pass, so each comparison needs a pass of that
 * scene just before it.
 */
#include "bench/drawing_threads.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "tessalind/platform/xaml_surface.h"

namespace {

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;
using ABI::Windows::Foundation::Point;
using tessalind::ComPtr;
using tessalind::HString;

constexpr int width = 640, height = 480;
constexpr int polygon_count = 2000;
constexpr float font_pixels = 14.0f;
constexpr double seconds_per_run = 0.2;  // one thread's share of work, at one thread

struct Rgba {
  float r, g, b, a;
};
struct Polygon {
  Point points[5];
  int colour;
};

// Renderers keep a reference to this, so it must outlive them, and threads read it without a lock
// because nothing writes to it once they run.
struct Scene {
  std::vector<Rgba> colours;
  std::vector<Polygon> polygons;  // small translucent pentagons
  std::string text;               // a paragraph, UTF-8
  std::u16string text16;
};

Scene make_scene() {
  std::mt19937 random(20270102);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  Scene s;
  for (int i = 0; i < 16; ++i) s.colours.push_back({unit(random), unit(random), unit(random), 0.5f});
  for (int i = 0; i < polygon_count; ++i) {
    Polygon p{};
    const float cx = unit(random) * width, cy = unit(random) * height, radius = 4 + 12 * unit(random);
    const float turn = unit(random);
    for (int k = 0; k < 5; ++k) {
      // turn is a fraction of a full circle: with turn 0.25, corner 1 lies at 0.25 + 0.2 of it, or
      // 162 degrees.
      const double angle = (turn + k / 5.0) * 2 * std::numbers::pi;
      p.points[k] = {cx + radius * static_cast<float>(std::cos(angle)),
                     cy + radius * static_cast<float>(std::sin(angle))};
    }
    p.colour = i % 16;
    s.polygons.push_back(p);
  }
  s.text =
      "The harbour wakes before the town does. Fishing boats slip their moorings in the grey hour, "
      "engines coughing, gulls wheeling over the wake, and the smell of diesel and salt drifts up the "
      "narrow streets to the bakery, where the first loaves are already cooling on the racks. By seven "
      "the market stalls are up: crates of mackerel and crab, buckets of cut flowers, tables of cheese "
      "wrapped in waxed paper. Children run between the awnings while their parents argue cheerfully "
      "over the price of lemons. An old man sets up his easel at the end of the quay, as he has every "
      "morning for forty years, and paints the same lighthouse in a slightly different light. Nobody "
      "has ever seen him sell a picture, and nobody has ever asked him why he paints it again. When the "
      "tide turns at noon the boats come back heavy and low in the water, and the whole street turns "
      "out to watch the catch come ashore, counting boxes, calling out names, and laughing at the dog "
      "that steals a fish from the last crate every single day without fail.";
  // Widening byte by byte is right only while the text is plain ASCII; other characters would need
  // a real UTF-8 to UTF-16 conversion.
  for (const char c : s.text) s.text16.push_back(static_cast<char16_t>(c));
  return s;
}

// One thread's Graphics2D, with what it draws with made once; the paths of the shapes are
// made every pass, as cairo makes its paths every pass.
class ComponentRenderer {
 public:
  explicit ComponentRenderer(const Scene& scene) : scene_(scene), text_(scene.text16) {
    check(factory<WinRT::__IGraphics2DFactory>(WinRT::RuntimeClass_Graphics2D)
              ->CreateInstance1(width, height, graphics_.put()),
          "CreateInstance1");
    const auto brushes = factory<WinRT::__IGraphicBrushFactory>(WinRT::RuntimeClass_GraphicBrush);
    for (const Rgba& c : scene.colours) {
      // Rounds to the nearest level, so an alpha of 0.5 becomes 128, while cairo is given 0.5
      // itself; the two sides' pictures therefore need not match exactly.
      const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
      ComPtr<WinRT::__IGraphicBrushPublicNonVirtuals> brush;
      check(brushes->CreateInstance1({byte(c.a), byte(c.r), byte(c.g), byte(c.b)}, brush.put()), "brush");
      brushes_.push_back(brush);
    }
    check(factory<WinRT::__IGraphicBrushFactory>(WinRT::RuntimeClass_GraphicBrush)
              ->CreateInstance1({255, 20, 20, 60}, ink_.put()),
          "brush");
    check(factory<WinRT::__ITextFormatFactory>(WinRT::RuntimeClass_TextFormat)
              ->CreateInstance2(HString(u"DejaVu Sans").get(), font_pixels, format_.put()),
          "TextFormat");
  }

  void shapes() {
    check(graphics_->BeginDraw(), "BeginDraw");
    for (const Polygon& p : scene_.polygons) {
      ComPtr<WinRT::__IPathGeometryPublicNonVirtuals> path;
      check(graphics_->CreatePathGeometry(path.put()), "CreatePathGeometry");
      ComPtr<WinRT::__IGeometrySinkPublicNonVirtuals> sink;
      check(path->Open(sink.put()), "Open");
      sink->BeginFigure(p.points[0], 0);
      Point rest[4] = {p.points[1], p.points[2], p.points[3], p.points[4]};
      sink->AddLines(4, rest, 4);
      sink->EndFigure(1);
      check(sink->Close(), "Close");
      ComPtr<WinRT::__IGeometryGroupPublicNonVirtuals> group;
      // The group takes an array of interface pointers; one serves as an array of length 1, and
      // path still owns its reference.
      WinRT::__IPathGeometryPublicNonVirtuals* one = path.get();
      check(graphics_->CreateGeometryGroup(0, 1, &one, group.put()), "CreateGeometryGroup");
      graphics_->FillGeometryGroup(group.get(), brushes_[p.colour].get());
    }
    check(graphics_->EndDraw(), "EndDraw");
  }

  void text() {
    check(graphics_->BeginDraw(), "BeginDraw");
    // The box is 620 wide from x = 10, the same place and wrapping width that the cairo side uses.
    check(graphics_->DrawText(text_.get(), format_.get(), ink_.get(), 10, 10, width - 10, height - 10),
          "DrawText");
    check(graphics_->EndDraw(), "EndDraw");
  }

  // The last pass as presented: premultiplied B, G, R, A bytes, rows width × 4 apart.
  std::vector<std::uint8_t> picture() const {
    ComPtr<IInspectable> source;
    check(graphics_->get_ImageSource(source.put()), "ImageSource");
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
    std::uint32_t w = 0, h = 0;
    check(TessalindReadPresentedPixels(source.get(), width * 4, static_cast<std::uint32_t>(pixels.size()),
                                       pixels.data(), &w, &h),
          "TessalindReadPresentedPixels");
    return pixels;
  }

 private:
  const Scene& scene_;
  HString text_;
  ComPtr<WinRT::__IGraphics2DPublicNonVirtuals> graphics_;
  std::vector<ComPtr<WinRT::__IGraphicBrushPublicNonVirtuals>> brushes_;
  ComPtr<WinRT::__IGraphicBrushPublicNonVirtuals> ink_;
  ComPtr<WinRT::__ITextFormatPublicNonVirtuals> format_;
};

// One thread's cairo surface, with a Pango font map and context of its own (a font map is
// for one thread at a time); the layout is made every pass, as DrawText makes its own.
class CairoRenderer {
 public:
  // The handles are made in the order the members are declared, whatever order this list has: cr_
  // needs surface_, and context_ needs fonts_. Moving the declarations could use a handle before
  // it exists.
  explicit CairoRenderer(const Scene& scene)
      : scene_(scene),
        surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
        cr_(cairo_create(surface_)),
        fonts_(pango_cairo_font_map_new()),
        context_(pango_font_map_create_context(fonts_)),
        font_(pango_font_description_from_string("DejaVu Sans")) {
    // An absolute size is in device units and ignores the font map's resolution; 14 becomes 14 *
    // 1024 = 14336 Pango units.
    pango_font_description_set_absolute_size(font_, font_pixels * PANGO_SCALE);
  }
  ~CairoRenderer() {
    pango_font_description_free(font_);
    g_object_unref(context_);
    g_object_unref(fonts_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  // The class owns raw handles, so a copy would free them twice.
  CairoRenderer(const CairoRenderer&) = delete;
  CairoRenderer& operator=(const CairoRenderer&) = delete;

  void shapes() {
    clear();
    for (const Polygon& p : scene_.polygons) {
      const Rgba& c = scene_.colours[p.colour];
      cairo_move_to(cr_, p.points[0].X, p.points[0].Y);
      for (int k = 1; k < 5; ++k) cairo_line_to(cr_, p.points[k].X, p.points[k].Y);
      cairo_close_path(cr_);
      cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
      // Filling also empties the path, so the next polygon begins with a fresh one.
      cairo_fill(cr_);
    }
    // Finishes pending drawing before picture reads the surface's memory directly.
    cairo_surface_flush(surface_);
  }

  void text() {
    clear();
    // Brings the context into line with cr_'s transformation and font settings before a layout is
    // made from it.
    pango_cairo_update_context(cr_, context_);
    PangoLayout* layout = pango_layout_new(context_);
    pango_layout_set_font_description(layout, font_);
    pango_layout_set_width(layout, (width - 20) * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_text(layout, scene_.text.c_str(), static_cast<int>(scene_.text.size()));
    cairo_set_source_rgba(cr_, 20 / 255.0, 20 / 255.0, 60 / 255.0, 1.0);
    cairo_move_to(cr_, 10, 10);
    pango_cairo_show_layout(cr_, layout);
    g_object_unref(layout);
    cairo_surface_flush(surface_);
  }

  std::vector<std::uint8_t> picture() const {
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // Rows are copied one at a time because cairo may pad them; the result has no padding, so its
    // rows line up with the component's in mean_difference.
    for (int y = 0; y < height; ++y)
      std::copy_n(data + std::ptrdiff_t{y} * stride, width * 4, pixels.data() + std::size_t(y) * width * 4);
    return pixels;
  }

 private:
  // Wipes the surface to transparent, since translucent polygons would otherwise pile up from pass
  // to pass and picture comparisons would fail. Save and restore confine the clear operator to
  // this step, so later fills blend as usual.
  void clear() {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_);
    cairo_restore(cr_);
  }

  const Scene& scene_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  PangoFontMap* fonts_;
  PangoContext* context_;
  PangoFontDescription* font_;
};

enum class SceneKind { shapes, text };

template <typename Renderer>
void draw(Renderer& renderer, SceneKind kind) {
  if (kind == SceneKind::shapes)
    renderer.shapes();
  else
    renderer.text();
}

// Seconds for `n` threads, each drawing `passes` passes on its own renderer, started together.
template <typename Renderer>
double run_threads(std::vector<std::unique_ptr<Renderer>>& renderers, int n, int passes, SceneKind kind) {
  // ready counts the threads that have arrived and go lets them all start at once, so the cost of
  // creating threads stays out of the time.
  std::latch ready(n), go(1);
  std::vector<std::thread> threads;
  for (int i = 0; i < n; ++i)
    threads.emplace_back([&, i] {
      ready.count_down();
      go.wait();
      // A thread draws only with renderer i, so no two threads share one; n must not exceed the
      // number of renderers.
      for (int k = 0; k < passes; ++k) draw(*renderers[i], kind);
    });
  ready.wait();
  // The clock starts before go opens, so no work goes unmeasured, and stops after the last join,
  // so the slowest thread sets the time.
  const auto start = std::chrono::steady_clock::now();
  go.count_down();
  for (std::thread& t : threads) t.join();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Passes that take one thread about seconds_per_run.
template <typename Renderer>
int passes_for(Renderer& renderer, SceneKind kind) {
  draw(renderer, kind);  // warm up
  const auto start = std::chrono::steady_clock::now();
  int passes = 0;
  // Counts passes for a quarter of the target, 50 ms, then scales up by 4. A pass of 7 ms is
  // counted 8 times, as the eighth starts at 49 ms, which gives 32 passes.
  while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
         seconds_per_run / 4)
    draw(renderer, kind), ++passes;
  return std::max(3, passes * 4);
}

double mean_difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  double sum = 0;
  // Sums the distance over every byte, alpha included, so the two pictures must have the same,
  // non-zero size.
  for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(int{a[i]} - int{b[i]});
  return sum / static_cast<double>(a.size());
}

// Every renderer's last picture against one drawn by the first renderer alone beforehand.
template <typename Renderer>
bool all_equal(const std::vector<std::unique_ptr<Renderer>>& renderers, int n,
               const std::vector<std::uint8_t>& alone) {
  for (int i = 0; i < n; ++i)
    if (renderers[i]->picture() != alone) return false;
  return true;
}

}  // namespace

ThreadScaling run_thread_scaling(int rounds) {
  const Scene scene = make_scene();
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<int> counts = {1, 2, 4, 8};
  if (cores != 8 && cores > 1) counts.push_back(cores);
  // At least 8, whatever the machine has, so on smaller machines threads outnumber cores.
  const int most = *std::max_element(counts.begin(), counts.end());
  std::vector<std::unique_ptr<ComponentRenderer>> ours;
  std::vector<std::unique_ptr<CairoRenderer>> theirs;
  for (int i = 0; i < most; ++i) {
    ours.push_back(std::make_unique<ComponentRenderer>(scene));
    theirs.push_back(std::make_unique<CairoRenderer>(scene));
  }

  constexpr SceneKind kinds[] = {SceneKind::shapes, SceneKind::text};
  const char* const names[] = {"shapes", "text"};
  // Side 0 is the component and side 1 cairo, in all the arrays indexed by side.
  int passes[2][2];                       // [scene][side]
  std::vector<std::uint8_t> alone[2][2];  // one thread's picture
  // Every renderer draws once before any timing: its first pass faults in its pixels.
  for (int s = 0; s < 2; ++s) {
    run_threads(ours, most, 1, kinds[s]);
    run_threads(theirs, most, 1, kinds[s]);
  }
  for (int s = 0; s < 2; ++s) {
    passes[s][0] = passes_for(*ours[0], kinds[s]);
    passes[s][1] = passes_for(*theirs[0], kinds[s]);
    // Read straight after passes_for, while the last pass is still of this scene; the next turn of
    // the loop draws over it.
    alone[s][0] = ours[0]->picture();
    alone[s][1] = theirs[0]->picture();
  }

  // scaling[scene][side][count index]: each round's throughput at n over its own at 1.
  std::vector<double> scaling[2][2][8];
  std::vector<double> one_thread_ms[2][2];
  for (int round = 0; round < rounds; ++round)
    for (int s = 0; s < 2; ++s) {
      // counts begins with 1, so at_one is filled before the larger counts use it. Each round has
      // its own base, which keeps slow drift between rounds out of the ratios.
      double at_one[2] = {};
      for (std::size_t c = 0; c < counts.size(); ++c) {
        const int n = counts[c];
        // The braces fix the order: the component runs first, then cairo, so the two sides do not
        // compete for cores.
        const double t[2] = {run_threads(ours, n, passes[s][0], kinds[s]),
                             run_threads(theirs, n, passes[s][1], kinds[s])};
        for (int side = 0; side < 2; ++side) {
          if (n == 1) {
            at_one[side] = t[side];
            one_thread_ms[s][side].push_back(t[side] * 1000.0 / passes[s][side]);
          }
          // Every thread draws the full number of passes, so perfect scaling keeps the time level
          // and gives n. With 0.20 s at one thread and 0.25 s at 4, this is 4 * 0.20 / 0.25 = 3.2.
          scaling[s][side][c].push_back(n * at_one[side] / t[side]);
        }
      }
    }

  // Every thread at once, then each picture against the one a thread drew alone; and the two
  // sides' one-thread pictures against each other.
  ThreadScaling result;
  result.pictures_identical = true;
  std::printf(
      "%d x %d; shapes: %d translucent pentagons, each path made every pass; text: a paragraph of %zu "
      "characters at %.0f px, laid out every pass\n",
      width, height, polygon_count, scene.text.size(), double{font_pixels});
  std::printf("throughput at n threads over one thread's (medians of %d rounds, sides in turn)\n", rounds);
  std::printf("%8s %12s %12s %12s %12s\n", "threads", "shapes G2D", "shapes cairo", "text G2D", "text Pango");
  for (std::size_t c = 0; c < counts.size(); ++c)
    std::printf("%8d %12.2f %12.2f %12.2f %12.2f\n", counts[c], median(scaling[0][0][c]),
                median(scaling[0][1][c]), median(scaling[1][0][c]), median(scaling[1][1][c]));
  for (int s = 0; s < 2; ++s) {
    // Earlier runs may have left another scene on the renderers, so each scene is drawn once more
    // on all of them before its pictures are compared.
    run_threads(ours, most, 1, kinds[s]);
    run_threads(theirs, most, 1, kinds[s]);
    const bool ours_same = all_equal(ours, most, alone[s][0]);
    const bool theirs_same = all_equal(theirs, most, alone[s][1]);
    // Only the component's result counts towards the returned value; cairo's is printed.
    result.pictures_identical = result.pictures_identical && ours_same;
    const double ms_ours = median(one_thread_ms[s][0]), ms_theirs = median(one_thread_ms[s][1]);
    std::printf(
        "%s: one-thread pass %.3f ms (Graphics2D) vs %.3f ms (cairo%s), ratio %.2f; %d threads' pictures "
        "identical to one thread's: Graphics2D %s, cairo %s; mean difference to cairo %.2f levels\n",
        names[s], ms_ours, ms_theirs, s == 1 ? "+Pango" : "", ms_ours / ms_theirs, most,
        ours_same ? "yes" : "NO", theirs_same ? "yes" : "NO", mean_difference(alone[s][0], alone[s][1]));
  }
  const auto at_eight = [&](int s) {
    // 8 is in the fixed part of counts, so the search always finds it, whether or not cores was
    // added.
    const auto found = std::find(counts.begin(), counts.end(), 8) - counts.begin();
    return median(scaling[s][0][static_cast<std::size_t>(found)]);
  };
  result.shapes_at_8 = at_eight(0);
  result.text_at_8 = at_eight(1);
  std::printf("scaling at 8 threads: shapes %.2f, text %.2f\n", result.shapes_at_8, result.text_at_8);
  return result;
}
