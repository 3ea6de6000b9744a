// Drawing costs side by side, in one run, on scenes of the kinds real clients draw (a line
// chart with labels, a map of small translucent polygons, many small stroked rounded
// rectangles, one huge even-odd star, a large bitmap drawn many times turned and scaled, a
// page of wrapped text), drawn
// - through Graphics2D, as a client calls it through the projection;
// - through cairo on an image surface of the same size, text with Pango;
// - through Skia, when node finds @napi-rs/canvas (NODE_PATH): drawing_skia.cjs draws the
//   same scenes, written to a file for it.
// Every side builds what it draws the same way: paths, polygons and text are made in every
// pass on every side; the brushes, stroke style and text format once. The bitmap scene draws
// one image a hundred times on every side; the component's device bitmap of it is made before
// each pass, outside its time (a pass may be on a new target, whose device it must belong to).
// Each scene runs several passes, the sides in turn, and keeps the median; Skia runs in a
// process of its own, so the whole measurement is made in several sessions and each ratio is
// the median of the sessions' ratios. Each scene's picture is compared with each peer's (the
// mean difference of the channels, 0-255). Prints the ratios: absolute times on a shared
// machine mean little. Then the threads mode (drawing_threads.h) and the parallel mode
// (drawing_parallel.h): large passes at one worker and at every worker.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bench/drawing_parallel.h"
#include "bench/drawing_scenes.h"
#include "bench/drawing_threads.h"
#include "tessalind/projection.h"

