// The imaging service's palette: up to 256 colours, custom, fixed, made by median cut from
// a bitmap, or copied from another palette.
#pragma once

#include <mutex>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/wic/median_cut.h"
#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

class Palette final : public ComObject<Palette, IWICPalette> {
 public:
  static constexpr UINT max_colors = 256;

  HRESULT InitializePredefined(WICBitmapPaletteType type, BOOL addTransparentColor) override;
  HRESULT InitializeCustom(WICColor* colors, UINT count) override;
  HRESULT InitializeFromBitmap(IWICBitmapSource* source, UINT count, BOOL addTransparentColor) override;
  HRESULT InitializeFromPalette(IWICPalette* palette) override;
  // An uninitialised palette is a custom one with no colours.
  HRESULT GetType(WICBitmapPaletteType* type) override;
  HRESULT GetColorCount(UINT* count) override;
  HRESULT GetColors(UINT count, WICColor* colors, UINT* actualCount) override;
  HRESULT IsBlackWhite(BOOL* result) override;
  HRESULT IsGrayscale(BOOL* result) override;
  HRESULT HasAlpha(BOOL* result) override;

 private:
  void set(std::vector<WICColor> colors, WICBitmapPaletteType type);

  mutable std::mutex mutex_;
  std::vector<WICColor> colors_;
  WICBitmapPaletteType type_ = WICBitmapPaletteTypeCustom;
};

HRESULT create_palette(IWICPalette** out);

// The colours of any palette, read through its interface.
HRESULT read_palette(IWICPalette* palette, std::vector<WICColor>& colors);

// Fills any palette with colors, through its interface (what CopyPalette hands over).
HRESULT write_palette(IWICPalette* palette, const std::vector<WICColor>& colors);

// The colour histogram of source, read as 32bppBGRA rows through a format converter.
HRESULT read_histogram(IWICBitmapSource* source, ColourHistogram& histogram);

}  // namespace tessalind::platform::wic
