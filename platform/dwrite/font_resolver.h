// Which installed face sets a text: the family a format names, found in the system
// collection and matched by weight, stretch and style, or, for a family that is not
// installed, fontconfig's best match for it ("Courier" without Courier becomes an
// installed monospace face); and, for a character that face lacks, the first face
// fontconfig ranks for the request that has it. Answers are kept until the installed
// fonts are read again.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "platform/dwrite/face_data.h"
#include "platform/dwrite/font_matching.h"

namespace tessalind::platform::dwrite {

class SystemFonts;

struct ResolvedFace {
  std::shared_ptr<FaceData> face;
  DWRITE_FONT_SIMULATIONS simulations = DWRITE_FONT_SIMULATIONS_NONE;
};

class FontResolver {
 public:
  static FontResolver& instance();

  // No face only when no installed font can be opened at all.
  ResolvedFace resolve(std::u16string_view family, FontAttributes request);
  // A face that maps the code point, or null when no installed face does.
  std::shared_ptr<FaceData> fallback(char32_t code_point, FontAttributes request);

 private:
  using RequestKey = std::tuple<std::u16string, int, int, int>;
  using FallbackKey = std::tuple<char32_t, int, int, int>;
  struct Candidates;

  // Forgets every answer when the installed fonts were read again since they were given.
  void forget_if_fonts_changed();
  ResolvedFace resolve_uncached(std::u16string_view family, FontAttributes request);
  std::shared_ptr<Candidates> candidates_for(FontAttributes request);

  std::mutex lock_;
  std::shared_ptr<const SystemFonts> fonts_answered_for_;
  std::map<RequestKey, ResolvedFace> resolved_;
  std::map<std::tuple<int, int, int>, std::shared_ptr<Candidates>> candidates_;
  std::map<FallbackKey, std::shared_ptr<FaceData>> fallbacks_;
};

}  // namespace tessalind::platform::dwrite
