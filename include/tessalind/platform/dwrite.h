// The text service's interfaces as the component calls them: the factory, the font
// collection model, font files and faces, text formats and layouts. Members keep their
// published order; interfaces the component never receives are only named.
#pragma once

#include <cstdint>

#include "tessalind/abi/com.h"
#include "tessalind/platform/dwrite_types.h"

using UINT16 = std::uint16_t;
using UINT32 = std::uint32_t;
using UINT64 = std::uint64_t;
using FLOAT = float;

// The fixed 32-bit base on this and the enums below sets the size of the value in a call or
// structure, and lets a number with no enumerator of its own pass through a cast unchanged.
enum DWRITE_FACTORY_TYPE : std::int32_t { DWRITE_FACTORY_TYPE_SHARED = 0, DWRITE_FACTORY_TYPE_ISOLATED = 1 };

// A numeric scale rather than a closed set: weights between the named steps, such as 350, are
// carried by casting the number, so code that switches on the value needs a default branch.
enum DWRITE_FONT_WEIGHT : std::int32_t {
  DWRITE_FONT_WEIGHT_THIN = 100,
  DWRITE_FONT_WEIGHT_LIGHT = 300,
  DWRITE_FONT_WEIGHT_NORMAL = 400,
  DWRITE_FONT_WEIGHT_MEDIUM = 500,
  DWRITE_FONT_WEIGHT_SEMI_BOLD = 600,
  DWRITE_FONT_WEIGHT_BOLD = 700,
  DWRITE_FONT_WEIGHT_BLACK = 900,
};
// The order runs from narrow to wide, so values can be compared by distance. 2 and 8 have no
// enumerator but lie on the same scale, and a value read from a font may still be one of them.
enum DWRITE_FONT_STRETCH : std::int32_t {
  DWRITE_FONT_STRETCH_UNDEFINED = 0,
  DWRITE_FONT_STRETCH_ULTRA_CONDENSED = 1,
  DWRITE_FONT_STRETCH_CONDENSED = 3,
  DWRITE_FONT_STRETCH_SEMI_CONDENSED = 4,
  DWRITE_FONT_STRETCH_NORMAL = 5,
  DWRITE_FONT_STRETCH_SEMI_EXPANDED = 6,
  DWRITE_FONT_STRETCH_EXPANDED = 7,
  DWRITE_FONT_STRETCH_ULTRA_EXPANDED = 9,
};
enum DWRITE_FONT_STYLE : std::int32_t {
  DWRITE_FONT_STYLE_NORMAL = 0,
  DWRITE_FONT_STYLE_OBLIQUE = 1,
  DWRITE_FONT_STYLE_ITALIC = 2,
};
// Bit flags: emboldened and slanted together is 1 | 2 = 3, which has no enumerator. Combining two
// of them with | yields an integer, so the result must be cast back to this type before it is
// passed on.
enum DWRITE_FONT_SIMULATIONS : std::int32_t {
  DWRITE_FONT_SIMULATIONS_NONE = 0,
  DWRITE_FONT_SIMULATIONS_BOLD = 1,
  DWRITE_FONT_SIMULATIONS_OBLIQUE = 2,
};
// Describes a face, and is numbered differently from the file type below: TRUETYPE is 1 here but 2
// there, and CFF is 0 here but 1 there. Casting one enum to the other picks the wrong format;
// IDWriteFontFile::Analyze reports both.
enum DWRITE_FONT_FACE_TYPE : std::int32_t {
  DWRITE_FONT_FACE_TYPE_CFF = 0,
  DWRITE_FONT_FACE_TYPE_TRUETYPE = 1,
  DWRITE_FONT_FACE_TYPE_TRUETYPE_COLLECTION = 2,
  DWRITE_FONT_FACE_TYPE_TYPE1 = 3,
  DWRITE_FONT_FACE_TYPE_VECTOR = 4,
  DWRITE_FONT_FACE_TYPE_BITMAP = 5,
  DWRITE_FONT_FACE_TYPE_UNKNOWN = 6,
  DWRITE_FONT_FACE_TYPE_RAW_CFF = 7,
};
// UNKNOWN is 0 here but 6 in the face enum, so a zeroed file type means unrecognised while a
// zeroed face type means CFF.
enum DWRITE_FONT_FILE_TYPE : std::int32_t {
  DWRITE_FONT_FILE_TYPE_UNKNOWN = 0,
  DWRITE_FONT_FILE_TYPE_CFF = 1,
  DWRITE_FONT_FILE_TYPE_TRUETYPE = 2,
  DWRITE_FONT_FILE_TYPE_TRUETYPE_COLLECTION = 3,
};
enum DWRITE_RENDERING_MODE : std::int32_t {
  DWRITE_RENDERING_MODE_DEFAULT = 0,
  DWRITE_RENDERING_MODE_NATURAL_SYMMETRIC = 5,
  DWRITE_RENDERING_MODE_OUTLINE = 6,
};
enum DWRITE_MEASURING_MODE : std::int32_t { DWRITE_MEASURING_MODE_NATURAL = 0 };
// Leading and trailing follow the reading direction: LEADING is the left edge for left-to-right
// text and the right edge for right-to-left text.
enum DWRITE_TEXT_ALIGNMENT : std::int32_t {
  DWRITE_TEXT_ALIGNMENT_LEADING = 0,
  DWRITE_TEXT_ALIGNMENT_TRAILING = 1,
  DWRITE_TEXT_ALIGNMENT_CENTER = 2,
  DWRITE_TEXT_ALIGNMENT_JUSTIFIED = 3,
};
// Places the whole block of lines within the layout's height, along the flow direction: with
// TOP_TO_BOTTOM, NEAR is the top edge and FAR the bottom one. It has no effect on the horizontal
// position, which DWRITE_TEXT_ALIGNMENT sets.
enum DWRITE_PARAGRAPH_ALIGNMENT : std::int32_t {
  DWRITE_PARAGRAPH_ALIGNMENT_NEAR = 0,
  DWRITE_PARAGRAPH_ALIGNMENT_FAR = 1,
  DWRITE_PARAGRAPH_ALIGNMENT_CENTER = 2,
};
enum DWRITE_WORD_WRAPPING : std::int32_t { DWRITE_WORD_WRAPPING_WRAP = 0, DWRITE_WORD_WRAPPING_NO_WRAP = 1 };
enum DWRITE_READING_DIRECTION : std::int32_t {
  DWRITE_READING_DIRECTION_LEFT_TO_RIGHT = 0,
  DWRITE_READING_DIRECTION_RIGHT_TO_LEFT = 1,
};
enum DWRITE_FLOW_DIRECTION : std::int32_t { DWRITE_FLOW_DIRECTION_TOP_TO_BOTTOM = 0 };
enum DWRITE_LINE_SPACING_METHOD : std::int32_t {
  DWRITE_LINE_SPACING_METHOD_DEFAULT = 0,
  DWRITE_LINE_SPACING_METHOD_UNIFORM = 1,
};
// Declared without enumerators, this and the pixel geometry are still complete 32-bit types, so
// they can be passed by value in the signatures below; a caller that needs a particular value has
// to cast the number.
enum DWRITE_FONT_FEATURE_TAG : std::uint32_t {};
enum DWRITE_PIXEL_GEOMETRY : std::int32_t {};

