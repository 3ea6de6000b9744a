#include "platform/dwrite/font_matching.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <tuple>

namespace tessalind::platform::dwrite {

namespace {

// Smaller is closer. Away from normal, the same side of normal wins over the other side.
int stretch_distance(int font, int request) {
  if (font == request) return 0;
  const bool request_narrow = request <= DWRITE_FONT_STRETCH_NORMAL;
  const bool font_on_preferred_side = request_narrow ? font < request : font > request;
  return (font_on_preferred_side ? 0 : 100) + std::abs(font - request);
}

int style_distance(int font, int request) {
  // Rows: request normal, oblique, italic; columns: font normal, oblique, italic.
  static constexpr int distance[3][3] = {{0, 1, 2}, {2, 0, 1}, {2, 1, 0}};
  const auto index = [](int style) { return std::clamp(style, 0, 2); };
  return distance[index(request)][index(font)];
}

// Normal and medium requests look at each other first, then lighter, then heavier; a light
// request looks lighter first, a bold one heavier first.
int weight_distance(int font, int request) {
  if (font == request) return 0;
  if (request >= 400 && request <= 500) {
    const int partner = request == 400 ? 500 : 400;
    if (font == partner) return 1;
    if (font < 400) return 1000 + (400 - font);
    return 2000 + (font - 500);
  }
  if (request < 400) return font < request ? request - font : 1000 + (font - request);
  return font > request ? font - request : 1000 + (request - font);
}

}  // namespace

std::vector<std::uint32_t> order_by_match(std::span<const FontAttributes> fonts, FontAttributes request) {
  std::vector<std::uint32_t> order(fonts.size());
  std::iota(order.begin(), order.end(), 0u);
  const auto key = [&](std::uint32_t i) {
    const FontAttributes& f = fonts[i];
    return std::make_tuple(stretch_distance(f.stretch, request.stretch),
                           style_distance(f.style, request.style), weight_distance(f.weight, request.weight));
  };
  std::ranges::stable_sort(order, [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
  return order;
}

DWRITE_FONT_SIMULATIONS simulations_for(FontAttributes font, FontAttributes request) {
  int simulations = DWRITE_FONT_SIMULATIONS_NONE;
  if (request.weight >= DWRITE_FONT_WEIGHT_SEMI_BOLD && font.weight < DWRITE_FONT_WEIGHT_MEDIUM)
    simulations |= DWRITE_FONT_SIMULATIONS_BOLD;
  if (request.style != DWRITE_FONT_STYLE_NORMAL && font.style == DWRITE_FONT_STYLE_NORMAL)
    simulations |= DWRITE_FONT_SIMULATIONS_OBLIQUE;
  return static_cast<DWRITE_FONT_SIMULATIONS>(simulations);
}

FontAttributes simulated(FontAttributes font, DWRITE_FONT_SIMULATIONS simulations) {
  if (simulations & DWRITE_FONT_SIMULATIONS_BOLD)
    font.weight = std::max(font.weight, DWRITE_FONT_WEIGHT_BOLD);
  if (simulations & DWRITE_FONT_SIMULATIONS_OBLIQUE) font.style = DWRITE_FONT_STYLE_OBLIQUE;
  return font;
}

}  // namespace tessalind::platform::dwrite
