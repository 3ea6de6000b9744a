// A tour of Quorvantel.Tessalind.WinRT through its C++ projection: values, brushes, text
// records and measuring, the installed fonts, pixel formats, streams, an image encoded as
// PNG, and a drawing saved as PNG (where this build has the renderer; otherwise the tour
// says which service is missing).
#include <tessalind/projection.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string utf8(std::u16string_view text) { return tessalind::to_utf8(text); }

void matrices_and_brushes() {
  // The first four values are the 2 x 2 part and the last two the offset, so the point (1, 1) maps
  // to (2 + 10, 3 + 18) = (12, 21).
  const tessalind::Matrix matrix(2, 0, 0, 3, 10, 18);
  std::printf("Matrix (scale %g x %g, then move by %g, %g)\n", matrix.M11(), matrix.M22(), matrix.Dx(),
              matrix.Dy());

  // Alpha comes first: this is blue at alpha 128, not a half-bright red. The opacity of 0.25 is a
  // separate value and is printed separately.
  const tessalind::GraphicBrush brush({128, 0, 0, 255}, 0.25f);
  const tessalind::Color color = brush.Color();
  std::printf("GraphicBrush colour A%u R%u G%u B%u, opacity %g\n", color.A, color.R, color.G, color.B,
              brush.Opacity());
  brush.Close();
  try {
    // Called only for the exception it raises on a closed brush; the result is dropped, and
    // without a throw no line is printed.
    brush.Opacity();
  } catch (const tessalind::hresult_error& error) {
    std::printf("after Close the brush throws %s\n", error.what());
  }
}

void pixel_formats() {
  struct Row {
    const char* name;
    tessalind::Guid format;
  };
  const Row rows[] = {{"Format1bppIndexed", tessalind::PixelFormat::Format1bppIndexed()},
                      {"Format24bppBGR", tessalind::PixelFormat::Format24bppBGR()},
                      {"Format32bppPBGRA", tessalind::PixelFormat::Format32bppPBGRA()},
                      {"Format144bpp8ChannelsAlpha", tessalind::PixelFormat::Format144bpp8ChannelsAlpha()}};
  std::printf("\n%-28s %5s %16s\n", "pixel format", "bits", "stride of 10 px");
  // Ten pixels at 1 bit each need 10 bits, which is not a whole number of bytes, so the first row
  // shows a stride that cannot be just width times bits divided by 8.
  for (const Row& row : rows)
    std::printf("%-28s %5d %16d\n", row.name, tessalind::PixelFormat::GetBitsPerPixel(row.format),
                tessalind::PixelFormat::GetStride(row.format, 10));
}

void text_records() {
  const tessalind::TextFormat format("DejaVu Sans", 20, 2, 700);
  std::printf("\nTextFormat \"%s\" %g px, style %d, weight %d\n", utf8(format.FontFamilyName()).c_str(),
              format.FontSize(), format.FontStyle(), format.FontWeight());
  const tessalind::TextLayout layout(u"Hello, Tessalind", format, 400, 300);
  std::printf("TextLayout \"%s\" in %g x %g\n", utf8(layout.Text()).c_str(), layout.MaxWidth(),
              layout.MaxHeight());
  // Measuring has its own try so that a failure here prints a line and the glyph run below is
  // still shown, instead of ending the tour in main.
  try {
    const tessalind::TextMetrics metrics = layout.GetMetrics();
    std::printf("  measured %g x %g on %u lines\n", metrics.Width, metrics.Height, metrics.LineCount);
  } catch (const tessalind::hresult_error& error) {
    std::printf("  measuring: %s\n", error.what());
  }

  const tessalind::GlyphRun run;
  const std::vector<std::int16_t> glyphs = {36, 37, 38};
  run.GlyphIndices(glyphs);
  run.FontEmSize(16);
  std::printf("GlyphRun of %zu glyphs at %g em\n", run.GlyphIndices().size(), run.FontEmSize());
}

void fonts() {
  const tessalind::Graphics graphics;
  const tessalind::FontCollection fonts = graphics.GetSystemFontCollection(false);
  std::printf("\n%u installed font families", fonts.GetFontFamilyCount());
  // `index` is used only when `exists` is true, so a machine without this font skips the lookup
  // and still gets the family count.
  const auto [index, exists] = fonts.FindFamilyName("DejaVu Sans");
  if (exists) {
    const tessalind::Font font = fonts.GetFontFamily(index).GetFirstMatchingFont(
        tessalind::FontWeight::Normal, tessalind::FontStretch::Normal, tessalind::FontStyle::Normal);
    std::printf("; DejaVu Sans has %u design units per em", font.GetMetrics().DesignUnitsPerEm);
  }
  std::printf("\n");
}

