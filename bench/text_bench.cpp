// The text service's costs beside Pango's, in one run:
// - TextLayout.GetMetrics of a 200-word paragraph through the binary interface (a new
//   native format and layout each call, as the component does) against Pango laying
//   out the same text in the same face, size and width;
// - the system font collection made in a fresh process (fontconfig's cache warm), against
//   the 20 ms it should take at most;
// - Graphics2D.DrawText of 100k, 1M and 2M code units of the same words in one box: the time
//   of each length over that of 100k, against ten and twenty times it (drawing should stay
//   linear in the text's length).
// Prints the ratios at the end; absolute times on a shared machine mean little.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "Quorvantel.Tessalind.WinRT.h"
#include "ratio_reporter.h"
#include "tessalind/abi/com_ptr.h"

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;
using tessalind::ComPtr;
using tessalind::HString;

namespace {

constexpr float font_size = 16.0f;
constexpr int box_width = 400;

std::string paragraph() {
  const char* words[] = {"the",    "quick",   "brown",  "fox",     "jumps",   "over",  "lazy",
                         "dogs",   "while",   "seven",  "wizards", "quietly", "hex",   "jam",
                         "across", "valleys", "beyond", "misty",   "harbour", "lights"};
  std::string text;
  for (int i = 0; i < 200; ++i) {
    if (i) text += ' ';
    text += words[i % std::size(words)];
  }
  return text;
}

ComPtr<IActivationFactory> factory_of(std::u16string_view class_id) {
  ComPtr<IActivationFactory> factory;
  const HString name(class_id);
  DllGetActivationFactory(name.get(), factory.put());
  return factory;
}

void BM_GetMetrics(benchmark::State& state) {
  const std::string text = paragraph();
  const HString chars(std::u16string(text.begin(), text.end()));
  const HString family(u"DejaVu Sans");
  ComPtr<WinRT::__ITextFormatPublicNonVirtuals> format;
  factory_of(WinRT::RuntimeClass_TextFormat)
      .as<WinRT::__ITextFormatFactory>()
      ->CreateInstance2(family.get(), font_size, format.put());
  ComPtr<WinRT::__ITextLayoutPublicNonVirtuals> layout;
  factory_of(WinRT::RuntimeClass_TextLayout)
      .as<WinRT::__ITextLayoutFactory>()
      ->CreateInstance1(chars.get(), format.get(), 0, 0, layout.put());
  WinRT::TextMetrics metrics{};
  for (auto _ : state) {
    layout->GetMetrics(&metrics);
    benchmark::DoNotOptimize(metrics);
  }
  state.counters["lines"] = metrics.LineCount;
}
BENCHMARK(BM_GetMetrics);

void BM_PangoLayout(benchmark::State& state) {
  const std::string text = paragraph();
  PangoFontMap* fonts = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(fonts);
  PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans");
  pango_font_description_set_absolute_size(description, font_size * PANGO_SCALE);
  int lines = 0;
  for (auto _ : state) {
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_width(layout, box_width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    lines = pango_layout_get_line_count(layout);
    benchmark::DoNotOptimize(logical);
    g_object_unref(layout);
  }
  state.counters["lines"] = lines;
  pango_font_description_free(description);
  g_object_unref(context);
}
BENCHMARK(BM_PangoLayout);

// Words repeated to `length` code units, the last cut where it falls.
std::u16string words_of_length(std::size_t length) {
  const std::string text = paragraph() + ' ';
  std::u16string out;
  out.reserve(length);
  while (out.size() < length) out.append(text.begin(), text.end());
  out.resize(length);
  return out;
}

// One pass that lays out and draws the whole text in a 400-pixel-wide box on a small
// off-screen target (most lines fall below it, as in a long document drawn at its top).
void BM_DrawText(benchmark::State& state) {
  const HString chars(words_of_length(static_cast<std::size_t>(state.range(0))));
  const HString family(u"DejaVu Sans");
  ComPtr<WinRT::__ITextFormatPublicNonVirtuals> format;
  factory_of(WinRT::RuntimeClass_TextFormat)
      .as<WinRT::__ITextFormatFactory>()
      ->CreateInstance2(family.get(), font_size, format.put());
  ComPtr<WinRT::__IGraphics2DPublicNonVirtuals> graphics;
  factory_of(WinRT::RuntimeClass_Graphics2D)
      .as<WinRT::__IGraphics2DFactory>()
      ->CreateInstance1(512, 512, graphics.put());
  ComPtr<WinRT::__IGraphicBrushPublicNonVirtuals> brush;
  factory_of(WinRT::RuntimeClass_GraphicBrush)
      .as<WinRT::__IGraphicBrushFactory>()
      ->CreateInstance1({255, 0, 0, 0}, brush.put());
  for (auto _ : state) {
    HRESULT drawn = graphics->BeginDraw();
    if (SUCCEEDED(drawn))
      drawn = graphics->DrawText(chars.get(), format.get(), brush.get(), 0, 0, box_width, 1e9f);
    if (const HRESULT ended = graphics->EndDraw(); SUCCEEDED(drawn)) drawn = ended;
    if (FAILED(drawn)) {
      state.SkipWithError("the text was not drawn");
      break;
    }
  }
}
BENCHMARK(BM_DrawText)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(2000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

constexpr const char* collection_child_flag = "--time-collection-in-this-process";
std::string self_path;

// In a process that has touched no font yet: the seconds from activating Graphics to
// knowing the system collection's family count.
int time_collection_here() {
  const auto start = std::chrono::steady_clock::now();
  ComPtr<IInspectable> instance;
  factory_of(WinRT::RuntimeClass_Graphics)->ActivateInstance(instance.put());
  const auto graphics = instance.as<WinRT::__IGraphicsPublicNonVirtuals>();
  ComPtr<WinRT::__IFontCollectionPublicNonVirtuals> collection;
  if (!graphics || graphics->GetSystemFontCollection(0, collection.put()) != S_OK) return 1;
  std::uint32_t families = 0;
  collection->GetFontFamilyCount(&families);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.9f\n", seconds);
  return families > 0 ? 0 : 1;
}

// Each iteration starts this program afresh and reads the time it reports.
void BM_CollectionInFreshProcess(benchmark::State& state) {
  for (auto _ : state) {
    const std::string command = "'" + self_path + "' " + collection_child_flag;
    FILE* child = popen(command.c_str(), "r");
    double seconds = 0;
    const bool read = child && std::fscanf(child, "%lf", &seconds) == 1;
    const int status = child ? pclose(child) : -1;
    if (!read || status != 0) {
      state.SkipWithError("the child made no collection");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_CollectionInFreshProcess)->UseManualTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == collection_child_flag) return time_collection_here();
  self_path = argv[0];
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.times["BM_GetMetrics"], pango = reporter.times["BM_PangoLayout"];
  const double collection_ms = reporter.times["BM_CollectionInFreshProcess/iterations:20/manual_time"] / 1e6;
  if (ours > 0 && pango > 0)
    std::printf("\nPango layout / TextLayout.GetMetrics: %.2f (target at least 2)\n", pango / ours);
  const double draw_100k = reporter.times["BM_DrawText/100000/iterations:1/repeats:3"];
  for (const int length : {1000000, 2000000}) {
    const double draw = reporter.times["BM_DrawText/" + std::to_string(length) + "/iterations:1/repeats:3"];
    if (draw > 0 && draw_100k > 0)
      std::printf("DrawText of %d code units / of 100000: %.2f (linear: %d, target at most %d)\n", length,
                  draw / draw_100k, length / 100000, 3 * length / 100000);
  }
  if (collection_ms > 0)
    std::printf("system font collection in a fresh process: %.2f ms, %.2f of the 20 ms target\n",
                collection_ms, collection_ms / 20.0);
  benchmark::Shutdown();
  return 0;
}
