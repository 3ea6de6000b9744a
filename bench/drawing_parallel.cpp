// Large passes rendered in bands on the workers beside the same passes on one thread.
#include "bench/drawing_parallel.h"

#include <sched.h>
#include <tessalind/platform/xaml_surface.h>
#include <tessalind/projection.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using tessalind::Graphics2D;
using tessalind::Point;

constexpr int rounds = 7;

// Preparing and drawing are separate stages, so the timed passes do not pay for building
// geometries or brushes. The side describes a square target and also decides in medians how many
// passes a turn times.
struct Scene {
  const char* name;
  int side;
  // Makes what the scene draws with on g (geometries, formats), and returns the pass's drawing.
  std::function<std::function<void(const Graphics2D&)>(const Graphics2D&)> prepare;
};

tessalind::GraphicBrush brush(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  return tessalind::GraphicBrush(tessalind::Color{a, r, g, b}, 1.0f);
}

// The sink must see these steps in order and is closed before the path goes back. The first point
// starts the figure and the rest become lines, so points must hold at least one entry; closed
// decides both the fill flag and whether the ends join.
tessalind::PathGeometry figure(const Graphics2D& g, const std::vector<Point>& points, bool closed) {
  const tessalind::PathGeometry path = g.CreatePathGeometry();
  const tessalind::GeometrySink sink = path.Open();
  const std::span<const Point> rest(points.begin() + 1, points.end());
  sink.BeginFigure(points.front(), closed ? tessalind::FigureBegin::Filled : tessalind::FigureBegin::Hollow);
  sink.AddLines(rest, static_cast<std::int32_t>(rest.size()));
  sink.EndFigure(closed ? tessalind::FigureEnd::Closed : tessalind::FigureEnd::Open);
  sink.Close();
  return path;
}

std::function<void(const Graphics2D&)> star(const Graphics2D& g, int side) {
  std::vector<Point> tips;
  const float c = float(side) / 2, r = float(side) * 0.49f;
  for (int i = 0; i < 200; ++i) {
    // Stepping by 97 of 200 places turns 174.6 degrees each time, so the edges run close to the
    // centre and cross very many others. As 97 and 200 share no factor, the steps reach every
    // place once; at i = 3 the place is 291 % 200 = 91.
    const double a = 2 * std::numbers::pi * (i * 97 % 200) / 200.0;
    tips.push_back({c + r * float(std::cos(a)), c + r * float(std::sin(a))});
  }
  const tessalind::PathGeometry path = figure(g, tips, true);
  const tessalind::GeometryGroup group =
      g.CreateGeometryGroup(tessalind::FillMode::Alternate, std::span(&path, 1));
  const tessalind::GraphicBrush fill = brush(30, 90, 160);
  return [=](const Graphics2D& d) { d.FillGeometryGroup(group, fill); };
}

std::function<void(const Graphics2D&)> map(const Graphics2D& g, int side) {
  // Each drawer prepares the scene for itself, so the fixed seed is what makes all of them draw
  // the same polygons; without it the picture comparison in medians would fail.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> where(0, float(side)), size(20, 160), turn(0, 6.28f);
  std::vector<tessalind::GeometryGroup> shapes;
  std::vector<tessalind::GraphicBrush> fills;
  for (int i = 0; i < 5000; ++i) {
    const float x = where(random), y = where(random), s = size(random), t = turn(random);
    std::vector<Point> corners;
    const int count = 5 + i % 4;
    for (int k = 0; k < count; ++k) {
      // The corners go round the centre in angle order while their distance varies between 0.6 and
      // 1.0 of s, which dents the outline. With i = 0 and k = 1, 7 % 5 is 2, so the reach is 0.8
      // of s.
      const float a = t + 6.2832f * float(k) / float(count),
                  reach = s * (0.6f + 0.4f * float((k * 7 + i) % 5) / 4);
      corners.push_back({x + reach * std::cos(a), y + reach * std::sin(a)});
    }
    const tessalind::PathGeometry path = figure(g, corners, true);
    shapes.push_back(g.CreateGeometryGroup(tessalind::FillMode::Winding, std::span(&path, 1)));
    // The casts keep the low eight bits, so the colours cycle: at i = 10 red is 370 - 256 = 114.
    // Alpha 120 lets the shapes beneath show through.
    fills.push_back(brush(std::uint8_t(i * 37), std::uint8_t(i * 91), std::uint8_t(i * 53), 120));
  }
  const tessalind::GraphicBrush paper = brush(250, 248, 240);
  return [=](const Graphics2D& d) {
    d.FillRectangle(paper, 0, 0, float(side), float(side));
    // The fills are translucent, so overlapping shapes must blend in this order to give the same
    // picture. shapes and fills are filled together and share an index.
    for (std::size_t i = 0; i < shapes.size(); ++i) d.FillGeometryGroup(shapes[i], fills[i]);
  };
}