// A half-open span of UTF-16 code units: {5, 3} covers positions 5, 6 and 7, and the next range
// starts at 5 + 3 = 8. A character outside the basic plane takes two positions.
struct DWRITE_TEXT_RANGE {
  UINT32 startPosition;
  UINT32 length;
};
// The granularity is held as a plain 32-bit integer, the size of the enum that the published
// structure has in this place, so the two fields after it keep their offsets.
struct DWRITE_TRIMMING {
  std::int32_t granularity;
  UINT32 delimiter;
  UINT32 delimiterCount;
};
// The three lengths overlap instead of adding up: length includes the trailing whitespace, which
// in turn includes the newline. A line "abc", space, CR, LF has length 6, trailing whitespace 3
// and newline 2. Summing length over the lines before a line gives its starting text position.
struct DWRITE_LINE_METRICS {
  UINT32 length;
  UINT32 trailingWhitespaceLength;
  UINT32 newlineLength;
  FLOAT height;
  // Measured down from the top of the line, not from the top of the layout. The baseline of the
  // third line is therefore height[0] + height[1] + baseline[2].
  FLOAT baseline;
  BOOL isTrimmed;
};

// The service's own failures, as the platform reports them.
constexpr HRESULT DWRITE_E_FILEFORMAT = make_hresult(0x88985000);
constexpr HRESULT DWRITE_E_UNEXPECTED = make_hresult(0x88985001);
// Differs from a family name that is not found: FindFamilyName reports that through its exists
// flag, so testing for this code there would miss it.
constexpr HRESULT DWRITE_E_NOFONT = make_hresult(0x88985002);
constexpr HRESULT DWRITE_E_FILENOTFOUND = make_hresult(0x88985003);
constexpr HRESULT DWRITE_E_FILEACCESS = make_hresult(0x88985004);
// The Win32 insufficient-buffer error wrapped as an HRESULT: 0x8007 marks a failure from Win32,
// and the low word 0x7A is error 122. Unlike the service's own codes above, it asks for a retry
// with a larger buffer.
constexpr HRESULT E_NOT_SUFFICIENT_BUFFER = make_hresult(0x8007007A);

// Interfaces this service never hands to the component; named so the tables keep their slots.
struct IDWriteFontCollectionLoader;
struct IDWriteFontFileLoader;
struct IDWriteFontFileStream;
struct IDWriteRenderingParams;
struct IDWriteRenderingParams1;
struct IDWriteTypography;
struct IDWriteGdiInterop;
struct IDWriteInlineObject;
struct IDWriteTextAnalyzer;
struct IDWriteNumberSubstitution;
struct IDWriteGlyphRunAnalysis;
struct IDWriteTextRenderer;
struct IDWriteGeometrySink;
// Incomplete types serve here because the signatures below use them through pointers alone. Code
// that includes this header can pass such a pointer along, or null, but cannot create one of these
// structures or read its fields.
struct DWRITE_CLUSTER_METRICS;
struct DWRITE_OVERHANG_METRICS;
struct DWRITE_HIT_TEST_METRICS;
struct FILETIME;

// Declared ahead because the interfaces refer to one another in a circle: a collection gives
// families, a family gives fonts, and a font leads back to its family and on to its face.
struct IDWriteFontCollection;
struct IDWriteFontFamily;
struct IDWriteFont;
struct IDWriteFontFace;