namespace drawing_bench {
namespace {

constexpr int rounds = 9;
constexpr int sessions = 3;
constexpr float pi = std::numbers::pi_v<float>;

// Premultiplied B, G, R, A bytes, row after row.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

// The mean difference of all channels of two pictures of one size (0-255), or -1 when one is missing.
double mean_difference(const Picture& a, const Picture& b) {
  if (a.pixels.empty() || a.pixels.size() != b.pixels.size()) return -1;
  double total = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8)
      total += std::abs(int(a.pixels[i] >> shift & 0xFF) - int(b.pixels[i] >> shift & 0xFF));
  return total / (4.0 * double(a.pixels.size()));
}

// Where each bitmap placement maps the image's points: turned and scaled about its centre,
// which goes to the placement's point.
struct Affine {
  float m11, m12, m21, m22, dx, dy;
};
Affine placement_map(const Placement& p, int image_size) {
  const float r = p.degrees * pi / 180, c = std::cos(r) * p.scale, s = std::sin(r) * p.scale;
  const float half = float(image_size) / 2;
  return {c, s, -s, c, p.x - half * c + half * s, p.y - half * s - half * c};
}

class Side {
 public:
  virtual ~Side() = default;
  // What the next pass of scene needs of its target, made outside its time.
  virtual void prepare(int /*scene*/) {}
  virtual void draw(int scene) = 0;
  // One more pass of scene, read back.
  virtual Picture picture(int scene) = 0;
};

// ---- through Graphics2D ------------------------------------------------------------------

class ComponentSide final : public Side {
 public:
  explicit ComponentSide(const Scenes& scenes)
      : s_(scenes),
        round_joins_(nullptr),
        format_(scenes.font_family, 12.0f),
        page_format_(scenes.font_family, scenes.font_size),
        black_(tessalind::Color{255, 0, 0, 0}),
        image_(nullptr) {
    for (const Scene& scene : scene_list()) targets_.emplace_back(scene.width, scene.height);
    for (const Rgba8& c : s_.colours) opaque_.emplace_back(tessalind::Color{c.a, c.r, c.g, c.b});
    for (const Rgba8& c : s_.translucent) translucent_.emplace_back(tessalind::Color{c.a, c.r, c.g, c.b});
    constexpr int flat = 0, round = 2, solid = 0, normal = 0;
    round_joins_ = targets_[0].CreateStrokeStyle(flat, flat, flat, round, solid, normal, 10.0f, 0.0f, {});
    const tessalind::ImageFactory images;
    constexpr std::int32_t cache_on_load = 2, lock_write = 2;
    const auto side = static_cast<std::uint32_t>(s_.image_size);
    image_ = images.CreateBitmap(side, side, tessalind::PixelFormat::Format32bppPBGRA(), cache_on_load);
    const tessalind::BitmapLock lock = image_.Lock({0, 0, float(side), float(side)}, lock_write);
    const auto [bytes, address] = lock.GetDataPointer();
    const std::uint32_t stride = lock.GetStride();
    auto* data = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(address.Address));
    for (std::uint32_t y = 0; y < side; ++y)
      std::copy_n(s_.image.data() + std::size_t(y) * side, side,
                  reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride));
  }

  void prepare(int scene) override {
    if (scene_list()[scene].key != "bitmaps") return;
    bitmap_ = targets_[scene].CreateBitmapFromWicBitmap(image_);
  }

  void draw(int scene) override {
    const tessalind::Graphics2D& g = targets_[scene];
    g.BeginDraw();
    paint(scene, g);
    g.EndDraw();
  }

  Picture picture(int scene) override {
    const tessalind::Graphics2D& g = targets_[scene];
    prepare(scene);
    g.CreateOffscreenTarget();
    g.BeginDraw();
    paint(scene, g);
    g.EndDraw();
    const tessalind::RandomAccessStream png = tessalind::InMemoryStream::Create();
    g.SaveAsPng(png);
    png.Seek(0);
    const tessalind::ImageFactory images;
    const tessalind::FormatConverter converter = images.CreateFormatConverter();
    converter.Initialize(images.CreateDecoderFromStream(png, 0).GetFrame(0),
                         tessalind::PixelFormat::Format32bppPBGRA(), 0, nullptr, 0.0, 0);
    constexpr std::int32_t cache_on_load = 2, lock_read = 1;
    const tessalind::WicBitmap bitmap = images.CreateBitmapFromSource(converter, cache_on_load);
    const tessalind::Size size = bitmap.GetSize();
    const tessalind::BitmapLock lock = bitmap.Lock({0, 0, size.Width, size.Height}, lock_read);
    const auto [bytes, address] = lock.GetDataPointer();
    const std::uint32_t stride = lock.GetStride();
    const auto* data = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(address.Address));
    Picture p{int(size.Width), int(size.Height), {}};
    for (int y = 0; y < p.height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
      p.pixels.insert(p.pixels.end(), row, row + p.width);
    }
    return p;
  }

 private:
  using Point = tessalind::Point;

  // One figure through points: open and hollow, or closed and filled.
  tessalind::PathGeometry figure(const tessalind::Graphics2D& g, const std::vector<XY>& points, bool closed) {
    const tessalind::PathGeometry path = g.CreatePathGeometry();
    const tessalind::GeometrySink sink = path.Open();
    sink.BeginFigure(Point{points[0].x, points[0].y}, closed ? 0 : 1);
    rest_.clear();
    for (std::size_t i = 1; i < points.size(); ++i) rest_.push_back({points[i].x, points[i].y});
    sink.AddLines(rest_, static_cast<std::int32_t>(rest_.size()));
    sink.EndFigure(closed ? 1 : 0);
    sink.Close();
    return path;
  }

  tessalind::PathGeometry rounded_box(const tessalind::Graphics2D& g, const RoundedBox& b) {
    const tessalind::PathGeometry path = g.CreatePathGeometry();
    const tessalind::GeometrySink sink = path.Open();
    const float r = b.radius, right = b.x + b.w, bottom = b.y + b.h;
    const tessalind::Size corner{r, r};
    constexpr int clockwise = 1, small = 0;
    sink.BeginFigure(Point{b.x + r, b.y}, 0);
    sink.AddLine(Point{right - r, b.y});
    sink.AddArc(Point{right, b.y + r}, corner, 0.0f, clockwise, small);
    sink.AddLine(Point{right, bottom - r});
    sink.AddArc(Point{right - r, bottom}, corner, 0.0f, clockwise, small);
    sink.AddLine(Point{b.x + r, bottom});
    sink.AddArc(Point{b.x, bottom - r}, corner, 0.0f, clockwise, small);
    sink.AddLine(Point{b.x, b.y + r});
    sink.AddArc(Point{b.x + r, b.y}, corner, 0.0f, clockwise, small);
    sink.EndFigure(1);
    sink.Close();
    return path;
  }

  void fill(const tessalind::Graphics2D& g, const tessalind::PathGeometry& path,
            const tessalind::GraphicBrush& brush) {
    constexpr std::int32_t alternate = 0;
    g.FillGeometryGroup(g.CreateGeometryGroup(alternate, std::span(&path, 1)), brush);
  }

  void paint(int scene, const tessalind::Graphics2D& g) {
    const std::string& key = scene_list()[scene].key;
    if (key == "chart") {
      for (const Chart::Line& line : s_.chart.lines)
        g.DrawPathGeometryWithStyle(figure(g, line.points, false), opaque_[line.colour], 2.0f, round_joins_);
      for (const Chart::Label& label : s_.chart.labels)
        g.DrawText(label.text, format_, black_, label.x, label.y, label.x + 200, label.y + 40);
    } else if (key == "polygons") {
      for (const Polygon& p : s_.polygons) fill(g, figure(g, p.points, true), translucent_[p.colour]);
    } else if (key == "boxes") {
      for (const RoundedBox& b : s_.boxes)
        g.DrawPathGeometryWithWidth(rounded_box(g, b), opaque_[b.colour], 1.5f);
    } else if (key == "star") {
      fill(g, figure(g, s_.star, true), opaque_[3]);
    } else if (key == "bitmaps") {
      constexpr std::int32_t linear = 1;
      const float side = float(s_.image_size);
      for (std::size_t i = 0; i < s_.placements.size(); ++i) {
        const Affine m = placement_map(s_.placements[i], s_.image_size);
        g.Transform(tessalind::Matrix(m.m11, m.m12, m.m21, m.m22, m.dx, m.dy));
        g.DrawBitmap(bitmap_, tessalind::Rect{0, 0, side, side}, 1.0f, linear);
      }
      g.Transform(nullptr);
    } else if (key == "text") {
      g.DrawText(s_.page, page_format_, black_, s_.page_left, s_.page_top, s_.page_right, s_.page_bottom);
    }
  }

  const Scenes& s_;
  std::vector<tessalind::Graphics2D> targets_;  // one a scene, of its size
  std::vector<tessalind::GraphicBrush> opaque_, translucent_;
  tessalind::StrokeStyle round_joins_;
  tessalind::TextFormat format_, page_format_;
  tessalind::GraphicBrush black_;
  tessalind::WicBitmap image_;
  tessalind::Bitmap bitmap_{nullptr};  // of image_, on the next pass's target
  std::vector<Point> rest_;
};