std::function<void(const Graphics2D&)> chart(const Graphics2D& g, int side) {
  const tessalind::StrokeStyle round =
      g.CreateStrokeStyle(tessalind::CapStyle::Round, tessalind::CapStyle::Round, tessalind::CapStyle::Round,
                          tessalind::LineJoin::Round, tessalind::DashStyle::Solid,
                          tessalind::StrokeTransformType::Normal, 10, 0, {});
  std::vector<tessalind::PathGeometry> lines;
  for (int line = 0; line < 24; ++line) {
    std::vector<Point> points;
    for (int i = 0; i <= 2000; ++i) {
      const float x = float(side) * float(i) / 2000;
      const float y =
          float(side) * (0.04f * float(line) + 0.03f) +
          float(side) * 0.05f * std::sin(float(i) * 0.013f * float(line + 1)) * std::cos(float(i) * 0.071f);
      points.push_back({x, y});
    }
    lines.push_back(figure(g, points, false));
  }
  const tessalind::TextFormat labels(u"DejaVu Sans", 22);
  const tessalind::GraphicBrush ink = brush(20, 20, 30);
  std::vector<tessalind::GraphicBrush> colours;
  for (int line = 0; line < 24; ++line)
    colours.push_back(
        brush(std::uint8_t(60 + line * 8), std::uint8_t(200 - line * 6), std::uint8_t(40 + line * 5)));
  const tessalind::GraphicBrush paper = brush(255, 255, 255);
  return [=](const Graphics2D& d) {
    d.FillRectangle(paper, 0, 0, float(side), float(side));
    for (std::size_t line = 0; line < lines.size(); ++line)
      d.DrawPathGeometryWithStyle(lines[line], colours[line], 5.5f, round);
    // Labels fill 12 columns and 20 rows, with integer division choosing the row. Label 25 is
    // column 1, row 2: at a side of 4096 that is x = 351.3, y = 417.6, and its text ends in 5.
    for (int label = 0; label < 240; ++label) {
      const float x = float(label % 12) * float(side) / 12 + 10, y = float(label / 12) * float(side) / 20 + 8;
      d.DrawText(u"value " + std::u16string(1, char16_t(u'0' + label % 10)), labels, ink, x, y, x + 300,
                 y + 40);
    }
  };
}

// A small scene: a few dozen shapes and a line of text.
std::function<void(const Graphics2D&)> small(const Graphics2D& g, int side) {
  const tessalind::TextFormat format(u"DejaVu Sans", 14);
  const tessalind::GraphicBrush ink = brush(20, 20, 30), fill = brush(200, 80, 40, 180);
  std::vector<Point> tips;
  for (int i = 0; i < 12; ++i) {
    const double a = 2 * std::numbers::pi * (i * 5 % 12) / 12.0;
    tips.push_back({float(side) / 2 + float(side) * 0.4f * float(std::cos(a)),
                    float(side) / 2 + float(side) * 0.4f * float(std::sin(a))});
  }
  const tessalind::PathGeometry path = figure(g, tips, true);
  const tessalind::GraphicBrush paper = brush(246, 246, 246);
  return [=](const Graphics2D& d) {
    d.FillRectangle(paper, 0, 0, float(side), float(side));
    // The remainder keeps the ellipses' positions inside the target. At side 200 the x of i = 29
    // wraps from 203 to 3, while at 512 and 1024 nothing wraps, as the largest value is 39 * 13 =
    // 507.
    for (int i = 0; i < 40; ++i) d.FillEllipse(fill, float(i * 7 % side), float(i * 13 % side), 12, 8);
    d.DrawPathGeometryWithWidth(path, ink, 2);
    d.DrawText(u"a small scene", format, ink, 10, 10, float(side), 40);
  };
}