// Glyphs of one face at one size along a baseline. Advances and offsets may be null
// (the glyphs' own advances, no offsets); an odd bidi level runs right to left.
struct DWRITE_GLYPH_RUN {
  // A plain pointer: copying or destroying the structure does not touch the reference count, so
  // whoever fills it in must keep the face, and the arrays below, alive for as long as the run is
  // in use.
  IDWriteFontFace* fontFace;
  FLOAT fontEmSize;
  UINT32 glyphCount;
  // Glyph numbers of this fontFace, not characters, and meaningless for another face. Advances and
  // offsets, when given, run parallel to this array with glyphCount entries each.
  const UINT16* glyphIndices;
  const FLOAT* glyphAdvances;
  const DWRITE_GLYPH_OFFSET* glyphOffsets;
  BOOL isSideways;
  UINT32 bidiLevel;
};

// One text in several languages, held as pairs of locale name and string under a shared index. To
// read one, find the locale's index, check exists, ask for the string's length, then fetch it into
// a buffer.
struct IDWriteLocalizedStrings : IUnknown {
  static constexpr IID iid = {0x08256209, 0x099A, 0x4B34, {0xB8, 0x6D, 0xC2, 0x2B, 0x11, 0x0E, 0x77, 0x71}};
  virtual UINT32 GetCount() = 0;
  // A missing locale gives exists FALSE and index UINT32_MAX.
  virtual HRESULT FindLocaleName(const WCHAR* localeName, UINT32* index, BOOL* exists) = 0;
  // Both length getters leave out the terminating null, while the size passed to the matching
  // getter must include it: "en-us" has length 5 and needs a buffer of 6.
  virtual HRESULT GetLocaleNameLength(UINT32 index, UINT32* length) = 0;
  virtual HRESULT GetLocaleName(UINT32 index, WCHAR* localeName, UINT32 size) = 0;
  virtual HRESULT GetStringLength(UINT32 index, UINT32* length) = 0;
  virtual HRESULT GetString(UINT32 index, WCHAR* stringBuffer, UINT32 size) = 0;
};

struct IDWriteFontFile : IUnknown {
  static constexpr IID iid = {0x739D886A, 0xCEF5, 0x47DC, {0x87, 0x69, 0x1A, 0x8B, 0x41, 0xBE, 0xBB, 0xB0}};
  // The key identifies the file only to the loader that GetLoader returns, so the two are used
  // together. The returned pointer refers to memory of the file object and must not be freed or
  // used after that object is released.
  virtual HRESULT GetReferenceKey(const void** fontFileReferenceKey, UINT32* fontFileReferenceKeySize) = 0;
  virtual HRESULT GetLoader(IDWriteFontFileLoader** fontFileLoader) = 0;
  // Tells whether the file can be used before a face is made from it. An unrecognised format is
  // reported through isSupportedFontType rather than by a failed call, so that flag must be tested
  // before the other outputs are used.
  virtual HRESULT Analyze(BOOL* isSupportedFontType, DWRITE_FONT_FILE_TYPE* fontFileType,
                          DWRITE_FONT_FACE_TYPE* fontFaceType, UINT32* numberOfFaces) = 0;
};

// One concrete face at no particular size: it maps characters to glyphs and gives their measures
// and outlines. Metrics come in design units and scale by emSize / designUnitsPerEm, so an advance
// of 1024 in a 2048-unit font is 8 at size 16.
struct IDWriteFontFace : IUnknown {
  static constexpr IID iid = {0x5F49804D, 0x7024, 0x4D43, {0xBF, 0xA9, 0xD2, 0x59, 0x84, 0xF5, 0x38, 0x49}};
  virtual DWRITE_FONT_FACE_TYPE GetType() = 0;
  // Works in two calls: with fontFiles null it gives the number of files, and with an array of
  // that many pointers it fills them in. The caller releases each file it receives.
  virtual HRESULT GetFiles(UINT32* numberOfFiles, IDWriteFontFile** fontFiles) = 0;
  virtual UINT32 GetIndex() = 0;
  virtual DWRITE_FONT_SIMULATIONS GetSimulations() = 0;
  virtual BOOL IsSymbolFont() = 0;
  virtual void GetMetrics(DWRITE_FONT_METRICS* fontFaceMetrics) = 0;
  virtual UINT16 GetGlyphCount() = 0;
  virtual HRESULT GetDesignGlyphMetrics(const UINT16* glyphIndices, UINT32 glyphCount,
                                        DWRITE_GLYPH_METRICS* glyphMetrics, BOOL isSideways) = 0;
  // Takes whole code points, so surrogate pairs must be joined first: D83D DE00 becomes 0x10000 +
  // (0x3D << 10) + 0x200 = 0x1F600. A character the font lacks gives glyph 0, not an error, so a
  // caller that wants a fallback font has to look for zeros.
  virtual HRESULT GetGlyphIndices(const UINT32* codePoints, UINT32 codePointCount, UINT16* glyphIndices) = 0;
  // The tag holds its first letter in the lowest byte: "cmap" is 0x70616D63. A table the font
  // lacks is reported through exists. The data stays valid until tableContext is handed to
  // ReleaseFontTable, so anything needed later must be copied first.
  virtual HRESULT TryGetFontTable(UINT32 openTypeTableTag, const void** tableData, UINT32* tableSize,
                                  void** tableContext, BOOL* exists) = 0;
  // Takes the context from TryGetFontTable, not the data pointer; a successful lookup that is not
  // paired with this call keeps the table's memory held.
  virtual void ReleaseFontTable(void* tableContext) = 0;
  // Delivers the outline as calls on the sink instead of returning a shape. emSize scales the
  // design units, and the advances and offsets have the same optional meaning as in
  // DWRITE_GLYPH_RUN.
  virtual HRESULT GetGlyphRunOutline(FLOAT emSize, const UINT16* glyphIndices, const FLOAT* glyphAdvances,
                                     const DWRITE_GLYPH_OFFSET* glyphOffsets, UINT32 glyphCount,
                                     BOOL isSideways, BOOL isRightToLeft,
                                     IDWriteGeometrySink* geometrySink) = 0;
  virtual HRESULT GetRecommendedRenderingMode(FLOAT emSize, FLOAT pixelsPerDip,
                                              DWRITE_MEASURING_MODE measuringMode,
                                              IDWriteRenderingParams* renderingParams,
                                              DWRITE_RENDERING_MODE* renderingMode) = 0;
  virtual HRESULT GetGdiCompatibleMetrics(FLOAT emSize, FLOAT pixelsPerDip, const DWRITE_MATRIX* transform,
                                          DWRITE_FONT_METRICS* fontFaceMetrics) = 0;
  virtual HRESULT GetGdiCompatibleGlyphMetrics(FLOAT emSize, FLOAT pixelsPerDip,
                                               const DWRITE_MATRIX* transform, BOOL useGdiNatural,
                                               const UINT16* glyphIndices, UINT32 glyphCount,
                                               DWRITE_GLYPH_METRICS* glyphMetrics, BOOL isSideways) = 0;
};