// ---- cairo and Pango -----------------------------------------------------------------------

class CairoSide final : public Side {
 public:
  explicit CairoSide(const Scenes& scenes) : s_(scenes) {
    for (const Scene& scene : scene_list()) {
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, scene.width, scene.height);
      targets_.push_back({surface, cairo_create(surface)});
    }
    image_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s_.image_size, s_.image_size);
    cairo_surface_flush(image_);
    const int stride = cairo_image_surface_get_stride(image_);
    for (int y = 0; y < s_.image_size; ++y)
      std::copy_n(s_.image.data() + std::size_t(y) * s_.image_size, s_.image_size,
                  reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image_) + y * stride));
    cairo_surface_mark_dirty(image_);
    labels_font_ = pango_font_description_from_string(s_.font_family.c_str());
    pango_font_description_set_absolute_size(labels_font_, 12 * PANGO_SCALE);
    page_font_ = pango_font_description_from_string(s_.font_family.c_str());
    pango_font_description_set_absolute_size(page_font_, double(s_.font_size) * PANGO_SCALE);
  }
  ~CairoSide() override {
    pango_font_description_free(labels_font_);
    pango_font_description_free(page_font_);
    cairo_surface_destroy(image_);
    for (const Target& t : targets_) {
      cairo_destroy(t.cr);
      cairo_surface_destroy(t.surface);
    }
  }

  void draw(int scene) override {
    cairo_t* cr = targets_[scene].cr;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);
    paint(scene, cr);
    cairo_surface_flush(targets_[scene].surface);
  }

  Picture picture(int scene) override {
    draw(scene);
    cairo_surface_t* surface = targets_[scene].surface;
    Picture p{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), {}};
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < p.height; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) + y * stride);
      p.pixels.insert(p.pixels.end(), row, row + p.width);
    }
    return p;
  }

 private:
  struct Target {
    cairo_surface_t* surface;
    cairo_t* cr;
  };

  static void source(cairo_t* cr, const Rgba8& c) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
  }

  static void trace(cairo_t* cr, const std::vector<XY>& points) {
    cairo_move_to(cr, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
  }

  void text(cairo_t* cr, const std::string& text, const PangoFontDescription* font, double x, double y,
            double width) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, int(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
  }

  void paint(int scene, cairo_t* cr) {
    const std::string& key = scene_list()[scene].key;
    const Rgba8 black{0, 0, 0, 255};
    if (key == "chart") {
      cairo_set_line_width(cr, 2.0);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      for (const Chart::Line& line : s_.chart.lines) {
        trace(cr, line.points);
        source(cr, s_.colours[line.colour]);
        cairo_stroke(cr);
      }
      source(cr, black);
      for (const Chart::Label& label : s_.chart.labels)
        text(cr, label.text, labels_font_, label.x, label.y, 200);
    } else if (key == "polygons") {
      for (const Polygon& p : s_.polygons) {
        trace(cr, p.points);
        cairo_close_path(cr);
        source(cr, s_.translucent[p.colour]);
        cairo_fill(cr);
      }
    } else if (key == "boxes") {
      cairo_set_line_width(cr, 1.5);
      for (const RoundedBox& b : s_.boxes) {
        const double r = b.radius;
        cairo_new_sub_path(cr);
        cairo_arc(cr, b.x + b.w - r, b.y + r, r, -pi / 2, 0);
        cairo_arc(cr, b.x + b.w - r, b.y + b.h - r, r, 0, pi / 2);
        cairo_arc(cr, b.x + r, b.y + b.h - r, r, pi / 2, pi);
        cairo_arc(cr, b.x + r, b.y + r, r, pi, 3 * pi / 2);
        cairo_close_path(cr);
        source(cr, s_.colours[b.colour]);
        cairo_stroke(cr);
      }
    } else if (key == "star") {
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      trace(cr, s_.star);
      cairo_close_path(cr);
      source(cr, s_.colours[3]);
      cairo_fill(cr);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    } else if (key == "bitmaps") {
      for (std::size_t i = 0; i < s_.placements.size(); ++i) {
        const Affine m = placement_map(s_.placements[i], s_.image_size);
        cairo_save(cr);
        cairo_matrix_t matrix;
        cairo_matrix_init(&matrix, m.m11, m.m12, m.m21, m.m22, m.dx, m.dy);
        cairo_transform(cr, &matrix);
        cairo_set_source_surface(cr, image_, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_rectangle(cr, 0, 0, s_.image_size, s_.image_size);
        cairo_fill(cr);
        cairo_restore(cr);
      }
    } else if (key == "text") {
      source(cr, black);
      text(cr, s_.page, page_font_, s_.page_left, s_.page_top, s_.page_right - s_.page_left);
    }
  }

  const Scenes& s_;
  std::vector<Target> targets_;
  cairo_surface_t* image_;  // the bitmap scene's
  PangoFontDescription *labels_font_, *page_font_;
};

// ---- Skia, through node ---------------------------------------------------------------------

// One session of drawing_skia.cjs: its median per scene (ms) and, when asked, its pictures.
// False when node or the module is missing.
bool run_skia(const std::filesystem::path& scenes_file, const std::filesystem::path* pictures,
              std::vector<double>* medians) {
  std::string command = "node " DRAWING_SKIA_SCRIPT " " + scenes_file.string();
  if (pictures) command += " " + pictures->string();
  command += " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  medians->assign(scene_list().size(), 0);
  std::size_t found = 0;
  char name[32];
  double ms = 0;
  while (std::fscanf(pipe, "%31s %lf", name, &ms) == 2)
    for (std::size_t k = 0; k < scene_list().size(); ++k)
      if (scene_list()[k].key == name) (*medians)[k] = ms, ++found;
  return pclose(pipe) == 0 && found == scene_list().size();
}

// Skia's picture of a scene, written by drawing_skia.cjs as unpremultiplied R, G, B, A bytes.
Picture read_skia_picture(const std::filesystem::path& file, const Scene& scene) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(std::size_t(scene.width) * scene.height * 4);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) return {};
  Picture p{scene.width, scene.height, std::vector<std::uint32_t>(bytes.size() / 4)};
  for (std::size_t i = 0; i < p.pixels.size(); ++i) {
    const std::uint32_t a = bytes[4 * i + 3];
    const auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    p.pixels[i] = premultiply(bytes[4 * i + 2]) | premultiply(bytes[4 * i + 1]) << 8 |
                  premultiply(bytes[4 * i]) << 16 | a << 24;
  }
  return p;
}