// A Graphics2D rendering with `workers` (0: as many as the machine gives), its scene prepared.
struct Drawer {
  // Held by pointer so that the Graphics2D keeps its address when a Drawer moves into a vector.
  // Being declared first, it is destroyed after draw and the resources draw captured.
  std::unique_ptr<Graphics2D> graphics;
  std::function<void(const Graphics2D&)> draw;
};

// The worker count travels through an environment variable, which belongs to the whole process. It
// has to stay set until the first BeginDraw has run, and is cleared before returning so that it
// does not reach the next drawer.
Drawer make_drawer(const Scene& scene, int workers) {
  if (workers > 0)
    setenv("TESSALIND_WORKERS", std::to_string(workers).c_str(), 1);
  else
    unsetenv("TESSALIND_WORKERS");
  Drawer drawer{std::make_unique<Graphics2D>(scene.side, scene.side), {}};
  drawer.draw = scene.prepare(*drawer.graphics);
  drawer.graphics->BeginDraw();  // the devices and the factory, with its workers, are made here
  drawer.graphics->EndDraw();
  unsetenv("TESSALIND_WORKERS");
  return drawer;
}

void pass(const Drawer& drawer, bool offscreen) {
  const Graphics2D& g = *drawer.graphics;
  // A new target is asked for on every off-screen pass, before BeginDraw, so its cost is part of
  // the time.
  if (offscreen) g.CreateOffscreenTarget();
  g.BeginDraw();
  drawer.draw(g);
  g.EndDraw();
}

// One turn: a pass to bring the drawer's caches back after the others' turns, then `passes`
// timed; the mean of those.
double turn_ms(const Drawer& drawer, bool offscreen, int passes) {
  pass(drawer, offscreen);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < passes; ++i) pass(drawer, offscreen);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / passes;
}

std::vector<char> saved_png(const Drawer& drawer) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tessalind-parallel-" + std::to_string(getpid()) + ".png");
  drawer.graphics->CreateOffscreenTarget();
  drawer.graphics->BeginDraw();
  drawer.draw(*drawer.graphics);
  drawer.graphics->EndDraw();
  drawer.graphics->SaveAsPng(tessalind::FileStream::Create(file.u16string()));
  // If the file cannot be opened, bytes stays empty, which medians counts as a failed comparison.
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove(file);
  return bytes;
}

// What one pass on screen presents, or nothing when it cannot be read.
std::vector<char> presented_pixels(const Drawer& drawer, int side) {
  pass(drawer, false);
  std::vector<char> pixels(std::size_t(side) * std::size_t(side) * 4);
  const tessalind::Object image = drawer.graphics->ImageSource();
  if (TessalindReadPresentedPixels(reinterpret_cast<IUnknown*>(image.abi()), std::uint32_t(side) * 4,
                                   std::uint32_t(pixels.size()),
                                   reinterpret_cast<std::uint8_t*>(pixels.data()), nullptr, nullptr) != S_OK)
    pixels.clear();
  return pixels;
}

std::vector<char> picture(const Drawer& drawer, bool offscreen, int side) {
  return offscreen ? saved_png(drawer) : presented_pixels(drawer, side);
}

// Takes a copy because sorting reorders it. An even count gives the upper of the two middle
// values, and an empty vector is not allowed.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Counts the processors this process may run on, not those installed, so a process pinned to 4 of
// 16 gets 4. A failed call gives 1.
int machine_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

// The scene at each worker count, turns taken; returns the medians in milliseconds.
std::vector<double> medians(const Scene& scene, const std::vector<int>& counts, bool offscreen,
                            bool* same_pictures) {
  std::vector<Drawer> drawers;
  for (const int count : counts) drawers.push_back(make_drawer(scene, count));
  std::vector<std::vector<double>> times(counts.size());
  // The worker counts alternate within each round, so a slow drift of the machine touches all of
  // them rather than one. Large scenes time 3 passes a turn, small ones 50.
  for (int round = 0; round < rounds; ++round)
    for (std::size_t i = 0; i < drawers.size(); ++i)
      times[i].push_back(turn_ms(drawers[i], offscreen, scene.side >= 2048 ? 3 : 50));
  if (same_pictures) {
    // The first count is the reference, 1 worker in all the lists passed here. An empty picture
    // makes the answer false from the start, so two unreadable pictures do not pass as equal.
    const std::vector<char> one = picture(drawers.front(), offscreen, scene.side);
    *same_pictures = !one.empty();
    for (std::size_t i = 1; i < drawers.size(); ++i)
      *same_pictures &= picture(drawers[i], offscreen, scene.side) == one;
  }
  std::vector<double> result;
  for (const std::vector<double>& t : times) result.push_back(median(t));
  return result;
}

}  // namespace