// A font as listed in a collection: its weight, stretch, style and names can be read without
// making a face. CreateFontFace leads from this description to the object that works with glyphs.
struct IDWriteFont : IUnknown {
  static constexpr IID iid = {0xACD16696, 0x8C14, 0x4F5D, {0x87, 0x7E, 0xFE, 0x3F, 0xC1, 0xD3, 0x27, 0x37}};
  // As with other COM getters that return an interface through a pointer, the caller receives a
  // reference of its own and must release it.
  virtual HRESULT GetFontFamily(IDWriteFontFamily** fontFamily) = 0;
  virtual DWRITE_FONT_WEIGHT GetWeight() = 0;
  virtual DWRITE_FONT_STRETCH GetStretch() = 0;
  virtual DWRITE_FONT_STYLE GetStyle() = 0;
  virtual BOOL IsSymbolFont() = 0;
  virtual HRESULT GetFaceNames(IDWriteLocalizedStrings** names) = 0;
  // The identifier is a plain 32-bit integer in place of the published enum, which keeps the
  // argument's size. Many fonts lack a given string, so exists must be tested before the strings
  // pointer is used.
  virtual HRESULT GetInformationalStrings(std::int32_t informationalStringID,
                                          IDWriteLocalizedStrings** informationalStrings, BOOL* exists) = 0;
  virtual DWRITE_FONT_SIMULATIONS GetSimulations() = 0;
  virtual void GetMetrics(DWRITE_FONT_METRICS* fontMetrics) = 0;
  virtual HRESULT HasCharacter(UINT32 unicodeValue, BOOL* exists) = 0;
  // The face carries the simulations this font reports, so a font that was matched with a
  // synthetic bold also draws as bold.
  virtual HRESULT CreateFontFace(IDWriteFontFace** fontFace) = 0;
};

struct IDWriteFontList : IUnknown {
  static constexpr IID iid = {0x1A0D8438, 0x1D97, 0x4EC1, {0xAE, 0xF9, 0xA2, 0xFB, 0x86, 0xED, 0x6A, 0xCB}};
  virtual HRESULT GetFontCollection(IDWriteFontCollection** fontCollection) = 0;
  virtual UINT32 GetFontCount() = 0;
  virtual HRESULT GetFont(UINT32 index, IDWriteFont** font) = 0;
};

// Inherits the list, so the family's own fonts are read through GetFontCount and GetFont. Its new
// methods follow the inherited ones in the table: three from IUnknown and three from the list put
// GetFamilyNames at slot 6, counting from 0.
struct IDWriteFontFamily : IDWriteFontList {
  static constexpr IID iid = {0xDA20D8EF, 0x812A, 0x4C43, {0x98, 0x02, 0x62, 0xEC, 0x4A, 0xBD, 0x7A, 0xDD}};
  virtual HRESULT GetFamilyNames(IDWriteLocalizedStrings** names) = 0;
  // The closest font by stretch, then style, then weight, with the simulations that bring it nearer.
  virtual HRESULT GetFirstMatchingFont(DWRITE_FONT_WEIGHT weight, DWRITE_FONT_STRETCH stretch,
                                       DWRITE_FONT_STYLE style, IDWriteFont** matchingFont) = 0;
  // The family's fonts, closest first.
  virtual HRESULT GetMatchingFonts(DWRITE_FONT_WEIGHT weight, DWRITE_FONT_STRETCH stretch,
                                   DWRITE_FONT_STYLE style, IDWriteFontList** matchingFonts) = 0;
};

