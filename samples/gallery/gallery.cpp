// gallery <output-folder>: draws every scene off screen, saves each with SaveAsPng into a
// file stream in the folder, and writes an index.html that shows them with their names.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "scenes.h"

namespace {

// The target must exist before BeginDraw, and the picture is saved only after EndDraw has finished
// it. The graphics object and the stream are released on return or on a throw, which the unload
// test in main relies on.
void render(const gallery::Scene& scene, const std::filesystem::path& file) {
  const tessalind::Graphics2D g(scene.width, scene.height);
  g.CreateOffscreenTarget();
  g.BeginDraw();
  scene.draw(g);
  g.EndDraw();
  g.SaveAsPng(tessalind::FileStream::Create(file.u16string()));
}

void write_index(const std::filesystem::path& folder) {
  std::ofstream html(folder / "index.html");
  html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Tessalind gallery</title>\n"
          "<style>body{font-family:sans-serif;background:#ddd}figure{display:inline-block;margin:10px;"
          "background:#fff;padding:8px}figcaption{max-width:320px;font-size:13px}"
          "img{background:repeating-conic-gradient(#ccc 0 25%,#fff 0 50%) 0 0/16px 16px}</style>"
          "</head><body>\n<h1>Tessalind gallery</h1>\n";
  // Lists every scene in table order, including one whose render failed.
  for (const gallery::Scene& scene : gallery::scenes())
    html << "<figure><img src=\"" << scene.file << ".png\" width=\"" << scene.width << "\" height=\""
         << scene.height << "\" alt=\"" << scene.file << "\"><figcaption><b>" << scene.file << "</b><br>"
         << scene.title << "</figcaption></figure>\n";
  html << "</body></html>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gallery <output-folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  int failed = 0;
  for (const gallery::Scene& scene : gallery::scenes()) {
    const std::filesystem::path file = folder / (std::string(scene.file) + ".png");
    // A scene that fails with an hresult_error is reported and counted, and the loop goes on, so
    // one broken feature does not cost the other pictures.
    try {
      render(scene, file);
      std::printf("%s\n", file.c_str());
    } catch (const tessalind::hresult_error& e) {
      std::fprintf(stderr, "%s: %s\n", std::string(scene.file).c_str(), e.what());
      ++failed;
    }
  }
  write_index(folder);
  std::printf("%s\n", (folder / "index.html").c_str());
  // The projection's cached factories keep the component loaded until released.
  tessalind::clear_factory_cache();
  // Works as a leak test: the scenes' own objects went out of scope in the loop, so with the
  // factory cache cleared anything still alive was left behind by a reference that was not
  // released. That ends in exit code 1, the same as a failed scene; wrong usage gives 2.
  if (DllCanUnloadNow() != S_OK) {
    std::fprintf(stderr, "objects of the component are still alive\n");
    return 1;
  }
  return failed == 0 ? 0 : 1;
}