bool run_parallel_speedups() {
  bool every_picture_equal = true;
  const int cores = machine_cores();
  // On a machine with fewer than 8 cores this is the core count: with 4 cores the list is 1, 4 and
  // 0, where 0 leaves the variable unset.
  const int eight = std::min(8, cores);
  const std::vector<int> counts = {1, eight, 0};
  const Scene large[] = {
      {"200-point even-odd star, 4096 x 4096", 4096, [](const Graphics2D& g) { return star(g, 4096); }},
      {"5000 translucent polygons, 4096 x 4096", 4096, [](const Graphics2D& g) { return map(g, 4096); }},
      {"chart of round-joined polylines with labels, 4096 x 4096", 4096,
       [](const Graphics2D& g) { return chart(g, 4096); }}};
  std::printf("%d cores; %d rounds each, medians; 1, %d and %d workers take turns\n", cores, rounds, eight,
              cores);
  // What a pass costs with nothing drawn: the part of every pass that no worker shares (the target's
  // storage, and on screen the copies into and out of the presented pixels).
  const Scene empty{"an empty pass, 4096 x 4096", 4096, [](const Graphics2D&) {
                      return std::function<void(const Graphics2D&)>([](const Graphics2D&) {});
                    }};
  for (const bool offscreen : {true, false}) {
    const std::vector<double> ms = medians(empty, counts, offscreen, nullptr);
    std::printf("%s, %s: %.1f ms at 1 worker, %.1f ms at %d, %.1f ms at %d\n", empty.name,
                offscreen ? "off screen" : "on screen", ms[0], ms[1], eight, ms[2], cores);
  }
  for (const bool offscreen : {true, false})
    for (const Scene& scene : large) {
      bool same = false;
      const std::vector<double> ms = medians(scene, counts, offscreen, &same);
      const std::string where = std::string(scene.name) + (offscreen ? ", off screen" : ", on screen");
      every_picture_equal &= same;
      std::printf("%s: %.1f ms at 1 worker, %.1f ms at %d, %.1f ms at %d%s\n", where.c_str(), ms[0], ms[1],
                  eight, ms[2], cores, same ? "; pictures equal" : "; PICTURES DIFFER");
      std::printf("parallel speedup at %d workers: %.2f (%s)\n", eight, ms[0] / ms[1], where.c_str());
      // With 8 cores or fewer the two counts are the same, so a second line would only repeat the
      // first.
      if (cores != eight)
        std::printf("parallel speedup at %d workers: %.2f (%s)\n", cores, ms[0] / ms[2], where.c_str());
    }
  const Scene smalls[] = {
      {"small scene, 200 x 200", 200, [](const Graphics2D& g) { return small(g, 200); }},
      {"small scene, 512 x 512", 512, [](const Graphics2D& g) { return small(g, 512); }},
      {"small scene, 1024 x 1024", 1024, [](const Graphics2D& g) { return small(g, 1024); }}};
  for (const bool offscreen : {true, false})
    for (const Scene& scene : smalls) {
      bool same = false;
      const std::vector<double> ms = medians(scene, {1, 0}, offscreen, &same);
      every_picture_equal &= same;
      // The ratio is turned round from the large scenes: 1.050 means that the extra workers make a
      // small pass 5% slower.
      std::printf("small scene at %d workers against 1: %.3f (%s, %s: %.3f ms against %.3f ms%s)\n", cores,
                  ms[1] / ms[0], scene.name, offscreen ? "off screen" : "on screen", ms[1], ms[0],
                  same ? "; pictures equal" : "; PICTURES DIFFER");
    }
  return every_picture_equal;
}