// Entry to the font model: FindFamilyName turns a name into an index, GetFontFamily turns that
// into a family, and the family picks a font by weight, stretch and style.
struct IDWriteFontCollection : IUnknown {
  static constexpr IID iid = {0xA84CEE02, 0x3EEA, 0x4EEE, {0xA8, 0x27, 0x87, 0xC1, 0xA0, 0x2A, 0x0F, 0xCC}};
  virtual UINT32 GetFontFamilyCount() = 0;
  // Valid indices run from 0 to GetFontFamilyCount() - 1. The UINT32_MAX left by a failed name
  // search lies outside that range, so exists should be checked before the index is passed here.
  virtual HRESULT GetFontFamily(UINT32 index, IDWriteFontFamily** fontFamily) = 0;
  // Case-insensitive; a missing family gives exists FALSE and index UINT32_MAX.
  virtual HRESULT FindFamilyName(const WCHAR* familyName, UINT32* index, BOOL* exists) = 0;
  // Matches the face against this collection's own fonts. A face built from a separate font file
  // may have no counterpart here, in which case the call fails with DWRITE_E_NOFONT.
  virtual HRESULT GetFontFromFontFace(IDWriteFontFace* fontFace, IDWriteFont** font) = 0;
};

// Settings for a whole text. Those with a setter here can change after creation; family, weight,
// style, stretch, size and locale have getters alone, because they are fixed by CreateTextFormat.
struct IDWriteTextFormat : IUnknown {
  static constexpr IID iid = {0x9C906818, 0x31D7, 0x4FD3, {0xA1, 0x51, 0x7C, 0x5E, 0x22, 0x5D, 0xB5, 0x5A}};
  virtual HRESULT SetTextAlignment(DWRITE_TEXT_ALIGNMENT textAlignment) = 0;
  virtual HRESULT SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT paragraphAlignment) = 0;
  virtual HRESULT SetWordWrapping(DWRITE_WORD_WRAPPING wordWrapping) = 0;
  virtual HRESULT SetReadingDirection(DWRITE_READING_DIRECTION readingDirection) = 0;
  virtual HRESULT SetFlowDirection(DWRITE_FLOW_DIRECTION flowDirection) = 0;
  virtual HRESULT SetIncrementalTabStop(FLOAT incrementalTabStop) = 0;
  virtual HRESULT SetTrimming(const DWRITE_TRIMMING* trimmingOptions, IDWriteInlineObject* trimmingSign) = 0;
  // With UNIFORM, lineSpacing is the height of each line whatever its fonts, and baseline is the
  // distance from the line's top to its baseline: spacing 20 and baseline 16 put the baselines at
  // 16, 36 and 56. With DEFAULT the content decides the height.
  virtual HRESULT SetLineSpacing(DWRITE_LINE_SPACING_METHOD lineSpacingMethod, FLOAT lineSpacing,
                                 FLOAT baseline) = 0;
  virtual DWRITE_TEXT_ALIGNMENT GetTextAlignment() = 0;
  virtual DWRITE_PARAGRAPH_ALIGNMENT GetParagraphAlignment() = 0;
  virtual DWRITE_WORD_WRAPPING GetWordWrapping() = 0;
  virtual DWRITE_READING_DIRECTION GetReadingDirection() = 0;
  virtual DWRITE_FLOW_DIRECTION GetFlowDirection() = 0;
  virtual FLOAT GetIncrementalTabStop() = 0;
  virtual HRESULT GetTrimming(DWRITE_TRIMMING* trimmingOptions, IDWriteInlineObject** trimmingSign) = 0;
  virtual HRESULT GetLineSpacing(DWRITE_LINE_SPACING_METHOD* lineSpacingMethod, FLOAT* lineSpacing,
                                 FLOAT* baseline) = 0;
  virtual HRESULT GetFontCollection(IDWriteFontCollection** fontCollection) = 0;
  // Excludes the terminating null, so the buffer for GetFontFamilyName needs this length plus 1.
  // The locale name pair below works the same way.
  virtual UINT32 GetFontFamilyNameLength() = 0;
  virtual HRESULT GetFontFamilyName(WCHAR* fontFamilyName, UINT32 nameSize) = 0;
  virtual DWRITE_FONT_WEIGHT GetFontWeight() = 0;
  virtual DWRITE_FONT_STYLE GetFontStyle() = 0;
  virtual DWRITE_FONT_STRETCH GetFontStretch() = 0;
  virtual FLOAT GetFontSize() = 0;
  virtual UINT32 GetLocaleNameLength() = 0;
  virtual HRESULT GetLocaleName(WCHAR* localeName, UINT32 nameSize) = 0;
};

// A text together with its format, laid out in a box. The inherited 25 format methods and three of
// IUnknown come first in the table, so SetMaxWidth is slot 28, counting from 0; adding or moving a
// method in either base shifts everything here.
struct IDWriteTextLayout : IDWriteTextFormat {
  static constexpr IID iid = {0x53737037, 0x6D14, 0x410B, {0x9B, 0xFE, 0x0B, 0x18, 0x2B, 0xB7, 0x09, 0x61}};
  // The format's whole-text getters stay callable beside the per-position ones below.
  using IDWriteTextFormat::GetFontCollection;
  using IDWriteTextFormat::GetFontFamilyName;
  using IDWriteTextFormat::GetFontFamilyNameLength;
  using IDWriteTextFormat::GetFontSize;
  using IDWriteTextFormat::GetFontStretch;
  using IDWriteTextFormat::GetFontStyle;
  using IDWriteTextFormat::GetFontWeight;
  using IDWriteTextFormat::GetLocaleName;
  using IDWriteTextFormat::GetLocaleNameLength;