// Writes a picture as PNG (through cairo, which takes the same premultiplied bytes).
void save_png(const Picture& p, const std::filesystem::path& file) {
  if (p.pixels.empty()) return;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(p.pixels.data())), CAIRO_FORMAT_ARGB32,
      p.width, p.height, p.width * 4);
  cairo_surface_write_to_png(surface, file.c_str());
  cairo_surface_destroy(surface);
}

// Takes a copy, so that sorting doesn't disturb the order of the sessions, which ratio depends on.
// The list must not be empty.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The median time of `rounds` passes of a scene on each side, in milliseconds. The rounds
// take the sides in turn, so that the machine's load and clock fall on all of them alike.
std::vector<double> median_ms(std::span<Side* const> sides, int scene) {
  std::vector<std::vector<double>> times(sides.size());
  for (Side* side : sides) {  // warm up
    side->prepare(scene);
    side->draw(scene);
  }
  for (int i = 0; i < rounds; ++i)
    for (std::size_t k = 0; k < sides.size(); ++k) {
      sides[k]->prepare(scene);
      const auto start = std::chrono::steady_clock::now();
      sides[k]->draw(scene);
      times[k].push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  std::vector<double> medians;
  for (auto& t : times) medians.push_back(median(t));
  return medians;
}

// Every scene on every side, the table of times, ratios and picture differences, and the worst
// ratio to the best peer; with a folder, each side's picture of each scene saved there as PNG.
// With a scene's key in only, that scene alone is timed and printed.
void compare_scenes(const std::filesystem::path* picture_folder, const std::string& only) {
  const Scenes scenes = make_scenes();
  const std::size_t scene_count = scene_list().size();
  const auto chosen = [&](std::size_t k) { return only.empty() || scene_list()[k].key == only; };
  enum { component, cairo, skia, columns };
  std::vector<std::vector<double>> times[columns];  // [column][scene][session]
  for (auto& column : times) column.resize(scene_count);
  std::vector<double> cairo_difference(scene_count), skia_difference(scene_count, -1);
  const std::filesystem::path scenes_file =
      std::filesystem::temp_directory_path() / "tessalind-drawing-scenes.json";
  const std::filesystem::path pictures = std::filesystem::temp_directory_path() / "tessalind-drawing-skia";
  write_scenes(scenes, rounds, scenes_file);
  std::filesystem::create_directories(pictures);
  bool with_skia = true;
  {
    ComponentSide ours(scenes);
    CairoSide theirs(scenes);
    std::vector<double> skia_ms;
    with_skia = run_skia(scenes_file, &pictures, &skia_ms);
    for (std::size_t k = 0; k < scene_count; ++k) {
      const Picture picture = ours.picture(int(k)), cairo_picture = theirs.picture(int(k));
      const Picture skia_picture =
          with_skia ? read_skia_picture(pictures / (scene_list()[k].key + ".rgba"), scene_list()[k])
                    : Picture{};
      cairo_difference[k] = mean_difference(picture, cairo_picture);
      if (with_skia) skia_difference[k] = mean_difference(picture, skia_picture);
      if (picture_folder) {
        const std::string& key = scene_list()[k].key;
        save_png(picture, *picture_folder / (key + "-graphics2d.png"));
        save_png(cairo_picture, *picture_folder / (key + "-cairo.png"));
        save_png(skia_picture, *picture_folder / (key + "-skia.png"));
      }
    }
    Side* const sides[] = {&ours, &theirs};
    for (int session = 0; session < sessions; ++session) {
      for (std::size_t k = 0; k < scene_count; ++k) {
        if (!chosen(k)) continue;
        const std::vector<double> m = median_ms(sides, int(k));
        times[component][k].push_back(m[0]);
        times[cairo][k].push_back(m[1]);
      }
      with_skia = with_skia && run_skia(scenes_file, nullptr, &skia_ms);
      for (std::size_t k = 0; k < scene_count; ++k) times[skia][k].push_back(skia_ms[k]);
    }
  }
  std::filesystem::remove_all(pictures);
  std::filesystem::remove(scenes_file);
  std::filesystem::remove(scenes_file.string() + ".image");

  // The median over sessions of one session's Graphics2D time over its time in column.
  const auto ratio = [&](std::size_t k, int column) {
    std::vector<double> r;
    for (int i = 0; i < sessions; ++i) r.push_back(times[component][k][i] / times[column][k][i]);
    return median(r);
  };
  std::printf(
      "median of %d passes (ms), %d sessions; diff: mean difference of the pictures' channels (0-255)\n",
      rounds, sessions);
  std::printf("%-36s %10s %9s %9s  %8s %8s  %10s %9s\n", "scene", "Graphics2D", "cairo", "Skia", "/cairo",
              "/Skia", "diff cairo", "diff Skia");
  double worst = 0;
  std::string worst_scene;
  for (std::size_t k = 0; k < scene_count; ++k) {
    if (!chosen(k)) continue;
    const double to_cairo = ratio(k, cairo), to_skia = with_skia ? ratio(k, skia) : 0;
    std::printf("%-36s %10.3f %9.3f ", scene_list()[k].name.c_str(), median(times[component][k]),
                median(times[cairo][k]));
    if (with_skia)
      std::printf("%9.3f  %8.3f %8.3f  %10.3f %9.3f\n", median(times[skia][k]), to_cairo, to_skia,
                  cairo_difference[k], skia_difference[k]);
    else
      std::printf("%9s  %8.3f %8s  %10.3f %9s\n", "-", to_cairo, "-", cairo_difference[k], "-");
    const bool skia_best = with_skia && median(times[skia][k]) < median(times[cairo][k]);
    const double to_best = skia_best ? to_skia : to_cairo;
    if (to_best > worst) worst = to_best, worst_scene = scene_list()[k].name;
  }
  std::printf(
      "(times: medians over the sessions; ratios: the median of each session's Graphics2D time over the "
      "other's; below 1 is faster)\n");
  if (!with_skia) std::printf("Skia not measured: node or @napi-rs/canvas not found (set NODE_PATH)\n");
  std::printf("worst ratio to the best peer: %.3f (%s)\n", worst, worst_scene.c_str());
}

}  // namespace
}  // namespace drawing_bench

// drawing_bench [--scene=<key>] [folder for the pictures]: the scenes beside the peers, then
// the threads mode; with --scene, that scene alone (as when tuning it) and no threads mode.
int main(int argc, char** argv) {
  const std::string_view scene_option = "--scene=";
  std::string only;
  if (argc > 1 && std::string_view(argv[1]).starts_with(scene_option)) {
    only = std::string(argv[1] + scene_option.size());
    --argc, ++argv;
  }
  const std::filesystem::path picture_folder = argc > 1 ? argv[1] : "";
  try {
    drawing_bench::compare_scenes(argc > 1 ? &picture_folder : nullptr, only);
    if (only.empty() && !run_thread_scaling().pictures_identical) return 1;
    if (only.empty() && !run_parallel_speedups()) return 1;
  } catch (const tessalind::hresult_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  tessalind::clear_factory_cache();
  return DllCanUnloadNow() == S_OK ? 0 : 1;
}
