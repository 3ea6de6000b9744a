/*
 * Builds the benchmark's scenes in memory and writes them out as one JSON file, with the bitmap's
 * raw bytes in a second file beside it. One random generator feeds nearly everything in
 * make_scenes, so adding, removing or reordering a draw changes what is drawn after it; the star
 * and the bitmap are computed without it. Lines, polygons and boxes carry an index into the
 * 16-entry colour lists rather than a colour. write_scenes only reads the finished Scenes and
 * takes the target sizes from scene_list.
 */
#include "bench/drawing_scenes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <random>

namespace drawing_bench {

// The list is built on the first call and lives until the program ends, so references to it stay
// good. The keys become JSON member names and must differ.
const std::vector<Scene>& scene_list() {
  static const std::vector<Scene> scenes = {
      {"chart", "chart: 50 polylines, 200 labels", 1920, 1080},
      {"polygons", "map: 5000 translucent polygons", 1920, 1080},
      {"boxes", "3000 stroked rounded rectangles", 1920, 1080},
      {"star", "even-odd star, 200 tips, 4096^2", 4096, 4096},
      {"bitmaps", "1024^2 bitmap x100, turned, linear", 1920, 1080},
      {"text", "a page of wrapped text", 1920, 1080},
  };
  return scenes;
}

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A picture with detail at every scale: rings and stripes over a gradient, opaque.
std::vector<std::uint32_t> make_image(int size) {
  std::vector<std::uint32_t> image(std::size_t(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = float(x - size / 2), dy = float(y - size / 2);
      const float ring = 0.5f + 0.5f * std::sin(std::sqrt(dx * dx + dy * dy) * 0.08f);
      // Dividing by size - 1 lets the last column reach the full 255, so size must be at least 2.
      const auto r = std::uint32_t(255.0f * float(x) / float(size - 1));
      const auto g = std::uint32_t(255.0f * ring);
      const auto b = ((x / 32 + y / 32) % 2) ? 220u : std::uint32_t(255.0f * float(y) / float(size - 1));
      // Blue sits in the low byte, so a little-endian machine stores B, G, R, A. With alpha at
      // 255, premultiplied and plain values are the same.
      image[std::size_t(y) * size + x] = b | g << 8 | r << 16 | 0xFF000000u;
    }
  return image;
}

// The words hold no quotes or backslashes, which lets write_scenes put the page into JSON without
// escaping.
const char* const words[] = {"drawing", "the",    "pixels", "of",     "a",     "page",    "wrapped",
                             "text",    "breaks", "at",     "spaces", "where", "words",   "meet",
                             "its",     "right",  "edge",   "and",    "every", "line",    "begins",
                             "again",   "under",  "last",   "one",    "fonts", "shaping", "glyphs"};

}  // namespace

Scenes make_scenes() {
  std::mt19937 random(20270102);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  Scenes s;
  for (int i = 0; i < 16; ++i) {
    const auto byte = [&] { return std::uint8_t(40 + random() % 200); };
    const Rgba8 c{byte(), byte(), byte(), 255};
    s.colours.push_back(c);
    // The same channels at about half alpha, not multiplied by it, under the same index as the
    // opaque colour.
    s.translucent.push_back({c.r, c.g, c.b, 128});
  }
  for (int i = 0; i < 50; ++i) {
    Chart::Line line{{}, i % 16};
    float y = 100 + 880 * unit(random);
    for (int k = 0; k < 400; ++k) {
      // A random walk in steps of at most 12 up or down, held between 40 and 1040 so that the line
      // stays on the 1080-high target.
      y = std::clamp(y + 24 * (unit(random) - 0.5f), 40.0f, 1040.0f);
      line.points.push_back({40 + 4.6f * float(k), y});
    }
    s.chart.lines.push_back(std::move(line));
  }
  for (int i = 0; i < 200; ++i)
    s.chart.labels.push_back(
        {"label " + std::to_string(i), 20 + 1800 * unit(random), 10 + 1040 * unit(random)});
  for (int i = 0; i < 5000; ++i) {
    Polygon p{{}, i % 16};
    const float cx = 1920 * unit(random), cy = 1080 * unit(random);
    const int sides = 5 + int(random() % 4);
    for (int k = 0; k < sides; ++k) {
      // The jitter is at most 0.8 of a sector, so corner angles keep rising. With 5 sides a sector
      // is 72 degrees and a corner moves by up to 57.6, leaving at least 14.4 to the next.
      const float angle = 2 * pi * (float(k) + 0.8f * unit(random)) / float(sides);
      const float r = 6 + 14 * unit(random);
      p.points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    s.polygons.push_back(std::move(p));
  }
  // The ranges keep a box's own area on the target: x + w ends at 1920 at most, y + h at 1070.
  for (int i = 0; i < 3000; ++i)
    s.boxes.push_back({1880 * unit(random), 1040 * unit(random), 12 + 28 * unit(random),
                       8 + 22 * unit(random), 3 + 2 * unit(random), i % 16});
  for (int k = 0; k < 200; ++k) {
    const float angle = 2 * pi * float(k * 67 % 200) / 200.0f;
    s.star.push_back({2048 + 2000 * std::cos(angle), 2048 + 2000 * std::sin(angle)});
  }
  s.image_size = 1024;
  s.image = make_image(s.image_size);
  for (int i = 0; i < 100; ++i)
    s.placements.push_back(
        {1920 * unit(random), 1080 * unit(random), 0.25f + 0.35f * unit(random), 360 * unit(random)});
  for (int i = 0; i < 2000; ++i) {
    if (i) s.page += ' ';
    s.page += words[random() % std::size(words)];
  }
  s.page_left = 40;
  s.page_top = 20;
  s.page_right = 1880;
  s.page_bottom = 1060;
  s.font_size = 15;
  s.font_family = "DejaVu Sans";
  return s;
}

namespace {

void write_colours(std::ofstream& out, const std::vector<Rgba8>& colours) {
  out << '[';
  // The casts print numbers; a std::uint8_t would go out as a character.
  for (std::size_t i = 0; i < colours.size(); ++i)
    out << (i ? "," : "") << '[' << int(colours[i].r) << ',' << int(colours[i].g) << ',' << int(colours[i].b)
        << ',' << int(colours[i].a) << ']';
  out << ']';
}

// Points go out as one flat list: (1,2) and (3,4) become [1,2,3,4].
void write_points(std::ofstream& out, const std::vector<XY>& points) {
  out << '[';
  for (std::size_t i = 0; i < points.size(); ++i) out << (i ? "," : "") << points[i].x << ',' << points[i].y;
  out << ']';
}

}  // namespace

void write_scenes(const Scenes& s, int rounds, const std::filesystem::path& file) {
  const std::filesystem::path image_file = file.string() + ".image";
  // The temporary stream closes at the end of the statement, so the image has been written out
  // before the JSON that names it.
  std::ofstream(image_file, std::ios::binary)
      .write(reinterpret_cast<const char*>(s.image.data()), std::streamsize(s.image.size() * 4));
  std::ofstream out(file);
  // Nine significant digits are enough for a float to read back as the same value.
  out.precision(9);
  out << "{\"rounds\":" << rounds << ",\"sizes\":{";
  for (std::size_t i = 0; i < scene_list().size(); ++i)
    out << (i ? "," : "") << '"' << scene_list()[i].key << "\":[" << scene_list()[i].width << ','
        << scene_list()[i].height << ']';
  out << "},\"colours\":";
  write_colours(out, s.colours);
  out << ",\"translucent\":";
  write_colours(out, s.translucent);
  out << ",\"lines\":[";
  for (std::size_t i = 0; i < s.chart.lines.size(); ++i) {
    out << (i ? "," : "") << "{\"colour\":" << s.chart.lines[i].colour << ",\"points\":";
    write_points(out, s.chart.lines[i].points);
    out << '}';
  }
  out << "],\"labels\":[";
  for (std::size_t i = 0; i < s.chart.labels.size(); ++i)
    out << (i ? "," : "") << "[\"" << s.chart.labels[i].text << "\"," << s.chart.labels[i].x << ','
        << s.chart.labels[i].y << ']';
  out << "],\"polygons\":[";
  for (std::size_t i = 0; i < s.polygons.size(); ++i) {
    out << (i ? "," : "") << "{\"colour\":" << s.polygons[i].colour << ",\"points\":";
    write_points(out, s.polygons[i].points);
    out << '}';
  }
  out << "],\"boxes\":[";
  for (std::size_t i = 0; i < s.boxes.size(); ++i) {
    const RoundedBox& b = s.boxes[i];
    out << (i ? "," : "") << '[' << b.x << ',' << b.y << ',' << b.w << ',' << b.h << ',' << b.radius << ','
        << b.colour << ']';
  }
  out << "],\"star\":";
  write_points(out, s.star);
  out << ",\"image\":{\"file\":\"" << image_file.string() << "\",\"size\":" << s.image_size
      << "},\"placements\":[";
  for (std::size_t i = 0; i < s.placements.size(); ++i) {
    const Placement& p = s.placements[i];
    out << (i ? "," : "") << '[' << p.x << ',' << p.y << ',' << p.scale << ',' << p.degrees << ']';
  }
  out << "],\"page\":{\"text\":\"" << s.page << "\",\"box\":[" << s.page_left << ',' << s.page_top << ','
      << s.page_right << ',' << s.page_bottom << "],\"size\":" << s.font_size << ",\"family\":\""
      << s.font_family << "\"}}\n";
}

}  // namespace drawing_bench