  virtual HRESULT SetMaxWidth(FLOAT maxWidth) = 0;
  virtual HRESULT SetMaxHeight(FLOAT maxHeight) = 0;
  // This and the following range setters override the format's value for part of the text. Ranges
  // may split runs: bold on {0, 11} followed by normal on {3, 2} leaves bold on 0 to 2 and on 5 to
  // 10.
  virtual HRESULT SetFontCollection(IDWriteFontCollection* fontCollection, DWRITE_TEXT_RANGE textRange) = 0;
  virtual HRESULT SetFontFamilyName(const WCHAR* fontFamilyName, DWRITE_TEXT_RANGE textRange) = 0;
  virtual HRESULT SetFontWeight(DWRITE_FONT_WEIGHT fontWeight, DWRITE_TEXT_RANGE textRange) = 0;
  virtual HRESULT SetFontStyle(DWRITE_FONT_STYLE fontStyle, DWRITE_TEXT_RANGE textRange) = 0;
  virtual HRESULT SetFontStretch(DWRITE_FONT_STRETCH fontStretch, DWRITE_TEXT_RANGE textRange) = 0;
  virtual HRESULT SetFontSize(FLOAT fontSize, DWRITE_TEXT_RANGE textRange) = 0;
  virtual HRESULT SetUnderline(BOOL hasUnderline, DWRITE_TEXT_RANGE textRange) = 0;
  virtual HRESULT SetStrikethrough(BOOL hasStrikethrough, DWRITE_TEXT_RANGE textRange) = 0;
  // The layout does not interpret the object; it attaches it to the range and passes it to the
  // renderer during Draw. What types of effect work therefore depends on the renderer.
  virtual HRESULT SetDrawingEffect(IUnknown* drawingEffect, DWRITE_TEXT_RANGE textRange) = 0;
  virtual HRESULT SetInlineObject(IDWriteInlineObject* inlineObject, DWRITE_TEXT_RANGE textRange) = 0;
  virtual HRESULT SetTypography(IDWriteTypography* typography, DWRITE_TEXT_RANGE textRange) = 0;
  virtual HRESULT SetLocaleName(const WCHAR* localeName, DWRITE_TEXT_RANGE textRange) = 0;
  virtual FLOAT GetMaxWidth() = 0;
  virtual FLOAT GetMaxHeight() = 0;
  // The per-position getters report the value at currentPosition and, when textRange is not null,
  // the run around it that shares that value. Continuing at startPosition + length walks the runs;
  // the walk must be bounded by the text's own length.
  virtual HRESULT GetFontCollection(UINT32 currentPosition, IDWriteFontCollection** fontCollection,
                                    DWRITE_TEXT_RANGE* textRange) = 0;
  virtual HRESULT GetFontFamilyNameLength(UINT32 currentPosition, UINT32* nameLength,
                                          DWRITE_TEXT_RANGE* textRange) = 0;
  virtual HRESULT GetFontFamilyName(UINT32 currentPosition, WCHAR* fontFamilyName, UINT32 nameSize,
                                    DWRITE_TEXT_RANGE* textRange) = 0;
  virtual HRESULT GetFontWeight(UINT32 currentPosition, DWRITE_FONT_WEIGHT* fontWeight,
                                DWRITE_TEXT_RANGE* textRange) = 0;
  virtual HRESULT GetFontStyle(UINT32 currentPosition, DWRITE_FONT_STYLE* fontStyle,
                               DWRITE_TEXT_RANGE* textRange) = 0;
  virtual HRESULT GetFontStretch(UINT32 currentPosition, DWRITE_FONT_STRETCH* fontStretch,
                                 DWRITE_TEXT_RANGE* textRange) = 0;
  virtual HRESULT GetFontSize(UINT32 currentPosition, FLOAT* fontSize, DWRITE_TEXT_RANGE* textRange) = 0;
  virtual HRESULT GetUnderline(UINT32 currentPosition, BOOL* hasUnderline, DWRITE_TEXT_RANGE* textRange) = 0;
  virtual HRESULT GetStrikethrough(UINT32 currentPosition, BOOL* hasStrikethrough,
                                   DWRITE_TEXT_RANGE* textRange) = 0;
  virtual HRESULT GetDrawingEffect(UINT32 currentPosition, IUnknown** drawingEffect,
                                   DWRITE_TEXT_RANGE* textRange) = 0;
  virtual HRESULT GetInlineObject(UINT32 currentPosition, IDWriteInlineObject** inlineObject,
                                  DWRITE_TEXT_RANGE* textRange) = 0;
  virtual HRESULT GetTypography(UINT32 currentPosition, IDWriteTypography** typography,
                                DWRITE_TEXT_RANGE* textRange) = 0;
  virtual HRESULT GetLocaleNameLength(UINT32 currentPosition, UINT32* nameLength,
                                      DWRITE_TEXT_RANGE* textRange) = 0;
  virtual HRESULT GetLocaleName(UINT32 currentPosition, WCHAR* localeName, UINT32 nameSize,
                                DWRITE_TEXT_RANGE* textRange) = 0;
  // Calls back into the renderer for the glyph runs and decorations, passing clientDrawingContext
  // through untouched. The origin is the top-left corner of the layout box, not the first
  // baseline.
  virtual HRESULT Draw(void* clientDrawingContext, IDWriteTextRenderer* renderer, FLOAT originX,
                       FLOAT originY) = 0;
  // The lines' metrics, in order; E_NOT_SUFFICIENT_BUFFER (with the count) when maxLineCount is too small.
  virtual HRESULT GetLineMetrics(DWRITE_LINE_METRICS* lineMetrics, UINT32 maxLineCount,
                                 UINT32* actualLineCount) = 0;
  // Gives the extent of the text as laid out, which can be smaller than the box set by SetMaxWidth
  // and SetMaxHeight, or larger when the text overflows it.
  virtual HRESULT GetMetrics(DWRITE_TEXT_METRICS* textMetrics) = 0;
  virtual HRESULT GetOverhangMetrics(DWRITE_OVERHANG_METRICS* overhangs) = 0;
  virtual HRESULT GetClusterMetrics(DWRITE_CLUSTER_METRICS* clusterMetrics, UINT32 maxClusterCount,
                                    UINT32* actualClusterCount) = 0;
  // The narrowest width that does not force a break inside a word; setting a smaller maximum width
  // makes long words split.
  virtual HRESULT DetermineMinWidth(FLOAT* minWidth) = 0;
  // The point is relative to the layout's top-left corner, so a caller that draws at an origin
  // subtracts it first. isTrailingHit tells which half of the character was hit: a caret goes
  // after the character when it is TRUE.
  virtual HRESULT HitTestPoint(FLOAT pointX, FLOAT pointY, BOOL* isTrailingHit, BOOL* isInside,
                               DWRITE_HIT_TEST_METRICS* hitTestMetrics) = 0;
  virtual HRESULT HitTestTextPosition(UINT32 textPosition, BOOL isTrailingHit, FLOAT* pointX, FLOAT* pointY,
                                      DWRITE_HIT_TEST_METRICS* hitTestMetrics) = 0;
  // A range can cover several lines or directions and so yield several rectangles. A too small
  // array gives E_NOT_SUFFICIENT_BUFFER and the needed count, as with GetLineMetrics; the origin
  // is added to the returned positions.
  virtual HRESULT HitTestTextRange(UINT32 textPosition, UINT32 textLength, FLOAT originX, FLOAT originY,
                                   DWRITE_HIT_TEST_METRICS* hitTestMetrics, UINT32 maxHitTestMetricsCount,
                                   UINT32* actualHitTestMetricsCount) = 0;
};

