// The drawing benchmark's scenes as plain data, made once from a fixed seed, so that every
// side draws exactly the same things: the component, cairo (with Pango for text) and Skia
// (which reads them from the JSON file write_scenes makes).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace drawing_bench {

struct Rgba8 {
  std::uint8_t r, g, b, a;
};

struct XY {
  float x, y;
};

// 50 long polylines of a line chart, stroked 2 wide with round joins, and 200 short labels.
struct Chart {
  struct Line {
    std::vector<XY> points;
    int colour;
  };
  struct Label {
    std::string text;
    float x, y;
  };
  std::vector<Line> lines;
  std::vector<Label> labels;
};

// Small convex polygons of a map, filled translucent.
struct Polygon {
  std::vector<XY> points;
  int colour;
};

// Small rounded rectangles, stroked.
struct RoundedBox {
  float x, y, w, h, radius;
  int colour;
};

// A large bitmap drawn many times, each turned and scaled about its own centre (linear sampling).
struct Placement {
  float x, y, scale, degrees;
};

struct Scene {
  std::string key;   // the name drawing_skia.cjs reports the time under
  std::string name;  // as the table prints it
  int width, height;
};

struct Scenes {
  std::vector<Rgba8> colours;  // opaque
  std::vector<Rgba8> translucent;
  Chart chart;
  std::vector<Polygon> polygons;
  std::vector<RoundedBox> boxes;
  std::vector<XY> star;  // one figure, filled even-odd
  int image_size = 0;
  std::vector<std::uint32_t> image;  // premultiplied B, G, R, A bytes, opaque
  std::vector<Placement> placements;
  std::string page;  // a page of words, wrapped in its box
  float page_left = 0, page_top = 0, page_right = 0, page_bottom = 0, font_size = 0;
  std::string font_family;
};

// The scenes in the order every side draws and the table prints them.
const std::vector<Scene>& scene_list();

Scenes make_scenes();

// The scenes as drawing_skia.cjs reads them (the image as base64 of its bytes).
void write_scenes(const Scenes& scenes, int rounds, const std::filesystem::path& file);

}  // namespace drawing_bench