// A 16 x 16 gradient written as PNG through the imaging classes.
void imaging() {
  const std::string path = (std::filesystem::temp_directory_path() / "tessalind-tour-gradient.png").string();
  std::vector<std::uint8_t> pixels;
  // Pixels go in row by row as blue, green, red, alpha, matching the BGRA format set on the frame
  // below. Blue grows to the right and green downwards; the largest value is 15 * 16 = 240, so the
  // casts to a byte lose nothing.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      pixels.insert(pixels.end(), {std::uint8_t(x * 16), std::uint8_t(y * 16), 128, 255});
  const tessalind::ImageFactory images;
  const tessalind::RandomAccessStream file = tessalind::FileStream::Create(path);
  const tessalind::ImageStream stream = images.CreateStream(file);
  const tessalind::PngBitmapEncoder encoder = images.CreatePngEncoder();
  encoder.Initialize(stream);
  const tessalind::BitmapFrameEncode frame = encoder.CreateNewFrame();
  frame.Initialize();
  frame.SetSize(16, 16);
  frame.SetPixelFormat(tessalind::PixelFormat::Format32bppBGRA());
  // 16 rows of 64 bytes (16 pixels at 4 bytes each) make the 1024 bytes in `pixels`. Size and
  // format must be set before this call, as they determine how the buffer is read.
  frame.WritePixels(16, 64, static_cast<std::uint32_t>(pixels.size()), pixels);
  // Commits run from the inside out: the frame, then the encoder that holds it, then the stream
  // beneath. The size is read from `file` only after all three, when the PNG is complete.
  frame.Commit();
  encoder.Commit();
  stream.Commit();
  std::printf("Wrote a 16 x 16 PNG of %llu bytes to %s\n", static_cast<unsigned long long>(file.Size()),
              path.c_str());
}

void streams() {
  const tessalind::RandomAccessStream memory = tessalind::InMemoryStream::Create();
  const std::vector<std::uint8_t> bytes = {'T', 'o', 'u', 'r'};
  memory.Write(0, bytes);
  // The four bytes have no terminating zero, so "%.4s" stops printf after them. The buffer
  // returned by Read is a temporary that lives until the end of this statement, long enough for
  // printf to use its data().
  std::printf("\nIn-memory stream: %llu bytes written, read back \"%.4s\"\n",
              static_cast<unsigned long long>(memory.Size()),
              reinterpret_cast<const char*>(memory.Read(0, 4).data()));
}

void drawing() {
  const std::string path = (std::filesystem::temp_directory_path() / "tessalind-tour.png").string();
  // A failure anywhere in the pass or the save is printed here and does not reach main, so a build
  // without the renderer can still finish the tour with exit code 0.
  try {
    tessalind::Graphics2D g(200, 100);
    g.CreateOffscreenTarget();
    g.BeginDraw();
    g.FillEllipse(tessalind::GraphicBrush({255, 200, 40, 40}), 100, 50, 40, 30);
    g.DrawText("Tessalind", tessalind::TextFormat("DejaVu Sans", 18),
               tessalind::GraphicBrush({255, 20, 20, 60}), 10, 70, 190, 98);
    g.EndDraw();
    // Saving comes after EndDraw, once the pass into the offscreen target is finished.
    g.SaveAsPng(tessalind::FileStream::Create(path));
    std::printf("\nDrew an ellipse and a line of text into %s\n", path.c_str());
  } catch (const tessalind::hresult_error& error) {
    std::printf("\nDrawing: %s\n", error.what());
  }
}

}  // namespace

int main() {
  // An hresult_error that a section does not catch itself ends the tour at once with exit code 1,
  // skipping the unload check below.
  try {
    matrices_and_brushes();
    pixel_formats();
    text_records();
    fonts();
    streams();
    imaging();
    drawing();
  } catch (const tessalind::hresult_error& error) {
    std::fprintf(stderr, "tour failed: %s\n", error.what());
    return 1;
  }
  // The sections keep their objects in locals, which are gone by now, but the projection's cached
  // factories would still count as alive. They have to be dropped before DllCanUnloadNow is asked,
  // and a reference still held then turns the exit code into 1.
  tessalind::clear_factory_cache();
  const bool unloadable = DllCanUnloadNow() == S_OK;
  std::printf("\nDllCanUnloadNow: %s\n", unloadable ? "S_OK (nothing left alive)" : "S_FALSE");
  return unloadable ? 0 : 1;
}