// Reached through QueryInterface on a layout. The 28 slots before the layout's methods and its own
// 39 put SetPairKerning at slot 67, counting from 0.
struct IDWriteTextLayout1 : IDWriteTextLayout {
  // Hides the inherited iid, so a query written in terms of the interface type asks for this
  // table. With the base's identifier the call could return a table that ends before the methods
  // below.
  static constexpr IID iid = {0x9064D822, 0x80A7, 0x465C, {0xA9, 0x86, 0xDF, 0x65, 0xF7, 0x8B, 0x8F, 0xEB}};
  virtual HRESULT SetPairKerning(BOOL isPairKerningEnabled, DWRITE_TEXT_RANGE textRange) = 0;
  virtual HRESULT GetPairKerning(UINT32 currentPosition, BOOL* isPairKerningEnabled,
                                 DWRITE_TEXT_RANGE* textRange) = 0;
  // Leading and trailing space added to each character of the range, then the minimum advance applied.
  virtual HRESULT SetCharacterSpacing(FLOAT leadingSpacing, FLOAT trailingSpacing, FLOAT minimumAdvanceWidth,
                                      DWRITE_TEXT_RANGE textRange) = 0;
  virtual HRESULT GetCharacterSpacing(UINT32 currentPosition, FLOAT* leadingSpacing, FLOAT* trailingSpacing,
                                      FLOAT* minimumAdvanceWidth, DWRITE_TEXT_RANGE* textRange) = 0;
};

