// Interfaces of the text and font classes: TextFormat, TextLayout, TextLayout1, the font
// collection model (FontCollection, FontFamily, FontList, Font, LocalizedStrings),
// FontFace, the FontFile class id, GlyphRun and the font entry point Graphics.
// Weights, stretches, styles, simulations and face types are DirectWrite's numeric values.
#pragma once

#include <cstdint>

#include "tessalind/abi/winrt.h"
#include "tessalind/component/runtime_classes.h"
#include "tessalind/component/values.h"

namespace ABI::Quorvantel::Tessalind::WinRT {

// Family name, size, style and weight of text; a default object is "Courier" 12.0.
struct __ITextFormatPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x5E1F1521, 0x4D46, 0x581F, {0x9A, 0x31, 0xD0, 0x17, 0x08, 0x09, 0xB4, 0x82}};
  virtual HRESULT get_FontFamilyName(HSTRING* value) = 0;
  virtual HRESULT put_FontFamilyName(HSTRING value) = 0;
  virtual HRESULT get_FontSize(float* value) = 0;
  virtual HRESULT put_FontSize(float value) = 0;
  virtual HRESULT get_FontStyle(std::int32_t* value) = 0;
  virtual HRESULT put_FontStyle(std::int32_t value) = 0;
  virtual HRESULT get_FontWeight(std::int32_t* value) = 0;
  virtual HRESULT put_FontWeight(std::int32_t value) = 0;

 protected:
  ~__ITextFormatPublicNonVirtuals() = default;
};

struct __ITextFormatFactory : IInspectable {
  static constexpr IID iid = {0xA2EDF7EB, 0xEA88, 0x5B01, {0x93, 0x38, 0x09, 0xC3, 0xA3, 0x5E, 0xBD, 0x74}};
  // Style before weight.
  virtual HRESULT CreateInstance1(HSTRING fontFamilyName, float fontSize, std::int32_t fontStyle,
                                  std::int32_t fontWeight, __ITextFormatPublicNonVirtuals** result) = 0;
  // Style 0 (normal), weight 400 (normal).
  virtual HRESULT CreateInstance2(HSTRING fontFamilyName, float fontSize,
                                  __ITextFormatPublicNonVirtuals** result) = 0;

 protected:
  ~__ITextFormatFactory() = default;
};

// A text and its format, measured in a 400 x 300 layout box; MaxWidth and MaxHeight are
// stored and returned only.
struct __ITextLayoutPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0xCE8088B2, 0xDD7D, 0x5586, {0xB7, 0x86, 0x42, 0xDB, 0xDA, 0x60, 0x41, 0xF0}};
  virtual HRESULT GetMetrics(TextMetrics* result) = 0;
  virtual HRESULT get_Format(__ITextFormatPublicNonVirtuals** value) = 0;
  virtual HRESULT put_Format(__ITextFormatPublicNonVirtuals* value) = 0;
  virtual HRESULT get_Text(HSTRING* value) = 0;
  virtual HRESULT put_Text(HSTRING value) = 0;
  virtual HRESULT get_MaxWidth(float* value) = 0;
  virtual HRESULT put_MaxWidth(float value) = 0;
  virtual HRESULT get_MaxHeight(float* value) = 0;
  virtual HRESULT put_MaxHeight(float value) = 0;

 protected:
  ~__ITextLayoutPublicNonVirtuals() = default;
};

struct __ITextLayoutFactory : IInspectable {
  static constexpr IID iid = {0x51C0D686, 0x5DD8, 0x5939, {0x99, 0x7E, 0xEE, 0xEE, 0x09, 0x02, 0x6C, 0x21}};
  virtual HRESULT CreateInstance1(HSTRING text, __ITextFormatPublicNonVirtuals* format, float maxWidth,
                                  float maxHeight, __ITextLayoutPublicNonVirtuals** result) = 0;

 protected:
  ~__ITextLayoutFactory() = default;
};

// A TextLayout with character spacing over a range of its text, applied when drawn.
struct __ITextLayout1PublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x904310B3, 0xA3AB, 0x5489, {0xAF, 0xAF, 0x9A, 0x05, 0xE1, 0xC0, 0x66, 0x41}};
  // The range is in UTF-16 code units.
  virtual HRESULT SetCharacterSpacing(float leadingSpacing, float trailingSpacing, float minimumAdvanceWidth,
                                      std::uint32_t startPosition, std::uint32_t length) = 0;

 protected:
  ~__ITextLayout1PublicNonVirtuals() = default;
};