// Root object from which the rest is obtained. Text goes from CreateTextFormat to
// CreateTextLayout; a font file goes from CreateFontFileReference through Analyze to
// CreateFontFace, which needs the face type and index that the analysis makes known.
struct IDWriteFactory : IUnknown {
  static constexpr IID iid = {0xB859EE5A, 0xD838, 0x4B5B, {0xA2, 0xE8, 0x1A, 0xDC, 0x7D, 0x93, 0xDB, 0x48}};
  virtual HRESULT GetSystemFontCollection(IDWriteFontCollection** fontCollection, BOOL checkForUpdates) = 0;
  virtual HRESULT CreateCustomFontCollection(IDWriteFontCollectionLoader* collectionLoader,
                                             const void* collectionKey, UINT32 collectionKeySize,
                                             IDWriteFontCollection** fontCollection) = 0;
  virtual HRESULT RegisterFontCollectionLoader(IDWriteFontCollectionLoader* fontCollectionLoader) = 0;
  virtual HRESULT UnregisterFontCollectionLoader(IDWriteFontCollectionLoader* fontCollectionLoader) = 0;
  // lastWriteTime may be null.
  virtual HRESULT CreateFontFileReference(const WCHAR* filePath, const FILETIME* lastWriteTime,
                                          IDWriteFontFile** fontFile) = 0;
  virtual HRESULT CreateCustomFontFileReference(const void* fontFileReferenceKey,
                                                UINT32 fontFileReferenceKeySize,
                                                IDWriteFontFileLoader* fontFileLoader,
                                                IDWriteFontFile** fontFile) = 0;
  // fontFaceType should be the one Analyze reported for the files, and faceIndex counts from 0 up
  // to its numberOfFaces - 1; a file with a single face uses 0. The array is read-only, but its
  // pointers refer to ordinary file objects.
  virtual HRESULT CreateFontFace(DWRITE_FONT_FACE_TYPE fontFaceType, UINT32 numberOfFiles,
                                 IDWriteFontFile* const* fontFiles, UINT32 faceIndex,
                                 DWRITE_FONT_SIMULATIONS fontFaceSimulationFlags,
                                 IDWriteFontFace** fontFace) = 0;
  virtual HRESULT CreateRenderingParams(IDWriteRenderingParams** renderingParams) = 0;
  virtual HRESULT CreateMonitorRenderingParams(void* monitor, IDWriteRenderingParams** renderingParams) = 0;
  // The IDWriteFactory1 method of the same name has one more contrast argument and a different
  // result type, so the argument count decides which of the two a call reaches.
  virtual HRESULT CreateCustomRenderingParams(FLOAT gamma, FLOAT enhancedContrast, FLOAT clearTypeLevel,
                                              DWRITE_PIXEL_GEOMETRY pixelGeometry,
                                              DWRITE_RENDERING_MODE renderingMode,
                                              IDWriteRenderingParams** renderingParams) = 0;
  virtual HRESULT RegisterFontFileLoader(IDWriteFontFileLoader* fontFileLoader) = 0;
  virtual HRESULT UnregisterFontFileLoader(IDWriteFontFileLoader* fontFileLoader) = 0;
  // fontCollection null: the system collection.
  virtual HRESULT CreateTextFormat(const WCHAR* fontFamilyName, IDWriteFontCollection* fontCollection,
                                   DWRITE_FONT_WEIGHT fontWeight, DWRITE_FONT_STYLE fontStyle,
                                   DWRITE_FONT_STRETCH fontStretch, FLOAT fontSize, const WCHAR* localeName,
                                   IDWriteTextFormat** textFormat) = 0;
  // Here and in the methods below that return named-only interfaces, the slot must stay in place
  // even if nothing calls it, since the later methods are found by their position.
  virtual HRESULT CreateTypography(IDWriteTypography** typography) = 0;
  virtual HRESULT GetGdiInterop(IDWriteGdiInterop** gdiInterop) = 0;
  // The layout answers IDWriteTextLayout1 too.
  virtual HRESULT CreateTextLayout(const WCHAR* string, UINT32 stringLength, IDWriteTextFormat* textFormat,
                                   FLOAT maxWidth, FLOAT maxHeight, IDWriteTextLayout** textLayout) = 0;
  virtual HRESULT CreateGdiCompatibleTextLayout(const WCHAR* string, UINT32 stringLength,
                                                IDWriteTextFormat* textFormat, FLOAT layoutWidth,
                                                FLOAT layoutHeight, FLOAT pixelsPerDip,
                                                const DWRITE_MATRIX* transform, BOOL useGdiNatural,
                                                IDWriteTextLayout** textLayout) = 0;
  virtual HRESULT CreateEllipsisTrimmingSign(IDWriteTextFormat* textFormat,
                                             IDWriteInlineObject** trimmingSign) = 0;
  virtual HRESULT CreateTextAnalyzer(IDWriteTextAnalyzer** textAnalyzer) = 0;
  virtual HRESULT CreateNumberSubstitution(std::int32_t substitutionMethod, const WCHAR* localeName,
                                           BOOL ignoreUserOverride,
                                           IDWriteNumberSubstitution** numberSubstitution) = 0;
  virtual HRESULT CreateGlyphRunAnalysis(const DWRITE_GLYPH_RUN* glyphRun, FLOAT pixelsPerDip,
                                         const DWRITE_MATRIX* transform, DWRITE_RENDERING_MODE renderingMode,
                                         DWRITE_MEASURING_MODE measuringMode, FLOAT baselineOriginX,
                                         FLOAT baselineOriginY,
                                         IDWriteGlyphRunAnalysis** glyphRunAnalysis) = 0;
};

// Adds to the factory's table after its 24 slots (three of IUnknown and 21 of IDWriteFactory), so
// GetEudcFontCollection is slot 24, counting from 0.
struct IDWriteFactory1 : IDWriteFactory {
  static constexpr IID iid = {0x30572F99, 0xDAC6, 0x41DB, {0xA1, 0x6E, 0x04, 0x86, 0x30, 0x7E, 0x60, 0x6A}};
  using IDWriteFactory::CreateCustomRenderingParams;
  virtual HRESULT GetEudcFontCollection(IDWriteFontCollection** fontCollection, BOOL checkForUpdates) = 0;
  // The different parameter list makes this a new slot rather than an override. Its name would
  // hide the base's six-argument version, which is why the using declaration above brings that one
  // back into scope.
  virtual HRESULT CreateCustomRenderingParams(FLOAT gamma, FLOAT enhancedContrast,
                                              FLOAT enhancedContrastGrayscale, FLOAT clearTypeLevel,
                                              DWRITE_PIXEL_GEOMETRY pixelGeometry,
                                              DWRITE_RENDERING_MODE renderingMode,
                                              IDWriteRenderingParams1** renderingParams) = 0;
};

extern "C" {
// A shared factory is one object per process; an isolated one is new on each call.
TESSALIND_EXPORT HRESULT DWriteCreateFactory(DWRITE_FACTORY_TYPE factoryType, REFIID iid, IUnknown** factory);
}