struct __ITextLayout1Factory : IInspectable {
  static constexpr IID iid = {0xBE75E278, 0xB49C, 0x5802, {0xA0, 0xCB, 0xDD, 0xBF, 0x31, 0x84, 0x8E, 0x0E}};
  virtual HRESULT CreateInstance1(__ITextLayoutPublicNonVirtuals* textLayout,
                                  __ITextLayout1PublicNonVirtuals** result) = 0;

 protected:
  ~__ITextLayout1Factory() = default;
};

// A set of font families, such as the installed fonts (Graphics.GetSystemFontCollection).
struct __IFontCollectionPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0xF0E68511, 0xBE3C, 0x5604, {0xA5, 0x5E, 0xDA, 0xC1, 0xAE, 0x20, 0x53, 0x76}};
  virtual HRESULT GetFontFamilyCount(std::uint32_t* result) = 0;
  // A missing family gives exists false and index UINT32_MAX.
  virtual HRESULT FindFamilyName(HSTRING familyName, std::uint32_t* index, boolean* exists) = 0;
  virtual HRESULT GetFontFamily(std::uint32_t index, __IFontFamilyPublicNonVirtuals** result) = 0;
  virtual HRESULT GetFontFromFontFace(__IFontFacePublicNonVirtuals* fontFace,
                                      __IFontPublicNonVirtuals** result) = 0;

 protected:
  ~__IFontCollectionPublicNonVirtuals() = default;
};

// The fonts of one family.
struct __IFontFamilyPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0xFC3BCFA7, 0xFCBF, 0x52CB, {0xAD, 0x0B, 0x4F, 0x71, 0xDC, 0x6A, 0xD5, 0x58}};
  virtual HRESULT GetFontCount(std::uint32_t* result) = 0;
  virtual HRESULT GetFamilyNames(__ILocalizedStringsPublicNonVirtuals** result) = 0;
  virtual HRESULT GetFont(std::uint32_t index, __IFontPublicNonVirtuals** result) = 0;
  virtual HRESULT GetFirstMatchingFont(std::int32_t weight, std::int32_t stretch, std::int32_t style,
                                       __IFontPublicNonVirtuals** result) = 0;
  virtual HRESULT GetMatchingFonts(std::int32_t weight, std::int32_t stretch, std::int32_t style,
                                   __IFontListPublicNonVirtuals** result) = 0;

 protected:
  ~__IFontFamilyPublicNonVirtuals() = default;
};

// An opaque handle to the fonts a family matched. No members.
struct __IFontListPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x135DE765, 0x88A6, 0x5A6E, {0x9D, 0xBE, 0xDF, 0xF1, 0xB1, 0x0E, 0x83, 0x3A}};

 protected:
  ~__IFontListPublicNonVirtuals() = default;
};

// One font of a family.
struct __IFontPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x286021E6, 0x627F, 0x5C60, {0xA0, 0xD5, 0xB1, 0xD7, 0x93, 0xBB, 0x01, 0xF9}};
  virtual HRESULT GetFaceNames(__ILocalizedStringsPublicNonVirtuals** result) = 0;
  virtual HRESULT GetMetrics(FontMetrics* result) = 0;
  virtual HRESULT GetSimulations(std::int32_t* result) = 0;
  virtual HRESULT GetStretch(std::int32_t* result) = 0;
  virtual HRESULT GetWeight(std::int32_t* result) = 0;
  virtual HRESULT GetStyle(std::int32_t* result) = 0;

 protected:
  ~__IFontPublicNonVirtuals() = default;
};

// A name in several locales.
struct __ILocalizedStringsPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0xB13B314A, 0xCA89, 0x5EC8, {0xBA, 0x32, 0xDC, 0x09, 0xE0, 0xDD, 0x60, 0xC2}};
  // A missing locale gives false and index UINT32_MAX.
  virtual HRESULT FindLocaleName(HSTRING localeName, std::uint32_t* index, boolean* result) = 0;
  // length: the locale name's length in UTF-16 code units, without the terminating zero.
  virtual HRESULT GetLocaleName(std::uint32_t index, std::uint32_t length, HSTRING* result) = 0;
  virtual HRESULT GetString(std::uint32_t index, HSTRING* result) = 0;
  virtual HRESULT GetCount(std::uint32_t* result) = 0;

 protected:
  ~__ILocalizedStringsPublicNonVirtuals() = default;
};

// One font face. Glyph indices are the bits of DirectWrite's 16-bit indices; metrics are
// in font design units.
struct __IFontFacePublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x2120CF34, 0xE80D, 0x53E7, {0xBA, 0x7E, 0x1A, 0x6C, 0x7B, 0xAA, 0xFD, 0x65}};
  virtual HRESULT GetGlyphCount(std::uint16_t* result) = 0;
  virtual HRESULT GetMetrics(FontMetrics* result) = 0;
  virtual HRESULT IsSymbolFont(boolean* result) = 0;
  virtual HRESULT GetSimulations(std::int32_t* result) = 0;
  // One element per glyph index.
  virtual HRESULT GetDesignGlyphMetrics(std::uint32_t glyphIndicesLength, std::int16_t* glyphIndices,
                                        boolean isSideways, std::uint32_t* resultLength,
                                        GlyphMetrics** result) = 0;
  // One glyph index per code point.
  virtual HRESULT GetGlyphIndices(std::uint32_t codePointsLength, std::int32_t* codePoints,
                                  std::uint32_t* resultLength, std::int16_t** result) = 0;
  virtual HRESULT GetGdiCompatibleGlyphMetrics(float emSize, float pixelsPerDip,
                                               __IMatrixPublicNonVirtuals* transform, boolean useGdiNatural,
                                               std::uint32_t glyphIndicesLength, std::int16_t* glyphIndices,
                                               boolean isSideways, std::uint32_t* resultLength,
                                               GlyphMetrics** result) = 0;
  virtual HRESULT GetGdiCompatibleMetrics(float emSize, float pixelsPerDip,
                                          __IMatrixPublicNonVirtuals* transform, FontMetrics* result) = 0;

 protected:
  ~__IFontFacePublicNonVirtuals() = default;
};

// The FontFile class id: its factory refuses activation and no member returns one.
struct __IFontFilePublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0xCF1EB78A, 0x49DC, 0x592A, {0xA0, 0x33, 0x0B, 0x56, 0x69, 0x81, 0xD7, 0x26}};

 protected:
  ~__IFontFilePublicNonVirtuals() = default;
};

// A run of positioned glyphs of one face at one size, for Graphics2D.DrawGlyphRun. The
// glyph count is the length of GlyphIndices; setting an array copies it.
struct __IGlyphRunPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0x00FF76F7, 0x1B80, 0x5D08, {0xAE, 0xEF, 0xB6, 0xC6, 0x34, 0x91, 0xF8, 0xF0}};
  virtual HRESULT get_FontFace(__IFontFacePublicNonVirtuals** value) = 0;
  virtual HRESULT put_FontFace(__IFontFacePublicNonVirtuals* value) = 0;
  virtual HRESULT get_FontEmSize(float* value) = 0;
  virtual HRESULT put_FontEmSize(float value) = 0;
  virtual HRESULT get_GlyphIndices(std::uint32_t* valueLength, std::int16_t** value) = 0;
  virtual HRESULT put_GlyphIndices(std::uint32_t valueLength, std::int16_t* value) = 0;
  virtual HRESULT get_GlyphAdvances(std::uint32_t* valueLength, float** value) = 0;
  virtual HRESULT put_GlyphAdvances(std::uint32_t valueLength, float* value) = 0;
  virtual HRESULT get_GlyphOffsets(std::uint32_t* valueLength, GlyphOffset** value) = 0;
  virtual HRESULT put_GlyphOffsets(std::uint32_t valueLength, GlyphOffset* value) = 0;
  virtual HRESULT get_IsSideways(boolean* value) = 0;
  virtual HRESULT put_IsSideways(boolean value) = 0;
  virtual HRESULT get_BidiLevel(std::uint32_t* value) = 0;
  virtual HRESULT put_BidiLevel(std::uint32_t value) = 0;

 protected:
  ~__IGlyphRunPublicNonVirtuals() = default;
};

// The entry point to fonts: the installed fonts and font faces from font files.
struct __IGraphicsPublicNonVirtuals : IInspectable {
  static constexpr IID iid = {0xC247577B, 0x86C2, 0x5A03, {0xBE, 0x4E, 0xB7, 0x9F, 0xEE, 0x5C, 0x55, 0x8A}};
  virtual HRESULT GetSystemFontCollection(boolean checkForUpdates,
                                          __IFontCollectionPublicNonVirtuals** result) = 0;
  virtual HRESULT CreateFontFace(std::int32_t fontFaceType, HSTRING filePath, std::uint32_t faceIndex,
                                 std::int32_t fontFaceSimulationFlags,
                                 __IFontFacePublicNonVirtuals** result) = 0;

 protected:
  ~__IGraphicsPublicNonVirtuals() = default;
};

}  // namespace ABI::Quorvantel::Tessalind::WinRT
